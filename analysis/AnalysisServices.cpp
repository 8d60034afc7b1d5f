#include "analysis/AnalysisServices.h"

#include "analysis/CAnalyzeItemService.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/item/CAnalyzeItemManager.h"
#include "analysis/widgets/CAnalyzeItemViewer.h"
#include "ui/window/MainWindowFactories.h"
#include "ui/window/UiServices.h"

#include <QCoreApplication>
#include <QEvent>

namespace
{
CAnalyzeItemService g_AnalyzeItemService;
}

void installAnalysisServices()
{
    setAnalyzeItemService(&g_AnalyzeItemService);
    // Kind -1 asks for an empty pane (a restored layout gives it its item afterwards).
    MainWindowFactories()->setAnalyzeItemViewerFactory(
        [](qint64 viewId, qint64 paneId, qint64 kind) -> IAnalyzeItemViewer* {
            if (kind < 0)
                return new CAnalyzeItemViewer(viewId, paneId, nullptr);
            return new CAnalyzeItemViewer(viewId, paneId, AnalyzeItem_e(kind), nullptr);
        });
}

void shutdownAnalysisServices()
{
    AnalyzeItemManager()->clearItems();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    DataFilterManager()->shutdown();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setAnalyzeItemService(nullptr);
}

void shutdownServices()
{
    shutdownAnalysisServices();
    shutdownUiServices();
}
