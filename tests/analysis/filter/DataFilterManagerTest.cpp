/*
 * Tests the manager's list of data filters: how ids are given, how filters leave, how names and
 * colours reach linked data sources, and how the list is saved and loaded. A filter enters the
 * list when it is constructed and leaves it at once on removal, but is deleted later by the event
 * loop. Loading keeps listed filters that the bytes name, drops the others and asks a registered
 * creator for the missing ones. The manager is global, so creators, simulations and views set by a
 * test are taken back after it.
 */
#include "analysis/CAnalysisTest.h"
#include "analysis/CTestAnalyzeItem.h"

#include "common/CTestSimulation.h"
#include "core/CByteWriter.h"
#include "framework/IAnalyzeItemService.h"

#include <QSignalSpy>

namespace
{
// A test simulation that saves the identification it matches.
class CNamedSimulation : public CTestSimulation
{
public:
    // The member is both what a load compares with and what a save writes, so bytes saved with
    // this simulation lead back to it.
    explicit CNamedSimulation(const QByteArray& identification) { m_baIdentification = identification; }
    QByteArray saveIdentification() const override { return m_baIdentification; }
};

QVector<qint64> ids()
{
    QVector<qint64> list;
    for (const CDataFilter* filter : DataFilterManager()->getDataFilterList())
        list.append(filter->getId());
    return list;
}
} // namespace

class DataFilterList : public CAnalysisTest
{
protected:
    void TearDown() override
    {
        // The creators made by createTestFilters hold a pointer to this fixture object. They are
        // replaced by null before it goes, or a later load would call into a destroyed object.
        for (int type = 0; type <= DataFilterType_Any; ++type)
            DataFilterManager()->setDataFilterCreator(DataFilterType_e(type), nullptr);
        // The loop runs over a copy of the id list, because removing a simulation changes the
        // manager's own list. A simulation is removed once for each view it is in.
        for (qint64 id : QVector<qint64>(SimulationManager()->getSimulationIdList()))
            for (qint64 view : SimulationManager()->getSimulationViewIdList(id))
                SimulationManager()->removeSimulation(id, view);
        for (qint64 view : QVector<qint64>(SimulationManager()->getViewIdList()))
            SimulationManager()->removeView(view);
        CAnalysisTest::TearDown();
    }

    // Registers a creator of test filters of a kind that records what it was asked for.
    void createTestFilters(DataFilterType_e type)
    {
        // The type is captured by value because the creator is called long after this function has
        // returned.
        DataFilterManager()->setDataFilterCreator(type, [this, type](qint64 view, qint64 simulation, qint64 item) {
            m_Created.append(QString("%1 %2 %3 %4").arg(type).arg(view).arg(simulation).arg(item));
            auto* filter = new CTestDataFilter(type, simulation, true);
            filter->setIds(view, item);
            return filter;
        });
    }

    // One entry per call of a creator, as "type view simulation item". "1 9 5 -1" would be a plane
    // asked for in view 9 for simulation 5 without an item.
    QStringList m_Created;
};

TEST_F(DataFilterList, IdsFollowTheLastListedFilter)
{
    QSignalSpy deleted(DataFilterManager(), &CDataFilterManager::SignalDataFilterDeleted);
    auto* first = new CTestDataFilter;
    EXPECT_EQ(first->getId(), 1);
    // The constructor has already listed the filter, as it does for the next two. Adding it again
    // must not list it twice, so the ids stay 1, 2, 3.
    DataFilterManager()->addDataFilter(first);
    new CTestDataFilter;
    new CTestDataFilter;
    EXPECT_EQ(ids(), QVector<qint64>({1, 2, 3}));
    // A removed middle id is not reused; a removed last one is.
    DataFilterManager()->removeDataFilter(2);
    // A new id is one more than that of the last listed filter. With 2 gone the last is still 3,
    // which gives 4; with 4 gone the last is 3 again, which gives 4 once more.
    EXPECT_EQ((new CTestDataFilter)->getId(), 4);
    DataFilterManager()->removeDataFilter(4);
    EXPECT_EQ((new CTestDataFilter)->getId(), 4);
    EXPECT_EQ(ids(), QVector<qint64>({1, 3, 4}));

    DataFilterManager()->removeDataFilter(99);
    // The signal is also sent for an id that is not listed: the three are for 2, 4 and 99.
    ASSERT_EQ(deleted.size(), 3);
    EXPECT_EQ(deleted.last().at(0).toLongLong(), 99);
}

TEST_F(DataFilterList, RemovedFilterLeavesAtOnceAndIsDeletedByTheEventLoop)
{
    // A QPointer turns null when its object is deleted, which lets the test tell "out of the list"
    // from "deleted".
    QPointer<CTestDataFilter> filter = makeFilter({{1, 2}});
    QSignalSpy relayed(DataFilterManager(), &CDataFilterManager::SignalSampleSelectionChanged);
    filter->setSampleIsSelected(0, true, 3);
    EXPECT_EQ(relayed.size(), 1);
    DataFilterManager()->removeDataFilter(filter->getId());
    EXPECT_EQ(DataFilterManager()->getDataFilter(1), nullptr);
    ASSERT_FALSE(filter.isNull());
    // Taken out, its signals reach no listener of the list any more.
    filter->setSampleIsSelected(1, true, 3);
    EXPECT_EQ(relayed.size(), 1);
    runDeferredDeletes();
    EXPECT_TRUE(filter.isNull());
}

TEST_F(DataFilterList, LastDataSourceGoingRemovesTheFilter)
{
    CTestDataFilter* filter = makeFilter({{1}});
    QSignalSpy deleted(DataFilterManager(), &CDataFilterManager::SignalDataFilterDeleted);
    filter->addDataSource();
    filter->addDataSource();
    // Two sources were added, so the first removal leaves one and the filter stays. The second
    // brings the count to zero and takes the filter out of the list.
    filter->removeDataSource();
    EXPECT_TRUE(deleted.isEmpty());
    filter->removeDataSource();
    ASSERT_EQ(deleted.size(), 1);
    EXPECT_EQ(DataFilterManager()->getDataFilter(1), nullptr);
}

TEST_F(DataFilterList, LinkedSourcesFollowTheFilterNameAndColour)
{
    SRegisteredSimulation simulation(1);
    simulation->setName("Run");
    auto* filter = new CTestDataFilter(DataFilterType_Flux, simulation.id, true);
    auto* other = makeFilter({{1}});
    CTestAnalyzeItem& table = *new CTestAnalyzeItem;
    CTestAnalyzeItem& chart = *new CTestAnalyzeItem(AnalyzeItem_Scatter2D);
    CDataSource* first = table.append(filter->getId(), {1});
    // This source of another filter sits between the two, and must not appear among the linked
    // sources of the first filter.
    table.append(other->getId(), {1});
    CDataSource* second = chart.append(filter->getId(), {1});
    EXPECT_EQ(filter->getLinkedDataSourceList(), QVector<CDataSource*>({first, second}));
    EXPECT_EQ(filter->getLinkedItemIdList(AnalyzeItem_Any), QVector<qint64>({table.getId(), chart.getId()}));
    EXPECT_EQ(filter->getLinkedItemIdList(AnalyzeItem_Scatter2D), QVector<qint64>({chart.getId()}));
    // Asked from a source, the list leaves out the source's own item, so the table is missing and
    // the chart remains.
    EXPECT_EQ(first->getLinkedItemIdList(AnalyzeItem_Any), QVector<qint64>({chart.getId()}));

    QSignalSpy changed(DataFilterManager(), &CDataFilterManager::SignalPropertyParameterChanged);
    filter->setName("");
    filter->setPropertyValue("Color", QColor(Qt::red));
    EXPECT_EQ(second->getPropertyValueColor("Color", QColor()), QColor(Qt::red));
    filter->setName("Lift");
    EXPECT_EQ(first->getPropertyValueString("Name", ""), "Lift");
    filter->setName("");
    // An empty name falls back to one built from the simulation's name and the title of the filter
    // kind.
    EXPECT_EQ(second->getPropertyValueString("Name", ""), "Run: Flux Calculator");
    // Four edits give three signals, so an edit that leaves the value as it was is not reported.
    EXPECT_EQ(changed.size(), 3);
}

TEST_F(DataFilterList, SavedListLoadsBackInPlace)
{
    CTestDataFilter* first = makeFilter({{1, 2, 3}});
    CTestDataFilter* second = makeFilter({{4, 5}});
    second->setRangeFilter(1, QPointF(4, 4));
    QByteArray bytes = DataFilterManager()->saveToByteArray();
    // Positions refer to the list as last saved; a position past its end gives -1.
    EXPECT_EQ(DataFilterManager()->getSavedDataFilter(0), first->getId());
    EXPECT_EQ(DataFilterManager()->getSavedDataFilter(1), second->getId());
    EXPECT_EQ(DataFilterManager()->getSavedDataFilter(2), -1);

    // The range is overwritten after the save, so the 4 to 4 found below can come from the bytes
    // alone.
    second->setRangeFilter(1, QPointF(1, 0));
    ASSERT_TRUE(DataFilterManager()->loadFromByteArray(bytes, {}, {}, 1.7));
    // The pointers are the same as before: listed filters are updated in place, not made anew.
    EXPECT_EQ(DataFilterManager()->getDataFilterList(), QVector<CDataFilter*>({first, second}));
    EXPECT_EQ(second->getRangeFilter(1), QPointF(4, 4));

    // A list without the first removes it; an empty list removes all.
    (void)DataFilterManager()->saveToByteArray();
    DataFilterManager()->removeDataFilter(first->getId());
    QByteArray one = DataFilterManager()->saveToByteArray();
    // This filter is not in the bytes about to be loaded, so the load has to remove it.
    DataFilterManager()->addDataFilter(new CTestDataFilter);
    ASSERT_TRUE(DataFilterManager()->loadFromByteArray(one, {}, {}, 1.7));
    EXPECT_EQ(ids(), QVector<qint64>({second->getId()}));
    CByteWriter empty;
    empty << qint64(0);
    QByteArray none = empty.bytes();
    ASSERT_TRUE(DataFilterManager()->loadFromByteArray(none, {}, {}, 1.7));
    EXPECT_TRUE(ids().isEmpty());
}

TEST_F(DataFilterList, DamagedListIsRefusedWhole)
{
    CTestDataFilter* kept = makeFilter({{1, 2}});
    QByteArray bytes = DataFilterManager()->saveToByteArray();
    // The cuts are 0, 11, 22 and so on, always shorter than the full list, so they end at
    // different places within the fields.
    for (int size = 0; size < bytes.size(); size += 11)
    {
        QByteArray cut = bytes.left(size);
        EXPECT_FALSE(DataFilterManager()->loadFromByteArray(cut, {}, {}, 1.7)) << size;
    }
    // A count far beyond the bytes is refused before anything is sized (an allocation of
    // that count would abort the program).
    CByteWriter huge;
    huge << qint64(1) << qint64(1) << qint64(1);
    QByteArray count = huge.bytes();
    // The first eight bytes of a saved list are its count. The 16 bytes after it stay, far too few
    // for the filters it now claims.
    count.replace(0, 8, QByteArray::fromHex("7fffffffffffffff"));
    EXPECT_FALSE(DataFilterManager()->loadFromByteArray(count, {}, {}, 1.7));
    EXPECT_EQ(DataFilterManager()->getDataFilterList(), QVector<CDataFilter*>({kept}));
}

TEST_F(DataFilterList, LoadMakesMissingFiltersWhereTheirViewsAndItemsAreFound)
{
    auto* simulation = new CNamedSimulation("run");
    const qint64 simulationId = SimulationManager()->addSimulation(simulation, 7);
    CTestItem* item = simulation->add(0);
    createTestFilters(DataFilterType_ComputationalLine);
    createTestFilters(DataFilterType_Flux);
    createTestFilters(DataFilterType_PlaneIntersect);

    auto* line = new CTestDataFilter(DataFilterType_ComputationalLine, simulationId, true);
    line->setIds(7, item->getId());
    auto* flux = new CTestDataFilter(DataFilterType_Flux, simulationId, true);
    flux->setIds(7, -1);
    flux->setName("Flux");
    auto* plane = new CTestDataFilter(DataFilterType_PlaneIntersect, simulationId, true);
    plane->setIds(8, -1);
    new CTestDataFilter(DataFilterType_Tabular, simulationId, true);
    const QByteArray bytes = AnalyzeItemService().saveDataFilters();

    // Into an emptied list, through the seam: each kind comes back where it can be placed;
    // the view 8 of the plane is not in the list, a tabular filter is never made.
    DataFilterManager()->clearDataFilters();
    AnalyzeItemService().loadDataFilters(bytes, {7}, {7}, 1.7);
    EXPECT_EQ(m_Created, QStringList({QString("0 7 %1 %2").arg(simulationId).arg(item->getId()),
                                      QString("3 7 %1 -1").arg(simulationId)}));
    ASSERT_EQ(DataFilterManager()->getDataFilterList().size(), 2);
    // The creator sets no name, so this one was restored from the bytes after the filter had been
    // made.
    EXPECT_EQ(DataFilterManager()->getDataFilterList().at(1)->getName(), "Flux");

    // Reloading what was just saved reuses every filter with its id.
    const QVector<qint64> before = ids();
    AnalyzeItemService().loadDataFilters(AnalyzeItemService().saveDataFilters(), {7}, {7}, 1.7);
    EXPECT_EQ(ids(), before);
    // Still two entries: the reload found both filters listed and called no creator.
    EXPECT_EQ(m_Created.size(), 2);

    // Saved view ids stand for the current ones at the same position.
    DataFilterManager()->clearDataFilters();
    AnalyzeItemService().loadDataFilters(bytes, {7, 8}, {7, 9}, 1.7);
    // Three more calls than before: this time view 8 is paired with view 9, so the plane can be
    // placed as well. The tabular filter is again left out, hence three filters.
    ASSERT_EQ(m_Created.size(), 5);
    EXPECT_EQ(m_Created.last(), QString("1 9 %1 -1").arg(simulationId));
    EXPECT_EQ(ids().size(), 3);
}

TEST_F(DataFilterList, CreationNeedsTheKindsReferences)
{
    struct SCase
    {
        qint64 type, view, simulation, item;
        bool made;
    };
    // Kind 0 needs an item and does without view and simulation; kind 6 is refused without an
    // item. Kinds 1 and 5 need a view, and kind 3 is refused without a simulation, while kinds 1,
    // 4 and 5 get by without an item. Kinds 2 and 7 are refused even with every reference given,
    // and so is -3, which is no kind at all.
    const SCase cases[] = {{0, -1, -1, 5, true},  {0, 1, 1, -1, false}, {1, 1, 1, -1, true},  {1, -1, 1, -1, false},
                           {3, 1, -1, -1, false}, {4, 1, 1, -1, true},  {5, 1, 1, -1, true},  {5, -1, 1, -1, false},
                           {2, 1, 1, 1, false},   {6, 1, 1, 1, true},   {6, 1, 1, -1, false}, {7, 1, 1, 1, false},
                           {-3, 1, 1, 1, false}};
    for (const SCase& c : cases)
        EXPECT_EQ(CDataFilterManager::canCreateDataFilter(c.type, c.view, c.simulation, c.item), c.made) << c.type;
}
