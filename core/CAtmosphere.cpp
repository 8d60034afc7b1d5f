#include "core/CAtmosphere.h"

#include <algorithm>
#include <cmath>

namespace
{
const double SeaLevelTemperature = 288.15;
const double SeaLevelPressure = 101325.0;
const double LapseRate = 0.0065;
const double TropopauseAltitude = 11000.0;
// g / (R lapse) of the tropospheric law.
const double PressureExponent = 5.2561;
const double Tolerance = 1e-7;
// Smallest step of the Mach search, 2^-1021.
const double MinimumStep = 4.450147717014403e-308;
// Guards the search against a hang at near-vacuum pressures, where the walk
// towards the root would take astronomically many steps.
const qint64 MaximumSteps = 1000000;

double troposphericPressure(double seaLevelTemperature, double h)
{
    return SeaLevelPressure * std::pow(1.0 - LapseRate * h / seaLevelTemperature, PressureExponent);
}
} // namespace

double CAtmosphere::getTemperature(qint64 dT, double h) const
{
    return SeaLevelTemperature + double(dT) - 6.5 * std::min(h, TropopauseAltitude) / 1000.0;
}

double CAtmosphere::getPressure(qint64 dT, double h) const
{
    const double t0 = SeaLevelTemperature + double(dT);
    if (h <= TropopauseAltitude)
        return troposphericPressure(t0, h);
    // Above the tropopause the temperature is constant: isothermal law.
    const double p11 = troposphericPressure(t0, TropopauseAltitude);
    const double t11 = getTemperature(dT, TropopauseAltitude);
    return p11 * std::exp(-PressureExponent * LapseRate * (h - TropopauseAltitude) / t11);
}

double CAtmosphere::getDensity(qint64 dT, double h, double R) const
{
    return getPressure(dT, h) / (R * getTemperature(dT, h));
}

double CAtmosphere::getDensity(double p, double T, double R) const
{
    return p / (R * T);
}

double CAtmosphere::getTAS(double V, double gamma, double R, double p, double p0, double T, double T0, double rho,
                           double rho0) const
{
    // Equivalent-to-true air speed, used whenever the compressible relation
    // V = g M + k M^3 cannot be solved.
    const double fallback = V * std::sqrt(rho0 / rho);

    const double delta = p / p0;
    if (delta < 0.0)
        return fallback;
    const double g = std::sqrt(delta) * std::sqrt(T0 * gamma * R);
    if (g <= 0.0)
        return fallback;
    const double k = (1.0 - delta) * g / 8.0;
    if (k <= 0.0)
        return fallback;
    const double a = std::sqrt(gamma * R * T);

    // Walk with a constant step until the root is overshot, then turn back at
    // half the step, approaching the root from alternating sides.
    double mach = V / a;
    double residual = (k * mach * mach + g) * mach - V;
    double step = 0.2 * mach;
    qint64 steps = 0;
    while (std::abs(residual) > Tolerance && std::abs(step) > MinimumStep && steps < MaximumSteps) {
        if ((step < 0.0 && residual < 0.0) || (step > 0.0 && residual > 0.0))
            step = -0.5 * step;
        mach += step;
        residual = (k * mach * mach + g) * mach - V;
        ++steps;
    }
    // A residual that is not a number did not converge either.
    if (!(std::abs(residual) <= Tolerance))
        return fallback;
    return a * mach;
}
