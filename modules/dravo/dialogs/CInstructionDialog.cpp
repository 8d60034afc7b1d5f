/*
 * Builds a list of instruction lines from ticked rows. Real-number fields pass through
 * validValueText and can stop the confirmation, while the counts come from value() and need no
 * text check. The fixed order of the code is the order of the lines.
 */
#include "modules/dravo/dialogs/CInstructionDialog.h"

#include "framework/IPrompt.h"
#include "ui_CInstructionDialog.h"

#include <cmath>

CInstructionDialog::CInstructionDialog(QWidget* parent) : QDialog(parent), ui(new Ui::CInstructionDialog)
{
    ui->setupUi(this);
    // clicked reports user clicks but not setChecked calls, so the enabled state at opening is the
    // one the form gives.
    connect(ui->m_pCFLCB, &QCheckBox::clicked, ui->m_pCFLE, &QWidget::setEnabled);
    connect(ui->m_pTurbCFLCB, &QCheckBox::clicked, ui->m_pTurbCFLE, &QWidget::setEnabled);
    connect(ui->m_pTimeStepCB, &QCheckBox::clicked, ui->m_pTimeStepE, &QWidget::setEnabled);
    connect(ui->m_pIterationsCB, &QCheckBox::clicked, ui->m_pIterationsE, &QWidget::setEnabled);
    connect(ui->m_pStepsCB, &QCheckBox::clicked, ui->m_pStepsE, &QWidget::setEnabled);
}

CInstructionDialog::~CInstructionDialog()
{
    delete ui;
}

QString CInstructionDialog::validValueText(const QString& text)
{
    // The text goes into a line of the instruction file: surrounding blanks and line
    // ends are dropped, and only one finite number token is taken.
    const QString value = text.trimmed();
    bool ok = false;
    const double number = value.toDouble(&ok);
    if (value.isEmpty() || !ok || !std::isfinite(number) || number < 0)
        return QString();
    return value;
}

void CInstructionDialog::on_m_pOKB_clicked()
{
    // Clearing first keeps a second OK from adding to the lines of a refused one. A refusal can
    // leave the rows before the bad one in the list, so it is to be read only after acceptance.
    m_sInstructionList.clear();
    struct SRow
    {
        QCheckBox* box;
        QLineEdit* edit;
        const char* line;
        const char* error;
    };
    const SRow rows[] = {
        {ui->m_pCFLCB, ui->m_pCFLE, "cfl %1", "Please enter a valid CFL value"},
        {ui->m_pTurbCFLCB, ui->m_pTurbCFLE, "cfl.tu %1", "Please enter a valid turbulence CFL value"},
        {ui->m_pTimeStepCB, ui->m_pTimeStepE, "dt %1", "Please enter a valid time step value"},
    };
    for (const SRow& row : rows) {
        // Text in an unticked row is not checked, so a bad value there does not block OK.
        if (!row.box->isChecked())
            continue;
        const QString value = validValueText(row.edit->text());
        if (value.isEmpty()) {
            Prompt().message(this, PromptCritical, tr("Invalid Data"), tr(row.error));
            return;
        }
        m_sInstructionList.append(QString::fromLatin1(row.line).arg(value));
    }
    if (ui->m_pIterationsCB->isChecked())
        m_sInstructionList.append(QStringLiteral("iters %1").arg(ui->m_pIterationsE->value()));
    if (ui->m_pStepsCB->isChecked())
        m_sInstructionList.append(QStringLiteral("steps %1").arg(ui->m_pStepsE->value()));
    if (ui->m_pP3DCB->isChecked())
        m_sInstructionList.append(QStringLiteral("p3d"));
    // With no box ticked the dialog is still accepted, with an empty list.
    accept();
}

void CInstructionDialog::on_m_pCancelB_clicked()
{
    reject();
}
