// Cancel in the dialogs and dock editors of the real main window, on a PLOT3D
// case saved with its block shaded, coloured by R and its legend shown: each
// dialog first changes what it edits (live in the view), then Cancel puts it
// back. No undo step is recorded, closing asks only whether to close, and the
// view draws what it drew before.

#include "modules/plot3d/CPlot3DWindowFixture.h"

#include "modules/common/BlockPlacementSteps.h"

#include "data/variable/CVariableManager.h"
#include "framework/CPreferences.h"
#include "ui/PickVariable.h"
#include "ui/WindowMenus.h"
#include "view/CAnnotationColormap.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

#include <functional>

namespace
{
// Each case starts from a freshly saved simulation and notes a baseline: undo count, changed flag
// and picture, and for the dialogs also the list of variables. It then opens a dialog or dock from
// its menu action, edits it, cancels and compares with that baseline. Modal dialogs run inside the
// triggering call, so their answers are queued on the prompt object beforehand; docks stay open
// after the call and are edited directly. The blocks are selected again before each picture,
// because the pictures are compared for equality and must be taken under the same selection.
class CPlot3DCancelWindowTest : public CPlot3DWindowFixture
{
protected:
    // The simulation of the block.
    static ISimulation* simulation() { return BlockPlacementSteps::simulation(); }
    // The view's picture with the block selected as the dialogs find it.
    QImage shown() const { return BlockPlacementSteps::picture(m_pWindow.get()); }
};

// Clicks the dialog's Cancel (Close where it has no Cancel).
int cancel(QDialog* dialog)
{
    // The result goes back through the queued answer as the dialog's own. With neither button
    // present nothing is clicked and the result is returned as it stands.
    QPushButton* button = dialog->findChild<QPushButton*>("m_pCancelB");
    if (!button)
        button = dialog->findChild<QPushButton*>("m_pCloseB");
    if (button)
        button->click();
    return dialog->result();
}
} // namespace

TEST_F(CPlot3DCancelWindowTest, CancelInEachDialogChangesNothingAndRecordsNoStep)
{
    build();
    if (!showWindow(1200, 800))
        GTEST_SKIP() << "no display";
    showColouredBlocks();
    if (HasFatalFailure())
        return;
    // First with the legend as a block has it before it was ever shown, then shown.
    action("Show / Hide Legend")->trigger();
    const QString file = m_Dir.filePath("case.tavlo");
    // The file name is queued before the action, which asks for it while it runs; the clear
    // afterwards keeps an unused answer from reaching a later prompt.
    const auto save = [this, &file] {
        TestPrompt().answer(file);
        menuAction(topMenu(m_pWindow.get(), "File"), "Save As...")->trigger();
        TestPrompt().clear();
    };
    struct SCase
    {
        const char* name;
        QString action;
        // Runs while the dialog is open and returns its result, as a queued dialog answer must.
        std::function<int(QDialog*)> answer;
    };
    // The baseline is taken once, before the loop, so something a case leaves behind also fails
    // the cases after it. The assertions in here leave only this lambda, which is why the test
    // body asks for a fatal failure after each call.
    const auto checkCancels = [&](const QVector<SCase>& cases) {
        save();
        ISimulation* saved = simulation();
        ASSERT_TRUE(saved);
        ASSERT_FALSE(saved->getIsChangedSinceSaved());
        // Counts are compared with the one at the save, not with zero, so steps recorded while the
        // scene was set up do not matter.
        const qint64 undo = saved->getUndoCount();
        // Catches a variable that a cancelled dialog created and left in the simulation.
        const QVector<qint64> variables = VariableManager()->getVariableIdList(saved->getId(), true);
        selectBlocks();
        const QImage before = shown();
        for (const SCase& c : cases) {
            SCOPED_TRACE(c.name);
            selectBlocks();
            TestPrompt().clear();
            TestPrompt().answerDialog(c.answer);
            QAction* entry = action(c.action);
            ASSERT_TRUE(entry);
            entry->trigger();
            // Drops answers the case did not use, which would otherwise be taken by the next
            // case's dialog.
            TestPrompt().clear();
            EXPECT_EQ(saved->getUndoCount(), undo);
            EXPECT_FALSE(saved->getIsChangedSinceSaved());
            EXPECT_EQ(VariableManager()->getVariableIdList(saved->getId(), true), variables);
            selectBlocks();
            EXPECT_EQ(shown(), before);
        }
    };
    // Named, as both rounds use it: once with the legend hidden and once with it shown.
    const SCase colormapUntouched{"colormap dialog untouched", "Colormap Dialog", cancel};
    const SCase colormapChanged{"colormap dialog after a new kind, range and contours", "Colormap Dialog",
                                [](QDialog* dialog) {
                                    dialog->findChild<QComboBox*>("m_pColormapCB")->setCurrentIndex(3);
                                    auto* minimum = dialog->findChild<QLineEdit*>("m_pMinE");
                                    minimum->setText("1.5");
                                    // Setting the text from code does not emit this signal, so it
                                    // is emitted by hand, as if the user had left the field.
                                    emit minimum->editingFinished();
                                    dialog->findChild<QSpinBox*>("m_pContourAmountE")->setValue(7);
                                    return cancel(dialog);
                                }};
    checkCancels({colormapUntouched, colormapChanged});
    if (HasFatalFailure())
        return;
    action("Show / Hide Legend")->trigger();
    ASSERT_TRUE(legend() && legend()->getVisible());
    // This second call saves again and takes a new picture, so the legend just shown belongs to
    // the baseline and is not counted as a change.
    checkCancels({
        colormapUntouched,
        colormapChanged,
        {"colormap dialog after a legend title", "Colormap Dialog",
         [](QDialog* dialog) {
             dialog->findChild<QLineEdit*>("m_pTitleE")->setText("Density");
             return cancel(dialog);
         }},
        {"vector dialog after new scales and skip", "Vector Dialog",
         [](QDialog* dialog) {
             dialog->findChild<QDoubleSpinBox*>("m_pHeadScaleE")->setValue(3.0);
             dialog->findChild<QDoubleSpinBox*>("m_pBodyScaleE")->setValue(2.0);
             dialog->findChild<QSpinBox*>("m_pSkipE")->setValue(2);
             return cancel(dialog);
         }},
        {"variables dialog", "Browse", cancel},
        {"expression dialog after a formula, from the variables dialog", "Browse",
         [](QDialog* variables) {
             // Both answers are queued from inside the variables dialog and used up by the click
             // on its create button: first the kind of variable, then the expression dialog.
             TestPrompt().answer(QString("Vertex Variable"));
             TestPrompt().answerDialog([](QDialog* expression) {
                 expression->findChild<QLineEdit*>("m_pVariableNameE")->setText("Twice");
                 expression->findChild<QPlainTextEdit*>("m_pExpressionT")->setPlainText("<R>*2");
                 return cancel(expression);
             });
             variables->findChild<QPushButton*>("m_pCreateB")->click();
             // Proves that the inner dialog did open; without it the case would also pass if the
             // click had done nothing.
             EXPECT_EQ(TestPrompt().calls().last().title, "Edit Variable");
             return cancel(variables);
         }},
        {"preferences dialog after a line thickness", "Preferences...",
         [](QDialog* dialog) {
             auto* thickness = dialog->findChild<QDoubleSpinBox*>("m_pLineThicknessE");
             // An offset from the present value makes this a real change whatever thickness the
             // preferences hold.
             thickness->setValue(thickness->value() + 2.0);
             return cancel(dialog);
         }},
        {"screenshot dialog", "Screenshot", cancel},
    });
    if (HasFatalFailure())
        return;

    // The transform docks' previews, cancelled.
    ISimulation* saved = simulation();
    // Taken afresh for the docks and used again for the legend's dialog at the end.
    const qint64 undo = saved->getUndoCount();
    selectBlocks();
    const QImage before = shown();
    // A missing field ends only this lambda, and the loop goes on to cancel the dock.
    const auto typeInto = [](QWidget* dock, const char* field, const QString& text) {
        auto* edit = dock->findChild<QLineEdit*>(field);
        ASSERT_TRUE(edit) << field;
        edit->setText(text);
        emit edit->editingFinished();
    };
    const struct
    {
        const char* entry;
        int dock;
        std::function<void(QWidget*)> edit;
    } docks[] = {
        {"Mirror...", DockMirror,
         [](QWidget* dock) { dock->findChild<QComboBox*>("m_pMirrorPlaneCB")->setCurrentIndex(2); }},
        {"Rotate...", DockRotate, [&](QWidget* dock) { typeInto(dock, "m_pRotateAngleE", "30"); }},
        {"Scale...", DockScale, [&](QWidget* dock) { typeInto(dock, "m_pScaleFactorE", "2"); }},
        {"Translate...", DockTranslate, [&](QWidget* dock) { typeInto(dock, "m_pOffsetE", "1 0 0"); }},
    };
    for (const auto& d : docks) {
        SCOPED_TRACE(d.entry);
        selectBlocks();
        menuAction(topMenu(m_pWindow.get(), "Edit"), d.entry)->trigger();
        QWidget* dock = m_pWindow->getOwnDockList().value(d.dock);
        // Checked before the edit, which uses the dock pointer without a test of its own.
        ASSERT_TRUE(dock && dock->isVisible());
        d.edit(dock);
        dock->findChild<QPushButton*>("m_pCancelB")->click();
        EXPECT_FALSE(dock->isVisible());
        EXPECT_EQ(saved->getUndoCount(), undo);
        EXPECT_FALSE(saved->getIsChangedSinceSaved());
        selectBlocks();
        EXPECT_EQ(shown(), before);
    }

    // A legend's Modify (a double click on it) opens the colormap dialog on its legend page.
    TestPrompt().answerDialog([](QDialog* dialog) {
        dialog->findChild<QLineEdit*>("m_pTitleE")->setText("Density");
        return cancel(dialog);
    });
    EXPECT_FALSE(legend()->Modify(nullptr));
    TestPrompt().clear();
    // Looks at the stored title as well as the picture, since "Density" was typed into the dialog
    // before it was cancelled.
    EXPECT_EQ(legend()->m_sTitle, QString());
    EXPECT_EQ(saved->getUndoCount(), undo);
    EXPECT_FALSE(saved->getIsChangedSinceSaved());
    selectBlocks();
    EXPECT_EQ(shown(), before);
}

// A block whose legend was never made: the colormap dialog opened and cancelled leaves it unmade.
TEST_F(CPlot3DCancelWindowTest, CancelOfTheColormapDialogLeavesALegendNeverMadeAsItWas)
{
    build();
    if (!showWindow(1200, 800))
        GTEST_SKIP() << "no display";
    // One block of 4 x 3 x 2 nodes with indices counted from 1, so x runs from 0 to 3. The first
    // of the five solution values is 1 + x: 1 at i = 1 and 4 at i = 4.
    writeFiles(
        "block",
        {{IVector3D(4, 3, 2),
          [](qint64 i, qint64 j, qint64 k) { return DVector3D(double(i - 1), double(j - 1), 0.1 * double(k - 1)); }}},
        [](const DVector3D& p) {
            return std::array<double, 5>{1.0 + p.x, 0.0, 0.0, 0.0, 0.0};
        });
    ASSERT_NE(analyseFiles("block", 1), -1);
    selectBlocks();
    action("Shaded")->trigger();
    TestPrompt().answerDialog(pickVariable("R"));
    action("Browse", 0)->trigger();
    // The save comes after shading and colouring, so the changed flag starts out false and the
    // undo count noted below already includes those steps.
    TestPrompt().answer(m_Dir.filePath("case.tavlo"));
    menuAction(topMenu(m_pWindow.get(), "File"), "Save As...")->trigger();
    TestPrompt().clear();
    ISimulation* saved = simulation();
    ASSERT_TRUE(saved && !saved->getIsChangedSinceSaved());
    const qint64 undo = saved->getUndoCount();
    // The second round opens the dialog after an earlier cancel and is held to the same undo
    // count, so a step recorded in either round shows.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        selectBlocks();
        TestPrompt().answerDialog(cancel);
        action("Colormap Dialog")->trigger();
        TestPrompt().clear();
        EXPECT_EQ(saved->getUndoCount(), undo);
        EXPECT_FALSE(saved->getIsChangedSinceSaved());
    }
}
