#pragma once

#include "data/grid/GridEnums.h"
#include "modules/dravo/docks/CDravoItemDock.h"
#include "modules/dravo/solver/DravoTables.h"
#include "ui/panel/IMimeDataHandler.h"
#include "ui/panel/IMimeDataSupplier.h"

#include <QVector>

#include <functional>

class CDravoSimulation;
class CZone;
class QCheckBox;
class QLineEdit;
class QTableWidgetItem;
class QTreeWidgetItem;

namespace Ui
{
class CZoneDataDock;
}

// The editor of one or several zones of a Dravo simulation: their names, solver,
// chimera, turbulence, multigrid and auto-cropping options, merged over the
// selection ("-Multiple-" where the zones differ), their settings towards other
// items (excluded bodies, interpolation priorities, surface cuts), the
// suitability weights and multigrid coarsening, and the tools that change a
// zone's grid or copy another zone's data. Each edit that changes something is
// one undo step over the selected zones and, for most options, the zones
// linked with them.
class CZoneDataDock : public CDravoItemDock, public IMimeDataHandler, public IMimeDataSupplier
{
    Q_OBJECT

public:
    explicit CZoneDataDock(QWidget* parent = nullptr);
    ~CZoneDataDock() override;

    // Resets the selection, fills the option lists and empties the panel.
    void initializeData();
    void clearData() override;
    void updateData() override;
    void refreshTitle() override;
    // Enables the editors (editing mode only) and shows the rows of the mode and the advanced state.
    void enablePanel(bool enable, OpenSimulation_e mode, bool advanced);
    // Forgets the current simulation's selection and hides.
    void hideDock() override;

    // Stores whether auto-cropping may cut the selected zones across a direction; sets the box on or off.
    void setCropDirection(Direction_e direction, bool enable, QCheckBox* box);
    // Stores the crop limit of a direction on the selected zones and their linked zones.
    void setCropLimit(Direction_e direction, qint64 limit);
    // The largest crop limit of a direction over the selected zones (at least 2).
    qint64 getCropLimit(Direction_e direction) const;
    // The suitability weight of a parameter over the selected zones as text ("-Multiple-" when they differ).
    QString getSuitabilityValue(qint64 parameter) const;

    // --- Settings towards other items -----------------------------------------------------
    // Rebuild the excluded-bodies table, the interpolation table and the surface-cut tree.
    void refreshExclusiveList();
    void refreshInterpolationPriorityList();
    void refreshSurfaceCutList();
    // Rebuilds the multigrid table for the selected zones' common level.
    void refreshMultigridTable();
    // The check state of a body over the selected zones (partial when they differ).
    int getExclusiveItem(qint64 bodyId) const;
    // Excludes (checked) or admits (unchecked) a body on every selected zone; partial stores nothing.
    void setExclusiveItems(const QVector<qint64>& bodyIds, Qt::CheckState state);
    // Stores a priority, or a surface cut, towards an item on every selected zone but the item itself.
    void setInterpolationPriority(const QVector<qint64>& itemIds, qint64 priority);
    void setSurfaceCut(const QVector<qint64>& itemIds, SurfaceCut_e mode);
    // Whether a row of the excluded-bodies table passes the filter text.
    bool getIsPassFilter(QTableWidgetItem* item, const QString& filter) const;
    // The drag data of surface-cut rows (source 0, the active view).
    QMimeData* supplyTreeMimeData(qint64 id, QList<QTreeWidgetItem*> items) const override;
    // A drop on the excluded bodies (0), the interpolation table (1) or the surface-cut tree (2).
    void handleMimeData(qint64 id, const QMimeData* data) override;

public slots:
    // Opens on a zone (mask 128); anything else is ignored.
    void SlotSelectableDoubleClicked(ISelectable* selectable) override;
    // Opens on zones of one simulation; a list holding anything but zones is ignored.
    void SlotSelectableDoubleClicked(QVector<ISelectable*> selectables) override;
    // Forgets a deleted zone.
    void SlotSelectableDeleted(ISelectable* selectable) override;
    // Reloads while shown.
    void SlotRefreshAll() override;
    // Delete on the interpolation table and the surface-cut tree.
    void SlotDeleteTableItem(QList<QTableWidgetItem*> items, qint64 id);
    void SlotDeleteTreeItem(QList<QTreeWidgetItem*> items, qint64 id);
    // The excluded-bodies table's context menu.
    void SlotMouseRelease(Qt::MouseButton button, qint64 id);

    void on_m_pCloseB_clicked();
    void on_m_pAdvanceZoneCB_clicked(bool on);
    void on_m_pNameE_editingFinished();
    void on_m_pPositionE_editingFinished();
    void on_m_pToleranceE_editingFinished();
    void on_m_pBCDetectionCB_currentIndexChanged(int index);
    void on_m_pLayersCB_currentIndexChanged(int index);
    void on_m_pCFLFactorE_valueChanged(double value);
    void on_m_pSpatialOrderCB_currentIndexChanged(int index);
    void on_m_pSpatialOrderSubTypeCB_currentIndexChanged(int index);
    void on_m_pCutByBodiesCB_currentIndexChanged(int index);
    void on_m_pApplySurfaceCutCB_currentIndexChanged(int index);
    void on_m_pInnerInterpCB_clicked(bool on);
    void on_m_pFSInterpCB_clicked(bool on);
    void on_m_pAllowUnhandledInterCB_clicked(bool on);
    void on_m_pDisableInterpCB_clicked(bool on);
    void on_m_pHybridBlendFunctionCB_currentIndexChanged(int index);
    void on_m_pHybridCentralOrderCB_currentIndexChanged(int index);
    void on_m_pHybridSigma0E_editingFinished();
    void on_m_pGISShieldCB_currentIndexChanged(int index);
    void on_m_pGISWallDistanceCB_clicked(bool on);
    void on_m_pGISWallDistanceE_editingFinished();
    void on_m_pChimeraModeCB_currentIndexChanged(int index);
    void on_m_pChimeraToleranceE_editingFinished();
    void on_m_pZonalTurbulenceCB_currentIndexChanged(int index);
    void on_m_pSGSLengthCB_currentIndexChanged(int index);
    void on_m_pGridLengthScaleCB_currentIndexChanged(int index);
    void on_m_pFkMethodCB_currentIndexChanged(int index);
    void on_m_pFkValueE_editingFinished();
    void on_m_pMultigridLevelE_valueChanged(int value);
    void on_m_pMultigridDampCB_currentIndexChanged(int index);
    void on_m_pCropDirectionICB_clicked(bool on);
    void on_m_pCropDirectionJCB_clicked(bool on);
    void on_m_pCropDirectionKCB_clicked(bool on);
    void on_m_pCropLimitIE_valueChanged(int value);
    void on_m_pCropLimitJE_valueChanged(int value);
    void on_m_pCropLimitKE_valueChanged(int value);
    void on_m_pChangeCollarB_clicked();
    void on_m_pConvertCollarB_clicked();
    void on_m_pCutByBodiesTable_itemChanged(QTableWidgetItem* item);
    void on_m_pFilterE_textChanged(const QString& text);
    void on_m_pInterpolationPriorityTable_itemChanged(QTableWidgetItem* item);
    void on_actionSelect_Items_triggered();
    void on_actionModify_Exclusive_Items_triggered();
    void on_m_pMinimizationPriorityCB_currentIndexChanged(int index);
    void on_m_pSuitabilityFunctionTable_itemChanged(QTableWidgetItem* item);
    void on_m_pMultigridTable_itemClicked(QTableWidgetItem* item);
    void on_m_pChangeGridB_clicked();
    void on_m_pCopyDataB_clicked();

protected:
    // The object the dock edits for a selectable of its kind.
    bool dockObjectOf(const ISelectable* selectable, SDockObject* object) const override;
    // Its display merges several objects.
    bool getEditsSeveral() const override { return true; }

private:
    // Shows the advanced rows and the switch label for a state, storing nothing.
    void applyAdvancedState(bool on);
    // Writes into the selected zones in one undo step: each zone itself, or with linked
    // also every zone linked with it. False (no step) without the dock's simulation.
    bool editZones(bool linked, const std::function<void(CZone*)>& write);
    // The value a numeric field asks to store: 999999 for empty text; false for text that is no finite number.
    static bool readFieldValue(const QLineEdit* edit, double* value);
    // Stores a numeric field's value in the selected and linked zones.
    void editNumber(const QLineEdit* edit, const std::function<void(CZone*, double)>& write);
    // Stores a typed number text that must not be negative; a refused text puts the stored one back.
    void editNumberText(QLineEdit* edit, const QString& key, bool (CZone::*write)(const QString&));
    // Stores the entry of an option's value list at a combo index (past the list: the
    // fallback; -1 when that is refused) on the selected zones; nothing for index -1.
    void editOption(int index, const QVector<int>& values, qint64 fallback, bool linked,
                    void (CZone::*write)(qint64));
    // A three-state box set on or off by a click, and its value stored on the selected and linked zones.
    void editSwitch(QCheckBox* box, bool on, void (CZone::*write)(bool));
    // Whether the simulation runs hybrid turbulence (turbulent equations and a hybrid model).
    bool getIsHybridOn() const;
    // Enables the wall-distance box and field for the current shield and box state.
    void refreshWallDistanceEnabled();
    // Enables the central-order and sigma rows for the blend value.
    void refreshHybridEnabled(qint64 blend);
    // Makes the dock the drop handler and drag supplier of its lists and wires their signals.
    void initializeLists();
    // Empties the excluded-bodies table and the surface-cut tree with their bookkeeping.
    void clearLists();
    // The zone when exactly one existing zone is selected; null otherwise.
    CZone* getSingleZone() const;

    Ui::CZoneDataDock* m_pUi;
    // Rows of the excluded-bodies table and the body each shows.
    QVector<QTableWidgetItem*> m_ExclusiveRows;
    QVector<qint64> m_ExclusiveIds;
    // Cells of the interpolation table (name and priority per row) and the item each row shows.
    QVector<QTableWidgetItem*> m_InterpolationCells;
    QVector<qint64> m_InterpolationIds;
    // The four group rows of the surface-cut tree (a SurfaceCut_e each), and the children with their items.
    QVector<QTreeWidgetItem*> m_SurfaceCutGroups;
    QVector<QTreeWidgetItem*> m_SurfaceCutChildren;
    QVector<qint64> m_SurfaceCutIds;
};
