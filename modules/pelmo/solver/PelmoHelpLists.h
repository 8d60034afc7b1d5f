#pragma once

// Plot and log parameters the Pelmo solver offers per scope, read once from
// its embedded help text: "[section]" lines pick the scope whose header list
// holds the section, "{-plot}" and "{-log}" open a group, "<name> description"
// lines are the entries of the open group. Lists only grow; a name appears once
// per scope and group, keeping its first description.

#include <QStringList>
#include <QtGlobal>

// Path of the embedded help text.
QString getPelmoHelpFilePath();
// Reads the embedded help text into the lists.
void extractPelmoData();
// Reads a help text at a path; a file that does not open changes nothing.
void extractPelmoData(const QString& path);

// Empties every list; for tests that read texts of their own.
void clearPelmoData();

// Plot-parameter names of a scope (PelmoScope_e); an empty list for other values.
const QStringList& getPelmoPlotParameterList(qint64 scope);
// Their descriptions, parallel to the names.
const QStringList& getPelmoPlotParameterDescription(qint64 scope);
// Log-parameter names of a scope.
const QStringList& getPelmoLogParameterList(qint64 scope);
// Their descriptions, parallel to the names.
const QStringList& getPelmoLogParameterDescription(qint64 scope);
