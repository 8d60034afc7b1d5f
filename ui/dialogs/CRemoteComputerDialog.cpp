/*
 * Collects the data of one remote computer and hands it over through public fields. The combo box
 * index doubles as the authentication type and decides which rows are visible and which secret is
 * required. OK copies widgets to fields and accepts only when the checks pass.
 */
#include "ui/dialogs/CRemoteComputerDialog.h"

#include "ui_CRemoteComputerDialog.h"

#include "framework/IPrompt.h"
#include "framework/TavloResources.h"
#include "ui/dialogs/CFileBrowser.h"

CRemoteComputerDialog::CRemoteComputerDialog(QWidget* parent) : QDialog(parent), m_pUi(new Ui::CRemoteComputerDialog)
{
    initTavloResources();
    m_pUi->setupUi(this);
    // Brings the rows in line with the initial selection; an index of -1 hides both the password
    // and the key-file row.
    applyConnectionType(m_pUi->m_pConnectionTypeCB->currentIndex());
}

CRemoteComputerDialog::~CRemoteComputerDialog()
{
    delete m_pUi;
}

void CRemoteComputerDialog::setData(const QString& name, const QString& host, qint64 port, const QString& user,
                                    qint64 authenticationType, const QString& password, const QString& keyFile)
{
    m_pUi->m_pComputerNameE->setText(name);
    m_pUi->m_pHostE->setText(host);
    m_pUi->m_pPortE->setValue(int(port));
    m_pUi->m_pUserE->setText(user);
    m_pUi->m_pConnectionTypeCB->setCurrentIndex(int(authenticationType));
    m_pUi->m_pPasswordE->setText(password);
    m_pUi->m_pKeyFileE->setText(keyFile);
    // setCurrentIndex() emits its signal only when the index changes, so the rows are also set
    // directly.
    applyConnectionType(int(authenticationType));
}

void CRemoteComputerDialog::applyConnectionType(int type)
{
    m_pUi->m_pPasswordT->setVisible(type == 0);
    m_pUi->m_pPasswordE->setVisible(type == 0);
    m_pUi->m_pKeyFileT->setVisible(type == 1);
    m_pUi->m_pKeyFileE->setVisible(type == 1);
    m_pUi->m_pKeyFileB->setVisible(type == 1);
}

void CRemoteComputerDialog::showInvalid(const QString& text)
{
    Prompt().message(this, PromptCritical, QStringLiteral("Invalid Data"), text, PromptButton::Ok);
}

// Each field is copied before it is checked, and the first failure returns with the dialog still
// open. An empty host thus leaves the new name beside the old port, so the fields count only after
// acceptance.
void CRemoteComputerDialog::on_m_pOKB_clicked()
{
    m_sName = m_pUi->m_pComputerNameE->text();
    if (m_sName.isEmpty())
        return showInvalid(QStringLiteral("Please enter valid computer name"));
    m_sHost = m_pUi->m_pHostE->text();
    if (m_sHost.isEmpty())
        return showInvalid(QStringLiteral("Please enter valid host"));
    m_nPort = m_pUi->m_pPortE->value();
    m_sUser = m_pUi->m_pUserE->text();
    if (m_sUser.isEmpty())
        return showInvalid(QStringLiteral("Please enter valid user name"));
    m_nAuthenticationType = m_pUi->m_pConnectionTypeCB->currentIndex();
    m_sPassword = m_pUi->m_pPasswordE->text();
    // Only the secret of the chosen type is required; the other is still copied, even though its
    // row is hidden.
    if (m_sPassword.isEmpty() && m_nAuthenticationType == 0)
        return showInvalid(QStringLiteral("Please enter valid password"));
    m_sKeyFile = m_pUi->m_pKeyFileE->text();
    if (m_sKeyFile.isEmpty() && m_nAuthenticationType == 1)
        return showInvalid(QStringLiteral("Please select valid key file"));
    accept();
}

void CRemoteComputerDialog::on_m_pCancelB_clicked()
{
    reject();
}

void CRemoteComputerDialog::on_m_pConnectionTypeCB_currentIndexChanged(int index)
{
    applyConnectionType(index);
}

void CRemoteComputerDialog::on_m_pKeyFileB_clicked()
{
    const QString file =
        CFileBrowser::getOpenFileName(this, QStringLiteral("Browse Key File"), m_pUi->m_pKeyFileE->text(), QString());
    if (!file.isEmpty())
        m_pUi->m_pKeyFileE->setText(file);
}
