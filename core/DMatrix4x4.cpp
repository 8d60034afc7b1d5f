/*
 * Implements a 4x4 matrix of doubles stored row by row, element (r, c) at m[4r + c], that acts on
 * column vectors. Translate, Rotate and Scale each build an elementary matrix and pass it to
 * premultiply, so the step called last acts last on a mapped point. Conversions to and from
 * QMatrix4x4 go through single precision. Comparison is exact; RemoveEpsilon can pull nearly whole
 * elements onto -1, 0 or 1 beforehand.
 */
#include "core/DMatrix4x4.h"

#include "core/DVector3D.h"
#include "core/DVector4D.h"

#include <QDataStream>
#include <QMatrix4x4>
#include <QStringList>

#include <cmath>

DMatrix4x4::DMatrix4x4()
{
    setToIdentity();
}

DMatrix4x4::DMatrix4x4(double m11, double m12, double m13, double m14, double m21, double m22, double m23,
                       double m24, double m31, double m32, double m33, double m34, double m41, double m42,
                       double m43, double m44)
    : m{m11, m12, m13, m14, m21, m22, m23, m24, m31, m32, m33, m34, m41, m42, m43, m44}
{
}

DMatrix4x4::DMatrix4x4(const QMatrix4x4& q)
{
    *this = q;
}

DMatrix4x4::DMatrix4x4(const float* values, int cols, int rows)
{
    // Elements the values do not cover stay those of the identity, so a smaller matrix still works
    // as a 4x4 one.
    setToIdentity();
    if (cols <= 0)
        return;
    const int n = qMin(rows, 4);
    const int c4 = qMin(cols, 4);
    // The values come column by column. With 4 columns of 3 rows, values[9] to values[11] land in
    // m[3], m[7] and m[11], the translation, and the bottom row stays 0, 0, 0, 1.
    for (int c = 0; c < c4; ++c)
        for (int r = 0; r < n; ++r)
            m[4 * r + c] = values[c * n + r];
}

DMatrix4x4& DMatrix4x4::operator=(const QMatrix4x4& q)
{
    // Access by row and column hides that QMatrix4x4 stores its values by column.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[4 * r + c] = double(q(r, c));
    return *this;
}

void DMatrix4x4::setToIdentity()
{
    // The diagonal sits at 0, 5, 10 and 15, the multiples of 5.
    for (int n = 0; n < 16; ++n)
        m[n] = (n % 5 == 0) ? 1.0 : 0.0;
}

QMatrix4x4 DMatrix4x4::toQMatrix4x4() const
{
    // The sixteen-value constructor marks the matrix as general.
    return QMatrix4x4(float(m[0]), float(m[1]), float(m[2]), float(m[3]), float(m[4]), float(m[5]), float(m[6]),
                      float(m[7]), float(m[8]), float(m[9]), float(m[10]), float(m[11]), float(m[12]),
                      float(m[13]), float(m[14]), float(m[15]));
}

QString DMatrix4x4::toQString() const
{
    // Ten significant digits do not carry a full double, so matrices that differ only beyond them
    // give the same text.
    QString text = QString::number(m[0], 'g', 10);
    for (int n = 1; n < 16; ++n)
        text = QString("%1,%2").arg(text, QString::number(m[n], 'g', 10));
    return text;
}

bool DMatrix4x4::operator==(const DMatrix4x4& o) const
{
    // No tolerance is applied: a rounding error in one element makes matrices unequal, and a
    // matrix holding a NaN is not even equal to itself.
    for (int n = 0; n < 16; ++n)
        if (m[n] != o.m[n])
            return false;
    return true;
}

bool DMatrix4x4::isIdentity() const
{
    static const DMatrix4x4 identity;
    return *this == identity;
}

DMatrix4x4 DMatrix4x4::operator*(const DMatrix4x4& o) const
{
    // The product is gathered in a matrix of its own because both operands are read until the last
    // element; premultiply relies on this when it assigns the result over its right operand.
    DMatrix4x4 p;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = 0.0;
            for (int k = 0; k < 4; ++k)
                sum += m[4 * r + k] * o.m[4 * k + c];
            p.m[4 * r + c] = sum;
        }
    return p;
}

void DMatrix4x4::premultiply(const DMatrix4x4& x)
{
    *this = x * *this;
}

void DMatrix4x4::Translate(const DVector3D& t)
{
    DMatrix4x4 x;
    // The last column is added to a point whose fourth coordinate is 1, which is what makes it a
    // shift.
    x.m[3] = t.x;
    x.m[7] = t.y;
    x.m[11] = t.z;
    premultiply(x);
}

void DMatrix4x4::Rotate(double angle, const DVector3D& axis)
{
    // The formula below holds only for an axis of length 1. The angle is in radians, and a
    // positive one turns counterclockwise seen from the tip of the axis: a quarter turn about Z
    // has s = 1 and f = 1, giving the rows (0, -1, 0) and (1, 0, 0), so X goes to Y.
    const DVector3D a = axis.normalized();
    const double s = std::sin(angle);
    const double c = std::cos(angle);
    const double f = 1.0 - c;
    const double x = a.x, y = a.y, z = a.z;
    const DMatrix4x4 r(x * x * f + c, x * y * f - z * s, x * z * f + y * s, 0.0, //
                       x * y * f + z * s, y * y * f + c, y * z * f - x * s, 0.0, //
                       x * z * f - y * s, y * z * f + x * s, z * z * f + c, 0.0, //
                       0.0, 0.0, 0.0, 1.0);
    premultiply(r);
}

void DMatrix4x4::Scale(double s)
{
    Scale(DVector3D(s, s, s));
}

void DMatrix4x4::Scale(const DVector3D& s)
{
    DMatrix4x4 x;
    x.m[0] = s.x;
    x.m[5] = s.y;
    x.m[10] = s.z;
    premultiply(x);
}

DVector3D DMatrix4x4::Map(const DVector3D& p) const
{
    // The point counts as having a fourth coordinate of 1. The bottom row is not used and nothing
    // is divided by it, so a perspective matrix needs the four-coordinate overload.
    return DVector3D(m[0] * p.x + m[1] * p.y + m[2] * p.z + m[3], //
                     m[4] * p.x + m[5] * p.y + m[6] * p.z + m[7], //
                     m[8] * p.x + m[9] * p.y + m[10] * p.z + m[11]);
}

DVector4D DMatrix4x4::Map(const DVector4D& v) const
{
    // With w = 0 the translation drops out, so a direction is turned and scaled but not shifted.
    return DVector4D(m[0] * v.x + m[1] * v.y + m[2] * v.z + m[3] * v.w,
                     m[4] * v.x + m[5] * v.y + m[6] * v.z + m[7] * v.w,
                     m[8] * v.x + m[9] * v.y + m[10] * v.z + m[11] * v.w,
                     m[12] * v.x + m[13] * v.y + m[14] * v.z + m[15] * v.w);
}

void DMatrix4x4::Map(double* p) const
{
    // All three results are worked out before the first is written back, since each depends on all
    // the old coordinates.
    const DVector3D r = Map(DVector3D(p));
    p[0] = r.x;
    p[1] = r.y;
    p[2] = r.z;
}

DMatrix4x4 DMatrix4x4::Transpose() const
{
    DMatrix4x4 t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t.m[4 * r + c] = m[4 * c + r];
    return t;
}

DMatrix4x4 DMatrix4x4::Invert(bool* invertible) const
{
    // Cofactors by 2x2 sub-determinants of the upper and lower row pairs.
    const double* a = m;
    // The s values come from rows 0 and 1, the c values from rows 2 and 3. Equal numbers mean the
    // same pair of columns: 0 is columns 0 and 1, 5 is columns 2 and 3.
    const double s0 = a[0] * a[5] - a[4] * a[1];
    const double s1 = a[0] * a[6] - a[4] * a[2];
    const double s2 = a[0] * a[7] - a[4] * a[3];
    const double s3 = a[1] * a[6] - a[5] * a[2];
    const double s4 = a[1] * a[7] - a[5] * a[3];
    const double s5 = a[2] * a[7] - a[6] * a[3];
    const double c5 = a[10] * a[15] - a[14] * a[11];
    const double c4 = a[9] * a[15] - a[13] * a[11];
    const double c3 = a[9] * a[14] - a[13] * a[10];
    const double c2 = a[8] * a[15] - a[12] * a[11];
    const double c1 = a[8] * a[14] - a[12] * a[10];
    const double c0 = a[8] * a[13] - a[12] * a[9];
    // Each s is paired with the c of the two columns it leaves out. For a diagonal of 2, 4, 5, 1
    // only s0 = 8 and c5 = 5 are not zero, so the determinant is 40 and b[0] becomes 4 * 5 / 40 =
    // 0.5.
    const double det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;

    // A zero or non-finite determinant counts as not invertible.
    const bool ok = det != 0.0 && std::isfinite(det);
    if (invertible)
        *invertible = ok;
    DMatrix4x4 inv;
    // The result is still the identity here, so nothing is divided by a zero or non-finite
    // determinant.
    if (!ok)
        return inv;
    double* b = inv.m;
    b[0] = (a[5] * c5 - a[6] * c4 + a[7] * c3) / det;
    b[1] = (-a[1] * c5 + a[2] * c4 - a[3] * c3) / det;
    b[2] = (a[13] * s5 - a[14] * s4 + a[15] * s3) / det;
    b[3] = (-a[9] * s5 + a[10] * s4 - a[11] * s3) / det;
    b[4] = (-a[4] * c5 + a[6] * c2 - a[7] * c1) / det;
    b[5] = (a[0] * c5 - a[2] * c2 + a[3] * c1) / det;
    b[6] = (-a[12] * s5 + a[14] * s2 - a[15] * s1) / det;
    b[7] = (a[8] * s5 - a[10] * s2 + a[11] * s1) / det;
    b[8] = (a[4] * c4 - a[5] * c2 + a[7] * c0) / det;
    b[9] = (-a[0] * c4 + a[1] * c2 - a[3] * c0) / det;
    b[10] = (a[12] * s4 - a[13] * s2 + a[15] * s0) / det;
    b[11] = (-a[8] * s4 + a[9] * s2 - a[11] * s0) / det;
    b[12] = (-a[4] * c3 + a[5] * c1 - a[6] * c0) / det;
    b[13] = (a[0] * c3 - a[1] * c1 + a[2] * c0) / det;
    b[14] = (-a[12] * s3 + a[13] * s1 - a[14] * s0) / det;
    b[15] = (a[8] * s3 - a[9] * s1 + a[10] * s0) / det;
    return inv;
}

void DMatrix4x4::RemoveEpsilon(double eps)
{
    // With eps 1e-6, 0.9999999 becomes 1 and -1e-17 becomes 0, while 0.5 stays. An eps of 0
    // changes nothing, as the comparisons are strict.
    for (double& a : m) {
        if (std::fabs(a + 1.0) < eps)
            a = -1.0;
        else if (std::fabs(a - 1.0) < eps)
            a = 1.0;
        else if (std::fabs(a) < eps)
            a = 0.0;
    }
}

QDataStream& operator<<(QDataStream& stream, const DMatrix4x4& m)
{
    // The stream's floating-point precision setting decides how wide each value is written, so
    // reader and writer must use the same one.
    for (int n = 0; n < 16; ++n)
        stream << m.data()[n];
    return stream;
}

QDataStream& operator>>(QDataStream& stream, DMatrix4x4& m)
{
    // Values are taken in the order operator<< writes them; a stream that ends early shows it in
    // its status.
    for (int n = 0; n < 16; ++n)
        stream >> m.data()[n];
    return stream;
}
