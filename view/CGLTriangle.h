#pragma once

#include "core/CGLItem.h"

// A picking triangle: the positions and IJK triples of its three corners.
class CGLTriangle : public CGLItem
{
public:
    CGLTriangle(qint64 drawableId, const double* const* positions, const qint64* const* ijks, bool flag);

    double splitSide(const qint64& axis, const double& value) const override;
    bool isInCircle(const DMatrix4x4& m, const double* centre, const double& radius2) const override;
    bool isInRect(const DMatrix4x4& m, const double* lo, const double* hi) const override;
    int cornerPositions(const double** p) const override;

    double m_Position[3][3];
    qint64 m_IJK[3][3];
};
