#pragma once

#include "analysis/filter/CDataFilter.h"

class CItem;

// The rows of an item's table (a log read from a solver's log file) as
// samples: "Line #", one column per table column and the filter type.
class CTabularDataFilter : public CDataFilter
{
    Q_OBJECT

public:
    // The table of the item of a registered selectable; no samples when the selectable is unknown.
    CTabularDataFilter(qint64 selectableId, bool addToList);
    // The table of an item given by its ids.
    CTabularDataFilter(qint64 viewId, qint64 simulationId, qint64 itemId, bool addToList);

    void initializeProperties() override;
    // The base bytes and one byte array per range filter.
    QByteArray saveToByteArray() const override;
    // Reads what saveToByteArray wrote; false, filter unchanged, for damaged bytes.
    bool loadFromByteArray(QByteArray bytes, double version) override;

    void applyFilter(qint64 reportLimit, bool notify) override;
    QVector<qint64> getDataIdList() const override;
    bool isDataIdNumber(qint64 dataId) const override;
    QString getDataIdName(qint64 dataId) const override;
    QIcon getDataIdIcon(qint64 dataId) const override;
    double getSampleData(qint64 sampleIndex, qint64 dataId) const override;
    QVector<double> getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const override;
    QString getSampleStringData(qint64 sampleIndex, qint64 dataId) const override;
    QStringList getSampleStringData(qint64 dataId, QPoint range, bool visibleOnly) const override;
    // The id with the column's name.
    QByteArray convertDataIdToByteArray(qint64 dataId) const override;
    // The column that has the saved name now; -1 when none has.
    qint64 convertByteArrayToDataId(const QByteArray& bytes) const override;

    // Rebuilds the samples from the item's current row count.
    void updateBaseSamples();

private:
    // The item whose table the filter shows; null when it or its simulation is gone.
    CItem* item() const;
};
