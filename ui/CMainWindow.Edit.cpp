// The edit commands, the dialogs of the display commands and the screenshot.
// The commands that need the transform docks and the display dialogs are not
// built yet; their handlers leave everything as it is.

#include "ui/CMainWindow.h"

void CMainWindow::SlotDuplicate() {}

void CMainWindow::SlotDelete() {}

void CMainWindow::SlotTranslate() {}

void CMainWindow::SlotRotate() {}

void CMainWindow::SlotScale() {}

void CMainWindow::SlotMirror() {}

void CMainWindow::SlotResetTransform() {}

void CMainWindow::SlotAngleLimit() {}

void CMainWindow::SlotDisplayExtension() {}

void CMainWindow::SlotExportScreenshot() {}

void CMainWindow::SlotAbout() {}
