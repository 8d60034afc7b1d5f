#pragma once

#include <QVector>
#include <QtGlobal>

// What the display and editing code that the modules share needs to know of
// one module: the item types and selectable masks it works on and the mask
// lists of its editing tests. Masks are single bits; a list of them is one
// filter (getListSum).
struct SPostProcessingTable
{
    // Display state and post objects.
    // Item types whose display bytes are kept, in the order they are written.
    QVector<qint64> displayItemTypes;
    qint64 coordinateSurfaceMask = 0;
    qint64 isoSurfaceMask = 0;
    qint64 extremePointMask = 0;
    // The items a new post object takes when the selection offers nothing (blocks, bodies),
    // and the mask of their main selectables.
    qint64 subjectItemType = -1;
    qint64 subjectItemMask = 0;
    // The selected selectables a new extreme point searches.
    QVector<qint64> extremeSubjectMasks;

    // Editing of the selection.
    // A selection holding one of these cannot be edited.
    QVector<qint64> noEditMasks;
    // Several selectables of one of these masks are edited together.
    QVector<qint64> groupEditMasks;
    // The main selectables of items.
    QVector<qint64> itemMasks;
    // The order in which selected items are deleted, by mask.
    QVector<qint64> itemDeleteOrder;
    // A selection of these can be duplicated, and of these transformed.
    QVector<qint64> duplicableMasks;
    QVector<qint64> transformableMasks;
    // The faces a selection grows over, and the surfaces duplicated one by one.
    qint64 adjacencyMask = 0;
    qint64 surfaceDuplicateMask = 0;
};

// The union of single-bit masks (their sum); 0 for none.
inline qint64 getListSum(const QVector<qint64>& masks)
{
    qint64 sum = 0;
    for (qint64 mask : masks)
        sum += mask;
    return sum;
}
