/*
 * Collects Qt's log messages in one process-wide list, because a message handler is a plain
 * function without an object. The mutex guards that list, as messages may come from several
 * threads.
 */
#include "common/CLogCapture.h"

#include <QMutex>
#include <QMutexLocker>

namespace
{
QMutex g_Mutex;
QStringList g_Messages;

void collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    QMutexLocker lock(&g_Mutex);
    g_Messages.append(message);
}
}

CLogCapture::CLogCapture()
{
    clear();
    m_Previous = qInstallMessageHandler(collect);
}

CLogCapture::~CLogCapture()
{
    // Captures that overlap must end in reverse order, or a wrong handler stays installed.
    qInstallMessageHandler(m_Previous);
}

QStringList CLogCapture::messages() const
{
    QMutexLocker lock(&g_Mutex);
    return g_Messages;
}

void CLogCapture::clear()
{
    QMutexLocker lock(&g_Mutex);
    g_Messages.clear();
}
