/*
 * Turns typed text and a few geometric parameters into lists of seed points, keeping no state
 * between calls. The readers turn text into plain numbers or points, and the builders take those
 * and return a fresh list. The tube's seeds and its preview circle share one frame and one point
 * formula, so the outermost ring of seeds lies on the circle that is drawn. The rectangle's seeds
 * and corners likewise share one mapping from plane coordinates to space. A zero normal, or a
 * rectangle without rows or columns, gives an empty list, which callers must expect.
 */
#include "modules/dravo/docks/StreamlineSeeding.h"

#include "ui/widgets/FiniteNumber.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace StreamlineSeeding
{
namespace
{
// A point formed in single precision, as the tube's seeds and preview are.
DVector3D ringPoint(const DVector3D& centre, const DVector3D& u, const DVector3D& v, double radius, double angle)
{
    // The angle runs from u towards v: 0 gives centre + r * u and a quarter turn gives centre + r
    // * v. Everything is narrowed to float before the sum, so doing the arithmetic in double would
    // move the points in their last digits.
    const float s = float(std::sin(angle));
    const float c = float(std::cos(angle));
    const float r = float(radius);
    return DVector3D(double(float(centre.x) + r * (s * float(v.x) + c * float(u.x))),
                     double(float(centre.y) + r * (s * float(v.y) + c * float(u.y))),
                     double(float(centre.z) + r * (s * float(v.z) + c * float(u.z))));
}
} // namespace

double readNumber(const QString& text)
{
    double value = 0.0;
    return readFiniteNumber(text, &value) == FiniteTextNumber ? value : 0.0;
}

qint64 readCount(const QString& text)
{
    // A fraction such as "12.5" does not convert and gives 0, but "-3" comes back as -3, so users
    // of the count must cope with values below 1.
    bool ok = false;
    const qint64 count = text.trimmed().toLongLong(&ok);
    return ok ? count : 0;
}

DVector3D extractPoint(const QString& text, const QString& separator, bool& ok)
{
    ok = false;
    if (text.isEmpty())
        return DVector3D(999999, 999999, 999999);
    // Empty parts are kept so that "1,,3" is refused instead of 3 sliding into the Y component.
    const QStringList parts = text.trimmed().split(separator, Qt::KeepEmptyParts);
    DVector3D point;
    if (parts.isEmpty() || parts.size() > 3)
        return point;
    double values[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < parts.size(); ++i)
        if (readFiniteNumber(parts.at(i), &values[i]) != FiniteTextNumber)
            return point;
    ok = true;
    return DVector3D(values[0], values[1], values[2]);
}

bool readPoint(const QString& text, DVector3D* point)
{
    // The target is written even when both splits fail, so its value counts only after a true
    // result.
    bool ok = false;
    *point = extractPoint(text, " ", ok);
    if (!ok)
        *point = extractPoint(text, ",", ok);
    return ok;
}

QVector<DVector3D> segmentSeeds(const DVector3D& start, const DVector3D& end, qint64 count)
{
    QVector<DVector3D> seeds{start};
    if (count > 2) {
        // With 5 seeds from 0 to 10 there are 4 steps of 2.5, giving 2.5, 5 and 7.5 here; the end
        // is appended as given, free of rounding.
        const double steps = double(count - 1);
        const DVector3D step((end.x - start.x) / steps, (end.y - start.y) / steps, (end.z - start.z) / steps);
        for (qint64 k = 1; k <= count - 2; ++k)
            seeds.append(start + step * double(k));
    }
    seeds.append(end);
    return seeds;
}

bool tubeAxes(const DVector3D& normal, DVector3D* u, DVector3D* v)
{
    const DVector3D n = normal.normalized();
    if (n.x == 0.0 && n.y == 0.0 && n.z == 0.0)
        return false;
    // The second form needs a normal off the Y axis.
    const double offY = std::sqrt(n.x * n.x + n.z * n.z);
    // Either divisor is nonzero in its branch. Normal (0, 0, 1) takes the second form: u = (1, 0,
    // 0), v = (0, 1, 0). Normal (0, -1, 0) fails the signed comparison and reaches the first form
    // only through offY.
    if (n.y > std::fabs(n.x) || offY == 0.0) {
        const double length = std::sqrt(n.y * n.y + n.z * n.z);
        *u = DVector3D(0.0, n.z / length, -n.y / length);
    } else {
        *u = DVector3D(n.z / offY, 0.0, -n.x / offY);
    }
    *v = DVector3D(n.y * u->z - n.z * u->y, n.z * u->x - n.x * u->z, n.x * u->y - n.y * u->x);
    return true;
}

QVector<DVector3D> tubeSeeds(const DVector3D& normal, const DVector3D& centre, double radius, qint64 subTubes,
                             qint64 seedsPerTube)
{
    DVector3D u, v;
    if (!tubeAxes(normal, &u, &v))
        return {};
    QVector<DVector3D> seeds{centre};
    // Radius 6 with 3 sub tubes puts rings at 2, 4 and 6; with 4 seeds each that makes 13 points.
    // Zero sub tubes never enter the loop, so nothing is divided by zero.
    for (qint64 ring = 1; ring <= subTubes && seedsPerTube >= 1; ++ring) {
        const double r = double(ring) * radius / double(subTubes);
        for (qint64 j = 0; j < seedsPerTube; ++j)
            seeds.append(ringPoint(centre, u, v, r, 2.0 * M_PI * double(j) / double(seedsPerTube)));
    }
    return seeds;
}

QVector<DVector3D> tubeCircle(const DVector3D& normal, const DVector3D& centre, double radius)
{
    DVector3D u, v;
    if (!tubeAxes(normal, &u, &v))
        return {};
    QVector<DVector3D> circle;
    circle.reserve(360);
    for (int i = 0; i < 360; ++i)
        circle.append(ringPoint(centre, u, v, radius, double(i) * M_PI / 180.0));
    return circle;
}

DVector3D planePoint(int plane, double m, double n, double c)
{
    switch (plane) {
    case 0:
        return DVector3D(m, n, c);
    case 1:
        return DVector3D(m, c, n);
    default:
        return DVector3D(c, m, n);
    }
}

QPointF defaultRange(const QPointF& full)
{
    // A range (0, 8) becomes (2, 6).
    const double width = full.y() - full.x();
    return QPointF(full.x() + width / 4.0, full.y() - width / 4.0);
}

double defaultValue(const QPointF& full)
{
    return full.x() + (full.y() - full.x()) / 2.0;
}

QVector<DVector3D> rectangleSeeds(int plane, double mStart, double mEnd, double nStart, double nEnd, double c,
                                  qint64 rows, qint64 columns)
{
    QVector<DVector3D> seeds;
    if (rows < 1 || columns < 1)
        return seeds;
    // Dividing by the row count, not by one less, keeps the end out: 5 rows from 0 to 10 lie at 0,
    // 2, 4, 6 and 8.
    const double nStep = (nEnd - nStart) / double(rows);
    const double mStep = (mEnd - mStart) / double(columns);
    for (qint64 i = 0; i < rows; ++i) {
        const float n = float(nStart) + float(double(i) * nStep);
        for (qint64 j = 0; j < columns; ++j) {
            const float m = float(mStart) + float(double(j) * mStep);
            seeds.append(planePoint(plane, double(m), double(n), double(float(c))));
        }
    }
    return seeds;
}

QVector<DVector3D> rectangleCorners(int plane, double mLow, double mHigh, double nLow, double nHigh, double c)
{
    // Neighbouring corners differ in one coordinate only, so the list can be followed as an
    // outline.
    return {planePoint(plane, mHigh, nLow, c), planePoint(plane, mHigh, nHigh, c), planePoint(plane, mLow, nHigh, c),
            planePoint(plane, mLow, nLow, c)};
}

QVector<IVector3D> planeSeedIndices(const IVector3D& nodes, const IVector3D& increments, qint64 constantValue)
{
    qint64 first[3];
    qint64 last[3];
    for (int d = 0; d < 3; ++d) {
        if (increments[d] != 0) {
            first[d] = 0;
            last[d] = nodes[d] / increments[d];
        } else {
            first[d] = last[d] = constantValue;
        }
    }
    // Nodes count from 1 and are capped at the block's size: 10 nodes with increment 3 give 1, 4,
    // 7 and 10. The constant direction passes its value through uncapped.
    const auto index = [&](int d, qint64 a) {
        return first[d] == last[d] ? last[d] : std::min(increments[d] * a + 1, nodes[d]);
    };
    QVector<IVector3D> seeds;
    for (qint64 i = first[0]; i <= last[0]; ++i)
        for (qint64 j = first[1]; j <= last[1]; ++j)
            for (qint64 k = first[2]; k <= last[2]; ++k)
                seeds.append(IVector3D(index(0, i), index(1, j), index(2, k)));
    return seeds;
}
} // namespace StreamlineSeeding
