#pragma once

// The colormap dialog as a user reads it: opened over one selectable, its range fields read, closed
// with Cancel.

#include "common/CScriptedPrompt.h"
#include "framework/CSelectableManager.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

// The Min and Max fields of the colormap dialog the action opens over the selectable alone,
// closed with Cancel; nothing is selected afterwards.
inline QStringList colormapDialogRange(QAction* colormapDialog, qint64 view, qint64 simulation, ISelectable* selectable)
{
    QStringList fields;
    TestPrompt().answerDialog([&fields](QDialog* dialog) {
        for (const char* name : {"m_pMinE", "m_pMaxE"})
            fields << dialog->findChild<QLineEdit*>(name)->text();
        dialog->findChild<QPushButton*>("m_pCancelB")->click();
        return dialog->result();
    });
    SelectableManager()->selectOnly(view, simulation, QVector<ISelectable*>{selectable});
    colormapDialog->trigger();
    SelectableManager()->selectOnly(view, simulation, QVector<ISelectable*>());
    return fields;
}
