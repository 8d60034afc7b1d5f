#pragma once

#include "core/DVector3D.h"

// The integral of a scalar over a surface: its area, the scalar times the unit
// normal and the flux of a velocity weighted by the scalar, at a time code.
struct SScalarIntegral
{
    double m_dArea = 0.0;
    DVector3D m_ScalarNormal;
    double m_dFlux = 0.0;
    double m_dTimeCode = 0.0;
};
