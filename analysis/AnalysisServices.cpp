#include "analysis/AnalysisServices.h"

#include "analysis/CAnalyzeItemService.h"
#include "analysis/filter/CCoordinateLineDataFilter.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/filter/CFluxDataFilter.h"
#include "analysis/filter/CForceDistributionDataFilter.h"
#include "analysis/filter/CForceIntegrationDataFilter.h"
#include "analysis/filter/CPlaneIntersectDataFilter.h"
#include "analysis/filter/CTabularDataFilter.h"
#include "analysis/item/CAnalyzeItemManager.h"
#include "analysis/widgets/CAnalyzeItemViewer.h"
#include "analysis/window/CAnalysisWindow.h"
#include "analysis/window/CAnalyzeItemPropertyDock.h"
#include "ui/window/CMainWindow.h"
#include "ui/window/MainWindowFactories.h"
#include "ui/window/UiServices.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGraphicsScene>
#include <QGuiApplication>
#include <QtCharts/QChart>
#include <QtCharts/QValueAxis>

namespace
{
CAnalyzeItemService g_AnalyzeItemService;

// The chart module measures label text with one text item it keeps until the
// program exits. Its last layout may hold a font the 3-D views drew with, and
// that font's OpenGL glyph cache must not outlive the application. Laying out
// one label in a font no view draws with lets the old layout go now.
void releaseChartTextLayout()
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QGraphicsScene scene;
    auto* chart = new QtCharts::QChart;
    chart->legend()->hide();
    auto* axis = new QtCharts::QValueAxis;
    QFont tiny;
    tiny.setPixelSize(1);
    axis->setLabelsFont(tiny);
    axis->setTitleVisible(false);
    axis->setTickCount(2);
    chart->addAxis(axis, Qt::AlignBottom);
    scene.addItem(chart);
    chart->resize(64, 64);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}
}

void installAnalysisServices()
{
    setAnalyzeItemService(&g_AnalyzeItemService);
    DataFilterManager()->setDataFilterCreator(DataFilterType_ComputationalLine,
                                              [](qint64 viewId, qint64 simulationId, qint64 itemId) -> CDataFilter* {
                                                  return new CCoordinateLineDataFilter(viewId, simulationId, itemId,
                                                                                       true);
                                              });
    // A load re-creates a plane cut without subjects; its bytes name them.
    DataFilterManager()->setDataFilterCreator(DataFilterType_PlaneIntersect,
                                              [](qint64 viewId, qint64 simulationId, qint64) -> CDataFilter* {
                                                  return new CPlaneIntersectDataFilter(simulationId, viewId, {}, true);
                                              });
    DataFilterManager()->setDataFilterCreator(DataFilterType_Flux,
                                              [](qint64 viewId, qint64 simulationId, qint64) -> CDataFilter* {
                                                  return new CFluxDataFilter(simulationId, viewId, true);
                                              });
    DataFilterManager()->setDataFilterCreator(DataFilterType_ForceDistribution,
                                              [](qint64 viewId, qint64 simulationId, qint64) -> CDataFilter* {
                                                  return new CForceDistributionDataFilter(simulationId, viewId, true);
                                              });
    DataFilterManager()->setDataFilterCreator(DataFilterType_ForceIntegration,
                                              [](qint64 viewId, qint64 simulationId, qint64) -> CDataFilter* {
                                                  return new CForceIntegrationDataFilter(simulationId, viewId, true);
                                              });
    // A refresh re-creates the table of a log item read again; its bytes hold the rest.
    DataFilterManager()->setDataFilterCreator(DataFilterType_Tabular,
                                              [](qint64 viewId, qint64 simulationId, qint64 itemId) -> CDataFilter* {
                                                  return new CTabularDataFilter(viewId, simulationId, itemId, true);
                                              });
    // Kind -1 asks for an empty pane (a restored layout gives it its item afterwards).
    MainWindowFactories()->setAnalyzeItemViewerFactory(
        [](qint64 viewId, qint64 paneId, qint64 kind) -> IAnalyzeItemViewer* {
            if (kind < 0)
                return new CAnalyzeItemViewer(viewId, paneId, nullptr);
            return new CAnalyzeItemViewer(viewId, paneId, AnalyzeItem_e(kind), nullptr);
        });
    MainWindowFactories()->setAnalysisWindowFactory([]() -> QWidget* { return new CAnalysisWindow(nullptr); });
    // The main window's own property dock shows the item of an activated analysis pane.
    MainWindowFactories()->setDockFactory(DockAnalyzeItemProperty, [](QWidget* parent) -> CDockWidget* {
        auto* dock = new CAnalyzeItemPropertyDock(parent);
        if (auto* window = qobject_cast<CMainWindow*>(parent))
            QObject::connect(window, &CMainWindow::SignalAnalyzeItemActivated, dock,
                             &CAnalyzeItemPropertyDock::SlotAnalyzeItemActivated);
        return dock;
    });
}

void shutdownAnalysisServices()
{
    AnalyzeItemManager()->clearItems();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DataFilterManager()->shutdown();
    DataFilterManager()->setDataFilterCreator(DataFilterType_PlaneIntersect, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setAnalyzeItemService(nullptr);
    releaseChartTextLayout();
}

void shutdownServices()
{
    shutdownAnalysisServices();
    shutdownUiServices();
}
