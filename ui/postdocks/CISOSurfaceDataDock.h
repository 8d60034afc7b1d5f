#pragma once

#include "ui/docks/CDockWidget.h"
#include "ui/panel/IMimeDataHandler.h"
#include "ui/postdocks/CDockObjectMemory.h"

#include <QHash>
#include <QList>
#include <QPointF>
#include <QVector>

#include <memory>

class CISOSurfaceSelectable;
class CValueRangeEditor;
class QTableWidgetItem;

namespace Ui
{
class CISOSurfaceDataDock;
}

// Edits one iso-surface: the variable (picked in the variables dialog), the
// iso value inside the variable's range in the dock's view and simulation,
// and the base items (dropped from the items panel, removed with Delete as
// one undoable step). Ids only; the iso-surface opened per view and
// simulation is remembered. Showing an iso-surface writes nothing to it; the
// value is bounded into the range only by the dock's own edits. The range
// shown is the one of the step the view shows.
class CISOSurfaceDataDock : public CDockWidget, public IMimeDataHandler
{
    Q_OBJECT

public:
    explicit CISOSurfaceDataDock(QWidget* parent = nullptr);
    ~CISOSurfaceDataDock() override;

    // Forgets every iso-surface and clears the fields.
    void initializeData();
    // Forgets the iso-surface of the current view and simulation and hides.
    void hideDock() override;
    // Takes the iso-surface remembered for the pair (or none); available while the simulation exists.
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;
    // Adds the items of the dropped selectables that can carry an iso-surface.
    void handleMimeData(qint64 tableId, const QMimeData* mimeData) override;

    void clearData();
    // Shows the current iso-surface, or clears and disables the dock.
    void updateData();
    void refreshTitle();
    // Bounds the iso value into the variable's range, stores it and shows both.
    void refreshRange();
    // Rebuilds the item table.
    void refreshItemList();

    // The current iso-surface, or null.
    CISOSurfaceSelectable* currentSurface() const;

public slots:
    void SlotSelectableDoubleClicked(ISelectable* pSelectable) override;
    void SlotSelectableDeleted(ISelectable* pSelectable) override;
    // Refills the dock after undo and redo while it is shown.
    void SlotRefreshAll() override;
    void SlotDeleteItem(QList<QTableWidgetItem*> pTableWidgetItemList, qint64 tableId);
    void SlotRefreshRelativeLists();
    void SlotMouseRelease(Qt::MouseButton eButton, qint64 tableId);
    void SlotValueChanged(double dValue);

private slots:
    // A step shown in the dock's view and simulation: the range and limits become that step's; an
    // iso value awaiting its variable's range is bounded into the first one had.
    void SlotSimulationTimeChanged(qint64 viewId, qint64 simulationId);
    void on_m_pVariableB_clicked();
    void on_m_pCloseB_clicked();
    void on_m_pValueMinE_editingFinished();
    void on_m_pValueCurE_editingFinished();
    void on_m_pValueMaxE_editingFinished();
    void on_actionModify_Items_triggered();

private:
    // The variable's range in the view and simulation over all items; (0, 1) without a variable.
    static QPointF variableRange(qint64 variableId, qint64 viewId, qint64 simulationId);
    QPointF variableRange(qint64 variableId) const;
    // Bounds the surface's iso value into its variable's range at the step shown; while that range
    // is not had (no values at the step) the value awaits it, kept as it is. Whether it was bounded.
    bool boundValue(CISOSurfaceSelectable* surface);
    // The iso value the fields show: none while it awaits its range.
    double shownValue(const CISOSurfaceSelectable* surface) const;

    Ui::CISOSurfaceDataDock* m_pUi;
    std::unique_ptr<CValueRangeEditor> m_pValueEditor;
    CDockObjectMemory m_Memory;
    QVector<QTableWidgetItem*> m_pTableItemList;
    QVector<qint64> m_nItemIdList;
    bool m_bIsUpdating = false;
    // The iso-surfaces (by selectable id) whose value awaits the range of their variable, and that variable.
    QHash<qint64, qint64> m_AwaitingRange;
};
