#pragma once

#include <QtGlobal>

// The view masks of the selectables of a PLOT3D simulation (single bits; a filter is their union).
namespace Plot3DMask
{
enum : qint64
{
    Surfaces = 1,
    CoordinateSurfaces = 2,
    ISOSurfaces = 4,
    Faces = 8,
    Blocks = 16,
    ExtremePoints = 32
};
}
