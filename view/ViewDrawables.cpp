#include "view/ViewDrawables.h"

#include "framework/CDrawableManager.h"
#include "framework/CSimulationManager.h"
#include "view/CDrawable.h"
#include "view/CGridFetchScope.h"

#include <QVector>

#include <algorithm>
#include <cfloat>
#include <cstdlib>

namespace
{
// The drawables of the view with an awaited colour range, each group given the values its
// visible drawables of a positive group show (preparing their arrays when out of date); those
// that took a range.
QVector<CDrawable*> takeAwaitedRanges(const QVector<CDrawable*>& awaiting)
{
    struct SGroup
    {
        qint64 simulationId;
        qint64 variableId;
        qint64 group;
        QPointF range;
        QVector<CDrawable*> members;
    };
    QVector<SGroup> groups;
    for (CDrawable* drawable : awaiting) {
        const qint64 own = drawable->getColormap().m_nAwaitedGroup;
        const qint64 group = std::abs(own);
        auto found = std::find_if(groups.begin(), groups.end(), [&](const SGroup& g) {
            return g.simulationId == drawable->getSimulationId() && g.variableId == drawable->getScalarVariable() &&
                   g.group == group;
        });
        if (found == groups.end()) {
            groups.append({drawable->getSimulationId(), drawable->getScalarVariable(), group,
                           QPointF(DBL_MAX, -DBL_MAX), {}});
            found = groups.end() - 1;
        }
        found->members.append(drawable);
        if (own < 0 || !drawable->getVisible())
            continue;
        const QPointF shown = drawable->updateColormapRange();
        if (CColormap::isRangeHad(shown))
            found->range = QPointF(qMin(found->range.x(), shown.x()), qMax(found->range.y(), shown.y()));
    }
    QVector<CDrawable*> taken;
    for (const SGroup& group : qAsConst(groups)) {
        if (!CColormap::isRangeHad(group.range))
            continue;
        for (CDrawable* drawable : group.members)
            drawable->setColormapValueRange(group.range, ColormapRangeShownValues);
        taken += group.members;
    }
    return taken;
}

// Whether the drawable has arrays to prepare for drawing.
bool needsPreparing(CDrawable* drawable)
{
    return drawable->isDataRefresh() || (drawable->getVisible() && drawable->isPrepareArrays());
}

// Whether the drawable waits for its colour range.
bool awaitsRange(const CDrawable* drawable)
{
    return drawable->getColormapRangeSource() == ColormapRangeAwaited && drawable->getScalarVariable() != -1;
}
} // namespace

bool prepareViewDrawables(qint64 viewId)
{
    // The drawables of one item share its grid.
    const CGridFetchScope grids;
    QVector<CDrawable*> awaiting;
    bool settled = true;
    for (qint64 simulationId : SimulationManager()->getSimulationsIdList(viewId)) {
        for (IDrawable* item : DrawableManager()->getDrawableItems(viewId, simulationId)) {
            CDrawable* drawable = item ? item->asDrawable() : nullptr;
            if (!drawable)
                continue;
            // Settled when each drawable prepared has nothing left to prepare.
            if (needsPreparing(drawable)) {
                drawable->prepareArrays();
                settled = settled && !needsPreparing(drawable);
            }
            if (awaitsRange(drawable))
                awaiting.append(drawable);
        }
    }
    if (awaiting.isEmpty())
        return settled;
    // What the range colours (contours) is prepared with it.
    for (CDrawable* drawable : takeAwaitedRanges(awaiting))
        if (drawable->getVisible() && drawable->isPrepareArrays())
            drawable->prepareArrays();
    return false;
}

void takeAwaitedColormapRanges(qint64 viewId)
{
    QVector<CDrawable*> awaiting;
    for (qint64 simulationId : SimulationManager()->getSimulationsIdList(viewId))
        for (IDrawable* item : DrawableManager()->getDrawableItems(viewId, simulationId)) {
            CDrawable* drawable = item ? item->asDrawable() : nullptr;
            if (drawable && awaitsRange(drawable))
                awaiting.append(drawable);
        }
    if (awaiting.isEmpty())
        return;
    const CGridFetchScope grids;
    takeAwaitedRanges(awaiting);
}
