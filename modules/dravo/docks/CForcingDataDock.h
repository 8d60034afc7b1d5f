#pragma once

#include "data/grid/GridEnums.h"
#include "framework/DisplayType.h"
#include "modules/dravo/docks/CDravoItemDock.h"
#include "modules/dravo/solver/DravoTables.h"

class CForcing;
class CZone;
class QAction;

namespace Ui
{
class CForcingDataDock;
}

// The editor of force overlaps: the four values they share (priority, overlap
// method, logical interpolation, Lmax) over one or several overlaps, and for a
// single overlap each side's zone, face and patch, the swap of the sides and
// each side's colour and display type in the active view. Each change is one
// undo step; showing an overlap never writes it.
class CForcingDataDock : public CDravoItemDock
{
    Q_OBJECT

public:
    // The largest priority the box takes.
    static constexpr int MaximumPriority = 99999;

    explicit CForcingDataDock(QWidget* parent = nullptr);
    ~CForcingDataDock() override;

    // Resets the selection, wires the sliders and buttons and fills the method list.
    void initializeData();
    void clearData() override;
    void updateData() override;
    // The title stays "Force Overlap".
    void refreshTitle() override;
    // Enables the editors for editing mode.
    void enablePanel(bool enable, OpenSimulation_e mode);
    // Forgets the current simulation's selection and the zones shown, and hides.
    void hideDock() override;

    // Merged common values of the selection: the value, or the marker for differing ones
    // (priority -1, method and logi 0, Lmax "-Multiple-"); the Lmax text is empty when not set.
    int getPriority() const;
    int getOverlapMethod() const;
    int getLogi() const;
    QString getLmax() const;
    // Shows one side's patch, clamped to its zone (nothing is stored).
    void refreshRange(qint64 side);
    // Lets the user choose the zone of a side; the side's patch becomes the whole zone.
    void changeZone(qint64 side);
    void changeFace(qint64 side, Face_e face);
    // Stores the side's shown patch with one start or end index changed.
    void changeLimit(qint64 side, bool isM, bool isMin, qint64 value);
    // The colour and display type of a side in the active view.
    void changeColor(qint64 side);
    void changeDisplay(qint64 side, DisplayType_e type);

public slots:
    void SlotSelectableDoubleClicked(ISelectable* selectable) override;
    void SlotSelectableDoubleClicked(QVector<ISelectable*> selectables) override;
    void SlotSelectableDeleted(ISelectable* selectable) override;
    void SlotMMin1Changed(double value);
    void SlotMMax1Changed(double value);
    void SlotNMin1Changed(double value);
    void SlotNMax1Changed(double value);
    void SlotMMin2Changed(double value);
    void SlotMMax2Changed(double value);
    void SlotNMin2Changed(double value);
    void SlotNMax2Changed(double value);
    // Shows the names of the sides' zones and their patches.
    void SlotRefreshZones();
    void SlotRefreshAll() override;

    void on_m_pLogiE_valueChanged(int value);
    void on_m_pFace1CB_currentIndexChanged(int index);
    void on_m_pMDirectionStart1E_valueChanged(int value);
    void on_m_pMDirectionEnd1E_valueChanged(int value);
    void on_m_pNDirectionStart1E_valueChanged(int value);
    void on_m_pNDirectionEnd1E_valueChanged(int value);
    void on_m_pFace2CB_currentIndexChanged(int index);
    void on_m_pMDirectionStart2E_valueChanged(int value);
    void on_m_pMDirectionEnd2E_valueChanged(int value);
    void on_m_pNDirectionStart2E_valueChanged(int value);
    void on_m_pNDirectionEnd2E_valueChanged(int value);
    void on_m_pCloseB_clicked();
    void on_actionChoose1_triggered();
    void on_actionChoose2_triggered();
    void on_m_pOverlapMethodCB_currentIndexChanged(int index);
    void on_m_pColor1B_clicked();
    void on_m_pColor2B_clicked();
    void on_m_pSwapB_clicked();
    void on_actionOutline1_triggered();
    void on_actionOutline2_triggered();
    void on_actionWireframe1_triggered();
    void on_actionWireframe2_triggered();
    void on_actionShaded1_triggered();
    void on_actionShaded2_triggered();
    void on_actionShadedWireframe1_triggered();
    void on_actionShadedWireframe2_triggered();
    void on_m_pDisplay1B_triggered(QAction* action);
    void on_m_pDisplay2B_triggered(QAction* action);
    void on_m_pPriorityE_valueChanged(int value);
    void on_m_pPriorityE_editingFinished();
    void on_m_pForceOverlap_clicked();
    void on_m_pLmaxE_editingFinished();

protected:
    // The object the dock edits for a selectable of its kind.
    bool dockObjectOf(const ISelectable* selectable, SDockObject* object) const override;
    // Its display merges several objects.
    bool getEditsSeveral() const override { return true; }

private:
    // The force overlap when exactly one existing one is selected; null otherwise.
    CForcing* getSingleForcing() const;
    // A side's patch as shown: its zone's dimension, face, and start and end clamped to the zone.
    void shownPatch(qint64 side, IVector3D* dimension, qint64* face, IVector3D* start, IVector3D* end) const;
    // Writes into each selected force overlap that exists, in one undo step.
    void editForcings(const std::function<void(CForcing*)>& write);

    Ui::CForcingDataDock* m_pUi;
    qint64 m_nZoneToKeepId = -1;
    qint64 m_nZoneToRemoveId = -1;
    // Whether the user changed the priority box since the last load.
    bool m_bPriorityEdited = false;
};
