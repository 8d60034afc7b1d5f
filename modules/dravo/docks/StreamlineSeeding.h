#pragma once

#include "core/DVector3D.h"
#include "core/IVector3D.h"

#include <QPointF>
#include <QString>
#include <QVector>

// The seed geometry of the streamline dock's seeding methods, apart from the
// widgets: points along a segment, on rings of a tube, on a rectangle of an
// axis plane and on the nodes of a computational plane.
namespace StreamlineSeeding
{
// Reads a number field: one finite real, else 0.
double readNumber(const QString& text);
// Reads a count field: a whole number, else 0.
qint64 readCount(const QString& text);
// A point of up to three numbers split at the separator (missing components 0); ok is false
// for an empty text, more than three parts, or a part that is not one finite number.
DVector3D extractPoint(const QString& text, const QString& separator, bool& ok);
// Reads a typed point, first split at blanks, then at commas; false when neither reads.
bool readPoint(const QString& text, DVector3D* point);

// The segment's ends and, for a count of at least 2, the points between them evenly spaced.
QVector<DVector3D> segmentSeeds(const DVector3D& start, const DVector3D& end, qint64 count);

// A unit vector u perpendicular to the unit normal and v = n x u; false for a zero normal.
bool tubeAxes(const DVector3D& normal, DVector3D* u, DVector3D* v);
// The centre, then per sub tube (innermost first) its ring of seeds; nothing for a zero normal.
QVector<DVector3D> tubeSeeds(const DVector3D& normal, const DVector3D& centre, double radius, qint64 subTubes,
                             qint64 seedsPerTube);
// The tube's outer circle in 360 points; nothing for a zero normal.
QVector<DVector3D> tubeCircle(const DVector3D& normal, const DVector3D& centre, double radius);

// The point of an axis plane (0 XY, 1 XZ, 2 YZ) with the M, N and constant coordinates.
DVector3D planePoint(int plane, double m, double n, double c);
// The default part of a full range (a, b): its middle half.
QPointF defaultRange(const QPointF& full);
// The default constant value of a full range: its middle.
double defaultValue(const QPointF& full);
// Rows x columns seeds from the starts (the ends are not seeded), rows outermost.
QVector<DVector3D> rectangleSeeds(int plane, double mStart, double mEnd, double nStart, double nEnd, double c,
                                  qint64 rows, qint64 columns);
// The rectangle's four corners, for the preview.
QVector<DVector3D> rectangleCorners(int plane, double mLow, double mHigh, double nLow, double nHigh, double c);

// The node indices of a computational plane over nodes of a block: per direction an increment
// (0 for the constant direction, which takes the constant value), I outermost.
QVector<IVector3D> planeSeedIndices(const IVector3D& nodes, const IVector3D& increments, qint64 constantValue);
} // namespace StreamlineSeeding
