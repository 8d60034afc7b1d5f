#pragma once

// Small readers shared by the configuration-echo readers of CDravoSimulation:
// numbers as the echo writes them, and the names under which the echo lists
// the items a reading made.

#include "core/DVector3D.h"

#include <QHash>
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

// Names in order, with the position of the first entry equal to each: a reader looks its names
// up without walking them.
class CEchoNames
{
public:
    CEchoNames() = default;
    explicit CEchoNames(const QStringList& names);
    // Adds a name at the end.
    void append(const QString& name);
    // The position of the first entry equal to a name, -1 for none; an empty name finds nothing.
    int find(const QString& name) const { return name.isEmpty() ? -1 : indexOf(name); }
    // The position of the first entry equal to a name, an empty one too; -1 for none.
    int indexOf(const QString& name) const { return m_First.value(name, -1); }
    int size() const { return m_nCount; }

private:
    QHash<QString, int> m_First;
    int m_nCount = 0;
};

// The analyze names of the items, position for position; an item that is not
// of the reading (its id not above the offset) stands as an empty name.
CEchoNames echoAnalyzeNames(const QVector<CItem*>& items, qint64 importIdOffset);
// Gives an item its analyze name and, from its pieces split at "@", its name (the first)
// and position name (the last, when there are two or more).
void echoSetNames(CDravoItem* item, const QString& analyzeName, bool keepEmptyPieces, bool trimPieces);

class CZone;

// The banner that ends a section of the echo (thirteen "#").
const char* const g_EchoBanner = "#############";

// The line without any "#".
QString echoClean(QString line);
// The blank-separated words of the text.
QStringList echoWords(const QString& text);
// The text without any blank.
QString echoNoBlanks(QString text);

// Piece n of the text split at the separator, empty pieces dropped; empty past the last piece.
QString echoPiece(const QString& text, const QString& separator, int n);
// The text after a marker: every marker becomes "#", the text is split at "#"
// (empty pieces dropped) and piece 1 is given (the text is free of "#" already).
QString echoAfter(QString text, const QString& marker);
// The value walked first in the list whose keyword (the name at the value) the
// text contains; empty keywords are skipped unless asked for. -1 for none.
int echoContained(const QString& text, const QVector<int>& values, const QStringList& keywords, bool emptyMatches);
// Whether a text read from the echo may be stored: no line break or other control character.
bool echoSafeText(const QString& text);

// The zones of a reading (ids above the import offset) with their analysed names, in item order.
struct SEchoZones
{
    QVector<CZone*> zones;
    CEchoNames names;
    // The first zone whose analysed name equals the name, or null.
    CZone* find(const QString& name) const;
};
SEchoZones echoZones(const QVector<CItem*>& items, qint64 importIdOffset);
