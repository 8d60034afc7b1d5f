#pragma once

#include "core/IVector3D.h"

// The two grid nodes of the cell edge a point of a cut or an iso-surface lies
// on (the same node twice for a point at a node), in 16 bytes: each node as
// the (i, j, k) of a structured grid, 21 bits each, or as the node number of
// an unstructured grid (its i, j and k 0) with the top bit set.
struct SEdgeNodes
{
    quint64 first = 0;
    quint64 second = 0;

    SEdgeNodes() = default;
    SEdgeNodes(const IVector3D& a, const IVector3D& b) : first(pack(a)), second(pack(b)) {}

    IVector3D firstNode() const { return unpack(first); }
    IVector3D secondNode() const { return unpack(second); }
    bool operator==(const SEdgeNodes& o) const { return first == o.first && second == o.second; }
    bool operator!=(const SEdgeNodes& o) const { return !(*this == o); }

    // Whether a node can be kept: indices from 0 below 2^21 each, or a node number (j and k 0) from 0 on.
    static bool fits(const IVector3D& node)
    {
        return isIndexTriple(node) || (node.i >= 0 && node.j == 0 && node.k == 0);
    }
    // A node that fits, packed; a node that does not is packed as node number 0 beyond the top bit.
    static quint64 pack(const IVector3D& node)
    {
        if (isIndexTriple(node))
            return quint64(node.i) | quint64(node.j) << s_nBits | quint64(node.k) << (2 * s_nBits);
        return s_nNumber | (node.i >= 0 && node.j == 0 && node.k == 0 ? quint64(node.i) : 0);
    }
    static IVector3D unpack(quint64 packed)
    {
        if (packed & s_nNumber)
            return IVector3D(qint64(packed & ~s_nNumber), 0, 0);
        return IVector3D(qint64(packed & s_nMask), qint64(packed >> s_nBits & s_nMask),
                         qint64(packed >> (2 * s_nBits) & s_nMask));
    }

private:
    static constexpr int s_nBits = 21;
    static constexpr quint64 s_nMask = (quint64(1) << s_nBits) - 1;
    static constexpr quint64 s_nNumber = quint64(1) << 63;
    static bool isIndexTriple(const IVector3D& node)
    {
        return node.i >= 0 && node.j >= 0 && node.k >= 0 && quint64(node.i) <= s_nMask && quint64(node.j) <= s_nMask &&
               quint64(node.k) <= s_nMask;
    }
};
