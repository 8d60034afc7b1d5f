// The flux filter: samples per time code and subject, what is integrated again
// when, the subject and coordinate dialogs and its bytes.

#include "analysis/CAnalysisTest.h"
#include "common/CTestSimulation.h"
#include "common/QtPrinters.h"

#include "analysis/AnalysisServices.h"
#include "analysis/filter/CFluxDataFilter.h"
#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "selection/CSelectable.h"

#include <QDialog>
#include <QPushButton>
#include <QSignalSpy>
#include <QTreeWidget>

#include <memory>

namespace
{
// A surface whose integral is made of the time code and its own offset; it
// remembers the coordinates it was given and counts its integrations.
class CFluxSurface : public CSelectable
{
public:
    CFluxSurface(qint64 simulationId, qint64 viewId, qint64 itemId, double offset)
        : CSelectable(1, simulationId, viewId, itemId, true), m_dOffset(offset)
    {
        // Only surfaces that can integrate are offered as subjects, as the dialog test shows by
        // switching this off.
        setCanIntegrateScalar(true);
    }
    ISelectable* createDuplicate(qint64, qint64) override { return nullptr; }
    // The results depend only on time code and offset, so the tests can work them out by hand. At
    // time 30 an offset of 1000 gives the area 1030, the flux 2060 and the normal integrals 1000,
    // 2000 and 3000; the coordinates are recorded but do not enter.
    SScalarIntegral integrateScalar(qint64 s, qint64 u, qint64 v, qint64 w, double timeCode) const override
    {
        ++m_nCalls;
        m_nVariables = {s, u, v, w};
        SScalarIntegral result;
        result.m_dArea = timeCode + m_dOffset;
        result.m_dFlux = 2 * (timeCode + m_dOffset);
        result.m_ScalarNormal = DVector3D(1, 2, 3) * m_dOffset;
        result.m_dTimeCode = timeCode;
        return result;
    }

    double m_dOffset;
    // Mutable because integrateScalar is const and still has to count its calls.
    mutable int m_nCalls = 0;
    mutable QVector<qint64> m_nVariables;
};

// Sets up one simulation with four time codes and three surfaces with the offsets 0, 1000 and
// 2000. Areas of different surfaces then lie far apart, and a value tells which surface and time
// it came from.
class FluxFilter : public CAnalysisTest
{
protected:
    void SetUp() override
    {
        CAnalysisTest::SetUp();
        m_pSimulation = std::make_unique<SRegisteredSimulation>(1);
        (*m_pSimulation)->setName("Run");
        // Time index k has the physical time 10 * k and the time step 100 * k, so index 3 stands
        // for 30 and 300, and the three time columns cannot be confused.
        for (int k = 1; k <= 4; ++k)
            (*m_pSimulation)->addTimeCode(10.0 * k, 100 * k);
        for (int k = 0; k < 3; ++k) {
            CTestItem* item = (*m_pSimulation)->add();
            item->setName(QStringLiteral("Wall%1").arg(k), 0);
            m_Surfaces.push_back(std::make_unique<CFluxSurface>(m_pSimulation->id, 1, item->getId(), 1000.0 * k));
        }
    }
    void TearDown() override
    {
        // The surfaces go first, while the simulation and item they refer to still exist.
        m_Surfaces.clear();
        VariableManager()->clearSimulationVariables(m_pSimulation->id);
        // The ids are copied before the loop, so that removing a simulation cannot change the list
        // being walked. The views below are handled the same way.
        for (qint64 id : QVector<qint64>(SimulationManager()->getSimulationIdList()))
            for (qint64 view : SimulationManager()->getSimulationViewIdList(id))
                SimulationManager()->removeSimulation(id, view);
        for (qint64 view : QVector<qint64>(SimulationManager()->getViewIdList()))
            SimulationManager()->removeView(view);
        CAnalysisTest::TearDown();
    }
    qint64 subject(int k) const { return m_Surfaces.at(size_t(k))->getSelectableId(); }
    int calls(int k) const { return m_Surfaces.at(size_t(k))->m_nCalls; }
    // A filter over the first two surfaces at time indices 2 to 4.
    CFluxDataFilter* makeFilter()
    {
        auto* filter = new CFluxDataFilter(m_pSimulation->id, 1, true);
        // A filter bound to the current time takes one sample per subject whatever the two indices
        // say, so the binding is switched off for the range to count.
        filter->setPropertyValue("BindToCurrentTime", "0");
        filter->setPropertyValue("TimeIndexMin", "2");
        filter->setPropertyValue("TimeIndexMax", "4");
        // The subjects come last. Until then there is nothing to integrate, so setting up the
        // range costs no calls and each surface is integrated exactly three times, once for each
        // of the indices 2, 3 and 4.
        filter->setSubjectIdList({subject(0), subject(1)});
        return filter;
    }
    // Registers a variable with the simulation and returns its id; TearDown clears the variables
    // again.
    qint64 variable(const QString& name)
    {
        auto* added = new IVariable(m_pSimulation->id, true);
        added->setName(name);
        return added->getVariableId();
    }

    std::unique_ptr<SRegisteredSimulation> m_pSimulation;
    std::vector<std::unique_ptr<CFluxSurface>> m_Surfaces;
};
} // namespace

TEST_F(FluxFilter, NewFilterHasItsSheetAndColumns)
{
    auto* filter = new CFluxDataFilter(m_pSimulation->id, 1, false);
    EXPECT_EQ(DataFilterManager()->getDataFilter(filter->getId()), filter);
    EXPECT_EQ(filter->getType(), DataFilterType_Flux);
    EXPECT_FALSE(filter->has3DDisplay());
    filter->updateBaseSamples();
    // Four time codes are there but no subject, so there is nothing to sample.
    EXPECT_EQ(filter->getSampleCount(), 0);
    EXPECT_EQ(filter->getPropertyValueString("TotalSamples", "-"), "0");
    EXPECT_EQ(filter->getPropertyValueString("EvaluatedItems", "-"), "0");
    EXPECT_EQ(filter->getPropertyValueString("SimulationName", "-"), "Run");
    // Time indices count from 1, so four time codes give the range 1 to 4.
    EXPECT_EQ(filter->getDataProperty("TimeIndexMax").getParameterQPoint("Range", QPoint()), QPoint(1, 4));
    EXPECT_EQ(filter->getPropertyValueString("TimeIndexMax", "-"), "4");
    // A new filter is bound to the current time, which hides the rows for the time range.
    EXPECT_FALSE(filter->getDataProperty("TimeIndexMin").getParameterBool("IsVisible", true));

    // The filter's own columns have negative ids. Their order here is the display order and
    // matches the names below one by one.
    EXPECT_EQ(filter->getDataIdList(), (QVector<qint64>{-16, -11, -12, -13, -14, -15, -8, -9, -10}));
    EXPECT_EQ(filter->getDataIdNameList(), (QStringList{"Subject", "Flux", "Area", "Int(S * Nx)", "Int(S * Ny)",
                                                        "Int(S * Nz)", "Time Index", "Time Step", "Physical Time"}));
    EXPECT_EQ(filter->getDataIdName(999999), "Filter Type");
    EXPECT_EQ(filter->getDataIdName(3), "");
    // The filter-type column's icon draws.
    EXPECT_FALSE(filter->getDataIdIcon(999999).pixmap(16).isNull());

    // One time code: no time columns, the time rows stay out of the editor.
    SRegisteredSimulation steady(1);
    auto* single = new CFluxDataFilter(steady.id, 1, true);
    // Nine columns less the three for time.
    EXPECT_EQ(single->getDataIdList().size(), 6);
    for (const char* name : {"BindToCurrentTime", "TimeIndexMin", "TimeIndexMax"})
        EXPECT_TRUE(single->getDataProperty(name).getParameterBool("IsHiddenData", false)) << name;

    // Without its simulation a filter offers no time columns and no values.
    auto* orphan = new CFluxDataFilter(999, 1, true);
    // The filter is given a valid subject, so that the missing simulation is the reason for having
    // no samples.
    orphan->addSubjectId(subject(0));
    orphan->updateBaseSamples();
    EXPECT_EQ(orphan->getDataIdList().size(), 6);
    EXPECT_EQ(orphan->getSampleCount(), 0);
    EXPECT_EQ(orphan->getPropertyValueString("SimulationName", "-"), "-");
}

TEST_F(FluxFilter, SamplesAreTimeMajorInSubjectOrder)
{
    CFluxDataFilter* filter = makeFilter();
    // Two subjects at three time indices make six samples.
    ASSERT_EQ(filter->getSampleCount(), 6);
    EXPECT_EQ(filter->getPropertyValueString("TotalSamples", "-"), "6");
    EXPECT_EQ(filter->getPropertyValueString("EvaluatedItems", "-"), "2");
    const double a = double(subject(0));
    const double b = double(subject(1));
    // A sample's index is the position of its time code times the number of subjects plus the
    // position of its subject. Sample 3 = 1 * 2 + 1 is thus the second subject at time index 3.
    EXPECT_EQ(filter->getAllSampleData(-16, false), (QVector<double>{a, b, a, b, a, b}));
    EXPECT_EQ(filter->getAllSampleData(-10, false), (QVector<double>{20, 20, 30, 30, 40, 40}));
    // Sample 3 is the second subject at the second time code.
    struct SCase
    {
        qint64 dataId;
        double value;
    };
    for (const SCase& c : {SCase{-16, b}, SCase{-11, 2060}, SCase{-12, 1030}, SCase{-13, 1000}, SCase{-14, 2000},
                           SCase{-15, 3000}, SCase{-8, 3}, SCase{-9, 300}, SCase{-10, 30}})
        EXPECT_EQ(filter->getSampleData(3, c.dataId), c.value) << c.dataId;
    // The samples -1 and 6 lie just outside the six, and -1 is no column. Either way the answer is
    // the "no value" 999999.
    for (qint64 dataId : {-16LL, -11LL, -1LL})
        for (qint64 sample : {-1LL, 6LL})
            EXPECT_EQ(filter->getSampleData(sample, dataId), 999999.0) << dataId << " " << sample;
    EXPECT_EQ(filter->getSampleData(0, -1), 999999.0);
    // The sample range 4 to 9 is cut to the existing samples 4 and 5, both at time 40, with the
    // areas 40 + 0 and 40 + 1000. A column the filter does not have gives an empty list, not a
    // list of "no value".
    EXPECT_EQ(filter->getSampleData(-12, QPoint(4, 9), false), (QVector<double>{40, 1040}));
    EXPECT_TRUE(filter->getSampleData(1, QPoint(0, 5), false).isEmpty());

    // Editing the start narrows the end's range; an end below the start samples nothing.
    filter->setPropertyValue("TimeIndexMin", "3");
    EXPECT_EQ(filter->getDataProperty("TimeIndexMax").getParameterQPoint("Range", QPoint()), QPoint(3, 4));
    // The indices 3 and 4 are left, for two subjects each.
    EXPECT_EQ(filter->getSampleCount(), 4);
    // The value 2 is taken although it lies outside the range 3 to 4 offered now. The span from 3
    // to 2 is empty, so no sample remains.
    filter->setPropertyValue("TimeIndexMax", "2");
    EXPECT_EQ(filter->getSampleCount(), 0);

    // Bound to the current time: one sample per subject.
    filter->setPropertyValue("BindToCurrentTime", "1");
    // The binding takes precedence over the empty span left by the edits above.
    EXPECT_EQ(filter->getSampleCount(), 2);
    EXPECT_FALSE(filter->getDataProperty("TimeIndexMin").getParameterBool("IsVisible", true));
}

TEST_F(FluxFilter, OnlyWhatChangedIsIntegratedAgain)
{
    CFluxDataFilter* filter = makeFilter();
    EXPECT_EQ(calls(0), 3);
    QSignalSpy data(filter, &CDataFilter::SignalSampleDataChanged);

    // The same subjects in another order, equal coordinates, a time change elsewhere: nothing.
    filter->setSubjectIdList({subject(1), subject(0)});
    filter->setFluxDataIdList({});
    // The time changes in view 2, while the filter belongs to view 1.
    emit SimulationManager()->SignalSimulationTimeChanged(2, m_pSimulation->id);
    EXPECT_EQ(data.size(), 0);
    // The reordered list was taken as the same set, so the first order stays and the sample
    // indices keep their meaning.
    EXPECT_EQ(filter->getSubjectIdList(), (QVector<qint64>{subject(0), subject(1)}));

    // A narrower range reuses every result; a new subject alone is integrated.
    filter->setPropertyValue("TimeIndexMax", "3");
    filter->setSubjectIdList({subject(0), subject(1), subject(2)});
    // Still the three calls each from the setup: the results for the indices 2 and 3 are reused,
    // and only the third surface is integrated, twice.
    EXPECT_EQ(calls(0) + calls(1), 6);
    EXPECT_EQ(calls(2), 2);
    EXPECT_EQ(filter->getSampleCount(), 6);

    // An updated subject alone, then every subject for new coordinates.
    SelectableManager()->updateSelectable(m_Surfaces.at(1).get());
    EXPECT_EQ(calls(0), 3);
    // The updated surface is integrated again at both time indices, 3 + 2 = 5, and its neighbour
    // keeps its 3.
    EXPECT_EQ(calls(1), 5);
    const qint64 rho = variable("R");
    filter->setFluxDataIdList({rho, -1, 7});
    // New coordinates make all earlier results useless, so every surface gains two calls: 3 + 2 =
    // 5 for the first and 2 + 2 = 4 for the third.
    EXPECT_EQ(calls(0), 5);
    EXPECT_EQ(calls(2), 4);
    // Three coordinates were set, and the fourth is passed on as -1, the id for no variable.
    EXPECT_EQ(m_Surfaces.at(0)->m_nVariables, (QVector<qint64>{rho, -1, 7, -1}));
    EXPECT_EQ(filter->getPropertyValueString("Scalar", "-"), "R");
    EXPECT_EQ(filter->getPropertyValueString("V", "-"), "-");

    // A deleted surface leaves the samples; one of another view is ignored.
    std::make_unique<CFluxSurface>(m_pSimulation->id, 2, -1, 0).reset();
    EXPECT_EQ(filter->getSubjectIdList().size(), 3);
    // Erasing destroys the surface and also moves the others down, so subject(0) and calls(0) now
    // mean the former second surface.
    m_Surfaces.erase(m_Surfaces.begin());
    EXPECT_EQ(filter->getSubjectIdList().size(), 2);
    EXPECT_EQ(filter->getSampleCount(), 4);
}

TEST_F(FluxFilter, SubSamplesAndRangesChooseTheVisibleSamples)
{
    CFluxDataFilter* filter = makeFilter();
    EXPECT_EQ(filter->getVisibleSampleList().size(), 6);
    QSignalSpy visible(filter, qOverload<qint64, QVector<qint64>>(&CDataFilter::SignalSampleVisibleChanged));
    // The areas are 20, 1020, 30, 1030, 40 and 1040. Up to 35 only samples 0 and 2 remain.
    filter->setRangeFilter(-12, QPointF(0, 35));
    EXPECT_EQ(filter->getVisibleSampleList(), (QVector<qint64>{0, 2}));
    ASSERT_EQ(visible.size(), 1);
    EXPECT_EQ(visible.at(0).at(1).value<QVector<qint64>>(), (QVector<qint64>{1, 3, 4, 5}));
    EXPECT_EQ(filter->getPropertyValueString("RemainingSamples", "-"), "2");
    filter->setSubSampleFilter({-1}, false);
    EXPECT_TRUE(filter->getVisibleSampleList().isEmpty());
    // All six count as excluded, though the range had already hidden four of them.
    EXPECT_EQ(filter->getPropertyValueString("ExcludedSamples", "-"), "6");
}

TEST_F(FluxFilter, DialogsChooseSubjectsAndCoordinates)
{
    CFluxDataFilter* filter = makeFilter();
    // A surface that cannot integrate is no candidate.
    m_Surfaces.at(2)->setCanIntegrateScalar(false);
    QStringList offered;
    // Stands in for the user: it notes the surfaces offered, unticks the first one under each
    // header and presses OK.
    TestPrompt().answerDialog([&offered](QDialog* dialog) {
        auto* tree = dialog->findChild<QTreeWidget*>("m_pTreeWidget");
        for (int top = 0; top < tree->topLevelItemCount(); ++top) {
            QTreeWidgetItem* header = tree->topLevelItem(top);
            for (int child = 0; child < header->childCount(); ++child)
                offered << header->child(child)->text(0);
            header->child(0)->setCheckState(0, Qt::Unchecked);
        }
        dialog->findChild<QPushButton*>("m_pOKB")->click();
        return dialog->result();
    });
    filter->modifyProperty("EvaluatedItems");
    EXPECT_EQ(TestPrompt().lastCall().title, "Evaluated Items");
    // Two of the three surfaces are offered, since the third can no longer integrate.
    EXPECT_EQ(offered.size(), 2);
    EXPECT_EQ(filter->getSubjectIdList().size(), 1);
    // One subject remains at three time indices.
    EXPECT_EQ(filter->getSampleCount(), 3);

    // A cancelled coordinate choice changes nothing.
    variable("R");
    TestPrompt().answerCancel();
    filter->modifyProperty("SelectData");
    EXPECT_TRUE(TestPrompt().lastCall().title.startsWith("Select flux coordinates"));
    EXPECT_TRUE(filter->getFluxDataIdListValue().isEmpty());
}

TEST_F(FluxFilter, BytesKeepCoordinatesSubjectsAndRanges)
{
    const qint64 rho = variable("R");
    const qint64 gone = variable("gone");
    CFluxDataFilter* filter = makeFilter();
    filter->setFluxDataIdList({rho, -1, gone});
    filter->setRangeFilter(-12, QPointF(0, 35));
    const QByteArray bytes = filter->saveToByteArray();
    // Removed only after saving, so the bytes still describe a variable that no longer exists. On
    // loading its coordinate becomes -1, while the one for "R" is found again.
    VariableManager()->removeVariable(gone);

    auto* loaded = new CFluxDataFilter(m_pSimulation->id, 1, true);
    ASSERT_TRUE(loaded->loadFromByteArray(bytes, 1.0));
    EXPECT_EQ(loaded->getFluxDataIdListValue(), (QVector<qint64>{rho, -1, -1}));
    EXPECT_EQ(loaded->getSubjectIdList(), (QVector<qint64>{subject(0), subject(1)}));
    EXPECT_EQ(loaded->getRangeFilterDataIdList(), QVector<qint64>{-12});
    EXPECT_EQ(loaded->getSampleCount(), 6);
    // The restored range is applied to samples that were integrated anew, and it picks the same
    // two.
    EXPECT_EQ(loaded->getVisibleSampleList(), (QVector<qint64>{0, 2}));

    // Damaged streams fail: cut short, a coordinate count or a range count the bytes cannot hold.
    CByteReader reader(bytes);
    QByteArray base;
    // The bytes of the base part come first, as one array. Reusing them intact puts the damage
    // into what the flux filter adds after them.
    ASSERT_TRUE(reader.read(base));
    CByteWriter hugeCoordinates;
    hugeCoordinates << base << qint64(1) << qint64(1) << qint64(1);
    CByteWriter hugeRanges;
    // The count of 3 is followed by only two values.
    hugeRanges << base << qint64(0) << qint32(3) << qint64(-12) << qint64(-12);
    for (const QByteArray& damaged : {bytes.left(bytes.size() - 3), hugeCoordinates.bytes(), hugeRanges.bytes()}) {
        // Each damaged stream gets a fresh filter, so one failed load cannot influence the next.
        auto* other = new CFluxDataFilter(m_pSimulation->id, 1, true);
        EXPECT_FALSE(other->loadFromByteArray(damaged, 1.0));
    }
    EXPECT_EQ(filter->convertByteArrayToDataId(filter->convertDataIdToByteArray(-13)), -13);
    EXPECT_EQ(filter->convertFluxByteArrayToDataId(filter->convertFluxDataIdToByteArray(rho)), rho);
    // Having no variable is a valid coordinate and must survive the conversion as well.
    EXPECT_EQ(filter->convertFluxByteArrayToDataId(filter->convertFluxDataIdToByteArray(-1)), -1);

    // The filter list makes the kind again from its type.
    installAnalysisServices();
    DataFilterManager()->clearDataFilters();
    // Cleared filters are deleted later, so the pending deletions are run here before new filters
    // are made.
    runDeferredDeletes();
    makeFilter();
    QByteArray list = DataFilterManager()->saveToByteArray();
    // The list is emptied after saving, so the one filter found afterwards must have been made
    // from the bytes.
    DataFilterManager()->clearDataFilters();
    runDeferredDeletes();
    ASSERT_TRUE(DataFilterManager()->loadFromByteArray(list, {1}, {1}, 1.0));
    ASSERT_EQ(DataFilterManager()->getDataFilterList().size(), 1);
    auto* again = dynamic_cast<CFluxDataFilter*>(DataFilterManager()->getDataFilterList().at(0));
    // The cast gives null if the manager made a filter of another kind.
    ASSERT_NE(again, nullptr);
    // The surfaces still exist, so the subjects are found again and all six samples can be
    // integrated.
    EXPECT_EQ(again->getSampleCount(), 6);
}
