#pragma once

#include <QtGlobal>

// One segment of a CFL schedule: the CFL ramps to its target over a number of
// iterations by a growth law (Growth_e: 0 linear, 1 exponential, 2 TanH).
struct SCFL
{
    qint32 growth = 0;
    qint64 iterations = 100;
    double cfl = 1;

    bool operator==(const SCFL& o) const { return growth == o.growth && iterations == o.iterations && cfl == o.cfl; }
    bool operator!=(const SCFL& o) const { return !(*this == o); }
};
