#pragma once

#include "framework/IItemPanel.h"
#include "ui/panel/IMimeDataSupplier.h"

#include <QHash>
#include <QSet>
#include <QVector>

class CModuleInterface;
class CTreeWidget;
class ISimulation;
class QTreeWidgetItem;

namespace Ui
{
class CItemPanel;
}

// The trees of the panel; the values are also the trees' ids.
enum ItemTreeType_e
{
    ItemTreeHierarchy = 0,
    ItemTreeCategory = 1
};

// The page the panel shows.
enum ItemListView_e
{
    ItemListCategory = 0,
    ItemListHierarchy = 1
};

// The items panel: the selectables of one simulation in one view, listed by
// category (one header per category mask of the module) and by hierarchy
// (parent and child links). The trees follow the selectable model and drive it
// back (selection, double-click, Return, Delete, context menu); a filter hides
// entries whose texts do not contain it; the trees are drag sources of the
// items-panel drag data.
class CItemPanel : public IItemPanel, public IMimeDataSupplier
{
    Q_OBJECT

public:
    explicit CItemPanel(QWidget* parent = nullptr);
    ~CItemPanel() override;

    // Binds the panel to a simulation; shows the refresh row when its module can refresh it.
    void setSimulationId(qint64 simulationId) override;
    // Empties the panel and builds both trees with their category headers.
    void initializeData() override;
    // Prepares the category tree: headers per category mask, supplier and connections.
    void initializeCategoryTree();
    // Prepares the hierarchy tree: supplier and connections.
    void initializeHierarchyTree();
    // Shows the category (0) or hierarchy (1) page.
    void setItemListView(ItemListView_e view);
    ItemListView_e getItemListView() const { return m_eItemListView; }

    // Refreshes the texts, filter state and hierarchy position of a listed selectable; lists one
    // that the simulation has come to list since it was made.
    void updateSelectable(ISelectable* selectable) override;
    // Copies the selected state of every listed selectable into both trees.
    void updateSelection() override;
    // Holds the removal of entries from the trees; the held ones go when the hold ends.
    void holdEntryRemovals(bool hold) override;
    // Holds the listing of new selectables; the waiting ones are listed together when the hold ends.
    void holdEntryAdditions(bool hold) override;
    // Shows a selectable's highlight as bold text.
    void updateHighlight(ISelectable* selectable) override;
    // Enables the entries whose mask lies within the module's current mask.
    void updateMask();
    // Recounts the entries under the header of one category mask, or of every one for -1, and has
    // a header whose text changed repainted.
    void updateCategory(qint64 mask);
    // Re-applies the filter to the ancestors of a hierarchy entry.
    void updateParentVisibility(QTreeWidgetItem* row);
    // Whether a selectable's entry in a tree passes the filter text.
    bool getIsPassFilter(ItemTreeType_e tree, ISelectable* selectable) const;
    // The items-panel drag data of the rows of a tree.
    QMimeData* supplyTreeMimeData(qint64 id, QList<QTreeWidgetItem*> items) const override;
    // Whether the object is one of the panel's two trees.
    bool getIsSrc(const QObject* object) const;

public slots:
    // Lists a new selectable of the panel's view and simulation, when the simulation lists it.
    void SlotSelectableCreated(ISelectable* selectable) override;
    // Removes a selectable's entries; its children move up a level.
    void SlotSelectableDeleted(ISelectable* selectable) override;
    void SlotMouseRelease(Qt::MouseButton button, qint64 id);
    void SlotDeleteItem(QList<QTreeWidgetItem*> items, qint64 id);
    void SlotEnterPressed();

signals:
    void SignalPopupMenu();

private slots:
    void on_m_pHierarchyTreeList_itemSelectionChanged();
    void on_m_pCategoryTreeList_itemSelectionChanged();
    void on_actionCategory_View_triggered();
    void on_actionHierarchy_View_triggered();
    void on_m_pFilterE_textChanged(const QString& text);
    void on_m_pCategoryTreeList_itemDoubleClicked(QTreeWidgetItem* item, int column);
    void on_m_pHierarchyTreeList_itemDoubleClicked(QTreeWidgetItem* item, int column);
    void on_m_pCategoryTreeList_itemClicked(QTreeWidgetItem* item, int column);
    void on_m_pCategoryViewCB_clicked();
    void on_m_pHierarchyViewCB_clicked();
    void on_m_pRefreshSimulationB_clicked();

protected:
    // Widens the widgets around the panel that were made with a fixed minimum width to what its texts need.
    void showEvent(QShowEvent* event) override;

private:
    // The panel's simulation, null when it is not registered.
    ISimulation* simulation() const;
    // The module of the panel's simulation, null without one.
    CModuleInterface* module() const;
    // Connects a tree's signals to the panel and makes the panel its supplier.
    void connectTree(CTreeWidget* tree);
    // The texts of a selectable's columns, as many as the category tree shows.
    QStringList columnTexts(ISelectable* selectable) const;
    // Writes texts into a row's first columns.
    static void setTexts(QTreeWidgetItem* row, const QStringList& texts);
    // Flags of an entry row, enabled or not.
    static Qt::ItemFlags entryFlags(bool enabled);
    // Selects the chosen candidates of a tree's selection (the shared part of both handlers).
    void applyTreeSelection(ItemTreeType_e tree);
    // The candidates of a selection change: the listed selectables with Control, else the simulation's.
    QVector<ISelectable*> selectionCandidates(bool control);
    // Selects in both trees, in one change each, the entries of the selected selectables; the
    // category headers keep their selection or end unselected. The hierarchy tree behind a shown
    // category tree is left until it is shown.
    void showSelection(bool keepHeaders);
    // Selects in the hierarchy tree the entries of the selected selectables, when it was left
    // behind the shown category tree since the selection changed.
    void showHierarchySelection();
    // Redraws the view and the headers after the trees changed the selection.
    void finishTreeSelection();
    // Whether the Control key is held now.
    static bool controlHeld();
    // Where a selectable or one of its two entries is listed, -1 when it is not.
    int listedOf(const ISelectable* selectable) const { return m_nListedOf.value(selectable, -1); }
    // The same, tried first at next, where the one after the last found is listed: candidates
    // mostly come in the order they are listed. next moves on past a listed selectable.
    int listedFrom(const ISelectable* selectable, int& next) const;
    static int listedOfEntry(const QTreeWidgetItem* entry);
    // Lists a selectable with its two entries.
    void reserveListed(int more);
    void appendListed(ISelectable* selectable, QTreeWidgetItem* categoryEntry, QTreeWidgetItem* hierarchyEntry);
    // Takes a listed selectable out; the last listed one moves into its place.
    void removeListed(int listed);
    // Forgets every listed selectable.
    void clearListed();
    // Has the tree repaint a category header whose counts changed, once per event-loop turn.
    void headerChanged(int category);
    // Hides or shows a row; one already so is left alone.
    static void setHidden(QTreeWidgetItem* row, bool hidden);

    Ui::CItemPanel* m_pUi;
    QVector<qint64> m_nCategoryMaskList;
    QVector<QTreeWidgetItem*> m_pCategoryHeaderList;
    QVector<ISelectable*> m_pSelectableList;
    QVector<QTreeWidgetItem*> m_pCategoryEntryList;
    QVector<QTreeWidgetItem*> m_pHierarchyEntryList;
    // The look-up of the three lists above: a selectable to its place (each entry holds its own).
    QHash<const ISelectable*, int> m_nListedOf;
    // Takes the entries of removed selectables out of the trees: the childless ones first, those
    // that are all of their parent's children in one go; entries of the others move up a level.
    void removeEntries(const QVector<QTreeWidgetItem*>& categoryEntries,
                       const QVector<QTreeWidgetItem*>& hierarchyEntries);
    // A selectable waiting to be listed and the category it goes under.
    struct SPendingEntry
    {
        ISelectable* selectable = nullptr;
        int category = -1;
    };
    // Lists the selectables with their entries in both trees, in order, as listing each in turn
    // does; the rows that go at the end of their parent go in together.
    // Whether any of the entries' selectables is selected, which their new rows do not show yet.
    bool listEntries(const QVector<SPendingEntry>& entries);
    // Selectables waiting while additions are held (a removed one is left null), where each waits,
    // and what was asked of them meanwhile.
    QVector<SPendingEntry> m_Pending;
    QHash<const ISelectable*, int> m_nPendingOf;
    QVector<ISelectable*> m_HighlightAsked;
    bool m_bSelectionAsked = false;
    bool m_bMaskAsked = false;
    bool m_bHoldAdditions = false;
    // Entries held for removal, and whether removals are held.
    QVector<QTreeWidgetItem*> m_pHeldCategoryEntryList;
    QVector<QTreeWidgetItem*> m_pHeldHierarchyEntryList;
    bool m_bHoldRemovals = false;
    // The categories whose header is still to be repainted.
    QSet<int> m_nChangedHeaders;
    bool m_bUpdating = false;
    // Whether the hierarchy tree waits behind the shown category tree for the selection.
    bool m_bHierarchyBehind = false;
    // What the last selection change of the category tree chose when one header was selected,
    // as a press on it leaves it, and every candidate of its category was chosen: the header, and
    // what the choice depended on, read as it ended (the selection's and the registrations'
    // revisions, Control and the module's mask in force). Forgotten when rows are listed, moved,
    // taken out or enabled anew.
    struct SWholeCategory
    {
        int category = -1;
        quint64 selection = 0;
        quint64 registrations = 0;
        qint64 inForce = 0;
        bool control = false;
    };
    SWholeCategory m_WholeCategory;
    // Whether the click on a category header that follows the press finds what the press chose
    // standing: every candidate of the category selected, nothing changed since.
    bool chosenWhole(int category, bool control) const;
    ItemListView_e m_eItemListView = ItemListCategory;
};
