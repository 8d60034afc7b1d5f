/*
 * Checks the temperature, pressure, density and true air speed of CAtmosphere against standard
 * values and against the equations they must satisfy. The first argument of the altitude functions
 * is an offset from the standard temperature. The air speed tests cover both ways to a result: the
 * root of a compressible relation, and the density ratio V * sqrt(rho0 / rho) where that relation
 * gives no usable root.
 */
#include "core/CAtmosphere.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(CAtmosphere, TemperatureLapseStopsAtTropopause)
{
    const CAtmosphere atmosphere;
    EXPECT_NEAR(atmosphere.getTemperature(0, 20000), 216.65, 1e-9);
    EXPECT_NEAR(atmosphere.getTemperature(0, 11000), 216.65, 1e-9);
    EXPECT_DOUBLE_EQ(atmosphere.getTemperature(5, 0), 293.15);
    // 288.15 - 10 - 6.5 K for the first kilometre.
    EXPECT_DOUBLE_EQ(atmosphere.getTemperature(-10, 1000), 271.65);
}

TEST(CAtmosphere, PressureFollowsStandardLayers)
{
    const CAtmosphere atmosphere;
    EXPECT_DOUBLE_EQ(atmosphere.getPressure(0, 0), 101325.0);
    EXPECT_NEAR(atmosphere.getPressure(0, 10000), 26434.75, 0.01);
    // Above 11 km the layer is isothermal, not a continued lapse.
    EXPECT_NEAR(atmosphere.getPressure(0, 20000), 5474.21, 0.01);
    // Continuous at the tropopause.
    EXPECT_NEAR(atmosphere.getPressure(0, 11000.001), atmosphere.getPressure(0, 11000), 1e-2);
}

TEST(CAtmosphere, PressureIsFiniteAndFallingAtEveryAltitude)
{
    const CAtmosphere atmosphere;
    for (const qint64 dT : {-100, 0, 100}) {
        double previous = atmosphere.getPressure(dT, -500);
        // A lapse of 6.5 K per km carried on upwards would reach 0 K near 44 km at zero offset, so
        // the sweep goes far beyond that.
        for (double h = 0; h <= 200000; h += 2500) {
            const double p = atmosphere.getPressure(dT, h);
            ASSERT_TRUE(std::isfinite(p)) << dT << " " << h;
            EXPECT_GT(p, 0.0) << dT << " " << h;
            EXPECT_LT(p, previous) << dT << " " << h;
            previous = p;
        }
    }
}

TEST(CAtmosphere, DensityFromPressureAndTemperature)
{
    const CAtmosphere atmosphere;
    EXPECT_DOUBLE_EQ(atmosphere.getDensity(101325.0, 288.15, 287.0), 101325.0 / (287.0 * 288.15));
    // The cast picks the overload taking a temperature offset and an altitude instead of a
    // pressure and a temperature.
    EXPECT_DOUBLE_EQ(atmosphere.getDensity(qint64(0), 20000.0, 287.0),
                     atmosphere.getPressure(0, 20000.0) / (287.0 * atmosphere.getTemperature(0, 20000.0)));
}

TEST(CAtmosphere, TrueAirSpeedSolvesCompressibleRelation)
{
    const CAtmosphere atmosphere;
    const double gamma = 1.4, R = 287.05, p0 = 101325.0, T0 = 288.15;
    const double p = 0.5 * p0;
    const double T = 250.0;
    const double rho = atmosphere.getDensity(p, T, R);
    const double rho0 = atmosphere.getDensity(p0, T0, R);
    const double tas = atmosphere.getTAS(100.0, gamma, R, p, p0, T, T0, rho, rho0);
    EXPECT_GT(tas, 100.0);

    // The speed is put back into the relation (k M^2 + g) M = V. Here g is about 240.6 and k about
    // 15.0, so M comes to about 0.411 and the speed to about 130.
    const double delta = p / p0;
    const double g = std::sqrt(delta) * std::sqrt(T0 * gamma * R);
    const double k = (1.0 - delta) * g / 8.0;
    const double mach = tas / std::sqrt(gamma * R * T);
    EXPECT_NEAR((k * mach * mach + g) * mach, 100.0, 1e-7);
}

TEST(CAtmosphere, TrueAirSpeedFallsBackToDensityRatio)
{
    const CAtmosphere atmosphere;
    const double V = 80.0, gamma = 1.4, R = 287.05, p0 = 101325.0, T0 = 288.15;
    const double rho0 = 1.225;
    struct SCase
    {
        const char* name;
        double R, p, T0, rho;
    };
    // The density is given directly, as the gas law would divide by zero for R = 0. With V and
    // rho0 fixed, the result depends on it alone: 0.7 gives 80 * sqrt(1.75), about 105.8, and 1.4
    // gives less than V.
    const SCase cases[] = {
        {"sea level, p = p0", R, p0, T0, rho0},
        {"above sea-level pressure", R, 1.2 * p0, T0, 1.4},
        {"negative pressure ratio", R, -10.0, T0, 0.5},
        {"zero gas constant", 0.0, 0.5 * p0, T0, 0.7},
        {"zero sea-level temperature", R, 0.5 * p0, 0.0, 0.7},
    };
    for (const SCase& c : cases) {
        const double tas = atmosphere.getTAS(V, gamma, c.R, c.p, p0, 250.0, c.T0, c.rho, rho0);
        EXPECT_DOUBLE_EQ(tas, V * std::sqrt(rho0 / c.rho)) << c.name;
    }
    // At sea level in standard conditions the fallback is V itself.
    EXPECT_DOUBLE_EQ(atmosphere.getTAS(V, gamma, R, p0, p0, T0, T0, rho0, rho0), V);
}

TEST(CAtmosphere, TrueAirSpeedNearVacuumEndsWithFallback)
{
    // The walk towards the root would take ~1e34 steps at this pressure ratio.
    const CAtmosphere atmosphere;
    const double gamma = 1.4, R = 287.05, p0 = 101325.0, T0 = 288.15, T = 216.65;
    const double p = atmosphere.getPressure(0, 1.0e6);
    const double rho = atmosphere.getDensity(p, T, R);
    const double rho0 = atmosphere.getDensity(p0, T0, R);
    const double tas = atmosphere.getTAS(100.0, gamma, R, p, p0, T, T0, rho, rho0);
    // Equality to within rounding shows that the fallback formula was used, not a root found
    // approximately.
    EXPECT_DOUBLE_EQ(tas, 100.0 * std::sqrt(rho0 / rho));

    // A static temperature of zero gives no speed of sound: the fallback, not NaN.
    EXPECT_DOUBLE_EQ(atmosphere.getTAS(100.0, gamma, R, 0.5 * p0, p0, 0.0, T0, 0.7, rho0),
                     100.0 * std::sqrt(rho0 / 0.7));
}
