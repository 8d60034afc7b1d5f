#pragma once

#include "core/DVector3D.h"
#include "core/IVector3D.h"
#include "modules/pelmo/docks/PelmoSolverTables.h"
#include "modules/pelmo/module/PelmoDocks.h"
#include "ui/docks/CDockWidget.h"
#include "ui/panel/IMimeDataHandler.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class CPelmoSimulation;
class CPelmoSolver;
class QComboBox;
class QMimeData;
class QTableWidgetItem;
class Ui_CPelmoSolverDataDock;

// The editor of the solver settings of one Pelmo simulation: eleven pages that
// show the simulation's solver pack, with the output, table and log file lists
// and their parameters. Refreshing copies the pack into the widgets under the
// update guard and never writes to it; every edit is one undoable step. A
// number field stores the whole number typed, once its editing is finished,
// or nothing: a text its check refuses is marked and stores nothing.
class CPelmoSolverDataDock : public CDockWidget, public IMimeDataHandler, public IPelmoSolverDock
{
    Q_OBJECT

public:
    explicit CPelmoSolverDataDock(QWidget* parent = nullptr);
    ~CPelmoSolverDataDock() override;

    // --- Binding ---------------------------------------------------------------
    // Binds a visible dock to a Pelmo simulation and shows it; any other id hides
    // the dock and keeps the binding. Rebinding the bound id reloads nothing.
    void setSimulationId(qint64 simulationId) override;
    // The bound simulation's id; -1 when none.
    qint64 getSimulationId() const { return m_nSimulationId; }
    // Empties the file, parameter and component tables; keeps the binding.
    void clearData();
    // Shows the dock and closes the other docks.
    void showSolver();
    // The dock takes no picks from the view.
    void handleMouseClick(DVector3D point, IVector3D ijk) override;
    // Drops on the output and log parameter tables: read and checked, nothing changes.
    void handleMimeData(qint64 tableId, const QMimeData* data) override;
    // A point typed as up to three numbers split by the separator; missing
    // components are 0, an empty text the unset point (999999 each).
    DVector3D extractPoint(QString text, QString separator, bool& ok) const;

    // --- Widget rules: they change widgets only and write nothing ---------------
    // Enables the Multi Component Gas page for equilibrium gas and refills the
    // convection flux and Jacobian combos with the lists of that equation of state.
    void applyEquationOfStateRule(qint64 equationOfState);
    // Enables the step, time-step, iteration and explicit multi-stage widgets for a time marching.
    void applyTimeMarchingRule(qint64 timeMarching);
    // Shows or hides the tabulation (create-table) fields.
    void applyTabulationRule(bool tabulate);

    // --- File lists --------------------------------------------------------------
    // Refill a file table (row 0 selected) and both panes of its kind.
    void refreshOutputFileList();
    void refreshTableFileList();
    void refreshLogFileList();
    // The Data tab of the current file row.
    void refreshOutputFileData();
    void refreshLogFileData();
    // The parameter table of the current file row.
    void refreshOutputFileParameters();
    void refreshLogFileParameters();

protected:
    // A closed simulation it edits is let go: a new one given its id is shown anew.
    void forgetSimulation(qint64 simulationId) override;

public slots:
    // Shows the bound simulation's settings; writes nothing.
    void updateData();
    // Shows the model again (after undo and redo) while the dock is visible.
    void SlotRefreshAll() override;
    // Refreshes the parameter panes when a selectable of the bound simulation goes.
    void SlotSelectableDeleted(ISelectable* selectable) override;
    // Removes the rows of the items from the table with that id, as one undoable step.
    void SlotDeleteItem(QList<QTableWidgetItem*> items, qint64 tableId);
    // Stores the default composition (no undoable step of its own) and shows it.
    void resetComponentsTable();
    // The parameter table of the current table-file row.
    void refreshTableFileParameters();

private slots:
    // --- Rule slots ----------------------------------------------------------------
    void on_m_pFlowEntryCB_currentIndexChanged(int index);
    void on_m_pPressureCB_clicked();
    void on_m_pISACB_clicked();
    void on_m_pFlowRegimeCB_currentIndexChanged(int index);
    void on_m_pMethodCB_currentIndexChanged(int index);
    void on_m_pNSResDropT_clicked(bool checked);
    void on_m_pCFLPresetCB_currentIndexChanged(int index);

    // --- File list selection -------------------------------------------------------
    void on_m_pOutputFilesTable_itemSelectionChanged();
    void on_m_pTableFilesTable_itemSelectionChanged();
    void on_m_pLogFilesTable_itemSelectionChanged();

private:
    struct SFileKind;

    void initializeData();
    // The bound simulation, or null.
    CPelmoSimulation* boundSimulation() const;
    // One step on the bound simulation's settings; false when none is bound.
    bool editSimulation(const std::function<void(CPelmoSimulation&)>& change);
    // Fills a combo with the display name of each value (by position when byPosition).
    static void fillCombo(QComboBox* combo, const QVector<int>& values, const QStringList& names, int skipFirst,
                          bool byPosition);
    // A stored value as a combo row; -1 outside the combo.
    static int comboRow(const QComboBox* combo, qint64 value);
    void showPages(const CPelmoSimulation& simulation);
    // The Multi Component Gas page's models, numbers, paths and switches of the bound simulation.
    void showGasPage(const CPelmoSolver& solver);
    SFileKind fileKind(PelmoSolverTables_e filesTable);
    void refreshFileList(const SFileKind& kind);
    void refreshFileData(const SFileKind& kind);
    void refreshFileParameters(const SFileKind& kind);
    void fileSelectionChanged(const SFileKind& kind);
    // The scope's name of a parameter (empty when its block or condition is gone).
    QString scopeName(const CPelmoSimulation& simulation, const IVector3D& scope) const;

    Ui_CPelmoSolverDataDock* m_pUi = nullptr;
    qint64 m_nSimulationId = -1;
    bool m_bIsUpdating = false;
    QMap<QString, double> m_mapDefaultComposition;
    // The model changed (undo, redo) while the dock was hidden: the next binding shows it again.
    bool m_bIsStale = false;

    // --- Field, equilibrium-gas and file edits: each accepted edit is one undoable step ---
public:
    // Binds the simulation of the active view; the view id is not used.
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;

public slots:
    // Shows the active gas components with their fractions; writes nothing.
    void refreshComponentsTable();
    // Shows the current table file in the Table page's Data tab; writes nothing.
    void refreshTableFileData();

private slots:
    void on_m_pCloseB_clicked();
    void on_m_pEOSCB_currentIndexChanged(int index);
    void on_m_pLowMachCB_currentIndexChanged(int index);
    void on_m_pMachE_editingFinished();
    void on_m_pVelocityE_editingFinished();
    void on_m_pAlphaE_editingFinished();
    void on_m_pBetaE_editingFinished();
    void on_m_pUE_editingFinished();
    void on_m_pVE_editingFinished();
    void on_m_pWE_editingFinished();
    void on_m_pPressureE_editingFinished();
    void on_m_pTemperatureE_editingFinished();
    void on_m_pHeightE_editingFinished();
    void on_m_pAtmosphereE_valueChanged(int value);
    void on_m_pExternalAccelerationXE_editingFinished();
    void on_m_pExternalAccelerationYE_editingFinished();
    void on_m_pExternalAccelerationZE_editingFinished();
    void on_m_pTimeMarchingCB_currentIndexChanged(int index);
    void on_m_pImplicitMultiStageCB_currentIndexChanged(int index);
    void on_m_pExplicitMultiStageCB_currentIndexChanged(int index);
    void on_m_pSpatialOrderCB_currentIndexChanged(int index);
    void on_m_pLimiterCB_currentIndexChanged(int index);
    void on_m_pLimiterParameterE_editingFinished();
    void on_m_pConvectionFluxCB_currentIndexChanged(int index);
    void on_m_pConvectionJacobianCB_currentIndexChanged(int index);
    void on_m_pCellGradientEstimationCB_currentIndexChanged(int index);
    void on_m_pFaceGradientEstimationCB_currentIndexChanged(int index);
    void on_m_pWallDistanceEstimationCB_currentIndexChanged(int index);
    void on_m_pUnderRelaxationE_valueChanged(double value);
    void on_m_pSweepsE_valueChanged(int value);
    void on_m_pTurbModelCB_currentIndexChanged(int index);
    void on_m_pWallFuncCB_currentIndexChanged(int index);
    void on_m_pTurbOrderCB_currentIndexChanged(int index);
    void on_m_pTurbViscosityE_editingFinished();
    void on_m_pTurbIntensityE_valueChanged(int value);
    void on_m_pStepsE_valueChanged(int value);
    void on_m_pTimeStepE_editingFinished();
    void on_m_pIterationE_valueChanged(int value);
    void on_m_pSaveEveryE_valueChanged(int value);
    void on_m_pSaveDirectoryE_editingFinished();
    void on_m_pNSResDropE_valueChanged(double value);
    void on_m_pInitialMFCFLE_editingFinished();
    void on_m_pFinalMFCFLE_editingFinished();
    void on_m_pMFCFLGrowthMethodCB_currentIndexChanged(int index);
    void on_m_pMFCFLGrowthStepsE_valueChanged(int value);
    void on_m_pInitialTurbCFLE_editingFinished();
    void on_m_pFinalTurbCFLE_editingFinished();
    void on_m_pTurbCFLGrowthMethodCB_currentIndexChanged(int index);
    void on_m_pTurbCFLGrowthStepsE_valueChanged(int value);
    void on_m_pTimeStepReductionE_valueChanged(int value);
    void on_m_pRefLengthE_editingFinished();
    void on_m_pRefAreaE_editingFinished();
    void on_m_pRefVelocityE_editingFinished();
    void on_m_pRefMomentsLengthE_editingFinished();
    void on_m_pRefMomentsPointE_editingFinished();

    void on_m_pThermodynamicsModelCB_currentIndexChanged(int index);
    void on_m_pTransportModelCB_currentIndexChanged(int index);
    void on_m_pDistributionTypeCB_currentIndexChanged(int index);
    void on_m_pSchmidtE_editingFinished();
    void on_m_pTurbulentSchmidtE_editingFinished();
    void on_m_pTabulatePMinE_editingFinished();
    void on_m_pTabulatePMaxE_editingFinished();
    void on_m_pTabulatePNumberOfPointsE_editingFinished();
    void on_m_pTabulateTMinE_editingFinished();
    void on_m_pTabulateTMaxE_editingFinished();
    void on_m_pTabulateTNumberOfPointsE_editingFinished();
    void on_m_pTransportDatabaseE_editingFinished();
    void on_m_pThermoDatabaseE_editingFinished();
    void on_m_pTablePathE_editingFinished();
    void on_m_pTransportDatabaseB_clicked();
    void on_m_pThermoDatabaseB_clicked();
    void on_m_pTablePathB_clicked();
    void on_m_pTabulateCB_clicked(bool checked);
    void on_m_pMolarFractionsCB_clicked(bool checked);
    void on_m_pAddComponentB_clicked();
    void on_m_pRemoveComponentB_clicked();
    void on_m_pComponentsTable_itemChanged(QTableWidgetItem* item);
    void on_m_pSetDefaultFractionB_clicked();

    void on_m_pAddOutputFileB_clicked();
    void on_m_pAddTableFileB_clicked();
    void on_m_pAddLogFileB_clicked();
    void on_m_pRemoveOutputFileB_clicked();
    void on_m_pRemoveTableFileB_clicked();
    void on_m_pRemoveLogFileB_clicked();
    void on_m_pOutputFilesTable_itemChanged(QTableWidgetItem* item);
    void on_m_pTableFilesTable_itemChanged(QTableWidgetItem* item);
    void on_m_pLogFilesTable_itemChanged(QTableWidgetItem* item);
    void on_m_pOutputWriteIntervalE_valueChanged(int value);
    void on_m_pOutputPositionStampCB_currentIndexChanged(int index);
    void on_m_pOutputFileFormatCB_currentIndexChanged(int index);
    void on_m_pTableWriteIntervalE_valueChanged(int value);
    void on_m_pTablePositionStampCB_currentIndexChanged(int index);
    void on_m_pTableShapeCB_currentIndexChanged(int index);
    void on_m_pTableTypeCB_currentIndexChanged(int index);
    void on_m_pStartingPointXE_editingFinished();
    void on_m_pStartingPointYE_editingFinished();
    void on_m_pStartingPointZE_editingFinished();
    void on_m_pEndPointXE_editingFinished();
    void on_m_pEndPointYE_editingFinished();
    void on_m_pEndPointZE_editingFinished();
    void on_m_pBCNameE_textEdited();
    void on_m_pLogWriteIntervalCB_currentIndexChanged(int index);
    void on_m_pLogWriteToTerminalCB_currentIndexChanged(int index);
    void on_m_pAddOutputParameterB_clicked();
    void on_m_pAddTableParameterB_clicked();
    void on_m_pAddLogParameterB_clicked();

private:
    // Store a typed real (empty text ignored, or unset when emptyUnset), a list entry at a row, a spin value.
    void storeRealField(const QString& key, const QString& text, double def, bool emptyUnset);
    void storeListRow(const QString& key, const QVector<int>& values, int row, qint64 def);
    void storeSpin(const QString& key, qint64 value, qint64 def);
    void storeAcceleration(const QString& key, const QString& text);
    void storeMomentVector(const QString& key, const QString& text);
    // A non-negative real of the gas page (empty text is unset).
    void storeGasNumber(const QString& key, const QString& text, double def);
    void storeGasPath(const QString& key, const QString& text);
    void addFile(PelmoSolverTables_e filesTable);
    void renameFile(QTableWidgetItem* item, PelmoSolverTables_e filesTable);
    // One step on the entry of the list's current row; nothing when the row is no entry.
    void storeFileSetting(PelmoSolverTables_e filesTable, const std::function<void(CPelmoSimulation&, qint64)>& change);
    void storeCoordinate(int coordinate);
    // Runs the scope dialog for the current file and stores the parameters chosen, in one step.
    void chooseParameters(PelmoSolverTables_e parametersTable);
    // Shows the point or boundary-condition fields of a table type, with their captions.
    void applyTableTypeLayout(int type);
};
