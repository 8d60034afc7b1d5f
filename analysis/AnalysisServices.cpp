#include "analysis/AnalysisServices.h"

#include "analysis/CAnalyzeItemService.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/item/CAnalyzeItemManager.h"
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
