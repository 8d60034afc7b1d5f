/*
 * Shows a text set through changeText in a form window that the Close button ends with an accepted
 * result.
 */
#include "ui/dialogs/CMessageDialog.h"

#include "ui_CMessageDialog.h"

CMessageDialog::CMessageDialog(QWidget* parent) : QDialog(parent), m_pUi(new Ui::CMessageDialog)
{
    m_pUi->setupUi(this);
}

CMessageDialog::~CMessageDialog()
{
    delete m_pUi;
}

void CMessageDialog::changeText(const QString& text)
{
    m_pUi->m_pMessageT->setText(text);
}

void CMessageDialog::on_m_pCloseB_clicked()
{
    accept();
}
