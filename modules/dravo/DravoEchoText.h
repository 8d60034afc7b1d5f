#pragma once

// Small readers shared by the configuration-echo readers of CDravoSimulation:
// numbers as the echo writes them, and the names under which the echo lists
// the items a reading made.

#include "core/DVector3D.h"

#include <QString>
#include <QStringList>
#include <QVector>

class CDravoItem;
class CItem;

// The point "not set" of the echo readers.
const DVector3D g_EchoUnset(999999.0, 999999.0, 999999.0);

// A finite real from the text (surrounding white space ignored); false otherwise.
bool echoReal(const QString& text, double* value);
// A decimal integer from the text (surrounding white space ignored); false otherwise.
bool echoInteger(const QString& text, qint64* value);
// Three finite reals from exactly three pieces, read in order; false otherwise.
bool echoPoint(const QStringList& pieces, DVector3D* point);

// The analyze names of the items, position for position; an item that is not
// of the reading (its id not above the offset) stands as an empty name.
QStringList echoAnalyzeNames(const QVector<CItem*>& items, qint64 importIdOffset);
// The position of the first entry equal to a name, -1 for none; an empty name finds nothing.
int echoFind(const QStringList& names, const QString& name);
// Gives an item its analyze name and, from its pieces split at "@", its name (the first)
// and position name (the last, when there are two or more).
void echoSetNames(CDravoItem* item, const QString& analyzeName, bool keepEmptyPieces, bool trimPieces);
