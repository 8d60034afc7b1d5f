#pragma once

#include <QMetaType>
#include <QString>

// How a session logs in: every password-based method, or a public key read from a file.
enum SshAuthentication_e
{
    SshAuthenticationPublicKey = 1,
    SshAuthenticationPassword = 3
};

// What a session needs to reach and log in to a server.
struct SSshParameters
{
    QString host;
    qint64 port = 22;
    QString userName;
    // Used only for password log-in; never logged or shown.
    QString password;
    QString privateKeyFile;
    // Seconds a connect or a server reply may take.
    int timeout = 100;
    SshAuthentication_e authenticationType = SshAuthenticationPassword;
};

// One entry of a directory listing or of a stat.
struct SSftpFileInfo
{
    QString name;
    bool isDirectory = false;
    // Bytes, as the server reports them.
    quint64 size = 0;
};

Q_DECLARE_METATYPE(SSftpFileInfo)
