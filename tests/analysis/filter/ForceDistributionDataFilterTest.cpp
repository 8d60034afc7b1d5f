// The force distribution filter: segments from the settings and the subjects'
// box, slices as samples, values read with static pressure, projection and
// normalisation, what is integrated again when, the sheet's reactions, the
// segment display and its bytes.

#include "analysis/CAnalysisTest.h"
#include "common/CTestSimulation.h"
#include "common/QtPrinters.h"

#include "analysis/AnalysisServices.h"
#include "analysis/filter/CForceDistributionDataFilter.h"
#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "core/DVector4D.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CSelectableManager.h"
#include "framework/CItem.h"
#include "framework/CSimulationManager.h"
#include "selection/CPointCloudSelectable.h"
#include "selection/CSelectable.h"

#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>

#include <cfloat>
#include <memory>

namespace
{
// A surface spanning a box whose slice k carries fixed forces, area 1 + k plus
// its offset and the centre (k, offset, 0); it is cut by planes y = c inside
// its box in the single point (0, c, offset). It remembers the planes and
// pivot it was given and counts its integrations.
class CSliceSurface : public CSelectable
{
public:
    // The box is stated apart from the offset, so a test can widen the planes' range without
    // changing the areas. The offset tells surfaces apart: it shows up in the area, in the
    // centre's y and in the z of a cut point.
    CSliceSurface(qint64 simulationId, qint64 itemId, double offset, DVector3D minimum, DVector3D maximum)
        : CSelectable(1, simulationId, 1, itemId, true), m_dOffset(offset), m_Min(minimum), m_Max(maximum)
    {
        // Both abilities have to be switched on here. The subject dialog leaves out surfaces that
        // cannot integrate, and a subject that cannot be cut is displayed through its parts
        // instead; two tests switch one of them off again.
        setCanIntegrateForce(true);
        setCanCalculatePlaneIntersection(true);
    }
    ISelectable* createDuplicate(qint64, qint64) override { return nullptr; }
    DVector3D getXYZMinimum() const override { return m_Min; }
    DVector3D getXYZMaximum() const override { return m_Max; }
    // The count is a number of planes, so n planes give n - 1 records: 6 planes bound 5 slices.
    // The arguments are stored in mutable members because the override is const.
    QVector<SForceSegment> integrateForce(const DVector3D& direction, const QPointF& range, qint64 count,
                                          const DVector3D& pivot, qint64, qint64, qint64, qint64, qint64, qint64,
                                          double) const override
    {
        ++m_nCalls;
        m_Direction = direction;
        m_Range = range;
        m_nCount = count;
        m_Pivot = pivot;
        QVector<SForceSegment> records;
        // Written as k + 1 < count so that a count of 0 or 1 gives no records.
        for (qint64 k = 0; k + 1 < count; ++k) {
            SForceSegment record;
            // Pressure force, viscous force and area vector lie along x, y and z. Each part can
            // therefore be read on its own by projecting on one axis, and static pressure changes
            // only z.
            record.m_AreaVector = DVector3D(0, 0, 1);
            record.m_AreaMoment = DVector3D(0, 1, 0);
            record.m_PressureForce = DVector3D(3, 0, 0);
            record.m_PressureMoment = DVector3D(1, 0, 0);
            record.m_ViscousForce = DVector3D(0, 4, 0);
            record.m_Centroid = DVector3D(double(k), m_dOffset, 0);
            // Grows with the slice and the offset, so an area identifies its record: slice 2 of
            // the surface with offset 10 has 1 + 2 + 10 = 13.
            record.m_dWeightedArea = 1.0 + double(k) + m_dOffset;
            record.m_nSelectableId = getSelectableId();
            records.append(record);
        }
        return records;
    }
    void calculatePlaneIntersection(double, DVector4D plane, QVector<DVector3D>& points, QVector<IVector3D>&,
                                    QVector<IVector3D>&, QVector<double>&, QVector<IVector3D>&,
                                    QVector<QVector<qint64>>&, QVector<qint64>&, const SPlaneCutSet&) const override
    {
        // The plane is y + w = 0, so w holds the negated position: w = -0.5 cuts at y = 0.5.
        const double y = -plane.w;
        // Only a normal of exactly +y is answered. Both box ends count as inside, so planes lying
        // on the faces of the box still give a point.
        if (plane.y == 1.0 && y >= m_Min.y && y <= m_Max.y)
            points.append(DVector3D(0, y, m_dOffset));
    }

    double m_dOffset;
    DVector3D m_Min;
    DVector3D m_Max;
    // Tests compare this count before and after a change to tell cached records from new
    // integrations.
    mutable int m_nCalls = 0;
    mutable DVector3D m_Direction;
    mutable QPointF m_Range;
    mutable qint64 m_nCount = 0;
    mutable DVector3D m_Pivot;
};

// Each test starts with one simulation of three time codes and two surfaces, and creates its
// filters itself. The managers outlive a test, so TearDown has to empty them again.
class ForceDistribution : public CAnalysisTest
{
protected:
    void SetUp() override
    {
        CAnalysisTest::SetUp();
        m_pSimulation = std::make_unique<SRegisteredSimulation>(1);
        (*m_pSimulation)->setName("Run");
        // Time index k gets time 10 k and time step 100 k, so the three time columns of a sample
        // can never be mistaken for each other: index 2 reads 2, 200 and 20.
        for (int k = 1; k <= 3; ++k)
            (*m_pSimulation)->addTimeCode(10.0 * k, 100 * k);
        // Along y the first box spans 0 to 2 and the second -1 to 4. Adding the second surface as
        // a subject therefore moves every plane, which the cache test depends on.
        add(0, DVector3D(0, 0, 0), DVector3D(1, 2, 3));
        add(10, DVector3D(0, -1, 0), DVector3D(1, 4, 3));
    }
    void TearDown() override
    {
        // The surfaces go first, while the simulation and the items they were made for still
        // exist.
        m_Surfaces.clear();
        VariableManager()->clearSimulationVariables(m_pSimulation->id);
        // The loops walk copies of the id lists because each removal changes the manager's own
        // list.
        for (qint64 id : QVector<qint64>(SimulationManager()->getSimulationIdList()))
            for (qint64 view : SimulationManager()->getSimulationViewIdList(id))
                SimulationManager()->removeSimulation(id, view);
        for (qint64 view : QVector<qint64>(SimulationManager()->getViewIdList()))
            SimulationManager()->removeView(view);
        CAnalysisTest::TearDown();
    }
    // The fixture keeps ownership; the returned pointer stays valid until its entry is erased or
    // TearDown runs. Growing the vector moves only the unique_ptrs, not the surfaces.
    CSliceSurface* add(double offset, DVector3D minimum, DVector3D maximum)
    {
        CTestItem* item = (*m_pSimulation)->add();
        item->setName(QStringLiteral("Wall%1").arg(m_Surfaces.size()), 0);
        m_Surfaces.push_back(std::make_unique<CSliceSurface>(m_pSimulation->id, item->getId(), offset, minimum,
                                                             maximum));
        return m_Surfaces.back().get();
    }
    // The index is the current position in m_Surfaces. Once the first entry is erased, 0 means
    // what used to be surface 1.
    qint64 subject(int k) const { return m_Surfaces.at(size_t(k))->getSelectableId(); }
    int calls(int k) const { return m_Surfaces.at(size_t(k))->m_nCalls; }
    // A filter over the given surfaces along y between their box ends, combined.
    CForceDistributionDataFilter* makeFilter(const QVector<qint64>& subjects)
    {
        // The filter enters itself in the DataFilterManager when constructed, so no test deletes
        // it directly. Direction y and five segments are its defaults; setting the subjects is
        // what triggers the first integration.
        auto* filter = new CForceDistributionDataFilter(m_pSimulation->id, 1, true);
        filter->setSubjectIdList(subjects);
        return filter;
    }

    std::unique_ptr<SRegisteredSimulation> m_pSimulation;
    std::vector<std::unique_ptr<CSliceSurface>> m_Surfaces;
};
} // namespace

TEST_F(ForceDistribution, NewFilterShowsTheYPairAndHasNoSegments)
{
    auto* filter = new CForceDistributionDataFilter(m_pSimulation->id, 1, false);
    EXPECT_EQ(DataFilterManager()->getDataFilter(filter->getId()), filter);
    EXPECT_EQ(filter->getType(), DataFilterType_ForceDistribution);
    EXPECT_TRUE(filter->has3DDisplay());
    EXPECT_FALSE(filter->getIsSegmentValid());
    EXPECT_EQ(filter->getSampleCount(), 0);
    EXPECT_EQ(filter->getPropertyValueString("TotalSamples", "-"), "0");
    // Without valid segments the plane falls back to normal x and range 0 to 1, although the
    // chosen direction is y.
    EXPECT_EQ(filter->getPlaneNormal(), DVector3D(1, 0, 0));
    EXPECT_EQ(filter->getPlaneRange(), QPointF(0, 1));

    EXPECT_EQ(filter->getPropertyValueString("DistributionDirection", "-"), "1");
    EXPECT_EQ(filter->getPropertyValueString("SegmentCount", "-"), "5");
    // The placeholders tell the user that an empty end is taken from the subjects' box.
    EXPECT_EQ(filter->getDataProperty("SegmentYStart").getParameterString("PlaceHolder", ""), "Minimum");
    EXPECT_EQ(filter->getDataProperty("SegmentYEnd").getParameterString("PlaceHolder", ""), "Maximum");
    EXPECT_EQ(filter->getDataProperty("SegmentYEnd").getParameterString("Text", ""), "Y End");
    // A custom end is a text of three numbers and a y end a single number, so the two carry
    // different validators.
    EXPECT_EQ(filter->getDataProperty("SegmentStart").getParameterInt("Validator", 0), 3);
    EXPECT_EQ(filter->getDataProperty("SegmentYStart").getParameterInt("Validator", 0), 2);
    for (const char* shown : {"SegmentYStart", "SegmentYEnd", "SegmentCount", "PivotPoint", "BindToCurrentTime"})
        EXPECT_TRUE(filter->getDataProperty(shown).getParameterBool("IsVisible", true)) << shown;
    // The fallback passed here is true, so a row passes only if its visibility was explicitly set
    // to false.
    for (const char* hidden : {"SegmentXStart", "SegmentXEnd", "SegmentZStart", "SegmentZEnd", "SegmentStart",
                               "SegmentEnd", "EvaluateIndividually", "TimeIndexMin", "TimeIndexMax"})
        EXPECT_FALSE(filter->getDataProperty(hidden).getParameterBool("IsVisible", true)) << hidden;
    // The default range on the area starts just above zero, so slices that contain no surface stay
    // samples but are not visible.
    EXPECT_EQ(filter->getRangeFilterDataIdList(), QVector<qint64>{-12});
    EXPECT_EQ(filter->getRangeFilter(-12), QPointF(1e-20, DBL_MAX));

    // The first three ids are the time columns, which is why the names below are compared from
    // position 3 on.
    EXPECT_EQ(filter->getDataIdList(), (QVector<qint64>{-8, -9, -10, 1, -5, -6, -7, 3, 7, 11, 23, 27, 31, -12}));
    EXPECT_EQ(filter->getDataIdNameList().mid(3),
              (QStringList{"Segment Index", "X", "Y", "Z", "Force [Total]", "Force [Pressure]", "Force [Viscous]",
                           "Moment [Total]", "Moment [Pressure]", "Moment [Viscous]", "Area"}));
    // 34 is 31 + 3 and still carries the name of the group that starts at 31, while 15 falls
    // between the groups and has no name.
    EXPECT_EQ(filter->getDataIdName(34), "Moment [Viscous]");
    EXPECT_EQ(filter->getDataIdName(15), "");

    // One time code: no time columns, the time rows stay out of the editor.
    SRegisteredSimulation steady(1);
    auto* single = new CForceDistributionDataFilter(steady.id, 1, true);
    // The 14 columns from above less the three for time.
    EXPECT_EQ(single->getDataIdList().size(), 11);
    EXPECT_TRUE(single->getDataProperty("TimeIndexMax").getParameterBool("IsHiddenData", false));
}

TEST_F(ForceDistribution, DirectionAndEndsResolveTheSegments)
{
    auto* filter = new CForceDistributionDataFilter(m_pSimulation->id, 1, true);
    // Custom ends without subjects: five empty slices, all hidden by the area range.
    filter->setPropertyValue("SegmentStart", "0, 0, 0");
    filter->setPropertyValue("SegmentEnd", "1, 0, 0");
    // Value 3 selects the custom ends; 0 and 1 are x and y. The sheet then swaps the single number
    // rows for the two point rows.
    filter->setPropertyValue("DistributionDirection", "3");
    EXPECT_TRUE(filter->getDataProperty("SegmentStart").getParameterBool("IsVisible", true));
    EXPECT_FALSE(filter->getDataProperty("SegmentYEnd").getParameterBool("IsVisible", true));
    EXPECT_FALSE(filter->getDataProperty("SegmentYStart").getParameterBool("IsVisible", true));
    ASSERT_TRUE(filter->getIsSegmentValid());
    EXPECT_EQ(filter->getSampleCount(), 5);
    // With false the hidden samples are returned as well: five areas of 0 come back although none
    // of them passes the area range.
    EXPECT_EQ(filter->getAllSampleData(-12, false), QVector<double>(5, 0.0));
    EXPECT_EQ(filter->getPropertyValueString("RemainingSamples", "-"), "0");
    EXPECT_TRUE(filter->getVisibleSampleList().isEmpty());

    // Equal ends, or empty custom texts, give no segments.
    filter->setPropertyValue("SegmentEnd", "0, 0, 0");
    EXPECT_FALSE(filter->getIsSegmentValid());
    EXPECT_EQ(filter->getSampleCount(), 0);
    // The end is made valid again first, so that the failure below comes from the empty texts and
    // not from equal ends.
    filter->setPropertyValue("SegmentEnd", "1, 0, 0");
    filter->setPropertyValue("SegmentStart", "");
    filter->setPropertyValue("SegmentEnd", "");
    EXPECT_FALSE(filter->getIsSegmentValid());
    EXPECT_EQ(filter->getPropertyValueString("TotalSamples", "-"), "0");

    // X with empty texts spans the subjects' box along x.
    filter->setSubjectIdList({subject(0), subject(1)});
    filter->setPropertyValue("DistributionDirection", "0");
    // The joint box of both subjects is x 0 to 1, y -1 to 4 and z 0 to 3. An end carries only the
    // component along the direction; the others stay 0.
    EXPECT_EQ(filter->getActualSegmentStart(), DVector3D(0, 0, 0));
    EXPECT_EQ(filter->getActualSegmentEnd(), DVector3D(1, 0, 0));
    // 999999 marks an end that was left empty. The stored end keeps the marker, while the actual
    // end is resolved from the box.
    EXPECT_EQ(filter->getSegmentStart(), DVector3D(999999, 0, 0));
    // Each end is resolved on its own: the typed 0.5 replaces the box's 1, and the start still
    // comes from the box.
    filter->setPropertyValue("SegmentXEnd", "0.5");
    EXPECT_EQ(filter->getActualSegmentEnd(), DVector3D(0.5, 0, 0));
    // Y again: the box from y = -1 to 4, planes through the end first.
    filter->setPropertyValue("DistributionDirection", "1");
    EXPECT_EQ(filter->getPlaneNormal(), DVector3D(0, 1, 0));
    // The range holds plane offsets w of y + w = 0, so y = 4 becomes -4 and y = -1 becomes 1.
    EXPECT_EQ(filter->getPlaneRange(), QPointF(-4, 1));
}

TEST_F(ForceDistribution, SlicesAreSamplesCombinedOrPerSubject)
{
    CForceDistributionDataFilter* filter = makeFilter({subject(0), subject(1)});
    ASSERT_EQ(filter->getSampleCount(), 5);
    EXPECT_EQ(m_Surfaces.at(0)->m_Direction, DVector3D(0, 1, 0));
    EXPECT_EQ(m_Surfaces.at(0)->m_Range, QPointF(-4, 1));
    // Five segments are bounded by six planes.
    EXPECT_EQ(m_Surfaces.at(0)->m_nCount, 6);
    EXPECT_EQ(filter->getAllSampleData(1, false), (QVector<double>{0, 1, 2, 3, 4}));
    // Slice k sums both subjects: areas 1 + k and 11 + k, centres weighted by them.
    EXPECT_EQ(filter->getAllSampleData(-12, false), (QVector<double>{12, 14, 16, 18, 20}));
    // The centre's y is the area-weighted mean of the two offsets in slice 0: (1 x 0 + 11 x 10) /
    // 12 = 110 / 12.
    EXPECT_DOUBLE_EQ(filter->getSampleData(0, -6), 110.0 / 12);
    EXPECT_DOUBLE_EQ(filter->getSampleData(2, -5), 2.0);
    EXPECT_EQ(filter->getVisibleSampleList().size(), 5);

    filter->setPropertyValue("EvaluateIndividually", "1");
    // Two subjects times five slices, with all slices of one subject before those of the next:
    // sample 7 = 1 x 5 + 2.
    ASSERT_EQ(filter->getSampleCount(), 10);
    // Sample 7 is slice 2 of the second subject.
    EXPECT_EQ(filter->getSampleData(7, 1), 2.0);
    EXPECT_EQ(filter->getSampleData(7, -12), 13.0);
    EXPECT_EQ(filter->getSampleData(7, -6), 10.0);
    // Combining and separating subjects works on the stored records, so the switch integrates
    // nothing again.
    EXPECT_EQ(calls(0), 1);

    // Unbound over two time codes: time-major, each with its time columns.
    filter->setPropertyValue("BindToCurrentTime", "0");
    filter->setPropertyValue("TimeIndexMax", "2");
    // Two time codes times two subjects times five slices. Sample 12 = 1 x 10 + 0 x 5 + 2 is slice
    // 2 of the first subject at time index 2.
    ASSERT_EQ(filter->getSampleCount(), 20);
    EXPECT_EQ(filter->getSampleData(12, -10), 20.0);
    EXPECT_EQ(filter->getSampleData(12, -8), 2.0);
    EXPECT_EQ(filter->getSampleData(12, -9), 200.0);
    EXPECT_EQ(filter->getSampleData(12, 1), 2.0);
    // A sample past the last one and an id without a column both read as the marker 999999 instead
    // of failing.
    EXPECT_EQ(filter->getSampleData(20, 1), 999999.0);
    EXPECT_EQ(filter->getSampleData(0, 15), 999999.0);
    // Read as a range, an unknown id gives an empty list rather than a list of markers.
    EXPECT_TRUE(filter->getSampleData(15, QPoint(0, 19), false).isEmpty());
    // The range is inclusive and is cut at the last sample: 18 to 25 leaves 18 and 19, which are
    // slices 3 and 4 of the second subject with areas 11 + 3 and 11 + 4.
    EXPECT_EQ(filter->getSampleData(-12, QPoint(18, 25), false), (QVector<double>{14, 15}));
}

TEST_F(ForceDistribution, ValuesAreProjectedScaledAndNormalisedWhenRead)
{
    CForceDistributionDataFilter* filter = makeFilter({subject(0)});
    // Taken after the filter's first integration; the same number at the end proves that none of
    // these settings reaches the surface.
    const int integrated = calls(0);
    QSignalSpy data(filter, &CDataFilter::SignalSampleDataChanged);
    // Per slice: pressure (3, 0, 0), viscous (0, 4, 0), normal area (0, 0, 1).
    struct SCase
    {
        // The first three fields are property texts. An empty pressure adds nothing, and an empty
        // direction leaves the x component as the projected value.
        const char* pressure;
        const char* direction;
        const char* normalize;
        qint64 dataId;
        double value;
    };
    // The force is pressure + viscous + static pressure x area vector. With 12 it is (3, 4, 12) of
    // length 13, and the id after a group's first gives this length. Direction (2, 0, 0) yields 3
    // and not 6 because it is normalised. Along z the pressure part is 12, or 6 after division by
    // the area of 2. For the moments, static pressure scales the area moment (0, 1, 0).
    for (const SCase& c : {SCase{"", "", "0", 3, 3}, SCase{"", "", "0", 4, 5}, SCase{"", "2, 0, 0", "0", 3, 3},
                           SCase{"", "0, 1, 0", "0", 3, 4}, SCase{"", "0, 1, 0", "0", 7, 0},
                           SCase{"", "0, 1, 0", "0", 11, 4}, SCase{"12", "", "0", 4, 13},
                           SCase{"12", "0, 0, 1", "0", 7, 12}, SCase{"12", "0, 0, 1", "1", 7, 6},
                           SCase{"", "", "0", 24, 1}, SCase{"2", "0, 1, 0", "0", 23, 2},
                           SCase{"2", "0, 1, 0", "0", 27, 2}, SCase{"2", "0, 1, 0", "0", 31, 0},
                           SCase{"2", "", "1", -12, 2}}) {
        filter->setPropertyValue("StaticPressure", c.pressure);
        filter->setPropertyValue("ProjectDirection", c.direction);
        filter->setPropertyValue("NormalizeByArea", c.normalize);
        // Sample 1 is slice 1 with area 1 + 1 = 2. That area itself stays 2 when normalising is
        // on.
        EXPECT_DOUBLE_EQ(filter->getSampleData(1, c.dataId), c.value)
            << c.pressure << " | " << c.direction << " | " << c.normalize << " | " << c.dataId;
    }
    EXPECT_EQ(calls(0), integrated);
    EXPECT_GT(data.size(), 0);
}

TEST_F(ForceDistribution, CachesFollowPlanesPivotSubjectsAndTime)
{
    CForceDistributionDataFilter* filter = makeFilter({subject(0)});
    filter->setPropertyValue("BindToCurrentTime", "0");
    filter->setPropertyValue("TimeIndexMax", "2");
    // The tests below count relative to this, because unbinding and changing the time range
    // already caused integrations.
    const int first = calls(0);
    // A time code of the last evaluation is reused; one dropped before is integrated again.
    filter->setPropertyValue("TimeIndexMin", "2");
    EXPECT_EQ(calls(0), first);
    filter->setPropertyValue("TimeIndexMin", "1");
    EXPECT_EQ(calls(0), first + 1);

    // A subject that widens the box moves the planes: both are integrated for them.
    filter->setSubjectIdList({subject(0), subject(1)});
    EXPECT_EQ(calls(0), first + 3);
    EXPECT_EQ(calls(1), 2);
    EXPECT_EQ(m_Surfaces.at(0)->m_Range, QPointF(-4, 1));
    EXPECT_EQ(filter->getSampleData(-12, QPoint(0, 4), false), (QVector<double>{12, 14, 16, 18, 20}));

    // An updated subject alone; the count and the pivot every subject.
    SelectableManager()->updateSelectable(m_Surfaces.at(1).get());
    EXPECT_EQ(calls(0), first + 3);
    EXPECT_EQ(calls(1), 4);
    // Other planes make the records of all subjects stale: two calls each. Three segments over two
    // time codes then give six combined samples.
    filter->setPropertyValue("SegmentCount", "3");
    EXPECT_EQ(calls(0), first + 5);
    EXPECT_EQ(m_Surfaces.at(0)->m_nCount, 4);
    EXPECT_EQ(filter->getSampleCount(), 6);
    // The moments depend on the pivot and are computed by the surface, so a new pivot cannot be
    // applied on reading as the static pressure is.
    filter->setPropertyValue("PivotPoint", "1, 2, 3");
    EXPECT_EQ(calls(1), 8);
    EXPECT_EQ(m_Surfaces.at(1)->m_Pivot, DVector3D(1, 2, 3));

    // Re-entering the stored end, or the current direction, does nothing at all.
    filter->setPropertyValue("SegmentYEnd", "4");
    EXPECT_EQ(filter->getSegmentEnd(), DVector3D(0, 4, 0));
    const int before = calls(0);
    QSignalSpy changed(filter, &CDataFilter::SignalPropertyParameterChanged);
    QSignalSpy data(filter, &CDataFilter::SignalSampleDataChanged);
    // Compared as a number and not as text, so 4.0 counts as the stored 4.
    filter->setPropertyValue("SegmentYEnd", "4.0");
    filter->setPropertyValue("DistributionDirection", "1");
    EXPECT_EQ(changed.size(), 0);
    EXPECT_EQ(data.size(), 0);
    EXPECT_EQ(calls(0), before);
    // A text that is no finite number changes nothing either.
    filter->setPropertyValue("SegmentYStart", "inf");
    // The start still holds the marker for an empty end, so it keeps following the box.
    EXPECT_EQ(filter->getSegmentStart(), DVector3D(0, 999999, 0));

    // A deleted subject leaves the samples.
    filter->setPropertyValue("EvaluateIndividually", "1");
    EXPECT_EQ(filter->getSampleCount(), 12);
    // Destroying the surface is enough: the filter drops it from its subjects without being told
    // by the test.
    m_Surfaces.erase(m_Surfaces.begin());
    EXPECT_EQ(filter->getSubjectIdList().size(), 1);
    EXPECT_EQ(filter->getSampleCount(), 6);
}

TEST_F(ForceDistribution, SegmentDisplayShowsTheCutsOfEveryPlane)
{
    CForceDistributionDataFilter* filter = makeFilter({subject(0)});
    filter->setPropertyValue("SegmentCount", "4");
    // The point cloud is created only when the display is first switched on; until then its id is
    // -1.
    EXPECT_EQ(filter->getDisplaySelectableId(), -1);
    filter->setPropertyValue("IsVisible", "1");
    ASSERT_NE(filter->getDisplaySelectableId(), -1);
    auto* cloud = dynamic_cast<CPointCloudSelectable*>(
        SelectableManager()->getSelectable(-1, -1, filter->getDisplaySelectableId()));
    ASSERT_NE(cloud, nullptr);
    // One intersector per plane, and four segments have five planes.
    EXPECT_EQ(filter->getPlaneIntersectorCount(), 5);
    // Planes y = 0, 0.5, ... 2 of the box, each cutting the surface once.
    EXPECT_EQ(cloud->getXYZList(), (QVector<DVector3D>{DVector3D(0, 0, 0), DVector3D(0, 0.5, 0), DVector3D(0, 1, 0),
                                                       DVector3D(0, 1.5, 0), DVector3D(0, 2, 0)}));

    // Fewer planes, explicit ends: a plane outside the surface cuts nothing.
    filter->setPropertyValue("SegmentCount", "3");
    EXPECT_EQ(filter->getPlaneIntersectorCount(), 4);
    // The planes now lie at y = 0, 1, 2 and 3, and the surface ends at y = 2, so the fourth adds
    // no point.
    filter->setPropertyValue("SegmentYEnd", "3");
    EXPECT_EQ(cloud->getXYZList(), (QVector<DVector3D>{DVector3D(0, 0, 0), DVector3D(0, 1, 0), DVector3D(0, 2, 0)}));

    // Switching the display off hides the cloud but keeps it; it disappears only together with the
    // filter.
    filter->setPropertyValue("IsVisible", "0");
    EXPECT_FALSE(cloud->getVisible(false));
    // Read before the removal, since the filter must not be used afterwards.
    const qint64 cloudId = filter->getDisplaySelectableId();
    DataFilterManager()->removeDataFilter(filter->getId());
    // The removed filter is deleted later through the event loop, so pending deletes have to run
    // before the cloud can be gone.
    runDeferredDeletes();
    EXPECT_EQ(SelectableManager()->getSelectable(-1, -1, cloudId), nullptr);
}

TEST_F(ForceDistribution, SegmentDisplayCutsASubjectThroughItsParts)
{
    // A body that is not cut itself, with two parts that are.
    CSliceSurface* body = add(0, DVector3D(0, 0, 0), DVector3D(1, 2, 3));
    // A cut of the body itself would appear as a point with z = 0, its offset. The expected list
    // holds only z = 1 and z = 2, those of the parts.
    body->setCanCalculatePlaneIntersection(false);
    body->setIsMainSelectable(true);
    for (double offset : {1.0, 2.0}) {
        CSliceSurface* part = add(offset, DVector3D(0, 0, 0), DVector3D(1, 2, 3));
        part->setIsMainSelectable(true);
        (*m_pSimulation)->getItem(part->getItemId(), -1)->setParentId(body->getItemId(), true);
        (*m_pSimulation)->getItem(body->getItemId(), -1)->addChild(part->getItemId(), true);
    }
    // Only the body is a subject; the filter has to find the parts through the item tree, whose
    // links are set in both directions above.
    CForceDistributionDataFilter* filter = makeFilter({body->getSelectableId()});
    filter->setPropertyValue("SegmentCount", "1");
    filter->setPropertyValue("IsVisible", "1");
    auto* cloud = dynamic_cast<CPointCloudSelectable*>(
        SelectableManager()->getSelectable(-1, -1, filter->getDisplaySelectableId()));
    ASSERT_NE(cloud, nullptr);
    // Points come plane by plane and, within a plane, part by part: one segment has its planes at
    // y = 0 and y = 2.
    EXPECT_EQ(cloud->getXYZList(), (QVector<DVector3D>{DVector3D(0, 0, 1), DVector3D(0, 0, 2), DVector3D(0, 2, 1),
                                                       DVector3D(0, 2, 2)}));
}

TEST_F(ForceDistribution, ButtonsPickPointsAndChooseSubjects)
{
    CForceDistributionDataFilter* filter = makeFilter({subject(0)});
    QVector<IMouseClickReceiver*> receivers;
    QObject::connect(filter, &CDataFilter::SignalMouseClickReceiver,
                     [&receivers](IMouseClickReceiver* receiver) { receivers.append(receiver); });
    // The button of an end row does not open a dialog; the filter announces itself as the receiver
    // of the next click in the view.
    filter->modifyProperty("SegmentYStart");
    EXPECT_EQ(receivers, QVector<IMouseClickReceiver*>{filter});
    // An end along y takes only the y of the picked point, so 5 and 7 are dropped. The pivot below
    // takes all three components.
    filter->handleMouseClick(DVector3D(5, 0.5, 7), IVector3D());
    EXPECT_EQ(filter->getPropertyValueString("SegmentYStart", "-"), "0.5");
    EXPECT_EQ(filter->getActualSegmentStart(), DVector3D(0, 0.5, 0));
    filter->modifyProperty("PivotPoint");
    filter->handleMouseClick(DVector3D(5, 0.5, 7), IVector3D());
    EXPECT_EQ(m_Surfaces.at(0)->m_Pivot, DVector3D(5, 0.5, 7));

    // The subject list offers only the surfaces that integrate forces.
    add(0, DVector3D(), DVector3D(1, 1, 1))->setCanIntegrateForce(false);
    int offered = 0;
    // The answer has to be registered before modifyProperty, which opens the dialog and returns
    // only once it is closed.
    TestPrompt().answerDialog([&offered](QDialog* dialog) {
        auto* tree = dialog->findChild<QTreeWidget*>("m_pTreeWidget");
        for (int top = 0; top < tree->topLevelItemCount(); ++top) {
            offered += tree->topLevelItem(top)->childCount();
            // Checking the top item is meant to select all of its children, which is why both
            // surfaces are subjects afterwards although only one was before.
            tree->topLevelItem(top)->setCheckState(0, Qt::Checked);
        }
        dialog->findChild<QPushButton*>("m_pOKB")->click();
        return dialog->result();
    });
    filter->modifyProperty("EvaluatedItems");
    EXPECT_EQ(offered, 2);
    EXPECT_EQ(filter->getSubjectIdList(), (QVector<qint64>{subject(0), subject(1)}));
    TestPrompt().answerCancel();
    filter->modifyProperty("SelectData");
    EXPECT_TRUE(TestPrompt().lastCall().title.startsWith("Select force coordinates"));
    // Cancelling the choice of variables leaves the list as empty as it was.
    EXPECT_TRUE(filter->getForceDataIdListValue().isEmpty());
}

TEST_F(ForceDistribution, BytesKeepVariablesSubjectsAndEnds)
{
    auto* pressure = new IVariable(m_pSimulation->id, true);
    pressure->setName("p");
    CForceDistributionDataFilter* filter = makeFilter({subject(0), subject(1)});
    // The position in the list gives the role of a variable, and -1 stands for none chosen.
    filter->setForceDataIdList({pressure->getVariableId(), -1});
    filter->setPropertyValue("SegmentYEnd", "3");
    EXPECT_EQ(filter->getPropertyValueString("Pressure", "-"), "p");
    // The stream holds an end that was typed and a start that was left empty, so loading has to
    // restore both kinds.
    const QByteArray bytes = filter->saveToByteArray();

    auto* loaded = new CForceDistributionDataFilter(m_pSimulation->id, 1, true);
    ASSERT_TRUE(loaded->loadFromByteArray(bytes, 1.0));
    EXPECT_EQ(loaded->getForceDataIdListValue(), (QVector<qint64>{pressure->getVariableId(), -1}));
    EXPECT_EQ(loaded->getSubjectIdList(), (QVector<qint64>{subject(0), subject(1)}));
    EXPECT_EQ(loaded->getSegmentEnd(), DVector3D(0, 3, 0));
    // The empty start comes back as the marker and not as the resolved -1, so it goes on following
    // the box after loading.
    EXPECT_EQ(loaded->getSegmentStart(), DVector3D(0, 999999, 0));
    EXPECT_EQ(loaded->getSampleCount(), 5);
    // A new filter already has a range on the area; loading replaces it instead of adding a second
    // one.
    EXPECT_EQ(loaded->getRangeFilterDataIdList(), QVector<qint64>{-12});

    // Damaged streams fail: cut short, counts the bytes cannot hold, an end that is not finite.
    CByteReader reader(bytes);
    QByteArray base;
    ASSERT_TRUE(reader.read(base));
    CByteWriter hugeVariables;
    hugeVariables << base << qint64(1) << qint64(1) << qint64(1);
    CByteWriter hugeRanges;
    // No variables, then two entries announced although only one id follows.
    hugeRanges << base << qint64(0) << qint32(2) << qint64(-12);
    CByteWriter infinite;
    infinite << base << qint64(0) << qint32(1) << qint64(-12) << QByteArray() << DVector3D(0, qInf(), 0)
             << DVector3D(0, 1, 0);
    for (const QByteArray& damaged :
         {bytes.left(bytes.size() - 4), hugeVariables.bytes(), hugeRanges.bytes(), infinite.bytes()}) {
        // Each stream gets a new filter, so a partly read one cannot influence the next.
        auto* other = new CForceDistributionDataFilter(m_pSimulation->id, 1, true);
        EXPECT_FALSE(other->loadFromByteArray(damaged, 1.0));
    }
    EXPECT_EQ(filter->convertByteArrayToDataId(filter->convertDataIdToByteArray(27)), 27);

    // The filter list makes the kind again from its type.
    installAnalysisServices();
    // This deletes the filters made above as well, so their pointers must not be used from here
    // on.
    DataFilterManager()->clearDataFilters();
    runDeferredDeletes();
    makeFilter({subject(0)});
    QByteArray list = DataFilterManager()->saveToByteArray();
    DataFilterManager()->clearDataFilters();
    runDeferredDeletes();
    ASSERT_TRUE(DataFilterManager()->loadFromByteArray(list, {1}, {1}, 1.0));
    ASSERT_EQ(DataFilterManager()->getDataFilterList().size(), 1);
    auto* again = dynamic_cast<CForceDistributionDataFilter*>(DataFilterManager()->getDataFilterList().at(0));
    ASSERT_NE(again, nullptr);
    // Five samples again show that the subject was found and integrated after loading, not just
    // that a filter of the right class exists.
    EXPECT_EQ(again->getSampleCount(), 5);
}
