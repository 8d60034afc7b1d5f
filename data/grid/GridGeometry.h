#pragma once

#include "core/DVector3D.h"
#include "core/IVector3D.h"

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

// Whether the IJK box [lo, hi] lies in a block of that dimension and offset
// whose held arrays have count points, so that every point of the box can be
// read from them.
inline bool boxInHeldArrays(const IVector3D& dim, const IVector3D& offset, const qint64* lo, const qint64* hi,
                            qint64 count)
{
    if (count <= 0 || dim.i <= 0 || dim.j <= 0 || dim.k <= 0 || count < dim.i * dim.j * dim.k)
        return false;
    const qint64 first[3] = {offset.i, offset.j, offset.k};
    const qint64 size[3] = {dim.i, dim.j, dim.k};
    for (int d = 0; d < 3; ++d) {
        if (lo[d] > hi[d] || lo[d] < first[d] || hi[d] >= first[d] + size[d])
            return false;
    }
    return true;
}

// Component d (0 I, 1 J, 2 K) of an index triple.
inline qint64 component(const IVector3D& v, int d)
{
    return d == 0 ? v.i : (d == 1 ? v.j : v.k);
}

// Component d (0 I, 1 J, 2 K) of an index triple, writable.
inline qint64& component(IVector3D& v, int d)
{
    return d == 0 ? v.i : (d == 1 ? v.j : v.k);
}

// Visits the cells of the IJK box [lo, hi] of a search-tree node: each
// direction from lo while below hi, at least once; I outermost, K innermost.
// Stops at the first cell for which visit(i, j, k) is true and gives true.
template <typename Visit> bool forEachBoxCell(const qint64* lo, const qint64* hi, Visit&& visit)
{
    qint64 i = lo[0];
    do {
        qint64 j = lo[1];
        do {
            qint64 k = lo[2];
            do {
                if (visit(i, j, k))
                    return true;
            } while (++k < hi[2]);
        } while (++j < hi[1]);
    } while (++i < hi[0]);
    return false;
}
