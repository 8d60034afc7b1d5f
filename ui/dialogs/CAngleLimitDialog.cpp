/*
 * Loads the stored limit on construction and writes it back only on Apply, so Cancel leaves the
 * preference untouched.
 */
#include "ui/dialogs/CAngleLimitDialog.h"
#include "ui_CAngleLimitDialog.h"

#include "framework/CPreferences.h"

#include <cmath>

namespace
{
// In radians; with nothing stored the field shows 30 degrees.
const double DefaultAngleLimit = M_PI / 6.0;
}

CAngleLimitDialog::CAngleLimitDialog(QWidget* parent) : QDialog(parent), ui(new Ui::CAngleLimitDialog)
{
    ui->setupUi(this);
    Preferences()->updateFont(this, false);
    ui->m_pAngleE->setValue(Preferences()->getParameterDouble("Data.AngleLimit", DefaultAngleLimit) * 180.0 / M_PI);
}

CAngleLimitDialog::~CAngleLimitDialog()
{
    delete ui;
}

void CAngleLimitDialog::on_m_pApplyB_clicked()
{
    // An entry of 90 is stored as about 1.5708.
    Preferences()->setParameter("Data.AngleLimit", ui->m_pAngleE->value() * M_PI / 180.0, DefaultAngleLimit);
    accept();
}

void CAngleLimitDialog::on_m_pCancelB_clicked()
{
    reject();
}
