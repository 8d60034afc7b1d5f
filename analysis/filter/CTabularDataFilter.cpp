/*
 * Presents the log table of one simulation item as filter samples: row i is sample i, and a
 * column's index is its data id, next to fixed ids for the line number and the filter type. The
 * item is not stored but looked up by its ids on each use, and the getters read cells straight
 * from its table. updateBaseSamples matches the sample count and flags to the rows, then applies
 * the filter rule and signals the change. Range filters are saved with their column names, so that
 * loading can attach them to the columns as they are now.
 */
#include "analysis/filter/CTabularDataFilter.h"

#include "analysis/filter/CDataFilterManager.h"
#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "framework/CItem.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/ISelectable.h"
#include "framework/ISimulation.h"

namespace
{
// The 1-based row number.
constexpr qint64 LineNumberId = -17;
const QString SourceCategory = QStringLiteral("Sample Source");
} // namespace

CTabularDataFilter::CTabularDataFilter(qint64 selectableId, bool addToList)
    : CDataFilter(DataFilterType_Tabular, 0, false)
{
    // An unknown selectable leaves the ids unset: the filter finds no item and has no samples.
    if (const ISelectable* selectable = SelectableManager()->getSelectable(-1, -1, selectableId))
    {
        m_nViewId = selectable->getViewId();
        m_nSimulationId = selectable->getSimulationId();
        m_nItemId = selectable->getItemId();
    }
    // The ids must be set before this call, which looks up the item and already builds the samples
    // once.
    initializeProperties();
    if (addToList)
        DataFilterManager()->addDataFilter(this);
    // Rebuilding after the registration sends the change signal again, now that the manager has
    // been given the filter.
    updateBaseSamples();
}

CTabularDataFilter::CTabularDataFilter(qint64 viewId, qint64 simulationId, qint64 itemId, bool addToList)
    : CDataFilter(DataFilterType_Tabular, 0, false)
{
    // The ids are taken unchecked; if they match no item, item() returns null and the getters fall
    // back to their empty results.
    m_nViewId = viewId;
    m_nSimulationId = simulationId;
    m_nItemId = itemId;
    initializeProperties();
    if (addToList)
        DataFilterManager()->addDataFilter(this);
}

CItem* CTabularDataFilter::item() const
{
    // Looking the item up each time avoids holding a pointer that could outlive it. Callers must
    // test for null and should not keep the result.
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    return simulation ? simulation->getItem(m_nItemId, -1) : nullptr;
}

void CTabularDataFilter::initializeProperties()
{
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    const CItem* table = item();
    // The pack's own value carries the item's name for the data-source lists.
    setParameter("Value", QStringLiteral("%1").arg(table ? table->getFullName() : QString()), QString());
    setCategoryIcon(SourceCategory, ":/Icons/surface.png");
    const auto text = [this](const QString& name, const QString& caption, const QString& value) {
        setDataProperty(CDataProperty::TextProperty(SourceCategory, name, caption, true, "Not Set", value, 0));
    };
    text("SimulationName", "Simulation", simulation ? simulation->getName() : QString());
    text("ItemName", "Item", table ? table->getFullName() : QString());
    text("FileName", "File Name", table ? table->getLogFileName() : QString());
    // The samples are rebuilt here as well, so calling this method also resets the selection.
    updateBaseSamples();
}

void CTabularDataFilter::updateBaseSamples()
{
    const CItem* table = item();
    // Without an item the former count and flags stay, and no signal is sent.
    if (!table)
        return;
    // A negative row count is treated as zero, since the vectors below cannot take a negative
    // size.
    const qint64 rows = qMax<qint64>(0, table->getLogValueCount());
    m_bVisibleList.resize(int(rows));
    m_bSelectedList = QVector<bool>(int(rows), false);
    m_nSampleCount = rows;
    m_nSubSampleList.clear();
    // The lists need their new size before the rule runs, and the signal comes last so that
    // listeners read finished visibility flags.
    applyFilter(0, true);
    emit SignalSampleDataChanged(m_nId);
}

void CTabularDataFilter::applyFilter(qint64 reportLimit, bool notify)
{
    applyFilterRule(reportLimit, notify);
}

QVector<qint64> CTabularDataFilter::getDataIdList() const
{
    // A table with three columns gives the line number, 0, 1, 2 and the filter type; without an
    // item only the two fixed ids remain.
    QVector<qint64> list{LineNumberId};
    if (const CItem* table = item())
        for (qint64 column = 0; column < table->getLogVariableNameList().size(); ++column)
            list.append(column);
    list.append(DataId_FilterType);
    return list;
}

bool CTabularDataFilter::isDataIdNumber(qint64 dataId) const
{
    // The line number is negative and so is not reported as a number here, although getSampleData
    // returns a value for it.
    if (dataId < 0 || dataId == DataId_FilterType)
        return false;
    const CItem* table = item();
    return table && table->getIsLogVariableVisible(dataId);
}

QString CTabularDataFilter::getDataIdName(qint64 dataId) const
{
    if (dataId == LineNumberId)
        return QStringLiteral("Line #");
    if (dataId == DataId_FilterType)
        return QStringLiteral("Filter Type");
    const CItem* table = item();
    // The clamp keeps a huge id from wrapping in the cast: 4294967296 would become 0 and name the
    // first column. Clamped, it lies past the end, where value() returns an empty string.
    return table && dataId >= 0 ? table->getLogVariableNameList().value(int(qMin<qint64>(dataId, INT_MAX)))
                                : QString();
}

QIcon CTabularDataFilter::getDataIdIcon(qint64 dataId) const
{
    return QIcon(dataId == DataId_FilterType ? ":/Icons/Filter.png" : ":/Icons/log.png");
}

double CTabularDataFilter::getSampleData(qint64 sampleIndex, qint64 dataId) const
{
    if (dataId == LineNumberId)
        return double(sampleIndex + 1);
    if (dataId == -1)
        return NoSampleValue;
    if (dataId == DataId_FilterType)
        return double(DataFilterType_Tabular);
    const CItem* table = item();
    if (!table || dataId < 0 || sampleIndex < 0)
        return NoSampleValue;
    const QVector<QVector<double>> rows = table->getLogTimeList();
    // The column is checked against the length of this very row, as rows may differ in length.
    if (sampleIndex >= rows.size() || dataId >= rows.at(int(sampleIndex)).size())
        return NoSampleValue;
    return rows.at(int(sampleIndex)).at(int(dataId));
}

QVector<double> CTabularDataFilter::getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const
{
    QVector<double> values;
    const CItem* table = item();
    // Unlike the single-sample version, this returns nothing even for the fixed ids when there is
    // no log item.
    if (dataId == -1 || !table || !table->getIsLogItem())
        return values;
    const QVector<QVector<double>> rows = table->getLogTimeList();
    // Both ends are included: a range of 2 to 4 covers three rows. The 64-bit counter cannot
    // overflow at the largest int end.
    for (qint64 i = range.x(); i <= range.y(); ++i)
    {
        if (visibleOnly && !getIsSampleVisible(i))
            continue;
        // Each row that is kept adds exactly one value, with NoSampleValue for a missing cell, so
        // columns read with the same range and visibility line up by position.
        if (dataId == LineNumberId)
            values.append(double(i + 1));
        else if (dataId == DataId_FilterType)
            values.append(double(DataFilterType_Tabular));
        else if (dataId >= 0 && i >= 0 && i < rows.size() && dataId < rows.at(int(i)).size())
            values.append(rows.at(int(i)).at(int(dataId)));
        else
            values.append(NoSampleValue);
    }
    return values;
}

QString CTabularDataFilter::getSampleStringData(qint64 sampleIndex, qint64 dataId) const
{
    // Negative ids have no cell text in the table, so the base class supplies theirs.
    if (dataId < 0)
        return CDataFilter::getSampleStringData(sampleIndex, dataId);
    const CItem* table = item();
    if (!table || sampleIndex < 0)
        return QStringLiteral("-");
    // The text comes from the table's own strings, not from formatting the number that
    // getSampleData returns.
    const QVector<QStringList> rows = table->getLogValueList();
    if (sampleIndex >= rows.size() || dataId >= rows.at(int(sampleIndex)).size())
        return QStringLiteral("-");
    return rows.at(int(sampleIndex)).at(int(dataId));
}

QStringList CTabularDataFilter::getSampleStringData(qint64 dataId, QPoint range, bool visibleOnly) const
{
    if (dataId < 0)
        return CDataFilter::getSampleStringData(dataId, range, visibleOnly);
    QStringList texts;
    const CItem* table = item();
    if (!table || !table->getIsLogItem())
        return texts;
    const QVector<QStringList> rows = table->getLogValueList();
    for (qint64 i = range.x(); i <= range.y(); ++i)
    {
        if (visibleOnly && !getIsSampleVisible(i))
            continue;
        // A missing cell becomes a dash instead of being skipped, which keeps the texts aligned
        // with the numeric values of the same range.
        if (i >= 0 && i < rows.size() && dataId < rows.at(int(i)).size())
            texts.append(rows.at(int(i)).at(int(dataId)));
        else
            texts.append(QStringLiteral("-"));
    }
    return texts;
}

// Layout: qint64 id, QString column name (empty for the fixed ids).
QByteArray CTabularDataFilter::convertDataIdToByteArray(qint64 dataId) const
{
    QString name;
    if (const CItem* table = item())
    {
        const QStringList columns = table->getLogVariableNameList();
        // An id past the last column also keeps the empty name.
        if (dataId >= 0 && dataId < columns.size())
            name = columns.at(int(dataId));
    }
    CByteWriter writer;
    writer << dataId << name;
    return writer.bytes();
}

qint64 CTabularDataFilter::convertByteArrayToDataId(const QByteArray& bytes) const
{
    CByteReader reader(bytes);
    qint64 dataId = -1;
    QString name;
    if (!reader.read(dataId) || !reader.read(name))
        return -1;
    // The fixed ids stay; the filter-type id names no column.
    if (dataId < 0 || dataId == DataId_FilterType)
        return dataId;
    const CItem* table = item();
    // The saved index is ignored for columns and the name decides, so a filter follows a column
    // that moved. An id saved as 2 with the name "B" becomes 1 if the columns are now "A", "B",
    // and -1 if "B" is gone. Among equal names the first one wins.
    return table ? table->getLogVariableNameList().indexOf(name) : -1;
}

// Layout: the base bytes (byte array), then one byte array per range filter.
QByteArray CTabularDataFilter::saveToByteArray() const
{
    CByteWriter writer;
    writer << CDataFilter::saveToByteArray();
    // No count is written: the loader reads entries until the bytes end, so nothing else can
    // follow this list without changing loadFromByteArray. The entries keep the order of
    // m_nRangeDataIdList, by which they are matched again.
    for (qint64 dataId : m_nRangeDataIdList)
        writer << convertDataIdToByteArray(dataId);
    return writer.bytes();
}

bool CTabularDataFilter::loadFromByteArray(QByteArray bytes, double version)
{
    // Everything is read before the filter changes; damaged bytes leave it as it was.
    CByteReader reader(bytes);
    QByteArray base;
    if (!reader.read(base))
        return false;
    QVector<QByteArray> saved;
    while (!reader.atEnd())
    {
        QByteArray entry;
        if (!reader.read(entry))
            return false;
        saved.append(entry);
    }
    // How many range filters the base bytes hold is known only after loading them, so the present
    // state is kept for a way back. The data source count is kept separately and put back by hand.
    const QByteArray before = CDataFilter::saveToByteArray();
    const qint64 sourceCount = m_nDataSourceCount;
    if (!CDataFilter::loadFromByteArray(base, version))
        return false;
    // There must be one entry per range filter, because dropLostRangeFilters pairs them by
    // position.
    if (saved.size() != m_nRangeDataIdList.size())
    {
        CDataFilter::loadFromByteArray(before, version);
        m_nDataSourceCount = sourceCount;
        return false;
    }
    // Lost columns go first, so that the rule applied by updateBaseSamples sees only range filters
    // that still have a data id.
    dropLostRangeFilters(saved);
    updateBaseSamples();
    return true;
}

void CTabularDataFilter::dropLostRangeFilters(const QVector<QByteArray>& saved)
{
    // A column that is gone loses its range filter; two saved columns that now name one keep the first.
    QVector<qint64> converted;
    for (int i = 0; i < m_nRangeDataIdList.size(); ++i)
        converted.append(convertByteArrayToDataId(saved.at(i)));
    // Going backwards keeps the positions still to be visited valid after a removal, and converted
    // itself is never shortened. With converted {4, -1, 4}, position 2 goes because 4 first occurs
    // at 0, position 1 goes as lost, and position 0 stays.
    for (int i = converted.size() - 1; i >= 0; --i)
    {
        const qint64 dataId = converted.at(i);
        if (dataId == -1 || converted.indexOf(dataId) < i)
        {
            // Both lists are indexed in parallel, so an entry has to leave them together.
            m_nRangeDataIdList.remove(i);
            m_rangeList.remove(i);
        }
        else
            m_nRangeDataIdList[i] = dataId;
    }
}
