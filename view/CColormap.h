#pragma once

#include <QByteArray>
#include <QColor>
#include <QPixmap>
#include <QPointF>
#include <QVector>

#include "framework/NameLists.h"

// A colormap choice: one of the shared colour tables and the value range
// mapped onto it, with a local range its owner may fill from its data. A
// plain value, copied freely; the tables are class-wide and built once.
class CColormap
{
public:
    // Table "RGB LINEAR", range (0, 1) with span exactly 1, no local range, not bound.
    CColormap();

    // Builds the shared tables the first time; later calls do nothing.
    static void initializeColormap();

    // Stores the range and sets the span to maximum - minimum + 2^-52.
    void setRange(const QPointF& range);
    // Whether a range is had: its minimum is not above its maximum (the unset pair is none).
    static bool isRangeHad(const QPointF& range) { return range.x() <= range.y(); }
    // Makes the range awaited: the unset pair, to be taken from the first values shown by the
    // drawables awaiting with the group (a new one from newAwaitedGroup).
    void awaitRange(qint64 group);
    // A group no colormap awaits with yet.
    static qint64 newAwaitedGroup();
    // The range in effect: the local range when bound to it and one is set, else the range.
    QPointF getEffectiveRange() const;
    // Whether a local range is set (its minimum is not the largest double).
    bool hasLocalRange() const;
    // The opaque colour of one value, read from the top of the table: the range
    // maximum (and above, and NaN) gets entry 0, the minimum (and below) entry
    // N - 2; the last entry is never given. Black for a table without two entries.
    QColor getColor(double value) const;
    // A strip 2 pixels wide and length high: the table's last entry at the top,
    // entry 0 at the bottom; a null picture for a length below 1.
    QPixmap getPixmap(qint64 length) const;
    // The table's bytes, red, green, blue per entry, entry 0 (the low end) first;
    // null for a table without entries.
    const unsigned char* getTexture() const;
    // Number of entries of the current table (0 for an index outside the tables).
    qint64 getEntryCount() const;
    // Whether an index names one of the built-in tables.
    static bool isValidIndex(qint64 index);

    ColormapName_e m_nColormap;
    QPointF m_Range;
    double m_dWidth;
    QPointF m_LocalRange;
    bool m_bBindToLocalRange;
    // Where m_Range came from; setRange leaves it to the caller.
    ColormapRangeSource_e m_nRangeSource = ColormapRangeTyped;
    // While the range is awaited, the choice it awaits with: the drawables of one group take one
    // range, from the values those of a positive group show; a negative group takes it without
    // giving values to it (0 for ranges awaited since a load, all of one variable in a view).
    qint64 m_nAwaitedGroup = 0;

    // Channel values of every entry of every table, by table index.
    static QVector<QVector<qint64>> m_nR;
    static QVector<QVector<qint64>> m_nG;
    static QVector<QVector<qint64>> m_nB;
    // Entry count of every table.
    static QVector<qint64> m_nN;
    // Every table packed as 3N bytes.
    static QVector<QByteArray> m_nTexture;

private:
    static void fillTables();
};
