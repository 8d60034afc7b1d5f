/*
 * Lets the user edit a list of names in a table and accepts only when they all differ. m_NameList
 * mirrors the table: setNameList fills both, and each later edit is copied into it or, when empty,
 * undone from it. The OK check reads this list, not the cells.
 */
#include "ui/dialogs/CMultipleRenamingDialog.h"

#include "framework/IPrompt.h"
#include "ui_CMultipleRenamingDialog.h"

CMultipleRenamingDialog::CMultipleRenamingDialog(QWidget* parent)
    : QDialog(parent), m_pUi(new Ui::CMultipleRenamingDialog)
{
    m_pUi->setupUi(this);
}

CMultipleRenamingDialog::~CMultipleRenamingDialog()
{
    delete m_pUi;
}

void CMultipleRenamingDialog::setNameList(const QStringList& names)
{
    // Filling the table also signals changed items, and the flag keeps the handler from treating
    // them as edits.
    m_bFilling = true;
    m_NameList = names;
    m_pUi->m_pTable->setRowCount(names.size());
    for (int row = 0; row < names.size(); ++row)
        m_pUi->m_pTable->setItem(row, 0, new QTableWidgetItem(names.at(row)));
    m_bFilling = false;
}

void CMultipleRenamingDialog::setHeadline(const QString& headline)
{
    m_pUi->m_pHeadlineT->setText(headline);
}

void CMultipleRenamingDialog::on_m_pTable_itemChanged(QTableWidgetItem* item)
{
    if (m_bFilling || !item)
        return;
    const QString text = item->text();
    const int row = item->tableWidget() ? item->row() : -1;
    const bool known = row >= 0 && row < m_NameList.size();
    if (!text.isEmpty()) {
        if (known)
            m_NameList[row] = text;
        return;
    }
    // Setting the text back comes here again and stores it.
    item->setText(known ? m_NameList.at(row) : QString("-"));
}

void CMultipleRenamingDialog::on_m_pOKB_clicked()
{
    // Each name is searched for behind its own place, so "a", "b", "a" fails at the first "a".
    // Case counts: "A" and "a" differ.
    for (int i = 0; i < m_NameList.size(); ++i)
        if (m_NameList.indexOf(m_NameList.at(i), i + 1) != -1) {
            Prompt().message(this, PromptCritical, "Unique Names", "Please set unique name", PromptButton::Ok);
            return;
        }
    accept();
}
