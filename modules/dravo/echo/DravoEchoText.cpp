/*
 * Parses numbers and text pieces and builds name tables that map a name to a list position. Number
 * readers report failure by returning false and write their output only on success, so a caller's
 * default survives bad input. Name tables hold positions, not items, so each must be filled in
 * step with the list it indexes.
 */
#include "modules/dravo/echo/DravoEchoText.h"

#include "modules/dravo/model/CDravoItem.h"
#include "modules/dravo/solver/CSolverExporter.h"
#include "modules/dravo/model/CZone.h"

#include <cmath>

bool echoReal(const QString& text, double* value)
{
    bool ok = false;
    const double read = text.trimmed().toDouble(&ok);
    // The conversion also accepts "nan" and "inf", so its success flag alone is not enough.
    if (!ok || !std::isfinite(read))
        return false;
    *value = read;
    return true;
}

bool echoInteger(const QString& text, qint64* value)
{
    bool ok = false;
    // Base 10 is fixed, so "010" reads as 10 and "0x10" fails, as does a number too large for 64
    // bits.
    const qint64 read = text.trimmed().toLongLong(&ok, 10);
    if (!ok)
        return false;
    *value = read;
    return true;
}

bool echoPoint(const QStringList& pieces, DVector3D* point)
{
    if (pieces.size() != 3)
        return false;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    if (!echoReal(pieces.at(0), &x) || !echoReal(pieces.at(1), &y) || !echoReal(pieces.at(2), &z))
        return false;
    *point = DVector3D(x, y, z);
    return true;
}

CEchoNames::CEchoNames(const QStringList& names)
{
    m_First.reserve(names.size());
    for (const QString& name : names)
        append(name);
}

void CEchoNames::append(const QString& name)
{
    if (!m_First.contains(name))
        m_First.insert(name, m_nCount);
    // Duplicates count too, keeping positions aligned with the caller's list: A, B, A, C puts C at
    // 3 while A stays at 0.
    ++m_nCount;
}

CEchoNames echoAnalyzeNames(const QVector<CItem*>& items, qint64 importIdOffset)
{
    CEchoNames names;
    for (const CItem* item : items) {
        const auto* dravo = dynamic_cast<const CDravoItem*>(item);
        names.append(dravo && item->getId() > importIdOffset ? dravo->getAnalyzeName() : QString());
    }
    return names;
}

void echoSetNames(CDravoItem* item, const QString& analyzeName, bool keepEmptyPieces, bool trimPieces)
{
    item->setAnalyzeName(analyzeName);
    // Dropping empty pieces changes the roles: "@p" gives the name "p" and no position, but with
    // them kept, an empty name and position "p".
    const QStringList pieces =
        analyzeName.split('@', keepEmptyPieces ? Qt::KeepEmptyParts : Qt::SkipEmptyParts);
    const auto piece = [&](int index) { return trimPieces ? pieces.value(index).trimmed() : pieces.value(index); };
    // A name holding a control character is refused by the item, which keeps "NONAME".
    item->setName(piece(0), 0);
    item->setName(pieces.size() >= 2 ? piece(pieces.size() - 1) : QString(), 1);
}

QString echoPiece(const QString& text, const QString& separator, int n)
{
    return text.split(separator, Qt::SkipEmptyParts).value(n);
}

QString echoAfter(QString text, const QString& marker)
{
    // Text must precede the marker: with marker "k=", "a k=5" gives "5", but "k=5" leaves one
    // piece and gives an empty result.
    return text.replace(marker, QStringLiteral("#")).split('#', Qt::SkipEmptyParts).value(1);
}

int echoContained(const QString& text, const QVector<int>& values, const QStringList& keywords, bool emptyMatches)
{
    for (int value : values) {
        const QString keyword = keywords.value(value);
        // This is a substring test, so where one keyword contains another, the order of the values
        // decides. A value outside the keyword list counts as an empty keyword.
        if (keyword.isEmpty() ? emptyMatches : text.contains(keyword))
            return value;
    }
    return -1;
}

bool echoSafeText(const QString& text)
{
    return !CSolverExporter::hasControlCharacter(text);
}

CZone* SEchoZones::find(const QString& name) const
{
    const int position = names.find(name);
    return position < 0 ? nullptr : zones.at(position);
}

SEchoZones echoZones(const QVector<CItem*>& items, qint64 importIdOffset)
{
    SEchoZones table;
    for (CItem* item : items) {
        auto* zone = dynamic_cast<CZone*>(item);
        if (zone && item->getId() > importIdOffset) {
            table.zones.append(zone);
            table.names.append(zone->getAnalyzeName());
        }
    }
    return table;
}

QString echoClean(QString line)
{
    return line.remove('#');
}

QStringList echoWords(const QString& text)
{
    return text.split(' ', Qt::SkipEmptyParts);
}

QString echoNoBlanks(QString text)
{
    return text.remove(' ');
}
