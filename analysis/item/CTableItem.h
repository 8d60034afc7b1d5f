#pragma once

#include "analysis/item/CAnalyzeItem.h"

class CTableItemWidget;

// The custom table (kind 0): every data source gives one row per sample, every
// chosen data id of a source (group 0, by position) one column. The base of
// the flux, force and work tables, which pass false to the constructor, set
// their own kind and properties and register themselves.
class CTableItem : public CAnalyzeItem
{
    Q_OBJECT

public:
    // A table of kind 0 with at most 50 columns; registers with the manager when asked.
    explicit CTableItem(bool registerItem);
    ~CTableItem() override;

    // The base's properties, then the column names, colours and display settings.
    void initializeProperties() override;
    // The table widget of a slot (0 or 1), made on first request.
    CAnalyzeItemWidget* getWidget(qint64 index) override;
    // The context menu with "Delete".
    void showMenu() override;
    QPoint getDataSelectionCountRange() const override { return QPoint(1, int(m_nMaximumColumnCount)); }
    bool isChartItem() const override { return false; }
    bool isNumberDataOnly() const override { return false; }
    // Brings the column entries in line.
    void dataSourceCountChanged() override;
    // The base's buttons, then one read-only column name per possible column.
    bool initializeDataSourceProperties(CDataSource& source) override;
    // "SelectData" picks a source's data ids; "UnifyData" gives its columns to like sources.
    void modifyDataSourceProperty(qint64 sourceIndex, QString name) override;

    // Brings every "Column%1" entry of the item and its sources in line and renames the widgets' headers.
    void updateColumnData();
    // The largest group-0 size over the data sources; 0 without sources.
    qint64 getColumnCount() const;
    // The header of a column: the user's name, else the first source's data id name, else "Column <c+1>".
    QString getColumnName(qint64 column) const;
    // Most columns a table shows.
    qint64 getMaximumColumnCount() const { return m_nMaximumColumnCount; }

private:
    // The name of the data id at a position of a source's group 0; empty when there is none.
    QString sourceColumnName(const CDataSource& source, qint64 column) const;
    // "SelectData": the data source dialog for one source.
    void selectData(qint64 sourceIndex);
    // "UnifyData": the source's columns to the sources of the same filter kind and simulation.
    void unifyData(qint64 sourceIndex);

    qint64 m_nMaximumColumnCount = 50;
};
