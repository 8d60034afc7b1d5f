#pragma once

#include "modules/common/CBlockModule.h"

#include <QPointer>
#include <QProcess>
#include <QStringList>

class CPelmoSimulation;
class QDockWidget;

// The Pelmo module: its actions, menus, tool bars, masks (1 blocks, 2 boundary
// conditions, 4 coordinate surfaces, 8 iso-surfaces, 16 extreme points) and
// docks; new, opened and analysed Pelmo simulations; grid imports, the input
// file, and the start, stop and instructions of the active simulation's run.
//
// Run instruction file "pelmo.ins" in the run directory: one instruction per
// line, each ended by "\n"; every writing replaces the whole file.
class CPelmoModule : public CBlockModule
{
    Q_OBJECT

public:
    // The module of type Pelmo named "Pelmo"; no action exists until initializeData.
    CPelmoModule();
    ~CPelmoModule() override;

    // Reads the solver's help text, then builds actions, menus, tool bars, masks and docks.
    void initializeData() override;
    // The module's share of the window for its simulations; "Coordinate Surface" only for analysed runs.
    void showWidgets(qint64 simulationId) override;
    // No preferences page: a page is valid when there is one.
    bool getIsPreferencesWidgetValid(QWidget* page) const override;
    bool canOpenSimulation() const override { return true; }
    bool canAnalyzeSimulation() const override { return true; }
    bool canRefreshSimulation(qint64) const override { return false; }
    bool startRefreshSimulation(qint64) const override { return false; }
    // A new simulation (load level 2) in a view (-1: the active view) filled from a results folder.
    qint64 startAnalyzeSimulation(const QString& path, qint64 viewId) const override;

    void refreshActions(qint64 viewId, qint64 simulationId) override;
    // "Modify" and "Coordinate Surface" for a known simulation.
    void getPopupMenu(QMenu& menu, qint64 simulationId) override;
    QVector<QAction*> getMaskActionList() const override { return m_pMaskActionList; }
    QVector<QAction*> getMaskVisibleActionList(qint64 simulationId) const override;
    QVector<qint64> getCategoryMaskList(qint64 simulationId) const override;
    // The mask's name; empty for anything but a single mask bit of the module.
    QString getMaskName(qint64 mask) const override;
    QIcon getMaskIcon(qint64 mask) const override;
    qint64 getMask(qint64 simulationId) const override;

    // The Pelmo simulation with that id; null for another module's simulation or an unknown id.
    static CPelmoSimulation* findSimulation(qint64 simulationId);

public slots:
    void SlotCreateCoordinateSurface();
    void SlotCreateISOSurface();
    void SlotCreateExtremePoint();
    void SlotModify();
    // Shows the solver dock bound to the active simulation.
    void SlotSolver();
    // The run dialog for the active simulation when it is not running; on Start, the run and the terminal.
    void SlotStartRun();
    // Asks whether to kill the run or to ask the solver to save and stop.
    void SlotStopRun();
    // Writes the instruction lines for the active simulation's running solver.
    void SlotInstructRun(const QStringList& instructions);
    void SlotImportStarCD();
    void SlotImportCgns();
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
    CPelmoSimulation* activeSimulation();

    QAction* m_pCoordinateSurfaceA = nullptr;
    QAction* m_pISOSurfaceA = nullptr;
    QAction* m_pExtremePointA = nullptr;
    QAction* m_pModifyA = nullptr;
    QAction* m_pSolverA = nullptr;
    QAction* m_pStartRunA = nullptr;
    QAction* m_pStopRunA = nullptr;
    QAction* m_pImportStarCDA = nullptr;
    QAction* m_pImportCgnsA = nullptr;
    // In mask-bit order: blocks, boundary conditions, coordinate surfaces, iso-surfaces, extreme points.
    QVector<QAction*> m_pMaskActionList;
    QStringList m_sMaskNameList;
    QVector<QIcon> m_MaskIconList;
    QDockWidget* m_pSolverDock = nullptr;
    QVector<QPointer<QDockWidget>> m_OwnedDockList;
};
