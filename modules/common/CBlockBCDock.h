#pragma once

#include "modules/common/CSelectedObjects.h"
#include "ui/docks/CDockWidget.h"

#include <QVector>

#include <functional>

class CUnstructuredBlock;
class ISimulation;
class QLabel;

// One boundary condition of an unstructured block: the block's item id and
// the condition's id in it.
struct SBlockBCReference
{
    qint64 itemId = -1;
    qint64 bcId = -1;

    bool operator==(const SBlockBCReference& other) const { return itemId == other.itemId && bcId == other.bcId; }
    bool operator!=(const SBlockBCReference& other) const { return !(*this == other); }
};

inline uint qHash(const SBlockBCReference& reference, uint seed = 0)
{
    return qHash(qMakePair(reference.itemId, reference.bcId), seed);
}

// The frame of the boundary-condition docks of the block modules: the dock
// edits conditions of one simulation of its module at a time (the active
// one), keeps the last selection double-clicked in each simulation until it
// is hidden, follows the selected conditions while it is shown (a single one,
// or several when nothing else is selected), forgets
// conditions whose selectables are deleted, and writes to the conditions
// through the linked occurrences of their blocks. Its title line names the
// condition it edits and says so while that is not the selection.
class CBlockBCDock : public CDockWidget
{
    Q_OBJECT

public:
    // A dock for the simulations of one module type.
    explicit CBlockBCDock(qint64 moduleType, QWidget* parent = nullptr);
    ~CBlockBCDock() override;

    // The simulation whose conditions the dock shows (-1: none).
    qint64 getSimulationId() const { return m_nSimulationId; }
    // The conditions shown, in selection order.
    const QVector<SBlockBCReference>& getSelection() const { return m_Selection; }
    // The dock's simulation when it exists; null otherwise.
    ISimulation* getSimulation() const;
    // The block of a reference in the dock's simulation when it exists and holds the condition; null otherwise.
    CUnstructuredBlock* getBlock(const SBlockBCReference& reference) const;
    // The block of a reference in the dock's simulation, whether or not it holds the condition.
    CUnstructuredBlock* getBlockItem(qint64 itemId) const;

    // Switches to a simulation: its kept selection (none when it has none), refreshed; the dock
    // is available only for a simulation of its module, and hides otherwise.
    void setSimulationId(qint64 simulationId);
    // Follows the active simulation; the view is not used.
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;
    // Forgets every kept selection and hides.
    void hideDock() override;

    // Refreshes the dock from the current selection.
    virtual void updateData() = 0;
    // The title line: "Boundary: <condition>", the several or none selected.
    void refreshTitle();

protected:
    // A closed simulation it edits is let go: a new one given its id is shown anew.
    void forgetSimulation(qint64 simulationId) override;

public slots:
    // Opens on every selected object of the double-clicked one's view and simulation.
    void SlotSelectableDoubleClicked(ISelectable* selectable) override;
    // Opens on the conditions of the list; a list holding anything else is ignored.
    void SlotSelectableDoubleClicked(QVector<ISelectable*> selectables) override;
    // Forgets a deleted condition selectable.
    void SlotSelectableDeleted(ISelectable* selectable) override;
    // Refreshes the dock when it is visible.
    void SlotRefreshAll() override;
    // While the dock is shown it takes a single selected condition, or the selected conditions
    // when the selection holds nothing else, as what it edits; any other selection leaves it as
    // it is, its title marked while other conditions are selected.
    void SlotSelectionChanged(QVector<ISelectable*> selection) override;

protected:
    // The label of the title bar that shows the title.
    void setTitleLabel(QLabel* label);
    void showEditTitle(const QString& text) override;
    // The parameter over the selection: its value when every condition holds the same one,
    // the lowest double when they differ, 999999 (not set) without a selection.
    double getMergedBCParameter(const QString& name) const;
    // Stores the typed text (empty: not set) in the parameter of every selected condition, as
    // one step; text that is not a finite number, or the value already shown, stores nothing.
    void storeBCParameter(const QString& name, const QString& text);
    // Calls the writer for every selected condition in each linked occurrence of its block that
    // still holds it; blocks and occurrences without the condition are skipped.
    void forEachSelectedBC(const std::function<void(CUnstructuredBlock*, qint64)>& write) const;
    // The same conditions gathered by block (blocks in order of first appearance, each condition
    // once), handed over block by block.
    void forEachSelectedBlock(const std::function<void(CUnstructuredBlock*, const QVector<qint64>&)>& write) const;
    // A close from the title bar hides the dock the same way as its own Close button.
    void closeEvent(QCloseEvent* event) override;

private:
    // Whether a simulation with the id exists and belongs to the dock's module.
    bool isOwnSimulation(qint64 simulationId) const;
    // The condition of a selectable of the dock's module; false for any other selectable.
    bool conditionOf(const ISelectable* selectable, SBlockBCReference* reference) const;
    // Makes the conditions the simulation's kept selection and shows them, refreshed when they differ.
    void takeSelection(qint64 simulationId, const QVector<SBlockBCReference>& selection);
    // Marks the title while the dock edits conditions other than those selected.
    void markSelection();

    qint64 m_nModuleType;
    qint64 m_nSimulationId = -1;
    QVector<SBlockBCReference> m_Selection;
    // Parallel lists: a simulation and the last selection made in it (never empty).
    QVector<qint64> m_KeptSimulationIds;
    QVector<QVector<SBlockBCReference>> m_KeptSelections;
    QLabel* m_pTitleLine = nullptr;
    // The last selection the window told: its simulation and its conditions.
    CSelectedObjects<SBlockBCReference> m_Selected;
};
