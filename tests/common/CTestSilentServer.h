#pragma once

#include <QList>
#include <QTcpServer>
#include <QTcpSocket>

// A server on a free port of 127.0.0.1 that takes every connection and then
// says nothing, as a hung SSH server does; it holds the connections until it goes.
class CTestSilentServer : public QTcpServer
{
public:
    CTestSilentServer()
    {
        listen(QHostAddress::LocalHost, 0);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = nextPendingConnection())
                m_Held << socket;
        });
    }
    // Connections taken so far.
    int held() const { return m_Held.size(); }

private:
    QList<QTcpSocket*> m_Held;
};
