#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>

class QTextStream;

// Writes one Dravo input file atomically: the header, then whatever the caller
// streams; the file on disk is replaced only by a successful commit, so a
// failed or cancelled export leaves the previous file as it was. The clock and
// the version text of the header come from here alone, so tests can fix them.
class CInputFileWriter
{
public:
    explicit CInputFileWriter(const QString& fileName);
    ~CInputFileWriter();
    CInputFileWriter(const CInputFileWriter&) = delete;
    CInputFileWriter& operator=(const CInputFileWriter&) = delete;

    // Opens a temporary file beside the target; false when it cannot be written or the target
    // is no regular file.
    bool open();
    // The stream to write the file's text to (valid after open).
    QTextStream& stream();
    // Writes the four header lines; false (nothing written) when the name holds a control character.
    bool writeHeader(const QString& simulationName);
    // Replaces the target with everything written; false (target unchanged) when a write failed.
    bool commit();
    // Drops everything written; the target stays as it was.
    void cancel();
    // The target file.
    QString fileName() const;
    // Why the last open or commit failed (what the target is, or the system's reason).
    QString errorString() const;

    // Input-file format version written after "-tavlo".
    static QString formatVersion();
    // The program's version text in the header.
    static QString programVersion();
    // The time written into the header.
    static QDateTime currentTime();
    // Installs the header's clock (shared with every input file; empty restores the system clock).
    static void setClock(std::function<QDateTime()> clock);
    // Installs the header's program version (empty restores the application's).
    static void setProgramVersion(const QString& version);

private:
    class Private;
    std::unique_ptr<Private> d;
};
