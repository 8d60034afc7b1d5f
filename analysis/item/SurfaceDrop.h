#pragma once

#include "analysis/filter/DataFilterType.h"

#include <QVector>

class CAnalyzeItem;
class CDataFilter;
class QMimeData;

// What a surface drop needs of the surface filter kinds (flux, force
// distribution, force integration) beyond the filter base: making a listed
// filter for a simulation and view, giving it a surface as subject,
// recomputing its samples, its drawing and its force variables. The items
// reach the kinds only through this; a kind that is not plugged in makes no
// filter, and the other steps do nothing.
class ISurfaceFilterSteps
{
public:
    virtual ~ISurfaceFilterSteps() = default;

    // A new listed filter of the kind for the simulation and view; null when it cannot be made.
    virtual CDataFilter* createFilter(DataFilterType_e type, qint64 simulationId, qint64 viewId);
    // Adds the surface to the filter's subjects once; no recomputation.
    virtual void addSubjectId(CDataFilter* filter, qint64 selectableId);
    // Recomputes the filter's samples from its subjects.
    virtual void updateBaseSamples(CDataFilter* filter);
    // Updates the filter's drawing in the 3-D view.
    virtual void update3DDisplay(CDataFilter* filter);
    // The force variable ids the filter was last given; empty when none.
    virtual QVector<qint64> getForceDataIdList(const CDataFilter* filter) const;
    // Gives the filter its force variable ids.
    virtual void setForceDataIdList(CDataFilter* filter, const QVector<qint64>& dataIds);
};

// The steps in use: the installed ones, else the base (filters from the filter list's registered constructors).
ISurfaceFilterSteps& SurfaceFilterSteps();
// Installs steps (not owned); null goes back to the base.
void setSurfaceFilterSteps(ISurfaceFilterSteps* steps);

// The selectables of an items-panel drag that carry the bool parameter
// ("CanIntegrateScalar", "CanIntegrateForce"), in drag order; empty for any
// other or damaged data.
QVector<qint64> getDraggedSurfaceIdList(const QMimeData* mimeData, const char* parameter);

// Whether an items-panel drag holds a selectable that carries the parameter; when it holds
// selectables but none that does, the status line says why the drop is refused.
bool takesSurfaceDrag(const QMimeData* mimeData, const char* parameter);

// Adds surfaces to a table item: per simulation and view one filter of the
// type, shared by all its surfaces and reused by later drops; a new filter
// gets a data source with all its data ids. Each touched filter is
// recomputed once at the end.
void addSurfacesToTableItem(CAnalyzeItem* item, const QVector<qint64>& selectableIds, DataFilterType_e type,
                            const char* parameter);
