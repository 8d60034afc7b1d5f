#pragma once

#include "core/IGridBounds.h"

#include <vector>

// A coarse map from model space to the cells of a block held in arrays: the
// box of the block cut into bins, each with an affine map to index space
// fitted on the part of the block whose centre lies nearest the bin's. On a
// smooth block it names the leaf of the search tree a point lies in, so that
// the leaf's points can be read ahead while the tree is walked; it is only a
// guess, never an answer.
class CCellGuide
{
public:
    // The guide of the block's range [first, last] (a search tree's range).
    CCellGuide(const SHeldCoordinates& points, const qint64* first, const qint64* last);

    // The range [first, last] of the tree leaf the point likely lies in;
    // false without a guess (outside the guide's box, or no map there).
    bool guessLeaf(const double* p, qint64* first, qint64* last) const;
    // Whether the guide was made on the arrays whose x coordinates these are.
    bool reads(const double* x, const float* xFloats) const
    {
        return x == m_Points.doubles[0] && xFloats == m_Points.floats[0];
    }
    // Reads ahead the points of the leaf [first, last].
    void prefetchLeaf(const qint64* first, const qint64* last) const;

private:
    struct SBin
    {
        bool set = false;
        float index[3] = {0.0f, 0.0f, 0.0f}; // index coordinates at the bin's centre
        float inverse[3][3] = {};            // index coordinates per model unit
    };

    template <typename T> void build(const T* const* arrays, const SHeldCoordinates& points);

    SHeldCoordinates m_Points;
    qint64 m_First[3] = {0, 0, 0};
    qint64 m_Last[3] = {0, 0, 0};
    int m_nBins = 0;
    double m_Low[3] = {0.0, 0.0, 0.0};
    double m_Scale[3] = {0.0, 0.0, 0.0}; // bins per model unit
    std::vector<SBin> m_Bins;
    // Per direction and cell index from first, the bounds of its leaf.
    std::vector<qint64> m_LeafFirst[3];
    std::vector<qint64> m_LeafLast[3];
};
