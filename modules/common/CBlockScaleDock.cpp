/*
 * Edits one number, the grid scale, of one unstructured block at a time. A double-click or, while
 * the dock is visible, a single selected block leads to takeBlock, which records the block as the
 * current one and as the kept one of its simulation, then copies its scale into the field. The way
 * back is the end of an edit, which stores the value on the current block between startAction and
 * endAction. Blocks are held as ids and looked up anew for each use, so a removed block gives
 * null, not a dangling pointer. The derived dock must bind its fields before they can show
 * anything.
 */
#include "modules/common/CBlockScaleDock.h"

#include "framework/CSimulationManager.h"
#include "framework/ISelectable.h"
#include "framework/ISimulation.h"
#include "modules/common/CUnstructuredBlock.h"
#include "ui/widgets/CLineEdit.h"
#include "ui/widgets/FiniteNumber.h"

#include <QCloseEvent>
#include <QLineEdit>

#include <limits>

namespace
{
// The scale of a block that has none set. It shows as an empty field, and an emptied field stores
// it again.
const double g_dNotSet = 999999.0;
const qint64 g_nBlockMask = 1;
} // namespace

CBlockScaleDock::CBlockScaleDock(qint64 moduleType, QWidget* parent) : CDockWidget(parent), m_nModuleType(moduleType)
{}

CBlockScaleDock::~CBlockScaleDock() = default;

void CBlockScaleDock::bindScaleFields(QWidget* caption, QLineEdit* edit)
{
    m_pCaption = caption;
    m_pEdit = edit;
    // The field marks what the edit refuses: a scale not above 0.
    if (auto* number = qobject_cast<CLineEdit*>(edit))
        number->setRange(std::numeric_limits<double>::denorm_min(), std::numeric_limits<double>::max());
}

ISimulation* CBlockScaleDock::ownSimulation(qint64 simulationId) const
{
    // An id of -1 means no simulation and is not looked up. A simulation of another module counts
    // as none, so the callers need one null check for both cases.
    ISimulation* simulation = simulationId == -1 ? nullptr : SimulationManager()->getSimulation(simulationId);
    return simulation && simulation->getModuleType() == m_nModuleType ? simulation : nullptr;
}

CUnstructuredBlock* CBlockScaleDock::currentBlock() const
{
    ISimulation* simulation = ownSimulation(m_nSimulationId);
    if (!simulation || m_nItemId == -1)
        return nullptr;
    // The cast gives null for a missing item as well as for an item that is not an unstructured
    // block.
    return dynamic_cast<CUnstructuredBlock*>(simulation->getItem(m_nItemId, -1));
}

void CBlockScaleDock::initializeData()
{
    m_lSimulationIdList.clear();
    m_lItemIdList.clear();
    m_nSimulationId = -1;
    m_nItemId = -1;
    m_bIsUpdating = true;
    clearData();
    m_bIsUpdating = false;
}

void CBlockScaleDock::clearData()
{
    // The earlier flag is put back instead of false, because initializeData calls this with its
    // own guard already up and that guard must last until it ends.
    const bool was = m_bIsUpdating;
    m_bIsUpdating = true;
    if (m_pEdit)
        m_pEdit->clear();
    m_bIsUpdating = was;
}

void CBlockScaleDock::setSimulationId(qint64 simulationId)
{
    const int kept = m_lSimulationIdList.indexOf(simulationId);
    // A simulation without a kept block leaves both current ids at -1, even when it belongs to
    // this module.
    m_nSimulationId = kept >= 0 ? simulationId : -1;
    m_nItemId = kept >= 0 ? m_lItemIdList.at(kept) : -1;
    markSelection();
    updateData();
    // Asks about the argument, not m_nSimulationId: that is -1 for a simulation of this module
    // which has no kept block yet, and the dock must stay available for it.
    setIsAvailable(ownSimulation(simulationId) != nullptr);
    if (!getIsAvailable())
        hideDock();
}

void CBlockScaleDock::updateData()
{
    CUnstructuredBlock* block = currentBlock();
    if (m_pCaption)
        m_pCaption->setEnabled(block != nullptr);
    if (m_pEdit)
        m_pEdit->setEnabled(block != nullptr);
    // Without a block the field is disabled but keeps its text; only the title changes.
    if (!block) {
        refreshTitle();
        return;
    }
    // While the flag is up, on_m_pScaleE_editingFinished ignores the field, so filling it cannot
    // store a value or add an undo step.
    m_bIsUpdating = true;
    const double scale = block->getScale();
    // Six significant digits are shown: a scale of 0.12345678 reads 0.123457.
    if (m_pEdit)
        m_pEdit->setText(scale == g_dNotSet ? QString() : QString::number(scale, 'g', 6));
    refreshTitle();
    m_bIsUpdating = false;
}

void CBlockScaleDock::refreshTitle()
{
    const CUnstructuredBlock* block = currentBlock();
    setEditTitle(tr("Block: %1").arg(block ? block->getName(0) : tr("Not Selected")));
}

void CBlockScaleDock::hideDock()
{
    // With both ids at -1 the next takeBlock sees a different block and fills the fields again,
    // even if it is the same one as before.
    m_nSimulationId = -1;
    m_nItemId = -1;
    m_lSimulationIdList.clear();
    m_lItemIdList.clear();
    markSelection();
    hide();
}

void CBlockScaleDock::setViewSimulationId(qint64, qint64 simulationId)
{
    setSimulationId(simulationId);
}

void CBlockScaleDock::SlotSelectableDoubleClicked(ISelectable* selectable)
{
    SlotSelectableDoubleClicked(QVector<ISelectable*>{selectable});
}

void CBlockScaleDock::SlotSelectableDoubleClicked(QVector<ISelectable*> selectables)
{
    // The order matters: the size is tested before first() is called, and the pointer before
    // isOwnBlock uses it.
    if (!getIsAvailable() || selectables.size() != 1 || !selectables.first() || !isOwnBlock(selectables.first()))
        return;
    emit SignalCloseExcept(this);
    takeBlock(selectables.first()->getSimulationId(), selectables.first()->getItemId());
    show();
    raise();
}

bool CBlockScaleDock::isOwnBlock(const ISelectable* selectable) const
{
    return selectable->getMask() == g_nBlockMask && ownSimulation(selectable->getSimulationId());
}

void CBlockScaleDock::takeBlock(qint64 simulationId, qint64 itemId)
{
    // Each simulation has at most one entry, and an index means the same simulation in both lists.
    // They must grow and shrink together.
    const int kept = m_lSimulationIdList.indexOf(simulationId);
    if (kept >= 0) {
        m_lItemIdList[kept] = itemId;
    } else {
        m_lSimulationIdList.append(simulationId);
        m_lItemIdList.append(itemId);
    }
    // Compared before the ids are overwritten. Taking the current block again skips updateData, so
    // text being typed is not replaced.
    const bool other = simulationId != m_nSimulationId || itemId != m_nItemId;
    m_nSimulationId = simulationId;
    m_nItemId = itemId;
    markSelection();
    if (other)
        updateData();
}

void CBlockScaleDock::SlotSelectionChanged(QVector<ISelectable*> selection)
{
    m_Selected.take(selection, [this](const ISelectable* selectable, qint64* itemId) {
        *itemId = selectable->getItemId();
        return isOwnBlock(selectable);
    });
    // A hidden dock waits for a double click; a shown one follows one selected block.
    if (isVisible() && getIsAvailable() && m_Selected.isSingle())
        takeBlock(m_Selected.getSimulationId(), m_Selected.getObjects().first());
    else
        markSelection();
}

void CBlockScaleDock::markSelection()
{
    // No current block is passed as an empty list, not as a list holding -1.
    const bool other =
        m_Selected.differFrom(m_nSimulationId, m_nItemId == -1 ? QVector<qint64>() : QVector<qint64>{m_nItemId});
    // The title is rebuilt only when the mark changes, as this runs on every selection change.
    if (other == getEditsOtherThanSelection())
        return;
    setEditsOtherThanSelection(other);
    refreshTitle();
}

void CBlockScaleDock::SlotSelectableDeleted(ISelectable* selectable)
{
    if (!selectable || selectable->getMask() != g_nBlockMask)
        return;
    const qint64 simulationId = selectable->getSimulationId();
    if (!ownSimulation(simulationId))
        return;
    const int kept = m_lSimulationIdList.indexOf(simulationId);
    // Only the kept block matters: if simulation 3 keeps block 7, deleting block 8 of it changes
    // nothing.
    if (kept < 0 || m_lItemIdList.at(kept) != selectable->getItemId())
        return;
    m_lSimulationIdList.remove(kept);
    m_lItemIdList.remove(kept);
    // A kept block of a simulation that is not current is dropped quietly; the fields show another
    // block and stay.
    if (simulationId == m_nSimulationId) {
        m_nSimulationId = -1;
        m_nItemId = -1;
        markSelection();
        updateData();
        closeForRemovedObject();
    }
}

void CBlockScaleDock::SlotRefreshAll()
{
    if (isVisible())
        updateData();
}

void CBlockScaleDock::on_m_pCloseB_clicked()
{
    hideDock();
}

void CBlockScaleDock::on_m_pScaleE_editingFinished()
{
    if (m_bIsUpdating || !m_pEdit)
        return;
    double value = g_dNotSet;
    // The unset value is let past the test for a positive number. Typing 0 or -2 returns here,
    // before an undo step is opened.
    if (!readFiniteNumberOr(m_pEdit->text(), g_dNotSet, &value) || (value != g_dNotSet && value <= 0))
        return;
    ISimulation* simulation = ownSimulation(m_nSimulationId);
    CUnstructuredBlock* block = currentBlock();
    if (!simulation || !block)
        return;
    simulation->startAction();
    block->setScale(value);
    simulation->endAction(false);
}

void CBlockScaleDock::closeEvent(QCloseEvent* event)
{
    hideDock();
    event->accept();
}

void CBlockScaleDock::forgetSimulation(qint64 simulationId)
{
    if (simulationId != m_nSimulationId)
        return;
    m_nSimulationId = -1;
    m_nItemId = -1;
}
