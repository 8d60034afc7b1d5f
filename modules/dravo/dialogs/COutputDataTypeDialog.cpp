/*
 * Asks where an output entry applies and stores the answer as two numbers on OK; Cancel leaves the
 * stored numbers alone.
 */
#include "modules/dravo/dialogs/COutputDataTypeDialog.h"

#include "framework/CPreferences.h"
#include "modules/dravo/solver/DravoTables.h"
#include "ui_COutputDataTypeDialog.h"

COutputDataTypeDialog::COutputDataTypeDialog(QWidget* parent) : QDialog(parent), ui(new Ui::COutputDataTypeDialog)
{
    ui->setupUi(this);
    Preferences()->updateFont(this, true);
    ui->m_pBCTypeCB->addItems(getBCTypeNameList());
    ui->m_pBCTypeCB->setCurrentIndex(0);
}

COutputDataTypeDialog::~COutputDataTypeDialog()
{
    delete ui;
}

void COutputDataTypeDialog::on_m_pOKB_clicked()
{
    m_nDataType = ui->m_pEntireGridCB->isChecked() ? 0 : 1;
    // Stored for the entire grid too, where it has no meaning: read it only when the data type is
    // 1. It is the row in getBCTypeNameList.
    m_nBCType = ui->m_pBCTypeCB->currentIndex();
    accept();
}

void COutputDataTypeDialog::on_m_pCancelB_clicked()
{
    reject();
}
