#pragma once

#include "modules/dravo/docks/CDravoItemDock.h"

class CLogItem;

namespace Ui
{
class CLogDataDock;
}

// One log item of a Dravo simulation as a read-only table: its file path, one
// column per logged quantity and one row per logged line. The refresh button
// has the item read its file again; nothing here edits or makes an undo step.
class CLogDataDock : public CDravoItemDock
{
    Q_OBJECT

public:
    explicit CLogDataDock(QWidget* parent = nullptr);
    ~CLogDataDock() override;

    // Forgets every log shown and empties the table.
    void initializeData();
    void clearData() override;
    void updateData() override;
    // "Log: <name>", or "Log: Not Selected".
    void refreshTitle() override;
    // The log shown; null when there is none.
    CLogItem* getLogItem() const;

public slots:
    void SlotSelectableDoubleClicked(ISelectable* selectable) override;
    void SlotSelectableDoubleClicked(QVector<ISelectable*> selectables) override;
    void SlotSelectableDeleted(ISelectable* selectable) override;
    void on_m_pCloseB_clicked();
    void on_m_pRefreshB_clicked();

protected:
    // The object the dock edits for a selectable of its kind.
    bool dockObjectOf(const ISelectable* selectable, SDockObject* object) const override;

private:
    Ui::CLogDataDock* m_pUi;
};
