#pragma once

#include "core/CGLItem.h"

// A picking point: its position (already placed), its IJK triple and a value
// (999999 for points from a drawable's vertex stream).
class CGLPoint : public CGLItem
{
public:
    CGLPoint(qint64 drawableId, const double* position, const qint64* ijk, double value, bool flag);

    double splitSide(const qint64& axis, const double& value) const override;
    bool isInCircle(const DMatrix4x4& m, const double* centre, const double& radius2) const override;
    bool isInRect(const DMatrix4x4& m, const double* lo, const double* hi) const override;
    int cornerPositions(const double** p) const override;

    double m_Position[3];
    qint64 m_IJK[3];
    double m_dValue;
    // The group of the drawable the point belongs to (a drawable's own tag; 0 unless it sets one).
    int m_nGroup = 0;
};
