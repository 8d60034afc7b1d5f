#pragma once

#include <QString>

class ISolution;

// Whether a solution gives no values: there is none, or its file (or one of the solutions a
// solution is made from) could not be read. Values not read yet are read first (a failure is
// told as every failed load is), so it may be asked before or after reading them. The one
// question every reader of values asks before it shows, draws, writes or indexes with what it
// read: a solution without values reads as no number (NaN) everywhere.
bool solutionLacksValues(ISolution* solution);

// How a step whose values cannot be read is told, wherever that is found (when a run is
// analysed, when a step is first shown): "step 200: /run/flow-200.q cannot be read: <reason>",
// without "step ...: " for a step of -1 (values of no time step).
QString unreadStepText(const QString& file, double step, const QString& reason);
