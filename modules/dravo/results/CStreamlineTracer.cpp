/*
 * Keeps seed points in a data pack and turns them into polylines by stepping through a velocity
 * field supplied by the caller. Each step locates the point's cell, asks for the velocity there
 * and converts it to index units with the cell's Jacobian, which sets the step length; the point
 * itself moves in physical space. Polylines are matched to seeds purely by position, forward ones
 * before backward ones, so seed order, stored direction and seed count must stay in step whenever
 * a seed is removed.
 */
#include "modules/dravo/results/CStreamlineTracer.h"

#include "core/CDataPack.h"

#include <QDebug>

#include <cmath>

namespace {

const DVector3D NoSeed(999999, 999999, 999999);
constexpr double SmallestStep = 0.00001;

QString seedKey(qint64 id)
{
    return QStringLiteral("Seed.%1").arg(id);
}

} // namespace

CStreamlineTracer::CStreamlineTracer(CDataPack* pack) : m_pPack(pack)
{
}

QVector<qint64> CStreamlineTracer::getSeedIdList() const
{
    return m_pPack->getSubParameterIdList(QStringLiteral("Seed"));
}

QVector<DVector3D> CStreamlineTracer::getSeedList() const
{
    QVector<DVector3D> seeds;
    for (qint64 id : getSeedIdList())
        seeds.append(m_pPack->getParameterDVector3D(seedKey(id), NoSeed));
    return seeds;
}

qint64 CStreamlineTracer::addSeed(const DVector3D& point)
{
    const QVector<qint64> ids = getSeedIdList();
    // Gaps are not filled: with ids 1, 2 and 4 the next is 5, which keeps new seeds behind the
    // traced ones.
    const qint64 id = ids.isEmpty() ? 1 : ids.last() + 1;
    m_pPack->setParameter(seedKey(id) + QStringLiteral(".Junk"), 1.0, 999999.0);
    m_pPack->setParameter(seedKey(id), point, NoSeed);
    return id;
}

bool CStreamlineTracer::removeSeedAtId(qint64 id)
{
    // Taken before the removal, while the position still matches the polyline order.
    const int position = getSeedIdList().indexOf(id);
    if (position < 0)
        return false;
    removeSeedData(id);
    // Seeds added after the last integration have no polylines.
    if (position < m_nLineSeedCount) {
        if (position < m_LineList.size())
            m_LineList.removeAt(position);
        // The forward removal has already shifted the list by one, hence the - 1. With three seeds
        // and position 1, F0 F1 F2 B0 B1 B2 becomes F0 F2 B0 B1 B2, and index 1 + 3 - 1 = 3 is B1.
        if (m_eLineDirection == IntdirBoth && position + m_nLineSeedCount - 1 < m_LineList.size())
            m_LineList.removeAt(int(position + m_nLineSeedCount - 1));
        --m_nLineSeedCount;
    }
    return true;
}

void CStreamlineTracer::removeSeedData(qint64 id)
{
    m_pPack->clearSubParameter(seedKey(id));
    m_pPack->setParameter(seedKey(id), NoSeed, NoSeed);
}

void CStreamlineTracer::clearSeedList()
{
    for (qint64 id : getSeedIdList())
        removeSeedData(id);
    clearLineList();
}

void CStreamlineTracer::clearLineList()
{
    m_LineList.clear();
    m_nLineSeedCount = 0;
}

const StreamlineList_t& CStreamlineTracer::integrateSeedList(IStreamlineField& field, Intdir_e direction)
{
    const QVector<DVector3D> seeds = getSeedList();
    StreamlineList_t lines;
    // A seed outside the zones still adds an empty polyline, which keeps positions aligned.
    if (direction != IntdirBackward)
        for (const DVector3D& seed : seeds)
            lines.append(integrateSeed(field, seed, true));
    if (direction != IntdirForward)
        for (const DVector3D& seed : seeds)
            lines.append(integrateSeed(field, seed, false));
    m_LineList = lines;
    m_eLineDirection = direction;
    m_nLineSeedCount = seeds.size();
    return m_LineList;
}

Streamline_t CStreamlineTracer::integrateSeed(IStreamlineField& field, const DVector3D& seed, bool forward)
{
    Streamline_t line;
    qint64 cell = -1;
    DVector3D p = seed;
    qint64 zone = field.hitTest(p, -1, &cell);
    if (zone == -1 || cell == -1)
        return line;
    while (line.size() < MaximumPointCount) {
        line.append(StreamlinePoint_t(p, QPair<long long, long long>(zone, cell)));
        const DVector3D v = field.velocity(zone, cell, p);
        // No flow is known where the velocity is no number.
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
            break;
        double j[3][3];
        if (!field.cellJacobian(zone, cell, j))
            break;
        // Velocity in index units: J^-1 v through the adjugate, the determinant expanded
        // along the first column.
        const double det = j[0][0] * (j[1][1] * j[2][2] - j[1][2] * j[2][1]) -
                           j[1][0] * (j[0][1] * j[2][2] - j[0][2] * j[2][1]) +
                           j[2][0] * (j[0][1] * j[1][2] - j[0][2] * j[1][1]);
        const double di = ((j[1][1] * j[2][2] - j[1][2] * j[2][1]) * v.x -
                           (j[0][1] * j[2][2] - j[0][2] * j[2][1]) * v.y +
                           (j[0][1] * j[1][2] - j[0][2] * j[1][1]) * v.z) / det;
        const double dj = (-(j[1][0] * j[2][2] - j[1][2] * j[2][0]) * v.x +
                           (j[0][0] * j[2][2] - j[0][2] * j[2][0]) * v.y -
                           (j[0][0] * j[1][2] - j[0][2] * j[1][0]) * v.z) / det;
        const double dk = ((j[1][0] * j[2][1] - j[1][1] * j[2][0]) * v.x -
                           (j[0][0] * j[2][1] - j[0][1] * j[2][0]) * v.y +
                           (j[0][0] * j[1][1] - j[0][1] * j[1][0]) * v.z) / det;
        double m = std::fabs(di);
        if (std::fabs(dj) > m || std::isnan(dj))
            m = std::fabs(dj);
        if (std::fabs(dk) > m || std::isnan(dk))
            m = std::fabs(dk);
        if (m == 0)
            break;
        // For index velocities 2, -4 and 1, m is 4 and h is 0.05, so the point moves 0.1, -0.2 and
        // 0.05 cells.
        double h = 1.0 / (5.0 * m);
        // Written as a negated test so that a NaN h, from a singular Jacobian, also falls back to
        // the smallest step.
        if (!(h > SmallestStep))
            h = SmallestStep;
        // The sign comes last because the lower limit compares a positive step.
        if (!forward)
            h = -h;
        p = p + v * h;
        zone = field.hitTest(p, zone, &cell);
        if (zone == -1 || cell == -1)
            break;
    }
    qDebug() << line.size();
    return line;
}
