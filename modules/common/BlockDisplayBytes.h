#pragma once

#include "core/IVector3D.h"

#include <QByteArray>
#include <QVector>

class CByteWriter;
class CSelectable;

// The display bytes of a structured block item in one view, as written and
// read whole before any selectable changes:
//   dimension             3 x int64 (the block's grid dimension when saved)
//   faces                 int64 count, then per face: int64 face, byte array display
//   [patches, boxes]      the same form, keyed by condition and envelope id (Dravo zones only)
//   surfaces              int64 count, then per surface: int64 constant direction,
//                         constant index, IJK minimum, IJK maximum (3 x int64 each),
//                         byte array display
struct SBlockDisplay
{
    // One entry of a keyed group: its key (face, condition or envelope id) and display bytes.
    struct SKeyed
    {
        qint64 key = -1;
        QByteArray display;
        // When given, its display bytes are written in place of display.
        const CSelectable* selectable = nullptr;
    };
    // One stored IJK surface.
    struct SSurface
    {
        qint64 direction = 2;
        IVector3D value;
        IVector3D start;
        IVector3D end;
        QByteArray display;
        // When given, its display bytes are written in place of display.
        const CSelectable* selectable = nullptr;
    };

    IVector3D dimension;
    QVector<SKeyed> faces;
    QVector<SKeyed> patches;
    QVector<SKeyed> boxes;
    QVector<SSurface> surfaces;
};

namespace BlockDisplayBytes
{
// The bytes of the display; the patch and box groups only when asked.
QByteArray write(const SBlockDisplay& display, bool withConditionGroups);
// The same bytes written as a byte array field (their length, then them).
void writeField(CByteWriter& writer, const SBlockDisplay& display, bool withConditionGroups);
// Reads such bytes whole (counts bounded by the bytes left, directions 0 to 2);
// false for damaged bytes, the display then holding nothing of use.
bool read(const QByteArray& bytes, bool withConditionGroups, SBlockDisplay& display);
// A stored index moved to the block's current dimension: a component at the stored
// extent becomes the current extent, and none passes the current extent.
IVector3D fitToDimension(IVector3D value, const IVector3D& stored, const IVector3D& current);
}
