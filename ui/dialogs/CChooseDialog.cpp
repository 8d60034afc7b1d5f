/*
 * Builds its radio buttons at run time and tracks the ticked one itself. Each click goes through
 * SlotOptionClicked(), which updates m_nSelectedIndex. Cancel leaves that index as it is, so the
 * caller needs the dialog's result to tell the two endings apart.
 */
#include "ui/dialogs/CChooseDialog.h"
#include "ui_CChooseDialog.h"

#include <QRadioButton>

CChooseDialog::CChooseDialog(QWidget* parent) : QDialog(parent), ui(new Ui::CChooseDialog)
{
    ui->setupUi(this);
}

CChooseDialog::~CChooseDialog()
{
    delete ui;
}

void CChooseDialog::setTitle(const QString& title)
{
    ui->m_pTitle->setText(title);
}

void CChooseDialog::setOptionList(const QStringList& options)
{
    for (int i = 0; i < options.size(); ++i)
    {
        auto* button = new QRadioButton(options.at(i), this);
        // The dialog ticks its buttons itself, one at a time.
        button->setAutoExclusive(false);
        button->setChecked(i == 0);
        // Row 0 stays free of options: option 0 goes to row 1.
        ui->m_pLayout->addWidget(button, i + 1, 0);
        m_vButtons.append(button);
        connect(button, &QRadioButton::clicked, this, &CChooseDialog::SlotOptionClicked);
    }
    m_nSelectedIndex = options.isEmpty() ? -1 : 0;
}

void CChooseDialog::SlotOptionClicked(bool)
{
    auto* sender = qobject_cast<QRadioButton*>(QObject::sender());
    m_nSelectedIndex = m_vButtons.indexOf(sender);
    // Without auto-exclusion a click on the ticked button unticks it; this loop ticks it again.
    for (QRadioButton* button : m_vButtons)
        button->setChecked(button == sender);
}

void CChooseDialog::on_m_pOKB_clicked()
{
    accept();
}

void CChooseDialog::on_m_pCancelB_clicked()
{
    reject();
}
