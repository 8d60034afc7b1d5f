#pragma once

#include "core/IGridBounds.h"

#include <memory>
#include <vector>

// The boxes of the six faces of every leaf of a search tree over held
// coordinate arrays (or of a subtree), from one pass over its points in
// storage order. A direction is halved the same way wherever the tree splits
// it, so the leaves tile the range as the product of one list of segments per
// direction, and a face two leaves share is one box. Each face box widens by
// its points in the order a leaf's own walk takes them (K, then J, then I
// fastest), so it is the box that walk gives.
class CLeafFaces
{
public:
    // The faces of the leaves of [first, last], whose directions are halved
    // at (lo + hi) / 2 until at most leafExtent long. Empty when memory runs
    // out or the range is not inside the arrays.
    CLeafFaces(const SHeldCoordinates& points, const qint64* first, const qint64* last, qint64 leafExtent);
    ~CLeafFaces();
    CLeafFaces(const CLeafFaces&) = delete;
    CLeafFaces& operator=(const CLeafFaces&) = delete;

    // The bounds of the segments of [first, last] halved at (lo + hi) / 2
    // until at most leafExtent long: first, then each segment's last.
    static std::vector<qint64> segmentBounds(qint64 first, qint64 last, qint64 leafExtent);

    bool isEmpty() const { return !m_pFaces; }
    // Writes the six face boxes (lowest and highest I, then J, then K; each
    // minimum x, y, z then maximum x, y, z) of the leaf [first, last]; false
    // when it is not one of the leaves.
    bool leafFaces(const qint64* first, const qint64* last, double (*faces)[6]) const;

private:
    struct SAxis;

    template <typename T> void read(const T* const* arrays);
    double* face(int direction, qint64 plane, qint64 u, qint64 v) const;

    std::vector<SAxis> m_Axes;
    SHeldCoordinates m_Points;
    // Faces of each direction: plane outermost (K direction's segments
    // before that), 6 doubles each.
    std::unique_ptr<double[]> m_pFaces;
    qint64 m_FaceStart[3] = {0, 0, 0};
};
