#pragma once

// An analysis item for tests: a custom-table kind unless told otherwise; it
// registers itself (make it with new: the manager owns it) and records the
// property buttons of its data sources.

#include "analysis/filter/CDataFilter.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/item/CAnalyzeItem.h"
#include "analysis/item/CAnalyzeItemManager.h"

#include <QStringList>

class CTestAnalyzeItem : public CAnalyzeItem
{
public:
    explicit CTestAnalyzeItem(AnalyzeItem_e kind = AnalyzeItem_CustomTable)
    {
        m_nItemType = kind;
        AnalyzeItemManager()->addItem(this, -1);
    }

    // Appends a data source on the filter with the group-0 data ids; the filter counts one more use.
    CDataSource* append(qint64 filterId, const QVector<qint64>& dataIds)
    {
        CDataSource source(m_nId, filterId);
        source.setDataIdList(dataIds, 0);
        addDataSource(source);
        return getDataSourcePointer(getDataSourceCount() - 1);
    }
    void dataSourceCountChanged() override { ++m_nCountChanges; }
    void modifyDataSourceProperty(qint64 sourceIndex, QString name) override
    {
        m_Buttons.append(QString("%1 %2").arg(sourceIndex).arg(name));
    }

    QStringList m_Buttons;
    int m_nCountChanges = 0;
};
