#include "ui/panel/CItemPanel.h"
#include "ui_CItemPanel.h"

#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IMainWindow.h"
#include "framework/ISimulation.h"
#include "framework/SceneRevision.h"
#include "framework/SelectableRegistrations.h"
#include "selection/CSelectable.h"
#include "ui/panel/CDragData.h"

#include <QDockWidget>
#include <QGuiApplication>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace
{
CSelectable* full(ISelectable* selectable)
{
    return dynamic_cast<CSelectable*>(selectable);
}

qint64 itemOrder(ISelectable* selectable)
{
    const CSelectable* s = full(selectable);
    return s ? s->getItemOrder() : 0;
}

// Whether every bit of a mask lies in the mask in force (-1 holds every bit).
bool withinMask(qint64 mask, qint64 inForce)
{
    return inForce == -1 || (mask & inForce) == mask;
}

// A category header. Its text, the category's name with the counts of its entries, is made when
// it is read (by the tree or by anyone asking the item), so entries added or removed one after
// another only change the counts.
class CCategoryHeader : public QTreeWidgetItem
{
public:
    explicit CCategoryHeader(const QString& name) : m_Name(name) {}
    QVariant data(int column, int role) const override
    {
        if (column != 0 || (role != Qt::DisplayRole && role != Qt::EditRole))
            return QTreeWidgetItem::data(column, role);
        if (childCount() == held)
            return m_Name;
        return QString("%1 (%2 / %3)").arg(m_Name).arg(selected).arg(total);
    }
    // Tells the tree that the text changed.
    void changed() { emitDataChanged(); }

    // The category's listed entries that are registered, and how many of them are selected; its
    // rows held for removal.
    int total = 0;
    int selected = 0;
    int held = 0;
    // Whether entries were listed or taken out since the entries' registrations were last read,
    // and the selectable manager's registrations then.
    bool relisted = true;
    quint64 registrations = 0;

private:
    QString m_Name;
};

// An entry of either tree, with the place its selectable is listed at (-1 once it is not).
class CPanelEntry : public QTreeWidgetItem
{
public:
    static constexpr int EntryType = QTreeWidgetItem::UserType + 1;
    CPanelEntry() : QTreeWidgetItem(EntryType) {}
    int listed = -1;
    // Whether its selectable was registered when its header last read it.
    bool registered = false;
};

CPanelEntry* panelEntry(QTreeWidgetItem* entry)
{
    return static_cast<CPanelEntry*>(entry);
}

CCategoryHeader* categoryHeader(QTreeWidgetItem* header)
{
    return static_cast<CCategoryHeader*>(header);
}

// Sets a flag for a scope and restores its value after.
class CFlagGuard
{
public:
    explicit CFlagGuard(bool& flag) : m_rFlag(flag), m_bOld(flag) { flag = true; }
    ~CFlagGuard() { m_rFlag = m_bOld; }
    CFlagGuard(const CFlagGuard&) = delete;
    CFlagGuard& operator=(const CFlagGuard&) = delete;

private:
    bool& m_rFlag;
    bool m_bOld;
};
} // namespace

CItemPanel::CItemPanel(QWidget* parent) : IItemPanel(parent), m_pUi(new Ui::CItemPanel)
{
    m_pUi->setupUi(this);
    Preferences()->updateFont(this, true);
    m_pUi->m_pRefreshSimulationT->hide();
    m_pUi->m_pRefreshSimulationB->hide();
    QWidget* mainWindow = WidgetManager()->getWidget(WidgetMainWindow);
    if (mainWindow && mainWindow->metaObject()->indexOfSlot("SlotPopupMenu()") >= 0)
        connect(this, SIGNAL(SignalPopupMenu()), mainWindow, SLOT(SlotPopupMenu()));
}

CItemPanel::~CItemPanel()
{
    m_nCategoryMaskList.clear();
    m_pCategoryHeaderList.clear();
    clearListed();
    disconnect(this, SIGNAL(SignalPopupMenu()), nullptr, nullptr);
    // The base announces the deletion with the panel's view and simulation ids.
    delete m_pUi;
}

ISimulation* CItemPanel::simulation() const
{
    return getSimulationId() < 0 ? nullptr : SimulationManager()->getSimulation(getSimulationId());
}

CModuleInterface* CItemPanel::module() const
{
    const ISimulation* s = simulation();
    return s ? ModuleManager()->getModule(s->getModuleType()) : nullptr;
}

void CItemPanel::setSimulationId(qint64 simulationId)
{
    IItemPanel::setSimulationId(simulationId);
    const CModuleInterface* m = module();
    const bool refresh = m && m->canRefreshSimulation(simulationId);
    m_pUi->m_pRefreshSimulationT->setVisible(refresh);
    m_pUi->m_pRefreshSimulationB->setVisible(refresh);
}

void CItemPanel::showEvent(QShowEvent* event)
{
    IItemPanel::showEvent(event);
    // The items dock and its tab list were made with a minimum width, which stands in for that
    // of their contents: they grow to what the panel's texts need in the fonts' increment, inner
    // ones first (each one's need holds the one inside), so that no text is cut.
    for (QWidget* around = parentWidget(); around; around = around->parentWidget())
    {
        const int need = around->minimumSizeHint().width();
        if (around->minimumWidth() > 0 && around->minimumWidth() < need)
            around->setMinimumWidth(need);
        if (around->isWindow() || qobject_cast<QDockWidget*>(around))
            break;
    }
}

void CItemPanel::initializeData()
{
    m_bUpdating = true;
    m_pUi->m_pFilterE->clear();
    m_nCategoryMaskList.clear();
    m_pCategoryHeaderList.clear();
    clearListed();
    m_pUi->m_pCategoryTreeList->clear();
    m_pUi->m_pHierarchyTreeList->clear();
    m_pUi->m_pCategoryTreeList->setTreeId(ItemTreeCategory);
    m_pUi->m_pHierarchyTreeList->setTreeId(ItemTreeHierarchy);
    initializeCategoryTree();
    initializeHierarchyTree();
    m_bUpdating = false;
    setItemListView(ItemListCategory);
}

void CItemPanel::connectTree(CTreeWidget* tree)
{
    tree->setMimeDataSupplier(this);
    connect(tree, &CTreeWidget::SignalDeleteItem, this, &CItemPanel::SlotDeleteItem, Qt::UniqueConnection);
    connect(tree, &CTreeWidget::SignalMouseRelease, this, &CItemPanel::SlotMouseRelease, Qt::UniqueConnection);
    connect(tree, &CTreeWidget::SignalEnterPressed, this, &CItemPanel::SlotEnterPressed, Qt::UniqueConnection);
}

void CItemPanel::initializeCategoryTree()
{
    CTreeWidget* tree = m_pUi->m_pCategoryTreeList;
    tree->clear();
    tree->setHeaderLabels({"Simulation Items"});
    tree->setHeaderHidden(false);
    Preferences()->updateFont(tree, true);
    const CModuleInterface* m = module();
    if (!m)
        return;
    m_nCategoryMaskList = m->getCategoryMaskList(getSimulationId());
    for (qint64 mask : m_nCategoryMaskList) {
        auto* header = new CCategoryHeader(m->getMaskName(mask));
        header->setIcon(0, m->getMaskIcon(mask));
        header->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
        tree->addTopLevelItem(header);
        Preferences()->updateFont(header, true);
        m_pCategoryHeaderList.append(header);
    }
    connectTree(tree);
}

void CItemPanel::initializeHierarchyTree()
{
    CTreeWidget* tree = m_pUi->m_pHierarchyTreeList;
    tree->clear();
    m_pHierarchyEntryList.clear();
    tree->setHeaderLabels({"Simulation Items"});
    tree->setHeaderHidden(false);
    Preferences()->updateFont(tree, true);
    if (!simulation())
        return;
    tree->setDragDropMode(QAbstractItemView::NoDragDrop);
    connectTree(tree);
}

void CItemPanel::setItemListView(ItemListView_e view)
{
    m_eItemListView = view;
    if (view == ItemListHierarchy)
        showHierarchySelection();
    m_pUi->m_pTreeStack->setCurrentIndex(view == ItemListHierarchy ? 1 : 0);
    m_pUi->m_pCategoryViewCB->setChecked(view == ItemListCategory);
    m_pUi->m_pHierarchyViewCB->setChecked(view == ItemListHierarchy);
}

QStringList CItemPanel::columnTexts(ISelectable* selectable) const
{
    QStringList texts;
    const CSelectable* s = full(selectable);
    if (!s)
        return texts;
    const qint64 count = qMin<qint64>(s->getColumnCount(), m_pUi->m_pCategoryTreeList->columnCount());
    texts.reserve(int(count));
    for (qint64 column = 0; column < count; ++column)
        texts.append(s->getColumnText(column));
    return texts;
}

void CItemPanel::setTexts(QTreeWidgetItem* row, const QStringList& texts)
{
    for (int column = 0; column < texts.size(); ++column)
        row->setText(column, texts.at(column));
}

Qt::ItemFlags CItemPanel::entryFlags(bool enabled)
{
    Qt::ItemFlags flags = Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
    if (enabled)
        flags |= Qt::ItemIsEnabled;
    return flags;
}

void CItemPanel::SlotSelectableCreated(ISelectable* selectable)
{
    if (!selectable || listedOf(selectable) >= 0 || m_nPendingOf.contains(selectable))
        return;
    if (selectable->getViewId() != getViewId() || selectable->getSimulationId() != getSimulationId())
        return;
    const int category = m_nCategoryMaskList.indexOf(selectable->getMask());
    const ISimulation* owner = simulation();
    if (category < 0 || !owner || !owner->getIsListedSelectable(selectable))
        return;
    if (m_bHoldAdditions) {
        m_nPendingOf.insert(selectable, m_Pending.size());
        m_Pending.append({selectable, category});
        return;
    }
    // An entry of a selectable made selected shows it.
    if (listEntries({{selectable, category}}))
        updateSelection();
}

void CItemPanel::holdEntryAdditions(bool hold)
{
    m_bHoldAdditions = hold;
    if (hold)
        return;
    QVector<SPendingEntry> pending;
    pending.reserve(m_Pending.size());
    for (const SPendingEntry& entry : qAsConst(m_Pending))
        if (entry.selectable)
            pending.append(entry);
    const bool selectionAsked = std::exchange(m_bSelectionAsked, false);
    const bool maskAsked = std::exchange(m_bMaskAsked, false);
    const QVector<ISelectable*> highlightAsked = std::exchange(m_HighlightAsked, {});
    m_Pending.clear();
    m_nPendingOf.clear();
    const bool selectedCame = listEntries(pending);
    // What was asked of the waiting entries is done now, in the order it would have been.
    if (maskAsked)
        updateMask();
    for (ISelectable* selectable : highlightAsked)
        updateHighlight(selectable);
    if (selectionAsked || selectedCame)
        updateSelection();
}

bool CItemPanel::listEntries(const QVector<SPendingEntry>& entries)
{
    m_WholeCategory = {};
    if (entries.isEmpty())
        return false;
    // Rows added or moved here must not feed the trees' selection back into the model.
    CFlagGuard guard(m_bUpdating);
    const CModuleInterface* m = module();
    // The mask of the panel's own simulation, as updateMask reads it: rows made before their
    // simulation is the active one need no second setting of their flags.
    const qint64 inForce = m ? m->getMask(getSimulationId()) : 0;
    CTreeWidget* categoryTree = m_pUi->m_pCategoryTreeList;
    CTreeWidget* hierarchyTree = m_pUi->m_pHierarchyTreeList;
    const int categoryColumns = categoryTree->columnCount();
    const int hierarchyColumns = hierarchyTree->columnCount();
    // The font every new entry takes, made once.
    QTreeWidgetItem categoryFonts;
    QTreeWidgetItem hierarchyFonts;
    Preferences()->updateFont(&categoryFonts, categoryColumns, true);
    Preferences()->updateFont(&hierarchyFonts, hierarchyColumns, true);
    const auto setFonts = [](QTreeWidgetItem* row, const QTreeWidgetItem& fonts, int columns) {
        for (int column = 0; column < columns; ++column)
            row->setData(column, Qt::FontRole, fonts.data(column, Qt::FontRole));
    };

    // Entries that go at the end of a category, and at the top level of the hierarchy, wait out of
    // their trees and go in together: rows at the same places as inserting each in turn gives.
    struct STail
    {
        QList<QTreeWidgetItem*> rows;
        qint64 lastOrder = 0;
    };
    QHash<int, STail> categoryTails;
    QList<QTreeWidgetItem*> topTail;
    const auto flushTail = [this](int category, STail& tail) {
        QTreeWidgetItem* header = m_pCategoryHeaderList.at(category);
        header->insertChildren(header->childCount(), tail.rows);
        tail.rows.clear();
    };

    QVector<QTreeWidgetItem*> made;
    made.reserve(2 * entries.size());
    reserveListed(entries.size());
    for (const SPendingEntry& entry : entries) {
        ISelectable* selectable = entry.selectable;
        const int category = entry.category;
        const QStringList texts = columnTexts(selectable);
        const bool enabled = withinMask(m_nCategoryMaskList.at(category), inForce);
        // The entries get their font, flags and texts before they go into their trees, which then
        // announce nothing of them but the insertion.
        auto* categoryEntry = new CPanelEntry;
        auto* hierarchyEntry = new CPanelEntry;
        setFonts(categoryEntry, categoryFonts, categoryColumns);
        setFonts(hierarchyEntry, hierarchyFonts, hierarchyColumns);
        categoryEntry->setFlags(entryFlags(enabled));
        hierarchyEntry->setFlags(entryFlags(enabled));
        setTexts(categoryEntry, texts);
        setTexts(hierarchyEntry, texts);
        if (m)
            hierarchyEntry->setIcon(0, m->getMaskIcon(m_nCategoryMaskList.at(category)));
        appendListed(selectable, categoryEntry, hierarchyEntry);
        made << categoryEntry << hierarchyEntry;

        // Category entry: after the children of no greater item order (the children keep that
        // order); most come in that order and go last.
        CCategoryHeader* header = categoryHeader(m_pCategoryHeaderList.at(category));
        const qint64 order = itemOrder(selectable);
        STail& tail = categoryTails[category];
        if (!tail.rows.isEmpty() && tail.lastOrder <= order) {
            tail.rows.append(categoryEntry);
            tail.lastOrder = order;
        } else {
            if (!tail.rows.isEmpty())
                flushTail(category, tail);
            int position = header->childCount();
            const int lastListed = position > 0 ? listedOfEntry(header->child(position - 1)) : -1;
            if (position > 0 && (lastListed < 0 || itemOrder(m_pSelectableList.at(lastListed)) > order)) {
                position = 0;
                for (int end = header->childCount(); position < end;) {
                    const int middle = position + (end - position) / 2;
                    const int listed = listedOfEntry(header->child(middle));
                    if (listed >= 0 && itemOrder(m_pSelectableList.at(listed)) > order)
                        end = middle;
                    else
                        position = middle + 1;
                }
            }
            if (position == header->childCount()) {
                tail.rows.append(categoryEntry);
                tail.lastOrder = order;
            } else {
                header->insertChild(position, categoryEntry);
            }
        }
        if (SelectableManager()->isFound(selectable))
            ++header->total;
        header->relisted = true;
        headerChanged(category);

        // Hierarchy entry: under the parent's entry when the parent is listed.
        CSelectable* s = full(selectable);
        QTreeWidgetItem* parentEntry = nullptr;
        if (ISelectable* parent = s ? s->getParentSelectable() : nullptr) {
            const int listed = listedOf(parent);
            if (listed >= 0)
                parentEntry = m_pHierarchyEntryList.at(listed);
        }
        if (parentEntry)
            parentEntry->addChild(hierarchyEntry);
        else
            topTail.append(hierarchyEntry);

        // Children listed before their parent move under it now.
        if (s) {
            for (ISelectable* child : s->getChildList()) {
                const int listed = listedOf(child);
                if (listed < 0 || child == selectable)
                    continue;
                QTreeWidgetItem* childEntry = m_pHierarchyEntryList.at(listed);
                if (!childEntry->parent() && !childEntry->treeWidget() && topTail.removeOne(childEntry)) {
                    hierarchyEntry->addChild(childEntry);
                    continue;
                }
                hierarchyTree->changeParent(childEntry, hierarchyEntry);
            }
        }
    }
    for (auto tail = categoryTails.begin(); tail != categoryTails.end(); ++tail)
        if (!tail->rows.isEmpty())
            flushTail(tail.key(), *tail);
    hierarchyTree->addTopLevelItems(topTail);

    // Hidden by the filter once they are in their trees (a row out of its tree keeps no state).
    for (int k = 0; k < made.size(); k += 2) {
        ISelectable* selectable = m_pSelectableList.at(listedOfEntry(made.at(k)));
        setHidden(made.at(k), !getIsPassFilter(ItemTreeCategory, selectable));
        setHidden(made.at(k + 1), !getIsPassFilter(ItemTreeHierarchy, selectable));
        updateParentVisibility(made.at(k + 1));
    }
    return std::any_of(entries.begin(), entries.end(),
                       [](const SPendingEntry& entry) { return entry.selectable->getIsSelected(); });
}

void CItemPanel::SlotSelectableDeleted(ISelectable* selectable)
{
    // Only the panel's own records are read: the selectable may be going away.
    const int listed = listedOf(selectable);
    if (listed < 0) {
        const auto pending = m_nPendingOf.find(selectable);
        if (pending != m_nPendingOf.end()) {
            m_Pending[*pending].selectable = nullptr;
            m_nPendingOf.erase(pending);
            m_HighlightAsked.removeAll(selectable);
        }
        return;
    }
    CFlagGuard guard(m_bUpdating);
    QTreeWidgetItem* categoryEntry = m_pCategoryEntryList.at(listed);
    QTreeWidgetItem* hierarchyEntry = m_pHierarchyEntryList.at(listed);
    removeListed(listed);
    const int category = m_pCategoryHeaderList.indexOf(categoryEntry->parent());
    CCategoryHeader* header = category >= 0 ? categoryHeader(m_pCategoryHeaderList.at(category)) : nullptr;
    if (header && SelectableManager()->isFound(selectable)) {
        --header->total;
        if (categoryEntry->isSelected())
            --header->selected;
    }
    if (header) {
        header->relisted = true;
        headerChanged(category);
    }
    if (m_bHoldRemovals) {
        if (header)
            ++header->held;
        m_pHeldCategoryEntryList.append(categoryEntry);
        m_pHeldHierarchyEntryList.append(hierarchyEntry);
        return;
    }
    removeEntries({categoryEntry}, {hierarchyEntry});
}

void CItemPanel::holdEntryRemovals(bool hold)
{
    m_bHoldRemovals = hold;
    if (hold || m_pHeldCategoryEntryList.isEmpty())
        return;
    const QVector<QTreeWidgetItem*> categoryEntries = m_pHeldCategoryEntryList;
    const QVector<QTreeWidgetItem*> hierarchyEntries = m_pHeldHierarchyEntryList;
    m_pHeldCategoryEntryList.clear();
    m_pHeldHierarchyEntryList.clear();
    CFlagGuard guard(m_bUpdating);
    removeEntries(categoryEntries, hierarchyEntries);
    for (QTreeWidgetItem* header : qAsConst(m_pCategoryHeaderList))
        categoryHeader(header)->held = 0;
}

void CItemPanel::removeEntries(const QVector<QTreeWidgetItem*>& categoryEntries,
                               const QVector<QTreeWidgetItem*>& hierarchyEntries)
{
    m_WholeCategory = {};
    // The entries that are every child of their parent go in one step; the others one by one.
    // A tree item without parent stands for the tree's top level.
    // The entries are taken by parent, the parents in the order they first come; the entries of
    // one parent are found by sorting where each entry stands by its parent, with no table per parent.
    const auto removeChildless = [](const QVector<QTreeWidgetItem*>& entries, QTreeWidget* tree) {
        struct SPlace
        {
            QTreeWidgetItem* parent;
            int at;
        };
        std::vector<SPlace> places;
        places.reserve(size_t(entries.size()));
        for (int at = 0; at < entries.size(); ++at)
            places.push_back({entries.at(at)->parent(), at});
        std::sort(places.begin(), places.end(), [](const SPlace& a, const SPlace& b) {
            return a.parent != b.parent ? std::less<QTreeWidgetItem*>()(a.parent, b.parent) : a.at < b.at;
        });
        // Each parent's run of places, by where its first entry stands.
        struct SRun
        {
            int first;
            size_t begin;
            size_t end;
        };
        std::vector<SRun> runs;
        for (size_t begin = 0; begin < places.size();) {
            size_t end = begin + 1;
            while (end < places.size() && places[end].parent == places[begin].parent)
                ++end;
            runs.push_back({places[begin].at, begin, end});
            begin = end;
        }
        std::sort(runs.begin(), runs.end(), [](const SRun& a, const SRun& b) { return a.first < b.first; });
        for (const SRun& run : runs) {
            QTreeWidgetItem* parent = places[run.begin].parent;
            const int count = int(run.end - run.begin);
            if (parent && count == parent->childCount())
                qDeleteAll(parent->takeChildren());
            else if (!parent && count == tree->topLevelItemCount())
                tree->clear();
            else
                for (size_t place = run.begin; place < run.end; ++place)
                    delete entries.at(places[place].at);
        }
    };
    removeChildless(categoryEntries, m_pUi->m_pCategoryTreeList);

    // Childless entries first: their going moves no other entry, so the rest end where removing
    // every entry in turn puts them.
    QVector<QTreeWidgetItem*> childless;
    QVector<QTreeWidgetItem*> parents;
    childless.reserve(hierarchyEntries.size());
    parents.reserve(hierarchyEntries.size());
    for (QTreeWidgetItem* entry : hierarchyEntries)
        (entry->childCount() == 0 ? childless : parents).append(entry);
    for (QTreeWidgetItem* entry : qAsConst(childless))
        updateParentVisibility(entry);
    removeChildless(childless, m_pUi->m_pHierarchyTreeList);
    // Those whose children all went are childless now.
    childless.clear();
    QVector<QTreeWidgetItem*> movers;
    for (QTreeWidgetItem* entry : qAsConst(parents))
        (entry->childCount() == 0 ? childless : movers).append(entry);
    for (QTreeWidgetItem* entry : qAsConst(childless))
        updateParentVisibility(entry);
    removeChildless(childless, m_pUi->m_pHierarchyTreeList);
    CTreeWidget* tree = m_pUi->m_pHierarchyTreeList;
    for (QTreeWidgetItem* hierarchyEntry : qAsConst(movers)) {
        updateParentVisibility(hierarchyEntry);
        QTreeWidgetItem* parent = hierarchyEntry->parent();
        for (int child = hierarchyEntry->childCount() - 1; child >= 0; --child) {
            QTreeWidgetItem* moved = hierarchyEntry->takeChild(child);
            if (parent)
                parent->addChild(moved);
            else
                tree->addTopLevelItem(moved);
        }
        delete hierarchyEntry;
    }
}

void CItemPanel::updateSelectable(ISelectable* selectable)
{
    m_WholeCategory = {};
    const int listed = listedOf(selectable);
    if (!SelectableManager()->isFound(selectable) || !simulation())
        return;
    // A selectable the simulation did not list before (a suggestion made an item) is listed now.
    if (listed < 0) {
        SlotSelectableCreated(selectable);
        return;
    }
    CFlagGuard guard(m_bUpdating);
    const QStringList texts = columnTexts(selectable);
    QTreeWidgetItem* categoryEntry = m_pCategoryEntryList.at(listed);
    QTreeWidgetItem* hierarchyEntry = m_pHierarchyEntryList.at(listed);
    setTexts(categoryEntry, texts);
    setTexts(hierarchyEntry, texts);
    setHidden(categoryEntry, !getIsPassFilter(ItemTreeCategory, selectable));
    setHidden(hierarchyEntry, !getIsPassFilter(ItemTreeHierarchy, selectable));
    QTreeWidgetItem* parentEntry = nullptr;
    if (const CSelectable* s = full(selectable)) {
        const int parent = listedOf(s->getParentSelectable());
        if (parent >= 0)
            parentEntry = m_pHierarchyEntryList.at(parent);
    }
    m_pUi->m_pHierarchyTreeList->changeParent(hierarchyEntry, parentEntry);
}

void CItemPanel::updateSelection()
{
    if (!m_nPendingOf.isEmpty())
        m_bSelectionAsked = true;
    m_bUpdating = true;
    showSelection(false);
    updateCategory(-1);
    m_bUpdating = false;
}

void CItemPanel::showSelection(bool keepHeaders)
{
    // The selectables' states read once for both trees.
    std::vector<bool> selected(size_t(m_pSelectableList.size()));
    for (int listed = 0; listed < m_pSelectableList.size(); ++listed)
        selected[size_t(listed)] = m_pSelectableList.at(listed)->getIsSelected();
    const auto entrySelected = [&selected, keepHeaders](QTreeWidgetItem* row) {
        const int listed = listedOfEntry(row);
        if (listed < 0)
            return keepHeaders && row->isSelected();
        return bool(selected[size_t(listed)]);
    };
    m_pUi->m_pCategoryTreeList->selectRows(entrySelected);
    // The hierarchy behind the shown category tree takes the selection when it is shown: nobody
    // reaches its rows meanwhile.
    m_bHierarchyBehind = m_pUi->m_pCategoryTreeList->isVisible();
    if (!m_bHierarchyBehind)
        m_pUi->m_pHierarchyTreeList->selectRows(entrySelected);
}

void CItemPanel::showHierarchySelection()
{
    if (!m_bHierarchyBehind)
        return;
    m_bHierarchyBehind = false;
    CFlagGuard guard(m_bUpdating);
    m_pUi->m_pHierarchyTreeList->selectRows([this](QTreeWidgetItem* row) {
        const int listed = listedOfEntry(row);
        return listed >= 0 && m_pSelectableList.at(listed)->getIsSelected();
    });
}

void CItemPanel::updateHighlight(ISelectable* selectable)
{
    const int listed = listedOf(selectable);
    if (listed < 0) {
        if (m_nPendingOf.contains(selectable) && !m_HighlightAsked.contains(selectable))
            m_HighlightAsked.append(selectable);
        return;
    }
    const int weight = selectable->getIsHighlighted() ? 75 : 50;
    const int columns = columnTexts(selectable).size();
    for (QTreeWidgetItem* row : {m_pCategoryEntryList.at(listed), m_pHierarchyEntryList.at(listed)}) {
        for (int column = 0; column < columns; ++column) {
            QFont font = row->font(column);
            font.setWeight(weight);
            row->setFont(column, font);
        }
    }
}

void CItemPanel::updateMask()
{
    m_WholeCategory = {};
    if (!m_nPendingOf.isEmpty())
        m_bMaskAsked = true;
    const CModuleInterface* m = module();
    const qint64 inForce = m ? m->getMask(getSimulationId()) : 0;
    // A row that has these very flags of its own stays as it is: setting them again changes
    // nothing but tells the tree's model and views of a change. A row disabled under a disabled
    // parent may be so through the parent alone: it is set again.
    const auto setFlags = [](QTreeWidgetItem* entry, Qt::ItemFlags flags) {
        const bool own = (flags & Qt::ItemIsEnabled) || !entry->parent() || !entry->parent()->isDisabled();
        if (!own || entry->flags() != flags)
            entry->setFlags(flags);
    };
    for (int listed = 0; listed < m_pSelectableList.size(); ++listed) {
        const Qt::ItemFlags flags = entryFlags(withinMask(m_pSelectableList.at(listed)->getMask(), inForce));
        setFlags(m_pCategoryEntryList.at(listed), flags);
        setFlags(m_pHierarchyEntryList.at(listed), flags);
    }
}

void CItemPanel::updateCategory(qint64 mask)
{
    if (mask == -1) {
        for (qint64 each : m_nCategoryMaskList)
            updateCategory(each);
        return;
    }
    const int category = m_nCategoryMaskList.indexOf(mask);
    if (category < 0)
        return;
    // The entries' registrations are read again only when entries were listed or taken out or
    // the selectable manager's registrations changed since: a selection changes neither.
    CCategoryHeader* header = categoryHeader(m_pCategoryHeaderList.at(category));
    const quint64 registrations = SelectableRegistrations::revision();
    const bool reread = header->relisted || header->registrations != registrations;
    header->relisted = false;
    header->registrations = registrations;
    const int total = header->total;
    const int selected = header->selected;
    if (reread)
        header->total = 0;
    header->selected = 0;
    for (int child = 0; child < header->childCount(); ++child) {
        QTreeWidgetItem* row = header->child(child);
        const int listed = listedOfEntry(row);
        if (listed < 0)
            continue;
        CPanelEntry* entry = panelEntry(row);
        if (reread) {
            entry->registered = SelectableManager()->isFound(m_pSelectableList.at(listed));
            header->total += entry->registered ? 1 : 0;
        }
        if (entry->registered && row->isSelected())
            ++header->selected;
    }
    // A header whose counts stay needs no repaint, unless one is waiting (its text changed since).
    // The tree finds where a header below many rows lies by adding up their heights.
    if (!m_nChangedHeaders.remove(category) && header->total == total && header->selected == selected)
        return;
    header->changed();
}

void CItemPanel::headerChanged(int category)
{
    // The text is right whenever it is read; the tree repaints the header once for all the changes
    // of an event-loop turn.
    if (m_nChangedHeaders.isEmpty())
        QTimer::singleShot(0, this, [this] {
            const QSet<int> changed = m_nChangedHeaders;
            m_nChangedHeaders.clear();
            for (int category : changed)
                if (category < m_pCategoryHeaderList.size())
                    categoryHeader(m_pCategoryHeaderList.at(category))->changed();
        });
    m_nChangedHeaders.insert(category);
}

void CItemPanel::setHidden(QTreeWidgetItem* row, bool hidden)
{
    if (row->isHidden() != hidden)
        row->setHidden(hidden);
}

void CItemPanel::reserveListed(int more)
{
    // Grown only, for a batch: its entries then go in without rehashing on the way.
    if (more < 2)
        return;
    const int listed = m_pSelectableList.size() + more;
    if (m_nListedOf.capacity() < listed)
        m_nListedOf.reserve(listed);
}

int CItemPanel::listedFrom(const ISelectable* selectable, int& next) const
{
    const int listed = next < m_pSelectableList.size() && m_pSelectableList.at(next) == selectable
                           ? next
                           : listedOf(selectable);
    if (listed >= 0)
        next = listed + 1;
    return listed;
}

int CItemPanel::listedOfEntry(const QTreeWidgetItem* entry)
{
    return entry && entry->type() == CPanelEntry::EntryType ? static_cast<const CPanelEntry*>(entry)->listed : -1;
}

void CItemPanel::appendListed(ISelectable* selectable, QTreeWidgetItem* categoryEntry,
                              QTreeWidgetItem* hierarchyEntry)
{
    const int listed = m_pSelectableList.size();
    m_pSelectableList.append(selectable);
    m_pCategoryEntryList.append(categoryEntry);
    m_pHierarchyEntryList.append(hierarchyEntry);
    m_nListedOf.insert(selectable, listed);
    panelEntry(categoryEntry)->listed = listed;
    panelEntry(hierarchyEntry)->listed = listed;
}

void CItemPanel::removeListed(int listed)
{
    m_nListedOf.remove(m_pSelectableList.at(listed));
    panelEntry(m_pCategoryEntryList.at(listed))->listed = -1;
    panelEntry(m_pHierarchyEntryList.at(listed))->listed = -1;
    const int last = m_pSelectableList.size() - 1;
    if (listed != last) {
        m_pSelectableList[listed] = m_pSelectableList.at(last);
        m_pCategoryEntryList[listed] = m_pCategoryEntryList.at(last);
        m_pHierarchyEntryList[listed] = m_pHierarchyEntryList.at(last);
        m_nListedOf.insert(m_pSelectableList.at(listed), listed);
        panelEntry(m_pCategoryEntryList.at(listed))->listed = listed;
        panelEntry(m_pHierarchyEntryList.at(listed))->listed = listed;
    }
    m_pSelectableList.removeLast();
    m_pCategoryEntryList.removeLast();
    m_pHierarchyEntryList.removeLast();
}

void CItemPanel::clearListed()
{
    m_WholeCategory = {};
    // The rows held for removal go with their trees.
    m_pHeldCategoryEntryList.clear();
    m_pHeldHierarchyEntryList.clear();
    m_Pending.clear();
    m_nPendingOf.clear();
    m_HighlightAsked.clear();
    m_bSelectionAsked = false;
    m_bHierarchyBehind = false;
    m_bMaskAsked = false;
    for (int listed = 0; listed < m_pSelectableList.size(); ++listed) {
        panelEntry(m_pCategoryEntryList.at(listed))->listed = -1;
        panelEntry(m_pHierarchyEntryList.at(listed))->listed = -1;
    }
    m_pSelectableList.clear();
    m_pCategoryEntryList.clear();
    m_pHierarchyEntryList.clear();
    m_nListedOf.clear();
}

void CItemPanel::updateParentVisibility(QTreeWidgetItem* row)
{
    if (!row || row->isHidden() || !simulation())
        return;
    for (QTreeWidgetItem* ancestor = row->parent(); ancestor; ancestor = ancestor->parent()) {
        const int listed = listedOfEntry(ancestor);
        if (listed < 0)
            break;
        setHidden(ancestor, !getIsPassFilter(ItemTreeHierarchy, m_pSelectableList.at(listed)));
    }
}

bool CItemPanel::getIsPassFilter(ItemTreeType_e tree, ISelectable* selectable) const
{
    const QString filter = m_pUi->m_pFilterE->text();
    if (filter.isEmpty())
        return true;
    const int listed = listedOf(selectable);
    if (listed < 0)
        return false;
    const QTreeWidgetItem* entry =
        tree == ItemTreeCategory ? m_pCategoryEntryList.at(listed) : m_pHierarchyEntryList.at(listed);
    for (int column = 0; column < m_pUi->m_pCategoryTreeList->columnCount(); ++column) {
        const QString text = entry->text(column);
        if (text.isEmpty())
            continue;
        if (text.contains(filter, Qt::CaseInsensitive))
            return true;
        if (tree == ItemTreeHierarchy) {
            if (const CSelectable* s = full(selectable))
                for (ISelectable* child : s->getChildList())
                    if (child != selectable && getIsPassFilter(ItemTreeHierarchy, child))
                        return true;
        }
    }
    return false;
}

void CItemPanel::on_m_pFilterE_textChanged(const QString&)
{
    for (int listed = 0; listed < m_pSelectableList.size(); ++listed) {
        ISelectable* selectable = m_pSelectableList.at(listed);
        m_pCategoryEntryList.at(listed)->setHidden(!getIsPassFilter(ItemTreeCategory, selectable));
        m_pHierarchyEntryList.at(listed)->setHidden(!getIsPassFilter(ItemTreeHierarchy, selectable));
    }
}

bool CItemPanel::controlHeld()
{
    return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
}

QVector<ISelectable*> CItemPanel::selectionCandidates(bool control)
{
    if (control)
        return m_pSelectableList;
    return SelectableManager()->getAllSimulationSelectableList(getViewId(), getSimulationId());
}

void CItemPanel::finishTreeSelection()
{
    WidgetManager()->refreshView(getViewId(), false, true);
    updateCategory(-1);
    m_bUpdating = false;
}

void CItemPanel::applyTreeSelection(ItemTreeType_e tree)
{
    m_bUpdating = true;
    const bool category = tree == ItemTreeCategory;
    const bool control = controlHeld();
    const QVector<QTreeWidgetItem*>& entries = category ? m_pCategoryEntryList : m_pHierarchyEntryList;
    // Decide every candidate before touching any row: setting rows changes the tree's selection.
    const QVector<ISelectable*> candidates = selectionCandidates(control);
    // The one selected header, as a press on it leaves it, when every candidate of its category
    // is chosen: told to the click on it that follows.
    m_WholeCategory = {};
    int whole = -1;
    if (category)
        for (int header = 0; header < m_pCategoryHeaderList.size(); ++header)
            if (m_pCategoryHeaderList.at(header)->isSelected()) {
                if (whole >= 0) {
                    whole = -1;
                    break;
                }
                whole = header;
            }
    QVector<bool> chosen;
    chosen.reserve(candidates.size());
    int next = 0;
    for (ISelectable* candidate : candidates) {
        const int listed = listedFrom(candidate, next);
        bool selected = false;
        if (listed >= 0) {
            const QTreeWidgetItem* entry = entries.at(listed);
            const bool headerSelected = category && entry->parent() && entry->parent()->isSelected();
            selected = (entry->isSelected() || headerSelected) && (control || !entry->isDisabled());
        }
        if (!selected && whole >= 0 && candidate->getMask() == m_nCategoryMaskList.at(whole))
            whole = -1;
        chosen.append(selected);
    }
    for (int k = 0; k < candidates.size(); ++k)
        candidates.at(k)->setIsSelected(chosen.at(k));
    // The category headers end unselected.
    showSelection(false);
    if (whole >= 0) {
        const CModuleInterface* m = module();
        m_WholeCategory = {whole, SceneRevision::selection(), SelectableRegistrations::revision(),
                           m ? m->getMask(getSimulationId()) : 0, control};
    }
    finishTreeSelection();
}

bool CItemPanel::chosenWhole(int category, bool control) const
{
    const CModuleInterface* m = module();
    return m && m_WholeCategory.category == category && m_WholeCategory.control == control &&
           m_WholeCategory.selection == SceneRevision::selection() &&
           m_WholeCategory.registrations == SelectableRegistrations::revision() &&
           m_WholeCategory.inForce == m->getMask(getSimulationId());
}

void CItemPanel::on_m_pHierarchyTreeList_itemSelectionChanged()
{
    // Rows behind the shown tree do not hold the selection: they cannot tell it.
    if (!m_bUpdating && !m_bHierarchyBehind)
        applyTreeSelection(ItemTreeHierarchy);
}

void CItemPanel::on_m_pCategoryTreeList_itemSelectionChanged()
{
    if (!m_bUpdating)
        applyTreeSelection(ItemTreeCategory);
}

void CItemPanel::on_m_pCategoryTreeList_itemClicked(QTreeWidgetItem* item, int)
{
    const int category = m_pCategoryHeaderList.indexOf(item);
    const CModuleInterface* m = module();
    if (category < 0 || !m)
        return;
    const qint64 mask = m_nCategoryMaskList.at(category);
    if (!withinMask(mask, m->getMask(getSimulationId())))
        return;
    m_bUpdating = true;
    const bool control = controlHeld();
    // The press selected every candidate of the category, and the rows as the selectables: the
    // click would choose what stands.
    if (chosenWhole(category, control)) {
        updateCategory(-1);
        m_bUpdating = false;
        return;
    }
    const QVector<ISelectable*> candidates = selectionCandidates(control);
    QVector<bool> chosen;
    chosen.reserve(candidates.size());
    int next = 0;
    for (ISelectable* candidate : candidates) {
        const int listed = listedFrom(candidate, next);
        bool selected = candidate->getMask() == mask;
        if (!selected && listed >= 0) {
            const QTreeWidgetItem* entry = m_pCategoryEntryList.at(listed);
            selected = entry->isSelected() && (control || !entry->isDisabled());
        }
        chosen.append(selected);
    }
    bool changed = false;
    for (int k = 0; k < candidates.size(); ++k) {
        changed = changed || candidates.at(k)->getIsSelected() != chosen.at(k);
        candidates.at(k)->setIsSelected(chosen.at(k));
    }
    showSelection(true);
    // The press on the header already selected its entries and refreshed the window for them.
    if (changed) {
        finishTreeSelection();
        return;
    }
    updateCategory(-1);
    m_bUpdating = false;
}

void CItemPanel::on_m_pCategoryTreeList_itemDoubleClicked(QTreeWidgetItem* item, int)
{
    const int listed = listedOfEntry(item);
    if (listed >= 0 && !item->isDisabled())
        if (CSelectable* s = full(m_pSelectableList.at(listed)))
            s->doubleClicked();
}

void CItemPanel::on_m_pHierarchyTreeList_itemDoubleClicked(QTreeWidgetItem* item, int)
{
    const int listed = listedOfEntry(item);
    if (listed >= 0 && !item->isDisabled())
        if (CSelectable* s = full(m_pSelectableList.at(listed)))
            s->doubleClicked();
}

void CItemPanel::SlotEnterPressed()
{
    ISimulation* s = simulation();
    if (s && s->canEditSelected(getViewId()))
        s->editSelected(getViewId());
}

void CItemPanel::SlotDeleteItem(QList<QTreeWidgetItem*>, qint64)
{
    ISimulation* s = simulation();
    if (s && s->canDeleteSelected(getViewId()))
        s->deleteSelected(getViewId());
}

void CItemPanel::SlotMouseRelease(Qt::MouseButton button, qint64)
{
    if (button == Qt::RightButton)
        emit SignalPopupMenu();
}

void CItemPanel::on_actionCategory_View_triggered()
{
    setItemListView(ItemListCategory);
}

void CItemPanel::on_actionHierarchy_View_triggered()
{
    setItemListView(ItemListHierarchy);
}

void CItemPanel::on_m_pCategoryViewCB_clicked()
{
    setItemListView(ItemListCategory);
}

void CItemPanel::on_m_pHierarchyViewCB_clicked()
{
    setItemListView(ItemListHierarchy);
}

void CItemPanel::on_m_pRefreshSimulationB_clicked()
{
    const CModuleInterface* m = module();
    if (!m)
        return;
    m->startRefreshSimulation(getSimulationId());
    if (auto* mainWindow = dynamic_cast<IMainWindow*>(WidgetManager()->getWidget(WidgetMainWindow)))
        mainWindow->refreshDockWidgets();
}

QMimeData* CItemPanel::supplyTreeMimeData(qint64 id, QList<QTreeWidgetItem*> items) const
{
    SSelectionDragData data;
    data.source = CDragData::SourceItemPanel;
    data.viewId = getViewId();
    data.simulationId = getSimulationId();
    const QVector<QTreeWidgetItem*>& entries = id == ItemTreeCategory ? m_pCategoryEntryList : m_pHierarchyEntryList;
    for (QTreeWidgetItem* row : items) {
        const int listed = listedOfEntry(row);
        if (listed < 0 || entries.at(listed) != row)
            continue;
        ISelectable* selectable = m_pSelectableList.at(listed);
        data.itemIds.append(selectable->getItemId());
        data.masks.append(selectable->getMask());
        data.selectableIds.append(selectable->getSelectableId());
    }
    return CDragData::createSelectionMimeData(data);
}

bool CItemPanel::getIsSrc(const QObject* object) const
{
    return object && (object == m_pUi->m_pCategoryTreeList || object == m_pUi->m_pHierarchyTreeList);
}
