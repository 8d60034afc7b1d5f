#pragma once

#include <QByteArray>
#include <QVector>

class QMimeData;

// The ids of a drag in the selection layout: who wrote it, the view and
// simulation they belong to, and per entry an item id, a mask and (for trees)
// a selectable id. The vectors are parallel.
struct SSelectionDragData
{
    qint64 source = 0;
    qint64 viewId = -1;
    qint64 simulationId = -1;
    QVector<qint64> itemIds;
    QVector<qint64> masks;
    QVector<qint64> selectableIds;
    // Whether the data carries the selectable-id vector (trees do, tables do not).
    bool hasSelectableIds = true;
};

// The one drag data format of the program's trees, tables and docks: a single
// entry of mimeType() holding a big-endian data stream of 64-bit ids.
//
// Selection layout: qint64 source (-1 items panel, 0 or more a dock's own list),
// qint64 view id, qint64 simulation id, then the vectors item ids, masks and,
// for trees, selectable ids; a vector is a quint32 count and that many qint64.
// Analysis layout: qint64 source -2, then one vector of analysis item ids.
class CDragData
{
public:
    // Source value of the items panel.
    static constexpr qint64 SourceItemPanel = -1;
    // Source value of the analysis-data explorer.
    static constexpr qint64 SourceAnalysis = -2;

    // "application/x-qabstractitemmodeldatalist".
    static QString mimeType();

    // The bytes of the selection layout (two or three vectors by hasSelectableIds).
    static QByteArray selectionBytes(const SSelectionDragData& data);
    // New mime data holding the selection layout; the caller owns it.
    static QMimeData* createSelectionMimeData(const SSelectionDragData& data);
    // The bytes of the analysis layout.
    static QByteArray analysisBytes(const QVector<qint64>& analysisItemIds);
    // New mime data holding the analysis layout; the caller owns it.
    static QMimeData* createAnalysisMimeData(const QVector<qint64>& analysisItemIds);

    // The source field of dropped data; false when there is no such entry or it is too short.
    static bool readSource(const QMimeData* mime, qint64* source);
    // Reads the selection layout. False for missing, empty, truncated or
    // over-long data, for a count above the bytes left and for vectors of
    // unequal length; the selectable-id vector is optional.
    static bool readSelection(const QMimeData* mime, SSelectionDragData* data);
    // The same from the raw bytes of the entry.
    static bool readSelection(const QByteArray& bytes, SSelectionDragData* data);
    // Reads the analysis layout with the same checks.
    static bool readAnalysis(const QMimeData* mime, QVector<qint64>* analysisItemIds);
};
