#pragma once

// Plot and log parameters the Corvu solver offers per scope (CorvuScope_e),
// read once from its embedded help text (the format of CScopedParameterLists).
// The table-parameter lists have no marker in the help text and stay empty.

#include <QStringList>
#include <QtGlobal>

// Path of the embedded help text.
QString getCorvuHelpFilePath();
// Reads the embedded help text into the lists.
void extractCorvuData();
// Reads a help text at a path; a file that does not open changes nothing.
void extractCorvuData(const QString& path);
// Empties every list; for tests that read texts of their own.
void clearCorvuData();

// The lists of a scope; an empty list for a scope outside 0 to 6.
const QStringList& getCorvuPlotParameterList(qint64 scope);
const QStringList& getCorvuPlotParameterDescription(qint64 scope);
const QStringList& getCorvuLogParameterList(qint64 scope);
const QStringList& getCorvuLogParameterDescription(qint64 scope);
const QStringList& getCorvuTableParameterList(qint64 scope);
const QStringList& getCorvuTableParameterDescription(qint64 scope);
