/*
 * Passes each non-null widget to the form's stack, which becomes its parent; null is ignored.
 */
#include "ui/dialogs/CCustomDialog.h"
#include "ui_CCustomDialog.h"

CCustomDialog::CCustomDialog(QWidget* parent) : QDialog(parent), ui(new Ui::CCustomDialog)
{
    ui->setupUi(this);
}

CCustomDialog::~CCustomDialog()
{
    delete ui;
}

void CCustomDialog::setWidget(QWidget* widget)
{
    if (widget)
        ui->m_pStackWidget->addWidget(widget);
}
