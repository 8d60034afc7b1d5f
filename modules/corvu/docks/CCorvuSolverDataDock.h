#pragma once

#include "core/DVector3D.h"
#include "core/IVector3D.h"
#include "modules/corvu/module/CorvuDocks.h"
#include "ui/docks/CDockWidget.h"
#include "ui/panel/IMimeDataHandler.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class CCorvuSimulation;
class CCorvuSolver;
class QComboBox;
class QLineEdit;
class QTableWidgetItem;
namespace Ui
{
class CCorvuSolverDataDock;
}

// The table number each table of the Corvu solver dock carries as its table id.
enum CorvuSolverTables_e : int
{
    CorvuSolverTableOutputFiles = 0,
    CorvuSolverTableOutputParameters = 1,
    CorvuSolverTableLogFiles = 2,
    CorvuSolverTableLogParameters = 3,
    CorvuSolverTableTableFiles = 4,
    CorvuSolverTableTableParameters = 5,
    CorvuSolverTableAblationFiles = 6
};

// Sets the enabled state of every widget of the list, in list order; shows and hides nothing.
void changeVisibilityTo(bool enabled, QList<QWidget*> widgets);

// The editor of the solver settings of one Corvu simulation: ten pages that
// show its solver pack and store every field edit as one undoable step. A
// number field stores the whole number typed, once its editing is finished,
// or nothing: a text its check refuses is marked and stores nothing. A
// refresh copies the pack into the widgets and never writes to it. The class
// is split by topic: this file's source (binding, refresh and the mode
// rules), Fields (the single-field edits) and FileLists (the output, table,
// log and component lists and their panes).
class CCorvuSolverDataDock : public CDockWidget, public IMimeDataHandler, public ICorvuSolverDock
{
    Q_OBJECT

public:
    explicit CCorvuSolverDataDock(QWidget* parent = nullptr);
    ~CCorvuSolverDataDock() override;

    // Binds a visible dock to a Corvu simulation and refreshes it when the id changes or a
    // refresh was missed while it was hidden; a hidden dock ignores the call; an id that is
    // no Corvu simulation hides the dock.
    void setSimulationId(qint64 id) override;
    // The bound simulation's id; -1 when none.
    qint64 getSimulationId() const { return m_nSimulationId; }
    // Binds to the simulation; the view is not used.
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;
    // Empties the output, log and component tables.
    void clearData();
    // Shows the dock and closes the other docks.
    void showSolver();
    // Ignored.
    void handleMouseClick(DVector3D point, IVector3D ijk) override;
    // Reads drops on the output and log parameters tables; changes nothing.
    void handleMimeData(qint64 tableId, const QMimeData* data) override;
    // A point of one to three numbers split at the separator; an empty text is the
    // not-set point. ok is false for no number, four or more parts or a part that
    // is no finite number.
    DVector3D extractPoint(QString text, QString separator, bool& ok) const;
    // Enables the pressure and temperature entry; no widget of the form calls it.
    void on_m_pPressureCB_clicked();

protected:
    // A closed simulation it edits is let go: a new one given its id is shown anew.
    void forgetSimulation(qint64 simulationId) override;

public slots:
    // Copies the bound simulation's settings into the widgets; writes nothing.
    void updateData();
    // Refreshes a visible dock, e.g. after undo and redo.
    void SlotRefreshAll() override;

    // The enabled state of the linear-solver edits of an ablation system.
    void changeVisibilityOfAblation_DecompositionSystemTo(bool enabled, Ui::CCorvuSolverDataDock* form);
    void changeVisibilityOfAblation_gas_typeISystemTo(bool enabled, Ui::CCorvuSolverDataDock* form);
    void changeVisibilityOfAblation_grid_movementSystemTo(bool enabled, Ui::CCorvuSolverDataDock* form);

private slots:
    // Mode switches.
    void on_m_pSimulationTypeCB_currentIndexChanged(int index);
    void on_m_pTimeMarchingCB_currentIndexChanged(int index);
    void on_m_pMethodCB_currentIndexChanged(int index);
    void on_m_pNSResDropT_clicked(bool checked);
    void on_m_pCloseB_clicked();

    // Initial condition and physical model.
    void on_m_pPressureE_editingFinished();
    void on_m_pTemperatureE_editingFinished();
    void on_m_pEOSCB_currentIndexChanged(int index);
    void on_m_pSurfaceRecessionB_clicked();

    // Numerical scheme: relaxation and the four linear systems.
    void on_m_pUnderRelaxationE_editingFinished();
    void on_m_pAblation_energy_eqRtolE_editingFinished();
    void on_m_pAblation_energy_eqKspTypeE_textEdited();
    void on_m_pAblation_energy_eqIterE_editingFinished();
    void on_m_pAblation_energy_eqPcTypeE_textEdited();
    void on_m_pablation_decompositionRtolE_editingFinished();
    void on_m_pablation_decompositionKspTypeE_textEdited();
    void on_m_pablation_decompositionMaxE_editingFinished();
    void on_m_pablation_decompositionPcTypeE_textEdited();
    void on_m_pAblation_gas_typeIRtolE_editingFinished();
    void on_m_pAblation_gas_typeIKspTypeE_textEdited();
    void on_m_pAblation_gas_typeIMaxIterE_editingFinished();
    void on_m_pAblation_gas_typeIPcTypeE_textEdited();
    void on_m_pAblation_grid_movementRtolE_editingFinished();
    void on_m_pAblation_grid_movementKspTypeE_textEdited();
    void on_m_pAblation_grid_movementMaxIterE_editingFinished();
    void on_m_pAblation_grid_movementPcTypeE_textEdited();

    // Heat transfer.
    void on_m_pKappaE_editingFinished();
    void on_m_pRcpE_editingFinished();
    void on_m_pVolSourceE_editingFinished();

    // Ablation: components, material tables and permeabilities.
    void on_m_pAblationFilesTable_itemChanged(QTableWidgetItem* item);
    void on_m_pAddAblationFilesB_clicked();
    void on_m_pRemoveAblationFilesB_clicked();
    void on_m_pVirginTableE_editingFinished();
    void on_m_pCharTableE_editingFinished();
    void on_m_pGasTableE_editingFinished();
    void on_m_pBTableE_editingFinished();
    void on_m_pVirginTableB_clicked();
    void on_m_pCharTableB_clicked();
    void on_m_pGasTableB_clicked();
    void on_m_pBTableB_clicked();
    void on_m_pPermVE_editingFinished();
    void on_m_pPermCE_editingFinished();
    void on_m_pPorosityE_editingFinished();

    // Steps and iterations.
    void on_m_pStepsE_valueChanged(int value);
    void on_m_pTimeStepE_editingFinished();
    void on_m_pIterationE_valueChanged(int value);
    void on_m_pSaveEveryE_valueChanged(int value);
    void on_m_pSaveDirectoryE_editingFinished();
    void on_m_pNSResDropE_valueChanged(double value);

    // Reference values.
    void on_m_pRefLengthE_editingFinished();
    void on_m_pRefAreaE_editingFinished();
    void on_m_pRefVelocityE_editingFinished();
    void on_m_pRefMomentsLengthE_editingFinished();
    void on_m_pRefMomentsPointE_editingFinished();

private:
    // One-time completion of the form: vocabulary combo boxes, table ids, initial states.
    void initializeData();
    // The bound Corvu simulation, or null.
    CCorvuSimulation* boundSimulation() const;
    // Runs a change of the solver pack as one undoable step of the bound simulation;
    // false, with nothing written, while refreshing or without a simulation.
    bool editSolver(const std::function<void(CCorvuSolver&)>& change);

    // The refresh of the widgets the key table does not list, with their writers' kinds.
    void refreshModelFields(const CCorvuSolver& solver);
    // Steady or unsteady enabling of the step count, time step and heat capacity.
    void applyTimeMarchingRule(qint64 marching);
    // Fills a combo box with the display names of a value list.
    static void fillCombo(QComboBox* combo, const QVector<int>& values, const QStringList& names);

    // Field readers and writers; each stores nothing for a text it cannot read.
    void writeOptionalReal(const QString& key, const QLineEdit* edit);
    void writeOptionalInteger(const QString& key, const QLineEdit* edit);
    void writeRequiredReal(const QString& key, const QLineEdit* edit, double def);
    void writeText(const QString& key, const QLineEdit* edit);
    void writeMoment(const QString& key, const QLineEdit* edit);
    void browseTable(const QString& caption, QLineEdit* edit, void (CCorvuSolverDataDock::*store)());

    Ui::CCorvuSolverDataDock* ui = nullptr;
    qint64 m_nSimulationId = -1;
    bool m_bIsUpdating = false;
    // A refresh was asked for while the dock was hidden.
    bool m_bIsStale = false;

    // --- File lists (defined with the file lists and their panes) -------------------
    // The output, log and table file lists and the component table, refreshed from the
    // bound simulation; the refreshing flag is restored on return.
    void refreshFileLists();

    // --- Output, log and table files, their panes and the component table --------------
public:
    // Refill a files table from the pack, select its first row and show that entry.
    void refreshOutputFileList();
    void refreshLogFileList();
    void refreshTableFileList();
    // Fill the Data tab of the current output or log entry; they write nothing.
    void refreshOutputFileData();
    void refreshLogFileData();
    // Fill a parameters pane from the current entry: one row per shown parameter, each
    // carrying the parameter's stored position.
    void refreshOutputFileParameters();
    void refreshLogFileParameters();
    void refreshTableFileParameters();

public slots:
    // Refills the component table from the pack.
    void refreshAblationFileList();
    // Fills the Table page's Data tab from the current entry (fields and layout of its type).
    void refreshTableFileData();
    // Removes what the items stand for in a table (a CorvuSolverTables_e value), as one step.
    void SlotDeleteItem(QList<QTableWidgetItem*> items, qint64 tableId);
    // Refreshes the log parameters pane of a visible dock when a selectable of its simulation goes.
    void SlotSelectableDeleted(ISelectable* selectable) override;

private slots:
    void on_m_pOutputFilesTable_itemSelectionChanged();
    void on_m_pLogFilesTable_itemSelectionChanged();
    void on_m_pTableFilesTable_itemSelectionChanged();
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
    // Pages are CorvuFilePages::FilePage_e values.
    // The current row of a page's list when it is an entry, else -1.
    qint64 currentEntryRow(int kind, const CCorvuSolver& solver) const;
    // Enables a page's tabs exactly when its current row is an entry; gives whether it is.
    bool enableFileTabs(int kind, const CCorvuSolver& solver);
    void refreshFileList(int kind);
    void fillFileData(int kind);
    void fillParameters(int kind);
    // A new selection in a page's list, shown unless the dock is refreshing.
    void showSelectedFile(int kind);
    // Shows the fields and captions a table type needs.
    void applyTableTypeLayout(int type);
    // Runs a change of the current entry of a page as one undoable step; false, with
    // nothing written, while refreshing, without a simulation or without a current entry.
    bool editFile(int kind, const std::function<void(CCorvuSolver&, qint64)>& change);
    void addFileEntry(int kind);
    void renameFile(int kind, QTableWidgetItem* item);
    void storeCoordinate(const QLineEdit* edit, void (CCorvuSolver::*setValue)(qint64, double),
                         void (CCorvuSolver::*setGiven)(qint64, bool));
    // Runs the scope dialog for the current entry and stores its choice.
    void chooseParameters(int kind, qint64 table);
};
