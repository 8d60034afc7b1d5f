#pragma once

#include "analysis/item/CAnalyzeItem.h"

// The custom 2-D scatter chart (kind 4): every data source draws one cloud of
// points, its first chosen data id across and its second up. The item holds
// the chart's settings (titles, axis ranges, formats, normalisation, locks,
// directions, theme, selection colour) and each source's marker size; the
// chart of its widgets reads them by the item id. The force distribution
// chart derives from it and registers itself.
class CScatter2DItem : public CAnalyzeItem
{
    Q_OBJECT

public:
    // A scatter item; registers with the manager when asked.
    explicit CScatter2DItem(bool registerItem);
    ~CScatter2DItem() override;

    // The base's properties, then labels, axes and display settings.
    void initializeProperties() override;
    // The base's load; the axis ranges then take any finite number, also in older bytes.
    bool loadFromByteArray(QByteArray bytes, double version) override;
    // The base's buttons, then the names of the two plotted quantities and the marker size.
    bool initializeDataSourceProperties(CDataSource& source) override;
    // The chart widget of a slot (0 or 1), made on first request.
    CAnalyzeItemWidget* getWidget(qint64 index) override;
    // "SelectData" picks a source's X and Y; "UnifyData" gives them to like sources.
    void modifyDataSourceProperty(qint64 sourceIndex, QString name) override;
    void propertyParameterChanged(QString name, QString key) override;
    // Changes of sources that are not this item's are ignored.
    void dataSourcePropertyParameterChanged(CDataSource* source, QString name, QString key) override;
    void modifyProperty(QString name) override;
    void showMenu() override;
    void dataSourceCountChanged() override;

    QStringList getDataSelectionNameList() const override { return {QStringLiteral("X"), QStringLiteral("Y")}; }
    QPoint getDataSelectionCountRange() const override { return QPoint(2, 2); }
    qint64 getDataGroupCount() const override { return 1; }
    bool isChartItem() const override { return true; }
    bool isNumberDataOnly() const override { return true; }

protected:
    // The name of the data id at a position of a source's group 0; empty when there is none.
    static QString dataIdName(const CDataSource& source, int position);
    // "SelectData": the data source dialog for one source.
    void selectData(qint64 sourceIndex);
    // "UnifyData": the source's X and Y to the sources of the same filter kind and simulation.
    void unifyData(qint64 sourceIndex);
};
