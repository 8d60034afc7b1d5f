/*
 * Writes solver input text to a temporary file that replaces the target on commit, and supplies
 * the formatting helpers used for that text. A caller opens, writes to the stream, then commits or
 * cancels; exportFile runs that sequence around a writer function and shows the message boxes. The
 * header's time and version come from two process-wide overrides, which the setters install and
 * currentTime and programVersion read at each call.
 */
#include "modules/common/CSolverInputFile.h"

#include "core/RegularFile.h"
#include "core/SaveFile.h"

#include "framework/IPrompt.h"
#include "framework/ISimulation.h"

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

// The category test adds the range 0x80 to 0x9f to the ASCII controls; tabs and line breaks count
// as controls too.
bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control;
}

void critical(const QString& title, const QString& text)
{
    Prompt().message(nullptr, PromptCritical, title, text, PromptButton::Ok);
}
}

class CSolverInputFile::Private
{
public:
    explicit Private(const QString& name) : file(name) {}
    // Declared before the stream, so the stream is destroyed first, while the device it writes to
    // still exists.
    QSaveFile file;
    QTextStream stream;
    QString error;
};

CSolverInputFile::CSolverInputFile(const QString& fileName) : d(new Private(fileName))
{
}

CSolverInputFile::~CSolverInputFile() = default;

bool CSolverInputFile::open()
{
    d->error = RegularFile::writeProblem(d->file.fileName());
    if (!d->error.isEmpty())
        return false;
    if (!d->file.open(QIODevice::WriteOnly | QIODevice::Text))
    {
        d->error = d->file.errorString();
        return false;
    }
    d->stream.setDevice(&d->file);
    return true;
}

QTextStream& CSolverInputFile::stream()
{
    return d->stream;
}

bool CSolverInputFile::commit()
{
    // QTextStream buffers its text; without this flush the status test could pass while some text
    // had not yet reached the file.
    d->stream.flush();
    if (d->stream.status() != QTextStream::Ok)
    {
        d->error = d->file.errorString();
        cancel();
        return false;
    }
    return commitSaveFile(d->file, &d->error);
}

void CSolverInputFile::cancel()
{
    // After cancelWriting, the commit of a QSaveFile discards the temporary file instead of
    // renaming it over the target.
    d->file.cancelWriting();
    d->file.commit();
}

QString CSolverInputFile::fileName() const
{
    return d->file.fileName();
}

QString CSolverInputFile::errorString() const
{
    return d->error;
}

bool CSolverInputFile::exportFile(const QString& path, bool confirm, const std::function<bool(QTextStream&)>& write)
{
    const QString writeTitle = QCoreApplication::translate("SolverInputFile", "Write File");
    CSolverInputFile file(path);
    if (!file.open())
    {
        critical(writeTitle,
                 QStringLiteral("Failed to open input file %1 for writing: %2").arg(path, file.errorString()));
        return false;
    }
    // A writer that returns false ends the export without a message box from here.
    if (!write(file.stream()))
    {
        file.cancel();
        return false;
    }
    if (!file.commit())
    {
        critical(writeTitle, QStringLiteral("Failed to write input file %1: %2").arg(path, file.errorString()));
        return false;
    }
    if (confirm)
        Prompt().message(nullptr, PromptInformation,
                         QCoreApplication::translate("SolverInputFile", "Export Input File"),
                         QStringLiteral("The input file was exported successfully %1").arg(path), PromptButton::Ok);
    return true;
}

void CSolverInputFile::writeHeader(QTextStream& stream, const QString& simulationName)
{
    // Read once, so the date and the time below cannot fall on either side of midnight.
    const QDateTime now = currentTime();
    stream << "!TAVLO Version " << plainText(programVersion()) << "\n"
           << "!Created on " << now.toString("dd.MM.yy") << ' ' << now.toString("hh:mm") << "\n"
           << "!Simulation Name: " << plainText(QString(simulationName).remove('-')) << "\n";
}

void CSolverInputFile::writeParallelSection(QTextStream& stream, const ISimulation& simulation)
{
    // Parallel method 0 gives one thread whatever thread count is stored; otherwise the stored
    // count goes to both -threads and -parts.
    const qint64 threads = simulation.getParameterInt("Run.ParallelMethod", 0) == 0
                               ? 1
                               : simulation.getParameterInt("Run.ThreadPerRank", 1);
    writeBanner(stream, QStringLiteral("Parallel"));
    stream << "--parallel\n"
           << "\t-all.ranks -threads " << threads << "\n"
           << "\t-parts " << threads << "\n";
}

void CSolverInputFile::writeBanner(QTextStream& stream, const QString& title, int percentSigns)
{
    // For "Parallel", 8 characters give 10 percent signs; with its two exclamation marks the rule
    // is 12 wide, as is "! Parallel !".
    const int count = percentSigns < 0 ? title.size() + 2 : percentSigns;
    const QString rule = QStringLiteral("!") + QString(count, '%') + QStringLiteral("!\n");
    stream << "\n\n" << rule << "! " << title << " !\n" << rule;
}

QString CSolverInputFile::plainText(const QString& text)
{
    QString plain = text;
    for (QChar& c : plain)
        if (isControl(c))
            c = ' ';
    return plain;
}

QString CSolverInputFile::word(const QString& text)
{
    // Controls become blanks first, so a tab inside a name also ends up as "?".
    return plainText(text).replace(' ', '?');
}

QString CSolverInputFile::number(double value)
{
    return QString::number(value, 'g', 6);
}

bool CSolverInputFile::isPlainFileName(const QString& name)
{
    // The ".." test looks anywhere in the name, so "a..b" is refused as well.
    return !name.isEmpty() && !name.contains('/') && !name.contains(QStringLiteral(".."));
}

QString CSolverInputFile::programVersion()
{
    if (!versionOverride().isEmpty())
        return versionOverride();
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral("0.1") : version;
}

QDateTime CSolverInputFile::currentTime()
{
    return headerClock() ? headerClock()() : QDateTime::currentDateTime();
}

void CSolverInputFile::setClock(std::function<QDateTime()> clock)
{
    headerClock() = std::move(clock);
}

void CSolverInputFile::setProgramVersion(const QString& version)
{
    versionOverride() = version;
}
