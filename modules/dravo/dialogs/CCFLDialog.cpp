/*
 * Edits one CFL segment. The setters fill the widgets, and OK checks the CFL text and copies the
 * widgets into the result members before accepting. The button slots are connected by setupUi
 * through their names.
 */
#include "modules/dravo/dialogs/CCFLDialog.h"

#include "framework/CPreferences.h"
#include "framework/IPrompt.h"
#include "ui_CCFLDialog.h"

#include <cmath>

CCFLDialog::CCFLDialog(QWidget* parent) : QDialog(parent), ui(new Ui::CCFLDialog)
{
    ui->setupUi(this);
    Preferences()->updateFont(this, true);
    ui->m_pGrowthCB->clear();
    ui->m_pGrowthCB->addItems(getGrowthNameList());
}

CCFLDialog::~CCFLDialog()
{
    delete ui;
}

void CCFLDialog::setGrowth(Growth_e growth)
{
    // The enum value serves as the row number, so getGrowthNameList has to follow the order of
    // Growth_e.
    ui->m_pGrowthCB->setCurrentIndex(growth);
}

void CCFLDialog::setIterations(long long iterations)
{
    // Bounding comes before the cast, so a large 64-bit count cannot wrap in int.
    ui->m_pIterationsE->setValue(int(qBound<long long>(0, iterations, 9999999)));
}

void CCFLDialog::setFinalCFL(double cfl)
{
    ui->m_pCFLE->setText(QString::number(cfl, 'g', 6));
}

void CCFLDialog::on_m_pOKB_clicked()
{
    bool ok = false;
    const double cfl = ui->m_pCFLE->text().trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(cfl)) {
        Prompt().message(nullptr, PromptCritical, tr("Input Error"), tr("Invalid CFL Value"));
        return;
    }
    m_dFinalCFL = cfl;
    m_eGrowth = Growth_e(qMax(0, ui->m_pGrowthCB->currentIndex()));
    m_nIterations = ui->m_pIterationsE->value();
    accept();
}

void CCFLDialog::on_m_pCancelB_clicked()
{
    reject();
}
