#pragma once

#include <QHash>
#include <QSet>
#include <QVector>

class IDrawable;

// Program-wide index of the drawables by view and simulation. It owns none:
// each drawable registers itself when constructed and unregisters before it
// is destroyed.
class CDrawableManager
{
public:
    CDrawableManager() = default;
    virtual ~CDrawableManager() = default;
    CDrawableManager(const CDrawableManager&) = delete;
    CDrawableManager& operator=(const CDrawableManager&) = delete;

    // Registers a drawable under a view and a simulation.
    void addDrawable(qint64 nViewId, qint64 nSimulationId, IDrawable* pDrawable);
    // Unregisters a drawable; one that no list holds (never added, or removed already) changes
    // nothing, not even the scene's revision. The lists drop it at the next other call (removals
    // in a row, as when a simulation closes, cost one pass together).
    void removeDrawable(IDrawable* pDrawable);
    // Whether any list holds the drawable (one whose removal is not made yet included).
    bool lists(const IDrawable* pDrawable) const { return m_nEntryCount.contains(pDrawable); }
    // Moves a drawable to another view, under its own simulation id.
    void moveDrawable(IDrawable* pDrawable, qint64 nViewId);

    // The drawables of a simulation in a view (all of the view for simulation -1);
    // valid until the next change of the manager.
    const QVector<IDrawable*>& getDrawableItems(qint64 nViewId, qint64 nSimulationId) const;
    // The ids of the drawables of a simulation in a view (empty for simulation -1).
    const QVector<qint64>& getDrawableItemsId(qint64 nViewId, qint64 nSimulationId) const;
    // The drawable with that id among those of a simulation in a view, or null.
    IDrawable* getDrawable(qint64 nViewId, qint64 nSimulationId, qint64 nDrawableId) const;
    // The first registered drawable with that id, or null.
    IDrawable* getDrawable(qint64 nDrawableId) const;
    // Every drawable whose scalar or vector variable is that variable.
    QVector<IDrawable*> getVariableDrawables(qint64 nVariableId) const;
    // Every drawable of a simulation, in every view.
    QVector<IDrawable*> getSimulationDrawables(qint64 nSimulationId) const;
    // Marks every drawable of a view (of all views for -1) out of date.
    void refreshDrawables(qint64 nViewId);

    // Forgets every registration (tests).
    void reset();

private:
    // Positions of the view and of the simulation within it, -1 when absent.
    int viewIndex(qint64 nViewId) const;
    int simulationIndex(int viewIndex, qint64 nSimulationId) const;
    // Takes the drawables of the removals not yet made out of the lists, as removing each in
    // turn would.
    void flushRemovals() const;
    // Counts one entry of the drawable less.
    void dropEntry(const IDrawable* pDrawable) const;

    const QVector<IDrawable*> m_pEmptyDrawableList;
    const QVector<qint64> m_nEmptyIdList;
    // Mutable: a query first makes the removals not yet made.
    mutable QVector<qint64> m_nViewIdList;
    mutable QVector<QVector<IDrawable*>> m_pViewDrawableList;
    // The drawables of each view's list, for telling whether one is there.
    mutable QVector<QSet<IDrawable*>> m_ViewDrawableSet;
    mutable QVector<QVector<qint64>> m_nViewSimulationIdList;
    mutable QVector<QVector<QVector<IDrawable*>>> m_pSimulationDrawableList;
    mutable QVector<QVector<QVector<qint64>>> m_nSimulationDrawableIdList;
    mutable QVector<qint64> m_nDrawableIdList;
    mutable QVector<IDrawable*> m_pDrawableList;
    // Drawables removed since the lists were last brought up to date, in order.
    mutable QVector<IDrawable*> m_pRemovedList;
    // The entries of each drawable the lists hold, in the simulations' and the program-wide lists.
    mutable QHash<const IDrawable*, int> m_nEntryCount;
};

// The one drawable manager of the program.
CDrawableManager* DrawableManager();
