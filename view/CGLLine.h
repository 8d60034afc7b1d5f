#pragma once

#include "core/CGLItem.h"

// A picking segment: the positions and IJK triples of its two ends.
class CGLLine : public CGLItem
{
public:
    CGLLine(qint64 drawableId, const double* p0, const qint64* ijk0, const double* p1, const qint64* ijk1, bool flag);

    double splitSide(const qint64& axis, const double& value) const override;
    bool isInCircle(const DMatrix4x4& m, const double* centre, const double& radius2) const override;
    bool isInRect(const DMatrix4x4& m, const double* lo, const double* hi) const override;
    int cornerPositions(const double** p) const override;

    double m_Position[2][3];
    qint64 m_IJK[2][3];
};
