/*
 * Copies the solver path, the split-input flag and the path prefix pairs between the form and the
 * preferences through CDravoModule's static accessors. initializeData fills the form and applyData
 * writes it back; the button slots change only the form, so their edits reach the preferences when
 * applyData runs.
 */
#include "modules/dravo/module/CDravoPreferencesWidget.h"

#include "modules/dravo/module/CDravoModule.h"
#include "ui/dialogs/CFileBrowser.h"
#include "ui_CDravoPreferencesWidget.h"

#include <algorithm>

CDravoPreferencesWidget::CDravoPreferencesWidget(QWidget* parent) : QWidget(parent), ui(new Ui::CDravoPreferencesWidget)
{
    // Also connects the on_..._clicked slots by object name, so renaming a button in the form
    // means renaming its slot.
    ui->setupUi(this);
}

CDravoPreferencesWidget::~CDravoPreferencesWidget()
{
    delete ui;
}

void CDravoPreferencesWidget::initializeData(CPreferences* preferences)
{
    ui->m_pDravoE->setText(CDravoModule::getDefaultDravoExectuable(preferences));
    ui->m_pSeperateInputCB->setChecked(CDravoModule::getIsSplitInputFile(preferences));
    const QStringList list = CDravoModule::getPrefixTranslationList(preferences);
    // The list is flat, remote prefix then local prefix, so four entries make two rows; an odd
    // last entry is not shown.
    const int rows = list.size() / 2;
    ui->m_pPrefixTable->setRowCount(rows);
    for (int row = 0; row < rows; ++row) {
        ui->m_pPrefixTable->setItem(row, 0, new QTableWidgetItem(list[2 * row]));
        ui->m_pPrefixTable->setItem(row, 1, new QTableWidgetItem(list[2 * row + 1]));
    }
}

void CDravoPreferencesWidget::applyData(CPreferences* preferences)
{
    CDravoModule::setDefaultDravoExecutable(ui->m_pDravoE->text(), preferences);
    CDravoModule::setIsSplitInputFile(ui->m_pSeperateInputCB->isChecked(), preferences);
    QStringList list;
    for (int row = 0; row < ui->m_pPrefixTable->rowCount(); ++row) {
        const QTableWidgetItem* remoteItem = ui->m_pPrefixTable->item(row, 0);
        const QTableWidgetItem* localItem = ui->m_pPrefixTable->item(row, 1);
        const QString remote = remoteItem ? remoteItem->text().trimmed() : QString();
        const QString local = localItem ? localItem->text().trimmed() : QString();
        // Row order is kept because path translation takes the first matching pair.
        if (!remote.isEmpty() && !local.isEmpty() && remote != local)
            list << remote << local;
    }
    CDravoModule::setPrefixTranslationList(list, preferences);
}

void CDravoPreferencesWidget::on_m_pAddPrefixB_clicked()
{
    const int row = ui->m_pPrefixTable->rowCount();
    ui->m_pPrefixTable->insertRow(row);
    // Empty items make the new cells count in selectedItems, which the remove slot relies on.
    ui->m_pPrefixTable->setItem(row, 0, new QTableWidgetItem);
    ui->m_pPrefixTable->setItem(row, 1, new QTableWidgetItem);
}

void CDravoPreferencesWidget::on_m_pRemovePrefixB_clicked()
{
    QVector<int> rows;
    for (const QTableWidgetItem* item : ui->m_pPrefixTable->selectedItems())
        if (!rows.contains(item->row()))
            rows.append(item->row());
    // Removing from the bottom up keeps the remaining numbers valid: with rows 1 and 3, removing 1
    // first would shift 3 to 2.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows)
        ui->m_pPrefixTable->removeRow(row);
}

void CDravoPreferencesWidget::on_m_pDravoB_clicked()
{
    const QString path = CFileBrowser::getOpenFileName(this, tr("Select solver path"), QString(), tr("All Files (*)"));
    if (!path.isEmpty())
        ui->m_pDravoE->setText(path);
}
