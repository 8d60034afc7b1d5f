/*
 * Turns edits of the suitability weights and of the multigrid coarsening table into changes on the
 * selected zones, and redraws the coarsening table from their merged values. Each handler gives
 * editZones a small function that sets one value on a zone, then adjusts the widgets itself.
 * Loading also fires the box and cell signals, so those handlers return early while getIsLoading
 * holds.
 */
#include "modules/dravo/docks/CZoneDataDock.h"

#include "ui_CZoneDataDock.h"

#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/model/CZone.h"
#include "ui/widgets/FiniteNumber.h"

#include <QIcon>

namespace
{
// The icon of a coarsening state over the selected zones: all true, all false, mixed (none).
QIcon coarseIcon(qint64 state)
{
    if (state == 2)
        return QIcon(QStringLiteral(":/Icons/ok.png"));
    if (state == 0)
        return QIcon(QStringLiteral(":/Icons/cancel.png"));
    return QIcon();
}

// Levels count from 1 and directions from 0: row 1, column 0 of the table is
// "1D.MultigridCoarse0_2".
QString coarseKey(qint64 direction, qint64 level)
{
    return QStringLiteral("1D.MultigridCoarse%1_%2").arg(direction).arg(level);
}
} // namespace

void CZoneDataDock::on_m_pMinimizationPriorityCB_currentIndexChanged(int index)
{
    // Loading sets the box and decides the weights' state itself; it never writes.
    if (getIsLoading() || index < 0)
        return;
    // When the edit does not go through, the weights keep their present enabled state.
    if (!editZones(true, [index](CZone* zone) { zone->setMinimizationPriority(index); }))
        return;
    const bool custom = index == MinimizationPriorityCustom;
    m_pUi->m_pSuitabilityFunctionT->setEnabled(custom);
    m_pUi->m_pSuitabilityFunctionTable->setEnabled(custom);
}

void CZoneDataDock::on_m_pSuitabilityFunctionTable_itemChanged(QTableWidgetItem* item)
{
    if (getIsLoading() || !item || item->column() != 1)
        return;
    const qint64 parameter = item->row();
    double value = 0.0;
    // Zero is accepted; negative numbers, and text such as "-Multiple-" that is no finite number,
    // never reach the zones.
    if (readFiniteNumber(item->text(), &value) != FiniteTextNumber || value < 0.0)
        return;
    editZones(true, [&](CZone* zone) { zone->setSuitabilityValue(parameter, value); });
}

void CZoneDataDock::refreshMultigridTable()
{
    CLoadingGuard guard(this);
    QTableWidget* table = m_pUi->m_pMultigridTable;
    CDravoSimulation* simulation = getSimulation();
    const QVector<qint64> ids = getSelectedItemIds();
    const qint64 levels = simulation ? simulation->getItemParameterInt(ids, "1D.MultigridLevel", 0, 0) : 0;
    table->horizontalHeader()->show();
    table->verticalHeader()->show();
    table->setRowCount(int(qMax<qint64>(levels, 0)));
    for (qint64 level = 1; level <= levels; ++level) {
        for (int direction = 0; direction < 3; ++direction) {
            auto* cell = new QTableWidgetItem(coarseIcon(simulation->getItemParameterBool(ids, coarseKey(direction, level), true)), QString());
            // Enabled alone keeps the cell clickable but neither editable nor selectable.
            cell->setFlags(Qt::ItemIsEnabled);
            table->setItem(int(level - 1), direction, cell);
        }
    }
}

void CZoneDataDock::on_m_pMultigridTable_itemClicked(QTableWidgetItem* item)
{
    CDravoSimulation* simulation = getSimulation();
    if (!item || !simulation)
        return;
    const qint64 level = item->row() + 1;
    const qint64 direction = item->column();
    const qint64 state = simulation->getItemParameterBool(getSelectedItemIds(), coarseKey(direction, level), true);
    // A mixed state (1) becomes true for the whole selection; a click clears the flag only when
    // every zone had it.
    const bool coarse = state != 2;
    editZones(false, [&](CZone* zone) { zone->setMultigridCoarse(direction, level, coarse); });
    item->setIcon(coarseIcon(coarse ? 2 : 0));
}
