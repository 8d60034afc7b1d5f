#pragma once

#include <QVector>

class IStructredSolution;

// What every solution view does with the solutions it is built over.

// Gives every input back (Dispose), in order; null entries are skipped.
void disposeInputs(const QVector<IStructredSolution*>& inputs);
// Initialises every input, in order.
void initializeInputs(const QVector<IStructredSolution*>& inputs);
// Whether every input is initialised (true without inputs).
bool inputsInitialized(const QVector<IStructredSolution*>& inputs);
// The inputs' parent lists joined in input order without repeats.
QVector<IStructredSolution*> joinParents(const QVector<IStructredSolution*>& inputs);
