#pragma once

#include <QVector>
#include <QtGlobal>

class CModuleInterface;
class ISimulation;
class QAction;

// What a module's showWidgets, refreshActions and getMask share: the module's
// share of the main window shown, the state of its run actions, and the view
// mask read from its mask actions, whose position in the list is the mask bit.
namespace ModuleWindowShare
{
// Shows the module's menus, tool bars, tool-bar toggles, import and export actions and every
// action it made; a mask action stays visible only when it is offered.
void show(const CModuleInterface& module, const QVector<QAction*>& maskActions, const QVector<QAction*>& offered);
// The run actions for a simulation: "Start Run..." is enabled while the simulation may run and has
// no live run, and shows the running icon while it has one; the actions on a live run (stop,
// instructions) are enabled only while it may run and has one.
void showRunState(QAction* startRun, const QVector<QAction*>& liveRunActions, bool canRun, bool running);
// The registered simulation of the id when it is of the module type; null otherwise.
ISimulation* findSimulation(qint64 simulationId, qint64 moduleType);
// The bits (2 to the power of the position) of the mask actions that are offered and checked.
qint64 checkedMask(const QVector<QAction*>& maskActions, const QVector<QAction*>& offered);
}
