#pragma once

#include "modules/common/BlockDisplayBytes.h"

#include <QVector>

class CItem;
class ISelectable;

// The selectables of a structured block item in one view: the main selectable
// with its tools, the six whole faces, and the faces and IJK surfaces taken
// into and laid back from the entries of its display bytes.
namespace StructuredBlockSelectables
{
// Gives the item's main selectable in the view (made by the item's base when missing) plane cuts,
// extremes and iso-surfaces, and hangs the six faces of the mask under it: the present ones
// refitted to the item's dimension, else new ones.
void createMainAndFaces(const CItem& item, qint64 viewId, qint64 faceMask);
// The face and display bytes of each face selectable (face -1 and no bytes for another kind).
QVector<SBlockDisplay::SKeyed> faceEntries(const QVector<ISelectable*>& faces);
// The direction, indices and display bytes of each surface selectable of the list.
QVector<SBlockDisplay::SSurface> surfaceEntries(const QVector<ISelectable*>& surfaces);
// Each stored face loads its bytes into the current face selectable of that face;
// false at the first face without one or whose load is refused.
bool applyFaces(const QVector<ISelectable*>& faces, const QVector<SBlockDisplay::SKeyed>& entries, double version);
// Lays the stored surfaces onto the item's surfaces of the mask in the view, by position,
// moved from the stored to the item's current dimension: surplus entries make new
// surfaces under the item's main selectable, surplus surfaces are removed. False at the
// first refused display load (what was laid before stays).
bool applySurfaces(const CItem& item, qint64 viewId, qint64 mask, const IVector3D& stored,
                   const QVector<SBlockDisplay::SSurface>& entries, double version);
}
