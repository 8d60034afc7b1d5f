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
    // A round the password answered was refused on the last attempt: the password is not sent
    // by itself; every question goes to the user, who may leave a password question empty to give it.
    bool passwordDoubted = false;
    QString privateKeyFile;
    // Seconds a connect or a log-in may take.
    int timeout = 100;
    // Once logged in: milliseconds between keep-alives, and the longest the server may say nothing
    // after one before the connection counts as lost.
    int keepAliveInterval = 5000;
    int linkTimeout = 30000;
    SshAuthentication_e authenticationType = SshAuthenticationPassword;

    // "user@host:port", as messages name the server.
    QString address() const;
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
