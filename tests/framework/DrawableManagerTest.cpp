/*
 * Checks how the drawable manager lists drawables by view, simulation, id and variable, and how
 * those lists change when drawables are moved, refreshed, removed or destroyed. Most tests use the
 * shared manager, where a test drawable enters itself on construction from its id, view and
 * simulation; the last one fills two managers by hand and compares them. The order within a list
 * is part of what is checked, as is the result of removing a drawable that was registered more
 * than once.
 */
#include "common/CTestDrawable.h"

#include "framework/CDrawableManager.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace
{
// The manager is shared by the whole program, so it is emptied on both sides of a test. A test's
// local drawables are destroyed before TearDown runs.
class DrawableManagerTest : public ::testing::Test
{
protected:
    void SetUp() override { DrawableManager()->reset(); }
    void TearDown() override { DrawableManager()->reset(); }
};
}

TEST_F(DrawableManagerTest, IndexesByViewAndSimulationAndKeepsViews)
{
    CTestDrawable first(11, 2, 7);
    auto* second = new CTestDrawable(12, 2, 9);
    CDrawableManager& manager = *DrawableManager();

    EXPECT_EQ(manager.getDrawableItems(2, -1), (QVector<IDrawable*>{&first, second}));
    EXPECT_EQ(manager.getDrawableItems(2, 9), QVector<IDrawable*>{second});
    EXPECT_EQ(manager.getDrawableItemsId(2, 9), QVector<qint64>{12});
    // -1 stands for the whole view when asking for items, but not when asking for ids or, on the
    // next line, for a drawable by id: both then find nothing.
    EXPECT_TRUE(manager.getDrawableItemsId(2, -1).isEmpty());
    EXPECT_EQ(manager.getDrawable(2, -1, 11), nullptr);
    EXPECT_EQ(manager.getDrawable(2, 7, 11), &first);
    EXPECT_EQ(manager.getDrawable(2, 9, 11), nullptr);
    EXPECT_TRUE(manager.getDrawableItems(3, -1).isEmpty());

    delete second;
    EXPECT_TRUE(manager.getDrawableItemsId(2, 9).isEmpty());
    EXPECT_EQ(manager.getDrawableItemsId(2, 7), QVector<qint64>{11});
    EXPECT_EQ(manager.getDrawable(12), nullptr);

    // startDelete takes the drawable off the lists while the object still exists.
    first.startDelete();
    EXPECT_TRUE(manager.getDrawableItems(2, -1).isEmpty());
    EXPECT_EQ(manager.getDrawable(11), nullptr);
    // The destructor's second removal finds nothing and changes nothing.
}

TEST_F(DrawableManagerTest, MoveDrawableAppendsInNewView)
{
    CTestDrawable a(1, 2, 7);
    CTestDrawable b(2, 4, 7);
    DrawableManager()->moveDrawable(&a, 4);
    EXPECT_EQ(a.getViewId(), 4);
    EXPECT_TRUE(DrawableManager()->getDrawableItems(2, -1).isEmpty());
    // The moved drawable goes behind those already in the new view, so a follows b although it was
    // made first.
    EXPECT_EQ(DrawableManager()->getDrawableItems(4, 7), (QVector<IDrawable*>{&b, &a}));
    EXPECT_EQ(DrawableManager()->getDrawable(1), &a);
}

TEST_F(DrawableManagerTest, RefreshAndVariableLookups)
{
    CTestDrawable a(1, 2, 7);
    CTestDrawable b(2, 5, 7);
    a.setScalarVariable(40);
    b.setVectorVariable(40);
    // A drawable is found by its scalar or its vector variable alike.
    EXPECT_EQ(DrawableManager()->getVariableDrawables(40), (QVector<IDrawable*>{&a, &b}));
    EXPECT_TRUE(DrawableManager()->getVariableDrawables(41).isEmpty());

    // No drawable is in view 9, so a stays untouched; view 5 reaches b alone, and -1 reaches every
    // view. Each refresh appends to m_Outdated, hence b's doubled string after two refreshes.
    DrawableManager()->refreshDrawables(9);
    EXPECT_EQ(a.m_Outdated, QString());
    DrawableManager()->refreshDrawables(5);
    EXPECT_EQ(a.m_Outdated, QString());
    EXPECT_EQ(b.m_Outdated, QString("GSTVC"));
    DrawableManager()->refreshDrawables(-1);
    EXPECT_EQ(a.m_Outdated, QString("GSTVC"));
    EXPECT_EQ(b.m_Outdated, QString("GSTVCGSTVC"));
}

TEST_F(DrawableManagerTest, RemovalsInARowLeaveWhatRemovingEachInTurnLeaves)
{
    CTestDrawable a(1, 2, 7);
    CTestDrawable b(2, 2, 9);
    CTestDrawable c(3, 2, 7);
    CTestDrawable d(4, 5, 7);
    CTestDrawable e(5, 2, 9);
    // Registered twice under view 2: the view lists it once, the simulations and the program twice.
    DrawableManager()->addDrawable(2, 9, &a);
    CTestDrawable gone(6, 2, 7);
    DrawableManager()->removeDrawable(&gone);
    CDrawableManager& manager = *DrawableManager();
    // Asking here, between the two removals of gone, means the one in the loop below meets lists
    // that no longer hold it.
    ASSERT_EQ(manager.getDrawableItems(2, 9), (QVector<IDrawable*>{&b, &e, &a}));

    // The last simulation listing a leaves it; its other entry stays, as does a's second entry in
    // the program's list; a simulation that loses all its drawables goes; gone changes nothing.
    for (IDrawable* drawable : QVector<IDrawable*>{&a, &b, &d, &gone, &e})
        manager.removeDrawable(drawable);
    EXPECT_EQ(manager.getDrawableItems(2, -1), (QVector<IDrawable*>{&c}));
    EXPECT_EQ(manager.getDrawableItems(2, 7), (QVector<IDrawable*>{&a, &c}));
    EXPECT_EQ(manager.getDrawableItemsId(2, 7), (QVector<qint64>{1, 3}));
    EXPECT_TRUE(manager.getDrawableItems(2, 9).isEmpty());
    EXPECT_TRUE(manager.getDrawableItems(5, 7).isEmpty());
    EXPECT_EQ(manager.getDrawable(1), &a);
    EXPECT_EQ(manager.getDrawable(4), nullptr);

    // A drawable removed and added again before any question is listed once, at the end.
    manager.removeDrawable(&c);
    manager.addDrawable(2, 7, &c);
    EXPECT_EQ(manager.getDrawableItems(2, 7), (QVector<IDrawable*>{&a, &c}));
    EXPECT_EQ(manager.getDrawableItems(2, -1), (QVector<IDrawable*>{&c}));
    EXPECT_EQ(manager.getDrawable(3), &c);
}

TEST_F(DrawableManagerTest, ManyRemovalsInARowLeaveWhatRemovingEachAtOnceLeaves)
{
    // Twenty drawables over two views and three simulations, some registered twice; two managers
    // lose the same fourteen, one asked after each removal, the other only at the end.
    std::vector<std::unique_ptr<CTestDrawable>> drawables;
    // Declared after the drawables, so both managers are destroyed before the objects they point
    // at.
    CDrawableManager eachAlone;
    CDrawableManager inARow;
    for (int n = 0; n < 20; ++n) {
        drawables.push_back(std::make_unique<CTestDrawable>(QVector<ISelectable*>()));
        drawables.back()->setDrawableId(100 + n);
        for (CDrawableManager* manager : {&eachAlone, &inARow}) {
            manager->addDrawable(n % 2 + 1, n % 3, drawables.back().get());
            // 0, 5, 10 and 15 get a second simulation in the same view.
            if (n % 5 == 0)
                manager->addDrawable(n % 2 + 1, (n + 1) % 3, drawables.back().get());
        }
    }
    // 0 and 5 lose both registrations, while 10 and 15 are removed once and keep one simulation
    // entry each.
    for (int n : {0, 19, 7, 5, 5, 12, 3, 10, 15, 1, 18, 2, 11, 0}) {
        eachAlone.removeDrawable(drawables.at(size_t(n)).get());
        // The ids run from 100 to 119, so this finds nothing; it is there only to put a question
        // between two removals.
        eachAlone.getDrawable(-1);
        inARow.removeDrawable(drawables.at(size_t(n)).get());
    }
    for (qint64 view : {1, 2})
        for (qint64 simulation : {-1, 0, 1, 2}) {
            EXPECT_EQ(inARow.getDrawableItems(view, simulation), eachAlone.getDrawableItems(view, simulation))
                << view << " " << simulation;
            EXPECT_EQ(inARow.getDrawableItemsId(view, simulation), eachAlone.getDrawableItemsId(view, simulation));
        }
    for (int n = 0; n < 20; ++n)
        EXPECT_EQ(inARow.getDrawable(100 + n), eachAlone.getDrawable(100 + n)) << n;
    // A fixed number keeps the comparison from passing on two equally wrong managers: view 1 holds
    // the ten even numbers and loses 0, 2, 10, 12 and 18.
    EXPECT_EQ(eachAlone.getDrawableItems(1, -1).size(), 5);
}
