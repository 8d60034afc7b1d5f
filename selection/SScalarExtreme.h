#pragma once

#include "core/DVector3D.h"
#include "core/IVector3D.h"

#include <QtGlobal>

#include <cfloat>

// The extremes of a variable over a selectable and the selectables below it:
// the smallest and largest value, where they lie, their grid indices and the
// selectables that hold them. A minimum above the maximum means nothing was found.
struct SScalarExtreme
{
    // An empty result whose extremes are credited to the given selectable.
    explicit SScalarExtreme(qint64 selectableId = -1)
        : m_nMinSelectableId(selectableId), m_nMaxSelectableId(selectableId)
    {
    }

    // Whether any value was found.
    bool isValid() const { return m_dMin <= m_dMax; }

    double m_dMin = DBL_MAX;
    double m_dMax = -DBL_MAX;
    DVector3D m_MinXYZ;
    DVector3D m_MaxXYZ;
    IVector3D m_MinIJK;
    IVector3D m_MaxIJK;
    qint64 m_nMinIndex = -1;
    qint64 m_nMaxIndex = -1;
    qint64 m_nMinSelectableId;
    qint64 m_nMaxSelectableId;
};
