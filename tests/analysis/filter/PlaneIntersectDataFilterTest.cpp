// The plane-cut filter over a small block: samples and columns, time ranges,
// plane choices and their resamples, holes and range filters, subjects
// following the selectables, bytes and the point-cloud display.

#include "analysis/CAnalysisTest.h"
#include "selection/CGridFixture.h"

#include "analysis/AnalysisServices.h"
#include "analysis/filter/CPlaneIntersectDataFilter.h"
#include "selection/CPlaneIntersector.h"
#include "selection/CPointCloudSelectable.h"

#include <QAbstractButton>
#include <QDialog>
#include <QSignalSpy>
#include <QTreeWidget>

#include <memory>

namespace
{
// A simulation whose walls the test names.
class CWallSimulation : public CTestSimulation
{
public:
    // The simulation id is ignored, so the answer is whatever list the test last put in m_Walls,
    // and an empty list until then.
    QVector<qint64> getWallSelectableIdList(qint64) const override { return m_Walls; }
    QVector<qint64> m_Walls;
};

// A unit-spaced block of 3 x 3 x 3 nodes (0 to 2 in each axis) whose main
// selectable can be cut, and a node variable s = 10 i + j. A new filter cuts
// it across x (the first of equal extents) in the middle, x = 1.
class PlaneIntersectDataFilter : public CGridFixture
{
protected:
    // Builds from the outside in: leftovers go first, then the simulation is registered, then the
    // block is added, and last comes the selectable, which takes the block's id in its
    // constructor. The box and the variable need the selectable and the block to exist.
    void SetUp() override
    {
        CGridFixture::SetUp();
        // QSignalSpy can record an argument only if its type is known to Qt's meta-type system,
        // and the visibility signal spied on below carries a QVector<qint64>.
        qRegisterMetaType<QVector<qint64>>();
        clearFilters();
        SimulationManager()->reset();
        m_pWalls = new CWallSimulation;
        m_pWalls->setName("Run");
        m_pSimulation->simulation = m_pWalls;
        m_pSimulation->id = SimulationManager()->addSimulation(m_pWalls, 1);
        m_pBlock = addBlock(m_Dimension);
        m_pMain = std::make_unique<CPlainSelectable>(1, simulation(), 1, m_pBlock->getId(), true);
        m_pMain->setIsMainSelectable(true);
        m_pMain->setCanCalculatePlaneIntersection(true);
        CRecordingDrawable* box = m_pMain->addDrawable();
        // The box spans the same 0 to 2 as the nodes. The tests expect these bounds as the range
        // of PlaneValueSlider and their middle, 1, as the first plane value.
        box->m_XYZMinimum = DVector3D(0, 0, 0);
        box->m_XYZMaximum = DVector3D(2, 2, 2);
        // The indices start at 1, so s runs from 11 to 33. On the cut x = 1, where i = 2, it is
        // 21, 22 or 23 for y = 0, 1 or 2. The third index plays no part, so three nodes along z
        // share each value.
        m_nVariable = addField(m_pBlock, m_Dimension, [](qint64 i, qint64 j, qint64) { return 10.0 * i + j; });
        VariableManager()->getVariable(m_nVariable)->setName("S");
    }
    // Filters go before the selectable they cut, and the selectable goes before the base class
    // takes down the rest of the grid.
    void TearDown() override
    {
        clearFilters();
        m_pMain.reset();
        CGridFixture::TearDown();
    }
    // Objects handed to deleteLater live until deferred deletes are run. Running them after each
    // step means that what clearItems scheduled is gone before the manager shuts down, and what
    // the shutdown scheduled is gone before the caller goes on.
    static void clearFilters()
    {
        AnalyzeItemManager()->clearItems();
        runDeferredDeletes();
        DataFilterManager()->shutdown();
        runDeferredDeletes();
    }
    // An empty list is replaced by the main selectable, so a test that wants a filter without
    // subjects has to call the constructor itself. The tests do not delete the returned filter; it
    // is registered with DataFilterManager(), which clearFilters shuts down.
    CPlaneIntersectDataFilter* make(QVector<qint64> subjects = {})
    {
        if (subjects.isEmpty())
            subjects = {m_pMain->getSelectableId()};
        return new CPlaneIntersectDataFilter(simulation(), 1, subjects, true);
    }
    // The fallback is a word that no test expects, so a missing property fails the comparison
    // instead of passing as an empty string.
    static QString text(const CDataFilter& filter, const QString& name)
    {
        return filter.getPropertyValueString(name, "unset");
    }
    static QVector<double> column(const CDataFilter& filter, qint64 dataId, bool visibleOnly = false)
    {
        return filter.getAllSampleData(dataId, visibleOnly);
    }

    // Three nodes along an axis make two cells, so the middle plane at 1 falls exactly on the face
    // shared by both cell layers.
    const IVector3D m_Dimension{3, 3, 3};
    CWallSimulation* m_pWalls = nullptr;
    CTestItem* m_pBlock = nullptr;
    std::unique_ptr<CPlainSelectable> m_pMain;
    qint64 m_nVariable = -1;
};
} // namespace

TEST_F(PlaneIntersectDataFilter, SamplesTheCutPointsWithTheirValues)
{
    CPlaneIntersectDataFilter* filter = make();
    EXPECT_EQ(filter->getType(), DataFilterType_PlaneIntersect);
    EXPECT_EQ(DataFilterManager()->getDataFilter(filter->getId()), filter);
    ASSERT_EQ(filter->getIntersectorList().size(), 1);
    const CPlaneIntersector* intersector = filter->getIntersectorList().first();
    EXPECT_EQ(intersector->getPlaneNormal(), DVector3D(1, 0, 0));
    EXPECT_EQ(intersector->getPlaneValue(), 1.0);
    // x = 1 is a node plane: the 4 cells below it give their corners on it, the 3 x 3 nodes there
    // each once; the cells above give none.
    EXPECT_EQ(filter->getSampleCount(), 9);
    EXPECT_EQ(filter->getSampleCount(), intersector->getIntersectCount());
    EXPECT_EQ(text(*filter, "TotalSamples"), QString::number(filter->getSampleCount()));

    // The coordinates have the fixed ids -5, -6 and -7, the filter type has 999999, and variables
    // are listed between them under their own ids. With a single time code the time columns -8 to
    // -10 are left out.
    EXPECT_EQ(filter->getDataIdList(), QVector<qint64>({-5, -6, -7, m_nVariable, 999999}));
    EXPECT_EQ(filter->getDataIdNameList().mid(0, 3), QStringList({"X", "Y", "Z"}));
    EXPECT_EQ(filter->getDataIdName(999999), "Filter Type");
    EXPECT_EQ(filter->getDataIdName(-3), QString());
    EXPECT_FALSE(filter->isDataIdNumber(999999));
    EXPECT_TRUE(filter->isDataIdNumber(m_nVariable));

    // Every point lies on x = 1 (nodes i = 2), so s = 20 + j = 21 + y.
    const QVector<double> xs = column(*filter, -5);
    const QVector<double> ys = column(*filter, -6);
    const QVector<double> values = column(*filter, m_nVariable);
    ASSERT_EQ(values.size(), filter->getSampleCount());
    for (int i = 0; i < values.size(); ++i)
    {
        EXPECT_DOUBLE_EQ(xs.at(i), 1.0);
        EXPECT_DOUBLE_EQ(values.at(i), 21.0 + ys.at(i));
        // Reading one sample and reading the whole column must agree, index by index.
        EXPECT_EQ(filter->getSampleData(i, m_nVariable), values.at(i));
    }
    // The filter type is a text column: read as a number it gives 1, and its readable form comes
    // from getSampleStringData.
    EXPECT_EQ(filter->getSampleData(0, 999999), 1.0);
    EXPECT_EQ(filter->getSampleStringData(0, 999999), "Intersecting Plane");
    // Here 999999 is a value, not an id: it is what a single read returns for an unknown data id,
    // and below for an index equal to the sample count, the first one past the end. A whole-column
    // read of an unknown id gives an empty list instead.
    EXPECT_EQ(filter->getSampleData(0, -1), 999999.0);
    EXPECT_EQ(filter->getSampleData(filter->getSampleCount(), -5), 999999.0);
    EXPECT_TRUE(column(*filter, -1).isEmpty());

    // PlaneNormalCB holds an index: 0 is the x plane, 1 the y plane, and 3 the custom normal whose
    // components can be edited.
    EXPECT_EQ(text(*filter, "PlaneNormalCB"), "0");
    EXPECT_EQ(text(*filter, "NormalX"), "1");
    EXPECT_EQ(text(*filter, "PlaneValue"), "1");
    EXPECT_EQ(text(*filter, "IntersectedItems"), "1");
    EXPECT_EQ(text(*filter, "SimulationName"), "Run");
    EXPECT_EQ(filter->getPropertyParameterQPointF("PlaneValueSlider", "Range", QPointF()), QPointF(0, 2));
    // One time code: the time properties are hidden data, the components hidden rows.
    EXPECT_TRUE(filter->getDataProperty("TimeIndexMax").getParameterBool("IsHiddenData", false));
    EXPECT_FALSE(filter->getDataProperty("NormalX").getIsVisible());
}

TEST_F(PlaneIntersectDataFilter, WithoutSubjectsCutsTheWallsAndWithoutSimulationNothing)
{
    // The wall list has to be filled before the filter is made, because the constructor looks it
    // up when it is given no subjects.
    m_pWalls->m_Walls = {m_pMain->getSelectableId()};
    auto* walls = new CPlaneIntersectDataFilter(simulation(), 1, {}, false);
    EXPECT_EQ(walls->getSubjectIdList(), m_pWalls->m_Walls);
    EXPECT_GT(walls->getSampleCount(), 0);
    delete walls;

    // No simulation was added under this id. The filter still has one intersector, but no
    // subjects, samples or variable columns, and asking it to update emits no data signal.
    CPlaneIntersectDataFilter lost(simulation() + 100, 1, {}, false);
    EXPECT_EQ(lost.getIntersectorList().size(), 1);
    EXPECT_TRUE(lost.getSubjectIdList().isEmpty());
    EXPECT_EQ(lost.getSampleCount(), 0);
    EXPECT_EQ(lost.getDataIdList(), QVector<qint64>({-5, -6, -7, 999999}));
    QSignalSpy data(&lost, &CDataFilter::SignalSampleDataChanged);
    lost.updateBaseSamples();
    EXPECT_TRUE(data.isEmpty());
}

TEST_F(PlaneIntersectDataFilter, SamplesAnIndexRangeOfTimeSteps)
{
    // Steps 1 to 5 get the times 0.5 to 2.5 and the codes 100 to 500, so each of the three time
    // columns can be checked from the step index alone.
    for (int step = 1; step <= 5; ++step)
        m_pWalls->addTimeCode(0.5 * step, 100 * step);
    CPlaneIntersectDataFilter* filter = make();
    // A new filter is bound to the current time and so samples one step; this count is the unit
    // for the ranges below.
    const qint64 perStep = filter->getSampleCount();
    ASSERT_GT(perStep, 0);
    EXPECT_EQ(text(*filter, "TimeIndexMax"), "5");
    EXPECT_FALSE(filter->getDataProperty("TimeIndexMax").getParameterBool("IsHiddenData", false));
    EXPECT_EQ(filter->getDataIdList().mid(3, 3), QVector<qint64>({-8, -9, -10}));

    // Once unbound, the filter samples the steps from TimeIndexMin to TimeIndexMax. Each end
    // limits the other's allowed range: a minimum of 2 makes the maximum's range 2 to 5, and a
    // maximum of 4 makes the minimum's range 1 to 4.
    filter->setPropertyValue("BindToCurrentTime", false);
    EXPECT_TRUE(filter->getDataProperty("TimeIndexMin").getIsVisible());
    filter->setPropertyValue("TimeIndexMin", 2);
    EXPECT_EQ(filter->getPropertyParameterQPointF("TimeIndexMax", "Range", QPointF()), QPointF(2, 5));
    filter->setPropertyValue("TimeIndexMax", 4);
    EXPECT_EQ(filter->getPropertyParameterQPointF("TimeIndexMin", "Range", QPointF()), QPointF(1, 4));
    // Both ends count: 2 to 4 is three steps, with one intersector each.
    ASSERT_EQ(filter->getIntersectorList().size(), 3);
    ASSERT_EQ(filter->getSampleCount(), 3 * perStep);
    // Samples of the earlier step come first.
    const QVector<double> index = column(*filter, -8);
    const QVector<double> time = column(*filter, -10);
    for (qint64 i = 0; i < filter->getSampleCount(); ++i)
    {
        // The integer division turns a sample index into its step. With 9 samples per step,
        // indices 0 to 8 give 2, 9 to 17 give 3 and 18 to 26 give 4.
        const double expected = 2.0 + double(i / perStep);
        EXPECT_EQ(index.at(int(i)), expected);
        EXPECT_EQ(time.at(int(i)), 0.5 * expected);
        EXPECT_EQ(filter->getSampleData(i, -9), 100.0 * expected);
    }

    // An empty range samples nothing but keeps the subjects, also in the bytes.
    filter->setPropertyValue("TimeIndexMin", 5);
    // The minimum 5 already lies above the maximum 4, and 3 widens the gap. The values are stored
    // although they fall outside the range each property shows.
    filter->setPropertyValue("TimeIndexMax", 3);
    EXPECT_EQ(filter->getSampleCount(), 0);
    EXPECT_TRUE(filter->getIntersectorList().isEmpty());
    EXPECT_EQ(filter->getSubjectIdList(), QVector<qint64>{m_pMain->getSelectableId()});
    // The new filter starts without subjects and no walls are set, so the subject it has after
    // loading can only come from the bytes.
    CPlaneIntersectDataFilter loaded(simulation(), 1, {}, false);
    ASSERT_TRUE(loaded.loadFromByteArray(filter->saveToByteArray(), 1.0));
    EXPECT_EQ(loaded.getSubjectIdList(), QVector<qint64>{m_pMain->getSelectableId()});
    // Minimum and maximum are now both 5, which is a range of one step.
    filter->setPropertyValue("TimeIndexMax", 5);
    EXPECT_EQ(filter->getSampleCount(), perStep);
}

TEST_F(PlaneIntersectDataFilter, PlaneChoicesMoveTheCutAndResampleOnce)
{
    CPlaneIntersectDataFilter* filter = make();
    // The spies are attached after the filter has been built, so the first sampling is not
    // counted.
    QSignalSpy data(filter, &CDataFilter::SignalSampleDataChanged);
    QSignalSpy visible(filter, QOverload<qint64, QVector<qint64>>::of(&CDataFilter::SignalSampleVisibleChanged));

    filter->setPropertyValue("PlaneValue", 0.5);
    EXPECT_EQ(data.size(), 1);
    EXPECT_EQ(filter->getPropertyValueDouble("PlaneValueSlider", 0), 0.5);
    for (double x : column(*filter, -5))
        EXPECT_DOUBLE_EQ(x, 0.5);
    // A resample reports no visibility change.
    EXPECT_TRUE(visible.isEmpty());

    // "Y Plane": the cut at y = 0.5, then the middle of the new range, y = 1.
    data.clear();
    filter->setPropertyValue("PlaneNormalCB", 1);
    EXPECT_EQ(text(*filter, "NormalX"), "0");
    EXPECT_EQ(text(*filter, "NormalY"), "1");
    EXPECT_EQ(text(*filter, "NormalZ"), "0");
    EXPECT_FALSE(filter->getDataProperty("NormalY").getIsVisible());
    EXPECT_EQ(data.size(), 2);
    EXPECT_EQ(filter->getPropertyParameterQPointF("PlaneValueSlider", "Range", QPointF()), QPointF(0, 2));
    EXPECT_EQ(text(*filter, "PlaneValue"), "1");
    ASSERT_GT(filter->getSampleCount(), 0);
    for (double y : column(*filter, -6))
        EXPECT_DOUBLE_EQ(y, 1.0);

    // The slider writes the value back and resamples once; a value outside the block cuts nothing.
    data.clear();
    // 2.5 lies outside the slider's range of 0 to 2 and is still taken as it is, not clamped.
    filter->setPropertyValue("PlaneValueSlider", 2.5);
    EXPECT_EQ(text(*filter, "PlaneValue"), "2.5");
    EXPECT_EQ(data.size(), 1);
    EXPECT_EQ(filter->getSampleCount(), 0);

    // "Custom" only shows the components; a normal without direction is ignored.
    data.clear();
    filter->setPropertyValue("PlaneValue", 1.0);
    filter->setPropertyValue("PlaneNormalCB", 3);
    EXPECT_TRUE(filter->getDataProperty("NormalX").getIsVisible());
    // The one signal belongs to the new plane value; choosing the custom entry resamples nothing.
    EXPECT_EQ(data.size(), 1);
    // The normal was (0, 1, 0), so this would leave (0, 0, 0). The intersector keeps its old
    // normal, while the property itself stays at 0.
    filter->setPropertyValue("NormalY", 0.0);
    EXPECT_EQ(filter->getIntersectorList().first()->getPlaneNormal(), DVector3D(0, 1, 0));
    // The components are now (0, 0, 2), which is scaled to unit length. Had the ignored 0 for
    // NormalY not been stored, the result would lean towards y.
    filter->setPropertyValue("NormalZ", 2.0);
    EXPECT_EQ(filter->getIntersectorList().first()->getPlaneNormal(), DVector3D(0, 0, 1));
    // 1 is both the value set above and the middle of the z range, so this check holds whether or
    // not the value is centred again.
    for (double z : column(*filter, -7))
        EXPECT_DOUBLE_EQ(z, 1.0);
}

TEST_F(PlaneIntersectDataFilter, HolesAndRangeFiltersHideSamples)
{
    // Hole value 0 (blanked) at j = 1, 1 (open) elsewhere.
    const qint64 hole = addField(
        m_pBlock, m_Dimension, [](qint64, qint64 j, qint64) { return j == 1 ? 0.0 : 1.0; }, VariablePosition_Nodes,
        true);
    // The filter is made after the hole variable, so its first sampling already sees it.
    CPlaneIntersectDataFilter* filter = make();
    const QVector<double> ys = column(*filter, -6);
    // j = 1 is y = 0, so 3 of the 9 samples are blanked and 6 stay open. The indices are gathered
    // in rising order, the order expected of getVisibleSampleList.
    QVector<qint64> open;
    for (int i = 0; i < ys.size(); ++i)
        if (ys.at(i) != 0.0)
            open.append(i);
    ASSERT_FALSE(open.isEmpty());
    ASSERT_LT(open.size(), ys.size());
    EXPECT_EQ(filter->getVisibleSampleList(), open);
    EXPECT_EQ(column(*filter, hole, true), QVector<double>(open.size(), 1.0));

    QSignalSpy visible(filter, QOverload<qint64, QVector<qint64>>::of(&CDataFilter::SignalSampleVisibleChanged));
    // The samples stay the same and only their visibility changes, which is reported once.
    filter->setPropertyValue("IgnoreHoles", false);
    EXPECT_EQ(filter->getVisibleSampleList().size(), filter->getSampleCount());
    EXPECT_EQ(visible.size(), 1);

    // s = 21 + y here: the range [21.5, 22] keeps y = 1 only (bounds pass).
    filter->setRangeFilter(m_nVariable, QPointF(21.5, 22));
    for (qint64 i = 0; i < filter->getSampleCount(); ++i)
        EXPECT_EQ(filter->getIsSampleVisible(i), ys.at(int(i)) == 1.0) << i;
    // A second range for the same data id replaces the first. If both applied, y = 2 with s = 23
    // would stay hidden by the old upper bound of 22.
    filter->setRangeFilter(m_nVariable, QPointF(22, 23));
    for (qint64 i = 0; i < filter->getSampleCount(); ++i)
        EXPECT_EQ(filter->getIsSampleVisible(i), ys.at(int(i)) >= 1.0) << i;

    // The list holds an index that exists and one that does not; with false as the second argument
    // no sample stays visible.
    filter->setSubSampleFilter({0, -1}, false);
    EXPECT_TRUE(filter->getVisibleSampleList().isEmpty());
}

TEST_F(PlaneIntersectDataFilter, SubjectsFollowDeletionAndUpdates)
{
    CPlaneIntersectDataFilter* filter = make();
    // This selectable is not a subject of the filter, so neither its deletion nor its update may
    // cause a resample.
    CPlainSelectable other(1, simulation(), 1, -1, true);
    QSignalSpy data(filter, &CDataFilter::SignalSampleDataChanged);
    emit SelectableManager()->SignalSelectableDeleted(&other);
    SelectableManager()->updateSelectable(&other);
    EXPECT_TRUE(data.isEmpty());

    SelectableManager()->updateSelectable(m_pMain.get());
    EXPECT_EQ(data.size(), 1);

    // The signal is emitted while the object still exists, so the filter has to drop the subject
    // because of the signal itself, not because a later lookup fails.
    emit SelectableManager()->SignalSelectableDeleted(m_pMain.get());
    EXPECT_TRUE(filter->getSubjectIdList().isEmpty());
    EXPECT_EQ(text(*filter, "IntersectedItems"), "0");
    EXPECT_EQ(filter->getSampleCount(), 0);
}

TEST_F(PlaneIntersectDataFilter, BytesRestoreSubjectsAndRangesByIdentification)
{
    const qint64 extra = addField(m_pBlock, m_Dimension, [](qint64 i, qint64, qint64) { return double(i); });
    VariableManager()->getVariable(extra)->setName("I");
    CPlaneIntersectDataFilter* filter = make();
    // On the cut s = 21 + y, so this range leaves y = 1. The other two hide nothing more: i is 2
    // there, within 0 to 5, and y = 1 is within 0 to 1. Three samples stay visible.
    filter->setRangeFilter(m_nVariable, QPointF(21.5, 22));
    filter->setRangeFilter(extra, QPointF(0, 5));
    filter->setRangeFilter(-6, QPointF(0, 1));
    const QByteArray bytes = filter->saveToByteArray();

    CPlaneIntersectDataFilter loaded(simulation(), 1, {}, false);
    ASSERT_TRUE(loaded.loadFromByteArray(bytes, 1.0));
    EXPECT_EQ(loaded.getSubjectIdList(), QVector<qint64>{m_pMain->getSelectableId()});
    EXPECT_EQ(loaded.getSampleCount(), filter->getSampleCount());
    // The order in which the range filters were set survives saving and loading.
    EXPECT_EQ(loaded.getRangeFilterDataIdList(), QVector<qint64>({m_nVariable, extra, -6}));
    EXPECT_EQ(loaded.getVisibleSampleList(), filter->getVisibleSampleList());

    // Damaged bytes leave the filter as it was.
    for (const QByteArray& damaged : {bytes.left(bytes.size() - 2), bytes + QByteArray(3, '\x01'), QByteArray()})
    {
        // The three cases are bytes cut short, bytes with three extra at the end, and no bytes.
        // Each must be refused before anything is taken over, because the ranges and subjects from
        // the good load have to remain.
        EXPECT_FALSE(loaded.loadFromByteArray(damaged, 1.0));
        EXPECT_EQ(loaded.getRangeFilterDataIdList(), QVector<qint64>({m_nVariable, extra, -6}));
        EXPECT_EQ(loaded.getSubjectIdList(), QVector<qint64>{m_pMain->getSelectableId()});
    }

    // Two saved variables that now name one keep one range filter.
    VariableManager()->getVariable(extra)->setName("S");
    CPlaneIntersectDataFilter same(simulation(), 1, {}, false);
    ASSERT_TRUE(same.loadFromByteArray(bytes, 1.0));
    EXPECT_EQ(same.getRangeFilterDataIdList(), QVector<qint64>({m_nVariable, -6}));
    // The first saved range wins: 21.5 to 22 stays, and the 0 to 5 saved for the other variable
    // does not overwrite it.
    EXPECT_EQ(same.getRangeFilter(m_nVariable), QPointF(21.5, 22));

    // A range filter on a variable that is gone is dropped.
    delete VariableManager()->getVariable(extra);
    CPlaneIntersectDataFilter without(simulation(), 1, {}, false);
    ASSERT_TRUE(without.loadFromByteArray(bytes, 1.0));
    EXPECT_EQ(without.getRangeFilterDataIdList(), QVector<qint64>({m_nVariable, -6}));
}

TEST_F(PlaneIntersectDataFilter, DrawsTheVisibleSamplesAsAPointCloud)
{
    CPlaneIntersectDataFilter* filter = make();
    // The display waits for "IsVisible".
    EXPECT_EQ(filter->getDisplaySelectableId(), -1);
    filter->setPropertyValue("IsVisible", true);
    // The display is an ordinary selectable, found by its id with -1 for the other two arguments.
    auto* cloud = dynamic_cast<CPointCloudSelectable*>(
        SelectableManager()->getSelectable(-1, -1, filter->getDisplaySelectableId()));
    ASSERT_NE(cloud, nullptr);
    EXPECT_EQ(cloud->getXYZList().size(), filter->getSampleCount());
    EXPECT_EQ(cloud->getXYZList(), filter->getSampleXYZ());
    EXPECT_TRUE(cloud->getVisible(false));

    // Bounds are inclusive, so a range of zero width still passes the samples at exactly y = 0, 3
    // of the 9. The cloud follows at once, and getSampleXYZ lists visible samples only, while
    // getSampleCount goes on counting the hidden ones.
    filter->setRangeFilter(-6, QPointF(0, 0));
    EXPECT_EQ(cloud->getXYZList(), filter->getSampleXYZ());
    EXPECT_LT(cloud->getXYZList().size(), filter->getSampleCount());
    for (const DVector3D& point : cloud->getXYZList())
        EXPECT_EQ(point.y, 0.0);

    // Hiding keeps the cloud and its id; the shutdown below is what removes it.
    filter->setPropertyValue("IsVisible", false);
    EXPECT_FALSE(cloud->getVisible(false));

    // The id is read before the shutdown because the filter cannot be asked afterwards.
    const qint64 cloudId = filter->getDisplaySelectableId();
    DataFilterManager()->shutdown();
    EXPECT_EQ(SelectableManager()->getSelectable(-1, -1, cloudId), nullptr);
}

TEST_F(PlaneIntersectDataFilter, CheckListChoosesTheSubjects)
{
    CPlainSelectable second(1, simulation(), 1, m_pBlock->getId(), true);
    second.setCanCalculatePlaneIntersection(true);
    m_pMain->setBaseMask(1);
    second.setBaseMask(1);
    CPlaneIntersectDataFilter* filter = make();
    QSignalSpy data(filter, &CDataFilter::SignalSampleDataChanged);
    TestPrompt().clear();

    // The answer has to be in place before modifyProperty, which opens the dialog and needs its
    // result. A rejected dialog must leave the subjects as they are and cause no resample.
    TestPrompt().answerDialog([](QDialog*) { return int(QDialog::Rejected); });
    filter->modifyProperty("IntersectedItems");
    EXPECT_EQ(TestPrompt().lastCall().title, "Intersecting Items");
    EXPECT_EQ(filter->getSubjectIdList(), QVector<qint64>{m_pMain->getSelectableId()});
    EXPECT_TRUE(data.isEmpty());

    // Ticking every entry of the list makes both selectables the subjects.
    TestPrompt().answerDialog([](QDialog* dialog) {
        // The widgets are looked up by object name. If one is missing the lambda skips it, and the
        // subject check after the dialog fails instead of the test crashing on a null pointer.
        auto* tree = dialog->findChild<QTreeWidget*>("m_pTreeWidget");
        for (int i = 0; tree && i < tree->topLevelItemCount(); ++i)
            tree->topLevelItem(i)->setCheckState(0, Qt::Checked);
        if (auto* ok = dialog->findChild<QAbstractButton*>("m_pOKB"))
            ok->click();
        // The click on the OK button sets the dialog's result, so this passes on what the dialog
        // itself decided.
        return dialog->result();
    });
    filter->modifyProperty("IntersectedItems");
    EXPECT_EQ(filter->getSubjectIdList(), QVector<qint64>({m_pMain->getSelectableId(), second.getSelectableId()}));
    EXPECT_EQ(text(*filter, "IntersectedItems"), "2");
    EXPECT_FALSE(data.isEmpty());
    TestPrompt().clear();
}

TEST_F(PlaneIntersectDataFilter, FollowsTheTimeAndNameOfItsSimulation)
{
    CPlaneIntersectDataFilter* filter = make();
    QSignalSpy data(filter, &CDataFilter::SignalSampleDataChanged);
    // The arguments are the view id and the simulation id. The filter belongs to view 1 of this
    // simulation, so a change in another view or in another simulation must pass it by.
    emit SimulationManager()->SignalSimulationTimeChanged(2, simulation());
    emit SimulationManager()->SignalSimulationTimeChanged(1, simulation() + 1);
    EXPECT_TRUE(data.isEmpty());
    emit SimulationManager()->SignalSimulationTimeChanged(1, simulation());
    EXPECT_EQ(data.size(), 1);
    filter->setPropertyValue("BindToCurrentTime", false);
    // Leaving the current time may resample by itself, so the spy is emptied before the next time
    // change is sent.
    data.clear();
    emit SimulationManager()->SignalSimulationTimeChanged(1, simulation());
    EXPECT_TRUE(data.isEmpty());

    m_pWalls->setName("Renamed");
    // The test sends the signal itself after renaming; on receiving it the filter reads the new
    // name from the simulation.
    emit SimulationManager()->SignalSimulationNameChanged(simulation());
    EXPECT_EQ(text(*filter, "SimulationName"), "Renamed");
}

TEST_F(PlaneIntersectDataFilter, FilterListLoadMakesThePlaneCutAgain)
{
    // The analysis services register how a load makes plane cuts (other tests may have cleared it).
    installAnalysisServices();
    // The identification is stored in the simulation before saving, and the loaded filter is
    // expected to find its way back to this same simulation.
    m_pWalls->m_baIdentification = m_pWalls->saveIdentification();
    CPlaneIntersectDataFilter* filter = make();
    filter->setRangeFilter(m_nVariable, QPointF(21.5, 22));
    // The count is copied now because clearFilters destroys the filter. The clearing also ensures
    // that the one filter found afterwards was made by the load.
    const qint64 samples = filter->getSampleCount();
    QByteArray bytes = DataFilterManager()->saveToByteArray();
    clearFilters();

    ASSERT_TRUE(DataFilterManager()->loadFromByteArray(bytes, {1}, {1}, 1.7));
    ASSERT_EQ(DataFilterManager()->getDataFilterList().size(), 1);
    // The manager returns the base type; the cast shows that the load made a plane cut and not
    // some other filter.
    auto* loaded = dynamic_cast<CPlaneIntersectDataFilter*>(DataFilterManager()->getDataFilterList().first());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->getSimulationId(), simulation());
    EXPECT_EQ(loaded->getViewId(), 1);
    EXPECT_EQ(loaded->getSubjectIdList(), QVector<qint64>{m_pMain->getSelectableId()});
    EXPECT_EQ(loaded->getSampleCount(), samples);
    EXPECT_EQ(loaded->getRangeFilterDataIdList(), QVector<qint64>{m_nVariable});
}
