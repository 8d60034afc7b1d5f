#pragma once

// Homogeneous real 4-vector (x, y, z, w), mapped by DMatrix4x4. No stream form.
class DVector4D
{
public:
    DVector4D() = default;
    DVector4D(double x, double y, double z, double w) : x(x), y(y), z(z), w(w) {}

    DVector4D operator+(const DVector4D& o) const { return DVector4D(x + o.x, y + o.y, z + o.z, w + o.w); }
    DVector4D operator-(const DVector4D& o) const { return DVector4D(x - o.x, y - o.y, z - o.z, w - o.w); }
    DVector4D operator-() const { return DVector4D(-x, -y, -z, -w); }
    DVector4D& operator+=(const DVector4D& o);
    DVector4D& operator-=(const DVector4D& o);
    // Exact equality of all four components.
    bool operator==(const DVector4D& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
    bool operator!=(const DVector4D& o) const { return !(*this == o); }

    // Euclidean length of all four components.
    double length() const;
    // Unit vector; the zero vector for length 0.
    DVector4D normalized() const;

    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double w = 0.0;
};
