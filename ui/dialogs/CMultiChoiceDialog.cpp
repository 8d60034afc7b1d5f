/*
 * Asks for one of several radio button choices and stores the index of the checked one on OK. The
 * buttons are created by setChoiceCount, so it has to run before their texts or enabled states are
 * set. A click passes through SlotChoiceClicked to setChoiceIndex, which locks the other buttons.
 */
#include "ui/dialogs/CMultiChoiceDialog.h"

#include "ui_CMultiChoiceDialog.h"

#include <QRadioButton>

CMultiChoiceDialog::CMultiChoiceDialog(QWidget* parent) : QDialog(parent), m_pUi(new Ui::CMultiChoiceDialog)
{
    m_pUi->setupUi(this);
}

CMultiChoiceDialog::~CMultiChoiceDialog()
{
    delete m_pUi;
}

void CMultiChoiceDialog::setHeadline(const QString& headline)
{
    m_pUi->m_pTitle->setText(headline);
}

void CMultiChoiceDialog::setChoiceCount(qint64 count)
{
    for (qint64 i = 0; i < count; ++i) {
        auto* button = new QRadioButton(QString("Choice %1").arg(i + 1));
        button->setChecked(i == 0);
        connect(button, &QRadioButton::clicked, this, &CMultiChoiceDialog::SlotChoiceClicked);
        m_pUi->m_pChoiceLayout->addWidget(button, int(i), 0);
        m_ChoiceList.append(button);
    }
}

void CMultiChoiceDialog::setChoiceText(const QStringList& texts)
{
    // A list of another length is ignored as a whole, so no button gets a text meant for a
    // different one.
    if (texts.size() != m_ChoiceList.size())
        return;
    for (int i = 0; i < texts.size(); ++i)
        m_ChoiceList.at(i)->setText(texts.at(i));
}

void CMultiChoiceDialog::setChoiceText(qint64 index, const QString& text)
{
    if (index >= 0 && index < m_ChoiceList.size())
        m_ChoiceList.at(int(index))->setText(text);
}

void CMultiChoiceDialog::disableChoice(qint64 index)
{
    if (index >= 0 && index < m_ChoiceList.size())
        m_ChoiceList.at(int(index))->setEnabled(false);
}

void CMultiChoiceDialog::setChoiceIndex(qint64 index)
{
    for (int i = 0; i < m_ChoiceList.size(); ++i)
        m_ChoiceList.at(i)->setEnabled(i == index);
}

void CMultiChoiceDialog::SlotChoiceClicked()
{
    // The clicked button is found through sender(), so this works only as a slot called by a
    // signal.
    setChoiceIndex(m_ChoiceList.indexOf(qobject_cast<QRadioButton*>(sender())));
}

void CMultiChoiceDialog::on_m_pOKB_clicked()
{
    m_nChoiceIndex = -1;
    // The checked state decides here; setChoiceIndex and disableChoice change only which buttons
    // are enabled.
    for (int i = 0; i < m_ChoiceList.size(); ++i)
        if (m_ChoiceList.at(i)->isChecked()) {
            m_nChoiceIndex = i;
            break;
        }
    accept();
}

void CMultiChoiceDialog::on_m_pCancelB_clicked()
{
    m_nChoiceIndex = -1;
    reject();
}
