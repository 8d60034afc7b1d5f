#pragma once

#include "core/DVector3D.h"

#include <QString>

// The integral of a scalar over a surface: its area, the scalar times the unit
// normal and the flux of a velocity weighted by the scalar, at a time code.
struct SScalarIntegral
{
    double m_dArea = 0.0;
    DVector3D m_ScalarNormal;
    double m_dFlux = 0.0;
    double m_dTimeCode = 0.0;
    // Why the surface itself (and so its area and every integral) cannot be had; empty when it can.
    QString m_CutMissing;
    // Why the scalar's integrals (and so the flux) cannot be had; empty when they can.
    QString m_ScalarMissing;
    // Why the flux cannot be had though the scalar's integrals can; empty when it can.
    QString m_FluxMissing;
    // What of the surface the figures count that is not sound (folded cells, faces crossing
    // themselves), so that they may not stand; empty when all is.
    QString m_Doubt;

    // Why a variable's integrals over an item cannot be had: it has no values there, or none in
    // memory now (their load was refused for lack of memory).
    static QString noValues(const QString& variable, const QString& item, bool notInMemory = false)
    {
        return notInMemory ? QStringLiteral("%1 on %2 is not in memory now").arg(variable, item)
                           : QStringLiteral("%1 has no values on %2").arg(variable, item);
    }
    // Why a variable's integrals over an item are no finite number: values there that are not finite.
    static QString notFinite(const QString& variable, const QString& item)
    {
        return QStringLiteral("%1 has values that are not finite on %2").arg(variable, item);
    }
    // Why the scalar's integrals cannot be had yet: no scalar is chosen.
    static QString noScalar() { return QStringLiteral("No Scalar Coordinate is chosen (Select Data)"); }
    // Why the flux cannot be had yet: no velocity component is chosen.
    static QString noVelocity() { return QStringLiteral("No U, V or W Coordinate is chosen (Select Data)"); }

    // Adds a piece of surface of that area and unit normal carrying the scalar and the velocity.
    void add(double area, const DVector3D& normal, double scalar, const DVector3D& velocity)
    {
        m_dArea += area;
        m_ScalarNormal += normal * (scalar * area);
        m_dFlux += scalar * area * (normal.x * velocity.x + normal.y * velocity.y + normal.z * velocity.z);
    }
};
