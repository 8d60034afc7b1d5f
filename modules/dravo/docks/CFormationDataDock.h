#pragma once

#include "modules/dravo/docks/CDravoItemDock.h"
#include "ui/panel/IMimeDataHandler.h"

#include <QList>

class CFormation;
class QTableWidgetItem;

namespace Ui
{
class CFormationDataDock;
}

// The formations of a Dravo simulation: name, position name, reference area,
// length and point (typed or picked in the view), the items inside (dropped
// from the items panel, deleted with the Delete key, chosen in a check list)
// and the motion stages with their time spans. Several formations shown at
// once share only the reference values. Each change is one undo step.
class CFormationDataDock : public CDravoItemDock, public IMimeDataHandler
{
    Q_OBJECT

public:
    explicit CFormationDataDock(QWidget* parent = nullptr);
    ~CFormationDataDock() override;

    // Forgets every formation shown, ends a waiting pick and empties the widgets.
    void initializeData();
    void clearData() override;
    void updateData() override;
    // "Formation: <full name>", "Formation: Multiple Selection" or "Formation: Not Selected".
    void refreshTitle() override;
    // Enables the description and reference widgets and the items table.
    void enablePanel(bool on);
    // Rebuilds the items table from the formation's direct children.
    void refreshItemsInside();
    // Makes the zones, bodies, phantoms, formations and vertices dropped from the items panel children.
    void handleMimeData(qint64 id, const QMimeData* data) override;
    // Ends a waiting pick, then does what the frame does.
    void hideDock() override;
    // A picked point fills and stores the field the last pick button named.
    void handleMouseClick(DVector3D point, IVector3D ijk) override;

    // Reads one to three numbers split at the separator (missing ones 0); an empty
    // text is "not set" (999999 each). Fails for more parts or a part that is no finite number.
    DVector3D extractPoint(const QString& text, const QString& separator, bool& ok) const;

    // The formation shown alone; null when none or several are shown.
    CFormation* getFormation() const;
    // Whether a picked point is awaited.
    bool getIsPicking() const { return m_bPickPending; }

public slots:
    void SlotSelectableDoubleClicked(ISelectable* selectable) override;
    void SlotSelectableDoubleClicked(QVector<ISelectable*> selectables) override;
    void SlotSelectableDeleted(ISelectable* selectable) override;
    void SlotMouseRelease(Qt::MouseButton button, qint64 id);
    void SlotDeleteItem(QList<QTableWidgetItem*> items, qint64 id);
    void SlotRefreshAll() override;
    void on_m_pNameE_editingFinished();
    void on_m_pPositionE_editingFinished();
    void on_m_pCloseB_clicked();
    void on_m_pRefAreaE_editingFinished();
    void on_m_pRefLengthE_editingFinished();
    void on_m_pRefLengthB_clicked();
    void on_m_pRefPointE_editingFinished();
    void on_m_pRefPointB_clicked();
    void on_actionSelect_Items_triggered();
    void on_actionModify_Items_Inside_triggered();
    void on_m_pStagesE_valueChanged(int value);
    void on_m_pStageRemoveB_clicked();
    void on_m_pStageAddB_clicked();
    void on_m_pSpanStartE_editingFinished();
    void on_m_pSpanEndE_editingFinished();

protected:
    // The object the dock edits for a selectable of its kind.
    bool dockObjectOf(const ISelectable* selectable, SDockObject* object) const override;
    // Its display merges several objects.
    bool getEditsSeveral() const override { return true; }

private:
    // Stores the text of the length (0) or point (1) field on every formation shown.
    void storeVector(qint64 target);
    // Stores a span field's value on the current stage (start or end).
    void storeSpan(bool isStart);
    // Enables the stage widgets for a stage count and sets the spin box's range (under the guard).
    void showStageCount(qint64 count, bool toLast);
    // The item ids of the selected rows.
    QVector<qint64> selectedRowIds() const;

    Ui::CFormationDataDock* m_pUi;
    // Which field the next picked point fills: 0 the reference length, 1 the reference point.
    qint64 m_nPickTarget = 0;
    bool m_bPickPending = false;
    // The item id of each row of the items table, and its cell, whatever row sorting puts it in.
    QVector<qint64> m_RowIds;
    QList<QTableWidgetItem*> m_RowItems;
};
