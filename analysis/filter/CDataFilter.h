#pragma once

#include "analysis/filter/DataFilterType.h"
#include "analysis/item/AnalyzeItemType.h"
#include "core/CDataPropertyPack.h"
#include "ui/window/IMouseClickReceiver.h"

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QPointF>
#include <QStringList>
#include <QVector>

class CDataSource;
class ISelectable;

// The base of every data filter: turns data of one simulation into a table of
// samples (rows 0..n-1) over data ids (columns). It holds what all kinds share:
// identity and bytes, the per-sample visible and selected flags, the sub-sample
// and range filters, the property sheet, the text form of sample values and the
// hand-over of points picked in the 3-D view. The filter list
// (DataFilterManager()) gives filters their ids and deletes them.
//
// A kind fills m_nSampleCount, m_bSelectedList and m_bVisibleList when it
// builds its samples, implements applyFilter through applyFilterRule(), builds
// its time codes with buildTimeCodeList(), and writes its own bytes after the
// base's (saveToByteArray of the base as one byte array first).
class CDataFilter : public QObject, public CDataPropertyPack, public IMouseClickReceiver
{
    Q_OBJECT

public:
    // A filter of a kind for a simulation; joins the filter list when addToList is true.
    CDataFilter(DataFilterType_e type, qint64 simulationId, bool addToList);
    ~CDataFilter() override;

    // Adds the base's properties to the sheet; kinds add theirs after it.
    virtual void initializeProperties();
    // The base bytes: sheet, saved index, key, sample count, flags, series, sub-sample and range lists.
    QByteArray saveToByteArray() const override;
    // Reads the base bytes; false, filter unchanged, for damaged bytes or flags that do not fit the samples.
    bool loadFromByteArray(QByteArray bytes, double version) override;
    // The kind and the identification key as bytes.
    virtual QByteArray saveIdentification() const;
    // Whether the bytes name this filter's kind and key.
    virtual bool isMatchIdentification(const QByteArray& bytes) const;
    // Whether the filter draws in the 3-D view.
    virtual bool has3DDisplay() const { return false; }
    // Number of series.
    virtual int getSeriesCount() const { return 1; }
    // A series entry; 0 past the end.
    virtual qint64 getSeriesEntry(int index) const;

    // Recomputes the visible flags and the sample counts (see applyFilterRule);
    // reports visibility changes of samples below reportLimit (-1: all) when notify is true.
    virtual void applyFilter(qint64 reportLimit, bool notify) = 0;
    // Every data id, in column order.
    virtual QVector<qint64> getDataIdList() const = 0;
    // The data ids that hold numbers, in order.
    virtual QVector<qint64> getNumberDataIdList() const;
    // The data ids that hold text, in order.
    virtual QVector<qint64> getStringDataIdList() const;
    // Whether a data id holds numbers (all but the subject and the filter type).
    virtual bool isDataIdNumber(qint64 dataId) const;
    // Column name of a data id.
    virtual QString getDataIdName(qint64 dataId) const = 0;
    // Names of every data id.
    virtual QStringList getDataIdNameList() const;
    // Icon of a data id.
    virtual QIcon getDataIdIcon(qint64 dataId) const = 0;
    // Icons of every data id.
    virtual QVector<QIcon> getDataIdIconList() const;
    // The value of one sample in one column.
    virtual double getSampleData(qint64 sampleIndex, qint64 dataId) const = 0;
    // Values of one column over samples range.x()..range.y(), visible ones only when asked.
    virtual QVector<double> getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const = 0;
    // Values of one column over all samples.
    virtual QVector<double> getAllSampleData(qint64 dataId, bool visibleOnly) const;
    // Why one sample has no value in one column, or why the value it has may not stand (what a
    // table says beside it); empty for a plain value.
    virtual QString getSampleNote(qint64 sampleIndex, qint64 dataId) const;
    // Why the subject of one sample cannot be measured at its time (a cut that cannot be had or
    // has no area), what a table says under its rows; empty when it can. The base has none.
    virtual QString getSampleSubjectNote(qint64 sampleIndex) const;
    // (smallest, largest) value of a column leaving out "no value"; (0, 1) when nothing is left.
    virtual QPointF getSampleDataRange(qint64 dataId, bool visibleOnly) const;
    // Text of one sample in one column.
    virtual QString getSampleStringData(qint64 sampleIndex, qint64 dataId) const;
    // Texts of one column over a sample range.
    virtual QStringList getSampleStringData(qint64 dataId, QPoint range, bool visibleOnly) const;
    // Texts of one column over all samples.
    virtual QStringList getAllSampleStringData(qint64 dataId, bool visibleOnly) const;
    // A description of a data id that stays valid in a saved file.
    virtual QByteArray convertDataIdToByteArray(qint64 dataId) const = 0;
    // The data id such a description names in this filter.
    virtual qint64 convertByteArrayToDataId(const QByteArray& bytes) const = 0;
    // A property button was pressed ("ExcludedSamples", "RangeFiltering"); kinds pass on names they leave.
    void modifyProperty(QString name) override;
    // Copies the name and colour to the data sources and announces the change.
    void propertyParameterChanged(QString name, QString key) override;
    // Stores a picked point into the pending pick property and ends the pick.
    void handleMouseClick(DVector3D point, IVector3D ijk) override;

    // The "Name" property, else "<simulation>: <kind>", else empty.
    QString getName() const;
    // Sets the "Name" property.
    void setName(const QString& name);

    qint64 getId() const { return m_nId; }
    void setId(qint64 id) { m_nId = id; }
    DataFilterType_e getType() const { return m_nType; }
    qint64 getSimulationId() const { return m_nSimulationId; }
    qint64 getViewId() const { return m_nViewId; }
    qint64 getItemId() const { return m_nItemId; }
    qint64 getSampleCount() const { return m_nSampleCount; }
    qint64 getSavedIndex() const { return m_nSavedIndex; }
    void setSavedIndex(qint64 index) { m_nSavedIndex = index; }
    // Number of data sources that use the filter.
    qint64 getDataSourceCount() const { return m_nDataSourceCount; }

    // The selected or visible flag of one sample; false outside the samples.
    bool getIsSampleSelected(qint64 sampleIndex) const;
    bool getIsSampleVisible(qint64 sampleIndex) const;

    // One more data source uses the filter.
    void addDataSource();
    // One data source less; the last one going removes the filter from the list.
    void removeDataSource();
    // The data sources of every analysis item that use this filter.
    QVector<CDataSource*> getLinkedDataSourceList() const;
    // Ids of the items of a kind (AnalyzeItem_Any: every kind) with a data source on this filter.
    QVector<qint64> getLinkedItemIdList(AnalyzeItem_e kind) const;

    // Selects one sample, or all with index -1; sourceItemId names who asked.
    void setSampleIsSelected(qint64 sampleIndex, bool selected, qint64 sourceItemId);
    // Selects exactly the listed samples.
    void setSampleIsSelected(const QVector<qint64>& sampleIndices, qint64 sourceItemId);
    // Indices of the samples both selected and visible, ascending.
    QVector<qint64> getSelectedVisibleSampleList() const;
    // Indices of the visible samples, ascending.
    QVector<qint64> getVisibleSampleList() const;
    // Replaces (or appends to) the samples to keep, then re-applies the filters.
    void setSubSampleFilter(const QVector<qint64>& sampleIndices, bool append);
    // The samples to keep: empty keeps all, a list holding -1 keeps none.
    QVector<qint64> getSubSampleFilter() const { return m_nSubSampleList; }
    // Sets or, with minimum above maximum, removes the range filter of one data id.
    void setRangeFilter(qint64 dataId, QPointF range);
    // Replaces every range filter.
    void setRangeFilter(const QVector<qint64>& dataIds, const QVector<QPointF>& ranges);
    // The data ids that carry a range filter.
    QVector<qint64> getRangeFilterDataIdList() const { return m_nRangeDataIdList; }
    // The range of a data id; (1, 0) when it has none.
    QPointF getRangeFilter(qint64 dataId) const;

    // Whether two ranges are equal as QPointF compares them.
    static bool isSameRange(const QPointF& a, const QPointF& b);

signals:
    void SignalSampleCountChanged(qint64 nId, qint64 nSampleCount);
    void SignalSampleSelectionChanged(qint64 nId, qint64 nSampleIndex, qint64 nSourceItemId);
    void SignalSampleSelected(qint64 nId, QVector<qint64> nSampleIndexList, qint64 nSourceItemId);
    void SignalSampleVisibleChanged(qint64 nId, qint64 nSampleIndex);
    void SignalSampleVisibleChanged(qint64 nId, QVector<qint64> nSampleIndexList);
    void SignalSampleDataChanged(qint64 nId);
    void SignalPropertyParameterChanged(qint64 nId, QString sPropertyName, QString sParameterName);
    void SignalMouseClickReceiver(IMouseClickReceiver* pMouseClickReceiver);

public slots:
    // Removes the filter when the main selectable of the item it follows goes.
    void SlotSelectableDeleted(ISelectable* pSelectable);
    // A filter named after its simulation announces the simulation's new name as its own.
    void SlotSimulationRenamed(qint64 simulationId);

protected:
    // The filter rule every kind's applyFilter follows: the candidates are the
    // sub-sample list (de-duplicated, limited to 0..n-1; empty: all, holding -1:
    // none), then excludeCandidates() drops the kind's own (holes), then each
    // range filter drops samples without a value or outside its range; all the
    // counts, "TotalSamples" included, go to the sheet from this one pass (all 0
    // without samples), the visible flags follow and a filtered-out sample loses
    // its selection.
    void applyFilterRule(qint64 reportLimit, bool notify);
    // Hook of applyFilterRule: drops the kind's own candidates before the range
    // filters; the list is ascending or in sub-sample order. The base drops none.
    virtual void excludeCandidates(QVector<qint64>& candidates) const;
    // The time codes to sample: the current one of the view when "BindToCurrentTime"
    // (default true) holds, else those of the 1-based indices "TimeIndexMin" to
    // "TimeIndexMax" (default 999999), both clamped to the simulation's codes;
    // none without codes or when the minimum is above the maximum.
    QVector<double> buildTimeCodeList() const;

    qint64 m_nId = -1;
    qint64 m_nIdentificationKey = 0;
    qint64 m_nViewId = -1;
    qint64 m_nSimulationId = -1;
    qint64 m_nItemId = -1;
    qint64 m_nSavedIndex = -1;
    DataFilterType_e m_nType;
    qint64 m_nDataSourceCount = 0;
    qint64 m_nSampleCount = 0;
    QVector<bool> m_bSelectedList;
    QVector<bool> m_bVisibleList;
    QVector<qint64> m_nSeriesIdList;
    QVector<qint64> m_nSubSampleList;
    QVector<qint64> m_nRangeDataIdList;
    QVector<QPointF> m_rangeList;
    QString m_sPickPropertyName;
    qint64 m_nPickComponent = -1;

private:
    // Gives every data source of the filter the filter's name.
    void nameLinkedDataSources();
    // The display name of the kind; "-" outside the name list.
    QString typeName() const;
    // Number of samples both visible and selected.
    qint64 countSelectedVisible() const;
    // The text of one value of a column.
    QString valueText(double value, qint64 dataId) const;
};
