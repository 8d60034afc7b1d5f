#pragma once

#include <QString>

class ISolution;

// What a solution gives: its values; none because they cannot be read (there is none, or its
// file, or that of one of the solutions it is made from, cannot be read); or none because they
// are not in memory now (their load was refused for lack of memory: they may be had later).
enum SolutionValues_e
{
    SolutionValuesHad,
    SolutionValuesUnreadable,
    SolutionValuesNotInMemory
};

// What the solution gives. Values not read yet are read first (a failure is told as every failed
// load is), so it may be asked before or after reading them; values in memory, or known not to be
// readable, cost no load.
SolutionValues_e solutionValues(ISolution* solution);

// Whether a solution gives no values (solutionValues is not SolutionValuesHad). The one question
// every reader of values asks before it shows, draws, writes or indexes with what it read: a
// solution without values reads as no number (NaN) everywhere.
bool solutionLacksValues(ISolution* solution);

// How a step whose values cannot be read is told, wherever that is found (when a run is
// analysed, when a step is first shown): "step 200: /run/flow-200.q cannot be read: <reason>",
// without "step ...: " for a step of -1 (values of no time step).
QString unreadStepText(const QString& file, double step, const QString& reason);

// How a step whose values are not in memory now is told (their load was refused for lack of
// memory): "step 200: /run/flow-200.q is not in memory now: there is not enough memory for its
// values", without "step ...: " for a step of -1.
QString notInMemoryStepText(const QString& file, double step);
