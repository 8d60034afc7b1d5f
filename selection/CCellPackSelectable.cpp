/*
 * Keeps a fixed list of grid cells and shows it through one cell-pack drawable. The cells come
 * either from the caller or from a search of a variable's solution, and both constructors pass
 * them to createDrawable before adding the object to the selectable manager. After that the
 * drawable holds the only copy of the list, so the count, the texts and the duplicate are all read
 * back from it. The detail text is kept apart, as the parameter "StatusbarDetail".
 */
#include "selection/CCellPackSelectable.h"

#include "data/io/registry/CSolutionManager.h"
#include "data/solution/IStructredSolution.h"
#include "framework/CDisposer.h"
#include "framework/CModuleInterface.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "selection/CItemSelectable.h"
#include "view/CCellPackDrawable.h"

CCellPackSelectable::CCellPackSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                                         const QVector<IVector3D>& cells, qint64 count, const QString& detail)
    : CSelectable(mask, simulationId, viewId, itemId, false)
{
    setColumnCount(2);
    // With 10 cells, a count of 3 keeps the first three, while -1, 10 or 12 keep the list whole. A
    // count that reaches mid() is therefore below the list's size, so the cast to int loses
    // nothing.
    const bool whole = count < 0 || count >= cells.size();
    createDrawable(whole ? cells : cells.mid(0, int(count)));
    setParameter("StatusbarDetail", detail, QString());
    SelectableManager()->addSelectable(this);
}

// The search runs once, here: neither the variable nor the range is stored, so the pack keeps
// these cells when the time code changes later.
CCellPackSelectable::CCellPackSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                                         qint64 variableId, const QPointF& range)
    : CSelectable(mask, simulationId, viewId, itemId, false)
{
    setColumnCount(2);
    const double timeCode = SimulationManager()->getSimulationTimeCode(viewId, simulationId, false);
    CDisposer disposer;
    ISolution* solution = SolutionManager()->getSolution(variableId, simulationId, itemId, timeCode, IVector3D(1, 1, 1),
                                                         IVector3D(32000, 32000, 32000));
    disposer.append(solution);
    QVector<IVector3D> cells;
    // A null solution fails this cast just as one that is not structured does; either way the list
    // stays empty and a drawable without cells is still made.
    if (auto* structured = dynamic_cast<IStructredSolution*>(solution))
        structured->getIJKInRangeList(range, cells);
    createDrawable(cells);
    SelectableManager()->addSelectable(this);
}

// Must run in each constructor before registration, because getCellCount and the texts use
// m_pCellPack without a null check.
void CCellPackSelectable::createDrawable(const QVector<IVector3D>& cells)
{
    m_pCellPack = new CCellPackDrawable(cells, getSimulationId(), getViewId(), getItemId());
    m_pCellPack->setSelectable(this);
    m_pDrawableList.append(m_pCellPack);
}

qint64 CCellPackSelectable::getCellCount() const
{
    return m_pCellPack->getIJKCount();
}

QString CCellPackSelectable::getStatusbarString() const
{
    const qint64 mask = getMask();
    return CItemSelectable::getItemPackStatusbarString(
        getSimulationId(), getItemId(), [mask](const CModuleInterface& module) { return module.getMaskName(mask); },
        getParameterString("StatusbarDetail", QString()), getCellCount());
}

QString CCellPackSelectable::getColumnText(qint64 column) const
{
    if (column == 0)
        return CItemSelectable::getItemColumnText(getSimulationId(), getItemId(), 0, getColumnCount());
    if (column == 1)
        return QString("%1 %2").arg(getCellCount()).arg(getParameterString("StatusbarDetail", QString()));
    return " ";
}

ISelectable* CCellPackSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    // The copy takes the cells as they are now and does not search a solution again, so a pack
    // made from a value range is copied by its result.
    auto* duplicate =
        new CCellPackSelectable(getMask(), getSimulationId(), viewId, itemId, m_pCellPack->getIJKList(), -1, QString());
    duplicate->setParameter("StatusbarDetail", getParameterString("StatusbarDetail", QString()), QString());
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}
