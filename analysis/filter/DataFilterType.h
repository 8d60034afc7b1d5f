#pragma once

#include <QtGlobal>

// Kinds of data filter; each indexes getDataFilterNameList() (framework/NameLists.h).
// Stored in restart files, so the numbers are part of the saved format.
enum DataFilterType_e : qint32
{
    DataFilterType_ComputationalLine = 0,
    DataFilterType_PlaneIntersect = 1,
    DataFilterType_LineIntersect = 2,
    DataFilterType_Flux = 3,
    DataFilterType_ForceDistribution = 4,
    DataFilterType_ForceIntegration = 5,
    DataFilterType_Tabular = 6,
    // In calls that add selectables to an item: the item picks the kind per selectable.
    DataFilterType_Any = 7
};

// Data ids every filter knows besides its own.
enum : qint64
{
    // The subject column: values are selectable ids, shown by their item-panel texts.
    DataId_Subject = -16,
    // The column of the filter kind's display name; as a sample value, "no value".
    DataId_FilterType = 999999
};

// A sample value that stands for "no value".
constexpr double NoSampleValue = 999999.0;
