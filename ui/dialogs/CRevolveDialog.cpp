/*
 * Takes the axis and point count from the widgets, then asks for the output file, and accepts only
 * when both steps succeed.
 */
#include "ui/dialogs/CRevolveDialog.h"
#include "ui_CRevolveDialog.h"

#include "framework/IPrompt.h"
#include "ui/dialogs/CFileBrowser.h"

CRevolveDialog::CRevolveDialog(QWidget* parent) : QDialog(parent), ui(new Ui::CRevolveDialog)
{
    ui->setupUi(this);
}

CRevolveDialog::~CRevolveDialog()
{
    delete ui;
}

void CRevolveDialog::on_m_pOKB_clicked()
{
    m_nRevolveAxis = ui->m_pRevolveAxisCB->currentIndex();
    m_nRevolvePoints = ui->m_pRevolvePointE->value();
    // 8 passes, while 6 leaves a remainder of 2 and is refused before a file is asked for.
    if (m_nRevolvePoints % 4 != 0)
    {
        Prompt().message(this, PromptWarning, "Revolve Points", "Revolve points value must be devided by 4");
        return;
    }
    m_sFileName = CFileBrowser::getSaveFileName(nullptr, "Select grid file", QString(), QObject::tr("All Files (*)"));
    // Cancelling the file choice leaves the dialog open.
    if (!m_sFileName.isEmpty())
        accept();
}

void CRevolveDialog::on_m_pCancelB_clicked()
{
    reject();
}
