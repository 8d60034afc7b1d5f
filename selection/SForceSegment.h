#pragma once

#include "core/DVector3D.h"

#include <QtGlobal>

// The pressure and viscous forces on the part of a surface that lies between
// two neighbouring planes along a direction, with their moments about a pivot,
// the factor-weighted projected area and the area centroid.
struct SForceSegment
{
    // Sum of f * A * n over the faces (their shares).
    DVector3D m_AreaVector;
    // Left to the callers.
    DVector3D m_SpareVector;
    DVector3D m_PressureForce;
    DVector3D m_PressureMoment;
    DVector3D m_ViscousForce;
    DVector3D m_ViscousMoment;
    // The factor-weighted area centroid.
    DVector3D m_Centroid;
    // Sum of the factor-weighted area shares.
    double m_dWeightedArea = 0.0;
    // Left to the callers.
    double m_dSpareValue = 0.0;
    // The surface that produced the segment.
    qint64 m_nSelectableId = -1;
};
