#pragma once

#include <QString>

class CModuleInterface;
class CSelectable;
class QMimeData;
class QTableWidgetItem;
struct SSelectionDragData;

// Small steps the post-processing docks share.
namespace PostDock
{
// A number as the docks write it into their fields (six significant digits).
QString number(double value);
// The name of a registered variable; empty for -1 and for an id no longer registered.
QString variableName(qint64 variableId);
// Reads a drop from the items panel onto a dock of the simulation: false unless
// it is whole items-panel data of that (registered) simulation with items and selectable ids.
bool readItemPanelDrop(const QMimeData* mime, qint64 simulationId, SSelectionDragData* data);
// The module of a registered simulation, null without either.
CModuleInterface* simulationModule(qint64 simulationId);
// A table row of a selectable: "<column 0> <column 1>" with the module's icon of its mask, not editable.
QTableWidgetItem* createSelectableRow(const CModuleInterface* module, const CSelectable* selectable);
// Redraws one view and lets the main window update its actions.
void redrawView(qint64 viewId);
} // namespace PostDock
