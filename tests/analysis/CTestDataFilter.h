#pragma once

// A data filter kind for tests: its columns and sample values are set by the
// test; it follows the base's filter rule and time codes and records the
// candidates it is asked to drop.

#include "analysis/filter/CDataFilter.h"
#include "core/CByteReader.h"
#include "core/CByteWriter.h"

#include <QMap>

class CTestDataFilter : public CDataFilter
{
public:
    explicit CTestDataFilter(DataFilterType_e type = DataFilterType_Tabular, qint64 simulationId = -1,
                             bool addToList = true)
        : CDataFilter(type, simulationId, addToList)
    {
    }

    // Sets the columns (in order) and n samples, all visible and unselected, then applies the filters.
    void setSamples(const QVector<qint64>& dataIds, const QMap<qint64, QVector<double>>& values, qint64 count)
    {
        m_nDataIds = dataIds;
        m_Values = values;
        m_nSampleCount = count;
        m_bSelectedList = QVector<bool>(int(count), false);
        m_bVisibleList = QVector<bool>(int(count), true);
        setPropertyValue("TotalSamples", QString::number(count));
        applyFilter(0, true);
    }
    void setIds(qint64 viewId, qint64 itemId)
    {
        m_nViewId = viewId;
        m_nItemId = itemId;
    }
    // The time codes the base builds for this filter.
    QVector<double> timeCodes() const { return buildTimeCodeList(); }
    bool has3DDisplay() const override { return m_bHas3DDisplay; }

    void applyFilter(qint64 reportLimit, bool notify) override
    {
        ++m_nApplyCount;
        applyFilterRule(reportLimit, notify);
    }
    QVector<qint64> getDataIdList() const override { return m_nDataIds; }
    QString getDataIdName(qint64 dataId) const override
    {
        return m_Names.value(dataId, dataId == DataId_FilterType ? QStringLiteral("Filter Type")
                                                                 : QStringLiteral("Data %1").arg(dataId));
    }
    QIcon getDataIdIcon(qint64) const override { return QIcon(); }
    double getSampleData(qint64 sampleIndex, qint64 dataId) const override
    {
        return m_Values.value(dataId).value(int(sampleIndex), NoSampleValue);
    }
    QVector<double> getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const override
    {
        QVector<double> list;
        const QVector<double> values = m_Values.value(dataId);
        for (int i = qMax(0, range.x()); i <= range.y() && i < values.size(); ++i)
            if (!visibleOnly || getIsSampleVisible(i))
                list.append(values.at(i));
        return list;
    }
    QByteArray convertDataIdToByteArray(qint64 dataId) const override
    {
        CByteWriter writer;
        writer << dataId;
        return writer.bytes();
    }
    qint64 convertByteArrayToDataId(const QByteArray& bytes) const override
    {
        CByteReader reader(bytes);
        qint64 id = -1;
        return reader.read(id) ? id : -1;
    }

    QVector<qint64> m_nDataIds;
    QMap<qint64, QVector<double>> m_Values;
    QMap<qint64, QString> m_Names;
    QVector<qint64> m_nHoles;
    int m_nApplyCount = 0;
    bool m_bHas3DDisplay = false;

protected:
    void excludeCandidates(QVector<qint64>& candidates) const override
    {
        for (qint64 hole : m_nHoles)
            candidates.removeAll(hole);
    }
};
