#pragma once

// Output functions and log columns the solver offers, read from its embedded
// help texts: one set of lists per solver mode (MORVEKSolver_e 0, 1, 2).

#include "modules/dravo/solver/DravoTables.h"

#include <QStringList>

// Help-text paths of the main solver and of its reacting-gas mode.
QStringList getDravoHelpFilePaths();
// Reads the output-function lists of every mode from the embedded help texts.
void ExtractP3DData();
// Reads the output-function lists from the given help texts (mode r from path r, later modes from the last opened).
void ExtractP3DData(const QStringList& paths);
// Reads the log-column lists of every mode from the embedded help texts.
void ExtractLogData();
// Reads the log-column lists from the given help texts.
void ExtractLogData(const QStringList& paths);

// Log-column names of a mode (an unknown mode reads as 0).
const QStringList& getLogParameterExtractedNames(MORVEKSolver_e mode);
// Log-column descriptions of a mode, parallel to the names.
const QStringList& getLogParameterExtractedDescription(MORVEKSolver_e mode);
// Output-function names of a mode.
const QStringList& getOutputParameterExtractedNames(MORVEKSolver_e mode);
// Names of the files the solver writes each output function to, parallel to the names.
const QStringList& getOutputParameterExtractedFileNames(MORVEKSolver_e mode);
// Output-function descriptions of a mode, parallel to the names.
const QStringList& getOutputParameterExtractedDescription(MORVEKSolver_e mode);
