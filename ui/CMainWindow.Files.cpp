// The file flows of the window: saving, opening, restart files, the
// preferences dialog, closing a simulation tab and the pane layout. The flows
// that need the file formats and the pane tree are not built yet; their
// handlers leave everything as it is.

#include "ui/CMainWindow.h"

void CMainWindow::SlotSaveSimulation() {}

void CMainWindow::SlotSaveAsSimulation() {}

void CMainWindow::SlotOpenSimulation() {}

void CMainWindow::SlotOpenSimulation(const QString& fileName)
{
    Q_UNUSED(fileName);
}

void CMainWindow::SlotPreferences() {}

void CMainWindow::SlotImportSimulationRestart() {}

void CMainWindow::SlotImportCompleteRestart() {}

void CMainWindow::SlotExportSimulationRestart() {}

void CMainWindow::SlotExportCompleteRestart() {}

void CMainWindow::on_m_pSimulationTabList_tabCloseRequested(int index)
{
    Q_UNUSED(index);
}

void CMainWindow::SlotViewerSplit(qint64 viewIndex, Qt::Orientation orientation, ViewSplit_e kind, qint64 analyzeType)
{
    Q_UNUSED(viewIndex);
    Q_UNUSED(orientation);
    Q_UNUSED(kind);
    Q_UNUSED(analyzeType);
}

void CMainWindow::SlotViewerClose(qint64 viewIndex)
{
    Q_UNUSED(viewIndex);
}

void CMainWindow::SlotViewerExpand(qint64 viewIndex, bool expand)
{
    Q_UNUSED(viewIndex);
    Q_UNUSED(expand);
}
