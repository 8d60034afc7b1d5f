/*
 * Checks how the scatter chart turns an item's sources and properties into series, axis ranges,
 * ticks and titles. Tests change the item or its filter and then read the chart, because the chart
 * follows both; fitted ranges also flow back from the chart into the item's properties. The
 * expected ranges rest on one rule: a fit adds 5 percent of the span on each side, or half the
 * value's size when the values are equal. Samples that are hidden or have no usable value get no
 * point, so a point's index can differ from its sample's index.
 */
#include "analysis/CAnalysisTest.h"
#include "analysis/item/CScatter2DItem.h"
#include "analysis/widgets/CScatter2DChart.h"
#include "analysis/widgets/CScatter2DWidget.h"

#include <QtCharts/QCategoryAxis>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QScatterSeries>
#include <QtCharts/QValueAxis>

#include <QSignalSpy>

#include <cmath>
#include <limits>

using QtCharts::QScatterSeries;
using QtCharts::QValueAxis;

// A scatter item with its widget of slot 0 built, as a pane shows it.
class ScatterChart : public CAnalysisTest
{
protected:
    // Some tests call this again after clearAnalysis() to start over with a new item, so item and
    // chart pointers taken before that call must not be used afterwards.
    void SetUp() override
    {
        CAnalysisTest::SetUp();
        m_pItem = static_cast<CScatter2DItem*>(AnalyzeItemManager()->createItem(AnalyzeItem_Scatter2D));
        m_pItem->getWidget(0);
        m_pItem->initializeWidget(0);
        m_pChart = static_cast<CScatter2DWidget*>(m_pItem->getWidget(0))->getChart();
    }

    // A source of the first two columns of a new test filter.
    CTestDataFilter* addSource(const QVector<QVector<double>>& columns)
    {
        // At least two columns are needed: data id 1 becomes X and data id 2 becomes Y.
        CTestDataFilter* filter = makeFilter(columns);
        CDataSource source(m_pItem->getId(), filter->getId());
        source.setDataIdList({1, 2}, 0);
        m_pItem->addDataSource(source);
        return filter;
    }
    // A missing series and an empty one both give an empty vector, so tests that care about the
    // difference ask getSeries directly.
    QVector<QPointF> points(qint64 index, bool selection = false) const
    {
        const QScatterSeries* series = m_pChart->getSeries(index, selection);
        return series ? series->pointsVector() : QVector<QPointF>();
    }
    // The fallback of -999 lies far from the ranges expected here, so a missing property fails the
    // comparison.
    double value(const char* key) const { return m_pItem->getPropertyValueDouble(key, -999); }

    CScatter2DItem* m_pItem = nullptr;
    CScatter2DChart* m_pChart = nullptr;
};

TEST_F(ScatterChart, NiceNumbersAreOneTwoOrFiveTimesAPowerOfTen)
{
    // With round set, the leading digits snap by thresholds: 2.7 goes to 2 and 1.4 to 1, but 7
    // goes to 10 although 5 is closer. Without it the result is the next nice number upwards, so
    // 0.27 gives 0.5 and 0.011 gives 0.02, while an exact 2 stays. Zero and negative input have no
    // power of ten and give 0.25.
    const struct
    {
        double value;
        bool round;
        double expected;
    } cases[] = {{0.27, true, 0.2}, {0.27, false, 0.5}, {7.0, true, 10}, {7.0, false, 10}, {1.4, true, 1},
                 {2.0, false, 2},    {0.0, true, 0.25},  {-3, false, 0.25}, {450, true, 500}, {0.011, false, 0.02}};
    for (const auto& c : cases)
        EXPECT_NEAR(CScatter2DChart::getNiceNumber(c.value, c.round), c.expected, 1e-12) << c.value << " " << c.round;
}

TEST_F(ScatterChart, RangesGetAboutFiveRoundTicks)
{
    // The steps fit a fifth of the span made nice: 16.1 / 5 is 3.22 and becomes 5, 250 / 5 is 50
    // and stays. The anchor is the multiple of the step at or below the minimum, so -3.7 with step
    // 5 gives -5.
    const struct
    {
        double min, max, step, anchor;
    } cases[] = {{0, 1, 0.2, 0}, {-3.7, 12.4, 5, -5}, {100, 350, 50, 100}};
    for (const auto& c : cases)
    {
        QValueAxis* axis = m_pChart->getAxisX();
        m_pChart->applyNiceRange(axis, c.min, c.max);
        // The range is kept exactly as given; just the ticks are rounded, so the first tick need
        // not lie on the edge of the plot.
        EXPECT_DOUBLE_EQ(axis->min(), c.min);
        EXPECT_DOUBLE_EQ(axis->max(), c.max);
        EXPECT_NEAR(axis->tickInterval(), c.step, 1e-12) << c.min;
        EXPECT_NEAR(axis->tickAnchor(), c.anchor, 1e-12) << c.min;
    }
}

TEST_F(ScatterChart, TickLabelsAreTheStepsMultiplesInTheAxisFormat)
{
    // Ticks outside the range get no label: from -3.7 with step 5 the anchor -5 is left out and
    // the labels start at 0.
    const struct
    {
        double min, max;
        const char* format;
        QStringList labels;
    } cases[] = {
        // Summed up from -1 in steps of 0.2 the fifth tick would be -5.55E-17.
        {-1, 0, "%.3G", {"-1", "-0.8", "-0.6", "-0.4", "-0.2", "0"}},
        {-1, 0, "%.3E", {"-1.000E+00", "-8.000E-01", "-6.000E-01", "-4.000E-01", "-2.000E-01", "0.000E+00"}},
        {-1.4, -0.1, "%.3G", {"-1.4", "-1.2", "-1", "-0.8", "-0.6", "-0.4", "-0.2"}},
        {-0.35, 0.62, "%.2f", {"-0.20", "0.00", "0.20", "0.40", "0.60"}},
        {-3.7, 12.4, "%.3G", {"0", "5", "10"}},
        {100, 350, "%.3G", {"100", "150", "200", "250", "300", "350"}},
    };
    for (const auto& c : cases)
    {
        QValueAxis* axis = m_pChart->getAxisX();
        // The format is set before the range, so the labels made for the new range already use it.
        axis->setLabelFormat(c.format);
        m_pChart->applyNiceRange(axis, c.min, c.max);
        // The chart hands out its axis as a value axis, but the labels live in the category axis
        // derived from it.
        auto* ticks = qobject_cast<QtCharts::QCategoryAxis*>(axis);
        ASSERT_NE(ticks, nullptr);
        EXPECT_EQ(ticks->categoriesLabels(), c.labels) << c.min << " " << c.format;
        // Each label stands on its tick's value, a whole multiple of the step.
        for (const QString& label : ticks->categoriesLabels())
        {
            // A category's end value is where its label stands. Dividing by the step has to give a
            // whole number, which catches a label placed on a value with a summed-up rounding
            // error.
            const double multiple = ticks->endValue(label) / axis->tickInterval();
            EXPECT_DOUBLE_EQ(multiple, std::round(multiple)) << label.toStdString();
        }
    }
    // A zoom re-steps the ticks and labels them again.
    QValueAxis* axis = m_pChart->getAxisY();
    axis->setLabelFormat("%.3G");
    // The range is set on the axis directly, without applyNiceRange, and the labels still have to
    // follow. In floating point 0.6 / 0.2 comes out just below 3, so a plain floor or ceiling
    // would lose the ticks at both ends.
    axis->setRange(-0.6, 0.6);
    EXPECT_EQ(qobject_cast<QtCharts::QCategoryAxis*>(axis)->categoriesLabels(),
              QStringList({"-0.6", "-0.4", "-0.2", "0", "0.2", "0.4", "0.6"}));
}

TEST_F(ScatterChart, FittingAddsAMarginAndWritesTheRangeIntoTheItem)
{
    // For 2 to 4 the margin is 0.1 on each side. Equal values have no span, so 3 gets 1.5 on each
    // side, -3 likewise by its absolute value, and 0 falls back to 0.5.
    const struct
    {
        QVector<double> xs;
        double min, max;
    } cases[] = {{{2, 3, 4}, 1.9, 4.1}, {{3, 3}, 1.5, 4.5}, {{-3}, -4.5, -1.5}, {{0, 0}, -0.5, 0.5}};
    for (const auto& c : cases)
    {
        // Each row needs a new item, since a source left from the row before would take part in
        // the fit.
        clearAnalysis();
        SetUp();
        addSource({c.xs, QVector<double>(c.xs.size(), 1.0)});
        EXPECT_NEAR(m_pChart->getAxisX()->min(), c.min, 1e-9) << c.xs.first();
        EXPECT_NEAR(m_pChart->getAxisX()->max(), c.max, 1e-9) << c.xs.first();
        EXPECT_NEAR(value("XMin"), c.min, 1e-9);
        EXPECT_NEAR(value("XMax"), c.max, 1e-9);
    }
    // This reads the chart of the last row, -0.5 to 0.5, where a span of 1 gives a step of 0.2.
    EXPECT_NEAR(m_pChart->getAxisX()->tickInterval(), 0.2, 1e-12);
    clearAnalysis();
    SetUp();
    addSource({{2, 4}, {1, 1}});
    // The fitted range is 1.9 to 4.1; a fifth of 2.2 is 0.44, which becomes 0.5.
    EXPECT_NEAR(m_pChart->getAxisX()->tickInterval(), 0.5, 1e-12);
}

TEST_F(ScatterChart, LockedAxesAndChartsWithoutPointsKeepTheirRanges)
{
    m_pItem->setPropertyValue("LockX", true);
    // Without points nothing moves, but the current ranges are written.
    m_pItem->setPropertyValue("XMin", QString("0.125"));
    // The typed 0.125 stays in the item although the locked X axis still begins at 0, so this call
    // does not write a locked axis over the item's value.
    m_pChart->zoomToFit();
    EXPECT_DOUBLE_EQ(m_pChart->getAxisY()->min(), 0);
    EXPECT_DOUBLE_EQ(m_pChart->getAxisY()->max(), 1);
    EXPECT_EQ(m_pItem->getPropertyValueString("XMin", ""), "0.125");

    addSource({{5, 7}, {10, 20}});
    EXPECT_DOUBLE_EQ(m_pChart->getAxisX()->min(), 0);
    EXPECT_DOUBLE_EQ(m_pChart->getAxisX()->max(), 1);
    // Y is not locked and fits 10 to 20 with a margin of 0.5, while X ignores the points at 5 and
    // 7.
    EXPECT_NEAR(m_pChart->getAxisY()->min(), 9.5, 1e-9);
    EXPECT_NEAR(m_pChart->getAxisY()->max(), 20.5, 1e-9);
    // A typed range does not reach a locked axis either.
    m_pItem->setPropertyValue("XMax", QString("3"));
    EXPECT_DOUBLE_EQ(m_pChart->getAxisX()->max(), 1);
}

TEST_F(ScatterChart, AChartOpenedOnAStoredItemShowsItsStoredRangesLockedOrNot)
{
    const struct
    {
        const char* name;
        bool lockX;
    } cases[] = {{"unlocked", false}, {"X locked", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The bytes of an item with a source and ranges of its own, loaded into a new item.
        auto* saved = static_cast<CScatter2DItem*>(AnalyzeItemManager()->createItem(AnalyzeItem_Scatter2D));
        // A fit of these points would give 1.9 to 4.1 and 9 to 31, so the stored ranges set below
        // cannot be mistaken for a fitted result.
        CTestDataFilter* filter = makeFilter({{2, 3, 4}, {10, 20, 30}});
        CDataSource source(saved->getId(), filter->getId());
        source.setDataIdList({1, 2}, 0);
        saved->addDataSource(source);
        saved->setPropertyValue("XMin", QString("-5"));
        saved->setPropertyValue("XMax", QString("5"));
        saved->setPropertyValue("YMin", QString("0"));
        saved->setPropertyValue("YMax", QString("40"));
        saved->setPropertyValue("LockX", c.lockX);
        const QByteArray bytes = saved->saveToByteArray();
        auto* loaded = static_cast<CScatter2DItem*>(AnalyzeItemManager()->createItem(AnalyzeItem_Scatter2D));
        ASSERT_TRUE(loaded->loadFromByteArray(bytes, -1));

        // Shown for the first time: the stored ranges, not those of a new chart, and none is overwritten.
        CScatter2DChart* chart = static_cast<CScatter2DWidget*>(loaded->getWidget(1))->getChart();
        EXPECT_EQ(loaded->getPropertyValueString("XMin", ""), "-5");
        // Initialising draws the stored source and applies the stored ranges, even to a locked
        // axis; the lock holds back later changes.
        loaded->initializeWidget(1);
        EXPECT_EQ(chart->getSeries(0, false)->pointsVector().size(), 3);
        EXPECT_DOUBLE_EQ(chart->getAxisX()->min(), -5);
        EXPECT_DOUBLE_EQ(chart->getAxisX()->max(), 5);
        EXPECT_DOUBLE_EQ(chart->getAxisY()->min(), 0);
        EXPECT_DOUBLE_EQ(chart->getAxisY()->max(), 40);
        EXPECT_DOUBLE_EQ(chart->getAxisX()->tickInterval(), 2);
        EXPECT_EQ(loaded->getPropertyValueString("XMin", ""), "-5");
        EXPECT_EQ(loaded->getPropertyValueString("YMax", ""), "40");
        // A typed range still reaches only an unlocked axis.
        loaded->setPropertyValue("XMax", QString("3"));
        EXPECT_DOUBLE_EQ(chart->getAxisX()->max(), c.lockX ? 5 : 3);
        clearAnalysis();
        // The fixture's own item was cleared as well, so it is built again for the next row and
        // for the teardown.
        SetUp();
    }
}

TEST_F(ScatterChart, RemovingASourceFitsTheRestOrShowsTheRangeOfAChartWithoutPoints)
{
    // The range of a chart without points is read here, before a source is added, so the test does
    // not fix its numbers.
    const double emptyMin = m_pChart->getAxisX()->min();
    const double emptyMax = m_pChart->getAxisX()->max();
    const double emptyStep = m_pChart->getAxisX()->tickInterval();
    addSource({{2, 4}, {10, 20}});
    addSource({{100, 200}, {1000, 2000}});
    // X now spans 2 to 200, and 5 percent of 198 is 9.9.
    ASSERT_NEAR(m_pChart->getAxisX()->max(), 209.9, 1e-9);

    // The second source goes: the axes hold the first one's points.
    m_pItem->removeDataSource(1);
    // The slots shrink with the sources, so the remaining source stays at index 0 and can be
    // removed by it below.
    EXPECT_EQ(m_pChart->getSlotCount(), 1);
    EXPECT_NEAR(m_pChart->getAxisX()->min(), 1.9, 1e-9);
    EXPECT_NEAR(m_pChart->getAxisX()->max(), 4.1, 1e-9);
    EXPECT_NEAR(m_pChart->getAxisY()->max(), 20.5, 1e-9);
    EXPECT_NEAR(value("XMax"), 4.1, 1e-9);

    // With a locked Y axis the last one goes: X shows the range of a new chart, Y stays.
    m_pItem->setPropertyValue("LockY", true);
    m_pItem->removeDataSource(0);
    EXPECT_EQ(m_pChart->getSlotCount(), 0);
    // The comparison is exact because the range of an empty chart is restored as it was, not
    // computed from data.
    EXPECT_EQ(m_pChart->getAxisX()->min(), emptyMin);
    EXPECT_EQ(m_pChart->getAxisX()->max(), emptyMax);
    EXPECT_EQ(m_pChart->getAxisX()->tickInterval(), emptyStep);
    EXPECT_EQ(value("XMin"), emptyMin);
    EXPECT_EQ(value("XMax"), emptyMax);
    EXPECT_NEAR(m_pChart->getAxisY()->max(), 20.5, 1e-9);
}

TEST_F(ScatterChart, TypedRangesApplyOnlyWhenTheyAreNumbersInOrder)
{
    // The new chart shows 0 to 1, so -2 is a valid minimum before the new maximum is typed.
    m_pItem->setPropertyValue("XMin", QString("-2"));
    m_pItem->setPropertyValue("XMax", QString("8"));
    EXPECT_DOUBLE_EQ(m_pChart->getAxisX()->min(), -2);
    EXPECT_DOUBLE_EQ(m_pChart->getAxisX()->max(), 8);
    EXPECT_NEAR(m_pChart->getAxisX()->tickInterval(), 2, 1e-12);
    // A refused text leaves the axis as it was: "abc" is no number, "inf" is not finite, and 9
    // would put the minimum above the maximum of 8.
    m_pItem->setPropertyValue("XMin", QString("abc"));
    EXPECT_DOUBLE_EQ(m_pChart->getAxisX()->min(), -2);
    m_pItem->setPropertyValue("XMax", QString("inf"));
    EXPECT_DOUBLE_EQ(m_pChart->getAxisX()->max(), 8);
    m_pItem->setPropertyValue("XMin", QString("9"));
    EXPECT_DOUBLE_EQ(m_pChart->getAxisX()->min(), -2);
    EXPECT_DOUBLE_EQ(m_pChart->getAxisX()->max(), 8);
}

TEST_F(ScatterChart, LabelFormatsDirectionsAndTitlesFollowTheItem)
{
    // The format property selects the letter and the digits property the precision. An empty
    // format falls back to the general form, the same as "0".
    const struct
    {
        const char* format;
        const char* digits;
        const char* expected;
    } cases[] = {{"0", "3", "%.3G"}, {"1", "3", "%.3f"}, {"2", "3", "%.3E"}, {"", "5", "%.5G"}};
    for (const auto& c : cases)
    {
        m_pItem->setPropertyValue("XFormat", QString(c.format));
        m_pItem->setPropertyValue("XDigits", QString(c.digits));
        EXPECT_EQ(m_pChart->getAxisX()->labelFormat(), c.expected) << c.format;
    }
    EXPECT_EQ(m_pChart->getAxisY()->labelFormat(), "%.3G");
    m_pItem->setPropertyValue("FlipY", true);
    EXPECT_TRUE(m_pChart->getAxisY()->isReverse());
    EXPECT_FALSE(m_pChart->getAxisX()->isReverse());

    CTestDataFilter* filter = makeFilter({{1}, {2}});
    // The names are set before the source is added, so they are there when the chart makes its
    // titles.
    filter->m_Names = {{1, "Mach"}, {2, "Cp"}};
    CDataSource source(m_pItem->getId(), filter->getId());
    source.setDataIdList({1, 2}, 0);
    m_pItem->addDataSource(source);
    EXPECT_EQ(m_pChart->title(), "Cp vs. Mach");
    EXPECT_EQ(m_pChart->getAxisX()->titleText(), "Mach");
    // A label typed into the item takes the place of the data's name, in the axis title as well as
    // in the chart title built from both axes.
    m_pItem->setPropertyValue("YLabel", QString("Pressure"));
    EXPECT_EQ(m_pChart->title(), "Pressure vs. Mach");
    m_pItem->setPropertyValue("Title", QString("Wing"));
    EXPECT_EQ(m_pChart->title(), "Wing");
    // A title of its own replaces the combined one but leaves the axis titles alone.
    EXPECT_EQ(m_pChart->getAxisY()->titleText(), "Pressure");
}

TEST_F(ScatterChart, OnlyVisibleSamplesWithValuesBecomePoints)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const double largest = std::numeric_limits<double>::max();
    CTestDataFilter* filter =
        addSource({{1, 2, 3, 999999, nan, inf, largest, 4}, {10, 20, 30, 40, 50, 60, 70, -inf}});
    // The other five samples are skipped because one coordinate is not usable: 999999, NaN, an
    // infinity or the largest double. The last of these is finite, so a test for finite values
    // alone would let it through.
    EXPECT_EQ(m_pChart->getPointSamples(0, false), QVector<qint64>({0, 1, 2}));
    // The count covers the samples that were examined, not the points drawn from them.
    EXPECT_EQ(m_pChart->getShownSampleCount(0), 8);
    // The diverged values leave the fit finite.
    EXPECT_NEAR(m_pChart->getAxisX()->min(), 0.9, 1e-9);
    EXPECT_NEAR(m_pChart->getAxisY()->max(), 31, 1e-9);
    EXPECT_TRUE(std::isfinite(m_pChart->getAxisX()->tickInterval()));

    filter->setSubSampleFilter({0, 2}, false);
    // The filter names the samples to keep, so sample 1 disappears and point 1 now belongs to
    // sample 2.
    EXPECT_EQ(m_pChart->getPointSamples(0, false), QVector<qint64>({0, 2}));
    EXPECT_EQ(points(0), QVector<QPointF>({{1, 10}, {3, 30}}));
    // Hiding refits the axes.
    EXPECT_NEAR(m_pChart->getAxisY()->min(), 9, 1e-9);

    // A source with one data id draws nothing and examines nothing.
    CDataSource single(m_pItem->getId(), filter->getId());
    // One id gives no pair of X and Y. The source still takes up slot 1, but its series is null.
    single.setDataIdList({1}, 0);
    m_pItem->addDataSource(single);
    EXPECT_EQ(m_pChart->getSeries(1, false), nullptr);
    EXPECT_EQ(m_pChart->getShownSampleCount(1), 0);
}

TEST_F(ScatterChart, ClickingAPointSelectsItsSampleAndClearsTheOtherFilters)
{
    CTestDataFilter* filter = addSource({{1, 2, 3}, {10, 20, 30}});
    // Hiding sample 1 makes point 1 stand for sample 2, so a click that confused the two indexes
    // would select the wrong sample.
    filter->setSubSampleFilter({0, 2}, false);
    CTestDataFilter* other = addSource({{5}, {5}});
    other->setSampleIsSelected({0}, 99);
    // The other source needs a ring beforehand, or its absence after the click would prove
    // nothing.
    ASSERT_EQ(points(1, true).size(), 1);
    QSignalSpy selected(filter, &CDataFilter::SignalSampleSelected);

    emit m_pChart->getSeries(0, false)->clicked(points(0).at(1));
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected.at(0).at(1).value<QVector<qint64>>(), QVector<qint64>({2}));
    EXPECT_EQ(selected.at(0).at(2).toLongLong(), -1);
    EXPECT_TRUE(filter->getIsSampleSelected(2));
    EXPECT_FALSE(filter->getIsSampleSelected(1));
    EXPECT_FALSE(other->getIsSampleSelected(0));

    // The ring: selection colour outline, no fill, six units larger, no legend entry.
    const QScatterSeries* ring = m_pChart->getSeries(0, true);
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(m_pChart->getPointSamples(0, true), QVector<qint64>({2}));
    EXPECT_EQ(points(0, true), QVector<QPointF>({{3, 30}}));
    // The ring is six units larger than the marker, here 7 + 6, and below 10 + 6 gives 16.
    EXPECT_DOUBLE_EQ(ring->markerSize(), 13);
    EXPECT_EQ(ring->pen().color(), QColor(Qt::red));
    EXPECT_EQ(ring->brush().style(), Qt::NoBrush);
    // The legend takes a non-const series, hence the cast; the series is not changed.
    for (QtCharts::QLegendMarker* marker : m_pChart->legend()->markers(const_cast<QScatterSeries*>(ring)))
        EXPECT_FALSE(marker->isVisible());
    EXPECT_EQ(points(1, true).size(), 0);

    // Clicking the ring selects the same sample; marker sizes follow the source.
    emit m_pChart->getSeries(0, true)->clicked(points(0, true).at(0));
    EXPECT_EQ(m_pChart->getPointSamples(0, true), QVector<qint64>({2}));
    m_pItem->getDataSourcePointer(0)->setPropertyValue("MarkerSize", qint64(10));
    EXPECT_DOUBLE_EQ(m_pChart->getSeries(0, false)->markerSize(), 10);
    EXPECT_DOUBLE_EQ(m_pChart->getSeries(0, true)->markerSize(), 16);
    // Selection never moves the axes.
    const double min = m_pChart->getAxisX()->min();
    filter->setSampleIsSelected({0, 2}, 99);
    // Sample 2 was already selected and sample 0 is added behind it, so the ring's points follow
    // the order of selection and not the sample numbers.
    EXPECT_EQ(m_pChart->getPointSamples(0, true), QVector<qint64>({2, 0}));
    EXPECT_DOUBLE_EQ(m_pChart->getAxisX()->min(), min);
}

TEST_F(ScatterChart, ASmallerCountRebuildsAndAllHiddenSamplesGetNoRings)
{
    QVector<double> xs;
    for (int i = 0; i < 10; ++i)
        xs.append(i);
    CTestDataFilter* filter = addSource({xs, xs});
    ASSERT_EQ(points(0).size(), 10);
    filter->setSamples(filter->m_nDataIds, {{1, {0, 1, 2, 3}}, {2, {0, 1, 2, 3}}}, 4);
    // The chart is told the new count by hand. Four is fewer than the ten it has examined, so
    // points already drawn have to go; adding to them would keep samples that no longer exist.
    m_pChart->updateDataSourceSampleCount(0, 4);
    EXPECT_EQ(m_pChart->getShownSampleCount(0), 4);
    EXPECT_EQ(m_pChart->getPointSamples(0, false), QVector<qint64>({0, 1, 2, 3}));
    // The remaining values run from 0 to 3, and the margin is 0.15.
    EXPECT_NEAR(m_pChart->getAxisX()->max(), 3.15, 1e-9);

    // No sample has the index -1, so this hides them all, unlike an ordinary list of samples to
    // keep.
    filter->setSubSampleFilter({-1}, false);
    EXPECT_TRUE(points(0).isEmpty());
    filter->setSampleIsSelected({0, 1, 2, 3}, 99);
    m_pChart->updateDataSourceSelection(0, -1);
    // Hidden samples stay selected in the filter, but with no points to ring the selection series
    // is not there at all.
    EXPECT_EQ(m_pChart->getSeries(0, true), nullptr);
}

TEST_F(ScatterChart, NormalisationMapsEachSourceOntoTheUnitRange)
{
    // X is mapped by (value - 2) / 4, so 2, 4 and 6 become 0, 0.5 and 1. The Y values have a span
    // of zero, which cannot be divided by, so they keep their 5.
    addSource({{2, 4, 6}, {5, 5, 5}});
    m_pItem->setPropertyValue("NormalizeX", true);
    m_pItem->setPropertyValue("NormalizeY", true);
    // Equal Y values are drawn unscaled.
    EXPECT_EQ(points(0), QVector<QPointF>({{0, 5}, {0.5, 5}, {1, 5}}));
    // The fit works on the drawn values: X spans 0 to 1 with a margin of 0.05, and the equal Y
    // values get half of 5 on each side.
    EXPECT_NEAR(m_pChart->getAxisX()->min(), -0.05, 1e-9);
    EXPECT_NEAR(m_pChart->getAxisY()->min(), 2.5, 1e-9);
}
