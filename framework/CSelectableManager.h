#pragma once

#include "core/DVector3D.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QSet>
#include <QVarLengthArray>
#include <QVector>

#include <functional>

class IItemPanel;
class ISelectable;

// Registry of the live selectables by view, simulation and id, with filtered
// lists and summaries over them, the selection operations and the selection
// identification bytes. It owns no selectable.
class CSelectableManager : public QObject
{
    Q_OBJECT

public:
    CSelectableManager();
    ~CSelectableManager() override;

    // Registers a selectable under its view, simulation and id (a view id of -1 is refused).
    void addSelectable(ISelectable* selectable);
    // Unregisters a selectable from every view; with deleteLater also invalidates and deletes it later.
    void removeSelectable(ISelectable* selectable, bool deleteLater);
    // Unregisters the selectables still registered at their turn, each announced in order as
    // removeSelectable does. The lists lose them all in one pass when next read.
    void removeSelectables(const QVector<ISelectable*>& selectables, bool deleteLater);
    // While one of these lives, the items panels keep the entries of removed selectables in their
    // trees (out of their lists) and take them out together when the outermost one ends.
    class CEntryRemovals
    {
    public:
        CEntryRemovals();
        ~CEntryRemovals();
        CEntryRemovals(const CEntryRemovals&) = delete;
        CEntryRemovals& operator=(const CEntryRemovals&) = delete;
    };
    // While one of these lives, the items panels list the selectables registered meanwhile together
    // when the outermost one ends (a load of many), in the trees that listing them one by one makes.
    class CEntryAdditions
    {
    public:
        CEntryAdditions();
        ~CEntryAdditions();
        CEntryAdditions(const CEntryAdditions&) = delete;
        CEntryAdditions& operator=(const CEntryAdditions&) = delete;
    };
    // Moves a registered selectable to another view.
    void moveSelectable(ISelectable* selectable, qint64 viewId);
    // Tells the items panel and the listeners that the selectable changed.
    void updateSelectable(ISelectable* selectable);
    // Tells the items panel that the selectable's highlight changed.
    void highlightChanged(ISelectable* selectable);
    // Whether the selectable is registered under any view.
    bool isFound(ISelectable* selectable) const;
    // Files a registered selectable under the item id it has now (its item id changed).
    void itemIdChanged(ISelectable* selectable);

    // The registered selectable with that id (view -1: every view; simulation -1: every simulation), or null.
    ISelectable* getSelectable(qint64 viewId, qint64 simulationId, qint64 selectableId) const;
    // The id of each selectable, same order.
    QVector<qint64> convertSelectableToId(const QVector<ISelectable*>& selectables) const;
    // The registered selectable of each id (null for unknown ids), same order.
    QVector<ISelectable*> convertIdToSelectable(const QVector<qint64>& selectableIds) const;
    // The distinct masks of the selectables, in order of first appearance.
    QVector<qint64> getSelectableMaskList(const QVector<ISelectable*>& selectables) const;
    // The mask itself, or for -2 the current mask of the simulation's module (-1 when there is none).
    qint64 getUsedMask(qint64 simulationId, qint64 mask) const;

    // The view's selectables in registration order (the registry's own list).
    QVector<ISelectable*>& getAllViewSelectableList(qint64 viewId);
    // The selectables of a simulation in a view (simulation -1: the view's list; the registry's own list).
    QVector<ISelectable*>& getAllSimulationSelectableList(qint64 viewId, qint64 simulationId);
    // The selectables of the list that pass the mask filter.
    QVector<ISelectable*> getSelectableList(const QVector<ISelectable*>& selectables, qint64 mask) const;
    // The registered selectables of a view and simulation that pass the mask filter on their mask or base mask.
    QVector<ISelectable*> getSelectableList(qint64 viewId, qint64 simulationId, qint64 mask, bool useBaseMask);
    // The selectables that visible drawables of the view stand for.
    QVector<ISelectable*> getVisibleSelectableList(qint64 viewId, qint64 simulationId, qint64 mask);
    // The selected selectables within the mask.
    QVector<ISelectable*> getSelectedSelectableList(qint64 viewId, qint64 simulationId, qint64 mask);
    // Hands the selected selectables within the mask, in that list's order, to take until it
    // answers true; whether it did.
    bool findSelected(qint64 viewId, qint64 simulationId, qint64 mask, const std::function<bool(ISelectable*)>& take);
    // The selectables of one item (item -1: of no item) that pass the mask filter.
    QVector<ISelectable*> getItemSelectableList(qint64 viewId, qint64 simulationId, qint64 itemId, qint64 mask);
    // The selectables attached to one data filter.
    QVector<ISelectable*> getDataFilterSelectableList(qint64 viewId, qint64 simulationId, qint64 dataFilterId);

    // The union of the selectables' colormap ranges (minimum in x, maximum in y).
    QPointF getSelectableRange(const QVector<ISelectable*>& selectables, bool dataRange) const;
    // The componentwise minimum of the registered selectables' coordinate boxes.
    DVector3D getSelectableMinXYZ(const QVector<qint64>& selectableIds) const;
    // The componentwise maximum of the registered selectables' coordinate boxes.
    DVector3D getSelectableMaxXYZ(const QVector<qint64>& selectableIds) const;
    // The distinct variables the selectables show.
    QVector<qint64> getSelectableVariableIdList(const QVector<ISelectable*>& selectables) const;
    // The union of the value ranges of the variables the selectables show.
    QPointF getSelectableVariableRange(qint64 viewId, qint64 simulationId,
                                       const QVector<ISelectable*>& selectables) const;

    // Selects the selectables of visible drawables within the module's current mask.
    void selectAll(qint64 viewId, qint64 simulationId);
    // Deselects every selectable of the simulation in the view.
    void deselectAll(qint64 viewId, qint64 simulationId);
    // Inverts the selection of the selectables of visible drawables within the module's current mask.
    void toggleAll(qint64 viewId, qint64 simulationId);
    // Makes one selectable the only selected one of the simulation in the view.
    void selectOnly(qint64 viewId, qint64 simulationId, ISelectable* selectable);
    // Makes the listed selectables the only selected ones of the simulation in the view.
    void selectOnly(qint64 viewId, qint64 simulationId, const QVector<ISelectable*>& selectables);
    // Selects only the main selectables of the listed items.
    void selectOnly(qint64 viewId, qint64 simulationId, const QVector<qint64>& itemIds);

    // Bytes that name the selectables by what they are, so they are found again after a reopen.
    QByteArray saveSelectableIdentification(const QVector<qint64>& selectableIds) const;
    // The ids of the selectables of the view and simulation that the bytes name.
    QVector<qint64> getSelectableFromIdentification(const QByteArray& bytes, qint64 viewId, qint64 simulationId);
    // The ids of the selectables the bytes name, with each stored view id mapped to a new one.
    QVector<qint64> getSelectableFromIdentification(const QByteArray& bytes, const QVector<qint64>& oldViewIds,
                                                    const QVector<qint64>& newViewIds);

    // Forgets every registration (the items own the selectables); called
    // before the application object goes.
    void shutdown();
    // Forgets every registration; for tests.
    void reset();

signals:
    void SignalSelectableCreated(ISelectable* pSelectable);
    void SignalSelectableMaskChanged(ISelectable* pSelectable);
    void SignalSelectableDeleted(ISelectable* pSelectable);
    // Selectables removed together are about to go (each is still announced by
    // SignalSelectableDeleted after): one that keeps many of them lets them go at once.
    void SignalSelectablesGoing(const QVector<ISelectable*>& pSelectableList);
    void SignalSelectableDoubleClicked(ISelectable* pSelectable);
    void SignalSelectableDoubleClicked(QVector<ISelectable*> pSelectableList);
    void SignalUpdateSelectable(ISelectable* pSelectable);
    void SignalSelectableDisplayOnNodes(ISelectable* pSelectable);
    // Many selectables were removed for deletion (a delete of many items, a close, an undo or
    // redo that replaced the model) and the last of them is gone: a time to give memory back.
    void SignalManySelectablesGone();

private:
    // Position of a view, -1 when it is not registered.
    int viewIndex(qint64 viewId) const;
    // Position of a simulation within a view, -1 when absent.
    int simulationIndex(int viewIndex, qint64 simulationId) const;
    // The ids to visit for a view argument: every registered view for -1, else the view itself.
    QVector<qint64> viewsToVisit(qint64 viewId) const;
    // A list query's results over every registered view, joined in view order.
    template <class Query> QVector<ISelectable*> joinViews(Query query);
    // Redraws the view and brings its items panel's selection up to date.
    void announceSelection(qint64 viewId, qint64 simulationId);
    // Reads identification bytes; the view and simulation of each entry come from resolve.
    template <class Resolve> QVector<qint64> readIdentification(const QByteArray& bytes, Resolve resolve);

    QVector<ISelectable*> m_pEmptySelectableList;
    QVector<qint64> m_nViewIdList;
    QVector<QVector<ISelectable*>> m_pSelectableList;
    QVector<QVector<qint64>> m_nSelectableIdList;
    QVector<QVector<qint64>> m_nSimulationIdList;
    QVector<QVector<QVector<ISelectable*>>> m_pSimulationSelectableList;
    // How many view lists hold each selectable: a registration check without walking the lists.
    QHash<const ISelectable*, int> m_nRegisteredCount;
    // The selectables of one item of a simulation in a view, in the order of the simulation's
    // list (ascending id), and where each selectable is filed: the per-item look-up reads them
    // without walking the simulation's list.
    struct SItemKey
    {
        qint64 viewId;
        qint64 simulationId;
        qint64 itemId;
        bool operator==(const SItemKey& other) const
        {
            return viewId == other.viewId && simulationId == other.simulationId && itemId == other.itemId;
        }
    };
    friend uint qHash(const SItemKey& key, uint seed);
    QHash<SItemKey, QVector<ISelectable*>> m_ItemSelectables;
    // The keys each selectable is filed under, in filing order; nearly always one, held in place.
    using SItemKeys = QVarLengthArray<SItemKey, 1>;
    QHash<const ISelectable*, SItemKeys> m_ItemKeys;
    // Files the selectable under its item in a view (after the selectables of its id), or takes it out.
    void fileUnderItem(ISelectable* selectable, qint64 viewId);
    void unfileFromItem(ISelectable* selectable, qint64 viewId);
    // Forgets the selectable's registration and files it for taking out of the lists.
    void unregister(ISelectable* selectable);
    // Takes the unregistered selectables out of every list, the others keeping their order.
    void takeOutUnlisted();
    // Holds a panel's entry removals while removals go together.
    void holdPanel(IItemPanel* panel);
    int m_nEntryRemovalDepth = 0;
    QVector<QPointer<IItemPanel>> m_HeldPanels;
    // Holds a panel's entry additions while additions go together.
    void holdAddingPanel(IItemPanel* panel);
    // Ends the hold of the panels held (hold is the panel's hold of that kind).
    static void letPanelsGo(QVector<QPointer<IItemPanel>>& panels, void (IItemPanel::*hold)(bool));
    int m_nEntryAdditionDepth = 0;
    QVector<QPointer<IItemPanel>> m_AddingPanels;
    // Unregistered selectables still in the view and simulation lists (never read through).
    QVector<const ISelectable*> m_Unlisted;
    // Invalidates the selectables and deletes them later, in order; those removed while entry
    // removals go together are deleted by one posted event.
    void disposeLater(const QVector<ISelectable*>& going);
    // What deletes the selectables removed together, while more may join it (null when none may).
    QObject* m_pOpenDisposal = nullptr;
    friend class CSelectableDisposal;
    // Counts selectables removed for deletion; once many went in one turn of the event loop,
    // announces when the last of them is gone (last: what was posted for deletion last).
    void countGoing(int count, QObject* last);
    int m_nGoingCount = 0;
    QPointer<QObject> m_pLastGoing;
    bool m_bGoneCheckQueued = false;

public:
    // How many selectables removed for deletion in one turn of the event loop are many.
    static constexpr int ManySelectablesGoing = 1000;
};

// The program's selectable registry.
CSelectableManager* SelectableManager();
