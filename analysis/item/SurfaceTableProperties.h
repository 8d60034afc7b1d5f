#pragma once

#include <QtGlobal>

class CDataPropertyPack;
class CDataSource;

// Hides a table item's per-column properties "Column0".. from the property dock.
void hideColumnProperties(CDataPropertyPack& sheet, qint64 columnCount);
// Gives a data source all data ids of its filter (none when the filter is gone)
// and hides its column choice ("SelectData", "UnifyData", "Column0"..).
void showAllFilterData(CDataSource& source, qint64 columnCount);
