#pragma once

#include <QMetaType>
#include <QtGlobal>

class DVector3D;
class QDataStream;

// Index triple (i, j, k) of a structured grid point or range bound.
class IVector3D
{
public:
    IVector3D() = default;
    IVector3D(qint64 i, qint64 j, qint64 k) : i(i), j(j), k(k) {}
    // From three integers at the pointer.
    explicit IVector3D(const qint64* v) : i(v[0]), j(v[1]), k(v[2]) {}
    // From a real vector, each component truncated toward zero.
    IVector3D(const DVector3D& v);

    IVector3D& operator=(const qint64* v);
    IVector3D& operator=(const DVector3D& v);

    // Component by direction (0 i, 1 j, 2 k).
    qint64& operator[](int direction) { return direction == 0 ? i : direction == 1 ? j : k; }
    qint64 operator[](int direction) const { return direction == 0 ? i : direction == 1 ? j : k; }

    bool operator==(const IVector3D& o) const { return i == o.i && j == o.j && k == o.k; }
    bool operator!=(const IVector3D& o) const { return !(*this == o); }
    // True when each index, as a real, equals the real component exactly.
    bool operator==(const DVector3D& o) const;
    IVector3D operator+(const IVector3D& o) const { return IVector3D(i + o.i, j + o.j, k + o.k); }
    IVector3D operator-(const IVector3D& o) const { return IVector3D(i - o.i, j - o.j, k - o.k); }
    // Lexicographic (i, j, k) order, equality included.
    bool operator<=(const IVector3D& o) const;

    qint64 i = 0;
    qint64 j = 0;
    qint64 k = 0;
};

QDataStream& operator<<(QDataStream& stream, const IVector3D& v);
QDataStream& operator>>(QDataStream& stream, IVector3D& v);

Q_DECLARE_METATYPE(IVector3D)
