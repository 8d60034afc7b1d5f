// The computational line filter: sampling, time codes, seeding from a
// surface, holes and ranges, selection across a resampling, bytes, the
// reactions to property edits and the point cloud it draws.

#include "analysis/filter/CLineFilterFixture.h"

#include "analysis/filter/CCoordinateLineDataFilter.h"
#include "selection/CPointCloudSelectable.h"
#include "selection/CSurfaceSelectable.h"

#include <QSignalSpy>

namespace
{
class CoordinateLineDataFilterTest : public CLineFilterFixture
{
protected:
    // A filter for the block made as loading does.
    CCoordinateLineDataFilter* lineOf(const CTestItem* item)
    {
        // The first argument is the view the fixture registers its simulation in. The filter needs
        // no addDataFilter call: the manager test below saves one made here and finds it in the
        // list.
        return new CCoordinateLineDataFilter(1, simulation(), item->getId(), true);
    }
    // The i of each sample.
    static QVector<qint64> iList(const CCoordinateLineDataFilter* filter)
    {
        QVector<qint64> list;
        for (const IVector3D& p : filter->getSamplePositionList())
            list.append(p.i);
        return list;
    }
    // Both ends are included, and a first value above the last gives an empty list. The step must
    // be positive, or the loop would not advance.
    static QVector<qint64> range(qint64 first, qint64 last, qint64 step = 1)
    {
        QVector<qint64> list;
        for (qint64 value = first; value <= last; value += step)
            list.append(value);
        return list;
    }
    static bool shown(const CCoordinateLineDataFilter* filter, const char* name)
    {
        return filter->getDataProperty(name).getIsVisible();
    }
    // Null when the id is unknown or belongs to another kind of selectable, so a caller has to
    // check the result before using it.
    CPointCloudSelectable* cloudOf(const CCoordinateLineDataFilter* filter) const
    {
        return dynamic_cast<CPointCloudSelectable*>(
            SelectableManager()->getSelectable(-1, -1, filter->getDisplaySelectableId()));
    }
};
} // namespace

TEST_F(CoordinateLineDataFilterTest, DefaultSheetSamplesTheFirstILineWithCoordinatesIndicesAndVariables)
{
    // The three sizes differ, so a line taken along the wrong axis would show up in the sample
    // count.
    CTestItem* block = addBlock(IVector3D(57, 33, 9));
    // P packs the node into one number, which tells from a single value which node was read: (5,
    // 1, 1) gives 50000 + 100 + 1 = 50101.
    const qint64 p = addField(block, "P", [](qint64 i, qint64 j, qint64 k) { return 10000.0 * i + 100 * j + k; });
    CCoordinateLineDataFilter* filter = lineOf(block);

    EXPECT_EQ(filter->getType(), DataFilterType_ComputationalLine);
    EXPECT_EQ(iList(filter), range(1, 57));
    EXPECT_EQ(filter->getSamplePositionList().last(), IVector3D(57, 1, 1));
    // Ids and names run in parallel. Negative ids are the columns worked out from the node, the
    // variable has its own positive id, and 999999 is the text column at the end.
    EXPECT_EQ(filter->getDataIdList(), QVector<qint64>({-5, -6, -7, -2, -3, -4, p, 999999}));
    EXPECT_EQ(filter->getDataIdNameList(), QStringList({"X", "Y", "Z", "I", "J", "K", "P", "Filter Type"}));
    EXPECT_FALSE(filter->isDataIdNumber(999999));
    EXPECT_TRUE(filter->isDataIdNumber(-5));
    EXPECT_EQ(filter->getPropertyValueString("TotalSamples", ""), "57");
    EXPECT_EQ(filter->getPropertyValueString("ItemName", ""), block->getFullName());
    EXPECT_EQ(filter->getDataProperty("IRangeSpin").getText(), "I [57]");
    EXPECT_EQ(filter->getPropertyValueQPointF("IRangeSlider", QPointF()), QPointF(1, 57));
    // One time code: the time properties are never shown.
    EXPECT_TRUE(filter->getDataProperty("BindToCurrentTime").getParameterBool("IsHiddenData", false));

    // Values of sample 4 (i = 5) one by one and as ranges.
    EXPECT_EQ(filter->getSampleData(4, -5), 50.0);
    // Samples count from 0 and nodes from 1, so sample 4 is node (5, 1, 1); its Y is 100 * 1 and
    // its Z is 1000 * 1.
    EXPECT_EQ(filter->getSampleData(4, -6), 100.0);
    EXPECT_EQ(filter->getSampleData(4, -7), 1000.0);
    EXPECT_EQ(filter->getSampleData(4, -2), 5.0);
    EXPECT_EQ(filter->getSampleData(4, p), 50101.0);
    EXPECT_EQ(filter->getSampleData(4, 999999), 0.0);
    EXPECT_EQ(filter->getSampleData(4, -1), 999999.0);
    EXPECT_EQ(filter->getSampleData(200, -2), -1.0);
    // The point holds the first and last sample index, both included: samples 2 to 4 are i = 3, 4
    // and 5. An id that is not in the sheet gives an empty list rather than a row of "no value"
    // entries.
    EXPECT_EQ(filter->getSampleData(p, QPoint(2, 4), false), QVector<double>({30101, 40101, 50101}));
    EXPECT_EQ(filter->getSampleData(-6, QPoint(0, 1), false), QVector<double>({100, 100}));
    EXPECT_TRUE(filter->getSampleData(-1, QPoint(0, 1), false).isEmpty());
}

TEST_F(CoordinateLineDataFilterTest, RangeSkipAndStoredValuesAreClampedToTheBlock)
{
    CTestItem* block = addBlock(IVector3D(12, 3, 2));
    CCoordinateLineDataFilter* filter = lineOf(block);
    struct SCase
    {
        qint64 skip;
        QPointF range;
        QVector<qint64> expected;
    };
    // The skip is a step counted from the start of the range, not from node 1: a step of 2 gives
    // 1, 3, 5, 7, 9 from 1 but 2, 4, 6, 8, 10 from 2. In the first case the end, 10, is not hit
    // and so is not sampled.
    const QVector<SCase> cases{
        {2, {1, 10}, {1, 3, 5, 7, 9}},
        {2, {2, 10}, {2, 4, 6, 8, 10}},
        {1, {5, 99}, range(5, 12)}, // the end is lowered to the dimension
        {1, {9, 4}, {4}},           // a start above the end becomes the end
        {0, {1, 4}, {1, 2, 3, 4}},  // a skip of 0 reads as 1
        {-3, {1, 3}, {1, 2, 3}},    // so does a negative one
        {1, {-5, 2}, {1, 2}},       // a start below 1 is raised to 1
        {1, {-5, -1}, {}},          // an end below 1 gives no sample
    };
    // The cases share one filter, so each sets both the skip and the range; nothing is left over
    // from the case before when the samples are compared.
    for (const SCase& c : cases) {
        filter->setPropertyValue("ISkipValue", c.skip);
        filter->setPropertyValue("IRangeSlider", c.range);
        EXPECT_EQ(iList(filter), c.expected) << c.skip << " " << c.range.x() << " " << c.range.y();
        EXPECT_EQ(filter->getSampleCount(), c.expected.size());
    }

    // Fixed indices below 1 read as 1 as well.
    filter->setPropertyValue("IRangeSlider", QPointF(1, 2));
    filter->setPropertyValue("JValue", 0);
    filter->setPropertyValue("KValue", -7);
    EXPECT_EQ(filter->getSamplePositionList(), QVector<IVector3D>({IVector3D(1, 1, 1), IVector3D(2, 1, 1)}));
}

TEST_F(CoordinateLineDataFilterTest, RangePairsHoldEqualValuesAndSampleAgain)
{
    // Even the smallest size is 4, so the ranges 2 to 3 and 1 to 2 fit in every direction and no
    // clamping disturbs the comparison.
    CTestItem* block = addBlock(IVector3D(6, 5, 4));
    CCoordinateLineDataFilter* filter = lineOf(block);
    for (int d = 0; d < 3; ++d) {
        // The letter picks the property names and d the direction, 0 for I, 1 for J and 2 for K.
        // The same d indexes the sample position further down.
        const QString letter = QString("IJK").mid(d, 1);
        filter->setPropertyValue("LineDirection", d);
        filter->setPropertyValue(letter + "RangeSlider", QPointF(2, 3));
        EXPECT_EQ(filter->getPropertyValueQPointF(letter + "RangeSpin", QPointF()), QPointF(2, 3)) << d;
        // The slider was written and the spin box read above; now it goes the other way, so the
        // link is tested from both sides. The last write, 1 to 2, must also reach the samples,
        // whose second one then has index 2 in direction d.
        filter->setPropertyValue(letter + "RangeSpin", QPointF(1, 2));
        EXPECT_EQ(filter->getPropertyValueQPointF(letter + "RangeSlider", QPointF()), QPointF(1, 2)) << d;
        ASSERT_EQ(filter->getSampleCount(), 2) << d;
        EXPECT_EQ(filter->getSamplePositionList().at(1)[d], 2) << d;
    }
}

TEST_F(CoordinateLineDataFilterTest, TimeIndicesGiveTimeMajorSamplesAndLeadingTimeIds)
{
    for (int t = 1; t <= 5; ++t)
        sim()->addTimeCode(100.0 * t, 10 * t);
    CTestItem* block = addBlock(IVector3D(3, 2, 2));
    CCoordinateLineDataFilter* filter = lineOf(block);
    // With several time codes three time columns come before X. Further down, sample 3 reads 3 in
    // column -8, 30 in -9 and 300 in -10: the index of its time code and the two numbers given to
    // addTimeCode.
    EXPECT_EQ(filter->getDataIdList().mid(0, 4), QVector<qint64>({-8, -9, -10, -5}));
    EXPECT_FALSE(filter->getDataProperty("TimeIndexMax").getParameterBool("IsHiddenData", false));
    EXPECT_EQ(filter->getPropertyValueInt("TimeIndexMax", 0), 5);

    // Unbinding shows the indices; start 2 to end 4 gives three codes, time code by time code.
    EXPECT_FALSE(shown(filter, "TimeIndexMin"));
    // The indices are set while the filter is still bound and does not show them. They are kept,
    // and take effect once the binding is switched off.
    filter->setPropertyValue("TimeIndexMax", 4);
    filter->setPropertyValue("TimeIndexMin", 2);
    filter->setPropertyValue("BindToCurrentTime", false);
    EXPECT_TRUE(shown(filter, "TimeIndexMin"));
    EXPECT_TRUE(shown(filter, "TimeIndexMax"));
    EXPECT_EQ(filter->getTimeCodeList(), QVector<double>({200, 300, 400}));
    // Three time codes times three nodes. The node runs fastest, so a sample index is 3 * time
    // position + node position, and sample 3 is the first node at the second code, 300.
    ASSERT_EQ(filter->getSampleCount(), 9);
    EXPECT_EQ(iList(filter), QVector<qint64>({1, 2, 3, 1, 2, 3, 1, 2, 3}));
    EXPECT_EQ(filter->getAllSampleData(-10, false), QVector<double>({200, 200, 200, 300, 300, 300, 400, 400, 400}));
    EXPECT_EQ(filter->getSampleData(3, -9), 30.0);
    EXPECT_EQ(filter->getSampleData(3, -8), 3.0);
    // Each index bounds the other's spin box.
    EXPECT_EQ(filter->getDataProperty("TimeIndexMax").getParameterQPoint("Range", QPoint()), QPoint(2, 5));
    // The bounds are for the editor: the maximum may go from the present start, 2, to the last
    // code, 5, and the minimum from 1 to the present end, 4. setPropertyValue is not held to them,
    // as the end of 2 below the start of 3 shows next.
    EXPECT_EQ(filter->getDataProperty("TimeIndexMin").getParameterQPoint("Range", QPoint()), QPoint(1, 4));

    // A start above the end gives nothing; an end past the codes is clamped to the last one.
    filter->setPropertyValue("TimeIndexMin", 3);
    filter->setPropertyValue("TimeIndexMax", 2);
    // This differs from the node ranges, where a start above the end becomes the end and still
    // gives one sample.
    EXPECT_EQ(filter->getSampleCount(), 0);
    filter->setPropertyValue("TimeIndexMax", 999999);
    EXPECT_EQ(filter->getTimeCodeList(), QVector<double>({300, 400, 500}));

    // Fewer codes after a refresh: the list follows them without repeating the last.
    sim()->clearTimeCodes();
    sim()->addTimeCode(100.0, 10);
    sim()->addTimeCode(200.0, 20);
    // The start is still 3 and the end 999999 while just two codes are left. Both fall back to
    // index 2, which gives the code 200 once.
    filter->updateBaseSamples();
    EXPECT_EQ(filter->getTimeCodeList(), QVector<double>({200}));
}

TEST_F(CoordinateLineDataFilterTest, ASurfaceSeedsTheLineAndItsRanges)
{
    CTestItem* block = addBlock(IVector3D(40, 40, 9));
    auto* surface = new CSurfaceSelectable(3, simulation(), 1, block->getId(), Direction_K, 5, IVector3D(1, 1, 5),
                                           IVector3D(40, 40, 5), true);
    // The filter is given just the id of the surface; its item, view, directions, fixed indices
    // and ranges are all taken from there.
    auto* filter = new CCoordinateLineDataFilter(surface->getSelectableId(), true);

    EXPECT_EQ(filter->getItemId(), block->getId());
    EXPECT_EQ(filter->getViewId(), 1);
    EXPECT_EQ(filter->getPropertyValueInt("LineDirection", -1), 1);
    EXPECT_EQ(filter->getPropertyValueInt("RangeDirection", -1), 2);
    EXPECT_EQ(filter->getPropertyValueInt("KValue", -1), 5);
    EXPECT_EQ(filter->getPropertyValueInt("JValue", -1), 1);
    EXPECT_EQ(filter->getPropertyValueInt("IValue", -1), 20);
    EXPECT_EQ(filter->getPropertyValueQPointF("JRangeSlider", QPointF()), QPointF(1, 40));
    EXPECT_TRUE(shown(filter, "IValue"));
    EXPECT_FALSE(shown(filter, "JValue"));
    EXPECT_TRUE(shown(filter, "JRangeSpin"));
    EXPECT_FALSE(shown(filter, "IRangeSpin"));
    ASSERT_EQ(filter->getSampleCount(), 40);
    EXPECT_EQ(filter->getSamplePositionList().first(), IVector3D(20, 1, 5));
    EXPECT_EQ(filter->getSamplePositionList().last(), IVector3D(20, 40, 5));
    // No property is made up for the seeded display name.
    EXPECT_EQ(filter->getDataPropertyCopy("DisplayName").getName(), QString());
}

TEST_F(CoordinateLineDataFilterTest, VisibilityFollowsTheModeAndLineDirection)
{
    CTestItem* block = addBlock(IVector3D(4, 4, 4));
    CCoordinateLineDataFilter* filter = lineOf(block);
    // Direction 1 is J. The line runs over J, so its range and skip are shown and its fixed value
    // is hidden; for I, which is held fixed, it is the reverse.
    filter->setPropertyValue("LineDirection", 1);
    EXPECT_TRUE(shown(filter, "IValue"));
    EXPECT_FALSE(shown(filter, "JValue"));
    for (const char* name : {"JRangeSpin", "JRangeSlider", "JSkipValue"})
        EXPECT_TRUE(shown(filter, name)) << name;
    for (const char* name : {"IRangeSpin", "IRangeSlider", "ISkipValue"})
        EXPECT_FALSE(shown(filter, name)) << name;
    EXPECT_EQ(filter->getSamplePositionList().last(), IVector3D(1, 4, 1));

    // With 0 the filter samples a single node instead of a line. All three indices are then fixed
    // values and shown, and the properties that describe a line are hidden.
    filter->setPropertyValue("SampleOn", 0);
    for (const char* name : {"IValue", "JValue", "KValue"})
        EXPECT_TRUE(shown(filter, name)) << name;
    for (const char* name : {"LineDirection", "JRangeSpin", "JRangeSlider", "JSkipValue"})
        EXPECT_FALSE(shown(filter, name)) << name;
    EXPECT_EQ(filter->getSampleCount(), 1);
}

TEST_F(CoordinateLineDataFilterTest, HolesAndRangeFiltersHideSamplesWithoutResampling)
{
    CTestItem* block = addBlock(IVector3D(6, 2, 1));
    addField(
        block, "Hole", [](qint64 i, qint64, qint64) { return i == 2   ? 0.0
                                                             : i == 3 ? 2.0
                                                                      : 1.0; }, true);
    // The last node gets 999999, the "no value" number, so that it can be told apart below from a
    // value that is merely outside the range.
    const qint64 v = addField(block, "V", [](qint64 i, qint64, qint64) { return i == 6 ? 999999.0 : double(i); });
    CCoordinateLineDataFilter* filter = lineOf(block);
    // Sample n is i = n + 1. The hole values 0 at i = 2 and 2 at i = 3 both hide their sample,
    // while the nodes with 1 stay, which leaves four of six.
    EXPECT_EQ(filter->getVisibleSampleList(), QVector<qint64>({0, 3, 4, 5}));
    EXPECT_EQ(filter->getPropertyValueString("RemainingSamples", ""), "4");

    // The spy is made after the first sampling, so it counts just what the edit of the property
    // causes. The count of 0 shows that hiding is decided on the samples already there.
    QSignalSpy data(filter, &CDataFilter::SignalSampleDataChanged);
    filter->setPropertyValue("IgnoreHoles", false);
    EXPECT_EQ(filter->getVisibleSampleList(), range(0, 5));
    EXPECT_EQ(filter->getPropertyValueString("TotalSamples", ""), "6");
    EXPECT_EQ(data.count(), 0);

    // A range also hides "no value".
    filter->setRangeFilter(v, QPointF(2, 10));
    // The range 2 to 10 keeps i = 2 to 5. Sample 0 drops out with its value of 1, and sample 5
    // because it has no value.
    EXPECT_EQ(filter->getVisibleSampleList(), QVector<qint64>({1, 2, 3, 4}));

    // A sub-sample list with no index that exists leaves nothing visible, so all six samples count
    // as excluded.
    filter->setSubSampleFilter({-1}, false);
    EXPECT_TRUE(filter->getVisibleSampleList().isEmpty());
    EXPECT_EQ(filter->getPropertyValueString("ExcludedSamples", ""), "6");
}

TEST_F(CoordinateLineDataFilterTest, SelectionFollowsPositionsAcrossAResampling)
{
    CTestItem* block = addBlock(IVector3D(12, 2, 1));
    CCoordinateLineDataFilter* filter = lineOf(block);
    filter->setPropertyValue("IRangeSlider", QPointF(5, 10));
    // The sample index -1 stands for all samples, here the six from i = 5 to 10.
    filter->setSampleIsSelected(-1, true, -1);
    filter->setPropertyValue("IRangeSlider", QPointF(1, 10));
    ASSERT_EQ(filter->getSampleCount(), 10);
    // The selection is carried over by node, not by index. Nodes 5 to 10 were samples 0 to 5 and
    // are samples 4 to 9 now that the line starts at 1; the four new ones in front are not
    // selected.
    EXPECT_EQ(filter->getSelectedVisibleSampleList(), range(4, 9));
    EXPECT_EQ(filter->getSampleIndex(IVector3D(5, 1, 1), -1), 4);
    // J = 2 is a node of the block but not of this line, so the search gives -1.
    EXPECT_EQ(filter->getSampleIndex(IVector3D(5, 2, 1), -1), -1);
}

TEST_F(CoordinateLineDataFilterTest, BytesKeepTheSheetAndRangesOfVariablesFoundAgain)
{
    CTestItem* block = addBlock(IVector3D(8, 2, 1));
    const qint64 v = addField(block, "V", [](qint64 i, qint64, qint64) { return double(i); });
    CCoordinateLineDataFilter* filter = lineOf(block);
    filter->setPropertyValue("IRangeSlider", QPointF(2, 7));
    filter->setRangeFilter(v, QPointF(3, 5));
    filter->setRangeFilter(-2, QPointF(4, 8));
    const QByteArray bytes = filter->saveToByteArray();

    auto* loaded = lineOf(block);
    ASSERT_TRUE(loaded->loadFromByteArray(bytes, 1.0));
    EXPECT_EQ(loaded->getRangeFilterDataIdList(), QVector<qint64>({v, -2}));
    EXPECT_EQ(iList(loaded), range(2, 7));
    EXPECT_EQ(loaded->getVisibleSampleList(), QVector<qint64>({2, 3}));
    EXPECT_EQ(loaded->convertByteArrayToDataId(loaded->convertDataIdToByteArray(999999)), 999999);

    // Damaged base bytes leave the filter as it was.
    EXPECT_FALSE(loaded->loadFromByteArray(bytes.left(12), 1.0));
    EXPECT_EQ(loaded->getSampleCount(), 6);

    // The variable gone: its range filter goes, the others stay.
    VariableManager()->removeVariable(v);
    auto* again = lineOf(block);
    ASSERT_TRUE(again->loadFromByteArray(bytes, 1.0));
    EXPECT_EQ(again->getRangeFilterDataIdList(), QVector<qint64>({-2}));
    EXPECT_EQ(again->getVisibleSampleList(), QVector<qint64>({2, 3, 4, 5}));
}

TEST_F(CoordinateLineDataFilterTest, TheManagerRemakesASavedLineOfAnItem)
{
    CTestItem* block = addBlock(IVector3D(5, 2, 1));
    block->setParameter("Complete", QString("block"), QString());
    // The simulation is made to match the identification it saves, so that the load can find it
    // again and, within it, the item.
    sim()->m_baIdentification = sim()->saveIdentification();
    CCoordinateLineDataFilter* filter = lineOf(block);
    filter->setPropertyValue("IRangeSlider", QPointF(2, 3));
    QByteArray bytes = DataFilterManager()->saveToByteArray();
    // This empties the list, so the load has to make a new filter instead of reusing a listed one.
    // The filter pointer is not used after this line.
    DataFilterManager()->shutdown();
    ASSERT_TRUE(DataFilterManager()->loadFromByteArray(bytes, {1}, {1}, 1.0));
    ASSERT_EQ(DataFilterManager()->getDataFilterList().size(), 1);
    auto* loaded = dynamic_cast<CCoordinateLineDataFilter*>(DataFilterManager()->getDataFilterList().first());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->getItemId(), block->getId());
    EXPECT_EQ(iList(loaded), QVector<qint64>({2, 3}));
}

TEST_F(CoordinateLineDataFilterTest, ThePointCloudShowsTheVisibleSamplesThatHaveAPoint)
{
    // The item claims more points along I than its grid file holds: i = 5 and 6 have no point.
    CTestItem* block = addBlock(IVector3D(4, 2, 1));
    block->setGridDimension(IVector3D(6, 2, 1));
    CCoordinateLineDataFilter* filter = lineOf(block);
    ASSERT_EQ(filter->getSampleCount(), 6);
    // No cloud exists until the filter is first shown, and the id is -1 until then.
    EXPECT_EQ(filter->getDisplaySelectableId(), -1);

    // The colour is set before there is a cloud, so the cloud has to take it over when it is made.
    // The change to green further down tests the other case, a cloud that already exists.
    filter->setPropertyValue("Color", QColor(Qt::red));
    filter->setPropertyValue("IsVisible", true);
    CPointCloudSelectable* cloud = cloudOf(filter);
    ASSERT_TRUE(cloud);
    EXPECT_EQ(cloud->getViewId(), 1);
    EXPECT_EQ(cloud->getSimulationId(), simulation());
    EXPECT_EQ(cloud->getXYZList(), QVector<DVector3D>({at(1, 1, 1), at(2, 1, 1), at(3, 1, 1), at(4, 1, 1)}));
    // Sample 5 is i = 6, beyond the four nodes of the file, so its X reads as "no value" and it
    // adds no point to the cloud.
    EXPECT_EQ(filter->getSampleData(5, -5), 999999.0);
    EXPECT_EQ(cloud->getWireframeColor(), QColor(Qt::red));
    EXPECT_TRUE(cloud->getVisible(false));

    filter->setPropertyValue("Color", QColor(Qt::green));
    EXPECT_EQ(cloud->getWireframeColor(), QColor(Qt::green));
    // Samples 1 and 2 are i = 2 and 3. The same cloud object gets the new points, so the pointer
    // fetched earlier stays in use.
    filter->setSubSampleFilter({1, 2}, false);
    EXPECT_EQ(cloud->getXYZList(), QVector<DVector3D>({at(2, 1, 1), at(3, 1, 1)}));

    filter->setPropertyValue("IsVisible", false);
    EXPECT_FALSE(cloud->getVisible(false));
    // Hidden, it keeps its points until it is shown and filtered again.
    filter->setSubSampleFilter({}, false);
    EXPECT_EQ(cloud->getXYZList().size(), 2);

    // The id is read first because the filter has to be gone before the lookup, and deleting it
    // waits for the event loop.
    const qint64 id = filter->getDisplaySelectableId();
    DataFilterManager()->removeDataFilter(filter->getId());
    runDeferredDeletes();
    EXPECT_EQ(SelectableManager()->getSelectable(-1, -1, id), nullptr);
}

TEST_F(CoordinateLineDataFilterTest, ABoundLineFollowsItsViewsTimeAndSimulationName)
{
    for (int t = 1; t <= 3; ++t)
        sim()->addTimeCode(100.0 * t, 10 * t);
    // The view gets its time before the filter is made, so the very first sampling already uses
    // the code 100.
    SimulationManager()->setSimulationEnableTransient(1, simulation(), true);
    SimulationManager()->setSimulationTimeCode(1, simulation(), 100.0);
    CTestItem* block = addBlock(IVector3D(3, 2, 1));
    CCoordinateLineDataFilter* filter = lineOf(block);
    EXPECT_EQ(filter->getTimeCodeList(), QVector<double>({100}));
    filter->setSampleIsSelected(-1, true, -1);

    // A new time: the same positions at another code, none of them selected.
    SimulationManager()->setSimulationTimeCode(1, simulation(), 200.0);
    EXPECT_EQ(filter->getTimeCodeList(), QVector<double>({200}));
    EXPECT_EQ(filter->getAllSampleData(-10, false), QVector<double>({200, 200, 200}));
    // A selected sample is known by its node and its time code together, so the same three nodes
    // at 200 do not inherit the selection made at 100.
    EXPECT_TRUE(filter->getSelectedVisibleSampleList().isEmpty());

    // Unbound, it samples the index range whatever the view shows.
    filter->setPropertyValue("BindToCurrentTime", false);
    SimulationManager()->setSimulationTimeCode(1, simulation(), 300.0);
    // The indices were never edited and span all three codes, so the view's change to 300 plays no
    // part.
    EXPECT_EQ(filter->getTimeCodeList(), QVector<double>({100, 200, 300}));

    sim()->setName("Renamed");
    emit SimulationManager()->SignalSimulationNameChanged(simulation());
    EXPECT_EQ(filter->getPropertyValueString("SimulationName", ""), "Renamed");
}
