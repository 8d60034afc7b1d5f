#pragma once

#include <QByteArray>
#include <QPointF>
#include <QVector3D>
#include <QVector>

// The display bytes of a Dravo view, field by field. Layout (big-endian, counts qint64):
//   item count; per item its identification and display (QByteArray each);
//   coordinate-surface count; per surface the plane normal (QVector3D), plane value
//     (double), plane range (QPointF) and display (QByteArray);
//   streamline count; per streamline its display;
//   iso-surface count; per iso-surface the identifications of its base items (a 32-bit
//     count, then QByteArrays) and its display;
//   extreme-point count; per extreme point its display.

// One item's stored display.
struct SDravoItemDisplay
{
    QByteArray identification;
    QByteArray display;
};

// One coordinate surface's stored plane and display.
struct SDravoPlaneDisplay
{
    QVector3D normal;
    double value = 0.0;
    QPointF range;
    QByteArray display;
};

// One iso-surface's stored base items and display.
struct SDravoISODisplay
{
    QVector<QByteArray> baseItems;
    QByteArray display;
};

struct SDravoDisplay
{
    QVector<SDravoItemDisplay> items;
    QVector<SDravoPlaneDisplay> planes;
    QVector<QByteArray> streamlines;
    QVector<SDravoISODisplay> isoSurfaces;
    QVector<QByteArray> extremePoints;
};

// The bytes of a display.
QByteArray writeDravoDisplay(const SDravoDisplay& display);
// Reads every field; kinds missing whole at the end read as none. False for bytes cut
// inside an entry, counts beyond the bytes left or a plane that is not finite.
bool parseDravoDisplay(const QByteArray& bytes, SDravoDisplay* display);
