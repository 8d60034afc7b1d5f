#pragma once

#include <QByteArray>
#include <QtGlobal>

class COglViewer;
class ISimulation;

// The masks a module gives its blocks and post objects in a view.
struct SPostObjectMasks
{
    qint64 blocks;
    qint64 coordinateSurfaces;
    qint64 isoSurfaces;
    qint64 extremePoints;
    // The selected selectables an extreme point searches (blocks, conditions, coordinate surfaces).
    qint64 extremeSubjects;
};

// The display state of one view of a block simulation and its post objects
// (coordinate surfaces, iso-surfaces, extreme points: selectables of the
// view with no item). Display bytes, big-endian, counts as qint64:
//   B; B times the block's identification and its display bytes;
//   C; C times the plane normal (QVector3D), plane value (double), plane range
//      (QPointF) and the surface's display bytes;
//   I; I times the identifications of the surface's existing items (a 32-bit
//      count, then byte arrays) and the surface's display bytes;
//   X; X times the extreme point's display bytes.
// The backup file "<Directory>/analyze.disp" holds the version 1.0, the display
// bytes and the view pane's state.
class CPostObjectDisplay
{
public:
    CPostObjectDisplay(const ISimulation& simulation, const SPostObjectMasks& masks);

    // The display bytes of a view; for view -1 those kept at the last open or save.
    QByteArray save(qint64 viewId) const;
    // Applies display bytes to a view: blocks whose bytes differ take them, post objects
    // are reused in order, made when missing and removed when the bytes leave them out.
    // Empty bytes change nothing (true); damaged bytes change nothing (false).
    bool load(const QByteArray& bytes, qint64 viewId, double version);

    // A new coordinate surface; interactively over the selection (else every block),
    // with its editor open and the selection on it. Gives its selectable id.
    qint64 createCoordinateSurface(qint64 viewId, bool interactive);
    // A new iso-surface; interactively over every block. Gives its selectable id.
    qint64 createISOSurface(qint64 viewId, bool interactive);
    // A new extreme point over the selection (interactively, else every block). Gives its selectable id.
    qint64 createExtremePoint(qint64 viewId, bool interactive);

    // Writes the backup file of a view; nothing without "Directory", a main window or its pane.
    void backup(qint64 viewId) const;
    // Reads the backup file into a view; false when there is none or it does not load.
    bool restore(qint64 viewId);
    // The backup file, empty while the simulation has no "Directory".
    QString backupFileName() const;

    // The main window's 3-D pane of a view, null without a window or such a pane.
    static COglViewer* viewPane(qint64 viewId);

private:
    const ISimulation& m_Simulation;
    SPostObjectMasks m_Masks;
};
