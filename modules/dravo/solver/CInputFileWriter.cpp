/*
 * Forwards the work of writing an input file to the CSolverInputFile held in Private and adds the
 * header text itself. A caller opens the file, writes the header, streams the remaining text
 * through the same stream, then commits or cancels. The clock and the program version are kept by
 * CSolverInputFile as static state, so setting them here affects other writers too.
 */
#include "modules/dravo/solver/CInputFileWriter.h"

#include "modules/common/CSolverInputFile.h"
#include "modules/dravo/solver/CSolverExporter.h"

#include <QTextStream>

// The atomic file of the solver input files, with the Dravo header on top.
class CInputFileWriter::Private
{
public:
    explicit Private(const QString& name) : file(name) {}
    CSolverInputFile file;
};

CInputFileWriter::CInputFileWriter(const QString& fileName) : d(new Private(fileName))
{
}

CInputFileWriter::~CInputFileWriter() = default;

bool CInputFileWriter::open()
{
    return d->file.open();
}

QTextStream& CInputFileWriter::stream()
{
    return d->file.stream();
}

bool CInputFileWriter::writeHeader(const QString& simulationName)
{
    // Checked before the first write, so a refused name leaves no partial header in the stream.
    if (CSolverExporter::hasControlCharacter(simulationName))
        return false;
    // Read once, so that the date and the time printed below belong to the same instant even
    // around midnight.
    const QDateTime now = currentTime();
    // Dashes are removed from a copy of the name, so "wing-a" is printed as "winga" and the
    // caller's string stays unchanged.
    d->file.stream() << "#\t TAVLO Version " << programVersion() << "\n"
              << "#\t Created on " << now.toString("dd.MM.yy") << ' ' << now.toString("hh:mm") << "\n"
              << "#\t Simulation Name: " << QString(simulationName).remove('-') << "\n"
              << "-tavlo " << formatVersion() << "\n";
    return true;
}

bool CInputFileWriter::commit()
{
    return d->file.commit();
}

void CInputFileWriter::cancel()
{
    d->file.cancel();
}

QString CInputFileWriter::fileName() const
{
    return d->file.fileName();
}

QString CInputFileWriter::errorString() const
{
    return d->file.errorString();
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
