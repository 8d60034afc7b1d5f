#pragma once

#include "modules/common/CSelectedObjects.h"
#include "ui/docks/CDockWidget.h"

#include <QVector>

class CUnstructuredBlock;
class ISimulation;
class QLineEdit;
class QWidget;

// The frame of the block docks of the block modules: the grid scale of one
// block of a simulation of the dock's module, chosen by a double-click on the
// block and, while the dock is shown, by selecting a single block. For each
// simulation the dock keeps the last block shown until it is hidden; an
// accepted edit is one undo step on that block alone. While the dock edits a
// block other than the selection its title says so.
class CBlockScaleDock : public CDockWidget
{
    Q_OBJECT

public:
    // A dock for the blocks of one module type.
    explicit CBlockScaleDock(qint64 moduleType, QWidget* parent = nullptr);
    ~CBlockScaleDock() override;

    // Forgets the kept blocks and shows nothing (the form's fields are bound first).
    void initializeData();
    // Empties the scale field.
    void clearData();
    // Switches to a simulation and its kept block; hides for a simulation of another module.
    void setSimulationId(qint64 simulationId);
    // Copies the current block's scale and name into the dock.
    void updateData();
    // "Block: <name>", or "Block: Not Selected" without a current block.
    void refreshTitle();
    // Forgets every kept block and hides; the fields stay as they are.
    void hideDock() override;
    // Follows the active simulation; the view is not used.
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;

    // The current simulation and block (-1: none).
    qint64 getSimulationId() const { return m_nSimulationId; }
    qint64 getItemId() const { return m_nItemId; }

protected:
    // A closed simulation it edits is let go: a new one given its id is shown anew.
    void forgetSimulation(qint64 simulationId) override;

public slots:
    // Opens on the double-clicked block.
    void SlotSelectableDoubleClicked(ISelectable* selectable) override;
    // Opens on a list of exactly one block selectable of the dock's module; ignores anything else.
    void SlotSelectableDoubleClicked(QVector<ISelectable*> selectables) override;
    // Forgets a block whose selectable is deleted.
    void SlotSelectableDeleted(ISelectable* selectable) override;
    // Refreshes the dock when it is visible.
    void SlotRefreshAll() override;
    // While the dock is shown it takes a single selected block as what it edits; any other
    // selection leaves it as it is, its title marked while other blocks are selected.
    void SlotSelectionChanged(QVector<ISelectable*> selection) override;
    void on_m_pCloseB_clicked();
    // Stores a typed positive scale on the current block in one undo step; empty text clears it.
    void on_m_pScaleE_editingFinished();

protected:
    // The form's caption and field of the scale, set by the derived dock after building its form.
    void bindScaleFields(QWidget* caption, QLineEdit* edit);
    // A close from the title bar hides the dock the same way as its Close button.
    void closeEvent(QCloseEvent* event) override;

private:
    // The simulation with the id when it belongs to the dock's module; null otherwise.
    ISimulation* ownSimulation(qint64 simulationId) const;
    // The current block; null when the simulation or the block is gone.
    CUnstructuredBlock* currentBlock() const;
    // Whether the selectable is a block of a simulation of the dock's module.
    bool isOwnBlock(const ISelectable* selectable) const;
    // Makes the block the simulation's kept block and shows it, refreshed when it differs.
    void takeBlock(qint64 simulationId, qint64 itemId);
    // Marks the title while the dock edits a block other than the selection.
    void markSelection();

    qint64 m_nModuleType;
    QWidget* m_pCaption = nullptr;
    QLineEdit* m_pEdit = nullptr;
    // Parallel lists: a simulation and the block it showed last.
    QVector<qint64> m_lSimulationIdList;
    QVector<qint64> m_lItemIdList;
    qint64 m_nSimulationId = -1;
    qint64 m_nItemId = -1;
    bool m_bIsUpdating = false;
    // The last selection the window told: its simulation and its blocks.
    CSelectedObjects<qint64> m_Selected;
};
