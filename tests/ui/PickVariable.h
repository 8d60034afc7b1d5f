#pragma once

// Answering the variables dialog as a user does.

#include "common/CScriptedPrompt.h"

#include <QDialog>
#include <QPushButton>
#include <QStringList>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

// Picks the first listed variable of the name in a variables dialog and presses OK; records the names listed.
inline CScriptedPrompt::DialogHandler pickVariable(const QString& name, QStringList* listed = nullptr)
{
    return [name, listed](QDialog* dialog) {
        auto* tree = dialog->findChild<QTreeWidget*>("m_pVariableTree");
        bool picked = false;
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
        {
            if (listed)
                listed->append((*it)->text(0));
            if ((*it)->text(0) == name && !picked)
                (*it)->setSelected(picked = true);
        }
        dialog->findChild<QPushButton*>("m_pOKB")->click();
        return dialog->result();
    };
}
