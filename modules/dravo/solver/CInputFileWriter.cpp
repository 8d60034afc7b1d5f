#include "modules/dravo/solver/CInputFileWriter.h"

#include "modules/common/CSolverInputFile.h"
#include "modules/dravo/solver/CSolverExporter.h"

#include <QSaveFile>
#include <QTextStream>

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
    return CSolverInputFile::programVersion();
}

QDateTime CInputFileWriter::currentTime()
{
    return CSolverInputFile::currentTime();
}

void CInputFileWriter::setClock(std::function<QDateTime()> function)
{
    CSolverInputFile::setClock(std::move(function));
}

void CInputFileWriter::setProgramVersion(const QString& version)
{
    CSolverInputFile::setProgramVersion(version);
}
