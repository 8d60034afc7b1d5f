// Samples of a data filter: selection, the filter rule, range filters, values and their texts, time codes.

#include "analysis/filter/CDataFilter.h"

#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "selection/CSelectable.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Keeps a selected and a visible flag per sample and turns filter settings into the visible ones.
// The sub-sample and range setters store their lists and end in applyFilter, which a kind routes
// to applyFilterRule; that pass narrows a candidate list, writes the counts to the sheet and then
// updates both flag lists. Selection changes made in between adjust the same flags and the
// "SelectedSamples" count, which covers visible samples only. The remaining code reads columns
// through the kind's getSampleData and turns values into ranges and texts, and works out the time
// codes a kind samples.
bool CDataFilter::getIsSampleSelected(qint64 sampleIndex) const
{
    return sampleIndex >= 0 && sampleIndex < m_bSelectedList.size() && m_bSelectedList.at(sampleIndex);
}

bool CDataFilter::getIsSampleVisible(qint64 sampleIndex) const
{
    return sampleIndex >= 0 && sampleIndex < m_bVisibleList.size() && m_bVisibleList.at(sampleIndex);
}

qint64 CDataFilter::countSelectedVisible() const
{
    qint64 count = 0;
    // Runs to the sample count, not to the list sizes; a flag list shorter than that reads as
    // false through the bounded getters.
    for (qint64 i = 0; i < m_nSampleCount; ++i)
        if (getIsSampleSelected(i) && getIsSampleVisible(i))
            ++count;
    return count;
}

void CDataFilter::setSampleIsSelected(qint64 sampleIndex, bool selected, qint64 sourceItemId)
{
    if (sampleIndex == -1)
    {
        // Looks for at least one flag that would change. Selecting all when the flags are already
        // 1, 1, 1 finds no false, so neither the sheet is written nor a signal sent.
        if (m_bSelectedList.isEmpty() || !m_bSelectedList.contains(!selected))
            return;
        m_bSelectedList.fill(selected);
        qint64 visible = 0;
        // The flags of hidden samples are set too, but only visible ones are counted. When
        // deselecting, the condition fails at once and the count stays 0.
        for (qint64 i = 0; selected && i < m_nSampleCount; ++i)
            visible += getIsSampleVisible(i) ? 1 : 0;
        setPropertyValue("SelectedSamples", QString::number(visible));
        emit SignalSampleSelectionChanged(m_nId, -1, sourceItemId);
        return;
    }
    // An index outside the samples and a flag that already has the wanted value both end here, so
    // the count below moves by exactly one real change.
    if (sampleIndex < 0 || sampleIndex >= m_nSampleCount || sampleIndex >= m_bSelectedList.size() ||
        m_bSelectedList.at(sampleIndex) == selected)
        return;
    m_bSelectedList[sampleIndex] = selected;
    // Hidden samples are not part of "SelectedSamples", so their flag changes without touching the
    // count.
    if (getIsSampleVisible(sampleIndex))
    {
        const qint64 count = getPropertyValueInt("SelectedSamples", 999999);
        setPropertyValue("SelectedSamples", QString::number(count + (selected ? 1 : -1)));
    }
    // Sent after flag and count are stored, so a directly connected receiver reads the new state.
    emit SignalSampleSelectionChanged(m_nId, sampleIndex, sourceItemId);
}

void CDataFilter::setSampleIsSelected(const QVector<qint64>& sampleIndices, qint64 sourceItemId)
{
    if (m_nSampleCount <= 0)
        return;
    // The list becomes a flag table first: duplicates fold into one flag, indices outside the
    // samples drop out, and unlisted samples end up deselected.
    QVector<bool> wanted(int(m_nSampleCount), false);
    for (qint64 index : sampleIndices)
        if (index >= 0 && index < m_nSampleCount)
            wanted[int(index)] = true;
    // Comparing whole tables makes the order of the indices irrelevant: {2, 0} and {0, 2} are the
    // same selection. A differing length also counts as a change.
    if (wanted == m_bSelectedList)
        return;
    m_bSelectedList = wanted;
    setPropertyValue("SelectedSamples", QString::number(countSelectedVisible()));
    // The signal carries the list as the caller passed it, including duplicates and indices that
    // were ignored above.
    emit SignalSampleSelected(m_nId, sampleIndices, sourceItemId);
}

QVector<qint64> CDataFilter::getSelectedVisibleSampleList() const
{
    QVector<qint64> list;
    for (qint64 i = 0; i < m_nSampleCount; ++i)
        if (getIsSampleSelected(i) && getIsSampleVisible(i))
            list.append(i);
    return list;
}

QVector<qint64> CDataFilter::getVisibleSampleList() const
{
    QVector<qint64> list;
    for (qint64 i = 0; i < m_nSampleCount; ++i)
        if (getIsSampleVisible(i))
            list.append(i);
    return list;
}

void CDataFilter::setSubSampleFilter(const QVector<qint64>& sampleIndices, bool append)
{
    // An empty list means all samples are kept, so appending {2, 5} to it leaves just 2 and 5.
    // Appending to a list that holds -1 still keeps none, because applyFilterRule tests for -1
    // first.
    if (append && !m_nSubSampleList.isEmpty())
        m_nSubSampleList += sampleIndices;
    else
        m_nSubSampleList = sampleIndices;
    applyFilter(-1, true);
}

// With 5 samples, sub-samples {3, 1, 3, 9} and a range 0..10 in which sample 1 has the value 12,
// the candidates are {3, 1}, so 3 are excluded. The range then drops sample 1, which leaves 1
// remaining and 4 filtered.
void CDataFilter::applyFilterRule(qint64 reportLimit, bool notify)
{
    // Written before the exit for an empty table, so the number of ranges shows even without
    // samples.
    setPropertyValue("RangeFiltering", QString::number(m_nRangeDataIdList.size()));
    // Every count of the sheet comes from this one pass over the samples the kind
    // has just built, so that none is left over from an earlier sampling.
    const qint64 n = std::max<qint64>(m_nSampleCount, 0);
    setPropertyValue("TotalSamples", QString::number(n));
    if (n == 0)
    {
        for (const char* count : {"ExcludedSamples", "FilteredSamples", "RemainingSamples", "SelectedSamples"})
            setPropertyValue(count, QStringLiteral("0"));
        m_bSelectedList.clear();
        m_bVisibleList.clear();
        return;
    }
    // The limit affects reporting alone: with a limit of 3 and 5 samples, changes of samples 3 and
    // 4 are stored but left out of the signal.
    const qint64 limit = reportLimit == -1 ? n : reportLimit;
    // Resizing keeps the flags already there, which the pass needs: the old selection is carried
    // over and the old visibility is compared with the new. Added entries start as false.
    m_bSelectedList.resize(int(n));
    m_bVisibleList.resize(int(n));

    // Candidates: each sample at most once, only real sample indices.
    QVector<qint64> candidates;
    if (m_nSubSampleList.isEmpty())
    {
        candidates.reserve(int(n));
        for (qint64 i = 0; i < n; ++i)
            candidates.append(i);
    }
    else if (!m_nSubSampleList.contains(-1))
    {
        QVector<bool> listed(int(n), false);
        for (qint64 index : qAsConst(m_nSubSampleList))
            if (index >= 0 && index < n && !listed.at(int(index)))
            {
                listed[int(index)] = true;
                candidates.append(index);
            }
    }
    // Counted before excludeCandidates runs, so samples dropped by the kind itself appear as
    // filtered but not as excluded.
    setPropertyValue("ExcludedSamples", QString::number(n - candidates.size()));
    excludeCandidates(candidates);

    for (int r = 0; r < m_nRangeDataIdList.size(); ++r)
    {
        // Asks for the whole column, not the visible part, because the values are looked up by
        // sample index and the visible flags still describe the previous pass.
        const QVector<double> values = getAllSampleData(m_nRangeDataIdList.at(r), false);
        const QPointF range = m_rangeList.at(r);
        // Walks backwards so that removing an entry does not shift those still to be visited.
        for (int c = candidates.size() - 1; c >= 0; --c)
        {
            const qint64 sample = candidates.at(c);
            if (sample < 0 || sample >= values.size())
            {
                candidates.remove(c);
                continue;
            }
            const double value = values.at(int(sample));
            // Both bounds belong to the range: with 0..10, the values 0 and 10 stay.
            if (value == NoSampleValue || value < range.x() || value > range.y())
                candidates.remove(c);
        }
    }

    // Checks bounds and duplicates again, since excludeCandidates is open to kinds and may have
    // altered the list. The selected count uses the old flags of kept samples, which is what the
    // loop below leaves selected.
    QVector<bool> kept(int(n), false);
    qint64 selected = 0;
    for (qint64 sample : qAsConst(candidates))
        if (sample >= 0 && sample < n && !kept.at(int(sample)))
        {
            kept[int(sample)] = true;
            selected += m_bSelectedList.at(int(sample)) ? 1 : 0;
        }
    setPropertyValue("RemainingSamples", QString::number(candidates.size()));
    setPropertyValue("FilteredSamples", QString::number(n - candidates.size()));
    setPropertyValue("SelectedSamples", QString::number(selected));

    QVector<qint64> changed;
    for (int i = 0; i < n; ++i)
    {
        // The comparison has to come before the visible flag is overwritten on the next line.
        if (i < limit && m_bVisibleList.at(i) != kept.at(i))
            changed.append(i);
        m_bVisibleList[i] = kept.at(i);
        // A sample that is filtered out loses its selection for good; loosening the filter later
        // shows it again unselected.
        m_bSelectedList[i] = m_bSelectedList.at(i) && kept.at(i);
    }
    if (notify && !changed.isEmpty())
        emit SignalSampleVisibleChanged(m_nId, changed);
}

void CDataFilter::excludeCandidates(QVector<qint64>& candidates) const
{
    Q_UNUSED(candidates);
}

bool CDataFilter::isSameRange(const QPointF& a, const QPointF& b)
{
    return a == b;
}

void CDataFilter::setRangeFilter(qint64 dataId, QPointF range)
{
    // A data id without a filter reads as (1, 0), so removing a filter that is not there with that
    // same pair does no work.
    if (isSameRange(getRangeFilter(dataId), range))
        return;
    const int index = m_nRangeDataIdList.indexOf(dataId);
    // Written as a negation so that a NaN bound also counts as no range; the comparison x > y
    // would be false for it.
    const bool none = !(range.x() <= range.y());
    if (index >= 0 && none)
    {
        // The id list and the range list are parallel: entry i of one belongs to entry i of the
        // other, so both change together.
        m_nRangeDataIdList.remove(index);
        m_rangeList.remove(index);
    }
    else if (index >= 0)
    {
        m_rangeList[index] = range;
    }
    else if (!none)
    {
        m_nRangeDataIdList.append(dataId);
        m_rangeList.append(range);
    }
    applyFilter(-1, true);
}

void CDataFilter::setRangeFilter(const QVector<qint64>& dataIds, const QVector<QPointF>& ranges)
{
    m_nRangeDataIdList.clear();
    m_rangeList.clear();
    // Stops at the shorter list. Inverted or NaN ranges are skipped, and of two entries for one
    // data id the first wins, which keeps the ids unique.
    for (int i = 0; i < dataIds.size() && i < ranges.size(); ++i)
        if (ranges.at(i).x() <= ranges.at(i).y() && !m_nRangeDataIdList.contains(dataIds.at(i)))
        {
            m_nRangeDataIdList.append(dataIds.at(i));
            m_rangeList.append(ranges.at(i));
        }
    applyFilter(-1, true);
}

QPointF CDataFilter::getRangeFilter(qint64 dataId) const
{
    const int index = m_nRangeDataIdList.indexOf(dataId);
    // The minimum above the maximum marks "no range"; stored ranges cannot look like this.
    return index >= 0 ? m_rangeList.at(index) : QPointF(1, 0);
}

QVector<qint64> CDataFilter::getNumberDataIdList() const
{
    QVector<qint64> list;
    for (qint64 id : getDataIdList())
        if (isDataIdNumber(id))
            list.append(id);
    return list;
}

QVector<qint64> CDataFilter::getStringDataIdList() const
{
    QVector<qint64> list;
    for (qint64 id : getDataIdList())
        if (!isDataIdNumber(id))
            list.append(id);
    return list;
}

bool CDataFilter::isDataIdNumber(qint64 dataId) const
{
    return dataId != DataId_Subject && dataId != DataId_FilterType;
}

QStringList CDataFilter::getDataIdNameList() const
{
    QStringList list;
    for (qint64 id : getDataIdList())
        list.append(getDataIdName(id));
    return list;
}

QVector<QIcon> CDataFilter::getDataIdIconList() const
{
    QVector<QIcon> list;
    for (qint64 id : getDataIdList())
        list.append(getDataIdIcon(id));
    return list;
}

QVector<double> CDataFilter::getAllSampleData(qint64 dataId, bool visibleOnly) const
{
    // Sample ranges include both ends, hence the -1. Without samples this asks for 0..-1, so a
    // kind must accept an end below the start.
    return getSampleData(dataId, QPoint(0, int(m_nSampleCount - 1)), visibleOnly);
}

QString CDataFilter::getSampleNote(qint64, qint64) const
{
    return QString();
}

QString CDataFilter::getSampleSubjectNote(qint64) const
{
    return QString();
}

QPointF CDataFilter::getSampleDataRange(qint64 dataId, bool visibleOnly) const
{
    double minimum = 0;
    double maximum = 0;
    bool found = false;
    for (double value : getAllSampleData(dataId, visibleOnly))
    {
        // Values that stand for "no value", and values that are not finite numbers, have no place in a range.
        if (value == NoSampleValue || value == std::numeric_limits<double>::max() || !std::isfinite(value))
            continue;
        // The first usable value sets both ends, so the starting zeros do not leak in: values 4
        // and 7 give (4, 7), not (0, 7).
        minimum = found ? std::min(minimum, value) : value;
        maximum = found ? std::max(maximum, value) : value;
        found = true;
    }
    return found ? QPointF(minimum, maximum) : QPointF(0, 1);
}

QString CDataFilter::valueText(double value, qint64 dataId) const
{
    if (dataId == DataId_Subject)
    {
        // The subject column carries an item id in a double. The limit lies below the largest
        // qint64, about 9.22e18, so the cast further down stays defined.
        if (!std::isfinite(value) || std::fabs(value) > 9.0e18)
            return QStringLiteral("-");
        const auto* selectable = dynamic_cast<const CSelectable*>(
            SelectableManager()->getSelectable(m_nViewId, m_nSimulationId, qint64(value)));
        // An id that finds no selectable, or one that is not a CSelectable, reads as "-".
        if (!selectable)
            return QStringLiteral("-");
        return selectable->getLabel();
    }
    if (value == NoSampleValue)
        return QStringLiteral("-");
    // Six significant digits: 1234567 becomes 1.23457e+06.
    return QString::number(value, 'g', 6);
}

QString CDataFilter::getSampleStringData(qint64 sampleIndex, qint64 dataId) const
{
    // The kind's name is the same for every sample, so no value is read.
    if (dataId == DataId_FilterType)
        return typeName();
    return valueText(getSampleData(sampleIndex, dataId), dataId);
}

QStringList CDataFilter::getSampleStringData(qint64 dataId, QPoint range, bool visibleOnly) const
{
    // The filter-type column reads as numbers here; only the subject column has texts of its own.
    const qint64 textId = dataId == DataId_Subject ? dataId : 0;
    QStringList list;
    for (double value : getSampleData(dataId, range, visibleOnly))
        list.append(valueText(value, textId));
    return list;
}

QStringList CDataFilter::getAllSampleStringData(qint64 dataId, bool visibleOnly) const
{
    return getSampleStringData(dataId, QPoint(0, int(m_nSampleCount - 1)), visibleOnly);
}

QVector<double> CDataFilter::buildTimeCodeList() const
{
    if (getPropertyValueBool("BindToCurrentTime", true))
        return {SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, false)};
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    const qint64 count = simulation ? simulation->getTimeCodeCount() : 0;
    if (count <= 0)
        return {};
    // The count is at least 1 here, as qBound needs. With 10 codes, stored indices 5 and 12 become
    // 5 and 10 and give six codes; if neither is stored, both fall to 10 and only the last code is
    // sampled.
    const qint64 minimum = qBound<qint64>(1, getPropertyValueInt("TimeIndexMin", 999999), count);
    const qint64 maximum = qBound<qint64>(1, getPropertyValueInt("TimeIndexMax", 999999), count);
    QVector<double> list;
    for (qint64 index = minimum; index <= maximum; ++index)
        list.append(simulation->TimeIndexToTimeCode(double(index)));
    return list;
}
