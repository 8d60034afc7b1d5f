/*
 * Compares, adds and subtracts the quadruple component by component, and streams it as four 64-bit
 * integers in index order, which writing and reading must share.
 */
#include "core/IVector4D.h"

#include <QDataStream>

bool IVector4D::operator==(const IVector4D& o) const
{
    return v[0] == o.v[0] && v[1] == o.v[1] && v[2] == o.v[2] && v[3] == o.v[3];
}

IVector4D IVector4D::operator+(const IVector4D& o) const
{
    return IVector4D(v[0] + o.v[0], v[1] + o.v[1], v[2] + o.v[2], v[3] + o.v[3]);
}

IVector4D IVector4D::operator-(const IVector4D& o) const
{
    return IVector4D(v[0] - o.v[0], v[1] - o.v[1], v[2] - o.v[2], v[3] - o.v[3]);
}

QDataStream& operator<<(QDataStream& stream, const IVector4D& v)
{
    return stream << v.v[0] << v.v[1] << v.v[2] << v.v[3];
}

QDataStream& operator>>(QDataStream& stream, IVector4D& v)
{
    // Filled first, so v is replaced only after all four reads.
    IVector4D read;
    stream >> read.v[0] >> read.v[1] >> read.v[2] >> read.v[3];
    v = read;
    return stream;
}
