/*
 * Provides the conversions, arithmetic, text and stream forms of a real triple, plus face normals
 * and areas computed on plain arrays of three reals. The face helpers share one cross product,
 * whose direction gives the normal and half whose length gives a triangle's area. A degenerate
 * face has a zero cross product, which stays zero instead of being divided by its length.
 */
#include "core/DVector3D.h"

#include <QDataStream>
#include <QVector3D>
#include <QVector4D>

#include <cmath>

namespace
{
// out must not overlap a or b, since each component is stored before the next one reads its
// inputs.
void crossOf(const double* a, const double* b, double* out)
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// (p2 - p1) x (p3 - p1): twice the triangle's area along its normal.
void triangleCross(const double* p1, const double* p2, const double* p3, double* out)
{
    const double a[3] = {p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
    const double b[3] = {p3[0] - p1[0], p3[1] - p1[1], p3[2] - p1[2]};
    crossOf(a, b, out);
}

void normaliseUnlessZero(double* v)
{
    const double len = DVector3D::length(v);
    if (len != 0.0 && !std::isnan(len)) {
        v[0] /= len;
        v[1] /= len;
        v[2] /= len;
    }
}
}

DVector3D::DVector3D(const QVector3D& v) : x(v.x()), y(v.y()), z(v.z()) {}

DVector3D::DVector3D(const QVector4D& v) : x(v.x()), y(v.y()), z(v.z()) {}

DVector3D& DVector3D::operator=(const IVector3D& v)
{
    // The temporary selects the implicit copy assignment, so this operator does not call itself.
    return *this = DVector3D(v);
}

DVector3D& DVector3D::operator=(const double* v)
{
    return *this = DVector3D(v);
}

DVector3D& DVector3D::operator=(const QVector3D& v)
{
    return *this = DVector3D(v);
}

DVector3D& DVector3D::operator=(const QVector4D& v)
{
    return *this = DVector3D(v);
}

DVector3D DVector3D::operator/(const qint64& n) const
{
    // Dividing as doubles keeps fractions, (1, 2, 3) / 2 being (0.5, 1, 1.5), and n = 0 gives
    // infinities or NaN.
    const double d = double(n);
    return DVector3D(x / d, y / d, z / d);
}

DVector3D& DVector3D::operator+=(const DVector3D& o)
{
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
}

DVector3D& DVector3D::operator-=(const DVector3D& o)
{
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
}

double DVector3D::length() const
{
    return std::sqrt(x * x + y * y + z * z);
}

DVector3D DVector3D::normalized() const
{
    const double len = length();
    if (len == 0.0)
        return DVector3D();
    return DVector3D(x / len, y / len, z / len);
}

QString DVector3D::toString(const QString& separator) const
{
    // One call substitutes all four texts in a single pass, so a separator that itself holds "%2"
    // is not expanded again.
    return QString("%2%1%3%1%4")
        .arg(separator, QString::number(x, 'g', 6), QString::number(y, 'g', 6), QString::number(z, 'g', 6));
}

double DVector3D::distanceToPlane(const DVector3D& point, const DVector3D& normal) const
{
    const DVector3D d = *this - point;
    return d.x * normal.x + d.y * normal.y + d.z * normal.z;
}

double DVector3D::length(const double* v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

void DVector3D::normalFromPoints(const double* p1, const double* p2, const double* p3, double* out)
{
    triangleCross(p1, p2, p3, out);
    normaliseUnlessZero(out);
}

void DVector3D::normalFromPoints(const double* p1, const double* p2, const double* p3, const double* p4,
                                 double* out)
{
    const double a[3] = {p3[0] - p1[0], p3[1] - p1[1], p3[2] - p1[2]};
    const double b[3] = {p4[0] - p2[0], p4[1] - p2[1], p4[2] - p2[2]};
    // For the unit square (0,0), (1,0), (1,1), (0,1) the diagonals (1,1) and (-1,1) give z = 2, so
    // counter-clockwise corners face the viewer.
    crossOf(a, b, out);
    normaliseUnlessZero(out);
}

double DVector3D::triangleArea(const double* p1, const double* p2, const double* p3)
{
    double c[3];
    triangleCross(p1, p2, p3, c);
    return 0.5 * length(c);
}

double DVector3D::faceArea(const double* p1, const double* p2, const double* p3, const double* p4)
{
    return triangleArea(p1, p2, p3) + triangleArea(p1, p3, p4);
}

QDataStream& operator<<(QDataStream& stream, const DVector3D& v)
{
    return stream << v.x << v.y << v.z;
}

QDataStream& operator>>(QDataStream& stream, DVector3D& v)
{
    DVector3D read;
    stream >> read.x >> read.y >> read.z;
    // v is replaced even after a failed read, so callers must check the stream's status.
    v = read;
    return stream;
}
