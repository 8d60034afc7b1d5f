#pragma once

#include "framework/CModuleInterface.h"

#include <QIcon>
#include <QObject>

class CPelmoSimulation;

// The Pelmo module: how the main window creates Pelmo simulations and exports
// their input files.
class CPelmoModule : public QObject, public CModuleInterface
{
    Q_OBJECT

public:
    // The module of type Pelmo named "Pelmo"; no action exists until initializeData.
    CPelmoModule();
    ~CPelmoModule() override;

    // Reads the solver's help text, then builds the actions.
    void initializeData() override;
    // Shows the module's share of the window for a Pelmo simulation (hides it for any other id).
    void showWidgets(qint64 simulationId) override;

    bool canStartNewSimulation() const override { return true; }
    // A new, empty case registered in the active view; gives its id.
    qint64 startNewSimulation() const override;

    void refreshActions(qint64 viewId, qint64 simulationId) override;
    void getPopupMenu(QMenu& menu, qint64 simulationId) override;
    QVector<QAction*> getMaskActionList() const override;
    QVector<QAction*> getMaskVisibleActionList(qint64 simulationId) const override;
    QVector<qint64> getCategoryMaskList(qint64 simulationId) const override;
    QString getMaskName(qint64 mask) const override;
    QString getItemTypeName(qint64 itemType) const override;
    QIcon getMaskIcon(qint64 mask) const override;
    qint64 getMask(qint64 simulationId) const override;

    // The Pelmo simulation with that id; null for another module's simulation or an unknown id.
    static CPelmoSimulation* findSimulation(qint64 simulationId);

public slots:
    // Asks for a path and writes the active simulation's input file there.
    void SlotExportInputFile();

private:
    QAction* m_pExportInputFileA = nullptr;
};
