#pragma once

#include "core/DVector3D.h"
#include "core/IVector3D.h"
#include "modules/dravo/module/DravoDocks.h"
#include "modules/dravo/solver/DravoTables.h"
#include "modules/dravo/solver/SCFL.h"
#include "ui/docks/CDockWidget.h"
#include "ui/panel/IMimeDataHandler.h"

#include <QDateTime>
#include <QIcon>
#include <QVector>

#include <functional>
#include <initializer_list>

class CDravoSimulation;
class CSolver;
class CTableWidget;
class QComboBox;
class QModelIndex;
class QTableWidget;
class QLineEdit;
class QTableWidgetItem;
class Ui_CSolverDataDock;

// The editor of the main solver's settings of one Dravo simulation: thirteen
// pages that show the simulation's solver pack and turn every edit into one
// undoable change of it. A refresh copies the pack into the widgets and never
// writes to it; values a widget cannot show stay stored until that widget is
// edited. The class is split by page: Flow (Execution, Flow Condition),
// Numerics (Numerical Scheme and the physical-model and equation-set rules),
// Turbulence, Chemistry (Multiple Component Gas), Steps (Steps, Cutoff, CFL),
// Output (Output, Log, drops and row deletion) and Reference (Reference
// Values, Chimera).
class CSolverDataDock : public CDockWidget, public IMimeDataHandler, public IDravoSolverDock
{
    Q_OBJECT

public:
    explicit CSolverDataDock(QWidget* parent = nullptr);
    ~CSolverDataDock() override;

    // Binds the dock to a Dravo simulation and refreshes it; any other id hides the dock
    // and keeps the binding.
    void setSimulationId(qint64 simulationId) override;
    // The bound simulation's id; -1 when none.
    qint64 getSimulationId() const { return m_nSimulationId; }
    // Binds to the simulation; the view is not used.
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;
    // The batch layout: no Output and Log pages, no component widgets; Close ends the program.
    void setBatchMode() override;
    // Shows the dock and closes the other docks.
    void showSolver();
    // Copies the bound simulation's settings into the widgets; writes nothing.
    void updateData();
    // Hides a widget; a page of the tool box also leaves the tool box.
    void hideWidget(QWidget* widget);

    // A point picked in the view after the pick button: the reference point, in one step.
    void handleMouseClick(DVector3D point, IVector3D ijk) override;
    // Items dropped on the output scope table (6) or the log parameter table (8).
    void handleMimeData(qint64 id, const QMimeData* data) override;

protected:
    // A closed simulation it edits is let go: a new one given its id is shown anew.
    void forgetSimulation(qint64 simulationId) override;

public slots:
    void SlotRefreshAll() override;
    void SlotSelectableDeleted(ISelectable* selectable) override;
    // Removes the selected rows of a table (its table number) from the settings.
    void SlotDeleteItem(QList<QTableWidgetItem*> items, qint64 tableId);
    // Shows the names of the output scopes and log columns anew.
    void SlotRefreshScopeNames();

    // The advanced-option groups of the Numerical Scheme, Turbulence Model and Chimera pages.
    void showAdvanceNumerical(bool show);
    void showAdvanceTurb(bool show);
    void showAdvanceChimera(bool show);

private slots:
    void on_m_pCloseB_clicked();
    void on_m_pAdvanceNumericalCB_clicked(bool checked);
    void on_m_pAdvanceTurbCB_clicked(bool checked);
    void on_m_pAdvanceChimeraCB_clicked(bool checked);

    // Execution and Flow Condition.
    void on_m_pToleranceE_editingFinished();
    void on_m_pChimeraToleranceE_editingFinished();
    void on_m_pBCDetectCB_currentIndexChanged(int index);
    void on_m_pWallFunctionCB_currentIndexChanged(int index);
    void on_m_pLoadThreadsE_valueChanged(int value);
    void on_m_pFlowEntryCB_currentIndexChanged(int index);
    void on_m_pFlowEntry1E_editingFinished();
    void on_m_pFlowEntry2E_editingFinished();
    void on_m_pFlowEntry3E_editingFinished();
    void on_m_pGammaE_editingFinished();
    void on_m_pRE_editingFinished();
    void on_m_pPressureCB_clicked(bool checked);
    void on_m_pISACB_clicked(bool checked);
    void on_m_pPressureE_editingFinished();
    void on_m_pTemperatureE_editingFinished();
    void on_m_pHeightE_editingFinished();
    void on_m_pAtmosphereE_valueChanged(int value);
    void on_m_pSolveGasCB_clicked(bool checked);
    void on_m_pGasFractionE_valueChanged(double value);
    void on_m_pSolveVaporCB_clicked(bool checked);
    void on_m_pVaporFractionE_valueChanged(double value);

    // Numerical Scheme.
    void on_m_pPhysicalModelCB_currentIndexChanged(int index);
    void on_m_pVeskoCB_clicked(bool checked);
    void on_m_pEquationSetCB_currentIndexChanged(int index);
    void on_m_pTimeMarchingCB_currentIndexChanged(int index);
    void on_m_pTemporalOrderCB_currentIndexChanged(int index);
    void on_m_pMethodCB_currentIndexChanged(int index);
    void on_m_pSpatialOrderCB_currentIndexChanged(int index);
    void on_m_pSpatialOrderSubTypeCB_currentIndexChanged(int index);
    void on_m_pSpatialOrderEpsilonE_editingFinished();
    void on_m_pNumericalSchemeCB_currentIndexChanged(int index);
    void on_m_pSubIterE_valueChanged(int value);
    void on_m_pLimiterCB_currentIndexChanged(int index);
    void on_m_pLimiterParameterE_editingFinished();
    void on_m_pConvectionFluxCB_currentIndexChanged(int index);
    void on_m_pFluxDeltaE_editingFinished();
    void on_m_pConvectionJacobianCB_currentIndexChanged(int index);
    void on_m_pJacobianDeltaE_editingFinished();
    void on_m_pSORMFE_editingFinished();
    void on_m_pSORTurbE_editingFinished();
    void on_m_pSORNEQE_editingFinished();
    void on_m_pHybridBlendFunctionCB_currentIndexChanged(int index);
    void on_m_pHybridCentralOrderCB_currentIndexChanged(int index);
    void on_m_pHybridSigma0E_editingFinished();
    void on_m_pMultigridLevelE_valueChanged(int value);
    void on_m_pMultigridLevelMaxB_clicked();
    void on_m_pMultigridInitIterationsE_valueChanged(int value);
    void on_m_pMultigridDefectIterationsE_valueChanged(int value);
    void on_m_pMultigridFineToCoarseE_valueChanged(int value);
    void on_m_pMultigridCoarseToFineE_valueChanged(int value);
    void on_m_pMultigridCoarsestIterationsE_valueChanged(int value);
    void on_m_pMultigridDampingCB_clicked(bool checked);
    void on_m_pTurbLHSCB_currentIndexChanged(int index);
    void on_m_pTurbRHSCB_currentIndexChanged(int index);
    void on_m_pLowMachPreconditioningCB_clicked(bool checked);
    void on_m_pAxisymmetricModeCB_clicked(bool checked);
    void on_m_pAxisymmetricAngleE_editingFinished();
    void on_m_pUniformDT_clicked(bool checked);
    void on_m_pDeltaQMassE_editingFinished();
    void on_m_pDeltaQMomE_editingFinished();
    void on_m_pDeltaQEnergyE_editingFinished();
    void on_m_pDeltaQTurbE_editingFinished();
    void on_m_pDeltaQPhiE_editingFinished();
    void on_m_pExcludedTimeStepDirectionICB_clicked(bool checked);
    void on_m_pExcludedTimeStepDirectionJCB_clicked(bool checked);
    void on_m_pExcludedTimeStepDirectionKCB_clicked(bool checked);

    // Turbulence Model.
    void on_m_pTurbModelCB_currentIndexChanged(int index);
    void on_m_pHybridModelCB_currentIndexChanged(int index);
    void on_m_pFkMethodCB_currentIndexChanged(int index);
    void on_m_pFkValueE_editingFinished();
    void on_m_pSGSLengthCB_currentIndexChanged(int index);
    void on_m_pGISShieldCB_currentIndexChanged(int index);
    void on_m_pGISWallDistanceCB_clicked(bool checked);
    void on_m_pGISWallDistanceE_editingFinished();
    void on_m_pTurbOrderCB_currentIndexChanged(int index);
    void on_m_pTurbLimiterCB_currentIndexChanged(int index);
    void on_m_pTurbSchemeCB_currentIndexChanged(int index);
    void on_m_pTurbSubIterE_valueChanged(int value);
    void on_m_pTurbViscousityE_valueChanged(double value);
    void on_m_pTurbIntensityE_valueChanged(double value);
    void on_m_pRealizeRSMCB_currentIndexChanged(int index);
    void on_m_pTurbConvectionJacobianCB_currentIndexChanged(int index);
    void on_m_pCompressCorrectionCB_clicked(bool checked);
    void on_m_pMixLayerCorrectionCB_clicked(bool checked);
    void on_m_pExactWallDistance_clicked(bool checked);

    // Multiple Component Gas.
    void on_m_pMCGPresetCB_currentIndexChanged(int index);
    void on_m_pAddComponentB_clicked();
    void on_m_pRemoveComponentB_clicked();
    void on_m_pComponentsTable_itemChanged(QTableWidgetItem* item);
    void on_m_pSetDefaultFractionB_clicked();
    void on_m_pDominantComponentE_textChanged(const QString& text);
    void on_m_pDominantComponentE_returnPressed();
    void on_m_pReactionsFileE_textChanged(const QString& text);
    void on_m_pReactionsFileB_clicked();
    void on_m_pChemicalKineticsCB_currentIndexChanged(int index);
    void on_m_pDisableChemicalKineticsCB_clicked(bool checked);
    void on_m_pThermalRelaxationCB_currentIndexChanged(int index);
    void on_m_pVibrationalTemperatureE_editingFinished();
    void on_m_pTransportModelCB_currentIndexChanged(int index);
    void on_m_pViscousModelCB_currentIndexChanged(int index);
    void on_m_pChemicalEquillibriumCB_currentIndexChanged(int index);
    void on_m_pMassDiffusionCB_currentIndexChanged(int index);
    void on_m_pMassDiffusionValueE_editingFinished();
    void on_m_pTurbSchmidtE_editingFinished();
    void on_m_pNeqModelSchemeCB_currentIndexChanged(int index);
    void on_m_pNeqModelLimiterCB_currentIndexChanged(int index);
    void on_m_pNeqSubIterE_valueChanged(int value);
    void on_m_pCanteraDBFileE_editingFinished();
    void on_m_pCanteraDBFileB_clicked();
    void on_m_pBriscaDBPathE_editingFinished();
    void on_m_pBriscaDBPathB_clicked();
    void on_m_pTabulateCB_clicked(bool checked);
    void on_m_pTabulatePMinE_editingFinished();
    void on_m_pTabulatePMaxE_editingFinished();
    void on_m_pTabulateTMinE_editingFinished();
    void on_m_pTabulateTMaxE_editingFinished();
    void on_m_pTabulationResolutionE_editingFinished();

    // Reference Values and Chimera.
    void on_m_pRefPointE_editingFinished();
    void on_m_pMomentsLengthE_editingFinished();
    void on_m_pDynamicPressureVelocityE_editingFinished();
    void on_m_pReynoldsLengthE_editingFinished();
    void on_m_pTurbVelocityE_editingFinished();
    void on_m_pForceSummationPressureE_editingFinished();
    void on_m_pReferenceAreaE_editingFinished();
    void on_m_pRefPointB_clicked();
    void on_m_pAllowInnerInterpolationCB_clicked(bool checked);
    void on_m_pAllowFSInterpolationCB_clicked(bool checked);
    void on_m_pAllowUnhandledInterpCB_clicked(bool checked);
    void on_m_pDisableInterpCB_clicked(bool checked);
    void on_m_pInterpolationCB_currentIndexChanged(int index);
    void on_m_pTrilinearCB_currentIndexChanged(int index);
    void on_m_pMinInterpPointsE_valueChanged(int value);
    void on_m_pLayersE_valueChanged(int value);
    void on_m_pAllowSingleLayerCB_clicked(bool checked);
    void on_m_pSurfaceCutCB_currentIndexChanged(int index);
    void on_m_pAutoOverlapCB_clicked(bool checked);
    void on_m_pCuttingAlgorithmCB_currentIndexChanged(int index);
    void on_m_pLeafSizeE_editingFinished();
    void on_m_pAutoEnclaveCB_currentIndexChanged(int index);
    void on_m_pMinimizationPriorityCB_currentIndexChanged(int index);
    void on_m_pSuitabilityFunctionTable_itemChanged(QTableWidgetItem* item);
    void on_m_pAutoLogiCB_clicked(bool checked);
    void on_m_pAutoForceCB_clicked(bool checked);
    void on_m_pSurfaceAngleTolE_editingFinished();
    void on_m_pSurfaceDistanceTolE_editingFinished();
    void on_m_pSurfacePriorityCB_currentIndexChanged(int index);

    // Steps & Iterations, Cutoff and CFL.
    void on_m_pStepsE_valueChanged(int value);
    void on_m_pTimeStepE_editingFinished();
    void on_m_pIterationsE_valueChanged(int value);
    void on_m_pSaveEveryE_valueChanged(int value);
    void on_m_pOverwriteSaveCB_clicked(bool checked);
    void on_m_pBackupAmountE_valueChanged(int value);
    void on_m_pNSResDropT_clicked(bool checked);
    void on_m_pNSResDropE_valueChanged(double value);
    void on_m_pWallDistanceSaveE_editingFinished();
    void on_m_pWallDistanceLoadE_editingFinished();
    void on_m_pChimeraSaveE_editingFinished();
    void on_m_pChimeraLoadE_editingFinished();
    void on_m_pWallDistanceSaveB_clicked();
    void on_m_pWallDistanceLoadB_clicked();
    void on_m_pChimeraSaveB_clicked();
    void on_m_pChimeraLoadB_clicked();
    void on_m_pPressureCutoffMin_editingFinished();
    void on_m_pPressureCutoffMax_editingFinished();
    void on_m_pTemperatureCutoffMin_editingFinished();
    void on_m_pTemperatureCutoffMax_editingFinished();
    void on_m_pDensityCutoffMin_editingFinished();
    void on_m_pDensityCutoffMax_editingFinished();
    void on_m_pGasFractionCutoffMin_editingFinished();
    void on_m_pGasFractionCutoffMax_editingFinished();
    void on_m_pVaporFractionCutoffMin_editingFinished();
    void on_m_pVaporFractionCutoffMax_editingFinished();
    void on_m_pMassFractionCutoffMin_editingFinished();
    void on_m_pMassFractionCutoffMax_editingFinished();
    void on_m_pInitialMFCFLE_editingFinished();
    void on_m_pInitialTurbCFLE_editingFinished();
    void on_m_pInitialNEQCFLE_editingFinished();
    void on_m_pTurbCFLCB_currentIndexChanged(int index);
    void on_m_pUsedNEQCFLCB_currentIndexChanged(int index);
    void on_m_pMFCFLTable_activated(const QModelIndex& index);
    void on_m_pTurbCFLTable_activated(const QModelIndex& index);
    void on_m_pNEQCFLTable_activated(const QModelIndex& index);
    void on_m_pAddMFCFLB_clicked();
    void on_m_pAddTurbCFLB_clicked();
    void on_m_pAddNEQCFLB_clicked();

    // Output and Log.
    void on_m_pOutputFilesTable_itemSelectionChanged();
    void on_m_pOutputFilesTable_itemChanged(QTableWidgetItem* item);
    void on_m_pOutputFileTypeCB_currentIndexChanged(int index);
    void on_m_pOutputValuesOnCB_currentIndexChanged(int index);
    void on_m_pOutputWriteEveryCB_currentIndexChanged(int index);
    void on_m_pOutputWriteEveryAmountE_valueChanged(int value);
    void on_m_pOutputOverwriteCB_currentIndexChanged(int index);
    void on_m_pAddOutputFileB_clicked();
    void on_m_pRemoveOutputFileB_clicked();
    void on_m_pAddOutputParameterB_clicked();
    void on_m_pAddOutputGlobalScopeB_clicked();
    void on_m_pMoveOutputScopeDownB_clicked();
    void on_m_pMoveOutputScopeUpB_clicked();
    void on_m_pLogFileTable_itemSelectionChanged();
    void on_m_pLogFileTable_itemChanged(QTableWidgetItem* item);
    void on_m_pLogWriteEveryStepCB_clicked();
    void on_m_pLogWriteEveryIterationCB_clicked();
    void on_m_pLogWriteEveryCycleCB_clicked();
    void on_m_pAddLogFileB_clicked();
    void on_m_pRemoveLogFileB_clicked();
    void on_m_pAddGlobalLogScopeB_clicked();
    void on_m_pMoveLogParameterDownB_clicked();
    void on_m_pMoveLogParameterUpB_clicked();

private:
    // Masks of the Dravo items and selectables the dock tells apart.
    enum : qint64
    {
        MaskSurface = 1,
        MaskEnvelope = 8,
        MaskBoundary = 16,
        MaskZone = 128,
        MaskBody = 256,
        MaskFormation = 512,
        MaskIntegrator = 2048
    };

    // One-time filling of the lists and tables.
    void initializeData();
    // Empties the list-like widgets.
    void clearData();
    // The bound Dravo simulation, or null.
    CDravoSimulation* boundSimulation() const;
    // Runs a change of the solver settings as one undoable step of the bound
    // simulation; false, and nothing written, without a simulation or while the
    // dock shows the model.
    bool editSolver(const std::function<void(CSolver&)>& change);

    // Each page's share of the refresh, in the order of updateData.
    void refreshExecutionPages(const CDravoSimulation& simulation);
    void refreshNumericalPage(const CDravoSimulation& simulation);
    void refreshChemistryComponents(const CDravoSimulation& simulation);
    void refreshTurbulencePage(const CDravoSimulation& simulation);
    void refreshChemistryModels(const CDravoSimulation& simulation);
    void refreshStepsPages(const CDravoSimulation& simulation);
    void refreshOutputFileList();
    void refreshLogFileList();
    void refreshReferencePages(const CDravoSimulation& simulation);
    void refreshOutputFileScope();
    void refreshLogFileParameters();

    // Switches the enabled or the visible state of widgets together.
    static void enableAll(std::initializer_list<QWidget*> widgets, bool enabled);
    static void showAll(std::initializer_list<QWidget*> widgets, bool visible);
    // Stores a number of 0 or more typed into a field; anything else, the empty text included, stores nothing.
    void writeRequiredNonNegative(const QString& key, const QString& text, double def);
    // A real that may be left empty: the number, 999999 for an empty text; false for no number.
    static bool readOptional(const QString& text, double* value);
    // The value at a combo position of a value list; the list's first value outside it.
    static qint64 valueAt(const QVector<int>& values, int position);
    // The combo position of a stored value; -1 (no selection) when the list lacks it.
    static int positionOf(const QVector<int>& values, qint64 value);
    // The item index a stored index selects; -1 outside the combo box.
    static int itemIndex(const QComboBox* combo, qint64 index);
    // A number in general notation; empty for 999999 (not set).
    static QString numberText(double value, int precision = 6);
    // A stored integer as a spin box takes it (the box clamps it further).
    static int clampToInt(qint64 value);
    // Whether the bound simulation may be edited (not an analysed run).
    bool isEditable() const;

    // Rules of the Flow Condition page.
    void applyFlowEntryKind(qint64 kind);
    void applyStateChoice(bool atmosphere);
    void updateFractionWarning();
    void writeFlowEntry(int entry, const QLineEdit* edit);
    // Rules of the Numerical Scheme page; the time-marching rule also sets the Steps page.
    void applyTimeMarchingRule(qint64 marching);
    void applyMethodRule(qint64 method);
    void applySpatialOrderRule(qint64 order);
    void applyHybridRule(qint64 blend);
    void writeDelta(const QString& key, const QString& text);
    void writeRelaxation(const QString& key, const QString& text);
    void writeIterations(const QString& key, int value, qint64 def);
    void writeDeltaQ(const QString& key, const QString& text);
    void setExcludedTimeStepDirection(qint64 direction, bool checked);
    // The deepest multigrid level every zone of the bound simulation allows.
    qint64 maximumMultigridLevel() const;
    // The rules the physical model and the equation set impose on every page.
    void applyPhysicalModelRule();
    void applyEquationSetRule();
    // Rules of the Turbulence Model page.
    void refillHybridCombo(qint64 model);
    void applyTurbulenceRules();
    // Marks a field whose text is refused, saying why in its tool tip; unmark restores it.
    static void markField(QLineEdit* edit, const QString& reason);
    static void unmarkField(QLineEdit* edit);
    // Rules and helpers of the Multiple Component Gas page.
    void applyPresetRule();
    void resetComponentsTable();
    // Keeps the dominant component among the active ones, inside the caller's step.
    static void keepDominantActive(CSolver& solver);
    // Reads the component indexes named on the reaction lines of a reactions file.
    void updateValidComponentList(const QString& file);
    void applyKineticsRule(qint64 kinetics);
    void writeNonNegative(const QString& key, const QString& text, double def);
    bool acceptPathText(QLineEdit* edit);
    // Rules and helpers of the Reference Values and Chimera pages.
    DVector3D extractPoint(const QString& text, bool* ok) const;
    void writeVector(QLineEdit* edit, const std::function<void(CSolver&, const DVector3D&)>& set);
    void writeReference(const QString& key, const QString& text);
    void writeChimeraSwitch(const QString& key, bool checked, bool guarded);
    void writeChimeraChoice(const QString& key, int index, qint64 def);
    void writeTolerance(const QString& key, const QString& text);
    void applyChimeraVisibility();
    // Helpers of the Steps, Cutoff and CFL pages.
    void writeFolder(QLineEdit* edit, const std::function<void(CSolver&, const QString&)>& set);
    bool chooseFolder(QLineEdit* edit);
    // Checks a cutoff pair (empty text: not set) and stores it.
    void changeCutoff(DRAVO_CutoffParameter_e quantity, const QString& minText, const QString& maxText);
    void writeInitialCFL(qint64 schedule, const QString& text);
    void applyUsedCFL(qint64 schedule, int position);
    CTableWidget* cflTable(qint64 schedule) const;
    static void setCFLRow(QTableWidget* table, int row, const SCFL& segment);
    // Refills the table of one CFL schedule (0 mean flow, 1 turbulence, 2 NEQ).
    void refreshCFLList(qint64 schedule);
    void addCFLSegment(qint64 schedule);
    void editCFLSegment(qint64 schedule, int row);
    static void deleteCFLSegments(CSolver& solver, qint64 schedule, const QVector<int>& rows);
    // Helpers of the Output and Log pages.
    int currentOutputFile() const;
    int currentLogFile() const;
    QIcon maskIcon(qint64 mask) const;
    bool chooseParameters(bool output, QVector<qint64>* rows, QStringList* names);
    bool renameFile(QTableWidgetItem* item, bool output);
    void refreshOutputFileData();
    void refreshOutputFileParameters();
    void refreshLogFileData();
    void setLogEvery(qint64 every);
    static void setEnabledPair(QWidget* first, QWidget* second, bool enabled);
    // Lists file names in a file table and makes the first one current.
    static void fillFileList(CTableWidget* table, const QStringList& names);
    // Enables a tab of the current file; false, with the tab's table emptied, for no valid file
    // or, where given, a simulation whose module does not answer (its icons are needed).
    static bool openFileTab(QWidget* tab, CTableWidget* table, int row, int count,
                            const CDravoSimulation* simulationWithIcons);
    // The move buttons change no order.
    void updateDataOrder(QTableWidget* table, int direction, qint64 tableId);
    // Scope entries and (quantity, scope) pairs of dropped items.
    void appendOutputItems(const QVector<qint64>& wholeIds, const QVector<qint64>& rangeIds,
                           const QVector<IVector3D>& mins, const QVector<IVector3D>& maxs);
    void appendLogItems(const QVector<qint64>& ids);
    // Whether a preset leaves the components to the user.
    static bool isEditablePreset(qint64 preset);

    // Fills an enumerated combo box: the text of each value of the list (by value), in list order.
    static void fillCombo(QComboBox* combo, const QVector<int>& values, const QStringList& texts,
                          const QVector<int>& skipped = {}, int dropLast = 0);

    Ui_CSolverDataDock* ui = nullptr;
    qint64 m_nSimulationId = -1;
    // The refresh guard: set while the dock itself sets widgets.
    bool m_bIsUpdating = false;
    // Set for the whole refresh: no write path stores anything while it is.
    bool m_bShowing = false;
    // Component indexes named in the current reactions file, the file and its time when read.
    QVector<qint64> m_nValidComponentList;
    QString m_sReactionFile;
    QDateTime m_ReactionFileTime;
};
