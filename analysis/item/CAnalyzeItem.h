#pragma once

#include "analysis/filter/CDataSource.h"
#include "analysis/filter/DataFilterType.h"
#include "analysis/item/AnalyzeItemType.h"
#include "core/CDataPropertyPack.h"

#include <QColor>
#include <QObject>
#include <QPoint>
#include <QStringList>

#include <memory>
#include <vector>

class CAnalyzeItemWidget;
class QMimeData;

// The base of every analysis item (tables, charts): an ordered list of data
// sources, each naming a data filter and the data ids shown from it. The item
// follows the filters (through the manager's relay of the filter list's
// signals), tells up to two widgets (slot 0: a pane of the view layout, slot
// 1: the analysis window) of every change, names itself, saves and loads
// itself and identifies itself across a save and a load. Items are made,
// numbered and owned by the analysis item manager (AnalyzeItemManager()).
//
// A kind's constructor stores its supported filter kinds, sets m_nItemType,
// runs its initializeProperties() and registers with the manager's addItem.
class CAnalyzeItem : public QObject, public CDataPropertyPack
{
    Q_OBJECT

public:
    // An unregistered item of the base kind with a freshly drawn identification number.
    CAnalyzeItem();
    // Deletes the widgets later and gives back each data source's use of its filter.
    ~CAnalyzeItem() override;

    // Adds the hidden "Name" property.
    virtual void initializeProperties();
    // Sheet, identification number, kind, data sources.
    QByteArray saveToByteArray() const override;
    // Reads the item bytes; data sources whose filter is gone are skipped. False,
    // item unchanged, for damaged bytes or bytes of another kind.
    bool loadFromByteArray(QByteArray bytes, double version) override;
    // The kind and the identification number as bytes.
    virtual QByteArray saveIdentification() const;
    // Whether the bytes name this item's kind and identification number.
    virtual bool isMatchIdentification(const QByteArray& bytes) const;
    // The id of the work table that belongs to this item; -1 when none.
    virtual qint64 getLinkedItemId() const;
    // The widget of a slot (0 or 1); the base has none.
    virtual CAnalyzeItemWidget* getWidget(qint64 index);
    // The context menu with "Delete".
    virtual void showMenu();
    // Initializes the widget of a slot once.
    virtual void initializeWidget(qint64 index);
    // Makes filters and data sources for dropped or chosen selectables: one plane cut for
    // two or more cuttable surfaces (kind 7 only), else a line or tabular filter each.
    virtual void addSelectableIdList(QVector<qint64> selectableIds, DataFilterType_e type);
    // The filter kinds the item takes ("SupportedDataFilterTypeList").
    virtual void setSupportedDataFilterTypeList(QVector<qint64> types);
    virtual QVector<qint64> getSupportedDataFilterTypeList() const;
    // Names of the pick positions; empty in the base.
    virtual QStringList getDataSelectionNameList() const { return QStringList(); }
    // Number of pick groups the data source dialog asks for.
    virtual qint64 getDataGroupCount() const { return 1; }
    // Names of the pick groups; empty in the base.
    virtual QStringList getDataGroupNameList() const { return QStringList(); }
    // (minimum, maximum) number of picks; -1: no maximum.
    virtual QPoint getDataSelectionCountRange() const { return QPoint(2, -1); }
    virtual bool isSingleDataSource() const { return false; }
    virtual bool isChartItem() const { return true; }
    virtual bool isLinkedItem() const { return false; }
    // Whether data ids are picked from the filters' number data only.
    virtual bool isNumberDataOnly() const { return true; }
    // Gives this item a data source for every filter of the other item it lacks
    // and removes those of filters the other item does not have.
    virtual void syncDataSourceFilters(qint64 otherItemId);
    // Copies the group-0 data ids of the other item's sources (one, or all with -1) to the sources of the same filter.
    virtual void syncDataSourceData(qint64 otherItemId, qint64 sourceIndex);
    // Number of data sources.
    virtual qint64 getDataSourceCount() const { return qint64(m_DataSourceList.size()); }
    // Appends a data source (when initializeDataSourceProperties takes it), coloured and counted at its
    // filter: its colour is the first of the colour table's spread (freeSourceColor) that no other
    // source of the item has.
    virtual void addDataSource(CDataSource source);
    // Removes the data source at a position; its filter counts one use less.
    virtual void removeDataSource(qint64 index);
    // The kind reacts to a changed number of data sources.
    virtual void dataSourceCountChanged() = 0;
    // Adds the item's data-source properties; false refuses the source.
    virtual bool initializeDataSourceProperties(CDataSource& source);
    // A copy of the data source at a position inside 0..count-1.
    virtual CDataSource getDataSource(qint64 index) const;
    // The item's own data source at a position inside 0..count-1.
    virtual CDataSource& getDataSourceRef(qint64 index);
    virtual CDataSource* getDataSourcePointer(qint64 index) const;
    // Replaces the data source at a position; use counts stay, widgets redisplay it.
    virtual void setDataSource(qint64 index, CDataSource source);
    // Changes the filter of the data source at a position; a new filter takes a use
    // before the old one gives one back. Widgets redisplay it.
    virtual void setDataSourceFilterId(qint64 index, qint64 filterId);
    // The filter id of the data source at a position; -1 outside the list.
    virtual qint64 getDataSourceFilterId(qint64 index) const;
    // The position of that very data source object; -1 when it is not the item's.
    virtual qint64 getDataSourceIndex(const CDataSource* source) const;
    // The chosen data as tab-separated lines, one per visible sample (asks which
    // sources when there are several); empty when nothing is exported.
    virtual QString exportStringData() const;
    // A property button of the item; the base does nothing.
    void modifyProperty(QString name) override;
    // Announces the changed item property.
    void propertyParameterChanged(QString name, QString key) override;
    // A data source's parameter changed: colour and visibility go to a filter
    // that draws in the 3-D view, then the change is announced.
    virtual void dataSourcePropertyParameterChanged(CDataSource* source, QString name, QString key);
    // A property button of the data source at a position; the base does nothing.
    virtual void modifyDataSourceProperty(qint64 sourceIndex, QString name);
    // Whether the item takes a drag of selectables: one, or several when it holds several sources.
    virtual bool dragEnterEvent(const QMimeData* mimeData);
    // Adds the dropped selectables, the item choosing each filter kind.
    virtual void dropEvent(const QMimeData* mimeData);
    // The dragged items-panel selectables that exist and that a supported filter kind can take.
    virtual QVector<qint64> getDragSelectableIdList(const QMimeData* mimeData) const;

    qint64 getId() const { return m_nId; }
    // Stores the id and writes it into every data source (the manager gives it).
    void setId(qint64 id);
    AnalyzeItem_e getItemType() const { return m_nItemType; }
    qint64 getIdentificationNumber() const { return m_nIdentificationNumber; }
    // Gives the item a name (empty: named after its data) and announces it.
    void setName(const QString& name);
    QString getName() const { return m_sName; }
    // The name shown for the item: its own, else "<category>: <data> [<n> Items]".
    QString getDisplayName() const;
    // Whether a data source of the item reads the filter.
    bool getIsLinkedToDataFilter(qint64 filterId) const;
    // The positions of the data sources on a filter, highest first.
    QVector<qint64> getDataSourceList(qint64 filterId) const;
    // Makes the item announce its activation.
    void activate() { emit SignalItemActivated(m_nId); }

signals:
    void SignalItemActivated(qint64 itemId);
    void SignalItemSelected(qint64 itemId);
    void SignalItemDataSourceCountChanged(qint64 itemId);
    void SignalDataSourceDataIdChanged(qint64 itemId, qint64 sourceIndex);
    void SignalItemPropertyParameterChanged(qint64 itemId, QString name, QString key);
    void SignalDataSourcePropertyParameterChanged(qint64 itemId, qint64 sourceIndex, QString name, QString key);

public slots:
    void SlotDataFilterDeleted(qint64 filterId);
    void SlotSampleCountChanged(qint64 filterId, qint64 count);
    void SlotSampleDataChanged(qint64 filterId);
    void SlotSampleSelectionChanged(qint64 filterId, qint64 sampleIndex, qint64 senderId);
    void SlotSampleSelected(qint64 filterId, QVector<qint64> sampleIndices, qint64 senderId);
    void SlotSampleVisibleChanged(qint64 filterId, qint64 value);
    void SlotSampleVisibleChanged(qint64 filterId, QVector<qint64> sampleIndices);

protected:
    // The existing widgets, slot 0 first.
    QVector<CAnalyzeItemWidget*> widgets() const;
    // Announces a new display name when it differs from the one kept.
    void announceNameChange(const QString& before) const;
    // The colour a new data source gets: the first colour of the colour table, at positions
    // spread ever finer (0, 1, 0.5, 0.25, 0.75, ...), that none of the item's sources has.
    QColor freeSourceColor() const;

    qint64 m_nId = -1;
    qint64 m_nIdentificationNumber = 0;
    QString m_sName;
    AnalyzeItem_e m_nItemType = AnalyzeItem_Any;
    // Owned; each keeps its address while it is listed (data sources hand out pointers to themselves).
    std::vector<std::unique_ptr<CDataSource>> m_DataSourceList;
    CAnalyzeItemWidget* m_pWidget[2] = {nullptr, nullptr};
    bool m_bWidgetInitialized[2] = {false, false};
};
