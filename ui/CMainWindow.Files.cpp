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

void CMainWindow::on_m_pSimulationTabList_tabCloseRequested(int index)
{
    Q_UNUSED(index);
}
