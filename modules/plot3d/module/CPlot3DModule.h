#pragma once

#include "framework/CModuleInterface.h"

#include <QIcon>
#include <QObject>

// The PLOT3D post-processing module: PLOT3D grid, Q and function files
// analysed into a CPlot3DSimulation.
class CPlot3DModule : public QObject, public CModuleInterface
{
    Q_OBJECT

public:
    // The module of type PLOT3D named "PLOT3D".
    CPlot3DModule();
    ~CPlot3DModule() override;

    void showWidgets(qint64 simulationId) override;

    bool canAnalyzeSimulation() const override { return true; }
    // Registers a new PLOT3D simulation in the view (-1: the active view) and runs its import;
    // gives its id whatever the import does (the path is not used).
    qint64 startAnalyzeSimulation(const QString& path, qint64 viewId) const override;

    void refreshActions(qint64 viewId, qint64 simulationId) override;
    void getPopupMenu(QMenu& menu, qint64 simulationId) override;
    QVector<QAction*> getMaskActionList() const override;
    QVector<QAction*> getMaskVisibleActionList(qint64 simulationId) const override;
    QVector<qint64> getCategoryMaskList(qint64 simulationId) const override;
    QString getMaskName(qint64 mask) const override;
    // "Block" for a block, "Unknown" for anything else.
    QString getItemTypeName(qint64 itemType) const override;
    QIcon getMaskIcon(qint64 mask) const override;
    qint64 getMask(qint64 simulationId) const override;
};
