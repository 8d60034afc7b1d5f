/*
 * Passes TCP bytes between clients on a free local port and a target port on the same machine,
 * holding each chunk back for a set delay. Each accepted client is paired with its own connection
 * to the target; arriving bytes are queued with a due time, and a timer, or an arrival, sends on
 * what is due. Bytes towards the target are counted over all pairs, and going past a limit breaks
 * the relay. All socket work runs on the worker's thread, so the outer class reaches it through
 * blocking queued calls.
 */
#include "common/CTestRelay.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <deque>
#include <memory>
#include <vector>

// The relay's objects, living on its thread.
class CTestRelayWorker : public QObject
{
public:
    // The server and the timer are children of the worker, so moving it to the relay's thread
    // takes them along.
    CTestRelayWorker(CTestRelay* relay, quint16 target, int delay, qint64 cutAfter, CTestRelay::Break_e kind)
        : m_pRelay(relay), m_nTarget(target), m_nDelay(delay), m_nCutAfter(cutAfter), m_eKind(kind), m_Server(this),
          m_Timer(this)
    {
        m_Clock.start();
        m_Timer.setTimerType(Qt::PreciseTimer);
        m_Timer.setInterval(1);
        connect(&m_Timer, &QTimer::timeout, this, &CTestRelayWorker::deliver);
        connect(&m_Server, &QTcpServer::newConnection, this, &CTestRelayWorker::accept);
    }
    quint16 listen() { return m_Server.listen(QHostAddress::LocalHost, 0) ? m_Server.serverPort() : 0; }
    // A stall stops only the sending: arriving bytes are still read and queued.
    void setStalled(bool stalled)
    {
        m_bStalled = stalled;
        if (!stalled) {
            // What was held is due now, in the order it came.
            const qint64 now = m_Clock.elapsed();
            // Recovery drops the delay still to run: a chunk due at 150 becomes due at 120 when
            // the relay recovers at 120, one due at 90 keeps its time.
            for (const auto& pair : m_Pairs)
                for (auto* queue : {&pair->up, &pair->down})
                    for (SChunk& chunk : *queue)
                        chunk.due = qMin(chunk.due, now);
            deliver();
        }
    }
    void stop()
    {
        m_Timer.stop();
        m_Server.close();
        for (const auto& pair : m_Pairs) {
            if (pair->client)
                pair->client->abort();
            if (pair->server)
                pair->server->abort();
        }
        // Aborting a socket can run its disconnected handler, which uses the pair, so the pairs go
        // only after the loop.
        m_Pairs.clear();
    }

private:
    struct SChunk
    {
        qint64 due;
        QByteArray bytes;
    };
    struct SPair
    {
        QPointer<QTcpSocket> client;
        QPointer<QTcpSocket> server;
        std::deque<SChunk> up;
        std::deque<SChunk> down;
    };

    void accept()
    {
        while (QTcpSocket* client = m_Server.nextPendingConnection()) {
            auto pair = std::make_shared<SPair>();
            pair->client = client;
            pair->server = new QTcpSocket(this);
            // The raw pointer stays good in the handlers because pairs are kept until stop() and
            // the vector's growth moves only the shared pointers.
            SPair* raw = pair.get();
            connect(client, &QTcpSocket::readyRead, this, [this, raw] { take(raw, true); });
            connect(pair->server, &QTcpSocket::readyRead, this, [this, raw] { take(raw, false); });
            // Client bytes that come before the target is connected wait in the queue until then.
            connect(pair->server, &QTcpSocket::connected, this, &CTestRelayWorker::deliver);
            for (QTcpSocket* socket : {client, pair->server.data()})
                connect(socket, &QTcpSocket::disconnected, this, [raw] {
                    if (raw->client)
                        raw->client->disconnectFromHost();
                    if (raw->server)
                        raw->server->disconnectFromHost();
                });
            pair->server->connectToHost(QHostAddress::LocalHost, m_nTarget);
            m_Pairs.push_back(pair);
        }
        if (!m_Timer.isActive())
            m_Timer.start();
    }
    void take(SPair* pair, bool up)
    {
        QTcpSocket* from = up ? pair->client : pair->server;
        if (!from)
            return;
        const QByteArray bytes = from->readAll();
        if (!bytes.isEmpty())
            (up ? pair->up : pair->down).push_back({m_Clock.elapsed() + m_nDelay, bytes});
        deliver();
    }
    void deliver()
    {
        if (m_bStalled)
            return;
        const qint64 now = m_Clock.elapsed();
        for (const auto& pair : m_Pairs) {
            if (!pair->server || pair->server->state() != QAbstractSocket::ConnectedState)
                continue;
            // The delay is the same for each chunk, so due times never fall along the queue and
            // checking the front is enough.
            while (!pair->up.empty() && pair->up.front().due <= now) {
                QByteArray bytes = pair->up.front().bytes;
                pair->up.pop_front();
                const qint64 sent = m_pRelay->m_nUp;
                // With a limit of 1000 and 900 sent, a chunk of 300 has its first 100 bytes passed
                // on. Reaching the limit exactly breaks nothing; the next byte does. A negative
                // limit never breaks.
                if (m_nCutAfter >= 0 && sent + bytes.size() > m_nCutAfter) {
                    pair->server->write(bytes.left(int(m_nCutAfter - sent)));
                    // abort() throws away unsent output, so the last allowed bytes are pushed out
                    // first.
                    pair->server->flush();
                    m_pRelay->m_nUp = m_nCutAfter;
                    m_pRelay->m_bCut = true;
                    // Hold leaves both connections open and still delivers the target's bytes;
                    // later client bytes meet the used-up limit and are dropped too.
                    if (m_eKind == CTestRelay::Hold) {
                        pair->up.clear();
                        break;
                    }
                    pair->server->abort();
                    if (pair->client)
                        pair->client->abort();
                    pair->up.clear();
                    pair->down.clear();
                    break;
                }
                m_pRelay->m_nUp += bytes.size();
                pair->server->write(bytes);
            }
            while (pair->client && !pair->down.empty() && pair->down.front().due <= now) {
                pair->client->write(pair->down.front().bytes);
                pair->down.pop_front();
            }
        }
    }

    CTestRelay* m_pRelay;
    quint16 m_nTarget;
    int m_nDelay;
    qint64 m_nCutAfter;
    CTestRelay::Break_e m_eKind;
    QTcpServer m_Server;
    QTimer m_Timer;
    QElapsedTimer m_Clock;
    bool m_bStalled = false;
    std::vector<std::shared_ptr<SPair>> m_Pairs;
};

CTestRelay::CTestRelay(quint16 targetPort, int delay, qint64 breakAfter, Break_e kind)
{
    m_pWorker = new CTestRelayWorker(this, targetPort, delay, breakAfter, kind);
    m_pWorker->moveToThread(&m_Thread);
    m_Thread.start();
    // Blocks until the worker listens, so the port is set when the constructor returns; it is 0 if
    // listening failed.
    QMetaObject::invokeMethod(
        m_pWorker, [this] { m_nPort = m_pWorker->listen(); }, Qt::BlockingQueuedConnection);
}

void CTestRelay::stall()
{
    QMetaObject::invokeMethod(
        m_pWorker, [this] { m_pWorker->setStalled(true); }, Qt::BlockingQueuedConnection);
}

void CTestRelay::recover()
{
    QMetaObject::invokeMethod(
        m_pWorker, [this] { m_pWorker->setStalled(false); }, Qt::BlockingQueuedConnection);
}

CTestRelay::~CTestRelay()
{
    // Sockets and timer must be stopped on their own thread, which needs its event loop, hence
    // before quit(). The worker is deleted once the thread has ended.
    QMetaObject::invokeMethod(
        m_pWorker, [this] { m_pWorker->stop(); }, Qt::BlockingQueuedConnection);
    m_Thread.quit();
    m_Thread.wait();
    delete m_pWorker;
}
