// The window's variable, threshold and colormap commands: typed, browsed and
// created variables, the threshold fields and slider, the colormap pop-up and
// ranges, the legend switch, the colormap dialog with its legend page and the
// vector dialog.

#include "ui/CSelectionCommandsTest.h"
#include "ui/PickVariable.h"

#include "common/QtPrinters.h"
#include "data/DataServices.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "ui/dialogs/CExpressionDialog.h"
#include "ui/widgets/CRangeSlider.h"
#include "view/CAnnotationColormap.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeWidget>

#include <algorithm>

namespace
{
// A variable of the simulation with a fixed whole range.
class CFixedVariable : public IVariable
{
public:
    // Tests make these with new and keep only the id, so a variable is later found by its id and
    // not through this object's pointer. Type 0 makes a scalar and type 1 a vector, which decides
    // the field or picker that accepts it.
    CFixedVariable(qint64 simulationId, const QString& name, int type, QPointF range)
        : IVariable(simulationId, true), m_Range(range)
    {
        setName(name);
        setVariableType(type);
    }
    // Ignores all three arguments, so the whole range is the one given at construction, whatever
    // is asked for, and no data has to be loaded.
    QPointF getRange(qint64, qint64, qint64) override { return m_Range; }
    QPointF m_Range;
};

// Fixture for commands that act on the selected items. A test prepares items and variables, calls
// updatePossibleActions() where the window must catch up with values set directly on the items,
// queues the answers to coming dialogs in TestPrompt(), and only then triggers the action or slot.
// Results are read back from the items and from the undo count.
class VariableCommandsTest : public CSelectionCommandsTest
{
protected:
    void SetUp() override
    {
        CSelectionCommandsTest::SetUp();
        // The whole ranges of variables come through the data library's service.
        installDataServices();
    }
    // Two selected items with the variables "Mach" and "Pressure" (scalars) and "Velocity" (a vector).
    CDisplaySimulation* simulationWithVariables()
    {
        CDisplaySimulation* simulation = simulationWithSelection(2);
        // The ranges differ on purpose: merging Mach 0..3 with Pressure -4..250 gives -4..250, so
        // a test can tell a whole range from a data range set by showData().
        m_nMach = (new CFixedVariable(simulation->getId(), "Mach", 0, QPointF(0.0, 3.0)))->getVariableId();
        m_nPressure = (new CFixedVariable(simulation->getId(), "Pressure", 0, QPointF(-4.0, 250.0)))->getVariableId();
        m_nVelocity = (new CFixedVariable(simulation->getId(), "Velocity", 1, QPointF(0.0, 1.0)))->getVariableId();
        return simulation;
    }
    // Gives a drawable a scalar variable and a data range that needs no grid.
    static void showData(CPlainSelectable* selectable, qint64 variableId, double minimum, double maximum)
    {
        // Needs an item with at least one drawable, and the first one must be a
        // CRecordingDrawable, because neither first() nor the static cast checks this.
        auto* drawable = static_cast<CRecordingDrawable*>(selectable->getDrawableList(false).first());
        drawable->setScalarVariable(variableId);
        drawable->m_dMinimumValue = minimum;
        drawable->m_dMaximumValue = maximum;
        drawable->m_bSolutionUpdated = true;
    }
    // Indexes all items of the simulation, not just the selected ones, so it still returns an item
    // after a test has deselected it. Needs m_pSimulation to be set and i to be a valid index.
    CPlainSelectable* selected(int i) const { return static_cast<CPlainSelectable*>(m_pSimulation->m_Selectables.at(i)); }

    // -1 is also what an item returns while no variable is set, so an id still at -1 would make a
    // check for "set" pass by mistake.
    qint64 m_nMach = -1;
    qint64 m_nPressure = -1;
    qint64 m_nVelocity = -1;
};
} // namespace

// The cases share one simulation and run in order, so a variable set by one row is still set in
// the rows after it.
TEST_F(VariableCommandsTest, ATypedNameShowsTheVariableOfThatKindIgnoringCase)
{
    CDisplaySimulation* simulation = simulationWithVariables();
    struct SCase
    {
        // Object name of the line edit, looked up with child().
        const char* field;
        QString text;
        QString message; // empty: no message
        bool scalarSet;
        bool vectorSet;
    };
    // "Velocity" exists but is a vector, so the scalar field refuses it, while "Speed" names no
    // variable at all. "mach" finds "Mach" in spite of its case. The last row expects scalarSet
    // too, because the scalar of the row before stays.
    const SCase cases[] = {
        {"m_pScalarField", "", "", false, false},
        {"m_pScalarField", "Velocity", "This is not a valid value for the scalar.", false, false},
        {"m_pVectorField", "Speed", "This is not a valid value for the vector.", false, false},
        {"m_pScalarField", "mach", "", true, false},
        {"m_pVectorField", "VELOCITY", "", true, true},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.text.toStdString());
        // Drops the calls of the previous case, so that the count of one below refers to this case
        // only.
        TestPrompt().clear();
        const qint64 steps = simulation->getUndoCount();
        auto* field = child<QLineEdit>(c.field);
        field->setText(c.text);
        // setText() does not emit editingFinished, so the signal is sent by hand, as if the user
        // had left the field.
        emit field->editingFinished();
        if (c.message.isEmpty())
        {
            EXPECT_TRUE(TestPrompt().calls().isEmpty());
        }
        else
        {
            // Stops the test here if there was no call, since lastCall() below would have nothing
            // to describe.
            ASSERT_EQ(TestPrompt().calls().size(), 1);
            EXPECT_EQ(TestPrompt().lastCall().kind, QString("message"));
            EXPECT_EQ(TestPrompt().lastCall().title, QString("Invalid Value"));
            EXPECT_EQ(TestPrompt().lastCall().text, c.message);
            // A refused name stays in the field for the user to correct, and it adds no undo step.
            EXPECT_EQ(field->text(), c.text);
            EXPECT_EQ(simulation->getUndoCount(), steps);
        }
        for (int i = 0; i < 2; ++i)
        {
            // Both selected items must agree: a valid name goes to the whole selection, and a
            // refused one leaves each item as it was.
            EXPECT_EQ(selected(i)->getScalarVariable(), c.scalarSet ? m_nMach : -1);
            EXPECT_EQ(selected(i)->getVectorVariable(), c.vectorSet ? m_nVelocity : -1);
        }
    }
    // A scalar choice is one step and unbinds the colormap from the local range.
    EXPECT_EQ(selected(0)->getBindColormapToLocalRange(), 0);
}

TEST_F(VariableCommandsTest, BrowsingListsOnlyTheKindAskedForAndSetsTheChoice)
{
    simulationWithVariables();
    QStringList listed;
    // The answer is queued before the slot runs, because it is used while the dialog is open
    // inside that call. It also fills listed with the names the picker offered.
    TestPrompt().answerDialog(pickVariable("Pressure", &listed));
    m_pWindow->SlotBrowseThreshold();
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Variables"));
    // Sorted first, so that the check depends on which names are offered and not on their order.
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, QStringList({"Mach", "Pressure"}));
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(selected(i)->getThresholdVariable(), m_nPressure);
        // The threshold range becomes the variable's whole range.
        EXPECT_EQ(selected(i)->getThresholdRange(), QPointF(-4.0, 250.0));
    }

    // The list is used again for the next picker, so the names from the last one must go first.
    listed.clear();
    TestPrompt().answerDialog(pickVariable("Velocity", &listed));
    m_pWindow->SlotBrowseVector();
    EXPECT_EQ(listed, QStringList({"Velocity"}));
    EXPECT_EQ(selected(0)->getVectorVariable(), m_nVelocity);

    // OK without a choice keeps the dialog open; a cancelled dialog changes nothing.
    const qint64 steps = m_pSimulation->getUndoCount();
    listed.clear();
    // No variable has this name, so nothing can be chosen and the scalar stays at -1 without a new
    // step.
    TestPrompt().answerDialog(pickVariable("None of them", &listed));
    m_pWindow->SlotBrowseScalar();
    EXPECT_EQ(selected(0)->getScalarVariable(), -1);
    EXPECT_EQ(m_pSimulation->getUndoCount(), steps);
}

TEST_F(VariableCommandsTest, TypedThresholdEndsStayInOrderAndShowFiveDigits)
{
    CDisplaySimulation* simulation = simulationWithSelection(2);
    auto* minimum = child<QLineEdit>("m_pMinThresholdField");
    auto* maximum = child<QLineEdit>("m_pMaxThresholdField");
    struct SCase
    {
        QLineEdit* field;
        QString text;
        QString shown;
        QPointF range;
        // Undo steps the edit must add: 1 for a number that is taken, 0 for text that is refused.
        int steps;
    };
    // Each row starts from the range 0..10. The field shows a rounded 3.1416 while the range keeps
    // 3.14159265. A maximum of -5 is held at the minimum, giving 0..0, and a minimum of 25 is held
    // at the maximum, giving 10..10. Text that is no finite number, including "inf", stays in the
    // field and changes nothing.
    const SCase cases[] = {
        {minimum, "3.14159265", "3.1416", QPointF(3.14159265, 10.0), 1},
        {maximum, "-5", "0", QPointF(0.0, 0.0), 1},
        {minimum, "25", "10", QPointF(10.0, 10.0), 1},
        {maximum, "abc", "abc", QPointF(0.0, 10.0), 0},
        {minimum, "", "", QPointF(0.0, 10.0), 0},
        {maximum, "inf", "inf", QPointF(0.0, 10.0), 0},
    };
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.text.toStdString());
        for (CSelectable* selectable : simulation->m_Selectables)
            selectable->setThresholdRange(QPointF(0.0, 10.0), false);
        m_pWindow->updatePossibleActions();
        // Read after the range is reset, so that only the typed edit counts.
        const qint64 steps = simulation->getUndoCount();
        c.field->setText(c.text);
        emit c.field->editingFinished();
        EXPECT_EQ(c.field->text(), c.shown);
        for (CSelectable* selectable : simulation->m_Selectables)
            EXPECT_EQ(selectable->getThresholdRange(), c.range);
        EXPECT_EQ(simulation->getUndoCount(), steps + c.steps);
    }
}

TEST_F(VariableCommandsTest, EveryHandleMoveIsOneStepAndFillsItsField)
{
    CDisplaySimulation* simulation = simulationWithSelection(1);
    simulation->m_Selectables.first()->setThresholdRange(QPointF(0.0, 10.0), false);
    m_pWindow->updatePossibleActions();
    auto* slider = child<CRangeSlider>("m_pThresholdSlider");
    for (const double value : {2.5, 3.25})
    {
        const qint64 steps = simulation->getUndoCount();
        // The handle is moved with its signals held back, then the signal is emitted once by hand.
        // Otherwise one move could reach the window twice and add more than one step.
        slider->m_bHoldSignals = true;
        slider->setHandleValue(0, value);
        slider->m_bHoldSignals = false;
        emit slider->MinValueChanged(value);
        // 2.5 and 3.25 have few digits, so the default format of QString::number() gives the same
        // text as the field.
        EXPECT_EQ(child<QLineEdit>("m_pMinThresholdField")->text(), QString::number(value));
        EXPECT_EQ(simulation->m_Selectables.first()->getThresholdRange(), QPointF(value, 10.0));
        EXPECT_EQ(simulation->getUndoCount(), steps + 1);
    }
    slider->m_bHoldSignals = true;
    slider->setHandleValue(1, 7.0);
    slider->m_bHoldSignals = false;
    emit slider->MaxValueChanged(7.0);
    EXPECT_EQ(child<QLineEdit>("m_pMaxThresholdField")->text(), QString("7"));
    // The minimum is still 3.25 from the last pass of the loop: moving one handle leaves the other
    // end alone.
    EXPECT_EQ(simulation->m_Selectables.first()->getThresholdRange(), QPointF(3.25, 7.0));
}

TEST_F(VariableCommandsTest, ThePopUpOffersTheRangesAndShowsAMixedBindingAsPartial)
{
    simulationWithSelection(2);
    // Only the first of the two items is bound, which makes the selection mixed.
    selected(0)->setBindColormapToLocalRange(true, false);
    m_pWindow->updatePossibleActions();
    action("Colormap")->trigger();
    EXPECT_EQ(TestPrompt().lastCall().kind, QString("menu"));
    EXPECT_EQ(TestPrompt().lastCall().options,
              QStringList({"Set Selected Item(s) Range", "Set Global Range", "Bind To Local", "", "Colormap Dialog"}));
    QCheckBox* bind = nullptr;
    // The check box belongs to the pop-up, so it is searched for by its text among all widgets of
    // the application.
    for (QWidget* widget : QApplication::allWidgets())
    {
        if (auto* box = qobject_cast<QCheckBox*>(widget); box && box->text() == "Bind To Local")
            bind = box;
    }
    ASSERT_NE(bind, nullptr);
    EXPECT_EQ(bind->checkState(), Qt::PartiallyChecked);

    // Now both items are bound. The box found earlier is read again after the second trigger, so
    // it has to outlive the first pop-up and be updated when the menu opens.
    selected(1)->setBindColormapToLocalRange(true, false);
    action("Colormap")->trigger();
    EXPECT_EQ(bind->checkState(), Qt::Checked);
}

TEST_F(VariableCommandsTest, RangeCommandsTakeTheSelectionsOwnOrItsVariablesWholeRange)
{
    CDisplaySimulation* simulation = simulationWithVariables();
    m_pWindow->updatePossibleActions();
    // No scalar shown: no usable range, no step.
    action("Set Selected Item(s) Range")->trigger();
    action("Set Global Range")->trigger();
    EXPECT_EQ(simulation->getUndoCount(), 0);

    // The two data ranges overlap: 1..5 and -2..3 merge to -2..5, which neither item has alone.
    // Each item must end with this common range, not with its own.
    showData(selected(0), m_nMach, 1.0, 5.0);
    showData(selected(1), m_nPressure, -2.0, 3.0);
    action("Set Selected Item(s) Range")->trigger();
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(selected(i)->getColormap().m_Range, QPointF(-2.0, 5.0));
    EXPECT_EQ(simulation->getUndoCount(), 1);

    // Takes the ranges of the variables instead: Mach 0..3 and Pressure -4..250 merge to -4..250,
    // and the data ranges set above play no part.
    action("Set Global Range")->trigger();
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(selected(i)->getColormap().m_Range, QPointF(-4.0, 250.0));
    EXPECT_EQ(simulation->getUndoCount(), 2);

    // Nothing selected: nothing happens.
    for (int i = 0; i < 2; ++i)
        selected(i)->setIsSelected(false);
    action("Set Selected Item(s) Range")->trigger();
    EXPECT_EQ(simulation->getUndoCount(), 2);
}

TEST_F(VariableCommandsTest, TheLegendSwitchFlipsEachLegendOnItsOwnWithoutAStep)
{
    CDisplaySimulation* simulation = simulationWithSelection(2);
    // A selected item without drawable has no legend and is skipped.
    auto bare = std::make_unique<CPlainSelectable>(1, simulation->getId(), 1, -1, true);
    bare->setIsSelected(true);
    // The legends start in opposite states, so a switch that gave all of them the same state would
    // fail on one of the two.
    selected(0)->getAnnotationColormap()->setVisible(true);
    selected(1)->getAnnotationColormap()->setVisible(false);
    action("Show / Hide Legend")->trigger();
    EXPECT_FALSE(selected(0)->getAnnotationColormap()->getVisible());
    EXPECT_TRUE(selected(1)->getAnnotationColormap()->getVisible());
    EXPECT_EQ(simulation->getUndoCount(), 0);
}

TEST_F(VariableCommandsTest, TheColormapDialogsLiveChangesAreOneStepUnlessCancelled)
{
    CDisplaySimulation* simulation = simulationWithSelection(2);
    m_pWindow->updatePossibleActions();
    // Closed without Cancel: the changes stay, as one step.
    TestPrompt().answerDialog([](QDialog* dialog) {
        // Without variables the range runs from 0 to 100.
        EXPECT_EQ(dialog->findChild<QLineEdit*>("m_pMinE")->text(), QString("0"));
        EXPECT_EQ(dialog->findChild<QLineEdit*>("m_pMaxE")->text(), QString("100"));
        // Both edits act on the selected items while the dialog is open, so they hold without an
        // OK.
        dialog->findChild<QSpinBox*>("m_pContourAmountE")->setValue(40);
        dialog->findChild<QComboBox*>("m_pColormapCB")->setCurrentIndex(3);
        // Returns Rejected without clicking Cancel or calling reject(), so nothing in the dialog
        // puts the values back.
        return int(QDialog::Rejected);
    });
    action("Colormap Dialog")->trigger();
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Colormap"));
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(selected(i)->getContourCount(), 40);
        EXPECT_EQ(int(selected(i)->getColormapName()), 3);
        EXPECT_EQ(selected(i)->getColormap().m_Range, QPointF(0.0, 100.0));
    }
    EXPECT_EQ(simulation->getUndoCount(), 1);

    // Cancel puts everything back and re-selects: no step.
    for (int i = 0; i < 2; ++i)
        selected(i)->setIsSelected(true);
    TestPrompt().answerDialog([](QDialog* dialog) {
        dialog->findChild<QSpinBox*>("m_pContourAmountE")->setValue(12);
        // Clicks the real button so that the dialog's own undoing runs, then passes on the result
        // it set.
        dialog->findChild<QPushButton*>("m_pCancelB")->click();
        return dialog->result();
    });
    action("Colormap Dialog")->trigger();
    for (int i = 0; i < 2; ++i)
    {
        // 40 comes from the first round. A 12 here would mean that the cancelled edit had stayed.
        EXPECT_EQ(selected(i)->getContourCount(), 40);
        EXPECT_TRUE(selected(i)->getIsSelected());
    }
    EXPECT_EQ(simulation->getUndoCount(), 1);
}

TEST_F(VariableCommandsTest, TheVectorDialogShowsTheFirstValuesAndWritesOnlyTheEditedOne)
{
    CDisplaySimulation* simulation = simulationWithSelection(2);
    // Different head scales show which item fills the dialog, and later whether a field nobody
    // edited is written to both.
    selected(0)->setVectorHeadScale(0.5, false);
    selected(1)->setVectorHeadScale(2.0, false);
    m_pWindow->updatePossibleActions();
    QString head;
    QString skip;
    TestPrompt().answerDialog([&](QDialog* dialog) {
        // Read as text, because the skip box shows the word None instead of a number. The checks
        // follow once the dialog has closed.
        head = dialog->findChild<QDoubleSpinBox*>("m_pHeadScaleE")->text();
        skip = dialog->findChild<QSpinBox*>("m_pSkipE")->text();
        dialog->findChild<QDoubleSpinBox*>("m_pBodyScaleE")->setValue(2.5);
        dialog->findChild<QComboBox*>("m_pProjectPlaneCB")->setCurrentIndex(2);
        dialog->findChild<QPushButton*>("m_pCancelB")->click();
        return dialog->result();
    });
    // Still the values from before the edit: the queued answer does not run until the action is
    // triggered below.
    const double body = selected(0)->getVectorBodyScale();
    const qint64 plane = selected(1)->getVectorPlane();
    action("Vector Dialog")->trigger();
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Vector Dialog"));
    EXPECT_EQ(head, QString("0.500"));
    EXPECT_EQ(skip, QString("None"));
    // Cancel puts every setting back: no step.
    EXPECT_DOUBLE_EQ(selected(0)->getVectorBodyScale(), body);
    EXPECT_DOUBLE_EQ(selected(1)->getVectorBodyScale(), body);
    EXPECT_DOUBLE_EQ(selected(0)->getVectorHeadScale(), 0.5);
    EXPECT_DOUBLE_EQ(selected(1)->getVectorHeadScale(), 2.0);
    EXPECT_EQ(selected(1)->getVectorPlane(), plane);
    EXPECT_EQ(simulation->getUndoCount(), 0);

    // OK keeps the edits, only the edited one, as the command's one step.
    TestPrompt().answerDialog([](QDialog* dialog) {
        dialog->findChild<QDoubleSpinBox*>("m_pBodyScaleE")->setValue(2.5);
        dialog->findChild<QPushButton*>("m_pOKB")->click();
        return dialog->result();
    });
    action("Vector Dialog")->trigger();
    // Body scale was edited, so both items get 2.5. Head scale showed 0.5 but was not touched, so
    // the second item keeps its 2.0.
    EXPECT_DOUBLE_EQ(selected(0)->getVectorBodyScale(), 2.5);
    EXPECT_DOUBLE_EQ(selected(1)->getVectorBodyScale(), 2.5);
    EXPECT_DOUBLE_EQ(selected(0)->getVectorHeadScale(), 0.5);
    EXPECT_DOUBLE_EQ(selected(1)->getVectorHeadScale(), 2.0);
    EXPECT_EQ(simulation->getUndoCount(), 1);
}

TEST_F(VariableCommandsTest, TheThresholdSwitchIsNeverLeftPartialAndIsOneStep)
{
    CDisplaySimulation* simulation = simulationWithSelection(2);
    selected(0)->setThresholdEnabled(true, false);
    m_pWindow->updatePossibleActions();
    auto* box = child<QCheckBox>("m_pThresholdCheckBox");
    ASSERT_EQ(box->checkState(), Qt::PartiallyChecked);
    // Called directly on a mixed selection: the result must be fully on for both items, not
    // partial.
    m_pWindow->SlotThresholdEnable(true);
    EXPECT_EQ(box->checkState(), Qt::Checked);
    // 2 and 0 equal Qt::Checked and Qt::Unchecked; the value between them is the partial state.
    EXPECT_EQ(selected(0)->getThresholdEnabled(), 2);
    EXPECT_EQ(selected(1)->getThresholdEnabled(), 2);
    EXPECT_EQ(simulation->getUndoCount(), 1);
    m_pWindow->SlotThresholdEnable(false);
    EXPECT_EQ(box->checkState(), Qt::Unchecked);
    EXPECT_EQ(selected(1)->getThresholdEnabled(), 0);
    EXPECT_EQ(simulation->getUndoCount(), 2);
}

TEST_F(VariableCommandsTest, TheLegendTabEditsTheLegendLiveAndEscapePutsEverythingBack)
{
    CDisplaySimulation* simulation = simulationWithSelection(1);
    // The legend tab is enabled only for a single selected item that supports a legend.
    selected(0)->setIsSupportAnnotationColormap(true);
    CAnnotationColormap* legend = selected(0)->getAnnotationColormap();
    ASSERT_TRUE(legend);
    legend->m_sTitle = "Before";
    legend->m_bFrame = true;
    const qint64 contours = selected(0)->getContourCount();
    const int kind = int(selected(0)->getColormapName());
    m_pWindow->updatePossibleActions();

    QString live;
    TestPrompt().answerDialog([&](QDialog* dialog) {
        EXPECT_TRUE(dialog->findChild<QWidget*>("m_pLegendTab")->isEnabled());
        EXPECT_EQ(dialog->findChild<QLineEdit*>("m_pTitleE")->text(), "Before");
        EXPECT_EQ(dialog->findChild<QComboBox*>("m_pBackgroundCB")->currentIndex(), 2);
        dialog->findChild<QLineEdit*>("m_pTitleE")->setText("Lift");
        dialog->findChild<QComboBox*>("m_pBackgroundCB")->setCurrentIndex(1);
        // Picks an index that differs from the current one, so that the restore check below cannot
        // pass without a real change.
        dialog->findChild<QComboBox*>("m_pColormapCB")->setCurrentIndex(kind == 3 ? 4 : 3);
        dialog->findChild<QSpinBox*>("m_pContourAmountE")->setValue(int(contours) + 7);
        // Collected while the dialog is still open, which proves that the edits reach the legend
        // at once. Background index 1 means solid without outline, hence "Lift solid".
        live = legend->m_sTitle + (legend->m_bBackground ? " solid" : "") + (legend->m_bFrame ? " outline" : "");
        // Escape.
        dialog->reject();
        return dialog->result();
    });
    action("Colormap Dialog")->trigger();
    EXPECT_EQ(live, "Lift solid");
    EXPECT_EQ(legend->m_sTitle, "Before");
    EXPECT_FALSE(legend->m_bBackground);
    EXPECT_TRUE(legend->m_bFrame);
    EXPECT_EQ(int(selected(0)->getColormapName()), kind);
    EXPECT_EQ(selected(0)->getContourCount(), contours);
    EXPECT_TRUE(selected(0)->getIsSelected());
    // Allows no step or one step; what counts here is that the values are back.
    EXPECT_LE(simulation->getUndoCount(), 1);

    TestPrompt().answerDialog([](QDialog* dialog) {
        dialog->findChild<QLineEdit*>("m_pTitleE")->setText("Drag");
        dialog->findChild<QPushButton*>("m_pOKB")->click();
        return dialog->result();
    });
    action("Colormap Dialog")->trigger();
    EXPECT_EQ(legend->m_sTitle, "Drag");
}

TEST_F(VariableCommandsTest, ALegendsModifyOpensTheDialogOnItsLegendTab)
{
    simulationWithSelection(2);
    selected(0)->setIsSupportAnnotationColormap(true);
    selected(1)->setIsSupportAnnotationColormap(true);
    // Two selected: the legend tab is off.
    TestPrompt().answerDialog([](QDialog* dialog) {
        EXPECT_FALSE(dialog->findChild<QWidget*>("m_pLegendTab")->isEnabled());
        return int(QDialog::Rejected);
    });
    action("Colormap Dialog")->trigger();

    // The legend's own Modify selects its item alone and opens the legend tab.
    int tab = -1;
    TestPrompt().answerDialog([&tab](QDialog* dialog) {
        tab = dialog->findChild<QTabWidget*>("m_pTabWidget")->currentIndex();
        EXPECT_TRUE(dialog->findChild<QWidget*>("m_pLegendTab")->isEnabled());
        dialog->findChild<QPushButton*>("m_pOKB")->click();
        return dialog->result();
    });
    // Modify() opens the dialog itself and returns true after OK and false after Cancel, so an
    // answer must be queued before each call.
    EXPECT_TRUE(selected(1)->getAnnotationColormap()->Modify(nullptr));
    EXPECT_EQ(tab, 1);
    EXPECT_FALSE(selected(0)->getIsSelected());
    EXPECT_TRUE(selected(1)->getIsSelected());
    TestPrompt().answerDialog([](QDialog* dialog) {
        dialog->findChild<QPushButton*>("m_pCancelB")->click();
        return dialog->result();
    });
    EXPECT_FALSE(selected(1)->getAnnotationColormap()->Modify(nullptr));

    // One selected without legend support: off as well.
    selected(1)->setIsSupportAnnotationColormap(false);
    TestPrompt().answerDialog([](QDialog* dialog) {
        EXPECT_FALSE(dialog->findChild<QWidget*>("m_pLegendTab")->isEnabled());
        return int(QDialog::Rejected);
    });
    action("Colormap Dialog")->trigger();
}

TEST_F(VariableCommandsTest, AFormulaCreatedWhileBrowsingBecomesTheScalar)
{
    simulationWithVariables();
    qint64 created = -1;
    TestPrompt().answerDialog([&created](QDialog* variables) {
        // These answers are queued from inside the open picker, before Create is clicked: first
        // the kind of variable, then the expression dialog that follows.
        TestPrompt().answer(QString("Vertex Variable"));
        TestPrompt().answerDialog([&created](QDialog* expression) {
            expression->findChild<QLineEdit*>("m_pVariableNameE")->setText("kPa");
            // A formula names another variable in angle brackets, so "Pressure" must already
            // exist.
            expression->findChild<QPlainTextEdit*>("m_pExpressionT")->setPlainText("<Pressure>/1000");
            expression->findChild<QPushButton*>("m_pOKB")->click();
            created = qobject_cast<CExpressionDialog*>(expression)->getVariableId();
            return expression->result();
        });
        // The click returns only after the expression dialog has been answered, so the new
        // variable can be picked in the same open picker right below.
        variables->findChild<QPushButton*>("m_pCreateB")->click();
        QStringList listed;
        return pickVariable("kPa", &listed)(variables);
    });
    m_pWindow->SlotBrowseScalar();
    ASSERT_NE(created, -1);
    EXPECT_TRUE(VariableManager()->getVariable(created)->getIsValid());
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(selected(i)->getScalarVariable(), created);
}

TEST_F(VariableCommandsTest, ThePickerWearsTheDarkThemeOfTheWindow)
{
    simulationWithVariables();
    Preferences()->setParameter("GUI.Theme", 1LL, 0LL);
    // The sheet is rebuilt after the preference changes, and before the picker opens and takes it
    // over.
    m_pWindow->updateStyleSheet();
    QString sheet;
    QColor ground;
    QColor list;
    TestPrompt().answerDialog([&](QDialog* picker) {
        sheet = picker->styleSheet();
        // A fixed size keeps free space at the points sampled below.
        picker->resize(420, 560);
        const QImage shown = picker->grab().toImage();
        // A point close to the lower left corner, where the dialog's own background shows and no
        // control covers it.
        ground = shown.pixelColor(2, shown.height() - 3);
        auto* tree = picker->findChild<QTreeWidget*>("m_pVariableTree");
        const QImage rows = tree->viewport()->grab().toImage();
        // The lower right corner of the tree's viewport lies below its few rows, so this reads the
        // empty list ground.
        list = rows.pixelColor(rows.width() - 3, rows.height() - 3);
        return int(QDialog::Rejected);
    });
    m_pWindow->SlotBrowseScalar();
    EXPECT_EQ(sheet, m_pWindow->styleSheet());
    // The dark sheet's ground of a dialog and of a list.
    EXPECT_EQ(ground, QColor(0x35, 0x35, 0x35));
    EXPECT_EQ(list, QColor(0x2a, 0x2a, 0x2a));
}
