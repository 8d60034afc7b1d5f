#pragma once

#include "core/DMatrix4x4.h"
#include "framework/CModuleInterface.h"
#include "modules/dravo/solver/DravoTables.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QStringList>
#include <QVector>

class CDravoSimulation;
class QToolButton;

// The main solver's module: its actions, menus, tool bars, masks, docks and
// preferences page; how the main window creates, saves, opens and imports
// Dravo simulations; batch mode; runs, run instructions and parameter sweeps.
class CDravoModule : public QObject, public CModuleInterface
{
    Q_OBJECT

public:
    // The module of type Dravo named "Dravo"; no action exists until initializeData.
    CDravoModule();
    ~CDravoModule() override;

    // Fills the output, log and gas-component tables, then builds the actions, menus,
    // tool bars, masks and docks and follows the run processes' states.
    void initializeData() override;
    // Shows the module's share of the window for a Dravo simulation (hides it for any other id).
    void showWidgets(qint64 simulationId) override;
    void setBatchMode() override {}

    // --- Preferences ---------------------------------------------------------------
    bool hasPreferencesWidget() const override { return true; }
    // A new page (no parent) filled from the preferences.
    QWidget* getPreferencesWidget(CPreferences* preferences) const override;
    // True for any page that exists.
    bool getIsPreferencesWidgetValid(QWidget* page) const override;
    // Writes the page's values into the preferences.
    void applyPreferencesWidget(CPreferences* preferences, QWidget* page) override;
    // Preference accessors; null means the program's preferences.
    static QString getDefaultDravoExectuable(CPreferences* preferences = nullptr);
    static void setDefaultDravoExecutable(const QString& path, CPreferences* preferences = nullptr);
    static bool getIsSplitInputFile(CPreferences* preferences = nullptr);
    static void setIsSplitInputFile(bool split, CPreferences* preferences = nullptr);
    static QStringList getPrefixTranslationList(CPreferences* preferences = nullptr);
    static void setPrefixTranslationList(const QStringList& list, CPreferences* preferences = nullptr);
    // A path of the solver's computer as seen here, by the first matching prefix pair.
    static QString getLocalPath(const QString& path);
    // A path of this computer as the solver's computer sees it.
    static QString getRemotePath(const QString& path);

    // --- Batch mode ------------------------------------------------------------------
    // Runs a numbered command of the command line; gives the exit code.
    int startWithArguments(QApplication& application, int argc, char** argv) override;

    // --- Simulation files ------------------------------------------------------
    bool canStartNewSimulation() const override { return true; }
    // A new, empty case registered in the active view; gives its id.
    qint64 startNewSimulation() const override;
    // True for a registered Dravo case being edited (not an analysed run).
    bool enableSaveSimulation(qint64 simulationId) const override;
    bool enableSaveAsSimulation(qint64 simulationId) const override;
    // Writes the simulation file atomically; false (file untouched) when it cannot.
    bool startSaveSimulation(const QString& fileName, qint64 simulationId) const override;
    bool canOpenSimulation() const override { return true; }
    // Opens a simulation file interactively into a view (-1: the active view, with its display state).
    qint64 startOpenSimulation(const QString& fileName, qint64 viewId) const override;
    // Opens a simulation file at a level with an operating-system group; gives the id or -1.
    // With why given, a file that does not open is told there rather than in a box.
    virtual qint64 startOpenDravoSimulation(const QString& fileName, qint64 viewId, DravoLoadSimulationLevel_e level,
                                            const QString& osGroup, QString* why = nullptr) const;
    // Re-opens a simulation from its identification (module type, file, directory, open mode).
    qint64 startLoadSimulation(const QByteArray& data, qint64 viewId, QString* why = nullptr) const override;
    // Why the identification names no case file or analysed run's folder that may be read.
    QString whyCannotLoadSimulation(const QByteArray& identification) const override;
    // Adds the items of a simulation file to a simulation as one undoable step, ids after
    // its own; the matrix places the imported zones. Display applies the file's display
    // bytes to the active view and refreshes the views.
    virtual void startImportSimulationFile(qint64 simulationId, const QString& fileName, bool display,
                                           const DMatrix4x4& matrix) const;
    // Saves a copy of the simulation whose zones read block i of "<name>.x" beside the file,
    // untransformed, to "<path>.tavlo"; the simulation in memory is left exactly as it was.
    bool saveExportedSimulation(qint64 simulationId, const QString& path) const;

    // --- Window share ------------------------------------------------------------
    // Enables the actions for the selection of a view in a simulation.
    void refreshActions(qint64 viewId, qint64 simulationId) override;
    // Appends the module's entries to a view's context menu.
    void getPopupMenu(QMenu& menu, qint64 simulationId) override;
    QString getItemTypeName(qint64 itemType) const override;
    QVector<QAction*> getMaskActionList() const override;
    // The mask actions offered for a simulation, in menu order.
    QVector<QAction*> getMaskVisibleActionList(qint64 simulationId) const override;
    // The masks that form the items panel's categories for a simulation.
    QVector<qint64> getCategoryMaskList(qint64 simulationId) const override;
    QString getMaskName(qint64 mask) const override;
    QIcon getMaskIcon(qint64 mask) const override;
    // The bits of the offered masks whose action is checked.
    qint64 getMask(qint64 simulationId) const override;

    // The value a boundary-condition action passes (its position in the action table); -1 for none.
    static qint64 getBCActionValue(qint64 position);
    // The Dravo simulation with that id; null for another module's simulation or an unknown id.
    static CDravoSimulation* findSimulation(qint64 simulationId);

    // --- Analysed runs ---------------------------------------------------------------
    bool canAnalyzeSimulation() const override { return true; }
    // Opens a run folder (empty: asked for) as an analysed run in a view (-1: the active
    // view) with the display backed up at its last close; gives its id or -1.
    qint64 startAnalyzeSimulation(const QString& path, qint64 viewId) const override;
    // True for a registered analysed run of the module.
    bool canRefreshSimulation(qint64 simulationId) const override;
    // Reads a run again: new transient steps only or everything (asked when the run has
    // two or more time codes); false when refused or the menu was dismissed.
    bool startRefreshSimulation(qint64 simulationId) const override;

public slots:
    void SlotCreateSurface();
    void SlotCreateCoordinateSurface();
    void SlotCreateISOSurface();
    void SlotCreateStreamline();
    void SlotCreateVertex();
    void SlotCreateExtremePoint();
    void SlotCreateEnvelope();
    void SlotCreateBody();
    void SlotCreateFormation();
    void SlotCreateIntegrator();
    void SlotCreateForceOverlap();
    void SlotCreatePhantom();
    void SlotCreateBC();
    void SlotModify();
    void SlotPossibleForceOverlap();
    void SlotSIT();
    // Writes one case directory per value of a swept free-stream parameter.
    void SlotSweepSimulation();
    void SlotUnifyData();
    // Shows the solver dock for the active simulation.
    void SlotSolver();
    // Asks for the run settings and starts the active simulation's solver.
    void SlotStartRun();
    // Kills the run or asks the solver to stop and save its restart files.
    void SlotStopRun();
    // Writes run instructions for the running solver; an empty list asks the user.
    void SlotInstructRun(const QStringList& instructions = QStringList());
    void SlotImportPlot3D();
    // Import of a simulation file into the active simulation, asking for the file.
    void SlotImportSimulation();
    // Import of a solver's configuration echo into the active simulation, asking for the file.
    void SlotImportGlobalLog();
    void SlotExportPlot3D();
    // Writes the whole input file to a chosen path.
    void SlotExportInputFile();
    void SlotExportPartialInputFile();
    // Writes a self-contained copy: one PLOT3D grid file and a simulation file beside it.
    void SlotExportSimulation();
    // A run state change of the active simulation refreshes the module's actions.
    void SlotSimulationProcessStateChanged(qint64 simulationId, QProcess::ProcessState state);

private:
    void initializeActions();
    void initializeMenus();
    void initializeToolbars();
    void initializeMasks();
    void initializeDockWidgets();
    // The active simulation when it is a Dravo simulation.
    CDravoSimulation* activeSimulation();
    // Creates an item of a type and kind in one step, opens its editor and selects it;
    // with zones the selected zones become its children.
    void createOpenedItem(qint64 type, qint64 kind, bool withSelectedZones);
    // Whether a mask index is offered for a simulation (model or analysed run).
    static bool isMaskOffered(qint64 index, bool model);

    QVector<QAction*> m_pMaskActionList;
    QStringList m_sMaskNameList;
    QVector<QIcon> m_MaskIconList;

    // The action table, group by group.
    QAction* m_pSurfaceA = nullptr;
    QAction* m_pCoordinateSurfaceA = nullptr;
    QAction* m_pISOSurfaceA = nullptr;
    QAction* m_pStreamlineA = nullptr;
    QAction* m_pVertexA = nullptr;
    QAction* m_pExtremePointA = nullptr;
    QAction* m_pEnvelopeA = nullptr;
    QAction* m_pBodyA = nullptr;
    QAction* m_pFormationA = nullptr;
    QAction* m_pIntegratorA = nullptr;
    QAction* m_pForceOverlapA = nullptr;
    QAction* m_pPhantomA[5] = {};
    QAction* m_pBCA[10] = {};
    QAction* m_pModifyA = nullptr;
    QAction* m_pPossibleForceOverlapA = nullptr;
    QAction* m_pUnifyDataA = nullptr;
    QAction* m_pSITA = nullptr;
    QAction* m_pSweepA = nullptr;
    QAction* m_pSolverA = nullptr;
    QAction* m_pStartRunA = nullptr;
    QAction* m_pStopRunA = nullptr;
    QAction* m_pInstructRunA = nullptr;
    QAction* m_pImportPlot3DA = nullptr;
    QAction* m_pImportSimulationA = nullptr;
    QAction* m_pImportGlobalLogA = nullptr;
    QAction* m_pExportPlot3DA = nullptr;
    QAction* m_pExportInputFileA = nullptr;
    QAction* m_pExportPartialInputFileA = nullptr;
    QAction* m_pExportSimulationA = nullptr;

    QToolButton* m_pBCToolButton = nullptr;
    QToolButton* m_pPhantomToolButton = nullptr;
    // The tool-bar actions that hold the two tool buttons.
    QAction* m_pBCToolButtonHolder = nullptr;
    QAction* m_pPhantomToolButtonHolder = nullptr;
    QMenu* m_pBCMenu = nullptr;
    // The solver-settings dock (null until its dock class is registered).
    QDockWidget* m_pSolverDock = nullptr;
    // The possible-force-overlap list, which the Tools entry opens.
    QDockWidget* m_pPossibleForceOverlapDock = nullptr;
    // The docks made here; those no window took are deleted with the module.
    QVector<QPointer<QDockWidget>> m_OwnedDockList;
};
