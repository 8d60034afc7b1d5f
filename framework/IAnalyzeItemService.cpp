#include "framework/IAnalyzeItemService.h"

namespace
{
// Answers for a program without the analysis library: there are no items.
class CNeutralAnalyzeItemService : public IAnalyzeItemService
{
public:
    void clearItems() override {}
};

IAnalyzeItemService* g_pInstalledAnalyzeItemService = nullptr;
}

IAnalyzeItemService& AnalyzeItemService()
{
    static CNeutralAnalyzeItemService neutral;
    return g_pInstalledAnalyzeItemService ? *g_pInstalledAnalyzeItemService : neutral;
}

void setAnalyzeItemService(IAnalyzeItemService* service)
{
    g_pInstalledAnalyzeItemService = service;
}
