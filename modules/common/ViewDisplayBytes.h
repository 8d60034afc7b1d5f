#pragma once

#include <QByteArray>
#include <QPointF>
#include <QVector3D>
#include <QVector>

#include <utility>

// The display bytes of a simulation's view, field by field. Layout (big-endian, counts qint64):
//   item count; per item its identification and display (QByteArray each);
//   coordinate-surface count; per surface the plane normal (QVector3D), plane value
//     (double), plane range (QPointF) and display (QByteArray);
//   streamline count; per streamline its display (Dravo only);
//   iso-surface count; per iso-surface the identifications of its base items (a 32-bit
//     count, then QByteArrays) and its display;
//   extreme-point count; per extreme point its display.

class CByteWriter;
class CItem;

// One item's stored display.
struct SViewItemDisplay
{
    QByteArray identification;
    QByteArray display;
    // When given, the item's display in the view is written in place of display.
    const CItem* item = nullptr;
    qint64 viewId = -1;
};

// One coordinate surface's stored plane and display.
struct SViewPlaneDisplay
{
    QVector3D normal;
    double value = 0.0;
    QPointF range;
    QByteArray display;
};

// One iso-surface's stored base items and display.
struct SViewISODisplay
{
    QVector<QByteArray> baseItems;
    QByteArray display;
};

struct SViewDisplay
{
    QVector<SViewItemDisplay> items;
    QVector<SViewPlaneDisplay> planes;
    QVector<QByteArray> streamlines;
    QVector<SViewISODisplay> isoSurfaces;
    QVector<QByteArray> extremePoints;
};

// While it lives on this thread, the display bytes written there next go over display bytes just
// read, which writing the state they loaded comes to: into the room those were read into, its
// memory taken as it is, when nothing else holds them; else into room reserved for as many bytes
// at once. The bytes are neither made anew nor copied over and over as they grow.
class CDisplayRoom
{
public:
    explicit CDisplayRoom(QByteArray read);
    ~CDisplayRoom();
    CDisplayRoom(const CDisplayRoom&) = delete;
    CDisplayRoom& operator=(const CDisplayRoom&) = delete;

    // The size of the bytes read; the bytes themselves, once (null after).
    qint64 size() const { return m_nSize; }
    QByteArray take() { return std::exchange(m_Read, QByteArray()); }

private:
    CDisplayRoom* m_pOuter;
    QByteArray m_Read;
    qint64 m_nSize;
};

// The bytes of a display, the streamline section only when asked.
QByteArray writeViewDisplay(const SViewDisplay& display, bool withStreamlines);
// The same bytes written as a byte array field (their length, then them).
void writeViewDisplayField(const SViewDisplay& display, bool withStreamlines, CByteWriter& writer);
// Reads every field (the streamline section only when asked); kinds missing whole at the end
// read as none. False for bytes cut inside an entry, counts beyond the bytes left or a plane
// that is not finite. With itemViews the items' displays are views of the bytes (to load
// while they live: CPostObjects::loadItemDisplays hands each item a copy of its own).
bool parseViewDisplay(const QByteArray& bytes, bool withStreamlines, SViewDisplay* display, bool itemViews = false);
