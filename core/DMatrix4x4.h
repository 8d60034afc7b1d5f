#pragma once

#include <QString>

class DVector3D;
class DVector4D;
class QDataStream;
class QMatrix4x4;

// Double-precision 4x4 transformation matrix acting on column vectors,
// stored row by row (element (r, c) at 4r + c). Default: the identity.
class DMatrix4x4
{
public:
    DMatrix4x4();
    // Sixteen values in row order, as QMatrix4x4's constructor.
    DMatrix4x4(double m11, double m12, double m13, double m14, double m21, double m22, double m23, double m24,
               double m31, double m32, double m33, double m34, double m41, double m42, double m43, double m44);
    DMatrix4x4(const QMatrix4x4& m);
    // From column-major floats with the given column and row counts (at most 4 each used).
    DMatrix4x4(const float* values, int cols, int rows);

    DMatrix4x4& operator=(const QMatrix4x4& m);

    void setToIdentity();
    // Element (r, c).
    double& operator()(int row, int col) { return m[4 * row + col]; }
    double operator()(int row, int col) const { return m[4 * row + col]; }
    // The sixteen entries in storage (row) order.
    const double* data() const { return m; }
    double* data() { return m; }

    // Single-precision copy for drawing.
    QMatrix4x4 toQMatrix4x4() const;
    // The entries as "g"/10 numbers joined by commas.
    QString toQString() const;

    // Exact equality of all sixteen entries.
    bool operator==(const DMatrix4x4& o) const;
    bool operator!=(const DMatrix4x4& o) const { return !(*this == o); }
    // Exactly the identity.
    bool isIdentity() const;

    // The product this x other.
    DMatrix4x4 operator*(const DMatrix4x4& o) const;
    // Applies a translation after the current transformation.
    void Translate(const DVector3D& t);
    // Applies a right-handed rotation (radians) about the axis after the current transformation.
    void Rotate(double angle, const DVector3D& axis);
    // Applies a uniform scaling after the current transformation.
    void Scale(double s);
    // Applies a per-axis scaling after the current transformation.
    void Scale(const DVector3D& s);

    // The point mapped with w = 1, without projective division.
    DVector3D Map(const DVector3D& p) const;
    // The full product M . v.
    DVector4D Map(const DVector4D& v) const;
    // Maps three reals in place.
    void Map(double* p) const;
    // The transposed matrix.
    DMatrix4x4 Transpose() const;
    // The inverse; the identity (and false in the flag) when not invertible.
    DMatrix4x4 Invert(bool* invertible = nullptr) const;
    // Snaps entries closer than eps to -1, 1 or 0.
    void RemoveEpsilon(double eps);

private:
    // Replaces the matrix by x * this.
    void premultiply(const DMatrix4x4& x);

    double m[16];
};

QDataStream& operator<<(QDataStream& stream, const DMatrix4x4& m);
QDataStream& operator>>(QDataStream& stream, DMatrix4x4& m);
