// The window's colour commands on the selection: wireframe and shade colours,
// rainbow colours, line thickness, transparency and unify.

#include "ui/CSelectionCommandsTest.h"

#include "common/QtPrinters.h"
#include "ui/widgets/CSliderWithValue.h"
#include "view/CColormap.h"
#include "view/CDrawable.h"

namespace
{
using ColourCommandsTest = CSelectionCommandsTest;

// A selectable whose item can be unified; counts the unifications.
class CUnifiableSelectable : public CPlainSelectable
{
public:
    using CPlainSelectable::CPlainSelectable;
    void unifyToSelectable() const override
    {
        // The count goes up on every call, so a command that unifies twice would show as 2.
        ++m_nUnified;
        // A change of display that the undo step records.
        for (CDrawable* drawable : getDrawableList(false))
            drawable->setLineThickness(7.0);
    }
    // Mutable because the method that counts is const.
    mutable int m_nUnified = 0;
};

// A module with three mask actions.
class CMaskModule : public CTestModule
{
public:
    CMaskModule() : CTestModule(ModuleTypeDravo, "Dravo") {}
    void initializeData() override
    {
        // The actions are made checkable, since setChecked() would otherwise have no visible
        // effect and the toggle test could not see a mask go on.
        for (int i = 0; i < 3; ++i)
        {
            QAction* mask = addAction(QString("Mask %1").arg(i));
            mask->setCheckable(true);
            m_Masks.append(mask);
        }
    }
    QVector<QAction*> getMaskActionList() const override { return m_Masks; }
    QVector<QAction*> m_Masks;
};
} // namespace

TEST_F(ColourCommandsTest, RainbowGivesEachSelectedItemItsShareOfTheDefaultTableAsOneStep)
{
    CDisplaySimulation* simulation = simulationWithSelection(3);
    // A detached child of the first selectable keeps its colours even with "Apply to children" on.
    CPlainSelectable* detached = addSelectable(false);
    detached->setWireframeColor(Qt::white, false);
    detached->setShadeColor(Qt::white, false);
    simulation->m_Selectables.first()->addChildSelectable(detached, true);
    action("Apply to children")->setChecked(true);

    struct SCase
    {
        int count;
        QVector<double> values;
    };
    // Item i of n gets the colour at i / n: a lone item gets 0, three items get 0, 1/3 and 2/3.
    // The value 1 is never reached.
    for (const SCase& c : {SCase{1, {0.0}}, SCase{3, {0.0, 1.0 / 3.0, 2.0 / 3.0}}})
    {
        SCOPED_TRACE(c.count);
        for (int i = 0; i < 3; ++i)
        {
            // Selects the first items up to the count and paints all three black, which gives Undo
            // a known colour to return to in both passes.
            simulation->m_Selectables.at(i)->setIsSelected(i < c.count);
            simulation->m_Selectables.at(i)->setWireframeColor(Qt::black, false);
            simulation->m_Selectables.at(i)->setShadeColor(Qt::black, false);
        }
        // Read anew in each pass, so the check below measures only what this one command adds.
        const qint64 steps = simulation->getUndoCount();

        action("Rainbow Color")->trigger();
        const CColormap table;
        for (int i = 0; i < c.count; ++i)
        {
            EXPECT_EQ(simulation->m_Selectables.at(i)->getWireframeColor(), table.getColor(c.values.at(i)));
            EXPECT_EQ(simulation->m_Selectables.at(i)->getShadeColor(), table.getColor(c.values.at(i)));
        }
        EXPECT_EQ(detached->getWireframeColor(), QColor(Qt::white));
        EXPECT_EQ(detached->getShadeColor(), QColor(Qt::white));
        // Wireframe and shade colours of all selected items together make one step, so the single
        // Undo below has to bring back both.
        EXPECT_EQ(simulation->getUndoCount(), steps + 1);

        action("Undo")->trigger();
        for (int i = 0; i < c.count; ++i)
        {
            EXPECT_EQ(simulation->m_Selectables.at(i)->getWireframeColor(), QColor(Qt::black));
            EXPECT_EQ(simulation->m_Selectables.at(i)->getShadeColor(), QColor(Qt::black));
        }
    }
    // The three colours are three different ones.
    action("Rainbow Color")->trigger();
    // All three items are still selected from the last pass. If the table gave them equal colours,
    // the comparisons above could not tell the shares apart.
    EXPECT_NE(simulation->m_Selectables.at(0)->getShadeColor(), simulation->m_Selectables.at(1)->getShadeColor());
    EXPECT_NE(simulation->m_Selectables.at(1)->getShadeColor(), simulation->m_Selectables.at(2)->getShadeColor());
}

TEST_F(ColourCommandsTest, AColourIsKeptWithoutSelectionAndOffersItselfNextTime)
{
    // With nothing selected the command still asks for a colour and remembers it, which the next
    // prompt shows by offering red.
    simulationWithSelection(0);
    TestPrompt().answer(QColor(255, 0, 0));
    action("Wireframe Color")->trigger();
    EXPECT_EQ(TestPrompt().lastCall().kind, QString("color"));
    // No colour has been chosen before, so the prompt starts from an invalid one.
    EXPECT_FALSE(TestPrompt().lastCall().initial.value<QColor>().isValid());

    CPlainSelectable* selectable = addSelectable(true);
    m_pSimulation->m_Selectables.append(selectable);
    TestPrompt().answerCancel();
    action("Wireframe Color")->trigger();
    EXPECT_EQ(TestPrompt().lastCall().initial.value<QColor>(), QColor(255, 0, 0));
    // Cancelled: nothing given to the selection, no step.
    EXPECT_NE(selectable->getWireframeColor(), QColor(255, 0, 0));
    // Neither the choice made without a selection nor the cancelled one may leave an undo step.
    EXPECT_EQ(m_pSimulation->getUndoCount(), 0);

    TestPrompt().answer(QColor(0, 128, 0));
    action("Shade Color")->trigger();
    EXPECT_EQ(selectable->getShadeColor(), QColor(0, 128, 0));
    // Each command sets its own colour only, so the wireframe must not turn green along with the
    // shade.
    EXPECT_NE(selectable->getWireframeColor(), QColor(0, 128, 0));
    EXPECT_EQ(m_pSimulation->getUndoCount(), 1);
}

TEST_F(ColourCommandsTest, LineThicknessStartsFromTheFirstItemAndCancelChangesNothing)
{
    CDisplaySimulation* simulation = simulationWithSelection(2);
    // The two values differ, so the prompt's start of 3.5 can only come from the first item.
    simulation->m_Selectables.at(0)->setLineThickness(3.5, false);
    simulation->m_Selectables.at(1)->setLineThickness(1.0, false);

    TestPrompt().answerCancel();
    action("Line Thickness")->trigger();
    const SPromptCall call = TestPrompt().lastCall();
    EXPECT_EQ(call.title, QString("Line Thickness"));
    EXPECT_EQ(call.text, QString("Enter line thickness:"));
    EXPECT_EQ(call.options, QStringList({"0.1", "10", "1"}));
    EXPECT_DOUBLE_EQ(call.initial.toDouble(), 3.5);
    EXPECT_DOUBLE_EQ(simulation->m_Selectables.at(1)->getLineThickness(), 1.0);
    EXPECT_EQ(simulation->getUndoCount(), 0);

    TestPrompt().answer(4.5);
    action("Line Thickness")->trigger();
    for (CSelectable* selectable : simulation->m_Selectables)
        EXPECT_DOUBLE_EQ(selectable->getLineThickness(), 4.5);
    EXPECT_EQ(simulation->getUndoCount(), 1);
}

TEST_F(ColourCommandsTest, LineThicknessOfAnItemWithoutDrawableStartsFromThePreference)
{
    simulationWithSelection(0);
    // The item gets no drawable, so there is no thickness to read from it. It is never added to
    // the simulation's list, and the unique_ptr keeps it alive while the commands run.
    auto bare = std::make_unique<CPlainSelectable>(1, m_pSimulation->getId(), 1, -1, true);
    bare->setIsSelected(true);
    action("Line Thickness")->trigger();
    EXPECT_EQ(TestPrompt().lastCall().initial.toDouble(), 2.0);
    // The preference is offered in single precision.
    Preferences()->setParameter("Display.LineThickness", 1.3, 2.0);
    Preferences()->initializeQuickData();
    action("Line Thickness")->trigger();
    // 1.3 has no exact binary form, and in single precision it becomes about 1.29999995. An exact
    // comparison with the double 1.3 would therefore fail.
    EXPECT_EQ(TestPrompt().lastCall().initial.toDouble(), double(1.3f));
}

TEST_F(ColourCommandsTest, TransparencyIsNotUndoneByUndo)
{
    CDisplaySimulation* simulation = simulationWithSelection(2);
    // Hiding first puts one known step on the undo stack, against which the slider's effect can be
    // measured.
    action("Hide")->trigger();
    ASSERT_EQ(simulation->getUndoCount(), 1);
    // The slider counts transparency in percent, so 30 gives an alpha of 1 - 0.30 = 0.70.
    m_pWindow->findChild<CSliderWithValue*>()->setValue(30);
    for (CSelectable* selectable : simulation->m_Selectables)
        EXPECT_DOUBLE_EQ(selectable->getDrawableList(false).first()->getAlphaValue(), 0.70);
    EXPECT_EQ(simulation->getUndoCount(), 1);
    // The slider added no step, so this Undo takes back the hiding, and the items are visible
    // again.
    action("Undo")->trigger();
    for (CSelectable* selectable : simulation->m_Selectables)
        EXPECT_TRUE(selectable->getVisible(false));
}

TEST_F(ColourCommandsTest, UnifyNeedsExactlyOneUnifiableItem)
{
    simulationWithSelection(0);
    auto first = std::make_unique<CUnifiableSelectable>(1, m_pSimulation->getId(), 1, -1, true);
    first->addDrawable();
    first->setIsSelected(true);
    // The list gets a plain pointer while the unique_ptr keeps ownership.
    m_pSimulation->m_Selectables.append(first.get());
    CPlainSelectable* second = addSelectable(true);
    m_pWindow->updatePossibleActions();

    // A valid unify type is not enough here, because two items are selected.
    first->setUnifyType(3);
    action("Unify")->trigger();
    EXPECT_EQ(first->m_nUnified, 0);

    second->setIsSelected(false);
    // Now just one item is selected, but a type of -1 marks it as not unifiable, so again nothing
    // happens and no step is made.
    first->setUnifyType(-1);
    action("Unify")->trigger();
    EXPECT_EQ(first->m_nUnified, 0);
    EXPECT_EQ(m_pSimulation->getUndoCount(), 0);

    first->setUnifyType(3);
    action("Unify")->trigger();
    EXPECT_EQ(first->m_nUnified, 1);
    EXPECT_EQ(m_pSimulation->getUndoCount(), 1);
    // The item dies with its unique_ptr at the end of this test, so the list is emptied first to
    // leave the simulation no dangling pointer.
    m_pSimulation->m_Selectables.clear();
}

TEST_F(ColourCommandsTest, ToggleMasksSetsOnlyTheVisibleMaskActions)
{
    // The factory has to be in place before the window is asked for and the module is fetched. The
    // static_cast below relies on the module being the one made here.
    ModuleManager()->setModuleFactory(ModuleTypeDravo, [] { return new CMaskModule; });
    window();
    auto* module = static_cast<CMaskModule*>(ModuleManager()->getModule(ModuleTypeDravo));
    ASSERT_NE(module, nullptr);
    // The module shows its mask actions but the second.
    for (int i = 0; i < 3; ++i)
        module->m_Masks.at(i)->setVisible(i != 1);
    QAction* toggle = action("Toggle Masks");
    for (const bool on : {true, false})
    {
        toggle->setChecked(on);
        // Called by hand because setChecked() does not emit triggered(), the signal a real click
        // would send.
        window()->SlotToggleMask();
        EXPECT_EQ(module->m_Masks.at(0)->isChecked(), on);
        // The hidden mask starts unchecked and must stay so even in the pass that switches the
        // others on.
        EXPECT_FALSE(module->m_Masks.at(1)->isChecked());
        EXPECT_EQ(module->m_Masks.at(2)->isChecked(), on);
    }
}
