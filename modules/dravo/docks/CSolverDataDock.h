#pragma once

#include "modules/dravo/module/DravoDocks.h"
#include "ui/docks/CDockWidget.h"
#include "ui/panel/IMimeDataHandler.h"

#include <QVector>

#include <functional>

class CDravoSimulation;
class CSolver;
class QComboBox;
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

    // Items dropped on the output scope table (6) or the log parameter table (8).
    void handleMimeData(qint64 id, const QMimeData* data) override;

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

private:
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

    // Fills an enumerated combo box: the text of each value of the list (by value), in list order.
    static void fillCombo(QComboBox* combo, const QVector<int>& values, const QStringList& texts,
                          const QVector<int>& skipped = {}, int dropLast = 0);

    Ui_CSolverDataDock* ui = nullptr;
    qint64 m_nSimulationId = -1;
    // The refresh guard: set while the dock itself sets widgets.
    bool m_bIsUpdating = false;
    // Set for the whole refresh: no write path stores anything while it is.
    bool m_bShowing = false;
    // Component indexes named in the current reactions file.
    QVector<qint64> m_nValidComponentList;
};
