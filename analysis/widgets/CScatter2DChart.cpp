/*
 * Draws each data source of an analyze item as a slot of two scatter series, the points and the
 * rings around selected ones, and keeps them in step with the source's filter. A slot is one index
 * into five parallel lists, and entry p of a sample list names the sample behind point p of its
 * series, so the two must change together. New samples are appended by
 * updateDataSourceSampleCount; a theme or normalisation change clears the slot and refills it by
 * that same path. Clicks travel the other way, from point to sample to the filter's selection.
 */
#include "analysis/widgets/CScatter2DChart.h"

#include "analysis/filter/CDataFilter.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/item/CAnalyzeItem.h"
#include "analysis/item/CAnalyzeItemManager.h"
#include "analysis/widgets/CChartView.h"

#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

#include <QGraphicsSceneDragDropEvent>
#include <QHash>
#include <QSet>

#include <cmath>
#include <limits>

using QtCharts::QScatterSeries;
using QtCharts::QValueAxis;

namespace
{
// Whether a sample value can be drawn: not "no value", not the largest double, finite.
bool isDrawable(double value)
{
    // The largest double is finite and NaN differs from everything, so neither test covers the
    // other.
    return value != NoSampleValue && value != std::numeric_limits<double>::max() && std::isfinite(value);
}

// The points of a series, pending until one replace.
struct SPending
{
    // Null until the first touch, which lets commit() tell a batch that changed nothing from one
    // that emptied the series.
    QScatterSeries* series = nullptr;
    QVector<QPointF> points;
    bool touched = false;

    // Loads the series' present points on the first call only; loading them again would drop the
    // points added since.
    void touch(QScatterSeries* s)
    {
        if (touched)
            return;
        series = s;
        points = s->pointsVector();
        touched = true;
    }
    // One replace for the whole batch makes the series announce one change instead of one for each
    // point.
    void commit()
    {
        if (touched && series)
            series->replace(points);
    }
};
} // namespace

CScatter2DChart::CScatter2DChart(qint64 itemId, QGraphicsItem* parent, Qt::WindowFlags flags)
    : CChart(parent, flags), m_nItemId(itemId)
{
    // The ranges the axes take as they are made are not the item's: a loaded item keeps its own.
    m_bBusy = true;
    m_pAxisX = createValueAxis();
    // Dynamic ticks stand at the anchor plus multiples of the interval, so they can fall on round
    // values; a fixed count would divide the range evenly wherever it starts.
    m_pAxisX->setTickType(QValueAxis::TicksDynamic);
    m_pAxisX->setTickAnchor(0);
    m_pAxisX->setTickInterval(0.25);
    m_pAxisX->setTickCount(10);
    addAxis(m_pAxisX, Qt::AlignBottom);
    m_pAxisY = createValueAxis();
    m_pAxisY->setTickType(QValueAxis::TicksDynamic);
    m_pAxisY->setTickAnchor(0);
    m_pAxisY->setTickInterval(0.25);
    addAxis(m_pAxisY, Qt::AlignLeft);
    // While m_bBusy is set, the slot refreshes the tick labels but writes no range into the item.
    connect(m_pAxisX, &QValueAxis::rangeChanged, this, &CScatter2DChart::SlotRangeChanged);
    connect(m_pAxisY, &QValueAxis::rangeChanged, this, &CScatter2DChart::SlotRangeChanged);

    // An empty series keeps the axes drawn before any data arrives.
    auto* placeholder = new QScatterSeries(this);
    addSeries(placeholder);
    placeholder->attachAxis(m_pAxisX);
    placeholder->attachAxis(m_pAxisY);
    placeholder->setVisible(false);
    for (QtCharts::QLegendMarker* marker : legend()->markers(placeholder))
        marker->setVisible(false);
    // Taken while the axes carry nothing but the empty series; zoomToFit falls back to these
    // ranges when no point is left.
    m_EmptyRange[0] = QPointF(m_pAxisX->min(), m_pAxisX->max());
    m_EmptyRange[1] = QPointF(m_pAxisY->min(), m_pAxisY->max());
    applyNiceNumbers(nullptr);
    m_bBusy = false;
    setAcceptDrops(true);
}

CScatter2DChart::~CScatter2DChart()
{
    // The slots go with the chart; the item keeps the ranges it was shown with.
    m_bFitAllowed = false;
    // Goes from the last slot down, since a removal shifts the later slots. Each removal ends in
    // zoomToFit, which m_bFitAllowed now stops from writing the range of an emptied chart into the
    // item.
    for (qint64 i = getSlotCount() - 1; i >= 0; --i)
        removeDataSourceDisplay(i);
}

// Looked up by id at each call instead of being kept as a pointer, so callers must test the result
// for null before they use it.
CAnalyzeItem* CScatter2DChart::item() const
{
    return AnalyzeItemManager()->getAnalyzeItem(m_nItemId);
}

// Null for an index outside the item's sources and for a source whose filter id is -1, so a caller
// may pass an index unchecked but has to test the result.
CDataFilter* CScatter2DChart::filter(qint64 index) const
{
    const CAnalyzeItem* analyzeItem = item();
    if (!analyzeItem || index < 0 || index >= analyzeItem->getDataSourceCount())
        return nullptr;
    const qint64 filterId = analyzeItem->getDataSourceFilterId(index);
    return filterId == -1 ? nullptr : DataFilterManager()->getDataFilter(filterId);
}

// Can be null for a valid slot too, because a series is made only when its first point arrives.
QScatterSeries* CScatter2DChart::getSeries(qint64 index, bool selection) const
{
    if (index < 0 || index >= getSlotCount())
        return nullptr;
    return selection ? m_pSelectSeriesList.at(int(index)) : m_pMainSeriesList.at(int(index));
}

// Entry p is the sample index of point p in the series getSeries returns for the same arguments.
// The order need not ascend: samples shown again are appended at the end.
QVector<qint64> CScatter2DChart::getPointSamples(qint64 index, bool selection) const
{
    if (index < 0 || index >= getSlotCount())
        return {};
    return selection ? m_SelectSampleList.at(int(index)) : m_MainSampleList.at(int(index));
}

// Gathers what is needed to draw a slot. Callers pass normalize as false when they copy points
// that are already scaled, or when they have ruled normalisation out.
CScatter2DChart::SStyle CScatter2DChart::style(qint64 index, bool normalize) const
{
    SStyle s;
    const CAnalyzeItem* analyzeItem = item();
    if (!analyzeItem || index < 0 || index >= analyzeItem->getDataSourceCount())
        return s;
    const CDataSource* source = analyzeItem->getDataSourcePointer(index);
    s.color = source->getPropertyValueColor("Color", QColor(Qt::black));
    s.markerSize = source->getPropertyValueInt("MarkerSize", 999999);
    s.selectColor = analyzeItem->getPropertyValueColor("SelectColor", QColor(Qt::black));
    s.selectPen = QPen(s.selectColor, 2, Qt::SolidLine);
    const CDataFilter* sourceFilter = filter(index);
    const QVector<qint64> ids = source->getDataIdList(0);
    // The offsets and scales need exactly two data ids, x first and y second; otherwise they stay
    // as SStyle starts them.
    if (!normalize || !sourceFilter || ids.size() != 2)
        return s;
    if (analyzeItem->getPropertyValueBool("NormalizeX", true))
    {
        const QPointF range = sourceFilter->getSampleDataRange(ids.at(0), true);
        // A value v is drawn as (v - min) / (max - min): a range of 20 to 70 gives offset 20 and
        // scale 0.02, so 45 lands at 0.5. An empty range, or one with equal ends, is skipped, as
        // it would divide by zero.
        if (range.x() < range.y())
        {
            s.offsetX = range.x();
            s.scaleX = 1.0 / (range.y() - range.x());
        }
    }
    if (analyzeItem->getPropertyValueBool("NormalizeY", true))
    {
        const QPointF range = sourceFilter->getSampleDataRange(ids.at(1), true);
        if (range.x() < range.y())
        {
            s.offsetY = range.x();
            s.scaleY = 1.0 / (range.y() - range.x());
        }
    }
    return s;
}

QScatterSeries* CScatter2DChart::mainSeries(qint64 index, const SStyle& s)
{
    // A reference into the list, so the assignment below also files the new series in its slot.
    QScatterSeries*& series = m_pMainSeriesList[int(index)];
    if (series)
        return series;
    series = new QScatterSeries();
    series->setColor(s.color);
    series->setPen(QPen(Qt::NoPen));
    series->setBrush(QBrush(s.color));
    series->setMarkerSize(qreal(s.markerSize));
    series->setPointLabelsVisible(false);
    series->setUseOpenGL(false);
    if (const CDataFilter* sourceFilter = filter(index))
        series->setName(sourceFilter->getName());
    connect(series, &QScatterSeries::clicked, this, &CScatter2DChart::SlotPointClicked);
    // The series has to belong to the chart before an axis can be attached to it.
    addSeries(series);
    series->attachAxis(m_pAxisX);
    series->attachAxis(m_pAxisY);
    return series;
}

QScatterSeries* CScatter2DChart::selectionSeries(qint64 index, const SStyle& s)
{
    // As in mainSeries, a reference to the slot's entry, so that the ring series is made once and
    // found again on later calls.
    QScatterSeries*& series = m_pSelectSeriesList[int(index)];
    if (series)
        return series;
    series = new QScatterSeries();
    series->setColor(s.selectColor);
    series->setPen(s.selectPen);
    series->setBrush(QBrush(Qt::NoBrush));
    // The ring is 6 larger than the point it surrounds: a marker of 8 gets a ring of 14, which
    // leaves 3 on each side. The MarkerSize branch of the property slot must use the same
    // difference.
    series->setMarkerSize(qreal(s.markerSize + 6));
    series->setPointLabelsVisible(false);
    series->setUseOpenGL(false);
    // A ring has the coordinates of its point, so a click that lands on the ring finds the same
    // sample.
    connect(series, &QScatterSeries::clicked, this, &CScatter2DChart::SlotPointClicked);
    addSeries(series);
    series->attachAxis(m_pAxisX);
    series->attachAxis(m_pAxisY);
    // The legend names a source once, by its main series.
    for (QtCharts::QLegendMarker* marker : legend()->markers(series))
        marker->setVisible(false);
    return series;
}

// Sets a flag and keeps no count, so the first call with false ends the suspension and pairs of
// calls must not be nested. Before a view has taken the chart there is nothing to suspend.
void CScatter2DChart::suspendPainting(bool suspend)
{
    if (m_pChartView)
        m_pChartView->setPaintingSuspended(suspend);
}

void CScatter2DChart::addDataSourceDisplay(qint64 index)
{
    const CAnalyzeItem* analyzeItem = item();
    if (!analyzeItem || index < 0 || index >= analyzeItem->getDataSourceCount())
        return;
    // Grows the five lists together, also over indices that were skipped, so that one bounds check
    // against getSlotCount() serves them all. The count of 0 makes the call below treat every
    // sample as new.
    while (getSlotCount() <= index)
    {
        m_nShownCountList.append(0);
        m_MainSampleList.append(QVector<qint64>());
        m_pMainSeriesList.append(nullptr);
        m_SelectSampleList.append(QVector<qint64>());
        m_pSelectSeriesList.append(nullptr);
    }
    const CDataFilter* sourceFilter = filter(index);
    updateDataSourceSampleCount(index, sourceFilter ? sourceFilter->getSampleCount() : 0);
    // The default axis labels come from source 0, so the other sources cannot change them.
    if (index == 0)
        updateLabels();
    zoomToFit();
}

void CScatter2DChart::removeDataSourceDisplay(qint64 index)
{
    if (index < 0 || index >= getSlotCount())
        return;
    QScatterSeries* seriesList[2] = {m_pMainSeriesList.at(int(index)), m_pSelectSeriesList.at(int(index))};
    // Later slots move down by one in all five lists, so an index held by a caller from before may
    // now mean another source.
    m_nShownCountList.remove(int(index));
    m_MainSampleList.remove(int(index));
    m_pMainSeriesList.remove(int(index));
    m_SelectSampleList.remove(int(index));
    m_pSelectSeriesList.remove(int(index));
    for (QScatterSeries* series : seriesList)
        if (series)
        {
            // removeSeries hands ownership back to the chart's user. deleteLater waits for the
            // event loop, so a signal handler of the series that is still running does not lose
            // its sender.
            removeSeries(series);
            series->deleteLater();
        }
    // The axes hold the points that are left, or show the range of a chart without points.
    zoomToFit();
}

// Empties the slot but keeps its place, so other slots keep their indices. The axes are not fitted
// here; that is left to the caller.
void CScatter2DChart::clearDataSourceSeries(qint64 index)
{
    if (index < 0 || index >= getSlotCount())
        return;
    const int i = int(index);
    m_nShownCountList[i] = 0;
    m_MainSampleList[i].clear();
    m_SelectSampleList[i].clear();
    QScatterSeries* seriesList[2] = {m_pMainSeriesList.at(i), m_pSelectSeriesList.at(i)};
    // With the pointers null, mainSeries and selectionSeries make new series with the current
    // style at the next point.
    m_pMainSeriesList[i] = nullptr;
    m_pSelectSeriesList[i] = nullptr;
    for (QScatterSeries* series : seriesList)
        if (series)
        {
            removeSeries(series);
            series->deleteLater();
        }
}

void CScatter2DChart::updateDataSourceDisplay(qint64 index, bool fit)
{
    const CAnalyzeItem* analyzeItem = item();
    if (!analyzeItem || index < 0 || index >= analyzeItem->getDataSourceCount())
        return;
    // Puts the shown count back to 0, so the call below takes the appending branch. Without this a
    // smaller count would lead from there back to here without end.
    clearDataSourceSeries(index);
    const CDataFilter* sourceFilter = filter(index);
    updateDataSourceSampleCount(index, sourceFilter ? sourceFilter->getSampleCount() : 0);
    if (index == 0)
        updateLabels();
    // The theme change passes false, which leaves the visible ranges as the user set them.
    if (fit)
        zoomToFit();
}

void CScatter2DChart::updateDataSourceSampleCount(qint64 index, qint64 count)
{
    if (index < 0 || index >= getSlotCount())
        return;
    const qint64 shown = m_nShownCountList.at(int(index));
    if (count == shown)
        return;
    // With fewer samples the stored indices may no longer match the points, so the slot is
    // rebuilt, using the filter's own count and not the one passed in.
    if (count < shown)
    {
        updateDataSourceDisplay(index, true);
        return;
    }
    const CAnalyzeItem* analyzeItem = item();
    const CDataFilter* sourceFilter = filter(index);
    // This return and the next leave the shown count as it was, so a later call starts again from
    // the same sample.
    if (!analyzeItem || !sourceFilter)
        return;
    const QVector<qint64> ids = analyzeItem->getDataSourcePointer(index)->getDataIdList(0);
    if (ids.size() != 2)
        return;

    const SStyle s = style(index, true);
    suspendPainting(true);
    // Both ends are included: with 100 shown and a count of 150 the range is 100 to 149, and
    // sample 120 is entry 20 of xs and ys.
    const QPoint range(int(shown), int(count - 1));
    const QVector<double> xs = sourceFilter->getSampleData(ids.at(0), range, false);
    const QVector<double> ys = sourceFilter->getSampleData(ids.at(1), range, false);
    SPending main;
    SPending selection;
    for (qint64 i = shown; i < count; ++i)
    {
        const int k = int(i - shown);
        // If the filter returns fewer values than asked for, the missing ones read as no value and
        // the sample is skipped.
        const double x = xs.value(k, NoSampleValue);
        const double y = ys.value(k, NoSampleValue);
        if (!sourceFilter->getIsSampleVisible(i) || !isDrawable(x) || !isDrawable(y))
            continue;
        const QPointF point((x - s.offsetX) * s.scaleX, (y - s.offsetY) * s.scaleY);
        // Called for drawable points only, so a source with nothing to draw gets no series and no
        // legend entry.
        main.touch(mainSeries(index, s));
        m_MainSampleList[int(index)].append(i);
        main.points.append(point);
        if (sourceFilter->getIsSampleSelected(i))
        {
            selection.touch(selectionSeries(index, s));
            m_SelectSampleList[int(index)].append(i);
            selection.points.append(point);
        }
    }
    main.commit();
    selection.commit();
    // Counts the samples looked at, not those drawn. Skipped ones are not tried again by the next
    // batch; a hidden sample that becomes visible is added by updateDataSourceVisibility.
    m_nShownCountList[int(index)] = count;
    suspendPainting(false);
}

// Brings the rings in line with the filter for one sample, or for all shown ones if sampleIndex is
// negative. First it drops rings, then it adds new ones: with rings 3, 7, 9, sample 7 deselected
// and 5 selected, the list becomes 3, 9 and then 3, 9, 5.
void CScatter2DChart::updateDataSourceSelection(qint64 index, qint64 sampleIndex)
{
    if (index < 0 || index >= getSlotCount())
        return;
    const CAnalyzeItem* analyzeItem = item();
    if (!analyzeItem || index >= analyzeItem->getDataSourceCount())
        return;
    const qint64 shown = m_nShownCountList.at(int(index));
    // A sample not shown yet needs no ring now; its selection is read when it is appended.
    if (sampleIndex >= shown)
        return;
    const CDataFilter* sourceFilter = filter(index);
    if (!sourceFilter)
        return;
    const qint64 first = sampleIndex < 0 ? 0 : sampleIndex;
    const qint64 last = sampleIndex < 0 ? shown - 1 : sampleIndex;
    // Needed for colours and sizes only: ring positions are copied from the main series, where
    // they are already normalised.
    const SStyle s = style(index, false);
    suspendPainting(true);

    const int i = int(index);
    QScatterSeries* main = m_pMainSeriesList.at(i);
    const QVector<QPointF> mainPoints = main ? main->pointsVector() : QVector<QPointF>();
    // Maps a sample to its place in the main series, which cannot be computed because hidden
    // samples leave gaps. A sample missing here has no point to put a ring around.
    QHash<qint64, int> mainPosition;
    for (int p = 0; p < m_MainSampleList.at(i).size(); ++p)
        mainPosition.insert(m_MainSampleList.at(i).at(p), p);

    // Rings of samples in the range that are no longer selected go; kept rings keep their order.
    SPending selection;
    QVector<qint64> kept;
    QVector<QPointF> keptPoints;
    QSet<qint64> ringed;
    const QVector<qint64>& rings = m_SelectSampleList.at(i);
    QScatterSeries* ringSeries = m_pSelectSeriesList.at(i);
    const QVector<QPointF> ringPoints = ringSeries ? ringSeries->pointsVector() : QVector<QPointF>();
    bool removed = false;
    for (int g = 0; g < rings.size(); ++g)
    {
        const qint64 sample = rings.at(g);
        // Rings outside the requested range stay without asking the filter about them.
        if (sample >= first && sample <= last && mainPosition.contains(sample) &&
            !sourceFilter->getIsSampleSelected(sample))
        {
            removed = true;
            continue;
        }
        kept.append(sample);
        keptPoints.append(ringPoints.value(g));
        ringed.insert(sample);
    }
    if (removed)
    {
        selection.touch(ringSeries);
        selection.points = keptPoints;
    }
    // The name rings refers to this very list, so it may be replaced only after the loop above has
    // finished.
    m_SelectSampleList[i] = kept;
    for (qint64 sample = first; sample <= last; ++sample)
    {
        const auto position = mainPosition.constFind(sample);
        if (position == mainPosition.constEnd() || ringed.contains(sample) ||
            !sourceFilter->getIsSampleSelected(sample))
            continue;
        // If no ring was dropped, this is the first change. The points start from keptPoints,
        // which match the kept list entry for entry.
        if (!selection.touched)
        {
            selection.touch(selectionSeries(index, s));
            selection.points = keptPoints;
        }
        m_SelectSampleList[i].append(sample);
        selection.points.append(mainPoints.value(*position));
    }
    selection.commit();
    suspendPainting(false);
}

void CScatter2DChart::updateDataSourceSelection(qint64 index, QVector<qint64> sampleIndices)
{
    // The selection is read from the filter, not from the list, so a pass over all shown samples
    // covers the listed ones.
    Q_UNUSED(sampleIndices);
    updateDataSourceSelection(index, -1);
}

void CScatter2DChart::updateDataSourceVisibility(qint64 index, qint64 sampleIndex)
{
    if (index < 0 || index >= getSlotCount())
        return;
    const CAnalyzeItem* analyzeItem = item();
    if (!analyzeItem || index >= analyzeItem->getDataSourceCount())
        return;
    // The normalisation range depends on which samples are visible.
    if (analyzeItem->getPropertyValueBool("NormalizeX", true) ||
        analyzeItem->getPropertyValueBool("NormalizeY", true))
    {
        // Hiding one outlier can move every normalised point of the slot, so patching single
        // points would not be enough.
        updateDataSourceDisplay(index, true);
        return;
    }
    const int i = int(index);
    const qint64 shown = m_nShownCountList.at(i);
    const CDataFilter* sourceFilter = filter(index);
    const QVector<qint64> ids = analyzeItem->getDataSourcePointer(index)->getDataIdList(0);
    if (sampleIndex >= shown || !sourceFilter || ids.size() != 2)
        return;
    // A negative index means all shown samples, as in updateDataSourceSelection.
    const qint64 first = sampleIndex < 0 ? 0 : sampleIndex;
    const qint64 last = sampleIndex < 0 ? shown - 1 : sampleIndex;
    const SStyle s = style(index, false);
    suspendPainting(true);
    const QPoint range{int(first), int(last)};
    const QVector<double> xs = sourceFilter->getSampleData(ids.at(0), range, false);
    const QVector<double> ys = sourceFilter->getSampleData(ids.at(1), range, false);

    // Points of hidden samples go, in both series; the rest keep their order.
    const auto hidden = [&](qint64 sample) {
        return sample >= first && sample <= last && !sourceFilter->getIsSampleVisible(sample);
    };
    SPending main;
    SPending selection;
    // Samples that still have a point after the hidden ones are dropped. It stops the last loop
    // from adding them twice, and stays empty if the slot has no series yet.
    QSet<qint64> drawn;
    QScatterSeries* mainS = m_pMainSeriesList.at(i);
    if (mainS)
    {
        const QVector<QPointF> points = mainS->pointsVector();
        QVector<qint64> samples;
        QVector<QPointF> keptPoints;
        for (int p = 0; p < m_MainSampleList.at(i).size(); ++p)
        {
            const qint64 sample = m_MainSampleList.at(i).at(p);
            if (hidden(sample))
                continue;
            samples.append(sample);
            keptPoints.append(points.value(p));
            drawn.insert(sample);
        }
        // Equal sizes mean that nothing was hidden, so the series is left alone.
        if (samples.size() != m_MainSampleList.at(i).size())
        {
            main.touch(mainS);
            main.points = keptPoints;
            m_MainSampleList[i] = samples;
        }
    }
    QScatterSeries* ringS = m_pSelectSeriesList.at(i);
    if (ringS)
    {
        const QVector<QPointF> points = ringS->pointsVector();
        QVector<qint64> samples;
        QVector<QPointF> keptPoints;
        for (int g = 0; g < m_SelectSampleList.at(i).size(); ++g)
        {
            const qint64 sample = m_SelectSampleList.at(i).at(g);
            if (hidden(sample))
                continue;
            samples.append(sample);
            keptPoints.append(points.value(g));
        }
        if (samples.size() != m_SelectSampleList.at(i).size())
        {
            // touch() first loads the old points, which are then overwritten; what matters is that
            // the batch is marked for commit().
            selection.touch(ringS);
            selection.points = keptPoints;
            m_SelectSampleList[i] = samples;
        }
    }
    // Samples that became visible go to the end. With 0 to 3 drawn, hiding 1 leaves 0, 2, 3, and
    // showing it again gives 0, 2, 3, 1.
    for (qint64 sample = first; sample <= last; ++sample)
    {
        if (drawn.contains(sample) || !sourceFilter->getIsSampleVisible(sample))
            continue;
        const double x = xs.value(int(sample - first), NoSampleValue);
        const double y = ys.value(int(sample - first), NoSampleValue);
        if (!isDrawable(x) || !isDrawable(y))
            continue;
        // Raw values are correct here, since the method has already returned if either axis is
        // normalised.
        const QPointF point(x, y);
        main.touch(mainSeries(index, s));
        m_MainSampleList[i].append(sample);
        main.points.append(point);
        if (sourceFilter->getIsSampleSelected(sample))
        {
            selection.touch(selectionSeries(index, s));
            m_SelectSampleList[i].append(sample);
            selection.points.append(point);
        }
    }
    main.commit();
    selection.commit();
    // Has to follow the commits, because the fit reads the points from the series and not from the
    // pending lists.
    zoomToFit();
    suspendPainting(false);
}

void CScatter2DChart::updateDataSourceVisibility(qint64 index, QVector<qint64> sampleIndices)
{
    Q_UNUSED(sampleIndices);
    updateDataSourceVisibility(index, -1);
}

void CScatter2DChart::updateLabels()
{
    const CAnalyzeItem* analyzeItem = item();
    QString xLabel = QStringLiteral("X");
    QString yLabel = QStringLiteral("Y");
    QString title;
    if (analyzeItem)
    {
        xLabel = analyzeItem->getPropertyValueString("XLabel", QString());
        yLabel = analyzeItem->getPropertyValueString("YLabel", QString());
        title = analyzeItem->getPropertyValueString("Title", QString());
    }
    // An empty label falls back to the name of the matching data id of source 0, and to plain X or
    // Y if there is none.
    if (xLabel.isEmpty() || yLabel.isEmpty())
    {
        QVector<qint64> ids;
        const CDataFilter* sourceFilter = nullptr;
        if (analyzeItem && analyzeItem->getDataSourceCount() > 0)
        {
            ids = analyzeItem->getDataSourcePointer(0)->getDataIdList(0);
            sourceFilter = filter(0);
        }
        if (xLabel.isEmpty())
            xLabel = sourceFilter && ids.size() > 0 ? sourceFilter->getDataIdName(ids.at(0)) : QStringLiteral("X");
        if (yLabel.isEmpty())
            yLabel = sourceFilter && ids.size() > 1 ? sourceFilter->getDataIdName(ids.at(1)) : QStringLiteral("Y");
    }
    // Built after both labels are settled, y first: labels Time and Speed give "Speed vs. Time".
    if (title.isEmpty())
        title = QStringLiteral("%1 vs. %2").arg(yLabel, xLabel);
    setTitle(title);
    m_pAxisX->setTitleText(xLabel);
    m_pAxisY->setTitleText(yLabel);
}

void CScatter2DChart::SlotAnalyzeItemDataSourceCountChanged(qint64 nId)
{
    // The fallback labels name the data of source 0, which may be another source now.
    if (nId == m_nItemId)
        updateLabels();
}

void CScatter2DChart::SlotAnalyzeItemPropertyParameterChanged(qint64 nId, QString sPropertyName,
                                                              QString sParameterName)
{
    if (nId != m_nItemId || sParameterName != "Value")
        return;
    if (sPropertyName == "NormalizeX" || sPropertyName == "NormalizeY")
    {
        // The scale is built into the stored points, so moving the axes would not do; the slots
        // have to be read again from their filters.
        for (qint64 i = 0; i < getSlotCount(); ++i)
            updateDataSourceDisplay(i, true);
        zoomToFit();
        return;
    }
    if (sPropertyName == "Title" || sPropertyName == "XLabel" || sPropertyName == "YLabel")
    {
        updateLabels();
        return;
    }
    if (sPropertyName == "XMin" || sPropertyName == "XMax" || sPropertyName == "YMin" || sPropertyName == "YMax")
    {
        // Returns at once while m_bBusy is set, as it is when zoomToFit writes these same
        // properties.
        updateAxesRange();
        return;
    }
    if (sPropertyName == "FlipX" || sPropertyName == "FlipY")
    {
        updateDirection(sPropertyName == "FlipX");
        return;
    }
    if (sPropertyName == "XFormat" || sPropertyName == "XDigits" || sPropertyName == "YFormat" ||
        sPropertyName == "YDigits")
    {
        updateLabelFormats();
        return;
    }
    const CAnalyzeItem* analyzeItem = item();
    if (!analyzeItem)
        return;
    if (sPropertyName == "Theme")
    {
        // A theme gives the series its own colours, so they are built anew to get back those of
        // their sources.
        setTheme(QtCharts::QChart::ChartTheme(analyzeItem->getPropertyValueInt("Theme", 0)));
        for (qint64 i = 0; i < analyzeItem->getDataSourceCount(); ++i)
            updateDataSourceDisplay(i, false);
    }
    else if (sPropertyName == "SelectColor")
    {
        // Restyles the rings that exist; later ones read the colour in style(), which uses the
        // same width of 2.
        const QPen pen(analyzeItem->getPropertyValueColor("SelectColor", QColor(Qt::black)), 2, Qt::SolidLine);
        for (QScatterSeries* series : qAsConst(m_pSelectSeriesList))
            if (series)
            {
                series->setPen(pen);
                series->setBrush(QBrush(Qt::NoBrush));
            }
    }
}

void CScatter2DChart::SlotDataSourcePropertyParameterChanged(qint64 nId, qint64 nIndex, QString sPropertyName,
                                                             QString sParameterName)
{
    const CAnalyzeItem* analyzeItem = item();
    // The index must fit both the chart's slots and the item's sources, as it is used on both and
    // their counts can differ.
    if (nId != m_nItemId || sParameterName != "Value" || nIndex < 0 || nIndex >= getSlotCount() || !analyzeItem ||
        nIndex >= analyzeItem->getDataSourceCount())
        return;
    const CDataSource source = analyzeItem->getDataSource(nIndex);
    QScatterSeries* main = m_pMainSeriesList.at(int(nIndex));
    QScatterSeries* ring = m_pSelectSeriesList.at(int(nIndex));
    if (sPropertyName == "MarkerSize")
    {
        // A slot without series needs no update, since style() reads size and colour when one is
        // made.
        const qint64 size = source.getPropertyValueInt("MarkerSize", 999999);
        if (main)
            main->setMarkerSize(qreal(size));
        if (ring)
            ring->setMarkerSize(qreal(size + 6));
    }
    else if (sPropertyName == "Name")
    {
        // An unnamed source shows its index in the legend, such as [2].
        const QString name = source.getPropertyValueString("Name", QString());
        if (main)
            main->setName(name.isEmpty() ? QStringLiteral("[%1]").arg(nIndex) : name);
    }
    else if (sPropertyName == "Color")
    {
        const QColor color = source.getPropertyValueColor("Color", QColor(Qt::black));
        if (main)
        {
            main->setColor(color);
            main->setBrush(QBrush(color));
        }
    }
}

// The signal brings coordinates but no sample, so every slot is searched for points at that place.
// Samples of several sources that lie on top of each other are thus picked together.
void CScatter2DChart::SlotPointClicked(const QPointF& dXY)
{
    const CAnalyzeItem* analyzeItem = item();
    if (!analyzeItem)
        return;
    QVector<CDataFilter*> filters;
    QVector<QVector<qint64>> picked;
    for (qint64 i = getSlotCount() - 1; i >= 0; --i)
    {
        CDataFilter* sourceFilter = filter(i);
        if (!sourceFilter)
            continue;
        // Slots may share a filter. Their samples are gathered in one entry, so that filter gets a
        // single call with all of them instead of a second call that knows only its own slot.
        int entry = filters.indexOf(sourceFilter);
        if (entry < 0)
        {
            filters.append(sourceFilter);
            picked.append(QVector<qint64>());
            entry = filters.size() - 1;
        }
        const QScatterSeries* main = m_pMainSeriesList.at(int(i));
        if (!main)
            continue;
        const QVector<QPointF> points = main->pointsVector();
        const QVector<qint64>& samples = m_MainSampleList.at(int(i));
        // A sample that two slots of one filter draw at the same place is listed once.
        for (int p = 0; p < points.size() && p < samples.size(); ++p)
            if (points.at(p) == dXY && !picked[entry].contains(samples.at(p)))
                picked[entry].append(samples.at(p));
    }
    // Runs after the search is complete, so nothing that a selection change sets off can disturb
    // it. A filter without a match is called too, with an empty list.
    for (int f = 0; f < filters.size(); ++f)
        filters.at(f)->setSampleIsSelected(picked.at(f), -1);
}

void CScatter2DChart::handleMouseDoubleClickEvent(QMouseEvent* event)
{
    Q_UNUSED(event);
    if (CAnalyzeItem* analyzeItem = item())
        analyzeItem->activate();
}

// The scene's way to the activation that handleMouseDoubleClickEvent reaches from the view.
void CScatter2DChart::mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event)
{
    CChart::mouseDoubleClickEvent(event);
    if (CAnalyzeItem* analyzeItem = item())
        analyzeItem->activate();
}

void CScatter2DChart::dragEnterEvent(QGraphicsSceneDragDropEvent* event)
{
    CAnalyzeItem* analyzeItem = item();
    // Only drags of this program's own widgets reach the item.
    if (analyzeItem && event->source() && analyzeItem->dragEnterEvent(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void CScatter2DChart::dropEvent(QGraphicsSceneDragDropEvent* event)
{
    CAnalyzeItem* analyzeItem = item();
    // The source is null for a drag begun in another application, so such a drop is refused here
    // as it is on entering.
    if (!analyzeItem || !event->source())
    {
        event->ignore();
        return;
    }
    analyzeItem->dropEvent(event->mimeData());
}
