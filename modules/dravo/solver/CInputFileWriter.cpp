#include "modules/dravo/solver/CInputFileWriter.h"

#include "modules/dravo/solver/CSolverExporter.h"

#include <QCoreApplication>
#include <QSaveFile>
#include <QTextStream>

namespace
{
std::function<QDateTime()>& headerClock()
{
    static std::function<QDateTime()> installed;
    return installed;
}

QString& versionOverride()
{
    static QString installed;
    return installed;
}
}

class CInputFileWriter::Private
{
public:
    explicit Private(const QString& name) : file(name) {}
    QSaveFile file;
    QTextStream stream;
};

CInputFileWriter::CInputFileWriter(const QString& fileName) : d(new Private(fileName))
{
}

CInputFileWriter::~CInputFileWriter() = default;

bool CInputFileWriter::open()
{
    if (!d->file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    d->stream.setDevice(&d->file);
    return true;
}

QTextStream& CInputFileWriter::stream()
{
    return d->stream;
}

bool CInputFileWriter::writeHeader(const QString& simulationName)
{
    if (CSolverExporter::hasControlCharacter(simulationName))
        return false;
    const QDateTime now = currentTime();
    d->stream << "#\t TAVLO Version " << programVersion() << "\n"
              << "#\t Created on " << now.toString("dd.MM.yy") << ' ' << now.toString("hh:mm") << "\n"
              << "#\t Simulation Name: " << QString(simulationName).remove('-') << "\n"
              << "-tavlo " << formatVersion() << "\n";
    return true;
}

bool CInputFileWriter::commit()
{
    d->stream.flush();
    if (d->stream.status() != QTextStream::Ok)
    {
        d->file.cancelWriting();
        d->file.commit();
        return false;
    }
    return d->file.commit();
}

void CInputFileWriter::cancel()
{
    d->file.cancelWriting();
    d->file.commit();
}

QString CInputFileWriter::fileName() const
{
    return d->file.fileName();
}

QString CInputFileWriter::formatVersion()
{
    return QStringLiteral("1.30");
}

QString CInputFileWriter::programVersion()
{
    if (!versionOverride().isEmpty())
        return versionOverride();
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("0.1") : version;
}

QDateTime CInputFileWriter::currentTime()
{
    return headerClock() ? headerClock()() : QDateTime::currentDateTime();
}

void CInputFileWriter::setClock(std::function<QDateTime()> function)
{
    headerClock() = std::move(function);
}

void CInputFileWriter::setProgramVersion(const QString& version)
{
    versionOverride() = version;
}
