/*
 * Builds a checkable tree of the parameters that one output, table or log file row of a Pelmo
 * solver can hold, and turns the checked leaves back into two lists. initializeData reads the
 * stored choice from the solver and creates a leaf per parameter under scope, block and boundary
 * condition groups. Clicks and the check buttons push a state down to the children and then
 * recompute the groups above. OK collects the leaves into the selected lists, which are paired by
 * index, and the solver is not written here. initializeData has to run before there is anything to
 * choose.
 */
#include "modules/pelmo/dialogs/CPelmoScopeDialog.h"

#include "ui_CPelmoScopeDialog.h"

#include "framework/CSimulationManager.h"
#include "modules/pelmo/model/CPelmoSimulation.h"
#include "modules/pelmo/model/CUnsBlock.h"
#include "modules/pelmo/solver/CPelmoSolver.h"
#include "modules/pelmo/solver/PelmoHelpLists.h"
#include "modules/pelmo/solver/PelmoTables.h"

#include <QIcon>
#include <QTreeWidgetItem>

namespace
{
const qint64 g_nAny = PelmoAnyScope;
// Groups derive their check state from their children through the auto-tristate flag; leaves lack
// it because they carry the real choice.
const Qt::ItemFlags g_GroupFlags =
    Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled | Qt::ItemIsAutoTristate;
const Qt::ItemFlags g_LeafFlags = Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsEnabled;

// Sets a flag for its lifetime and puts back the state it found.
class CFlagGuard
{
public:
    // m_bWas copies the flag before the body sets it, so nested guards work: an inner one finds
    // true and leaves true, and only the outermost brings back false.
    explicit CFlagGuard(bool& flag) : m_rFlag(flag), m_bWas(flag) { flag = true; }
    ~CFlagGuard() { m_rFlag = m_bWas; }
    // A copy would restore the flag a second time, at the end of its own lifetime.
    CFlagGuard(const CFlagGuard&) = delete;
    CFlagGuard& operator=(const CFlagGuard&) = delete;

private:
    bool& m_rFlag;
    bool m_bWas;
};

// The item's top-level ancestor; null for a top-level item.
QTreeWidgetItem* topAncestor(QTreeWidgetItem* item)
{
    if (!item || !item->parent())
        return nullptr;
    while (item->parent())
        item = item->parent();
    return item;
}

// The block ids of a scope a restricting list keeps: those its entries of the scope name,
// or all when none of them names a block.
QVector<qint64> keptBlockIds(const QVector<qint64>& ids, const QVector<IVector3D>& restriction, qint64 scope)
{
    QVector<qint64> named;
    for (const IVector3D& info : restriction)
        if (info.i == scope && info.j != g_nAny)
            named.append(info.j);
    // Entries with the wildcard in j name no block and so do not narrow anything. With ids 3, 5, 8
    // and one entry naming 5, the result is 5; with only wildcard entries it is 3, 5, 8. The order
    // of ids is kept, and a named id that is not among them is dropped.
    if (named.isEmpty())
        return ids;
    QVector<qint64> kept;
    for (qint64 id : ids)
        if (named.contains(id))
            kept.append(id);
    return kept;
}
} // namespace

CPelmoScopeDialog::CPelmoScopeDialog(QWidget* parent) : QDialog(parent), m_pUi(new Ui::CPelmoScopeDialog)
{
    m_pUi->setupUi(this);
}

CPelmoScopeDialog::~CPelmoScopeDialog()
{
    delete m_pUi;
}

// Without a parent the group goes to the top level of the tree, and only there does it show its
// icon.
QTreeWidgetItem* CPelmoScopeDialog::addGroup(QTreeWidgetItem* parent, const QString& text, const QIcon& icon)
{
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_pUi->m_pDataTree);
    item->setText(0, text);
    item->setFlags(g_GroupFlags);
    item->setCheckState(0, Qt::Unchecked);
    if (!parent)
        item->setIcon(0, icon);
    return item;
}

// Appends to m_LeafList and m_LeafScopeInfoList together, so index k means the same leaf in both;
// the OK handler depends on that. A leaf starts checked when its name is in stored. A null parent
// puts the leaves at the top level.
void CPelmoScopeDialog::addLeaves(QTreeWidgetItem* parent, const IVector3D& scopeInfo, const QStringList& names,
                                  const QStringList& descriptions, const QStringList& stored)
{
    for (int k = 0; k < names.size(); ++k) {
        auto* leaf = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_pUi->m_pDataTree);
        leaf->setText(0, names.at(k));
        // value() gives an empty text when there are fewer descriptions than names.
        leaf->setText(1, descriptions.value(k));
        leaf->setFlags(g_LeafFlags);
        leaf->setCheckState(0, stored.contains(names.at(k)) ? Qt::Checked : Qt::Unchecked);
        m_LeafList.append(leaf);
        m_LeafScopeInfoList.append(scopeInfo);
    }
}

// Fills the tree for one row of the chosen table; any table other than output or table parameters
// is treated as the log. A non-empty scopeInfoList limits the tree to the scope of its first entry
// and to the blocks it names. If the id yields no CPelmoSimulation, the dialog stays as it was.
void CPelmoScopeDialog::initializeData(qint64 simulationId, qint64 row, PelmoSolverTables_e table,
                                       QVector<IVector3D> scopeInfoList)
{
    auto* simulation = dynamic_cast<CPelmoSimulation*>(SimulationManager()->getSimulation(simulationId));
    if (!simulation)
        return;
    const CPelmoSolver& solver = simulation->getSolver();
    const bool plot = table == PelmoSolverTableOutputParameters || table == PelmoSolverTableTableParameters;
    setWindowIcon(QIcon(table == PelmoSolverTableOutputParameters ? QStringLiteral(":/Icons/save.png")
                                                                  : QStringLiteral(":/Icons/log.png")));
    // Picks the getter of the same table that the stored lists below come from, so check marks and
    // stored order agree.
    const auto stored = [&solver, row, table](const IVector3D& info) {
        if (table == PelmoSolverTableOutputParameters)
            return solver.getOutputFileScopeData(row, info);
        if (table == PelmoSolverTableTableParameters)
            return solver.getTableFileScopeData(row, info);
        return solver.getLogFileScopeData(row, info);
    };

    CFlagGuard guard(m_bUpdating);
    // clear() deletes the tree items, so the leaf pointers must be dropped with them or they would
    // dangle.
    m_pUi->m_pDataTree->clear();
    m_LeafList.clear();
    m_LeafScopeInfoList.clear();
    if (table == PelmoSolverTableOutputParameters) {
        m_StoredParameterList = solver.getOutputFileParameterList(row);
        m_StoredScopeInfoList = solver.getOutputFileScopeInfoList(row);
    } else if (table == PelmoSolverTableTableParameters) {
        m_StoredParameterList = solver.getTableFileParameterList(row);
        m_StoredScopeInfoList = solver.getTableFileScopeInfoList(row);
    } else {
        m_StoredParameterList = solver.getLogFileParameterList(row);
        m_StoredScopeInfoList = solver.getLogFileScopeInfoList(row);
    }

    const bool restricted = !scopeInfoList.isEmpty();
    const qint64 onlyScope = restricted ? scopeInfoList.first().i : -1;
    const QVector<CItem*> blocks = simulation->getItemList(0);
    const QVector<qint64> blockIds = simulation->getItemIdList(0);
    // Summed over all blocks, so that the boundary condition scope can be left out when no block
    // has a condition.
    int conditionCount = 0;
    for (CItem* item : blocks)
        if (auto* block = dynamic_cast<CUnsBlock*>(item))
            conditionCount += block->getBCCount();
    const QStringList scopeNames = getPelmoScopeNameList();

    for (int scope = 0; scope < PelmoScopeCount; ++scope) {
        if (restricted && scope != onlyScope)
            continue;
        const QStringList& names = plot ? getPelmoPlotParameterList(scope) : getPelmoLogParameterList(scope);
        const QStringList& descriptions =
            plot ? getPelmoPlotParameterDescription(scope) : getPelmoLogParameterDescription(scope);
        if (names.isEmpty())
            continue;
        if (scope == PelmoScopeBlocks && blocks.isEmpty())
            continue;
        if (scope == PelmoScopeBoundaryCondition && conditionCount == 0)
            continue;

        // Stays null in a restricted tree, where the single scope needs no heading and its content
        // moves up to the top level.
        QTreeWidgetItem* scopeNode = nullptr;
        if (!restricted) {
            QString text = scopeNames.value(scope);
            // With just one block the scope node takes the block's name, since no block level is
            // added below it.
            if (scope == PelmoScopeBlocks && blocks.size() == 1)
                text = blocks.first()->getFullName();
            scopeNode = addGroup(nullptr, text, getPelmoScopeIcon(scope));
        }

        // These scopes do not depend on a block, so one set of leaves with wildcards for block and
        // condition is enough.
        if (scope != PelmoScopeBlocks && scope != PelmoScopeBoundaryCondition) {
            const IVector3D info(scope, g_nAny, g_nAny);
            addLeaves(scopeNode, info, names, descriptions, stored(info));
            continue;
        }

        QVector<CUnsBlock*> kept;
        for (qint64 id : keptBlockIds(blockIds, scopeInfoList, scope)) {
            auto* block = dynamic_cast<CUnsBlock*>(simulation->getItem(id, -1));
            // Blocks without conditions are left out of the boundary condition scope, where they
            // would be empty groups.
            if (block && (scope == PelmoScopeBlocks || block->getBCCount() > 0))
                kept.append(block);
        }
        for (CUnsBlock* block : kept) {
            QTreeWidgetItem* blockNode = scopeNode;
            // The block level appears only when several blocks remain. If two blocks exist but one
            // has conditions, those conditions hang directly under the scope node.
            if (kept.size() > 1)
                blockNode = addGroup(scopeNode, block->getFullName(), getPelmoScopeIcon(scope));
            if (scope == PelmoScopeBlocks) {
                const IVector3D info(scope, block->getId(), g_nAny);
                addLeaves(blockNode, info, names, descriptions, stored(info));
                continue;
            }
            for (int position = 0; position < block->getBCCount(); ++position) {
                // The scope info stores the condition's id and not its position in the block.
                const qint64 bcId = block->getBCIdAt(position);
                const IVector3D info(scope, block->getId(), bcId);
                QTreeWidgetItem* bcNode =
                    addGroup(blockNode, block->getBCName(bcId), getPelmoScopeIcon(PelmoScopeBoundaryCondition));
                addLeaves(bcNode, info, names, descriptions, stored(info));
            }
        }
    }

    // Text already in the filter field is applied to the new rows too, after the group states have
    // been settled from the leaves.
    const QString filter = m_pUi->m_pFilterE->text();
    for (int k = 0; k < m_pUi->m_pDataTree->topLevelItemCount(); ++k) {
        QTreeWidgetItem* item = m_pUi->m_pDataTree->topLevelItem(k);
        updateParentCheckState(item);
        applyFilter(item, filter);
    }
    m_pUi->m_pDataTree->expandAll();
    m_pUi->m_pDataTree->resizeColumnToContents(0);
}

// ---------------------------------------------------------------- check states

void CPelmoScopeDialog::updateParentCheckState(QTreeWidgetItem* item)
{
    if (!item || item->childCount() == 0)
        return;
    for (int k = 0; k < item->childCount(); ++k)
        updateParentCheckState(item->child(k));
    Qt::CheckState common = item->child(0)->checkState(0);
    for (int k = 1; k < item->childCount(); ++k)
        if (item->child(k)->checkState(0) != common) {
            common = Qt::PartiallyChecked;
            break;
        }
    CFlagGuard guard(m_bUpdating);
    item->setCheckState(0, common);
}

// Sets the whole subtree, including rows the filter has hidden.
void CPelmoScopeDialog::updateChildrenCheckState(QTreeWidgetItem* item, Qt::CheckState state)
{
    if (!item)
        return;
    CFlagGuard guard(m_bUpdating);
    item->setCheckState(0, state);
    for (int k = 0; k < item->childCount(); ++k)
        updateChildrenCheckState(item->child(k), state);
}

void CPelmoScopeDialog::on_m_pDataTree_itemClicked(QTreeWidgetItem* item, int column)
{
    if (column != 0 || m_bUpdating || !item)
        return;
    CFlagGuard guard(m_bUpdating);
    // The click has already changed the box, so the item's current state is the one to spread.
    // Anything but Unchecked counts as Checked, so a partly checked group becomes fully checked.
    updateChildrenCheckState(item, item->checkState(0) != Qt::Unchecked ? Qt::Checked : Qt::Unchecked);
    // A top-level item gives null here, which is ignored: its whole subtree was just set to one
    // state.
    updateParentCheckState(topAncestor(item));
}

// Applies the state to the selected rows and then refreshes each top-level ancestor once, even if
// many of its rows were selected. A row already in that state, perhaps through its selected
// parent, is skipped.
void CPelmoScopeDialog::setSelectedState(Qt::CheckState state)
{
    QList<QTreeWidgetItem*> ancestors;
    for (QTreeWidgetItem* item : m_pUi->m_pDataTree->selectedItems()) {
        if (item->checkState(0) == state)
            continue;
        updateChildrenCheckState(item, state);
        QTreeWidgetItem* top = topAncestor(item);
        if (top && !ancestors.contains(top))
            ancestors.append(top);
    }
    for (QTreeWidgetItem* top : ancestors)
        updateParentCheckState(top);
}

void CPelmoScopeDialog::on_m_pCheckB_clicked()
{
    setSelectedState(Qt::Checked);
}

void CPelmoScopeDialog::on_m_pUncheckB_clicked()
{
    setSelectedState(Qt::Unchecked);
}

// ---------------------------------------------------------------- filter and results

void CPelmoScopeDialog::applyFilter(QTreeWidgetItem* item, QString text)
{
    if (!item)
        return;
    const bool matches = text.isEmpty() || item->text(0).contains(text, Qt::CaseInsensitive) ||
                         item->text(1).contains(text, Qt::CaseInsensitive);
    bool childShown = false;
    for (int k = 0; k < item->childCount(); ++k) {
        applyFilter(item->child(k), text);
        childShown = childShown || !item->child(k)->isHidden();
    }
    item->setHidden(!matches && !childShown);
}

void CPelmoScopeDialog::on_m_pFilterE_textChanged(const QString& text)
{
    for (int k = 0; k < m_pUi->m_pDataTree->topLevelItemCount(); ++k)
        applyFilter(m_pUi->m_pDataTree->topLevelItem(k), text);
}

void CPelmoScopeDialog::on_m_pOKB_clicked()
{
    m_SelectedParameterList.clear();
    m_SelectedScopeInfoList.clear();
    // Looks at the check state alone, so checked leaves hidden by the filter are included. The
    // walk runs from last to first, and both lists grow in step to keep each name beside its
    // scope.
    for (int k = m_LeafList.size() - 1; k >= 0; --k) {
        if (m_LeafList.at(k)->checkState(0) != Qt::Checked)
            continue;
        m_SelectedParameterList.append(m_LeafList.at(k)->text(0));
        m_SelectedScopeInfoList.append(m_LeafScopeInfoList.at(k));
    }
    // Both selected lists are passed along with the stored ones read in initializeData, and this
    // happens before accept() closes the dialog.
    CResultFilePack::keepStoredOrder(m_StoredParameterList, m_StoredScopeInfoList, &m_SelectedParameterList,
                                     &m_SelectedScopeInfoList);
    accept();
}

void CPelmoScopeDialog::on_m_pCancelB_clicked()
{
    reject();
}
