#pragma once

#include "ui/docks/CDockWidget.h"
#include "ui/panel/IMimeDataHandler.h"
#include "ui/postdocks/CDockObjectMemory.h"

#include <QList>
#include <QVector>

class CExtremePointSelectable;
class QTableWidgetItem;

namespace Ui
{
class CExtremeDataDock;
}

// Edits one extreme point: the variable (picked in the variables dialog), the
// operator (minimum or maximum) and the examined items (dropped from the
// items panel, removed with Delete as one undoable step), and shows where the
// extreme lies: the item, XYZ, IJK and value. Ids only; the extreme point
// opened per view and simulation is remembered. The dock follows the extreme
// point's own announcements, so the fields keep up with a moving marker.
class CExtremeDataDock : public CDockWidget, public IMimeDataHandler
{
    Q_OBJECT

public:
    explicit CExtremeDataDock(QWidget* parent = nullptr);
    ~CExtremeDataDock() override;

    // Forgets every extreme point and clears the fields.
    void initializeData();
    // Forgets the extreme point of the current view and simulation and hides.
    void hideDock() override;
    // Takes the extreme point remembered for the pair (or none); available while the simulation exists.
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;
    // Adds the dropped selectables of the dock's simulation that can be searched.
    void handleMimeData(qint64 tableId, const QMimeData* mimeData) override;

    void clearData();
    // Shows the current extreme point, or clears the fields and disables the panel.
    void updateData();
    void refreshTitle();
    // Shows the variable, the operator and where the extreme lies.
    void updateExtremeSubject();
    // Rebuilds the examined-items table.
    void refreshSubjectList();
    // Enables or disables the variable row, the location group and the table.
    void enablePanel(bool enable);

    // The current extreme point, or null.
    CExtremePointSelectable* currentPoint() const;

public slots:
    void SlotSelectableDoubleClicked(ISelectable* pSelectable) override;
    void SlotSelectableDeleted(ISelectable* pSelectable) override;
    // The current extreme point announced a change (a moved marker): shows it again.
    void SlotSelectableChanged(ISelectable* pSelectable);
    // Refills the dock after undo and redo while it is shown.
    void SlotRefreshAll() override;
    void SlotDeleteItem(QList<QTableWidgetItem*> pTableWidgetItemList, qint64 tableId);
    void SlotRefreshRelativeLists();
    void SlotMouseRelease(Qt::MouseButton eButton, qint64 tableId);

private slots:
    void on_m_pVariableB_clicked();
    void on_m_pExtremeCB_currentIndexChanged(int index);
    void on_m_pCloseB_clicked();

private:
    // Fills the table, leaving out one subject (one being deleted), -1 for none.
    void fillSubjectList(qint64 skippedId);

    Ui::CExtremeDataDock* m_pUi;
    CDockObjectMemory m_Memory;
    QVector<QTableWidgetItem*> m_pTableItemList;
    QVector<qint64> m_nSubjectIdList;
    bool m_bIsUpdating = false;
};
