#pragma once

#include "data/solution/CSolutionView.h"

// Several blocks seen as one solution over the bounding IJK box of their
// ranges; a point is answered by the first block, in list order, that holds
// it. Owns the blocks and gives them back when destroyed.
class CSolutionPack : public CSolutionView
{
public:
    explicit CSolutionPack(const QVector<IStructredSolution*>& blocks);

    using CSolutionView::getScalar;
    using CSolutionView::getVec;

    // The first block that holds the point, or null.
    IStructredSolution* getSolution(qint64 i, qint64 j, qint64 k) const;
    IStructredSolution* getSolution(const IVector3D& ijk) const;
    IStructredSolution* getSolution(const qint64* ijk) const;
    // The first block that holds the point of the pack's linear index, or null.
    IStructredSolution* getSolution(const qint64& index) const;

    // The value of the first block holding the point (asked at its own linear index of it); 0.0 outside all.
    double getScalar(const qint64& index) const override;
    double getScalar(qint64 i, qint64 j, qint64 k) const override;
    // The vector of the first block holding the point; out unchanged outside every block.
    void getVec(const qint64& index, double* out) const override;
    void getVec(qint64 i, qint64 j, qint64 k, double* out) const override;
    // Whether some block has a value there.
    bool getIsValid(qint64 i, qint64 j, qint64 k) const override;
    // The smallest block minimum and largest block maximum, with their blocks' points.
    void calculateMinMax() override;

private:
    // The block holding the point of a pack linear index, with the block's own index of it.
    IStructredSolution* blockOf(qint64 index, qint64* blockIndex) const;

    qint64 m_nBlockCount = 0;
    IStructredSolution* const* m_pSolutions = nullptr;
};
