/*
 * Gives the docks shared helpers for number text, drops, table rows and redrawing. They keep no
 * state and look ids up in the global managers on each call, so a variable or simulation that has
 * since been removed gives an empty or null result.
 */
#include "ui/postdocks/PostDockSupport.h"

#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/ISimulation.h"
#include "selection/CSelectable.h"
#include "ui/panel/CDragData.h"

#include <QTableWidgetItem>

namespace PostDock
{
QString number(double value)
{
    // With 'g', large values turn to exponents: 1234567 becomes "1.23457e+06".
    return QString::number(value, 'g', 6);
}

QString variableName(qint64 variableId)
{
    const IVariable* variable = variableId == -1 ? nullptr : VariableManager()->getVariable(variableId);
    return variable ? variable->getName() : QString();
}

bool readItemPanelDrop(const QMimeData* mime, qint64 simulationId, SSelectionDragData* data)
{
    if (simulationId == -1 || !CDragData::readSelection(mime, data))
        return false;
    // These checks read what readSelection put into data, so a false result does not mean that
    // data was left untouched.
    return data->source == CDragData::SourceItemPanel && data->hasSelectableIds &&
           data->simulationId == simulationId && !data->itemIds.isEmpty() &&
           SimulationManager()->getSimulation(simulationId) != nullptr;
}

CModuleInterface* simulationModule(qint64 simulationId)
{
    const ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    return simulation ? ModuleManager()->getModule(simulation->getModuleType()) : nullptr;
}

QTableWidgetItem* createSelectableRow(const CModuleInterface* module, const CSelectable* selectable)
{
    // The module is used unchecked, so a null from simulationModule must be caught by the caller,
    // who also owns the new item until a table takes it.
    auto* row = new QTableWidgetItem(module->getMaskIcon(selectable->getMask()), selectable->getLabel());
    row->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    return row;
}

void redrawView(qint64 viewId)
{
    WidgetManager()->refreshView(viewId, false, true);
}
} // namespace PostDock
