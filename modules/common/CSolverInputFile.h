#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class ISimulation;
class QTextStream;

// One input file of the Pelmo and Corvu solvers, written atomically: the file
// on disk is replaced only by a successful commit, so a failed or refused
// export leaves the previous file as it was. It also holds the pieces both
// solvers' files share: the header, the parallel section, the section banners,
// the number format, the rule that no written text breaks a line and the rule
// that a name or folder stays one word. The clock
// and the version text of every input-file header of the program come from
// here alone, so tests can fix them.
class CSolverInputFile
{
public:
    explicit CSolverInputFile(const QString& fileName);
    ~CSolverInputFile();
    CSolverInputFile(const CSolverInputFile&) = delete;
    CSolverInputFile& operator=(const CSolverInputFile&) = delete;

    // Opens a temporary file beside the target; false when it cannot be written, or when what
    // the target names is no regular file (a directory, a named pipe), which is never replaced.
    bool open();
    // The stream to write the file's text to (valid after open).
    QTextStream& stream();
    // Replaces the target with everything written; false (target unchanged) when a write failed.
    bool commit();
    // Drops everything written; the target stays as it was.
    void cancel();
    // The target file.
    QString fileName() const;
    // Why the last open or commit failed ("it is a directory, not a file", the system's reason).
    QString errorString() const;

    // Writes a whole file at the path through the writer: "Write File" boxes naming the path and
    // why when it cannot be opened or committed, the success box when asked; false, with the
    // target unchanged, when any step or the writer fails.
    static bool exportFile(const QString& path, bool confirm, const std::function<bool(QTextStream&)>& write);

    // The three header lines ("!TAVLO Version", "!Created on", "!Simulation Name:" without "-").
    static void writeHeader(QTextStream& stream, const QString& simulationName);
    // Two empty lines, the banner and the "--parallel" section with the simulation's thread count.
    static void writeParallelSection(QTextStream& stream, const ISimulation& simulation);
    // Two empty lines and the three-line banner of a section title; the rules hold two
    // percent signs more than the title has characters, or the count given.
    static void writeBanner(QTextStream& stream, const QString& title, int percentSigns = -1);
    // The text with every line break and other control character replaced by a blank.
    static QString plainText(const QString& text);
    // A name or folder as one word of an input file: the plain text with every blank written
    // as "?", so that a reader splitting the line on blanks keeps it whole.
    static QString word(const QString& text);
    // A real in general notation with six significant digits (1e-05, 1.23457e+06).
    static QString number(double value);
    // True for a name that stays inside its folder: not empty, no "/" and no "..".
    static bool isPlainFileName(const QString& name);

    // The program's version text in the headers.
    static QString programVersion();
    // The time written into the headers.
    static QDateTime currentTime();
    // Installs the headers' clock (an empty function restores the system clock).
    static void setClock(std::function<QDateTime()> clock);
    // Installs the headers' program version (empty restores the application's).
    static void setProgramVersion(const QString& version);

private:
    class Private;
    std::unique_ptr<Private> d;
};
