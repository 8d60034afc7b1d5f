#pragma once

#include "core/DVector3D.h"

// Dot product of two real triples.
inline double dot(const DVector3D& a, const DVector3D& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Cross product of two real triples.
inline DVector3D cross(const DVector3D& a, const DVector3D& b)
{
    return DVector3D(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}
