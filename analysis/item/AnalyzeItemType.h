#pragma once

#include <QtGlobal>

// Kinds of analysis item; each indexes getAnalyzeItemNameList() (framework/NameLists.h).
// Stored in restart files, so the numbers are part of the saved format.
enum AnalyzeItem_e : qint32
{
    AnalyzeItem_CustomTable = 0,
    AnalyzeItem_FluxTable = 1,
    AnalyzeItem_ForceIntegrationTable = 2,
    AnalyzeItem_ForceDistributionTable = 3,
    AnalyzeItem_Scatter2D = 4,
    AnalyzeItem_ForceDistributionChart = 5,
    // The base's own kind; in look-ups by kind, every kind.
    AnalyzeItem_Any = 6,
    AnalyzeItem_WorkTable = 7
};
