/*
 * Works through the grid file issues of a simulation, either in a dialog or as plain messages.
 * Both ways read from one CIssuesDialog, which serves as the source of the issue lists even when
 * it is not shown. Issues are asked for by kind: 0 for a file that is unnamed, not found or
 * unreadable, 1 for changed dimensions and -1 for what is still open. An override cursor found at
 * the start is taken off first and a wait cursor is set at the end.
 */
#include "ui/dialogs/GridIssues.h"

#include "framework/IPrompt.h"
#include "ui/dialogs/CIssuesDialog.h"

#include <QApplication>
#include <QCursor>
#include <QDialog>

namespace
{
QString itemCount(const CIssuesDialog& dialog, const QString& file, qint64 kind)
{
    const int count = dialog.getIssuedItemIdList(file, kind).size();
    return count == 1 ? QStringLiteral("1 item") : QStringLiteral("%1 items").arg(count);
}

// Without anyone to answer, each issue is one message (standard error in batch mode).
void reportGridIssues(const CIssuesDialog& dialog)
{
    for (const QString& file : dialog.getIssuedFileList(0)) {
        const QString unreadable = dialog.getUnreadableReason(file);
        const QString items = itemCount(dialog, file, 0);
        // The three-argument form of arg fills the places in one pass, so a "%1" inside a file
        // name is not taken for a place. This text stands unless one of the two cases below
        // replaces it.
        QString text = QStringLiteral("%1 cannot be read: %2 (%3)").arg(file, unreadable, items);
        if (file.isEmpty())
            text = QStringLiteral("No grid file is named (%1)").arg(items);
        else if (unreadable.isEmpty())
            text = QStringLiteral("%1 was not found (%2)").arg(file, items);
        Prompt().message(nullptr, PromptWarning, QStringLiteral("Grid Not Found"), text, PromptButton::Ok);
    }
    for (const QString& file : dialog.getIssuedFileList(1))
        Prompt().message(nullptr, PromptWarning, QStringLiteral("Dimension Mismatch"),
                         QStringLiteral("%1 has different dimensions (%2)").arg(file, itemCount(dialog, file, 1)),
                         PromptButton::Ok);
}
} // namespace

void resolveGridIssues(qint64 simulationId, bool offerDiscardDisplay, qint64 afterItemId)
{
    const bool hadCursor = QApplication::overrideCursor() != nullptr;
    if (hadCursor)
    {
        // This takes one cursor off Qt's stack; the setOverrideCursor at the end puts one back, so
        // the depth is the same for the caller.
        QApplication::restoreOverrideCursor();
        QApplication::processEvents();
    }
    CIssuesDialog dialog;
    dialog.setSimulationId(simulationId, afterItemId);
    if (offerDiscardDisplay)
        dialog.enableDiscardDisplay();
    if (!Prompt().isInteractive())
    {
        reportGridIssues(dialog);
    }
    else
    {
        // A second cancel leaves the remaining issues as they are.
        int cancels = 0;
        // The list is read again on each pass because the dialog may have settled issues before it
        // was cancelled. Accepting ends the loop at once, even with issues left.
        while (!dialog.getIssuedFileList(-1).isEmpty() && cancels < 2)
        {
            if (Prompt().dialog(&dialog) == QDialog::Accepted)
                break;
            ++cancels;
        }
    }
    if (hadCursor)
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        QApplication::processEvents();
    }
}
