#pragma once

// Helpers of the Dravo dock tests: whether a key is stored, the texts of a
// combo box, and scripted answers for the list and check-list dialogs the
// docks open through the prompt seam (they record what the dialog offered,
// choose, and press OK).

#include "common/CScriptedPrompt.h"
#include "common/QtPrinters.h"

#include "core/CDataPack.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>

// Whether a key is stored, whatever its type.
inline bool stored(const CDataPack* pack, const QString& key)
{
    return pack->getParameterDouble(key, 1.5) == pack->getParameterDouble(key, 2.5) ||
           pack->getParameterInt(key, 1) == pack->getParameterInt(key, 2) ||
           pack->getParameterBool(key, true) == pack->getParameterBool(key, false) ||
           pack->getParameterString(key, "a") == pack->getParameterString(key, "b");
}

// The texts of a combo box in order.
inline QStringList comboTexts(const QComboBox* box)
{
    QStringList texts;
    for (int i = 0; i < box->count(); ++i)
        texts << box->itemText(i);
    return texts;
}

// Chooses one row of a list dialog (-1: none) and presses OK; the offered rows go to *offered.
inline CScriptedPrompt::DialogHandler chooseListRow(int row, QStringList* offered = nullptr)
{
    return [row, offered](QDialog* dialog) {
        auto* table = dialog->findChild<QTableWidget*>("m_pTable");
        auto* ok = dialog->findChild<QPushButton*>("m_pOKB");
        if (!table || !ok)
            return int(QDialog::Rejected);
        if (offered)
            for (int r = 0; r < table->rowCount(); ++r)
                offered->append(table->item(r, 0) ? table->item(r, 0)->text() : QString());
        table->clearSelection();
        if (row >= 0)
            table->selectRow(row);
        ok->click();
        return dialog->result();
    };
}

// Ticks exactly the entries of a check list whose names are given, then presses OK.
inline CScriptedPrompt::DialogHandler tickEntries(const QStringList& names)
{
    return [names](QDialog* dialog) {
        auto* tree = dialog->findChild<QTreeWidget*>("m_pTreeWidget");
        auto* ok = dialog->findChild<QPushButton*>("m_pOKB");
        if (!tree || !ok)
            return int(QDialog::Rejected);
        for (int h = 0; h < tree->topLevelItemCount(); ++h) {
            QTreeWidgetItem* header = tree->topLevelItem(h);
            for (int c = 0; c < header->childCount(); ++c) {
                QTreeWidgetItem* entry = header->child(c);
                entry->setCheckState(0, names.contains(entry->text(0)) ? Qt::Checked : Qt::Unchecked);
            }
        }
        ok->click();
        return dialog->result();
    };
}
