/*
 * Conversion, ordering and stream form of the index triple; both stream operators must keep the
 * order i, j, k.
 */
#include "core/IVector3D.h"

#include "core/DVector3D.h"

#include <QDataStream>

IVector3D::IVector3D(const DVector3D& v) : i(qint64(v.x)), j(qint64(v.y)), k(qint64(v.z)) {}

IVector3D& IVector3D::operator=(const qint64* v)
{
    i = v[0];
    j = v[1];
    k = v[2];
    return *this;
}

IVector3D& IVector3D::operator=(const DVector3D& v)
{
    // Goes through the truncating constructor: (1.9, -1.9, 3.0) becomes (1, -1, 3).
    return *this = IVector3D(v);
}

bool IVector3D::operator==(const DVector3D& o) const
{
    return double(i) == o.x && double(j) == o.y && double(k) == o.z;
}

// The first differing index decides: (1, 9, 9) <= (2, 0, 0) holds.
bool IVector3D::operator<=(const IVector3D& o) const
{
    if (i != o.i)
        return i < o.i;
    if (j != o.j)
        return j < o.j;
    return k <= o.k;
}

QDataStream& operator<<(QDataStream& stream, const IVector3D& v)
{
    return stream << v.i << v.j << v.k;
}

QDataStream& operator>>(QDataStream& stream, IVector3D& v)
{
    IVector3D read;
    stream >> read.i >> read.j >> read.k;
    v = read;
    return stream;
}
