#pragma once

#include "modules/common/CBlockModule.h"

#include <QPointer>
#include <QProcess>
#include <QStringList>
#include <QVector>

class CCorvuSimulation;
class QDockWidget;

// The Corvu module: its actions, menus, tool bars, masks and docks; how the
// main window creates, saves, opens and analyses Corvu simulations, exports
// their input files and runs, stops and instructs their solver.
class CCorvuModule : public CBlockModule
{
    Q_OBJECT

public:
    // The module of type Corvu named "Corvu"; no action exists until initializeData.
    CCorvuModule();
    // Deletes the docks no window took.
    ~CCorvuModule() override;

    // Reads the solver's help text, then builds the actions, menus, tool bars, masks and
    // docks and follows the run processes' states.
    void initializeData() override;
    // Shows the module's share of the window for a Corvu simulation (hides it for any other
    // id); "Coordinate Surface" only for an analysed one.
    void showWidgets(qint64 simulationId) override;

    // Whether the page exists (the module has none).
    bool getIsPreferencesWidgetValid(QWidget* page) const override { return page != nullptr; }
    // No batch mode: does nothing and gives the exit code 1.
    int startWithArguments(QApplication& application, int argc, char** argv) override;

    bool canOpenSimulation() const override { return true; }
    bool canAnalyzeSimulation() const override { return true; }
    // A new case (load level 2) in a view (-1: the active view) that then imports the results
    // folder the user picks; gives its id.
    qint64 startAnalyzeSimulation(const QString& path, qint64 viewId) const override;

    // Enables the actions for the selection of a view in a simulation.
    void refreshActions(qint64 viewId, qint64 simulationId) override;
    // Appends "Modify" and "Coordinate Surface" to a view's context menu.
    void getPopupMenu(QMenu& menu, qint64 simulationId) override;
    // The five mask actions in bit order (blocks, conditions, coordinate surfaces,
    // iso-surfaces, extreme points).
    QVector<QAction*> getMaskActionList() const override;
    // The mask actions offered for a Corvu simulation, in menu order; empty otherwise.
    QVector<QAction*> getMaskVisibleActionList(qint64 simulationId) const override;
    // 1, 2, 4, 8, 16 for a Corvu simulation; empty otherwise.
    QVector<qint64> getCategoryMaskList(qint64 simulationId) const override;
    QString getMaskName(qint64 mask) const override;
    QIcon getMaskIcon(qint64 mask) const override;
    // The bits of the offered masks whose action is checked.
    qint64 getMask(qint64 simulationId) const override;

    // The Corvu simulation with that id; null for another module's simulation or an unknown id.
    static CCorvuSimulation* findSimulation(qint64 simulationId);

public slots:
    void SlotCreateCoordinateSurface();
    void SlotCreateISOSurface();
    void SlotCreateExtremePoint();
    // Hands the single selected selectable to its editor.
    void SlotModify();
    // Shows the solver dock for the active simulation.
    void SlotSolver();
    // Imports a STAR-CD case into the active simulation as one undoable step.
    void SlotImportStarCD();
    // Asks for the run settings and starts the active simulation's solver.
    void SlotStartRun();
    // Kills the run or asks the solver to save and stop.
    void SlotStopRun();
    // Writes run instructions for the active simulation's running solver.
    void SlotInstructRun(QStringList sInstructionList);
    // A run state change of the active simulation refreshes the module's actions.
    void SlotSimulationProcessStateChanged(qint64 simulationId, QProcess::ProcessState state);

protected:
    CBlockSimulation* makeSimulation() const override;

private:
    void initializeActions();
    void initializeMenus();
    void initializeToolbars();
    void initializeMasks();
    void initializeDockWidgets();
    // The active simulation when it is a Corvu simulation.
    CCorvuSimulation* activeSimulation();

    QVector<QAction*> m_pMaskActionList;
    QStringList m_sMaskNameList;
    QVector<QIcon> m_MaskIconList;

    QAction* m_pCoordinateSurfaceA = nullptr;
    QAction* m_pISOSurfaceA = nullptr;
    QAction* m_pExtremePointA = nullptr;
    QAction* m_pModifyA = nullptr;
    QAction* m_pSolverA = nullptr;
    QAction* m_pStartRunA = nullptr;
    QAction* m_pStopRunA = nullptr;
    QAction* m_pCoordinateSurfacesMaskA = nullptr;
    QAction* m_pISOSurfacesMaskA = nullptr;
    QAction* m_pBlocksMaskA = nullptr;
    QAction* m_pExtremePointsMaskA = nullptr;
    QAction* m_pBCMaskA = nullptr;
    QAction* m_pImportStarCDA = nullptr;

    // The solver-settings dock (null until its dock class is registered).
    QDockWidget* m_pSolverDock = nullptr;
    // The docks made here; those no window took are deleted with the module.
    QVector<QPointer<QDockWidget>> m_OwnedDockList;
};
