// CPlot3DSimulation: the display state of a view, its backup, and the post
// objects (coordinate surfaces, iso-surfaces, extreme points).

#include "modules/plot3d/model/CPlot3DSimulation.h"

#include "framework/CDebugger.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "modules/common/CPostObjects.h"
#include "modules/common/CSelectionEditing.h"
#include "modules/common/ViewDisplayBytes.h"
#include "modules/plot3d/model/Plot3DItemTypes.h"
#include "modules/plot3d/model/Plot3DMasks.h"

namespace
{
using namespace Plot3DMask;

// The table is built on the first call and then shared by all PLOT3D simulations for the rest of
// the run, so nothing that belongs to one simulation may go in it. The post objects and the
// selection editing both work from it, which keeps their view of the masks the same.
const SPostProcessingTable& plot3dTable()
{
    static const SPostProcessingTable table = [] {
        SPostProcessingTable t;
        t.displayItemTypes = {PLOT3DItemTypeBlock};
        t.coordinateSurfaceMask = CoordinateSurfaces;
        t.isoSurfaceMask = ISOSurfaces;
        t.extremePointMask = ExtremePoints;
        t.subjectItemType = PLOT3DItemTypeBlock;
        t.subjectItemMask = Blocks;
        t.extremeSubjectMasks = {Blocks, Surfaces, CoordinateSurfaces};
        // No dock edits a block or a face: Modify stays grey for them.
        t.noEditMasks = {Faces, Blocks};
        // getSelectedItemsSelectables sums this list as well, so a mask added here also widens
        // what that method returns.
        t.itemMasks = {Blocks};
        t.itemDeleteOrder = {Blocks};
        t.duplicableMasks = {Surfaces, ISOSurfaces, CoordinateSurfaces, ExtremePoints};
        t.transformableMasks = {Blocks};
        t.adjacencyMask = Faces;
        t.surfaceDuplicateMask = Surfaces;
        return t;
    }();
    return table;
}
} // namespace

// A helper is made for each call and not kept as a member, so callers hold no state between two
// calls.
CPostObjects CPlot3DSimulation::postObjects() const
{
    return CPostObjects(*this, plot3dTable());
}

// Not const, because the editing helper changes the simulation. The can... questions below go
// through it too and are therefore not const either.
CSelectionEditing CPlot3DSimulation::selectionEditing()
{
    return CSelectionEditing(*this, plot3dTable());
}

// View -1 stands for no live view and gets the display bytes already stored. Other ids are
// captured from the view as it is now. The false passed to the writer is the same as in
// loadDispFromByteArray; change the two together.
QByteArray CPlot3DSimulation::saveDispToByteArray(qint64 viewId) const
{
    if (viewId == -1)
        return getSavedDisplayByteArray();
    return writeViewDisplay(postObjects().saveDisplay(viewId), false);
}

bool CPlot3DSimulation::loadDispFromByteArray(const QByteArray& bytes, qint64 viewId, double version)
{
    // Having no display bytes is a success, and the view stays as it is.
    if (bytes.isEmpty())
        return true;
    // Everything is read first: damaged bytes change nothing in the view and fail the load.
    SViewDisplay display;
    if (!parseViewDisplay(bytes, false, &display)) {
        Debugger()->Debug(QStringLiteral("Simulation %1: damaged display bytes are not applied").arg(getId()));
        return false;
    }
    // The bytes name the simulation they were written for as this one, of whichever run.
    const CReadScope scope(getId());
    // The scope above lives until this call has returned, so it covers the whole load.
    return postObjects().loadDisplay(display, viewId, version);
}

// Backup and restore both derive their path from getDirectory(). The restore finds the backup only
// while the directory stays the same between the two calls.
void CPlot3DSimulation::backupDisplayToFile(qint64 viewId) const
{
    CPostObjects::backupView(*this, CPostObjects::backupPath(getDirectory()), viewId);
}

bool CPlot3DSimulation::restoreDisplayFromFile(qint64 viewId)
{
    return CPostObjects::restoreView(*this, CPostObjects::backupPath(getDirectory()), viewId);
}

// Selection and highlighting follow one shared preference, so they are switched on and off
// together.
bool CPlot3DSimulation::allowSelection() const
{
    return Preferences()->m_bHighlightSelectInAnalyze;
}

bool CPlot3DSimulation::allowHighlight() const
{
    return Preferences()->m_bHighlightSelectInAnalyze;
}

qint64 CPlot3DSimulation::createCoordinateSurface(qint64 viewId, bool setUp)
{
    return postObjects().createCoordinateSurface(viewId, setUp);
}

qint64 CPlot3DSimulation::createISOSurface(qint64 viewId, bool setUp)
{
    return postObjects().createISOSurface(viewId, setUp);
}

qint64 CPlot3DSimulation::createExtremePoint(qint64 viewId, bool setUp)
{
    return postObjects().createExtremePoint(viewId, setUp);
}

// ---------------------------------------------------------------- editing

void CPlot3DSimulation::selectAdjacent(qint64 viewId)
{
    selectionEditing().selectAdjacent(viewId);
}

void CPlot3DSimulation::editSelected(qint64 viewId)
{
    selectionEditing().edit(viewId);
}

bool CPlot3DSimulation::canEditSelected(qint64 viewId)
{
    return selectionEditing().canEdit(viewId);
}

bool CPlot3DSimulation::canDeleteSelected(qint64 viewId)
{
    return selectionEditing().canDelete(viewId);
}

// The result is limited to this simulation and to the item masks. Blocks are the one item mask, so
// selected faces, surfaces and post objects are left out.
QVector<ISelectable*> CPlot3DSimulation::getSelectedItemsSelectables(qint64 viewId) const
{
    return SelectableManager()->getSelectedSelectableList(viewId, getId(), getListSum(plot3dTable().itemMasks));
}

void CPlot3DSimulation::deleteSelected(qint64 viewId)
{
    selectionEditing().deleteSelected(viewId);
}

void CPlot3DSimulation::duplicateSelected(qint64 viewId)
{
    selectionEditing().duplicateSelected(viewId);
}

// Works on the Surfaces mask alone, whatever else is selected in the view, unlike
// duplicateSelected, which passes no mask.
void CPlot3DSimulation::duplicateSelectedSurfaces(qint64 viewId)
{
    selectionEditing().duplicateSelectables(viewId, Surfaces);
}

bool CPlot3DSimulation::canDuplicateSelected(qint64 viewId)
{
    return selectionEditing().canDuplicate(viewId);
}

bool CPlot3DSimulation::canTransformSelected(qint64 viewId)
{
    return selectionEditing().canTransform(viewId);
}

// The selectables come from the caller, while canTransformSelected judges the view's selection.
// The caller has to hand in the selection it asked about for that answer to apply.
void CPlot3DSimulation::transformSelected(const QVector<ISelectable*>& selectables, const CTransform& transform,
                                          bool compose)
{
    selectionEditing().transform(selectables, transform, compose);
}
