#include "common/CTestSimulation.h"

#include "framework/CWidgetManager.h"
#include "framework/IMainWindowUndo.h"

#include <QWidget>

#include <functional>

#include <gtest/gtest.h>

namespace
{
class UndoTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        WidgetManager()->reset();
        SimulationManager()->reset();
    }
    // One recorded step that sets "Step" to the value.
    void step(qint64 value)
    {
        sim->startAction();
        sim->setParameter("Step", value, qint64(0));
        sim->endAction(false);
    }
    qint64 value() const { return sim->getParameterInt("Step", 0); }

    SRegisteredSimulation sim;
};

// A main window that counts the refreshes of its Undo and Redo actions.
class CUndoWindow : public QWidget, public IMainWindowUndo
{
public:
    void refreshUndoRedoActions() override { ++m_nRefreshes; }
    int m_nRefreshes = 0;
};
}

TEST_F(UndoTest, NestedBracketsMakeOneStep)
{
    CUndoWindow window;
    WidgetManager()->addWidget(&window, WidgetMainWindow);
    sim->startAction();
    sim->startAction();
    sim->setParameter("Step", qint64(1), qint64(0));
    sim->endAction(true); // inner cancel has no effect
    sim->endAction(false);
    EXPECT_EQ(sim->getUndoCount(), 1);
    EXPECT_EQ(window.m_nRefreshes, 1);
    sim->undoAction();
    EXPECT_EQ(value(), 0);
    EXPECT_EQ(sim->getRedoCount(), 1);
    sim->redoAction();
    EXPECT_EQ(value(), 1);
}

TEST_F(UndoTest, NoOpAndCancelledActionsRecordNothing)
{
    step(1);
    sim->undoAction();
    ASSERT_EQ(sim->getRedoCount(), 1);
    sim->startAction();
    sim->endAction(false);
    EXPECT_EQ(sim->getRedoCount(), 1);
    EXPECT_EQ(sim->getUndoCount(), 0);

    sim->startAction();
    sim->setParameter("Step", qint64(5), qint64(0));
    sim->endAction(true);
    EXPECT_EQ(value(), 5);
    EXPECT_EQ(sim->getUndoCount(), 0);

    step(6);
    EXPECT_EQ(sim->getRedoCount(), 0);
}

TEST_F(UndoTest, HistoryKeepsAHundredSteps)
{
    for (qint64 i = 1; i <= 101; ++i)
        step(i);
    EXPECT_EQ(sim->getUndoCount(), 100);
    for (int i = 0; i < 100; ++i)
        sim->undoAction();
    EXPECT_EQ(value(), 1);
    sim->undoAction();
    EXPECT_EQ(value(), 1);
}

TEST_F(UndoTest, AnUnbalancedEndClampsTheCount)
{
    sim->endAction(false);
    step(1);
    EXPECT_EQ(sim->getUndoCount(), 1);
}

TEST_F(UndoTest, UndoSkipsEntriesEqualToTheRestoredState)
{
    step(1);
    sim->setParameter("Step", qint64(0), qint64(0)); // outside any action
    step(1);
    ASSERT_EQ(sim->getUndoCount(), 2);
    sim->undoAction();
    EXPECT_EQ(value(), 0);
    EXPECT_EQ(sim->getUndoCount(), 0);
}

TEST_F(UndoTest, ItemsSurviveUndoAndDisplaysOfShownViewsAreRestored)
{
    SimulationManager()->addSimulation(sim.id, 3, -1);
    CTestItem* item = nullptr;
    sim->startAction();
    item = sim->add();
    sim->m_Display[1] = "one";
    sim->m_Display[3] = "three";
    sim->endAction(false);
    sim->startAction();
    item->setName("renamed", 0);
    sim->m_Display[1] = "ONE";
    sim->m_Display[3] = "THREE";
    sim->endAction(false);

    SimulationManager()->removeSimulation(sim.id, 3);
    sim->undoAction();
    EXPECT_EQ(sim->getItem(1, 0), item);
    EXPECT_EQ(item->getName(0), QString());
    EXPECT_EQ(sim->m_Display[1], QByteArray("one"));
    EXPECT_EQ(sim->m_Display[3], QByteArray("THREE"));
    sim->undoAction();
    EXPECT_EQ(sim->getItemCount(), 0);
    sim->redoAction();
    EXPECT_EQ(sim->getItemCount(), 1);
}

TEST_F(UndoTest, DisplayOnlySnapshotsLeaveTheModelAlone)
{
    // A simulation whose steps cover its display state only, as the post-processing one does.
    class CDisplayOnlySimulation : public CTestSimulation
    {
    public:
        bool getIsDataInState() const override { return false; }
    };
    auto* display = new CDisplayOnlySimulation;
    SimulationManager()->addSimulation(display, 2);
    display->startAction();
    display->setParameter("Step", qint64(4), qint64(0));
    display->m_Display[2] = "shaded";
    display->endAction(false);
    ASSERT_EQ(display->getUndoCount(), 1);
    display->undoAction();
    EXPECT_EQ(display->m_Display[2], QByteArray());
    EXPECT_EQ(display->getParameterInt("Step", 0), 4);

    // A change of the model alone records no step.
    display->startAction();
    display->setParameter("Step", qint64(5), qint64(0));
    display->endAction(false);
    EXPECT_EQ(display->getUndoCount(), 0);
    EXPECT_EQ(display->getRedoCount(), 1);
}

// Steps of a model of many alike entries are kept compressed and in shared pieces; each comes
// back byte for byte, and so do the model and display bytes kept at a save.
TEST_F(UndoTest, StepsOfManyAlikeEntriesComeBackByteForByteAsDoTheBytesKeptAtASave)
{
    const auto entry = [](int i, int version) {
        return QString("zone %1 cfl 0.9 smoothing 0.5 wall adiabatic version %2 ").arg(i).arg(version).repeated(3);
    };
    for (int i = 0; i < 3000; ++i)
        sim->setParameter(QString("Entry %1").arg(i), entry(i, 0), QString());
    QVector<QByteArray> states{sim->saveToByteArray()};
    for (int k = 1; k <= 4; ++k) {
        sim->startAction();
        // One entry, then every entry, changes.
        for (int i = k == 4 ? 0 : 397 * k; i < (k == 4 ? 3000 : 397 * k + 1); ++i)
            sim->setParameter(QString("Entry %1").arg(i), entry(i, k), QString());
        sim->endAction(false);
        states.append(sim->saveToByteArray());
    }
    ASSERT_EQ(sim->getUndoCount(), 4);
    for (int k = 3; k >= 0; --k) {
        sim->undoAction();
        EXPECT_EQ(sim->saveToByteArray(), states.at(k)) << k;
    }
    for (int k = 1; k <= 4; ++k) {
        sim->redoAction();
        EXPECT_EQ(sim->saveToByteArray(), states.at(k)) << k;
    }
    EXPECT_EQ(sim->getParameterString("Entry 397", QString()), entry(397, 4));

    const QByteArray display = states.at(2) + QByteArray(5000, '\0') + states.at(3);
    sim->setSavedDataByteArray(states.at(1));
    sim->setSavedDisplayByteArray(display);
    EXPECT_EQ(sim->getSavedDataByteArray(), states.at(1));
    EXPECT_EQ(sim->getSavedDisplayByteArray(), display);
    sim->setSavedDisplayByteArray(QByteArray());
    EXPECT_TRUE(sim->getSavedDisplayByteArray().isEmpty());
}

// After an undo, the step before it is dropped when it holds the state now, whatever piece its
// bytes are kept in: a change of the model (one near its end too) or of the display keeps it.
TEST_F(UndoTest, StepsOfManyPiecesEqualToTheRestoredStateAreDropped)
{
    struct SCase
    {
        const char* name;
        // The first step on the simulation and its last item, then what changes outside any
        // action before the second step.
        std::function<void(CTestSimulation&, CTestItem&)> first;
        std::function<void(CTestSimulation&, CTestItem&)> between;
        bool dropped;
    };
    const auto data = [](CTestItem& item, const char* value) { item.setParameter("Data", QString(value), QString()); };
    const auto none = [](CTestSimulation&, CTestItem&) {};
    const QVector<SCase> cases = {
        {"no change", [](CTestSimulation& s, CTestItem&) { s.setParameter("Step", qint64(1), qint64(0)); },
         [](CTestSimulation& s, CTestItem&) { s.setParameter("Step", qint64(0), qint64(0)); }, true},
        {"model change undone", [&](CTestSimulation&, CTestItem& item) { data(item, "changed"); },
         [&](CTestSimulation&, CTestItem& item) { data(item, "item 1999 of many, data that repeats"); }, true},
        {"display only", [](CTestSimulation& s, CTestItem&) { s.m_Display[2] = "shown otherwise"; }, none, false},
        // Of the same length: the bytes differ in one letter only.
        {"model near its end",
         [&](CTestSimulation&, CTestItem& item) { data(item, "item 1999 of many, data that repeatz"); }, none, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SRegisteredSimulation many(2);
        CTestItem* last = nullptr;
        for (int i = 0; i < 2000; ++i) {
            last = many->add(i % 10);
            data(*last, QString("item %1 of many, data that repeats").arg(i).toUtf8().constData());
        }
        ASSERT_GT(many->saveToByteArray().size(), 3 * 65536);
        many->startAction();
        c.first(*many.simulation, *last);
        many->endAction(false);
        c.between(*many.simulation, *last);
        many->startAction();
        many->setParameter("Step", qint64(5), qint64(0));
        many->endAction(false);
        ASSERT_EQ(many->getUndoCount(), 2);
        many->undoAction();
        EXPECT_EQ(many->getParameterInt("Step", 0), 0);
        EXPECT_EQ(many->getUndoCount(), c.dropped ? 0 : 1);
    }
}

TEST_F(UndoTest, ItemStepsComeBackByteForByteEachTimeTheyAreUndoneAndRedone)
{
    // Steps on items alone, each undone and redone twice: what the items write (their bytes and
    // their displays in both views) is back as it was after each, with the item the step made or
    // deleted there or not.
    struct SCase
    {
        const char* name;
        std::function<void(CTestSimulation&, CTestItem&, CTestItem&)> edit;
        bool structure;
    };
    const auto shown = [](CTestItem& item, qint64 view, const QByteArray& bytes) { item.loadDispFromByteArray(bytes, view, -1); };
    const QVector<SCase> cases = {
        {"bytes and displays",
         [&](CTestSimulation&, CTestItem& first, CTestItem&) {
             first.setName("renamed", 0);
             shown(first, 1, "one shown otherwise");
             shown(first, 3, QByteArray());
         },
         false},
        {"display in one view", [&](CTestSimulation&, CTestItem&, CTestItem& second) { shown(second, 3, ""); }, false},
        {"an item made", [&](CTestSimulation& s, CTestItem&, CTestItem&) { shown(*s.add(4), 1, "made"); }, true},
        {"an item deleted", [&](CTestSimulation& s, CTestItem&, CTestItem& second) { s.removeItem(second.getId(), 0); },
         true},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        SRegisteredSimulation items(1);
        SimulationManager()->addSimulation(items.id, 3, -1);
        CTestItem* first = items->add(1);
        CTestItem* second = items->add(2);
        shown(*first, 1, "first in one");
        shown(*first, 3, "first in three");
        shown(*second, 3, "second in three");
        const auto written = [&] {
            QByteArray all = items->saveToByteArray();
            for (const CItem* item : items->getItemList(-1))
                all += '|' + item->saveDispToByteArray(1) + '|' + item->saveDispToByteArray(3) + '|' +
                       QByteArray(item->saveDispToByteArray(3).isNull() ? "null" : "");
            return all;
        };
        const QByteArray before = written();
        if (c.structure)
            items->startStructureAction(QVector<const CItem*>{first, second});
        else
            items->startItemsAction(QVector<const CItem*>{first, second});
        c.edit(*items.simulation, *first, *second);
        items->endAction(false);
        const QByteArray after = written();
        ASSERT_NE(after, before);
        ASSERT_EQ(items->getUndoCount(), 1);
        for (int round = 0; round < 2; ++round) {
            items->undoAction();
            EXPECT_EQ(written(), before);
            items->redoAction();
            EXPECT_EQ(written(), after);
        }
    }
}
