#pragma once

#include <QDialog>
#include <QString>

namespace Ui
{
class CRemoteComputerDialog;
}

// Enters one remote computer: name, host, port, user, connection type
// (0 password, 1 key file), password and private key file. OK checks the
// fields and fills the results; the caller stores them (the password goes
// to the preferences' secret store, never to the settings file). Run it
// through Prompt().dialog.
class CRemoteComputerDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CRemoteComputerDialog(QWidget* parent = nullptr);
    ~CRemoteComputerDialog() override;

    // Fills the fields and shows the rows of the connection type.
    void setData(const QString& name, const QString& host, qint64 port, const QString& user,
                 qint64 authenticationType, const QString& password, const QString& keyFile);

    // The results, valid after the dialog was accepted.
    QString m_sName;
    QString m_sHost;
    qint64 m_nPort = 0;
    QString m_sUser;
    qint64 m_nAuthenticationType = 0;
    QString m_sKeyFile;
    QString m_sPassword;

private slots:
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();
    void on_m_pConnectionTypeCB_currentIndexChanged(int index);
    // Chooses the private key file; a cancel keeps the field as it is.
    void on_m_pKeyFileB_clicked();

private:
    // Shows the password row for type 0 and the key-file row for type 1.
    void applyConnectionType(int type);
    // Shows an "Invalid Data" message.
    void showInvalid(const QString& text);

    Ui::CRemoteComputerDialog* m_pUi;
};
