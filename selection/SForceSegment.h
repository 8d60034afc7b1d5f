#pragma once

#include "core/DVector3D.h"

#include <QString>

// The pressure and viscous forces on the part of a surface that lies between
// two neighbouring planes along a direction, with their moments about a pivot,
// the factor-weighted projected area with its moment and the area centroid.
struct SForceSegment
{
    // Sum of f * A * n over the faces (their shares).
    DVector3D m_AreaVector;
    // Sum of r x (f * A * n) about the pivot: the moment of a uniform unit pressure on the shares.
    DVector3D m_AreaMoment;
    DVector3D m_PressureForce;
    DVector3D m_PressureMoment;
    DVector3D m_ViscousForce;
    DVector3D m_ViscousMoment;
    // The factor-weighted area centroid.
    DVector3D m_Centroid;
    // Sum of the factor-weighted area shares.
    double m_dWeightedArea = 0.0;
    // The time code the record stands for; set by its user.
    double m_dTimeCode = 0.0;
    // The surface that produced the segment.
    qint64 m_nSelectableId = -1;
    // Why the surface itself (and so its area and every force) cannot be had; empty when it can.
    QString m_CutMissing;
    // Why the forces cannot be had (values missing where the surface lies); empty when they can.
    QString m_Missing;
    // What of the segment's part of the surface its figures count that is not sound (folded
    // cells, faces crossing themselves), so that they may not stand; empty when all is.
    QString m_Doubt;

    // Adds the share of a face of the given area: its projected area, forces and
    // moments weighted by share / area, its centre and area share by share * weight.
    void addShare(double share, double area, double weight, const DVector3D& areaVector,
                  const DVector3D& areaMoment, const DVector3D& pressureForce, const DVector3D& pressureMoment, const DVector3D& viscousForce,
                  const DVector3D& viscousMoment, const DVector3D& centre)
    {
        const double w = share / area;
        m_AreaVector += areaVector * w;
        m_AreaMoment += areaMoment * w;
        m_PressureForce += pressureForce * w;
        m_PressureMoment += pressureMoment * w;
        m_ViscousForce += viscousForce * w;
        m_ViscousMoment += viscousMoment * w;
        m_Centroid += centre * (share * weight);
        m_dWeightedArea += share * weight;
    }
    // Turns the summed centre into the centroid of a segment that received any area.
    void finish()
    {
        if (m_dWeightedArea > 0.0)
            m_Centroid = m_Centroid * (1.0 / m_dWeightedArea);
    }
};
