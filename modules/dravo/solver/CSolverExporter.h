#pragma once

#include "modules/dravo/solver/DravoTables.h"

#include <QString>
#include <QVector>

class CSolver;
class QTextStream;

// Writes the solver section of a Dravo input file from a CSolver, block by
// block (Execution, Flow Condition, Numerical Scheme, Turbulence, MCG, Steps &
// Iterations, CFL, Cutoff, output and log requests, Reference Values,
// Chimera). Each block is announced in the debug log; a block that cannot be
// written (a non-finite number, a missing MCG reactions file) stops the export
// with an "Input Error" message.
class CSolverExporter
{
public:
    explicit CSolverExporter(const CSolver& solver);

    // Appends the solver section for the mode; false when a setting is refused.
    bool write(QTextStream& stream, const QVector<qint64>& excludedIds, InputFileMode_e mode);
    // The first stored text that may not reach the input file, as a message; empty when there is none.
    QString findUnsafeText(InputFileMode_e mode) const;
    // Whether a text holds a line break or another control character.
    static bool hasControlCharacter(const QString& text);
    // Whether a name stays inside the run directory: no path separator, not "." or "..".
    static bool isPlainFileName(const QString& name);

private:
    // Starts a block: debug message, and its banner when written.
    void beginBlock(const QString& debugName);
    void banner(const char* dashes, const char* title);
    // Moves the block's text to the stream; false when a number was not finite (with a message)
    // or the block refused the settings.
    bool endBlock(QTextStream& stream);
    void line(const QString& text);
    // A real as the input file writes it; a non-finite value marks the block as failed.
    QString real(double value, int precision, const QString& field);
    // Reads an enumerated key and falls back to the list's first value.
    int valid(const QString& key, qint64 def, const QVector<int>& valueList) const;

    void writeExecution();
    void writeFlowCondition();
    void writeNumericalScheme();
    void writeTurbulence();
    void writeMCG();
    void writeSteps();
    void writeCFL();
    void writeCutoff();
    void writeRequests(QTextStream& stream, const QVector<qint64>& excludedIds, bool announceLogs);
    void writeReference();
    void writeChimera();
    QString cflLine(const QString& start, double initial, qint64 schedule);

    const CSolver& m_Solver;
    QString m_Block;
    QString m_sNotFinite;
    int m_nEquationSet = 0;
    int m_nPhysicalModel = 0;
    int m_nTimeMarching = 0;
    bool m_bVesko = false;
    bool m_bRefused = false;
};
