#pragma once

#include "core/CTransform.h"
#include "core/DVector3D.h"
#include "core/IVector3D.h"
#include "data/grid/IGridRegistry.h"
#include "data/io/registry/CSimulationGrid.h"

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <QVector>

class CFlippedGrid;
class CTransformGrid;
class IGrid;

// The one registry of every grid block shown by any item of any open
// simulation, keyed by simulation, item, block and time. Items register the
// blocks of their grid files; everything else keeps grid ids and asks for
// the grid of an item at a time, receiving a view (one block, two time steps
// blended, several blocks packed, each moved by its placement and with
// reversed directions) that counts one usage of its data and comes back
// through Dispose. A grid id that is flipped or placed owns a flip view over
// its data grid and a transform view over the flip view (made at the first
// flip or placement other than the identity: until then both would pass every
// request through); duplicates share the data. Views and data of a removed id
// that may still be held are kept until their data's last usage comes back.
class CGridManager : public QObject, public IGridRegistry
{
public:
    CGridManager();
    ~CGridManager() override;

    // Registers one block of a structured grid file; gives its grid id.
    qint64 addGrid(const qint64& simulation, const qint64& item, const qint64& inner, const QString& fileName,
                   const qint64& block, const double& time, const IVector3D& dimension, const IVector3D& offset);
    // Registers an unstructured grid file (block 0); gives its grid id.
    qint64 addUnsGrid(const qint64& simulation, const qint64& item, const qint64& inner, const QString& fileName,
                      const IVector3D& dimension, const IVector3D& offset, const double& time);
    // Takes ownership of a grid object and gives it ids and views, outside any time series.
    qint64 addGrid(IGrid* grid);
    // Registers a duplicate sharing the data, placed by the transform after the source's
    // placement; -1 when the grid id is not registered.
    qint64 addGrid(qint64 gridId, CTransform transform);
    // Duplicates the item's grids at the time into the same blocks at the new time.
    void duplicateGrid(qint64 simulation, qint64 item, double time, CTransform transform, double newTime);
    // Duplicates the source item's static grids into the target item.
    void duplicateGrid(qint64 simulation, qint64 sourceItem, qint64 targetItem);
    // Unregisters one grid id.
    void removeGrid(qint64 gridId);
    // Unregisters the grids of an item (-1: every item) registered with the inner id (-1: all).
    void removeGrid(qint64 simulation, qint64 item, qint64 inner);

    // Sets the placement of every grid of the item.
    void setGridTransform(qint64 simulation, qint64 item, const CTransform& transform);
    // Sets the placement of one grid id.
    void setGridTransform(qint64 gridId, const CTransform& transform);
    // Composes the transform after the current placement of every grid of the item.
    void appendGridTransform(qint64 simulation, qint64 item, const CTransform& transform);
    // Composes the transform after the current placement of one grid id.
    void appendGridTransform(qint64 gridId, const CTransform& transform);
    // Toggles the reversal of one index direction (0 I, 1 J, 2 K) of every grid of the item.
    void flipGridDirection(qint64 simulation, qint64 item, qint64 direction);
    // Toggles the reversal of one index direction of one grid id.
    void flipGridDirection(qint64 gridId, qint64 direction);

    // The item's grid at the time (inner -1: any), unmoved when all its blocks share one
    // placement (see getTransform); null when there is none. The receiver calls Dispose once.
    IGrid* getGrid(qint64 simulation, qint64 item, qint64 inner, double time);
    // The item's grid at the time with every block moved by its own placement; null when none.
    IGrid* getTransformGrid(qint64 simulation, qint64 item, double time);
    // The source grid of the id's flip view, initialised, with one usage added; null when none.
    IGrid* getGrid(qint64 gridId) override;
    // The source grid of the id's transform view, initialised, with one usage added; null when none.
    IGrid* getTransformGrid(qint64 gridId);
    // The placement the caller applies to what getGrid gives for the item at the time.
    CTransform getTransform(qint64 simulation, qint64 item, double time);
    // Whether some grid of the item at the time is moved by its placement.
    bool isPlaced(qint64 simulation, qint64 item, double time) const;
    // The placement of a grid id; the identity when it is not registered.
    CTransform getTransform(qint64 gridId) const;
    // Whether every grid named in the triples has the same placement.
    bool isSameTransform(const QVector<DVector3D>& triples) const;

    // File names of all grids of the item, blocks in order, each block's series in time order.
    QStringList getItemGridNameList(qint64 simulation, qint64 item);
    // File name of one grid; empty when not registered.
    QString getGridFileName(qint64 gridId);
    // The simulation a grid id is registered for; -1 when not registered.
    qint64 getGridSimulationId(qint64 gridId) const;
    // (minimum, maximum) time of an item (-1: the simulation); (-1, -1) when not registered.
    QPair<double, double> getItemTimeRange(qint64 simulation, qint64 item) const;
    // The id triples of the item (-1: all) at the time; empty when not registered.
    QVector<DVector3D> getGridIdList(qint64 simulation, qint64 item, qint64 inner, double time, bool exact) const;
    // The same with each triple holding the block's position (position, 0, 0) instead of ids.
    QVector<DVector3D> getInnerGridIdList(qint64 simulation, qint64 item, qint64 inner, double time,
                                          bool exact) const;

    // Gives back the usage a handed-out grid holds (from Dispose of data grids).
    void disposeGrid(IGrid* grid) override;
    // Re-times the simulation's grids after a reload: entries whose file is listed take the time
    // code at its position, the others are unregistered.
    void updateSimulationGrids(qint64 simulation, const QStringList& fileNames, const QVector<qint64>& timeCodes);

    // The number of grid ids registered (duplicates included).
    int getGridCount() const;
    // The number of removed views and data grids kept until their data's last usage comes back.
    int getParkedCount() const;
    // Unregisters and destroys every grid and view; called before the application object goes.
    void shutdown();
    // Unregisters everything and restarts the ids; for tests.
    void reset();

private:
    struct SParked
    {
        qint64 memoryItemId = -1;
        QVector<IGrid*> objects; // deleted in order
    };
    // A grid id: its data grid (shared by duplicates) and its views, both or neither.
    struct SGridEntry
    {
        IGrid* data = nullptr;
        CFlippedGrid* flip = nullptr;
        CTransformGrid* transform = nullptr;
        qint64 dataKey = -1;
    };
    // A data grid and the number of grid ids that share it.
    struct SDataEntry
    {
        IGrid* grid = nullptr;
        qint64 shares = 0;
    };

    // Gives a new grid object its ids and views.
    qint64 registerGrid(IGrid* grid);
    // The simulation's record, appended when absent.
    CSimulationGrid& simulationRecord(qint64 simulation);
    // The simulation's record, or null.
    CSimulationGrid* findSimulation(qint64 simulation);
    const CSimulationGrid* findSimulation(qint64 simulation) const;
    // Unregisters ids (from records that already dropped them).
    void unregister(const QVector<qint64>& gridIds);
    // Takes the view's source grid with one usage added (initialising it first); null without view.
    IGrid* takeSource(IGrid* view);
    // What stands for the id's flip view (placed: its transform view): the view, or the data
    // grid while the id has none; null when the id is not registered.
    IGrid* flipTop(qint64 gridId) const;
    IGrid* placedTop(qint64 gridId) const;
    // The placement of an entry.
    static const CTransform& placementOf(const SGridEntry& entry);
    // Gives the entry of the id its views when it has none yet.
    static void makeViews(qint64 gridId, SGridEntry& entry);
    // Every grid id of the item (all blocks, all times).
    QVector<qint64> itemGridIds(qint64 simulation, qint64 item) const;
    // Deletes the objects, or keeps them until the memory item's usage is 0.
    void park(qint64 memoryItemId, const QVector<IGrid*>& objects);
    // Deletes parked objects whose data are no longer used.
    void releaseParked();
    // Unregisters everything.
    void clearAll();

    mutable QRecursiveMutex m_Mutex;
    CKeyedRecords<CSimulationGrid> m_Simulations;
    qint64 m_nCounter = 1;
    QMap<qint64, SGridEntry> m_Grids;
    QMap<qint64, SDataEntry> m_DataGrids;
    QVector<SParked> m_Parked;
};

// The grid manager of the process.
CGridManager* GridManager();
