#pragma once

#include "analysis/item/AnalyzeItemType.h"
#include "core/CDataPropertyPack.h"

#include <QVector>

// One input of an analysis item: a data filter, named by id, and the data ids
// (columns) the item shows from it, in groups (every item uses group 0, in pick
// order). A plain value: the item keeps a list of them and saves them in its
// bytes. Its sheet holds the display name and colour, which follow the filter's.
class CDataSource : public CDataPropertyPack
{
public:
    // A data source of an item on a filter, without groups.
    CDataSource(qint64 analyzeItemId = -1, qint64 dataFilterId = -1);
    CDataSource(const CDataSource& other);
    CDataSource& operator=(const CDataSource& other);
    ~CDataSource() override;

    qint64 getAnalyzeItemId() const { return m_nAnalyzeItemId; }
    // For the owning item, which writes its id into its sources.
    void setAnalyzeItemId(qint64 id) { m_nAnalyzeItemId = id; }
    qint64 getDataFilterId() const { return m_nDataFilterId; }
    void setDataFilterId(qint64 id) { m_nDataFilterId = id; }

    // The data ids of a group; empty when there is no such group.
    QVector<qint64> getDataIdList(qint64 group = 0) const;
    // Replaces the data ids of a group, adding empty groups up to it.
    void setDataIdList(const QVector<qint64>& dataIds, qint64 group = 0);
    // Number of groups.
    qint64 getGroupCount() const { return m_nDataIdGroupList.size(); }
    // Ids of the other items of a kind (AnalyzeItem_Any: every kind) that show the same filter.
    QVector<qint64> getLinkedItemIdList(AnalyzeItem_e kind) const;

    // The sheet, the item's and the filter's identification and the data ids as the filter describes them.
    QByteArray saveToByteArray() const override;
    // Finds the item and the filter again by identification; false, with filter
    // id -1 and the groups kept, when the filter is not found; false, source
    // unchanged, for damaged bytes.
    bool loadFromByteArray(QByteArray bytes, double version) override;
    // A property button of the source: handed to its item when the item holds this very source.
    void modifyProperty(QString name) override;
    // A property edit of the source: handed to its item.
    void propertyParameterChanged(QString name, QString key) override;

private:
    qint64 m_nAnalyzeItemId = -1;
    qint64 m_nDataFilterId = -1;
    QVector<QVector<qint64>> m_nDataIdGroupList;
};
