#include "framework/IAnalyzeItemService.h"

#include "core/CServiceHook.h"

namespace
{
// Answers for a program without the analysis library: there are no items.
class CNeutralAnalyzeItemService : public IAnalyzeItemService
{
public:
    void clearItems() override {}
};

CServiceHook<IAnalyzeItemService, CNeutralAnalyzeItemService> g_Hook;
}

IAnalyzeItemService& AnalyzeItemService()
{
    return g_Hook.get();
}

void setAnalyzeItemService(IAnalyzeItemService* service)
{
    g_Hook.install(service);
}
