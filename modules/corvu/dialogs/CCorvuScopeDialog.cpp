/*
 * Shows the parameters that a results table can write as a tree of scopes, blocks and boundary
 * conditions, and returns the ticked ones with their scope keys. initializeData must run first: it
 * builds the tree for one table row, ticks what the solver has stored and remembers the stored
 * lists. Clicks, the check buttons and the filter then change only the tree. OK reads the recorded
 * leaves into the result lists, so the solver is not written to here. m_lItemList and
 * m_lItemScopeList run in parallel, leaf by leaf, and tie each tick to its key.
 */
#include "modules/corvu/dialogs/CCorvuScopeDialog.h"

#include "framework/CItem.h"
#include "framework/CSimulationManager.h"
#include "modules/corvu/model/CCorvuSimulation.h"
#include "modules/corvu/model/CCorvuUnsBlock.h"
#include "modules/corvu/solver/CorvuHelpLists.h"
#include "modules/corvu/solver/CorvuTables.h"
#include "ui_CCorvuScopeDialog.h"

#include <QHeaderView>
#include <QTreeWidgetItem>

namespace
{
constexpr qint64 None = CResultFilePack::AnyScope;
// The solver dock's parameters tables that can ask.
constexpr qint64 OutputParameters = 1;
// Any other table number is handled as the log file's parameters.
constexpr qint64 TableParameters = 5;

const CCorvuUnsBlock* asBlock(const CItem* item)
{
    return dynamic_cast<const CCorvuUnsBlock*>(item);
}

// Raises a guard flag for a scope and puts its old value back.
class CUpdating
{
public:
    explicit CUpdating(bool& flag) : m_rFlag(flag), m_bOld(flag) { m_rFlag = true; }
    // Putting back the old value instead of false lets guards nest: an inner one, as in the
    // recursive check functions, leaves the flag raised until the outermost ends.
    ~CUpdating() { m_rFlag = m_bOld; }

private:
    bool& m_rFlag;
    bool m_bOld;
};

// A top-level item gives itself back, which callers use to see that there is no ancestor to
// refresh; null gives null.
QTreeWidgetItem* topLevelOf(QTreeWidgetItem* item)
{
    while (item && item->parent())
        item = item->parent();
    return item;
}
}

CCorvuScopeDialog::CCorvuScopeDialog(QWidget* parent) : QDialog(parent), ui(new Ui::CCorvuScopeDialog)
{
    ui->setupUi(this);
}

CCorvuScopeDialog::~CCorvuScopeDialog()
{
    delete ui;
}

// A null parent puts the group at the top level. Groups are not recorded in m_lItemList, so their
// texts never reach the result.
QTreeWidgetItem* CCorvuScopeDialog::addGroup(QTreeWidgetItem* parent, const QString& text, const QIcon& icon)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(ui->m_pDataTree);
    item->setText(0, text);
    item->setIcon(0, icon);
    // With ItemIsAutoTristate Qt derives a group's check state from its children.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
    item->setCheckState(0, Qt::Unchecked);
    return item;
}

void CCorvuScopeDialog::addLeaves(QTreeWidgetItem* parent, const QStringList& names, const QStringList& descriptions,
                                  const QStringList& stored, const IVector3D& key)
{
    for (int n = 0; n < names.size(); ++n)
    {
        auto* leaf = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(ui->m_pDataTree);
        leaf->setText(0, names.at(n));
        // value() gives an empty text when there are fewer descriptions than names.
        leaf->setText(1, descriptions.value(n));
        leaf->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        leaf->setCheckState(0, stored.contains(names.at(n)) ? Qt::Checked : Qt::Unchecked);
        // Both lists must grow together: OK looks up the scope of leaf n at the same index n.
        m_lItemList.append(leaf);
        m_lItemScopeList.append(key);
    }
}

// Fills the dialog for one row of a table; an unknown simulation leaves it untouched. An empty
// scopeFilter shows all scopes that have something to offer. Otherwise the first entry chooses the
// scope, and the entries of that scope may narrow the blocks.
void CCorvuScopeDialog::initializeData(qint64 simulationId, qint64 row, qint64 table,
                                       const QVector<IVector3D>& scopeFilter)
{
    const auto* simulation = dynamic_cast<const CCorvuSimulation*>(SimulationManager()->getSimulation(simulationId));
    if (!simulation)
        return;
    const CCorvuSolver& solver = simulation->getSolver();
    const bool plot = table == OutputParameters || table == TableParameters;
    setWindowIcon(QIcon(table == OutputParameters ? QStringLiteral(":/Icons/save.png")
                                                  : QStringLiteral(":/Icons/log.png")));
    // The names stored for this row under one key; they decide which leaves start ticked.
    auto storedChoices = [&](const IVector3D& key) {
        if (table == OutputParameters)
            return solver.getOutputFileScopeData(row, key);
        if (table == TableParameters)
            return solver.getTableFileScopeData(row, key);
        return solver.getLogFileScopeData(row, key);
    };

    CUpdating updating(m_bIsUpdating);
    // Clearing the tree deletes its items, so the pointers in m_lItemList are dropped along with
    // it.
    ui->m_pDataTree->clear();
    m_lItemList.clear();
    m_lItemScopeList.clear();
    if (table == OutputParameters) {
        // Kept until OK, which hands the stored order to keepStoredOrder.
        m_lStoredParameterList = solver.getOutputFileParameterList(row);
        m_lStoredScopeInfoList = solver.getOutputFileScopeInfoList(row);
    } else if (table == TableParameters) {
        m_lStoredParameterList = solver.getTableFileParameterList(row);
        m_lStoredScopeInfoList = solver.getTableFileScopeInfoList(row);
    } else {
        m_lStoredParameterList = solver.getLogFileParameterList(row);
        m_lStoredScopeInfoList = solver.getLogFileScopeInfoList(row);
    }

    const qint64 selected = scopeFilter.isEmpty() ? None : scopeFilter.first().i;
    const QStringList scopeNames = getCorvuScopeNameList();
    const QVector<CItem*> blockItems = simulation->getItemList(CorvuItemTypeBlock);
    // Counted over all blocks beforehand, so that the boundary condition scope is left out when no
    // block has a condition.
    int conditionCount = 0;
    for (const CItem* item : blockItems)
        if (const CCorvuUnsBlock* block = asBlock(item))
            conditionCount += block->getBCCount();

    for (qint64 s = 0; s < CorvuScopeCount; ++s)
    {
        if (selected != None && selected != s)
            continue;
        const QStringList names = plot ? getCorvuPlotParameterList(s) : getCorvuLogParameterList(s);
        const QStringList descriptions = plot ? getCorvuPlotParameterDescription(s) : getCorvuLogParameterDescription(s);
        if (names.isEmpty())
            continue;
        if (s == CorvuScopeBlocks && blockItems.isEmpty())
            continue;
        if (s == CorvuScopeBoundaryCondition && conditionCount == 0)
            continue;

        const QIcon scopeIcon = getCorvuScopeIcon(s);
        QTreeWidgetItem* scopeItem = nullptr;
        // When a single scope was asked for, its own level is dropped: scopeItem stays null and
        // the content moves up to the top level.
        if (selected == None)
        {
            QString text = scopeNames.value(int(s));
            // A lone block gets no level of its own below, so the scope item carries the block's
            // name instead.
            if (s == CorvuScopeBlocks && blockItems.size() == 1)
                text = blockItems.first()->getFullName();
            scopeItem = addGroup(nullptr, text, scopeIcon);
        }
        // Group items below a scope item carry no icon of their own.
        const QIcon groupIcon = scopeItem ? QIcon() : scopeIcon;
        // The key is scope, block id, condition id, with None where a level does not apply. A
        // general scope s uses (s, None, None), block 7 uses (s, 7, None), and condition 3 of
        // block 7 uses (s, 7, 3).
        IVector3D key(s, None, None);

        if (s != CorvuScopeBlocks && s != CorvuScopeBoundaryCondition)
        {
            addLeaves(scopeItem, names, descriptions, storedChoices(key), key);
            continue;
        }

        // Block ids named by the filter for this scope, each once. An entry without a block adds
        // nothing, and if no entry names one, all blocks pass.
        QVector<qint64> wanted;
        for (const IVector3D& entry : scopeFilter)
            if (entry.i == s && entry.j != None && !wanted.contains(entry.j))
                wanted.append(entry.j);
        QVector<qint64> shown;
        for (qint64 id : simulation->getItemIdList(CorvuItemTypeBlock))
        {
            if (!wanted.isEmpty() && !wanted.contains(id))
                continue;
            if (s == CorvuScopeBoundaryCondition)
            {
                // A block without conditions would leave an empty group. Dropping it here also
                // keeps it out of the count that decides below whether blocks get their own level.
                const CCorvuUnsBlock* block = asBlock(simulation->getItem(id, -1));
                if (!block || block->getBCCount() == 0)
                    continue;
            }
            shown.append(id);
        }

        for (qint64 id : shown)
        {
            const CItem* item = simulation->getItem(id, -1);
            if (!item)
                continue;
            key.j = id;
            // Only several blocks need telling apart. With one, its leaves or conditions hang
            // directly under the scope item, or at the top level when that is null.
            QTreeWidgetItem* blockItem =
                shown.size() > 1 ? addGroup(scopeItem, item->getFullName(), groupIcon) : scopeItem;
            if (s == CorvuScopeBlocks)
            {
                addLeaves(blockItem, names, descriptions, storedChoices(key), key);
                continue;
            }
            const CCorvuUnsBlock* block = asBlock(item);
            for (int n = 0; block && n < block->getBCCount(); ++n)
            {
                key.k = block->getBCIdAt(n);
                QTreeWidgetItem* condition = addGroup(blockItem, block->getBCName(key.k), groupIcon);
                addLeaves(condition, names, descriptions, storedChoices(key), key);
            }
            key.k = None;
        }
    }

    // Done once all leaves exist, since group states derive from them. Text still standing in the
    // filter field applies to the new tree as well.
    for (int n = 0; n < ui->m_pDataTree->topLevelItemCount(); ++n)
    {
        QTreeWidgetItem* top = ui->m_pDataTree->topLevelItem(n);
        updateParentCheckState(top);
        applyFilter(top, ui->m_pFilterE->text());
    }
    ui->m_pDataTree->expandAll();
    ui->m_pDataTree->resizeColumnToContents(0);
}

// Gives the item and its whole subtree the state, including items the filter has hidden.
void CCorvuScopeDialog::updateChildrenCheckState(QTreeWidgetItem* item, Qt::CheckState state)
{
    if (!item)
        return;
    CUpdating updating(m_bIsUpdating);
    item->setCheckState(0, state);
    for (int n = 0; n < item->childCount(); ++n)
        updateChildrenCheckState(item->child(n), state);
}

void CCorvuScopeDialog::updateParentCheckState(QTreeWidgetItem* item)
{
    if (!item || item->childCount() == 0)
        return;
    // Children come first, because a group's state is read from theirs.
    for (int n = 0; n < item->childCount(); ++n)
        updateParentCheckState(item->child(n));
    Qt::CheckState state = item->child(0)->checkState(0);
    // Children checked, unchecked, checked give partially checked: the second differs from the
    // first, and the third then differs from the partial state and leaves it partial.
    for (int n = 1; n < item->childCount(); ++n)
        if (item->child(n)->checkState(0) != state)
            state = Qt::PartiallyChecked;
    CUpdating updating(m_bIsUpdating);
    item->setCheckState(0, state);
}

// Hides items whose name and description both lack the text, ignoring case, and tells whether the
// item stays visible. Ticks are not changed.
bool CCorvuScopeDialog::applyFilter(QTreeWidgetItem* item, const QString& text)
{
    if (!item)
        return false;
    const bool matches = text.isEmpty() || item->text(0).contains(text, Qt::CaseInsensitive) ||
                         item->text(1).contains(text, Qt::CaseInsensitive);
    bool childShown = false;
    // The call stands before the || on purpose: the other way round, the first visible child would
    // stop the rest from being visited, and they would keep their old hidden state.
    for (int n = 0; n < item->childCount(); ++n)
        childShown = applyFilter(item->child(n), text) || childShown;
    // A group stays for the sake of a matching child, but a matching group does not bring back its
    // children: if only the group's name matches, it is shown with its children hidden.
    const bool shown = matches || childShown;
    item->setHidden(!shown);
    return shown;
}

void CCorvuScopeDialog::setSelectedState(Qt::CheckState state)
{
    // Collected so that each tree is refreshed once, after all selected items are set.
    QVector<QTreeWidgetItem*> ancestors;
    for (QTreeWidgetItem* item : ui->m_pDataTree->selectedItems())
    {
        // Also skips a selected child whose selected group has just been set, as it already has
        // the state.
        if (item->checkState(0) == state)
            continue;
        updateChildrenCheckState(item, state);
        QTreeWidgetItem* top = topLevelOf(item);
        if (top != item && !ancestors.contains(top))
            ancestors.append(top);
    }
    for (QTreeWidgetItem* top : ancestors)
        updateParentCheckState(top);
}

// The result lists are filled only by OK, so cancelling leaves them as they were.
void CCorvuScopeDialog::on_m_pCancelB_clicked()
{
    reject();
}

void CCorvuScopeDialog::on_m_pOKB_clicked()
{
    m_lParameterList.clear();
    m_lScopeInfoList.clear();
    // Goes through the leaves from last to first, appending name and scope in step. Leaves hidden
    // by the filter count too if they are ticked.
    for (int n = m_lItemList.size() - 1; n >= 0; --n)
    {
        if (m_lItemList.at(n)->checkState(0) != Qt::Checked)
            continue;
        m_lParameterList.append(m_lItemList.at(n)->text(0));
        m_lScopeInfoList.append(m_lItemScopeList.at(n));
    }
    // Takes the new lists by pointer and can rearrange them, so it has to run before accept() ends
    // the dialog.
    CResultFilePack::keepStoredOrder(m_lStoredParameterList, m_lStoredScopeInfoList, &m_lParameterList,
                                     &m_lScopeInfoList);
    accept();
}

void CCorvuScopeDialog::on_m_pDataTree_itemClicked(QTreeWidgetItem* item, int column)
{
    if (!item || column != 0 || m_bIsUpdating)
        return;
    CUpdating updating(m_bIsUpdating);
    // Qt has already toggled a clicked check box by now, so this spreads the new state downwards.
    // A partially checked group clicked on its text becomes fully checked.
    updateChildrenCheckState(item, item->checkState(0) != Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
    QTreeWidgetItem* top = topLevelOf(item);
    // A top-level item needs no refresh, because its whole subtree has just received one state.
    if (top != item)
        updateParentCheckState(top);
}

void CCorvuScopeDialog::on_m_pFilterE_textChanged(const QString& text)
{
    for (int n = 0; n < ui->m_pDataTree->topLevelItemCount(); ++n)
        applyFilter(ui->m_pDataTree->topLevelItem(n), text);
}

// Acts on the selected rows and everything below them, not on the whole tree.
void CCorvuScopeDialog::on_m_pCheckB_clicked()
{
    setSelectedState(Qt::Checked);
}

void CCorvuScopeDialog::on_m_pUncheckB_clicked()
{
    setSelectedState(Qt::Unchecked);
}
