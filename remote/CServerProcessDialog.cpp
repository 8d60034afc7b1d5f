/*
 * Edits a table with one row per remote server entry, its name in column 0 and a spin box for its
 * process count in column 1. Rows stand for servers by position: row 2 belongs to the third id of
 * the preferences' "Remote" list, which is read afresh on filling, pre-setting and OK, so its
 * order must not change while the dialog is open. The result lists are rebuilt only on OK; Cancel
 * leaves them as they were.
 */
#include "remote/CServerProcessDialog.h"

#include "ui_CServerProcessDialog.h"

#include "framework/CPreferences.h"

#include <QSpinBox>

namespace
{
QSpinBox* countBox(QTableWidget* table, int row)
{
    return qobject_cast<QSpinBox*>(table->cellWidget(row, 1));
}
}

CServerProcessDialog::CServerProcessDialog(QWidget* parent) : QDialog(parent), m_pUi(new Ui::CServerProcessDialog)
{
    m_pUi->setupUi(this);
    initializeData();
}

CServerProcessDialog::~CServerProcessDialog()
{
    delete m_pUi;
}

void CServerProcessDialog::initializeData()
{
    const QVector<long long> ids = Preferences()->getSubParameterIdList("Remote");
    QTableWidget* table = m_pUi->m_pServerTable;
    table->setRowCount(ids.size());
    for (int row = 0; row < ids.size(); ++row) {
        table->setItem(row, 0, new QTableWidgetItem(Preferences()->getRemoteServerName(ids.at(row))));
        QSpinBox* box = new QSpinBox;
        box->setRange(0, 100000);
        box->setSpecialValueText(QStringLiteral("Not Used"));
        box->setValue(0);
        table->setCellWidget(row, 1, box);
    }
}

void CServerProcessDialog::setServerProcessCountList(const QVector<qint64>& serverIds,
                                                      const QVector<qint64>& processCounts)
{
    const QVector<long long> ids = Preferences()->getSubParameterIdList("Remote");
    for (int i = 0; i < serverIds.size(); ++i) {
        const int row = ids.indexOf(serverIds.at(i));
        QSpinBox* box = row < 0 ? nullptr : countBox(m_pUi->m_pServerTable, row);
        if (!box)
            continue;
        const qint64 count = i < processCounts.size() ? processCounts.at(i) : 0;
        // Clamped in 64 bits before the narrowing to int: 250000 becomes 100000, and -3 becomes 0,
        // shown as "Not Used".
        box->setValue(int(qBound<qint64>(box->minimum(), count, box->maximum())));
    }
}

void CServerProcessDialog::on_m_pOKB_clicked()
{
    m_ServerIdList.clear();
    m_ProcessCountList.clear();
    const QVector<long long> ids = Preferences()->getSubParameterIdList("Remote");
    // The second bound keeps ids.at in range when entries were removed since the table was filled.
    for (int row = 0; row < m_pUi->m_pServerTable->rowCount() && row < ids.size(); ++row) {
        const QSpinBox* box = countBox(m_pUi->m_pServerTable, row);
        if (box && box->value() != 0) {
            m_ServerIdList.append(ids.at(row));
            m_ProcessCountList.append(box->value());
        }
    }
    accept();
}

void CServerProcessDialog::on_m_pCancelB_clicked()
{
    reject();
}
