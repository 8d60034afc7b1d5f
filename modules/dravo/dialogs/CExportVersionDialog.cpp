/*
 * Lets the user pick an export version and shows what a file of that version lacks. The combo box
 * row is the index into getExportVersionList, and versionAt turns it back into a number both for
 * the table and for OK.
 */
#include "modules/dravo/dialogs/CExportVersionDialog.h"

#include "modules/dravo/solver/DravoTables.h"
#include "ui_CExportVersionDialog.h"

namespace
{
// Returns 0 for an index outside the list, such as the -1 of an empty combo box; callers read 0 as
// no version.
double versionAt(int index)
{
    const QVector<double>& versions = getExportVersionList();
    return index >= 0 && index < versions.size() ? versions[index] : 0.0;
}
} // namespace

CExportVersionDialog::CExportVersionDialog(QWidget* parent) : QDialog(parent), ui(new Ui::CExportVersionDialog)
{
    ui->setupUi(this);
    initializeData();
}

CExportVersionDialog::~CExportVersionDialog()
{
    delete ui;
}

void CExportVersionDialog::initializeData()
{
    // Clearing and filling would otherwise fire the index slot on a half-filled box. As the
    // signals are blocked, the slot is called directly at the end.
    const QSignalBlocker blocker(ui->m_pVersionCB);
    ui->m_pVersionCB->clear();
    for (double version : getExportVersionList())
        ui->m_pVersionCB->addItem(QString::number(version, 'g', 6));
    ui->m_pVersionCB->setCurrentIndex(0);
    on_m_pVersionCB_currentIndexChanged(0);
}

void CExportVersionDialog::on_m_pVersionCB_currentIndexChanged(int index)
{
    const double version = versionAt(index);
    const QStringList missing = version != 0 ? getExportVersionMissing(version) : QStringList();
    ui->m_pTable->setRowCount(missing.size());
    for (int row = 0; row < missing.size(); ++row) {
        auto* item = new QTableWidgetItem(missing[row]);
        item->setFlags(Qt::ItemIsEnabled);
        // The table owns the item and deletes the one it replaces.
        ui->m_pTable->setItem(row, 0, item);
    }
}

void CExportVersionDialog::on_m_pOKB_clicked()
{
    m_dVersion = versionAt(ui->m_pVersionCB->currentIndex());
    if (m_dVersion != 0)
        accept();
    else
        reject();
}

void CExportVersionDialog::on_m_pCancelB_clicked()
{
    reject();
}
