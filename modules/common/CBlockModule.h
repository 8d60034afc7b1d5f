#pragma once

#include "framework/CModuleInterface.h"

#include <QIcon>
#include <QObject>

class CBlockSimulation;

// What the Pelmo and Corvu modules share: their simulations are block
// simulations of the module's type; new, save, open and the input-file export
// work alike. Each module builds its own actions and answers for its masks.
class CBlockModule : public QObject, public CModuleInterface
{
    Q_OBJECT

public:
    CBlockModule(ModuleType_e type, const QString& name);
    ~CBlockModule() override;

    // Builds the "Input File..." export action.
    void initializeData() override;
    // Shows the module's menus, tool bars, toggles, import, export and own actions for a
    // simulation of the module; hides them for any other id.
    void showWidgets(qint64 simulationId) override;

    bool canStartNewSimulation() const override { return true; }
    // A new, empty case (load level 0) registered in the active view; gives its id.
    qint64 startNewSimulation() const override;
    // True for a registered simulation of the module.
    bool enableSaveSimulation(qint64 simulationId) const override;
    bool enableSaveAsSimulation(qint64 simulationId) const override;
    // Writes the simulation file atomically; false (file untouched) when it cannot.
    bool startSaveSimulation(const QString& fileName, qint64 simulationId) const override;
    // Opens a simulation file into a view (-1: the active view, with its display state and camera).
    qint64 startOpenSimulation(const QString& fileName, qint64 viewId) const override;

    void refreshActions(qint64 viewId, qint64 simulationId) override;
    void getPopupMenu(QMenu& menu, qint64 simulationId) override;
    QVector<QAction*> getMaskActionList() const override;
    QVector<QAction*> getMaskVisibleActionList(qint64 simulationId) const override;
    QVector<qint64> getCategoryMaskList(qint64 simulationId) const override;
    QString getMaskName(qint64 mask) const override;
    // "Block" for item type 0, "Unknown" otherwise.
    QString getItemTypeName(qint64 itemType) const override;
    QIcon getMaskIcon(qint64 mask) const override;
    qint64 getMask(qint64 simulationId) const override;

    // The registered simulation of the module with that id, or null.
    CBlockSimulation* findBlockSimulation(qint64 simulationId) const;

public slots:
    // Asks for a path and writes the active simulation's input file there.
    void SlotExportInputFile();

protected:
    // A new simulation of the module.
    virtual CBlockSimulation* makeSimulation() const = 0;

    QAction* m_pExportInputFileA = nullptr;
};
