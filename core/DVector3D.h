#pragma once

#include "core/IVector3D.h"

#include <QString>

class QDataStream;
class QVector3D;
class QVector4D;

// Real triple (x, y, z): a point, direction or normal in model space, with
// the static face helpers used by surface integration and drawing.
class DVector3D
{
public:
    DVector3D() = default;
    DVector3D(double x, double y, double z) : x(x), y(y), z(z) {}
    DVector3D(const IVector3D& v) : x(double(v.i)), y(double(v.j)), z(double(v.k)) {}
    explicit DVector3D(const double* v) : x(v[0]), y(v[1]), z(v[2]) {}
    DVector3D(const QVector3D& v);
    // From a 4-vector; w is dropped.
    DVector3D(const QVector4D& v);

    DVector3D& operator=(const IVector3D& v);
    DVector3D& operator=(const double* v);
    DVector3D& operator=(const QVector3D& v);
    DVector3D& operator=(const QVector4D& v);

    DVector3D operator+(const DVector3D& o) const { return DVector3D(x + o.x, y + o.y, z + o.z); }
    DVector3D operator-(const DVector3D& o) const { return DVector3D(x - o.x, y - o.y, z - o.z); }
    DVector3D operator-() const { return DVector3D(-x, -y, -z); }
    DVector3D operator*(double s) const { return DVector3D(x * s, y * s, z * s); }
    // Component-wise product (neither dot nor cross).
    DVector3D operator*(const DVector3D& o) const { return DVector3D(x * o.x, y * o.y, z * o.z); }
    DVector3D operator/(const qint64& n) const;
    DVector3D& operator+=(const DVector3D& o);
    DVector3D& operator-=(const DVector3D& o);
    // Exact equality of the three components.
    bool operator==(const DVector3D& o) const { return x == o.x && y == o.y && z == o.z; }
    bool operator!=(const DVector3D& o) const { return !(*this == o); }
    bool operator==(const IVector3D& o) const { return o == *this; }

    // Euclidean length.
    double length() const;
    // Unit vector of the same direction; the zero vector for length 0.
    DVector3D normalized() const;
    // The components as "g"/6 numbers joined by the separator ("1 0.5 1e-07").
    QString toString(const QString& separator) const;
    // Signed distance (this - point) . normal, in units of the normal's length.
    double distanceToPlane(const DVector3D& point, const DVector3D& normal) const;

    // The cross product a x b.
    static DVector3D crossProduct(const DVector3D& a, const DVector3D& b)
    {
        return DVector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    }
    // Length of three reals.
    static double length(const double* v);
    // Unit normal (p2 - p1) x (p3 - p1); left unnormalised when its length is 0.
    static void normalFromPoints(const double* p1, const double* p2, const double* p3, double* out);
    // Unit normal of a quadrilateral from its diagonals, (p3 - p1) x (p4 - p2).
    static void normalFromPoints(const double* p1, const double* p2, const double* p3, const double* p4,
                                 double* out);
    // Area of a triangle.
    static double triangleArea(const double* p1, const double* p2, const double* p3);
    // Area of a quadrilateral as two triangles split along p1-p3.
    static double faceArea(const double* p1, const double* p2, const double* p3, const double* p4);

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

QDataStream& operator<<(QDataStream& stream, const DVector3D& v);
QDataStream& operator>>(QDataStream& stream, DVector3D& v);
