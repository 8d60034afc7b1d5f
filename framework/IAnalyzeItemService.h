#pragma once

// The analysis items as the framework reaches them when the program ends: the
// analysis library installs the implementation. Without one nothing is done.
class IAnalyzeItemService
{
public:
    virtual ~IAnalyzeItemService() = default;

    // Removes and deletes every analysis item.
    virtual void clearItems() = 0;
};

// The installed analysis item service, or a neutral one when none is installed.
IAnalyzeItemService& AnalyzeItemService();
// Installs the analysis item service (not owned); null goes back to the neutral one.
void setAnalyzeItemService(IAnalyzeItemService* service);
