#pragma once

#include <QString>

#include <memory>

// Level of a diagnostic message; a message is written when its level does not
// exceed the preference "Data.DebugLevel".
enum DebugLevel_e : qint32
{
    DebugLevelError = 0,  // errors: bad indexes, failed opens, reads and seeks
    DebugLevelDetail = 2  // progress and timing detail
};

// Program-wide sink for diagnostic messages: a log file when one is set,
// otherwise the toolkit's warning output. Safe to call from any thread.
class CDebugger
{
public:
    CDebugger();
    ~CDebugger();
    CDebugger(const CDebugger&) = delete;
    CDebugger& operator=(const CDebugger&) = delete;

    // Writes one message when its level passes; the time flag appends " T: <epoch ms>",
    // the delta flag " DT: <ms since the previous delta-timed message>".
    void Debug(const QString& message, DebugLevel_e level = DebugLevelError, bool time = false,
               bool delta = false);
    // Chooses the log file (blanks removed); an empty name or a failed open writes to the warning output.
    void setFileName(const QString& name);

    // Back to the start state (no file, no delta time); for tests.
    void reset();

private:
    class Private;
    std::unique_ptr<Private> d;
};

// The program's debug log.
CDebugger* Debugger();
