#pragma once

#include "core/DMatrix4x4.h"
#include "framework/CModuleInterface.h"
#include "modules/dravo/DravoTables.h"

#include <QObject>

// The main solver's module: how the main window creates, saves, opens and
// imports Dravo simulations. Actions, menus, masks and docks are not built here yet.
class CDravoModule : public QObject, public CModuleInterface
{
    Q_OBJECT

public:
    // The module of type Dravo named "Dravo".
    CDravoModule();
    ~CDravoModule() override;

    // The module's share of the window (none yet).
    void showWidgets(qint64 simulationId) override;
    void refreshActions(qint64 viewId, qint64 simulationId) override;
    void getPopupMenu(QMenu& menu, qint64 simulationId) override;
    QVector<QAction*> getMaskActionList() const override;
    QVector<QAction*> getMaskVisibleActionList(qint64 simulationId) const override;
    QVector<qint64> getCategoryMaskList(qint64 simulationId) const override;
    QString getMaskName(qint64 mask) const override;
    QString getItemTypeName(qint64 itemType) const override;
    QIcon getMaskIcon(qint64 mask) const override;
    qint64 getMask(qint64 simulationId) const override;

    // --- Simulation files ------------------------------------------------------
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
    virtual qint64 startOpenDravoSimulation(const QString& fileName, qint64 viewId, DravoLoadSimulationLevel_e level,
                                            const QString& osGroup) const;
    // Re-opens a simulation from its identification (module type, file, directory, open mode).
    qint64 startLoadSimulation(const QByteArray& data, qint64 viewId) const override;
    // Adds the items of a simulation file to a simulation as one undoable step, ids after
    // its own; the matrix places the imported zones. Display applies the file's display
    // bytes to the active view and refreshes the views.
    virtual void startImportSimulationFile(qint64 simulationId, const QString& fileName, bool display,
                                           const DMatrix4x4& matrix) const;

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
    // Import of a simulation file into the active simulation, asking for the file.
    void SlotImportSimulation();
    // Import of a solver's configuration echo into the active simulation, asking for the file.
    void SlotImportGlobalLog();
};
