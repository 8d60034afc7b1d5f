// The force integration filter: samples per time code and subject, projected
// and scaled values, what is integrated again when, its buttons and its bytes.

#include "analysis/CAnalysisTest.h"
#include "common/CTestSimulation.h"
#include "common/QtPrinters.h"

#include "analysis/AnalysisServices.h"
#include "analysis/filter/CForceIntegrationDataFilter.h"
#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "selection/CSelectable.h"

#include <QSignalSpy>

#include <memory>

namespace
{
// A surface whose integral is a fixed record at a centre: the moments are taken
// about the pivot it is given, the area is the time code plus its own offset.
class CForceSurface : public CSelectable
{
public:
    // The area offset tells the two surfaces apart, since their forces are identical.
    CForceSurface(qint64 simulationId, qint64 viewId, qint64 itemId, double areaOffset)
        : CSelectable(1, simulationId, viewId, itemId, true), m_dAreaOffset(areaOffset)
    {
        setCanIntegrateForce(true);
    }
    ISelectable* createDuplicate(qint64, qint64) override { return nullptr; }
    // The six ids after the pivot are kept in the order p, u, v, w, t, f, so a test can check
    // which variable arrives in which role.
    QVector<SForceSegment> integrateForce(const DVector3D&, const QPointF&, qint64 count, const DVector3D& pivot,
                                          qint64 p, qint64 u, qint64 v, qint64 w, qint64 t, qint64 f,
                                          double timeCode) const override
    {
        ++m_nCalls;
        m_nVariables = {p, u, v, w, t, f};
        // The whole surface is one slice between two planes, so a request with any other count
        // gets no record and the test's values would fail.
        if (count != 2)
            return {};
        SForceSegment record;
        // The moments are r x F with r pointing from the pivot to the centre. They change with the
        // pivot, which is what forces a new integration when it moves.
        const DVector3D lever = m_Centre - pivot;
        record.m_AreaVector = DVector3D(1, 0, 0);
        // Opposite to the area vector, so static pressure p gives the pressure part p - 1 and the
        // total p - 1 + 0.1.
        record.m_PressureForce = DVector3D(-1, 0, 0);
        record.m_ViscousForce = DVector3D(0.1, 0, 0);
        record.m_AreaMoment = DVector3D::crossProduct(lever, record.m_AreaVector);
        record.m_PressureMoment = DVector3D::crossProduct(lever, record.m_PressureForce);
        record.m_ViscousMoment = DVector3D::crossProduct(lever, record.m_ViscousForce);
        // Identifies both time code and surface: the second one at time 20 reads 1020.
        record.m_dWeightedArea = timeCode + m_dAreaOffset;
        return {record};
    }

    DVector3D m_Centre{0, 2, 3};
    double m_dAreaOffset;
    mutable int m_nCalls = 0;
    mutable QVector<qint64> m_nVariables;
};

// Builds one simulation with three time codes and two surfaces for each test. The managers are
// shared between tests, so TearDown clears what was registered.
class ForceIntegration : public CAnalysisTest
{
protected:
    void SetUp() override
    {
        CAnalysisTest::SetUp();
        m_pSimulation = std::make_unique<SRegisteredSimulation>(1);
        (*m_pSimulation)->setName("Run");
        for (int k = 1; k <= 3; ++k)
            (*m_pSimulation)->addTimeCode(10.0 * k, 100 * k);
        // The second surface gets an area offset of 1000, far above any time code, so its areas
        // never overlap those of the first.
        for (int k = 0; k < 2; ++k) {
            CTestItem* item = (*m_pSimulation)->add();
            item->setName(k == 0 ? "Wing" : "Body", 0);
            m_Surfaces.push_back(std::make_unique<CForceSurface>(m_pSimulation->id, 1, item->getId(), 1000.0 * k));
        }
    }
    void TearDown() override
    {
        // Surfaces are destroyed before the simulation they belong to is removed.
        m_Surfaces.clear();
        VariableManager()->clearSimulationVariables(m_pSimulation->id);
        // Copies of the id lists are walked, because removing entries changes the lists in the
        // managers.
        for (qint64 id : QVector<qint64>(SimulationManager()->getSimulationIdList()))
            for (qint64 view : SimulationManager()->getSimulationViewIdList(id))
                SimulationManager()->removeSimulation(id, view);
        for (qint64 view : QVector<qint64>(SimulationManager()->getViewIdList()))
            SimulationManager()->removeView(view);
        CAnalysisTest::TearDown();
    }
    qint64 subject(int k) const { return m_Surfaces.at(size_t(k))->getSelectableId(); }
    // A filter over both surfaces at time indices 1 and 2.
    CForceIntegrationDataFilter* makeFilter()
    {
        // The subjects are set last. Until then there is nothing to integrate, so each surface is
        // called exactly twice, once per time code, and the counting tests build on that.
        auto* filter = new CForceIntegrationDataFilter(m_pSimulation->id, 1, true);
        filter->setPropertyValue("BindToCurrentTime", "0");
        filter->setPropertyValue("TimeIndexMax", "2");
        filter->setSubjectIdList({subject(0), subject(1)});
        return filter;
    }
    int calls(int k) const { return m_Surfaces.at(size_t(k))->m_nCalls; }

    std::unique_ptr<SRegisteredSimulation> m_pSimulation;
    std::vector<std::unique_ptr<CForceSurface>> m_Surfaces;
};
} // namespace

TEST_F(ForceIntegration, NewFilterIsRegisteredWithItsSheetAndNoSamples)
{
    auto* filter = new CForceIntegrationDataFilter(m_pSimulation->id, 1, false);
    EXPECT_EQ(DataFilterManager()->getDataFilter(filter->getId()), filter);
    EXPECT_EQ(filter->getType(), DataFilterType_ForceIntegration);
    EXPECT_EQ(filter->getSampleCount(), 0);
    EXPECT_EQ(filter->getPropertyValueString("TotalSamples", "-"), "0");
    EXPECT_EQ(filter->getPropertyValueString("EvaluatedItems", "-"), "0");
    EXPECT_EQ(filter->getPropertyValueString("SimulationName", "-"), "Run");
    // An empty pivot means the origin, and the placeholder says so.
    EXPECT_EQ(filter->getDataProperty("PivotPoint").getParameterString("PlaceHolder", ""), "0, 0, 0");
    EXPECT_EQ(filter->getDataProperty("PivotPoint").getParameterInt("Validator", 0), 3);
    // Time indices start at 1, so three time codes allow 1 to 3, with the last as the default end.
    EXPECT_EQ(filter->getDataProperty("TimeIndexMax").getParameterQPoint("Range", QPoint()), QPoint(1, 3));
    EXPECT_EQ(filter->getPropertyValueString("TimeIndexMax", "-"), "3");
    EXPECT_FALSE(filter->getDataProperty("TimeIndexMin").getParameterBool("IsHiddenData", false));

    const QVector<qint64> ids = filter->getDataIdList();
    // Subject and area come first, then the force and moment groups, and the time columns last.
    EXPECT_EQ(ids.mid(0, 5), (QVector<qint64>{-16, -12, 3, 4, 5}));
    EXPECT_EQ(ids.mid(ids.size() - 3), (QVector<qint64>{-8, -9, -10}));
    const QStringList names = filter->getDataIdNameList();
    EXPECT_EQ(names.mid(2, 3), (QStringList{"Drag Force [Total]", "Side Force [Total]", "Lift Force [Total]"}));
    // Groups start at 3, 7 and 11 for forces and at 23, 27 and 31 for moments, each in the order
    // total, pressure, viscous, with one id per axis: 13 = 11 + 2 is the third axis of the viscous
    // force. The fourth id of a group, such as 6, has no column here.
    EXPECT_EQ(filter->getDataIdName(13), "Lift Force [Viscous]");
    EXPECT_EQ(filter->getDataIdName(27), "Roll Moment [Pressure]");
    EXPECT_EQ(filter->getDataIdName(33), "Yaw Moment [Viscous]");
    EXPECT_EQ(filter->getDataIdName(6), "");
    EXPECT_EQ(filter->getDataIdName(999999), "Filter Type");

    // One time code: no time columns, the time rows hidden.
    SRegisteredSimulation steady(1);
    auto* single = new CForceIntegrationDataFilter(steady.id, 1, true);
    // Subject and area plus six groups of three axes: 2 + 18 = 20.
    EXPECT_EQ(single->getDataIdList().size(), 20);
    EXPECT_TRUE(single->getDataProperty("TimeIndexMax").getParameterBool("IsHiddenData", false));
}

TEST_F(ForceIntegration, SamplesAreTimeMajorProjectedAndScaled)
{
    CForceIntegrationDataFilter* filter = makeFilter();
    ASSERT_EQ(filter->getSampleCount(), 4);
    // All subjects of one time code come before the next time code, so sample 2 is the first
    // surface at time index 2.
    EXPECT_EQ(filter->getAllSampleData(-16, false),
              (QVector<double>{double(subject(0)), double(subject(1)), double(subject(0)), double(subject(1))}));
    EXPECT_EQ(filter->getAllSampleData(-10, false), (QVector<double>{10, 10, 20, 20}));
    EXPECT_EQ(filter->getAllSampleData(-12, false), (QVector<double>{10, 1010, 20, 1020}));
    EXPECT_EQ(filter->getSampleData(2, -8), 2.0);
    EXPECT_EQ(filter->getSampleData(2, -9), 200.0);
    EXPECT_EQ(filter->getPropertyValueString("EvaluatedItems", "-"), "2");

    // The force on the first surface becomes 2 - 1 + 0.1 = 1.1 along x, and the divisor is 4 x 0.5
    // = 2. That gives 0.55 in total, 0.5 from pressure and 0.05 from friction.
    filter->setPropertyValue("StaticPressure", "2");
    filter->setPropertyValue("DynamicPressure", "4");
    filter->setPropertyValue("RefArea", "0.5");
    struct SCase
    {
        qint64 dataId;
        double value;
    };
    // About the origin the lever is (0, 2, 3): r x (1, 0, 0) = (0, 3, -2).
    for (const SCase& c : {SCase{3, 0.55}, SCase{7, 0.5}, SCase{11, 0.05}, SCase{4, 0.0}, SCase{24, 3 * 1.1 / 2},
                           SCase{25, -2 * 1.1 / 2}, SCase{28, 3 * 1.0 / 2}, SCase{33, -2 * 0.1 / 2}})
        EXPECT_DOUBLE_EQ(filter->getSampleData(0, c.dataId), c.value) << c.dataId;
    EXPECT_EQ(filter->getSampleData(0, 6), 999999.0);
    // Four samples have the indices 0 to 3. A sample past the end reads as the same marker as an
    // id without a column.
    EXPECT_EQ(filter->getSampleData(4, 3), 999999.0);
    EXPECT_EQ(filter->getSampleData(0, -1), 999999.0);

    // No divisor without a product; a direction is taken as its unit vector.
    filter->setPropertyValue("DynamicPressure", "0");
    EXPECT_DOUBLE_EQ(filter->getSampleData(0, 3), 1.1);
    // The first axis serves both drag and roll. The force has no z, so drag becomes 0, while roll
    // now reads the moment's z of -2 x 1.1; a direction used at its length of 2 would double that.
    filter->setPropertyValue("ProjectDirection0", "0, 0, 2");
    EXPECT_DOUBLE_EQ(filter->getSampleData(0, 3), 0.0);
    EXPECT_DOUBLE_EQ(filter->getSampleData(0, 23), -2 * 1.1);
    EXPECT_EQ(filter->getProjectDirection(0), DVector3D(0, 0, 1));
    EXPECT_EQ(filter->getSampleData(3, QPoint(1, 2), false), (QVector<double>{0.0, 0.0}));

    // A start past the end samples nothing.
    filter->setPropertyValue("TimeIndexMin", "3");
    filter->setPropertyValue("TimeIndexMax", "2");
    EXPECT_EQ(filter->getSampleCount(), 0);
}

TEST_F(ForceIntegration, OnlyWhatChangedIsIntegratedAgain)
{
    CForceIntegrationDataFilter* filter = makeFilter();
    EXPECT_EQ(calls(0), 2);
    EXPECT_EQ(calls(1), 2);
    // Created after makeFilter, so only the four changes below are counted.
    QSignalSpy data(filter, &CDataFilter::SignalSampleDataChanged);
    for (const char* name : {"StaticPressure", "ProjectDirection1", "DynamicPressure", "RefArea"})
        filter->setPropertyValue(name, "3");
    // Each setting announces new values once, although no surface is asked again: scaling and
    // projection happen when a sample is read.
    EXPECT_EQ(data.size(), 4);
    EXPECT_EQ(calls(0) + calls(1), 4);

    // Another time range integrates only the new time code.
    filter->setPropertyValue("TimeIndexMax", "3");
    EXPECT_EQ(calls(0), 3);
    EXPECT_EQ(filter->getSampleCount(), 6);

    // An updated subject alone, then every subject for a new pivot.
    SelectableManager()->updateSelectable(m_Surfaces.at(1).get());
    EXPECT_EQ(calls(0), 3);
    EXPECT_EQ(calls(1), 6);
    // A new pivot makes the stored moments of both surfaces wrong, so each is integrated for three
    // time codes again.
    filter->setPropertyValue("PivotPoint", "0, 2, 0");
    EXPECT_EQ(calls(0), 6);
    EXPECT_EQ(calls(1), 9);
    // The lever is now (0, 0, 3): the total force (3 - 1 + 0.1, 0, 0) over 3 x 3 pitches and does not yaw.
    EXPECT_DOUBLE_EQ(filter->getSampleData(0, 24), 3 * 2.1 / 9);
    EXPECT_DOUBLE_EQ(filter->getSampleData(0, 25), 0.0);

    // The same subjects in another order change nothing; new force variables integrate everything.
    filter->setSubjectIdList({subject(1), subject(0)});
    EXPECT_EQ(calls(0), 6);
    // The list may be shorter than the six roles: the rest are passed on as -1, and 7 arrives in
    // second place as u.
    filter->setForceDataIdList({-1, 7});
    EXPECT_EQ(calls(0), 9);
    EXPECT_EQ(m_Surfaces.at(0)->m_nVariables, (QVector<qint64>{-1, 7, -1, -1, -1, -1}));

    // A deleted subject leaves the samples.
    m_Surfaces.erase(m_Surfaces.begin());
    EXPECT_EQ(filter->getSubjectIdList().size(), 1);
    EXPECT_EQ(filter->getSampleCount(), 3);
}

TEST_F(ForceIntegration, PivotButtonTakesThePickedPoint)
{
    CForceIntegrationDataFilter* filter = makeFilter();
    QVector<IMouseClickReceiver*> receivers;
    QObject::connect(filter, &CDataFilter::SignalMouseClickReceiver,
                     [&receivers](IMouseClickReceiver* receiver) { receivers.append(receiver); });
    // The filter first asks for the next click in the view and gives the request back with a null
    // receiver once the click has arrived.
    filter->modifyProperty("PivotPoint");
    EXPECT_EQ(receivers, QVector<IMouseClickReceiver*>{filter});
    filter->handleMouseClick(DVector3D(0, 2, 3), IVector3D());
    EXPECT_EQ(receivers, (QVector<IMouseClickReceiver*>{filter, nullptr}));
    // The fallback (9, 9, 9) differs from the picked point, so a text that could not be read would
    // be noticed.
    EXPECT_EQ(filter->getPropertyValueDVector3D("PivotPoint", DVector3D(9, 9, 9)), DVector3D(0, 2, 3));
    EXPECT_EQ(filter->getSampleData(0, 23), 0.0);
    // Two calls from makeFilter and two for the new pivot, one per time code.
    EXPECT_EQ(calls(0), 4);

    // Cancelled dialogs change nothing.
    TestPrompt().answerCancel();
    filter->modifyProperty("EvaluatedItems");
    TestPrompt().answerCancel();
    filter->modifyProperty("SelectData");
    EXPECT_EQ(filter->getSubjectIdList().size(), 2);
    EXPECT_TRUE(filter->getForceDataIdListValue().isEmpty());
    EXPECT_EQ(calls(0), 4);
}

TEST_F(ForceIntegration, BytesKeepVariablesSubjectsAndRanges)
{
    // Returns the id rather than the pointer, since the test refers to a variable even after it
    // was removed.
    const auto variable = [this](const QString& name) {
        auto* added = new IVariable(m_pSimulation->id, true);
        added->setName(name);
        return added->getVariableId();
    };
    const qint64 pressure = variable("p");
    const qint64 gone = variable("gone");
    CForceIntegrationDataFilter* filter = makeFilter();
    filter->setForceDataIdList({pressure, -1, gone, -1});
    filter->setRangeFilter(-12, QPointF(0, 100));
    EXPECT_EQ(filter->getPropertyValueString("Pressure", "-"), "p");
    // Saved while the second variable still exists and loaded after its removal, so the stream
    // names a variable that can no longer be found.
    const QByteArray bytes = filter->saveToByteArray();
    VariableManager()->removeVariable(gone);

    auto* loaded = new CForceIntegrationDataFilter(m_pSimulation->id, 1, true);
    ASSERT_TRUE(loaded->loadFromByteArray(bytes, 1.0));
    // The lost variable becomes -1 in its place, so the entries after it keep their roles.
    EXPECT_EQ(loaded->getForceDataIdListValue(), (QVector<qint64>{pressure, -1, -1, -1}));
    EXPECT_EQ(loaded->getSubjectIdList(), (QVector<qint64>{subject(0), subject(1)}));
    EXPECT_EQ(loaded->getRangeFilterDataIdList(), QVector<qint64>{-12});
    // The areas are 10, 1010, 20 and 1020. The stored range 0 to 100 lets only samples 0 and 2
    // through, both of the first surface.
    EXPECT_EQ(loaded->getVisibleSampleList(), (QVector<qint64>{0, 2}));

    // Damaged streams fail: cut short, or a variable count the bytes cannot hold.
    CByteReader reader(bytes);
    QByteArray base;
    ASSERT_TRUE(reader.read(base));
    CByteWriter huge;
    huge << base << qint64(1) << qint64(1) << qint64(1);
    for (const QByteArray& damaged : {bytes.left(bytes.size() - 5), huge.bytes()}) {
        // A new filter for each stream, since a failed load may leave one half filled.
        auto* other = new CForceIntegrationDataFilter(m_pSimulation->id, 1, true);
        EXPECT_FALSE(other->loadFromByteArray(damaged, 1.0));
    }

    // Data ids and force variables as bytes.
    EXPECT_EQ(filter->convertByteArrayToDataId(filter->convertDataIdToByteArray(-12)), -12);
    EXPECT_EQ(filter->convertForceByteArrayToDataId(filter->convertForceDataIdToByteArray(pressure)), pressure);
    // No variable, -1, has to survive the conversion as well and must not turn into an id.
    EXPECT_EQ(filter->convertForceByteArrayToDataId(filter->convertForceDataIdToByteArray(-1)), -1);
}

TEST_F(ForceIntegration, FilterListRemakesTheFilterOnLoad)
{
    // The list stores the type of each filter and needs the services to create one from it again.
    installAnalysisServices();
    CForceIntegrationDataFilter* filter = makeFilter();
    QByteArray bytes = DataFilterManager()->saveToByteArray();
    DataFilterManager()->clearDataFilters();
    // Clearing only schedules the deletion; it has to be finished before loading, so that the old
    // filter cannot mix with the new one.
    runDeferredDeletes();
    ASSERT_TRUE(DataFilterManager()->loadFromByteArray(bytes, {1}, {1}, 1.0));
    ASSERT_EQ(DataFilterManager()->getDataFilterList().size(), 1);
    // The cast shows that the list created the right class and not just some filter.
    auto* loaded = dynamic_cast<CForceIntegrationDataFilter*>(DataFilterManager()->getDataFilterList().at(0));
    ASSERT_NE(loaded, nullptr);
    // Two subjects over time indices 1 and 2, so the time range was restored too.
    EXPECT_EQ(loaded->getSampleCount(), 4);
    EXPECT_EQ(loaded->getSubjectIdList().size(), 2);
    Q_UNUSED(filter);
}
