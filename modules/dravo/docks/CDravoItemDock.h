#pragma once

#include "modules/common/CSelectedObjects.h"
#include "ui/docks/CDockWidget.h"

#include <QTimer>
#include <QVector>

#include <functional>

class CDravoSimulation;
class CItem;
class QCloseEvent;
class QTableWidget;
class QTableWidgetItem;

// One object an item dock shows: an item and, for a part of a zone (a boundary
// condition, an envelope), the part's id (-1 for a whole item).
struct SDockObject
{
    qint64 itemId = -1;
    qint64 partId = -1;

    bool operator==(const SDockObject& other) const { return itemId == other.itemId && partId == other.partId; }
    bool operator!=(const SDockObject& other) const { return !(*this == other); }
};

inline uint qHash(const SDockObject& object, uint seed = 0)
{
    return qHash(qMakePair(object.itemId, object.partId), seed);
}

// The frame the Dravo item docks share: the dock shows objects of one
// simulation at a time (the active one), keeps the last selection made in
// each simulation until it is hidden while showing it, opens on a double
// click, follows the selected objects of its kind while it is shown (a single
// one, or, for a dock that edits several at once, a selection of its kind
// alone), forgets deleted objects and loads its widgets under a guard that keeps its
// own editors from writing back. While it edits objects other than the
// selection its title says so.
class CDravoItemDock : public CDockWidget
{
    Q_OBJECT

public:
    explicit CDravoItemDock(QWidget* parent = nullptr);
    ~CDravoItemDock() override;

    // The simulation whose objects the dock shows (-1: none).
    qint64 getSimulationId() const { return m_nSimulationId; }
    // The objects shown, in selection order.
    const QVector<SDockObject>& getSelection() const { return m_Selection; }
    // The item ids of the selection, in order.
    QVector<qint64> getSelectedItemIds() const;
    // The dock's simulation when it exists and is a Dravo simulation; null otherwise.
    CDravoSimulation* getSimulation() const;
    // Whether the dock is writing into its own widgets.
    bool getIsLoading() const { return m_bLoading; }

    // Switches to a simulation: its stored selection (none when it has none), loaded;
    // the dock is available, and may stay shown, only for a Dravo simulation.
    virtual void setSimulationId(qint64 simulationId);
    // Follows the active simulation; the view is not used.
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;
    // Forgets the current simulation's stored selection, shows nothing and hides.
    void hideDock() override;

    // Empties the widgets (under the guard) and shows the not-selected state.
    virtual void clearData() = 0;
    // Copies the selection into the widgets.
    virtual void updateData() = 0;
    // Sets the title from the selection.
    virtual void refreshTitle() = 0;

    // The Dravo simulation with the id; null when there is none or it belongs to another module.
    static CDravoSimulation* findDravoSimulation(qint64 simulationId);

protected:
    // A closed simulation it edits is let go: a new one given its id is shown anew.
    void forgetSimulation(qint64 simulationId) override;

public slots:
    // While the dock is shown it takes a single selected object of its kind as what it edits,
    // and, when it edits several at once, the selected objects when the selection holds nothing
    // else; any other selection leaves it as it is, its title marked while objects of its kind
    // other than those it edits are selected.
    void SlotSelectionChanged(QVector<ISelectable*> selection) override;

protected:
    // Sets the loading guard for its lifetime and puts back the state it found.
    class CLoadingGuard
    {
    public:
        explicit CLoadingGuard(CDravoItemDock* dock) : m_pDock(dock), m_bWas(dock->m_bLoading)
        {
            dock->m_bLoading = true;
        }
        ~CLoadingGuard() { m_pDock->m_bLoading = m_bWas; }
        CLoadingGuard(const CLoadingGuard&) = delete;
        CLoadingGuard& operator=(const CLoadingGuard&) = delete;

    private:
        CDravoItemDock* m_pDock;
        bool m_bWas;
    };

    // What opening on objects did.
    enum OpenResult_e
    {
        OpenRefused = 0,  // nothing: unavailable, no objects or no Dravo simulation
        OpenLoaded = 1,   // a new selection, loaded
        OpenUnchanged = 2 // the selection shown already
    };
    // Opens the dock on objects of a simulation: the other docks close, the objects become
    // that simulation's stored selection and, when they differ from what is shown, are
    // loaded; the dock shows.
    OpenResult_e openOn(qint64 simulationId, const QVector<SDockObject>& objects);
    // The object the dock edits for a selectable of its kind; false for any other selectable.
    virtual bool dockObjectOf(const ISelectable* selectable, SDockObject* object) const = 0;
    // Whether the dock edits several objects at once (its display merges them); false by default.
    virtual bool getEditsSeveral() const { return false; }
    // The objects of the selectables, in order; false when one of them is not of the dock's kind.
    bool dockObjectsOf(const QVector<ISelectable*>& selectables, QVector<SDockObject>* objects) const;
    // The whole item of a selectable with the mask as a dock object; false for another mask.
    static bool itemObjectOf(const ISelectable* selectable, qint64 mask, SDockObject* object);
    // Removes the objects the test names from the simulation's stored selection; an emptied
    // selection is dropped. When the dock shows that simulation it takes the rest and reloads
    // (once for all the objects going before control is back in the event loop), or closes when
    // none is left.
    void forgetObjects(qint64 simulationId, const std::function<bool(const SDockObject&)>& gone);
    // Whether a selection is stored for the simulation.
    bool hasStoredSelection(qint64 simulationId) const;
    // Forgets the selections stored for every simulation.
    void forgetAllSelections();
    // A close from the title bar hides the dock the same way as its own Close button.
    void closeEvent(QCloseEvent* event) override;

    // Renames an item in one undo step. A name the model refuses leaves it as it was and the
    // dock shows it again; false then and when the name is unchanged.
    bool renameItem(CItem* item, const QString& text);
    // Fills a one-column table with the items of the ids: full names and mask icons, items
    // gone get no row. The ids and cells shown are appended to the two lists; flags, when
    // given, replace the cells' own.
    static void fillItemTable(QTableWidget* table, const CDravoSimulation* simulation, const QVector<qint64>& ids,
                              QVector<qint64>* shownIds, QList<QTableWidgetItem*>* cells,
                              Qt::ItemFlags flags = Qt::ItemFlags());
    // Takes the items inside the container that a check list offered and that are not chosen out
    // of it, and puts the chosen ones not inside in, in one undo step that keeps the container,
    // those items and the parents they leave.
    static void changeItemsInside(CDravoSimulation* simulation, CItem* container, const QVector<qint64>& inside,
                                  const QVector<qint64>& offered, const QVector<qint64>& chosen);

private:
    // Makes the objects the simulation's stored selection and shows them, loaded when they differ.
    bool takeObjects(qint64 simulationId, const QVector<SDockObject>& objects);
    // Takes the selection the window told: its simulation and its objects of the dock's kind.
    void takeSelection(const QVector<ISelectable*>& selection);
    // Marks the title while the dock edits objects other than those selected.
    void markSelection();

    qint64 m_nSimulationId = -1;
    QVector<SDockObject> m_Selection;
    // The last selection the window told: its simulation and its objects of the dock's kind.
    CSelectedObjects<SDockObject> m_Selected;
    // Whether m_Selected holds the last selection told; a hidden dock editing nothing leaves it.
    bool m_bSelectedTaken = true;
    // Parallel lists: a simulation and the last selection made in it.
    QVector<qint64> m_StoredSimulationIds;
    QVector<QVector<SDockObject>> m_StoredSelections;
    bool m_bLoading = false;
    // Runs while objects go in one turn of the event loop; then loads what they left when the
    // load was put off.
    QTimer m_ReloadTimer;
    bool m_bReloadPending = false;
};
