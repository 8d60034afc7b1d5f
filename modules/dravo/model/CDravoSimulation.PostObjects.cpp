// The post-processing objects a user adds to a view (coordinate surfaces,
// iso-surfaces and extreme points), made and laid back by the shared code with
// the Dravo masks, and the streamlines, which only Dravo has.

#include "modules/dravo/model/CDravoSimulation.h"

#include "modules/common/CPostObjects.h"
#include "modules/common/CSelectionEditing.h"
#include "modules/dravo/module/DravoMasks.h"
#include "modules/dravo/selection/CStreamlineSelectable.h"

using namespace DravoMask;

namespace
{
// The table is built on the first call and shared afterwards. Both helpers below get this same
// table, so creating objects and editing the selection work with the same masks.
const SPostProcessingTable& dravoTable()
{
    static const SPostProcessingTable table = [] {
        SPostProcessingTable t;
        t.displayItemTypes = {ItemTypeZone, ItemTypePhantom, ItemTypeForcing, ItemTypeVertex};
        t.coordinateSurfaceMask = CoordinateSurfaces;
        t.isoSurfaceMask = ISOSurfaces;
        t.extremePointMask = ExtremePoints;
        t.subjectItemType = ItemTypeBody;
        t.subjectItemMask = Bodies;
        // Unlike subjectItemMask, which holds bodies only, this list lets an extreme point refer
        // to several kinds of object, coordinate surfaces among them.
        t.extremeSubjectMasks = {Formations, Bodies, Zones, BoundaryConditions, Surfaces, CoordinateSurfaces};
        t.adjacencyMask = Faces;
        return t;
    }();
    return table;
}
} // namespace

// Builds a fresh helper around this simulation on each call. The create methods below use it as a
// temporary and pass on the id it returns.
CPostObjects CDravoSimulation::postObjects() const
{
    return CPostObjects(*this, dravoTable());
}

// Not const, unlike postObjects(), because the helper receives this simulation as a modifiable
// object.
CSelectionEditing CDravoSimulation::selectionEditing()
{
    return CSelectionEditing(*this, dravoTable());
}

qint64 CDravoSimulation::createCoordinateSurface(qint64 viewId, bool interactive)
{
    return postObjects().createCoordinateSurface(viewId, interactive);
}

qint64 CDravoSimulation::createISOSurface(qint64 viewId, bool interactive)
{
    return postObjects().createISOSurface(viewId, interactive);
}

qint64 CDravoSimulation::createExtremePoint(qint64 viewId, bool interactive)
{
    return postObjects().createExtremePoint(viewId, interactive);
}

// Leaves the matching of saved displays to loadByPosition and supplies two callbacks: one creates
// a streamline non-interactively, the other loads one display into a selectable. The first
// captures by reference and is valid only during this call.
bool CDravoSimulation::loadStreamlineDisplay(const QVector<QByteArray>& displays, qint64 viewId, double version)
{
    return loadByPosition(viewId, getId(), CStreamlineSelectable::StreamlineMask, displays,
                          [&] { return createStreamline(viewId, false); },
                          [version](ISelectable* selectable, const QByteArray& display) {
                              // A selectable of another type is left untouched and reported as
                              // false.
                              auto* streamline = dynamic_cast<CStreamlineSelectable*>(selectable);
                              if (streamline)
                                  streamline->loadDispFromByteArray(display, version);
                              return streamline != nullptr;
                          });
}
