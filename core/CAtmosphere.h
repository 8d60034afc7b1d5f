#pragma once

#include <QtGlobal>

// Standard atmosphere and air-speed conversion for free-stream conditions.
// Stateless; SI units (m, K, Pa, kg/m^3, m/s).
class CAtmosphere
{
public:
    CAtmosphere() = default;

    // Static temperature at altitude h with sea-level offset dT; constant above 11 km.
    double getTemperature(qint64 dT, double h) const;
    // Static pressure at altitude h with sea-level offset dT (isothermal above 11 km).
    double getPressure(qint64 dT, double h) const;
    // Density at altitude h with sea-level offset dT for gas constant R.
    double getDensity(qint64 dT, double h, double R) const;
    // Density p / (R T).
    double getDensity(double p, double T, double R) const;
    // True air speed for the calibrated air speed V under the given conditions.
    double getTAS(double V, double gamma, double R, double p, double p0, double T, double T0, double rho,
                  double rho0) const;
};
