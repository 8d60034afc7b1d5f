#pragma once

#include "modules/dravo/docks/CDravoItemDock.h"
#include "modules/dravo/solver/DravoTables.h"

#include <QList>

class CIntegrator;
class QSpinBox;
class QTableWidgetItem;

namespace Ui
{
class CIntegratorDataDock;
}

// One integrator of a Dravo simulation: its name, type and wall sub-type, and
// its subjects, each a face of a zone with an index range in the two
// directions that lie in the face (spin boxes and range sliders). Zones are
// added from a check list and subjects deleted with the Delete key. Each
// change is one undo step; an analysed run shows the integrator read-only.
class CIntegratorDataDock : public CDravoItemDock
{
    Q_OBJECT

public:
    explicit CIntegratorDataDock(QWidget* parent = nullptr);
    ~CIntegratorDataDock() override;

    // Forgets every integrator shown, fills the lists and empties the widgets.
    void initializeData();
    void clearData() override;
    // "Integrator: <full name>", or "Integrator: Not Selected".
    void refreshTitle() override;
    // Rebuilds the subject table: one row per subject whose zone exists.
    void refreshSubjectList();
    // Puts the current subject's ranges into the spin boxes and sliders, leaving the given spin box alone.
    void refreshClipping(const QSpinBox* untouched);
    // Stores a new start (isStart) or end index of the current subject in direction M (isM) or N.
    void changeLimit(bool isM, bool isStart, qint64 value);
    // Enables the editing widgets when on and the simulation is open for editing.
    void enablePanel(bool on, OpenSimulation_e mode);

    // The integrator shown; null when there is none or several are shown.
    CIntegrator* getIntegrator() const;
    // The subject of the table's current row; -1 when there is none.
    qint64 getCurrentSubject() const;

public slots:
    void updateData() override;
    void SlotSelectableDoubleClicked(ISelectable* selectable) override;
    void SlotSelectableDoubleClicked(QVector<ISelectable*> selectables) override;
    void SlotSelectableDeleted(ISelectable* selectable) override;
    void SlotMouseRelease(Qt::MouseButton button, qint64 id);
    void SlotDeleteItem(QList<QTableWidgetItem*> items, qint64 id);
    void SlotRefreshAll() override;
    void SlotMMinChanged(double value);
    void SlotMMaxChanged(double value);
    void SlotNMinChanged(double value);
    void SlotNMaxChanged(double value);
    void on_m_pMDirectionStartE_valueChanged(int value);
    void on_m_pMDirectionEndE_valueChanged(int value);
    void on_m_pNDirectionStartE_valueChanged(int value);
    void on_m_pNDirectionEndE_valueChanged(int value);
    void on_m_pNameE_editingFinished();
    void on_m_pTypeCB_currentIndexChanged(int index);
    void on_m_pSubTypeCB_currentIndexChanged(int index);
    void on_m_pFaceCB_currentIndexChanged(int index);
    void on_m_pSubjectTable_currentCellChanged(int row, int column, int previousRow, int previousColumn);
    void on_actionAdd_Zones_triggered();
    void on_m_pCloseB_clicked();

protected:
    // The object the dock edits for a selectable of its kind.
    bool dockObjectOf(const ISelectable* selectable, SDockObject* object) const override;

private:
    // Shows the sub-type widgets for a force integrator (with its stored sub-type), hides them otherwise.
    void showSubType(qint64 type);
    // Deletes the subjects on an item id of an integrator once no item has that id.
    void dropSubjectsOfGoneItems();

    Ui::CIntegratorDataDock* m_pUi;
    // Two cells per row (zone, range) and the subject each shows.
    QList<QTableWidgetItem*> m_Cells;
    QVector<qint64> m_CellSubjects;
    // Item ids whose selectables went while an integrator was shown: simulation, integrator, item.
    struct SGoneItem
    {
        qint64 simulationId;
        qint64 integratorId;
        qint64 itemId;
    };
    QVector<SGoneItem> m_GoneItems;
};
