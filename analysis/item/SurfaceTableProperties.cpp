/*
 * Makes a table's data source show all data of its filter and hides the properties that would
 * offer a choice of columns.
 */
#include "analysis/item/SurfaceTableProperties.h"

#include "analysis/filter/CDataFilter.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/filter/CDataSource.h"

namespace
{
// Set quietly: the sheet is still being built.
void hide(CDataPropertyPack& sheet, const QString& name)
{
    // The copy's name shows whether the sheet has the property; a missing one is skipped and never
    // requested for writing.
    if (sheet.getDataPropertyCopy(name).getName() == name)
        sheet.getDataProperty(name).setParameter("IsHiddenData", true, false);
}
} // namespace

void hideColumnProperties(CDataPropertyPack& sheet, qint64 columnCount)
{
    // A count of 3 covers Column0 to Column2.
    for (qint64 i = 0; i < columnCount; ++i)
        hide(sheet, QStringLiteral("Column%1").arg(i));
}

void showAllFilterData(CDataSource& source, qint64 columnCount)
{
    const CDataFilter* filter = DataFilterManager()->getDataFilter(source.getDataFilterId());
    source.setDataIdList(filter ? filter->getDataIdList() : QVector<qint64>(), 0);
    hide(source, "SelectData");
    hide(source, "UnifyData");
    hideColumnProperties(source, columnCount);
}
