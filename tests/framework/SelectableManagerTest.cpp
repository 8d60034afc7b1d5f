#include "common/CTestSelectable.h"
#include "framework/CFakeVariableService.h"

#include "framework/CSelectableManager.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QStringList>

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace
{
// Variable service double: variable 4 ranges over [-2, 1], variable 2 over [0, 5].
class CRangeVariableService : public CFakeVariableService
{
public:
    QPointF getVariableRange(qint64 variableId, qint64 viewId, qint64 simulationId, qint64 itemId) override
    {
        m_Calls << QString("%1 %2 %3 %4").arg(variableId).arg(viewId).arg(simulationId).arg(itemId);
        if (variableId == 4)
            return QPointF(-2.0, 1.0);
        if (variableId == 2)
            return QPointF(0.0, 5.0);
        return IVariableService::getVariableRange(variableId, viewId, simulationId, itemId);
    }
    QStringList m_Calls;
};

class SelectableManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { SelectableManager()->reset(); }
    void TearDown() override { SelectableManager()->reset(); }

    // Makes and registers a selectable owned by the fixture.
    CTestSelectable* add(qint64 id, qint64 view, qint64 simulation, qint64 item = -1, qint64 mask = 1)
    {
        m_Selectables.push_back(std::make_unique<CTestSelectable>(id, view, simulation, item, mask));
        SelectableManager()->addSelectable(m_Selectables.back().get());
        return m_Selectables.back().get();
    }

    std::vector<std::unique_ptr<CTestSelectable>> m_Selectables;
};
}

TEST_F(SelectableManagerTest, LookUpByViewSimulationAndId)
{
    add(5, 1, 2);
    CTestSelectable* six = add(6, 1, 2);
    CTestSelectable* seven = add(7, 1, 2);
    EXPECT_EQ(SelectableManager()->getSelectable(1, 2, 6), six);
    EXPECT_EQ(SelectableManager()->getSelectable(1, 2, 8), nullptr);
    EXPECT_EQ(SelectableManager()->getSelectable(1, 2, 4), nullptr);
    EXPECT_EQ(SelectableManager()->getSelectable(-1, -1, 7), seven);
    EXPECT_EQ(SelectableManager()->getSelectable(1, -1, 6), six);
    EXPECT_EQ(SelectableManager()->getSelectable(1, 3, 6), nullptr);
    EXPECT_EQ(SelectableManager()->getSelectable(9, 2, 6), nullptr);
    EXPECT_EQ(SelectableManager()->convertIdToSelectable({7, 99, 6}), (QVector<ISelectable*>{seven, nullptr, six}));
    EXPECT_EQ(SelectableManager()->convertSelectableToId({seven, six}), (QVector<qint64>{7, 6}));
}

TEST_F(SelectableManagerTest, BisectionOverLongerAndGappedLists)
{
    const QVector<qint64> ids = {5, 9};
    for (qint64 id : ids)
        add(id, 1, 2);
    EXPECT_NE(SelectableManager()->getSelectable(1, 2, 5), nullptr);
    EXPECT_NE(SelectableManager()->getSelectable(1, 2, 9), nullptr);
    EXPECT_EQ(SelectableManager()->getSelectable(1, 2, 7), nullptr);

    for (qint64 id = 10; id < 60; id += 3)
        add(id, 4, 2);
    for (qint64 id = 9; id < 61; ++id)
    {
        const bool registered = id >= 10 && id < 60 && (id - 10) % 3 == 0;
        ISelectable* found = SelectableManager()->getSelectable(4, 2, id);
        EXPECT_EQ(found != nullptr, registered) << id;
        if (found)
        {
            EXPECT_EQ(found->getSelectableId(), id);
        }
    }
}

TEST_F(SelectableManagerTest, RemovingTheLastSelectableDropsTheSimulationButKeepsTheView)
{
    CTestSelectable* a = add(1, 1, 2);
    CTestSelectable* b = add(2, 1, 3);
    SelectableManager()->removeSelectable(a, false);
    EXPECT_FALSE(SelectableManager()->isFound(a));
    EXPECT_TRUE(SelectableManager()->getAllSimulationSelectableList(1, 2).isEmpty());
    EXPECT_EQ(SelectableManager()->getAllViewSelectableList(1), (QVector<ISelectable*>{b}));
    SelectableManager()->removeSelectable(b, false);
    EXPECT_TRUE(SelectableManager()->getAllViewSelectableList(1).isEmpty());
    EXPECT_EQ(SelectableManager()->getSelectable(1, 2, 1), nullptr);
    // Removing a selectable that is not registered leaves everything as it is.
    SelectableManager()->removeSelectable(a, false);
    EXPECT_FALSE(SelectableManager()->isFound(a));
}

TEST_F(SelectableManagerTest, RemovingSeveralAtOnceLeavesWhatRemovingThemOneByOneLeaves)
{
    // Two views, two simulations, two items; ids interleaved across them.
    auto registerAll = [this] {
        m_Selectables.clear();
        QVector<ISelectable*> made;
        for (qint64 id = 1; id <= 12; ++id)
            made.append(add(id, id % 3 == 0 ? 2 : 1, id <= 8 ? 2 : 3, id % 2 == 0 ? 7 : 8));
        return made;
    };
    auto ids = [](const QVector<ISelectable*>& list) {
        QStringList out;
        for (const ISelectable* selectable : list)
            out << QString::number(selectable->getSelectableId());
        return out.join(' ');
    };
    auto state = [&] {
        QStringList out;
        for (qint64 view : {1, 2}) {
            out << ids(SelectableManager()->getAllViewSelectableList(view));
            for (qint64 simulation : {2, 3}) {
                out << ids(SelectableManager()->getAllSimulationSelectableList(view, simulation));
                for (qint64 item : {7, 8})
                    out << ids(SelectableManager()->getItemSelectableList(view, simulation, item, -1));
            }
        }
        for (qint64 id = 1; id <= 12; ++id)
            out << QString::number(SelectableManager()->getSelectable(-1, -1, id) != nullptr);
        return out;
    };
    // The removal of 4 takes 11 away with it.
    QStringList events;
    QVector<ISelectable*> made;
    QObject::connect(SelectableManager(), &CSelectableManager::SignalSelectableDeleted, [&](ISelectable* s) {
        events << QString::number(s->getSelectableId());
        if (s->getSelectableId() == 4)
            SelectableManager()->removeSelectable(made.at(10), false);
    });
    const QVector<int> removed = {3, 0, 8, 11, 3, 10, 5, 9};

    made = registerAll();
    CTestSelectable unregistered(40, 1, 2);
    for (int n : removed)
        if (SelectableManager()->isFound(made.at(n)))
            SelectableManager()->removeSelectable(made.at(n), false);
    const QStringList oneByOne = state();
    const QStringList oneByOneEvents = events;

    SelectableManager()->reset();
    made = registerAll();
    events.clear();
    QVector<ISelectable*> batch;
    for (int n : removed)
        batch.append(made.at(n));
    batch.append(&unregistered);
    SelectableManager()->removeSelectables(batch, false);
    SelectableManager()->disconnect();
    EXPECT_EQ(events, oneByOneEvents);
    EXPECT_EQ(events, (QStringList{"4", "11", "1", "9", "12", "6", "10"}));
    EXPECT_EQ(state(), oneByOne);
    // Simulation 3 of view 2 kept only 9 and 12, both removed: it is gone.
    EXPECT_TRUE(SelectableManager()->getAllSimulationSelectableList(2, 3).isEmpty());
    EXPECT_EQ(ids(SelectableManager()->getAllViewSelectableList(1)), "2 5 7 8");
    for (int n : removed)
        EXPECT_FALSE(SelectableManager()->isFound(made.at(n))) << n;
}

TEST_F(SelectableManagerTest, RemovingManyKeepsTheOrderOfTheRestAndAnnouncesEachOnce)
{
    // 300 selectables registered out of id order, over two simulations and five items.
    const int n = 300;
    auto registerAll = [this, n] {
        m_Selectables.clear();
        QVector<ISelectable*> made;
        for (int k = 0; k < n; ++k) {
            const qint64 id = (k * 7) % n + 1;
            made.append(add(id, 1, id % 4 == 0 ? 3 : 2, id % 5));
        }
        return made;
    };
    auto ids = [](const QVector<ISelectable*>& list) {
        QStringList out;
        for (const ISelectable* selectable : list)
            out << QString::number(selectable->getSelectableId());
        return out.join(' ');
    };
    auto state = [&] {
        QStringList out{ids(SelectableManager()->getAllViewSelectableList(1))};
        for (qint64 simulation : {2, 3}) {
            out << ids(SelectableManager()->getAllSimulationSelectableList(1, simulation));
            for (qint64 item = 0; item < 5; ++item)
                out << ids(SelectableManager()->getItemSelectableList(1, simulation, item, -1));
        }
        QString found;
        for (qint64 id = 1; id <= n; ++id)
            found += SelectableManager()->getSelectable(1, id % 4 == 0 ? 3 : 2, id) ? '1' : '0';
        return out << found;
    };
    struct SCase
    {
        const char* name;
        std::function<bool(int)> removed;
        int left;
    };
    const std::vector<SCase> cases = {
        {"every other", [](int k) { return k % 2 == 1; }, n / 2},
        {"first half", [n](int k) { return k < n / 2; }, n / 2},
        {"all", [](int) { return true; }, 0},
        {"three", [](int k) { return k == 0 || k == 150 || k == 299; }, n - 3},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList events;
        QObject::connect(SelectableManager(), &CSelectableManager::SignalSelectableDeleted,
                         [&](ISelectable* s) { events << QString::number(s->getSelectableId()); });
        QVector<ISelectable*> made = registerAll();
        QVector<ISelectable*> batch;
        QStringList expectedEvents;
        QVector<ISelectable*> kept;
        for (int k = 0; k < n; ++k) {
            if (c.removed(k)) {
                batch.append(made.at(k));
                expectedEvents << QString::number(made.at(k)->getSelectableId());
            } else {
                kept.append(made.at(k));
            }
        }
        for (ISelectable* selectable : qAsConst(batch))
            SelectableManager()->removeSelectable(selectable, false);
        const QStringList oneByOne = state();
        EXPECT_EQ(events, expectedEvents);

        SelectableManager()->reset();
        made = registerAll();
        batch.clear();
        kept.clear();
        for (int k = 0; k < n; ++k)
            (c.removed(k) ? batch : kept).append(made.at(k));
        events.clear();
        // A selectable named twice is announced once.
        SelectableManager()->removeSelectables(batch + batch.mid(0, 2), false);
        EXPECT_EQ(events, expectedEvents);
        EXPECT_EQ(state(), oneByOne);
        // The rest keep their registration order; the removed are gone from every look-up.
        EXPECT_EQ(ids(SelectableManager()->getAllViewSelectableList(1)), ids(kept));
        EXPECT_EQ(SelectableManager()->getAllViewSelectableList(1).size(), c.left);
        for (ISelectable* selectable : qAsConst(batch)) {
            EXPECT_FALSE(SelectableManager()->isFound(selectable));
            EXPECT_EQ(SelectableManager()->getSelectable(-1, -1, selectable->getSelectableId()), nullptr);
        }
        // One registered again comes last, once.
        if (!batch.isEmpty()) {
            SelectableManager()->removeSelectables(batch, false);
            SelectableManager()->addSelectable(batch.first());
            EXPECT_EQ(ids(SelectableManager()->getAllViewSelectableList(1)), ids(kept + batch.mid(0, 1)));
            EXPECT_EQ(SelectableManager()->getSelectable(-1, -1, batch.first()->getSelectableId()), batch.first());
        }
        SelectableManager()->disconnect();
        SelectableManager()->reset();
    }
}

TEST_F(SelectableManagerTest, SignalsAroundRegistration)
{
    CTestSelectable selectable(3, 1, 2);
    QStringList events;
    QObject::connect(SelectableManager(), &CSelectableManager::SignalSelectableCreated, [&](ISelectable* s) {
        events << QString("created %1 found %2").arg(s->getSelectableId()).arg(SelectableManager()->isFound(s));
    });
    QObject::connect(SelectableManager(), &CSelectableManager::SignalSelectableDeleted, [&](ISelectable* s) {
        events << QString("deleted %1 found %2").arg(s->getSelectableId()).arg(SelectableManager()->isFound(s));
    });
    QObject::connect(SelectableManager(), &CSelectableManager::SignalUpdateSelectable,
                     [&](ISelectable* s) { events << QString("updated %1").arg(s->getSelectableId()); });
    SelectableManager()->addSelectable(&selectable);
    SelectableManager()->updateSelectable(&selectable);
    SelectableManager()->moveSelectable(&selectable, 3);
    SelectableManager()->removeSelectable(&selectable, false);
    SelectableManager()->disconnect();
    EXPECT_EQ(events, (QStringList{"created 3 found 1", "updated 3", "deleted 3 found 1", "created 3 found 1",
                                   "deleted 3 found 1"}));
}

TEST_F(SelectableManagerTest, RemoveWithDeleteInvalidatesAndDeletesLater)
{
    auto* selectable = new CTestSelectable(4, 1, 2);
    QPointer<CTestSelectable> guard(selectable);
    SelectableManager()->addSelectable(selectable);
    SelectableManager()->removeSelectable(selectable, true);
    ASSERT_FALSE(guard.isNull());
    EXPECT_FALSE(selectable->m_bValid);
    EXPECT_FALSE(SelectableManager()->isFound(selectable));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull());
}

// Selectables removed for deletion while removals go together, one by one and in lists, are
// deleted later in the order of their removal; one deleted meanwhile, or owned by another object,
// is no trouble.
TEST_F(SelectableManagerTest, SelectablesRemovedTogetherAreDeletedLaterInTheirOrder)
{
    QObject owner;
    QStringList deleted;
    QVector<ISelectable*> made;
    for (qint64 id = 1; id <= 6; ++id) {
        auto* selectable = new CTestSelectable(id, 1, 2);
        if (id == 4)
            selectable->QObject::setParent(&owner);
        QObject::connect(selectable, &QObject::destroyed, [&deleted, id] { deleted << QString::number(id); });
        SelectableManager()->addSelectable(selectable);
        made.append(selectable);
    }
    {
        const CSelectableManager::CEntryRemovals together;
        SelectableManager()->removeSelectable(made.at(2), true);
        SelectableManager()->removeSelectables({made.at(0), made.at(3), made.at(5)}, true);
        SelectableManager()->removeSelectable(made.at(1), true);
    }
    SelectableManager()->removeSelectable(made.at(4), true);
    for (ISelectable* selectable : made) {
        EXPECT_FALSE(static_cast<CTestSelectable*>(selectable)->m_bValid);
        EXPECT_FALSE(SelectableManager()->isFound(selectable));
    }
    EXPECT_TRUE(deleted.isEmpty());
    delete made.at(5);
    EXPECT_EQ(deleted, QStringList{"6"});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(deleted, (QStringList{"6", "3", "1", "4", "2", "5"}));
    EXPECT_TRUE(owner.children().isEmpty());
}

// Many selectables removed for deletion in one turn of the event loop are announced as gone once,
// when the last of them is deleted; fewer, or as many in turns of their own, are not announced.
TEST_F(SelectableManagerTest, ManySelectablesRemovedForDeletionAreAnnouncedOnceWhenTheLastIsGone)
{
    int gone = 0;
    QObject receiver;
    QObject::connect(SelectableManager(), &CSelectableManager::SignalManySelectablesGone, &receiver,
                     [&gone] { ++gone; });
    const int many = CSelectableManager::ManySelectablesGoing;
    const auto make = [](int count, qint64 firstId) {
        QVector<ISelectable*> made;
        for (int n = 0; n < count; ++n) {
            auto* selectable = new CTestSelectable(firstId + n, 1, 2);
            SelectableManager()->addSelectable(selectable);
            made.append(selectable);
        }
        return made;
    };
    // A turn of the event loop that runs the zero timers, without the deletions asked for.
    const auto turn = [] {
        bool fired = false;
        QTimer::singleShot(0, [&fired] { fired = true; });
        while (!fired)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
    };
    const auto deleteAll = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); };

    // Two removals of one turn, one by one and together, that make many.
    const QVector<ISelectable*> first = make(many, 1);
    QPointer<QObject> last(first.last());
    SelectableManager()->removeSelectable(first.first(), true);
    SelectableManager()->removeSelectables(first.mid(1), true);
    turn();
    EXPECT_EQ(gone, 0);
    ASSERT_FALSE(last.isNull());
    deleteAll();
    EXPECT_TRUE(last.isNull());
    EXPECT_EQ(gone, 1);
    turn();
    EXPECT_EQ(gone, 1);

    // Deleted before the turn ends: announced at its end.
    SelectableManager()->removeSelectables(make(many, 5000), true);
    deleteAll();
    EXPECT_EQ(gone, 1);
    turn();
    EXPECT_EQ(gone, 2);

    // One fewer than many, and the same again in a later turn, and removals that delete nothing.
    SelectableManager()->removeSelectables(make(many - 1, 10000), true);
    turn();
    SelectableManager()->removeSelectables(make(many - 1, 20000), true);
    turn();
    m_Selectables.clear();
    for (int n = 0; n < many; ++n)
        add(30000 + n, 1, 2);
    for (const std::unique_ptr<CTestSelectable>& kept : m_Selectables)
        SelectableManager()->removeSelectable(kept.get(), false);
    turn();
    deleteAll();
    turn();
    EXPECT_EQ(gone, 2);
}

TEST_F(SelectableManagerTest, MovedSelectablesAreStillFoundByBisection)
{
    // View 3 holds higher ids than the selectable moved in from view 1.
    CTestSelectable* low = add(2, 1, 7);
    for (qint64 id : {10, 11, 12, 13})
        add(id, 3, 7);
    SelectableManager()->moveSelectable(low, 3);
    EXPECT_EQ(low->getViewId(), 3);
    EXPECT_EQ(SelectableManager()->getAllViewSelectableList(3).last(), low);
    for (qint64 id : {2, 10, 11, 12, 13})
        EXPECT_NE(SelectableManager()->getSelectable(3, 7, id), nullptr) << id;
    EXPECT_EQ(SelectableManager()->getSelectable(1, 7, 2), nullptr);

    CTestSelectable* high = add(20, 1, 7);
    SelectableManager()->moveSelectable(high, 3);
    for (qint64 id : {2, 10, 11, 12, 13, 20})
        EXPECT_NE(SelectableManager()->getSelectable(3, 7, id), nullptr) << id;
}

TEST_F(SelectableManagerTest, DuplicateRegistrationLeavesNoStaleEntry)
{
    CTestSelectable* selectable = add(5, 1, 2);
    SelectableManager()->addSelectable(selectable);
    EXPECT_EQ(SelectableManager()->getAllSimulationSelectableList(1, 2).size(), 1);
    SelectableManager()->removeSelectable(selectable, false);
    EXPECT_FALSE(SelectableManager()->isFound(selectable));
    EXPECT_TRUE(SelectableManager()->getAllSimulationSelectableList(1, 2).isEmpty());
}

TEST_F(SelectableManagerTest, ViewMinusOneIsNeverRegistered)
{
    CTestSelectable* selectable = add(5, -1, 2);
    EXPECT_FALSE(SelectableManager()->isFound(selectable));
    CTestSelectable* other = add(6, 1, 2);
    SelectableManager()->moveSelectable(other, -1);
    EXPECT_EQ(other->getViewId(), 1);
    EXPECT_EQ(SelectableManager()->getSelectable(-1, -1, 6), other);
    EXPECT_EQ(SelectableManager()->getSelectable(-1, -1, 5), nullptr);
    EXPECT_EQ(SelectableManager()->getSelectableList(-1, -1, -1, false).size(), 1);
}

TEST_F(SelectableManagerTest, MaskFilter)
{
    const QVector<qint64> masks = {0, 4, 12, 5, 8};
    for (int i = 0; i < masks.size(); ++i)
        add(i, 1, 2, -1, masks[i]);
    auto masksOf = [](const QVector<ISelectable*>& list) {
        QVector<qint64> result;
        for (ISelectable* s : list)
            result << s->getMask();
        return result;
    };
    EXPECT_EQ(masksOf(SelectableManager()->getSelectableList(1, 2, 4, false)), (QVector<qint64>{4}));
    EXPECT_EQ(masksOf(SelectableManager()->getSelectableList(1, 2, 12, false)), (QVector<qint64>{4, 12, 8}));
    EXPECT_EQ(masksOf(SelectableManager()->getSelectableList(1, 2, -1, false)), masks);
    EXPECT_EQ(masksOf(SelectableManager()->getSelectableList(SelectableManager()->getAllViewSelectableList(1), 12)),
              (QVector<qint64>{4, 12, 8}));

    // The base mask variant tests the base masks and uses the mask unchanged.
    m_Selectables[1]->m_nBaseMask = 2;
    m_Selectables[4]->m_nBaseMask = 3;
    EXPECT_EQ(SelectableManager()->getSelectableList(1, 2, 2, true), (QVector<ISelectable*>{m_Selectables[1].get()}));
    EXPECT_EQ(SelectableManager()->getSelectableList(1, 2, 4, false).size(), 1);
    EXPECT_EQ(SelectableManager()->getUsedMask(2, 8), 8);

    // The selected list also keeps a selected selectable of mask 0.
    for (auto& s : m_Selectables)
        s->m_bSelected = true;
    EXPECT_EQ(masksOf(SelectableManager()->getSelectedSelectableList(1, 2, 4)), (QVector<qint64>{0, 4}));
    EXPECT_EQ(masksOf(SelectableManager()->getSelectedSelectableList(-1, -1, -1)), masks);
    EXPECT_EQ(SelectableManager()->getSelectableMaskList(SelectableManager()->getAllViewSelectableList(1)), masks);
}

TEST_F(SelectableManagerTest, ItemAndDataFilterLists)
{
    CTestSelectable* free = add(1, 1, 2, -1);
    CTestSelectable* ofItem = add(2, 1, 2, 7);
    CTestSelectable* otherView = add(3, 5, 2, 7);
    ofItem->m_nDataFilterList = {4, 9};
    otherView->m_nDataFilterList = {9};
    EXPECT_EQ(SelectableManager()->getItemSelectableList(1, 2, -1, -1), (QVector<ISelectable*>{free}));
    EXPECT_EQ(SelectableManager()->getItemSelectableList(-1, 2, 7, -1), (QVector<ISelectable*>{ofItem, otherView}));
    EXPECT_EQ(SelectableManager()->getDataFilterSelectableList(-1, -1, 9),
              (QVector<ISelectable*>{ofItem, otherView}));
    EXPECT_EQ(SelectableManager()->getDataFilterSelectableList(1, 2, 4), (QVector<ISelectable*>{ofItem}));
}

TEST_F(SelectableManagerTest, ItemListsFollowRegistrationsMovesAndItemIdChanges)
{
    CTestSelectable* five = add(5, 1, 2, 7, 1);
    CTestSelectable* three = add(3, 1, 2, 7, 2);
    CTestSelectable* nine = add(9, 1, 2, 8, 1);
    CTestSelectable* otherView = add(4, 2, 2, 7, 1);
    add(6, 1, 3, 7, 1);
    // A second selectable with id 5 stands after the first, as in the simulation's list.
    CTestSelectable* fiveAgain = add(5, 1, 2, 7, 1);
    const auto items = [](qint64 view, qint64 simulation, qint64 item, qint64 mask) {
        return SelectableManager()->getItemSelectableList(view, simulation, item, mask);
    };
    EXPECT_EQ(items(1, 2, 7, -1), (QVector<ISelectable*>{three, five, fiveAgain}));
    EXPECT_EQ(items(1, 2, 7, 2), (QVector<ISelectable*>{three}));
    EXPECT_EQ(items(1, 2, 8, -1), (QVector<ISelectable*>{nine}));
    EXPECT_TRUE(items(1, 2, 6, -1).isEmpty());
    EXPECT_TRUE(items(9, 2, 7, -1).isEmpty());
    // Every simulation of the view, in the view's order of registration.
    EXPECT_EQ(items(1, -1, 7, 1).size(), 3);

    SelectableManager()->removeSelectable(five, false);
    EXPECT_EQ(items(1, 2, 7, -1), (QVector<ISelectable*>{three, fiveAgain}));
    SelectableManager()->moveSelectable(three, 2);
    EXPECT_EQ(items(1, 2, 7, -1), (QVector<ISelectable*>{fiveAgain}));
    EXPECT_EQ(items(-1, 2, 7, -1), (QVector<ISelectable*>{fiveAgain, three, otherView}));
    // A selectable given another item is filed under it.
    nine->m_nItemId = 7;
    SelectableManager()->itemIdChanged(nine);
    EXPECT_EQ(items(1, 2, 7, -1), (QVector<ISelectable*>{fiveAgain, nine}));
    EXPECT_TRUE(items(1, 2, 8, -1).isEmpty());
    SelectableManager()->removeSelectable(nine, false);
    EXPECT_EQ(items(1, 2, 7, -1), (QVector<ISelectable*>{fiveAgain}));
    SelectableManager()->reset();
    EXPECT_TRUE(items(1, 2, 7, -1).isEmpty());
}

TEST_F(SelectableManagerTest, Summaries)
{
    const double largest = std::numeric_limits<double>::max();
    EXPECT_EQ(SelectableManager()->getSelectableRange({}, false), QPointF(largest, -largest));
    CTestSelectable* a = add(1, 1, 2);
    CTestSelectable* b = add(2, 1, 2);
    a->m_ColormapRange = QPointF(-1.0, 3.0);
    b->m_ColormapRange = QPointF(0.5, 7.0);
    EXPECT_EQ(SelectableManager()->getSelectableRange({a, b}, true), QPointF(-1.0, 7.0));

    a->m_Minimum = DVector3D(0, -2, 5);
    a->m_Maximum = DVector3D(1, 0, 6);
    b->m_Minimum = DVector3D(-3, 1, 4);
    b->m_Maximum = DVector3D(0, 2, 9);
    const DVector3D minimum = SelectableManager()->getSelectableMinXYZ({1, 42, 2});
    const DVector3D maximum = SelectableManager()->getSelectableMaxXYZ({1, 42, 2});
    EXPECT_EQ(minimum, DVector3D(-3, -2, 4));
    EXPECT_EQ(maximum, DVector3D(1, 2, 9));
    EXPECT_EQ(SelectableManager()->getSelectableMinXYZ({42}), DVector3D(largest, largest, largest));

    a->m_nVariableIdList = {4, -1, 4};
    b->m_nVariableIdList = {2, 4};
    EXPECT_EQ(SelectableManager()->getSelectableVariableIdList({a, b}), (QVector<qint64>{4, 2}));
    // Without a variable service no variable has a range.
    EXPECT_EQ(SelectableManager()->getSelectableVariableRange(1, 2, {a, b}), QPointF(largest, -largest));
    QStringList calls;
    {
        CRangeVariableService service;
        b->m_nVariableIdList = {2, 4, 9};
        EXPECT_EQ(SelectableManager()->getSelectableVariableRange(1, 2, {a, b}), QPointF(-2.0, 5.0));
        calls = service.m_Calls;
    }
    EXPECT_EQ(calls, (QStringList{"4 1 2 -1", "2 1 2 -1", "9 1 2 -1"}));
}
