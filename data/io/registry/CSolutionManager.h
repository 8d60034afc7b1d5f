#pragma once

#include "core/DVector3D.h"
#include "core/IVector3D.h"
#include "data/solution/ISolutionRegistry.h"
#include "data/io/registry/CSimulationSolution.h"

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPair>
#include <QStringList>
#include <QVector>

class ISolution;
class IStructredSolution;
class IVariable;

// The one registry of every solution block (one flow variable on one grid
// block at one time) of every open simulation, and the one place that gives
// the values of a variable on an item at a time over an IJK range: one
// block's data, two time steps blended, several blocks packed, a variable
// derived from others, or the item's grid for variables that come from the
// grid. Every solution handed out counts one usage of its data per block and
// time step and comes back through Dispose. Registered solutions carry a
// reference count; one removed while in use is deleted when its last usage
// comes back.
class CSolutionManager : public QObject, public ISolutionRegistry
{
public:
    CSolutionManager();
    ~CSolutionManager() override;

    // Registers one variable block of a structured solution file (only scalar file variables).
    void addSolution(const qint64& simulation, const qint64& item, const qint64& variable, const QString& fileName,
                     const qint64& block, const qint64& variableIndex, const double& time, const IVector3D& dimension,
                     const IVector3D& offset, bool byteValued);
    // Registers an unstructured (CGNS) solution of the variable over the file list. With why its
    // files cannot give its values, known when it is registered, the solution reads nothing and
    // tells that reason when it is first read.
    void addUnstructredSolution(const qint64& simulation, const qint64& item, const qint64& variable,
                                const QStringList& fileNames, const QString& fileName, const qint64& fileIndex,
                                const qint64& variableIndex, const double& time, const IVector3D& dimension,
                                const IVector3D& offset, bool unused, const QString& unreadable = QString());
    // Takes ownership of a solution object under the next id (reference count 1); gives the id.
    qint64 addSolution(ISolution* solution);

    // The solution of the variable on the item (-1: all items) at the time over the IJK range;
    // null when there is none. The receiver calls Dispose once.
    ISolution* getSolution(qint64 variable, qint64 simulation, qint64 item, double time, IVector3D ijkMin,
                           IVector3D ijkMax) override;
    // The registered solution's data (initialised) with one usage added; null when not registered.
    ISolution* getSolution(qint64 solutionId);
    // Of several id triples, the one block that contains the IJK range needing the least loading
    // (later blocks win ties); all triples when no single block contains it.
    QVector<DVector3D> getBestCover(const QVector<DVector3D>& triples, const IVector3D& ijkMin,
                                    const IVector3D& ijkMax) const;
    // Whether the variable has values in the simulation.
    bool hasSolution(qint64 variable, qint64 simulation) const override;

    // Drops one reference of a solution id; deletes it when none is left and it is not in use.
    void removeSolution(qint64 solutionId);
    // Removes the variable (-1: all) from the item (-1: every item) of the simulation.
    void removeSolution(qint64 simulation, qint64 item, qint64 variable);
    // Sets the registered solution's reference count to 0 and deletes it unless in use.
    void removeSolutionReference(ISolution* solution);
    // Gives back the usage a handed-out data solution holds (from its Dispose).
    void disposeSolution(ISolution* solution) override;

    // File names of the item's solutions, each once.
    QStringList getItemSolutionNameList(qint64 simulation, qint64 item);
    // File name of a solution id; empty when not registered.
    QString getSolutionFileName(qint64 solutionId);
    // The time a solution id is registered at (-1 for values of no time step); -1 when not registered.
    double getSolutionTime(qint64 solutionId) const;
    // The simulation a solution id is registered for; -1 when not registered.
    qint64 getSolutionSimulationId(qint64 solutionId) const;
    // (minimum, maximum) time of an item (-1: all) and variable (-1: all); (-1, -1) when not registered.
    QPair<double, double> getTimeRange(qint64 simulation, qint64 item, qint64 variable) const;
    // Re-times the simulation's solutions after a reload: entries whose file is listed take the
    // time code at its position, the others are removed.
    void updateSimulationSolutions(qint64 simulation, const QStringList& fileNames,
                                   const QVector<qint64>& timeCodes);

    // The number of registered solution ids.
    int getSolutionCount() const;
    // Unregisters and destroys every solution; called before the application object goes.
    void shutdown();
    // Unregisters everything and restarts the ids; for tests.
    void reset();

private:
    // Registers the object and files the entry into the simulation's records.
    void file(qint64 simulation, qint64 item, qint64 variable, ISolution* solution, const IVector3D& dimension,
              const IVector3D& offset, double time);
    // Whether the variable may be registered: known, a file variable and scalar.
    bool isRegistrable(qint64 variable) const;
    // The registered object of an id initialised, its source with one usage added; null without one.
    ISolution* take(qint64 solutionId);
    // The solution of the variable on the item before the item's placement is applied.
    ISolution* solutionOf(qint64 variable, qint64 simulation, qint64 item, double time, const IVector3D& ijkMin,
                          const IVector3D& ijkMax);
    // A solution of a coordinate variable on a placed item becomes the coordinate of the item's
    // placed grid; any other solution is given back as it is.
    ISolution* placed(const IVariable* variable, ISolution* solution, qint64 simulation, qint64 item,
                      double time) const;
    // The source solution a derived variable's reference gives, or null.
    IStructredSolution* reference(qint64 variable, qint64 simulation, qint64 item, double time,
                                  const IVector3D& ijkMin, const IVector3D& ijkMax);
    // Removes the id from the maps and deletes its object.
    void erase(qint64 solutionId);
    // Where a solution id is filed: the position of its simulation's record, its series and its
    // place in the series; false when it is filed nowhere.
    bool findFiled(qint64 solutionId, int& simulation, const CInnerGrid*& series, int& at) const;
    CSimulationSolution* findSimulation(qint64 simulation);
    const CSimulationSolution* findSimulation(qint64 simulation) const;
    void clearAll();

    mutable QRecursiveMutex m_Mutex;
    CKeyedRecords<CSimulationSolution> m_Simulations;
    qint64 m_nCounter = 1;
    QMap<qint64, ISolution*> m_Solutions;
    QMap<qint64, qint64> m_ReferenceCounts;
};

// The solution manager of the process.
CSolutionManager* SolutionManager();
