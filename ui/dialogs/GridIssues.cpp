#include "ui/dialogs/GridIssues.h"

#include "framework/IPrompt.h"
#include "ui/dialogs/CIssuesDialog.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>

void resolveGridIssues(qint64 simulationId)
{
    const bool hadCursor = QApplication::overrideCursor() != nullptr;
    if (hadCursor)
    {
        QApplication::restoreOverrideCursor();
        QApplication::processEvents();
    }
    CIssuesDialog dialog;
    dialog.setSimulationId(simulationId);
    dialog.enableDiscardDisplay();
    while (!dialog.getIssuedFileList(-1).isEmpty())
    {
        if (Prompt().dialog(&dialog) == QDialog::Accepted)
            break;
        Prompt().dialog(&dialog);
    }
    if (hadCursor)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QApplication::processEvents();
    }
}
