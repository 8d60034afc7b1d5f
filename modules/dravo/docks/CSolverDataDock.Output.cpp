// The Output and Log pages, scopes dropped on their tables and row deletion.

#include "modules/dravo/docks/CSolverDataDock.h"

#include "ui_CSolverDataDock.h"

#include "modules/dravo/model/CDravoSimulation.h"

void CSolverDataDock::refreshOutputFileList()
{
}

void CSolverDataDock::refreshLogFileList()
{
}

void CSolverDataDock::refreshOutputFileScope()
{
}

void CSolverDataDock::refreshLogFileParameters()
{
}

void CSolverDataDock::handleMimeData(qint64 id, const QMimeData* data)
{
    Q_UNUSED(id)
    Q_UNUSED(data)
}

void CSolverDataDock::SlotDeleteItem(QList<QTableWidgetItem*> items, qint64 tableId)
{
    Q_UNUSED(items)
    Q_UNUSED(tableId)
}
