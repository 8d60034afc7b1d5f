#pragma once

#include "ui/docks/CDockWidget.h"
#include "ui/panel/IMimeDataHandler.h"
#include "ui/postdocks/CDockObjectMemory.h"

#include <QList>
#include <QVector>

#include <memory>

class CCoordinateSurfaceSelectable;
class CValueRangeEditor;
class QTableWidgetItem;

namespace Ui
{
class CCoordinateSurfaceDataDock;
}

// Edits one coordinate surface, a plane cut through subject selectables: the
// plane normal (typed, along an axis or through three picked points), the
// plane value inside the range in which the plane cuts the subjects, the
// subjects (dropped from the items panel, removed with Delete as one undoable
// step, or chosen in a check list) and the line thickness. The dock keeps ids
// only and remembers the surface it opened per view and simulation. Showing a
// surface writes nothing to it; the value is bounded into the range only by
// the dock's own edits of the subjects and the normal.
class CCoordinateSurfaceDataDock : public CDockWidget, public IMimeDataHandler
{
    Q_OBJECT

public:
    explicit CCoordinateSurfaceDataDock(QWidget* parent = nullptr);
    ~CCoordinateSurfaceDataDock() override;

    // Forgets every surface and clears the fields.
    void initializeData();
    // Forgets the surface of the current view and simulation and hides.
    void hideDock() override;
    // Takes the surface remembered for the pair (or none); available while the simulation exists.
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;
    // A point picked for "3 Points"; the third sets the normal.
    void handleMouseClick(DVector3D point, IVector3D ijk) override;
    // Adds the dropped selectables that can be cut as subjects.
    void handleMimeData(qint64 tableId, const QMimeData* mimeData) override;

    // Empties the fields and the table.
    void clearData();
    // Shows the current surface, or clears and disables the dock.
    void updateData();
    void refreshTitle();
    // Bounds the plane value into the range the subjects span and stores both, then shows them.
    void refreshRange();
    // Rebuilds the subject table.
    void refreshSubjectList();
    // Takes the typed normal when it is three finite numbers, not all zero and new.
    void updatePlaneNormal();

    // The current surface, or null.
    CCoordinateSurfaceSelectable* currentSurface() const;

public slots:
    // Shows the current surface's line thickness; writes nothing.
    void UpdateLineThicknessInCoordinateSurfaceDataDock();
    void SlotSelectableDoubleClicked(ISelectable* pSelectable) override;
    void SlotSelectableDeleted(ISelectable* pSelectable) override;
    void SlotSelectableChanged(ISelectable* pSelectable);
    // Refills the dock after undo and redo while it is shown.
    void SlotRefreshAll() override;
    void SlotDeleteItem(QList<QTableWidgetItem*> pTableWidgetItemList, qint64 tableId);
    void SlotRefreshRelativeLists();
    // A right-button release on the table offers "Modify Items".
    void SlotMouseRelease(Qt::MouseButton eButton, qint64 tableId);
    void SlotValueChanged(double dValue);

private slots:
    void on_m_pXE_editingFinished();
    void on_m_pYE_editingFinished();
    void on_m_pZE_editingFinished();
    void on_m_pCalcB_clicked();
    void on_actionXPlane_triggered();
    void on_actionYPlane_triggered();
    void on_actionZPlane_triggered();
    void on_action3_Points_triggered();
    void on_b_pCoordinateXButton_clicked();
    void on_b_pCoordinateYButton_clicked();
    void on_b_pCoordinateZButton_clicked();
    void on_m_pPlaneMinE_editingFinished();
    void on_m_pPlaneCurE_editingFinished();
    void on_m_pPlaneMaxE_editingFinished();
    void on_m_pLineThicknessCoordinateSurfaceE_valueChanged(double value);
    void on_actionModify_Items_triggered();
    void on_m_pCloseB_clicked();

private:
    // Writes a normal into the three fields and takes it.
    void setAxisNormal(double x, double y, double z);
    // The range for the normal, the bounded value, both stored and shown.
    void applyRange(const DVector3D& normal);
    // Fills the subject table, leaving out one subject (one being deleted), -1 for none.
    void fillSubjectList(qint64 skippedId);
    // Ends picking points, releasing the view's clicks.
    void stopPicking();

    Ui::CCoordinateSurfaceDataDock* m_pUi;
    std::unique_ptr<CValueRangeEditor> m_pValueEditor;
    CDockObjectMemory m_Memory;
    QVector<QTableWidgetItem*> m_pTableItemList;
    QVector<qint64> m_nSubjectIdList;
    qint64 m_nPointCount = -1;
    QVector<DVector3D> m_pointList;
    bool m_bIsUpdating = false;
};
