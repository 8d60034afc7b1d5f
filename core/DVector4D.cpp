/*
 * Here w counts as an ordinary fourth component, in lengths as in sums: (0, 0, 3, 4) has length 5
 * and normalises to (0, 0, 0.6, 0.8).
 */
#include "core/DVector4D.h"

#include <cmath>

DVector4D& DVector4D::operator+=(const DVector4D& o)
{
    x += o.x;
    y += o.y;
    z += o.z;
    w += o.w;
    return *this;
}

DVector4D& DVector4D::operator-=(const DVector4D& o)
{
    x -= o.x;
    y -= o.y;
    z -= o.z;
    w -= o.w;
    return *this;
}

double DVector4D::length() const
{
    return std::sqrt(x * x + y * y + z * z + w * w);
}

DVector4D DVector4D::normalized() const
{
    const double len = length();
    if (len == 0.0)
        return DVector4D();
    return DVector4D(x / len, y / len, z / len, w / len);
}
