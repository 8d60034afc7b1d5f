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
class QComboBox;
class QMimeData;
class QTableWidgetItem;
class Ui_CPelmoSolverDataDock;

// The editor of the solver settings of one Pelmo simulation: eleven pages that
// show the simulation's solver pack, with the output, table and log file lists
// and their parameters. Refreshing copies the pack into the widgets under the
// update guard and never writes to it; every edit is one undoable step.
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
};
