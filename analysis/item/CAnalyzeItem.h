#pragma once

#include "analysis/filter/CDataSource.h"
#include "analysis/item/AnalyzeItemType.h"
#include "core/CDataPropertyPack.h"

#include <QObject>
#include <QPoint>
#include <QStringList>

#include <memory>
#include <vector>

// The base of every analysis item (tables, charts): an ordered list of data
// sources, each naming a data filter and the data ids shown from it. Items are
// made, numbered and owned by the analysis item manager (AnalyzeItemManager()).
class CAnalyzeItem : public QObject, public CDataPropertyPack
{
    Q_OBJECT

public:
    // An unregistered item of the base kind with a freshly drawn identification number.
    CAnalyzeItem();
    ~CAnalyzeItem() override;

    qint64 getId() const { return m_nId; }
    // Stores the id and writes it into every data source (the manager gives it).
    void setId(qint64 id);
    AnalyzeItem_e getItemType() const { return m_nItemType; }
    qint64 getIdentificationNumber() const { return m_nIdentificationNumber; }

    // The kind and the identification number as bytes.
    virtual QByteArray saveIdentification() const;
    // Whether the bytes name this item's kind and identification number.
    virtual bool isMatchIdentification(const QByteArray& bytes) const;
    // Number of pick groups the data source dialog asks for.
    virtual qint64 getDataGroupCount() const { return 1; }
    // Names of the pick positions; empty in the base.
    virtual QStringList getDataSelectionNameList() const { return QStringList(); }
    // (minimum, maximum) number of picks; -1: no maximum.
    virtual QPoint getDataSelectionCountRange() const { return QPoint(2, -1); }

    // Number of data sources.
    qint64 getDataSourceCount() const { return qint64(m_DataSourceList.size()); }
    // A copy of the data source at a position inside 0..count-1.
    CDataSource getDataSource(qint64 index) const { return *m_DataSourceList.at(size_t(index)); }
    // The item's own data source at a position inside 0..count-1.
    CDataSource* getDataSourcePointer(qint64 index) const { return m_DataSourceList.at(size_t(index)).get(); }
    // The position of that very data source object; -1 when it is not the item's.
    qint64 getDataSourceIndex(const CDataSource* source) const;
    // Whether a data source of the item reads the filter.
    bool getIsLinkedToDataFilter(qint64 filterId) const;

    // A property button of the data source at a position was pressed; the base does nothing.
    virtual void modifyDataSourceProperty(qint64 sourceIndex, QString name);
    // A data source's parameter changed: colour and visibility go to a filter
    // that draws in the 3-D view, then the change is announced.
    virtual void dataSourcePropertyParameterChanged(CDataSource* source, QString name, QString key);

signals:
    void SignalDataSourcePropertyParameterChanged(qint64 itemId, qint64 sourceIndex, QString name, QString key);

protected:
    qint64 m_nId = -1;
    qint64 m_nIdentificationNumber = 0;
    AnalyzeItem_e m_nItemType = AnalyzeItem_Any;
    // Owned; each keeps its address while it is listed (data sources hand out pointers to themselves).
    std::vector<std::unique_ptr<CDataSource>> m_DataSourceList;
};
