#pragma once

#include <QtGlobal>

// The view masks of the selectables of a Dravo simulation (single bits; a filter is their union).
namespace DravoMask
{
enum : qint64
{
    Surfaces = 1,
    CoordinateSurfaces = 2,
    ISOSurfaces = 4,
    Envelopes = 8,
    BoundaryConditions = 16,
    Phantoms = 32,
    Faces = 64,
    Zones = 128,
    Bodies = 256,
    Formations = 512,
    ForceOverlap = 1024,
    Integrators = 2048,
    Vertexs = 4096,
    ExtremePoints = 8192,
    SolverWarningCells = 16384,
    InterpolationErrorCells = 32768,
    UsedInterpolationCells = 65536,
    PolygonOverlap = 131072,
    LogFiles = 262144,
    Streamlines = 524288,
    // The masks of selectables that stand for items.
    ItemMasks = Zones | Bodies | Formations | Phantoms | ForceOverlap | Integrators | Vertexs
};
}
