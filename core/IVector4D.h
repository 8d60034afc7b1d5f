/*
 * A plain value type of four integers, zero by default, open to direct access through its public
 * array.
 */
#pragma once

#include <QtGlobal>

class QDataStream;

// Quadruple of 64-bit integers (a streamline seed carries one).
class IVector4D
{
public:
    IVector4D() = default;
    IVector4D(qint64 a, qint64 b, qint64 c, qint64 d) : v{a, b, c, d} {}

    bool operator==(const IVector4D& o) const;
    bool operator!=(const IVector4D& o) const { return !(*this == o); }
    IVector4D operator+(const IVector4D& o) const;
    IVector4D operator-(const IVector4D& o) const;

    // n must be 0 to 3: it indexes the array directly, with no check.
    qint64& operator[](int n) { return v[n]; }
    qint64 operator[](int n) const { return v[n]; }

    qint64 v[4] = {0, 0, 0, 0};
};

QDataStream& operator<<(QDataStream& stream, const IVector4D& v);
QDataStream& operator>>(QDataStream& stream, IVector4D& v);
