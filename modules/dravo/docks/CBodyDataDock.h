#pragma once

#include "modules/dravo/docks/CDravoItemDock.h"
#include "ui/panel/IMimeDataHandler.h"

#include <QList>
#include <QVector>

class CBody;
class QTableWidgetItem;

namespace Ui
{
class CBodyDataDock;
}

// The dock of Dravo bodies: name, position name and the Multiblock, External
// and Cut Zones switches of one or several bodies and, for one body, the
// zones inside it (dropped from the items panel, removed with Delete, chosen
// in a check list, selected in the view). Every edit is one undo step.
class CBodyDataDock : public CDravoItemDock, public IMimeDataHandler
{
    Q_OBJECT

public:
    explicit CBodyDataDock(QWidget* parent = nullptr);
    ~CBodyDataDock() override;

    // Forgets every body shown and empties the widgets.
    void initializeData();
    // Forgets the current simulation's bodies, empties the rows and hides.
    void hideDock() override;
    void clearData() override;
    void updateData() override;
    // Fills the zones table from the single body.
    void refreshItemsInside();
    // "Body: <full name>", "Body: Multiple Selection" or "Body: Not Selected".
    void refreshTitle() override;
    // Enables the editors in edit mode only; the table whenever enable is true.
    void enablePanel(bool enable, qint64 openMode);
    // Adds zones dropped from the items panel to the single body.
    void handleMimeData(qint64 tableId, const QMimeData* data) override;

    // The body shown when exactly one is; null otherwise.
    CBody* getSingleBody() const;
    // The zone id of each row of the table, parallel to the rows as built.
    const QVector<qint64>& getRowItemIds() const { return m_RowIds; }

public slots:
    void SlotSelectableDoubleClicked(ISelectable* selectable) override;
    void SlotSelectableDoubleClicked(QVector<ISelectable*> selectables) override;
    void SlotSelectableDeleted(ISelectable* selectable) override;
    void SlotDeleteItem(QList<QTableWidgetItem*> items, qint64 tableId);
    void SlotRefreshRelativeLists();
    void SlotRefreshAll() override;
    void SlotMouseRelease(Qt::MouseButton button, qint64 tableId);
    void on_m_pNameE_editingFinished();
    void on_m_pPositionE_editingFinished();
    void on_m_pCloseB_clicked();
    void on_m_pMultiblockCB_currentIndexChanged(int index);
    void on_m_pExternalCB_currentIndexChanged(int index);
    void on_actionSelect_Zones_Items_triggered();
    void on_actionModify_Zones_Inside_triggered();
    void on_m_pCutZonesCB_currentIndexChanged(int index);

protected:
    // The object the dock edits for a selectable of its kind.
    bool dockObjectOf(const ISelectable* selectable, SDockObject* object) const override;
    // Its display merges several objects.
    bool getEditsSeveral() const override { return true; }

private:
    // The open mode of the dock's simulation (0 when there is none).
    qint64 openMode() const;
    // Sets a switch on every shown body and every body linked with one, in one step.
    void setSwitch(const QString& key, bool value, bool def);

    Ui::CBodyDataDock* m_pUi;
    QList<QTableWidgetItem*> m_RowItems;
    QVector<qint64> m_RowIds;
};
