#pragma once

#include <QThread>

#include <atomic>

class CTestRelayWorker;

// A TCP relay on a thread of its own: it listens on a free port of
// 127.0.0.1 and forwards every connection to a port of 127.0.0.1, holding
// each direction's bytes back by a delay (a link's latency), and, when asked,
// cutting every connection once so many bytes went from client to server (a
// link that breaks in the middle of an upload), or from then on passing
// nothing more to the server while the connection stays open (a server that
// hangs). A stall holds every byte of every connection, both ways, until the
// link recovers and passes them on in order.
class CTestRelay
{
public:
    enum Break_e
    {
        Cut,
        Hold
    };
    // Delay in milliseconds each way; breakAfter: bytes client to server before the break, -1 for none.
    CTestRelay(quint16 targetPort, int delay = 0, qint64 breakAfter = -1, Break_e kind = Cut);
    ~CTestRelay();
    CTestRelay(const CTestRelay&) = delete;
    CTestRelay& operator=(const CTestRelay&) = delete;

    // The port it listens on; 0 when listening failed.
    quint16 port() const { return m_nPort; }
    // Bytes forwarded from clients to the server so far.
    qint64 forwardedUp() const { return m_nUp; }
    // Whether a connection was cut or held.
    bool cut() const { return m_bCut; }
    // Holds every byte of every connection from now on, the connections kept open.
    void stall();
    // Passes on what the stall held, in order, and then everything again.
    void recover();

private:
    friend class CTestRelayWorker;
    QThread m_Thread;
    CTestRelayWorker* m_pWorker = nullptr;
    quint16 m_nPort = 0;
    std::atomic<qint64> m_nUp{0};
    std::atomic<bool> m_bCut{false};
};
