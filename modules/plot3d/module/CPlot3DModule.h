#pragma once

#include "framework/CModuleInterface.h"

#include <QIcon>
#include <QObject>
#include <QStringList>
#include <QVector>

class CPlot3DSimulation;

// The PLOT3D post-processing module: PLOT3D grid, Q and function files
// analysed into a CPlot3DSimulation, shown with surfaces, coordinate
// surfaces, iso-surfaces and extreme points, exported as a PLOT3D grid file,
// and kept in the module's simulation files. It has no solver, no docks, no
// preferences page and no batch mode, and makes no empty simulation.
class CPlot3DModule : public QObject, public CModuleInterface
{
    Q_OBJECT

public:
    // The module of type PLOT3D named "PLOT3D"; no action exists until initializeData.
    CPlot3DModule();
    ~CPlot3DModule() override;

    // Builds the actions, menus, tool bar and masks.
    void initializeData() override;
    // Shows the module's share of the window for a PLOT3D simulation (hides it for any other id).
    void showWidgets(qint64 simulationId) override;
    // No preferences page.
    QWidget* getPreferencesWidget(CPreferences* preferences) const override;
    bool getIsPreferencesWidgetValid(QWidget* page) const override;
    void applyPreferencesWidget(CPreferences* preferences, QWidget* page) override;
    // No batch mode: 1.
    int startWithArguments(QApplication& application, int argc, char** argv) override;

    // --- Simulation files ------------------------------------------------------
    // True for a registered PLOT3D simulation.
    bool enableSaveSimulation(qint64 simulationId) const override;
    bool enableSaveAsSimulation(qint64 simulationId) const override;
    // Writes the simulation file atomically with the active view's display and camera; false
    // (file untouched) for another simulation or when it cannot be written.
    bool startSaveSimulation(const QString& fileName, qint64 simulationId) const override;
    bool canOpenSimulation() const override { return true; }
    // Opens a simulation file into a view (-1: the active view, with its display and camera);
    // gives the new id or -1.
    qint64 startOpenSimulation(const QString& fileName, qint64 viewId) const override;
    bool canAnalyzeSimulation() const override { return true; }
    // Registers a new PLOT3D simulation in the view (-1: the active view) and runs its import;
    // gives its id whatever the import does (the path is not used).
    qint64 startAnalyzeSimulation(const QString& path, qint64 viewId) const override;
    // Re-opens the file named by a simulation's identification; -1 for other bytes.
    qint64 startLoadSimulation(const QByteArray& data, qint64 viewId, QString* why = nullptr) const override;
    // Why the identification names no simulation file that may be read.
    QString whyCannotLoadSimulation(const QByteArray& identification) const override;
    bool canRefreshSimulation(qint64 simulationId) const override;
    // Reads the simulation's files again; false for another simulation.
    bool startRefreshSimulation(qint64 simulationId) const override;

    // --- Window share ------------------------------------------------------------
    // Enables the actions for the selection of a view in a simulation.
    void refreshActions(qint64 viewId, qint64 simulationId) override;
    // Appends the module's entries to a view's context menu.
    void getPopupMenu(QMenu& menu, qint64 simulationId) override;
    // "Block" for a block, "Unknown" for anything else.
    QString getItemTypeName(qint64 itemType) const override;
    // The six mask actions in bit order.
    QVector<QAction*> getMaskActionList() const override;
    // The mask actions offered for a PLOT3D simulation, in menu order; none for another id.
    QVector<QAction*> getMaskVisibleActionList(qint64 simulationId) const override;
    // Blocks, surfaces, coordinate surfaces, iso-surfaces and extreme points.
    QVector<qint64> getCategoryMaskList(qint64 simulationId) const override;
    // The name and icon of a single-bit mask of the list; empty otherwise.
    QString getMaskName(qint64 mask) const override;
    QIcon getMaskIcon(qint64 mask) const override;
    // The bits of the offered masks whose action is checked.
    qint64 getMask(qint64 simulationId) const override;

    // The PLOT3D simulation with that id; null for another module's simulation or an unknown id.
    static CPlot3DSimulation* findSimulation(qint64 simulationId);

public slots:
    void SlotCreateSurface();
    void SlotCreateCoordinateSurface();
    void SlotCreateISOSurface();
    void SlotCreateExtremePoint();
    void SlotModify();
    // Gives every occurrence of the selected block its data, after a question.
    void SlotUnifyData();
    void SlotImportPlot3D();
    void SlotExportPlot3D();

private:
    void initializeActions();
    void initializeMenus();
    void initializeToolbars();
    void initializeMasks();
    // The active simulation when it is a PLOT3D simulation.
    CPlot3DSimulation* activeSimulation();
    // Runs a creating command on the active simulation and view as one undoable step.
    void createInStep(qint64 (CPlot3DSimulation::*create)(qint64, bool));
    // Opens a simulation file; with why given, a file that does not open is told there rather
    // than in a box.
    qint64 openFile(const QString& fileName, qint64 viewId, QString* why) const;

    QVector<QAction*> m_pMaskActionList;
    QStringList m_sMaskNameList;
    QVector<QIcon> m_MaskIconList;

    QAction* m_pSurfaceA = nullptr;
    QAction* m_pCoordinateSurfaceA = nullptr;
    QAction* m_pISOSurfaceA = nullptr;
    QAction* m_pExtremePointA = nullptr;
    QAction* m_pModifyA = nullptr;
    QAction* m_pUnifyDataA = nullptr;
    QAction* m_pImportPlot3DA = nullptr;
    QAction* m_pExportPlot3DA = nullptr;
};
