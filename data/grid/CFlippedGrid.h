#pragma once

#include "data/grid/CSourceGridView.h"

// A grid with any of its index directions reversed: index c of a reversed
// direction shows the source's index first + last - c.
class CFlippedGrid : public CSourceGridView
{
public:
    // A view over the source (not owned) with no direction reversed.
    explicit CFlippedGrid(IGrid* source);

    // A new view over the same source with the same directions reversed.
    CFlippedGrid* Duplicate() const;
    // Sets which directions are reversed; a change drops everything computed
    // from the coordinates as shown before (view arrays, edge data, ranges).
    void setFlipped(bool flipI, bool flipJ, bool flipK);
    // Reverses one direction (again), as setFlipped.
    void flipDirection(Direction_e direction);
    // Whether any direction is reversed.
    bool isFlipped() const { return m_bIsFlipped; }
    // Whether a direction is reversed.
    bool isFlipped(Direction_e direction) const;

    // This view when a direction is reversed, else the source's answer.
    IGrid* getSourceGrid() override;

protected:
    void pointByIndex(qint64 index, double* out) const override;
    void pointByIJK(qint64 i, qint64 j, qint64 k, double* out) const override;

private:
    // The source IJK shown at (i, j, k).
    IVector3D reversed(qint64 i, qint64 j, qint64 k) const;

    bool m_bIsFlipped = false;
    bool m_bFlipI = false;
    bool m_bFlipJ = false;
    bool m_bFlipK = false;
};
