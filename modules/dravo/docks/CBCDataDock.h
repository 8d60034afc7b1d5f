#pragma once

#include "modules/dravo/docks/CDravoItemDock.h"
#include "modules/dravo/solver/DravoTables.h"

#include <functional>

class CZone;
class QLabel;
class QSpinBox;
class QTableWidgetItem;

namespace Ui
{
class CBCDataDock;
}

// The editor of one or several boundary conditions, possibly of several zones
// of one simulation: face, range and priority (one condition alone), type and
// sub-type, flow values, wall settings, component fractions and the settings
// of automatic chimera processing, merged over the selection. Each edit that
// changes something is one undo step over the selected conditions and the
// copies of their zones that are linked with them.
class CBCDataDock : public CDravoItemDock
{
    Q_OBJECT

public:
    explicit CBCDataDock(QWidget* parent = nullptr);
    ~CBCDataDock() override;

    // Resets the selection and fills the option lists.
    void initializeData();
    void clearData() override;
    void updateData() override;
    void refreshTitle() override;
    // Enables the editors for editing mode; hides the priority row of an analysed run.
    void enablePanel(bool enable, OpenSimulation_e mode);
    // Fills the component table from the simulation's active components.
    void updateComponentsTable();
    // Lists the zones of the selected conditions (the title's "Multiple Selection" link).
    void on_m_pViewSelectedT_clicked();
    // Forgets every simulation's selection and hides.
    void hideDock() override;

    // --- Merged values of the selection ----------------------------------------------------
    // The common type; 10 when they differ, one is missing or nothing is selected.
    int getBCType() const;
    // The common sub-type, or -1.
    int getBCSubType() const;
    // The common face direction (0 I, 1 J, 2 K), or -1.
    int getBCFaceDirection() const;
    // The common value of a named parameter: 999999 when not set (or undetermined), the lowest double when they differ.
    double getBCParameter(const QString& name) const;
    // The common wall flags and distance setting as combo positions, or -1.
    int getIsForce() const;
    int getIsEntity() const;
    int getIsDistance() const;
    // The combo position of the common wall function, or -1.
    int getWallFunction() const;
    // Whether the conditions carry their own fractions: 0 or 1, 2 when they differ, -1 when undetermined.
    int getBCUseComponents() const;
    // The same as a check state: 0 all off (or undetermined), 1 mixed, 2 all on.
    int getUseComponents() const;
    // The common fraction of a component in percent (one not set is the free stream's); the lowest
    // double when they differ.
    double getComponentFraction(qint64 component) const;
    // The text of the logical-interpolation zone button; remembers the zone shown.
    QString getLogiZone();
    // The texts of the surface tolerance fields.
    QString getSurfaceAngleTolerance() const;
    QString getSurfaceDistanceTolerance() const;
    // The combo position of the surface priority (4 when not set, -1 when they differ).
    int getSurfacePriority() const;

    // --- Edits ------------------------------------------------------------------------------
    // Stores a typed number as a named parameter of every selected condition: empty text
    // clears it, text that is no finite number changes nothing.
    void setBCParameter(const QString& name, const QString& text);
    // Stores a fraction of a component on every selected condition.
    void setComponentFraction(qint64 component, double value);
    // Fills the sub-type list for the common type and face; with applyFirst stores sub-type 0.
    void refreshSubType(bool applyFirst);
    // Shows the range of the single selected condition, leaving the spin box keep as it is.
    void refreshClipping(const QSpinBox* keep);
    // Changes one end of the range in the M or N direction of the face.
    void setBCLimits(bool isMDirection, bool isStart, qint64 value);

public slots:
    // Opens on every selected object of the double-clicked one's view and simulation.
    void SlotSelectableDoubleClicked(ISelectable* selectable) override;
    // Opens on boundary conditions; a list holding anything else is ignored.
    void SlotSelectableDoubleClicked(QVector<ISelectable*> selectables) override;
    // Forgets a deleted condition; a deleted logical-interpolation zone shows "None".
    void SlotSelectableDeleted(ISelectable* selectable) override;
    void SlotRefreshAll() override;
    // The range sliders set the range spin boxes.
    void SlotMMinChanged(double value);
    void SlotMMaxChanged(double value);
    void SlotNMinChanged(double value);
    void SlotNMaxChanged(double value);

    void on_m_pCloseB_clicked();
    void on_m_pAdvanceBCCB_clicked(bool checked);
    void on_m_pFaceCB_currentIndexChanged(int face);
    void on_m_pPriorityE_valueChanged(int priority);
    void on_m_pMDirectionStartE_valueChanged(int value);
    void on_m_pMDirectionEndE_valueChanged(int value);
    void on_m_pNDirectionStartE_valueChanged(int value);
    void on_m_pNDirectionEndE_valueChanged(int value);
    void on_m_pTypeCB_currentIndexChanged(int type);
    void on_m_pSubTypeCB_currentIndexChanged(int subType);
    void on_m_pUE_editingFinished();
    void on_m_pVE_editingFinished();
    void on_m_pWE_editingFinished();
    void on_m_pPE_editingFinished();
    void on_m_pTurbIntensityE_editingFinished();
    void on_m_pRQE_editingFinished();
    void on_m_pMuTE_editingFinished();
    void on_m_pTE_editingFinished();
    void on_m_pFE_editingFinished();
    void on_m_pEE_editingFinished();
    void on_m_pVTE_editingFinished();
    void on_m_pVFE_editingFinished();
    void on_m_pTRB_clicked();
    void on_m_pFRB_clicked();
    void on_m_pERB_clicked();
    void on_m_pVTRB_clicked(bool checked);
    void on_m_pVFRB_clicked(bool checked);
    void on_m_pUseComponentsCB_clicked(bool on);
    void on_m_pResetComponentsB_clicked();
    void on_m_pComponentsTable_itemChanged(QTableWidgetItem* item);
    void on_m_pGasFractionE_editingFinished();
    void on_m_pVaporFractionE_editingFinished();
    void on_m_pIsForceCB_currentIndexChanged(int index);
    void on_m_pIsEntityCB_currentIndexChanged(int index);
    void on_m_pIsDistanceCB_currentIndexChanged(int index);
    void on_m_pWallFunctionCB_currentIndexChanged(int index);
    void on_m_pLogiZoneB_clicked();
    void on_m_pSurfaceAngleTolE_editingFinished();
    void on_m_pSurfaceDistanceTolE_editingFinished();
    void on_m_pSurfacePriorityCB_currentIndexChanged(int index);

protected:
    // The object the dock edits for a selectable of its kind.
    bool dockObjectOf(const ISelectable* selectable, SDockObject* object) const override;
    // Its display merges several objects.
    bool getEditsSeveral() const override { return true; }
    // The title is the label of the dock's title bar.
    void showEditTitle(const QString& text) override;

private:
    // A selected condition its zone holds.
    struct SHeldCondition
    {
        const CZone* zone;
        qint64 bcId;
    };
    // The selected conditions with their zones, in order; false (none given) when a zone or
    // one of its conditions is gone.
    bool heldConditions(QVector<SHeldCondition>* held) const;
    // Walks the selected conditions and merges one integer value of each: the common value,
    // or the given results when a condition is missing or two differ.
    int mergeInt(const std::function<qint64(const CZone*, qint64)>& read, int none, int missing,
                 int differ, int empty) const;
    // Writes into every selected condition of every zone linked with its zone, in one undo step;
    // false (no step) without the dock's simulation.
    bool editConditions(const std::function<void(CZone*, qint64)>& write);
    // The selected conditions, each in every zone linked with its zone; none without the dock's simulation.
    QVector<QPair<CZone*, qint64>> selectedConditions() const;
    // Opens the undo step of an edit of the selected conditions: it keeps their zones, not the
    // whole case. Needs the dock's simulation.
    void startConditionsAction() const;
    // The zone of the first selected condition, and the condition's id; null when missing.
    CZone* firstZone(qint64* bcId) const;
    // Shows the rows of the wall type, the advanced state and the solver's chimera features.
    void applyVisibility(int type, bool advanced);
    // Checks the radio button of a "UseFlux" or "UseVibFlux" value and enables the rows that go with it.
    void showFluxChoice(double useFlux);
    void showVibFluxChoice(double useVibFlux);

    Ui::CBCDataDock* m_pUi;
    QLabel* m_pTitleLabel = nullptr;
    qint64 m_nLogiZoneId = -1;
};
