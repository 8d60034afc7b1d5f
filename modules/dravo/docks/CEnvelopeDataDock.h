#pragma once

#include "modules/dravo/docks/CDravoItemDock.h"
#include "modules/dravo/solver/DravoTables.h"
#include "ui/panel/IMimeDataHandler.h"

#include <QList>

class CZone;
class QSpinBox;
class QTableWidgetItem;

namespace Ui
{
class CEnvelopeDataDock;
}

// One envelope of a zone: its IJK box (spin boxes and range sliders), its use
// as a kill or revive region, and the items it cuts holes in (dropped from the
// items panel, deleted with the Delete key, chosen in a check list). Each change
// is one undo step.
class CEnvelopeDataDock : public CDravoItemDock, public IMimeDataHandler
{
    Q_OBJECT

public:
    explicit CEnvelopeDataDock(QWidget* parent = nullptr);
    ~CEnvelopeDataDock() override;

    // Forgets every envelope shown and empties the widgets.
    void initializeData();
    void clearData() override;
    void updateData() override;
    // "Envelope: [Zone <full name>]", or "Envelope: Not Selected".
    void refreshTitle() override;
    // Rebuilds the cut list: one row per listed item that exists.
    void refreshCutItems();
    // Puts the box into the spin boxes and sliders, leaving the given spin box alone.
    void refreshClipping(const QSpinBox* untouched);
    // Stores a new start (isStart) or end of the box in a direction (0 I, 1 J, 2 K).
    void changeLimit(int direction, bool isStart, qint64 value);
    // Stores the usage; the two region boxes follow it.
    void changeUsage(EnvelopeUsage_e usage);
    // Adds the zones, bodies and formations dropped from the items panel to the cut list.
    void handleMimeData(qint64 id, const QMimeData* mime) override;

    // The zone and envelope shown; null / -1 when there is none.
    CZone* getZone() const;
    qint64 getEnvelopeId() const;

public slots:
    void SlotSelectableDoubleClicked(ISelectable* selectable) override;
    void SlotSelectableDeleted(ISelectable* selectable) override;
    void SlotDeleteCutItem(QList<QTableWidgetItem*> items, qint64 tableId);
    void SlotRefreshRelativeLists();
    void SlotMouseRelease(Qt::MouseButton button, qint64 tableId);
    void SlotRefreshAll() override;
    void SlotIMinChanged(double value);
    void SlotIMaxChanged(double value);
    void SlotJMinChanged(double value);
    void SlotJMaxChanged(double value);
    void SlotKMinChanged(double value);
    void SlotKMaxChanged(double value);
    void on_m_pCloseB_clicked();
    void on_m_pISE_valueChanged(int value);
    void on_m_pIEE_valueChanged(int value);
    void on_m_pJSE_valueChanged(int value);
    void on_m_pJEE_valueChanged(int value);
    void on_m_pKSE_valueChanged(int value);
    void on_m_pKEE_valueChanged(int value);
    void on_m_pKillRegionCB_clicked(bool checked);
    void on_m_pReviveRegionCB_clicked(bool checked);
    void on_actionSelect_Items_triggered();
    void on_actionModify_Cutted_Items_triggered();

protected:
    // The object the dock edits for a selectable of its kind.
    bool dockObjectOf(const ISelectable* selectable, SDockObject* object) const override;

private:
    // The zone when the envelope shown still exists in it.
    CZone* locateEnvelope() const;

    Ui::CEnvelopeDataDock* m_pUi;
    // The cut list's cells and the item each shows, whatever row sorting puts it in.
    QList<QTableWidgetItem*> m_CutCells;
    QVector<qint64> m_CutIds;
};
