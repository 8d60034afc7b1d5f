#pragma once

// Gas components (chemical species) of the reacting-gas models of every solver.
// Every other part of the program addresses a component by its position in the
// name list, so the list comes out the same, entry by entry, at every start.
// The lists fill themselves from the embedded species file on first use.

#include <QStringList>
#include <QVector>
#include <QtGlobal>

class QIODevice;

// Path of the embedded species file.
QString getSpeciesFilePath();
// Reads the embedded species file into the component lists.
void ExtractYuVOComponents();
// Reads the species file at a path; a file that does not open leaves the lists empty.
void ExtractYuVOComponents(const QString& path);
// Reads a species file from a device (opened here when it is not open yet).
void ExtractYuVOComponents(QIODevice& device);

// The component indexes named on the reaction lines of a reactions file (a
// line "reactants <=> products | rates" with exactly one bar), each once, in
// order of first appearance. A token names the species after its leading
// coefficient ("2N" names N). At most maxBytes are read; a line longer than
// maxLine bytes is skipped whole.
QVector<qint64> ExtractReactionSpecies(QIODevice& device, qint64 maxBytes, qint64 maxLine);

// Component names; position = component index (read on first use when no extraction ran yet).
const QStringList& getComponentNameList();
// Indices of "N2", "O2", "NO", "N", "O" (-1 for a missing name).
const QVector<qint64>& getComponent5Species();
// Indices of the 5 species, their ions and the electron (-1 for a missing name).
const QVector<qint64>& getComponent11Species();
