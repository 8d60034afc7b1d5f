#include "framework/CDebugger.h"

#include "framework/CPreferences.h"

#include <QDateTime>
#include <QFile>
#include <QTextStream>
#include <QtDebug>

#include <mutex>

class CDebugger::Private
{
public:
    QString fileName;
    QFile file;
    QTextStream stream;
    qint64 lastDeltaTime = 0;
    // Guards the stream, the file and the last delta time: messages come from
    // pool threads as well as the GUI thread. A standard mutex, which thread
    // checkers see.
    std::mutex mutex;
};

CDebugger::CDebugger() : d(new Private)
{
    d->stream.setCodec("UTF-8");
}

CDebugger::~CDebugger() = default;

void CDebugger::Debug(const QString& message, DebugLevel_e level, bool time, bool delta)
{
    // The level follows the preference at once; its copy is safe to read from pool threads.
    if (Preferences()->getDebugLevel() < qint64(level))
        return;

    QString line = message;
    if (time)
        line += QStringLiteral(" T: %1").arg(QDateTime::currentMSecsSinceEpoch());

    std::lock_guard<std::mutex> lock(d->mutex);
    if (delta)
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        if (d->lastDeltaTime > 0)
            line += QStringLiteral(" DT: %1").arg(now - d->lastDeltaTime);
        d->lastDeltaTime = now;
    }
    if (!d->fileName.isEmpty())
    {
        d->stream << line << '\n';
        d->stream.flush();
    }
    else
    {
        qWarning().noquote() << line;
    }
}

void CDebugger::setFileName(const QString& name)
{
    std::lock_guard<std::mutex> lock(d->mutex);
    if (name == d->fileName)
        return;
    d->fileName = name;
    d->fileName.remove(QLatin1Char(' '));
    if (d->fileName.isEmpty())
        return;
    if (d->file.isOpen())
        d->file.close();
    d->file.setFileName(d->fileName);
    if (d->file.open(QIODevice::WriteOnly))
        d->stream.setDevice(&d->file);
    else
        d->fileName.clear();
}

void CDebugger::reset()
{
    std::lock_guard<std::mutex> lock(d->mutex);
    d->stream.setDevice(nullptr);
    if (d->file.isOpen())
        d->file.close();
    d->fileName.clear();
    d->lastDeltaTime = 0;
}

CDebugger* Debugger()
{
    static CDebugger debugger;
    return &debugger;
}
