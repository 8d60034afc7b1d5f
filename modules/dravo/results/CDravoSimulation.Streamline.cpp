// Streamlines of a Dravo simulation: finding the zone cell that holds a point and
// tracing seeds through the zones' node velocities.

#include "modules/dravo/model/CDravoSimulation.h"

#include "data/grid/IGrid.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/solution/IStructredSolution.h"
#include "data/solution/SolutionValues.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CDisposer.h"
#include "framework/IPrompt.h"
#include "modules/dravo/model/CZone.h"

#include <QCoreApplication>
#include <QHash>

#include <limits>
#include <memory>

namespace {

const IVector3D WholeMin(1, 1, 1);
const IVector3D WholeMax(32000, 32000, 32000);

// The zones' node velocities of a simulation at one time code.
class CZoneVelocityField : public IStreamlineField
{
public:
    CZoneVelocityField(const CDravoSimulation* simulation, const IVector4D& ids, double timeCode)
        : m_pSimulation(simulation), m_Ids(ids), m_dTimeCode(timeCode)
    {
    }

    qint64 hitTest(const DVector3D& point, qint64 hintZone, qint64* cell) override
    {
        // A negative hint, or an item that is no CZone, becomes a null hint and allHitTest goes
        // straight to the zone list. The 5 is how many cells its second search reaches beyond the
        // hint cell.
        CZone* hint = hintZone < 0 ? nullptr : dynamic_cast<CZone*>(m_pSimulation->getItem(hintZone, -1));
        const CZone* zone = m_pSimulation->allHitTest(5, point.x, point.y, point.z, hint, cell, m_dTimeCode);
        return zone ? zone->getId() : -1;
    }

    // The velocity at a point of a cell; no number in each component where the zone's velocity
    // values cannot be had.
    DVector3D velocity(qint64 zone, qint64 cell, const DVector3D& point) override
    {
        const auto* item = dynamic_cast<CZone*>(m_pSimulation->getItem(zone, -1));
        if (!item)
            return DVector3D(0, 0, 0);
        const IVector3D d = item->getGridDimension();
        const qint64 layer = d.i * d.j;
        if (layer <= 0)
            return DVector3D(0, 0, 0);
        // Cell indices count from 0 with i fastest, the node triple from 1. In a zone of 4 x 3 x 2
        // nodes, cell 5 gives (5 % 4 + 1, (5 % 12) / 4 + 1, 5 / 12 + 1) = (2, 2, 1).
        const IVector3D node(cell % d.i + 1, (cell % layer) / d.i + 1, cell / layer + 1);
        const SHeldZone& held = holdZone(zone);
        if (!held.values) {
            const double none = std::numeric_limits<double>::quiet_NaN();
            return DVector3D(none, none, none);
        }
        double components[3];
        for (int c = 0; c < 3; ++c)
            components[c] = held.solutions[c]->getInterpolatedScalar(point, node, held.grid);
        return DVector3D(components[0], components[1], components[2]);
    }

    bool cellJacobian(qint64 zone, qint64 cell, double j[3][3]) override
    {
        const auto* item = dynamic_cast<CZone*>(m_pSimulation->getItem(zone, -1));
        if (!item)
            return false;
        const IVector3D d = item->getGridDimension();
        IGrid* grid = GridManager()->getTransformGrid(m_pSimulation->getId(), zone, m_dTimeCode);
        if (!grid)
            return false;
        const qint64 steps[3] = {1, d.i, d.i * d.j};
        const qint64 count = d.i * d.j * d.k;
        // The k neighbour has the highest index read below, so this one bound keeps the three
        // neighbours under the node count. With 4 x 3 x 2 nodes, cell 5 passes (5 + 12 < 24) and
        // cell 12, in the last layer, fails.
        bool ok = cell >= 0 && cell + steps[2] < count;
        if (ok) {
            const DVector3D base = grid->getP(cell);
            for (int c = 0; c < 3; ++c) {
                const DVector3D difference = grid->getP(cell + steps[c]) - base;
                j[0][c] = difference.x;
                j[1][c] = difference.y;
                j[2][c] = difference.z;
            }
        }
        // The grid is fetched anew on each call, so a return added between the fetch and this line
        // must release it too.
        grid->Dispose();
        return ok;
    }

private:
    // The grid and the velocity solutions of the zone a trace is in, held while it stays there, and
    // whether they give values (asked once per zone and trace).
    struct SHeldZone
    {
        qint64 zone = -1;
        bool values = false;
        IGrid* grid = nullptr;
        IStructredSolution* solutions[3] = {nullptr, nullptr, nullptr};
        std::unique_ptr<CDisposer> disposer;
    };
    // The reference is to m_Held itself, whose contents are replaced once another zone is asked
    // for; callers must not keep it across calls.
    const SHeldZone& holdZone(qint64 zone)
    {
        if (m_Held.zone == zone)
            return m_Held;
        m_Held = SHeldZone();
        m_Held.zone = zone;
        m_Held.disposer = std::make_unique<CDisposer>();
        const qint64 simulation = m_pSimulation->getId();
        m_Held.grid = GridManager()->getTransformGrid(simulation, zone, m_dTimeCode);
        m_Held.disposer->append(m_Held.grid);
        auto known = m_ZoneValues.find(zone);
        // A zone already found to lack values skips the loop and its solutions stay null; a zone
        // not met before starts as true and is tested.
        bool values = known == m_ZoneValues.end() || known.value();
        for (int c = 0; c < 3 && values; ++c) {
            ISolution* solution =
                SolutionManager()->getSolution(m_Ids[c], simulation, zone, m_dTimeCode, WholeMin, WholeMax);
            // Handed over before the cast, so that a solution of another type is left to the
            // disposer too.
            m_Held.disposer->append(solution);
            m_Held.solutions[c] = dynamic_cast<IStructredSolution*>(solution);
            // solutionLacksValues is asked only on the first visit; on a return to the zone the
            // cast alone decides. The first failing component ends the loop.
            values = m_Held.solutions[c] && (known != m_ZoneValues.end() || !solutionLacksValues(solution));
        }
        // Must follow the last use of known, since inserting may rehash and invalidate that
        // iterator.
        m_ZoneValues.insert(zone, values);
        m_Held.values = values;
        return m_Held;
    }

    const CDravoSimulation* m_pSimulation;
    IVector4D m_Ids;
    double m_dTimeCode;
    SHeldZone m_Held;
    // Whether each zone met gives velocity values.
    QHash<qint64, bool> m_ZoneValues;
};

} // namespace

// Searches from near to far: the hint's cell, a box around it, the whole hint zone, then the other
// zones. The value in cell is both input and result: on entry with a hint it must be an index of
// that zone or -1.
CZone* CDravoSimulation::allHitTest(qint64 width, double x, double y, double z, CZone* hint, qint64* cell,
                                    double timeCode) const
{
    if (hint && *cell != -1) {
        const IVector3D d = hint->getGridDimension();
        const qint64 layer = d.i * d.j;
        if (layer > 0) {
            const qint64 k = *cell / layer;
            const qint64 j = (*cell % layer) / d.i;
            const qint64 i = *cell % d.i;
            *cell = hint->zoneHitTest(x, y, z, i, i + 1, j, j + 1, k, k + 1, timeCode);
            // On a miss the search widens by width on both sides, cut to the zone's node indices:
            // with width 5 and 50 nodes along i, cell i = 2 searches nodes 0 to 8.
            if (*cell != -1)
                return hint;
            *cell = hint->zoneHitTest(x, y, z, qMax<qint64>(i - width, 0), qMin(i + 1 + width, d.i - 1),
                                      qMax<qint64>(j - width, 0), qMin(j + 1 + width, d.j - 1),
                                      qMax<qint64>(k - width, 0), qMin(k + 1 + width, d.k - 1), timeCode);
            if (*cell != -1)
                return hint;
        }
    }
    // Also the first search for a hint that comes without a cell, as the narrow ones need a
    // starting index.
    if (hint) {
        const IVector3D d = hint->getGridDimension();
        *cell = hint->zoneHitTest(x, y, z, 0, d.i - 1, 0, d.j - 1, 0, d.k - 1, timeCode);
        if (*cell != -1)
            return hint;
    }
    for (CItem* item : getItemList(ItemTypeZone)) {
        auto* zone = dynamic_cast<CZone*>(item);
        if (!zone || zone == hint || zone->getItemType() != ItemTypeZone)
            continue;
        const IVector3D d = zone->getGridDimension();
        *cell = zone->zoneHitTest(x, y, z, 0, d.i - 1, 0, d.j - 1, 0, d.k - 1, timeCode);
        if (*cell != -1)
            return zone;
    }
    *cell = -1;
    // The reset matters when the loop searched no zone, as the caller's incoming index would
    // otherwise remain beside a null result.
    return nullptr;
}

bool CDravoSimulation::integrateStreamlines(CStreamlineTracer& tracer, Intdir_e direction, double timeCode) const
{
    IVector4D ids;
    const char* const names[] = {"U", "V", "W", "Hole"};
    for (int n = 0; n < 4; ++n)
        ids[n] = VariableManager()->searchVariable(getId(), QLatin1String(names[n]), VariablePosition_Nodes);
    // Hole must exist for a trace to start, though the velocity field loads only the first three
    // ids.
    if (ids[0] == -1 || ids[1] == -1 || ids[2] == -1 || ids[3] == -1) {
        Prompt().message(nullptr, PromptCritical, QCoreApplication::translate("CStreamlineSelectable", "Error"),
                         QStringLiteral("Streamline integration requires velocity values and IBlank output values "
                                        "at grid nodes."),
                         PromptButton::Ok);
        tracer.clearLineList();
        return false;
    }
    // One field serves the whole seed list, so what it learned about a zone carries over from seed
    // to seed.
    CZoneVelocityField field(this, ids, timeCode);
    tracer.integrateSeedList(field, direction);
    return true;
}
