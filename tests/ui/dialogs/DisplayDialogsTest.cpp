// The variables dialog (listing, filter, name lookup, creating and editing
// formulas, delete) and the vector dialog's defaults.

#include "common/CScriptedPrompt.h"
#include "common/CTestSimulation.h"
#include "selection/CSelectionTest.h"
#include "ui/CUiSelectionTest.h"

#include "common/QtPrinters.h"
#include "data/variable/CExpressionVariable.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "ui/dialogs/CExpressionDialog.h"
#include "ui/dialogs/CVariableDialog.h"
#include "ui/dialogs/CVectorDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace
{
// Stands in for a loaded variable whose type a test can choose: 0 is used as the scalar kind and 1
// as the vector kind. The tests keep the id and reach the object through VariableManager().
class CKindVariable : public IVariable
{
public:
    CKindVariable(qint64 simulationId, const QString& name, int type) : IVariable(simulationId, true)
    {
        setName(name);
        setVariableType(type);
    }
};

class DisplayDialogsTest : public ::testing::Test
{
protected:
    // Both resets come before anything is added, because the tests compare whole row lists and a
    // leftover variable would turn up in them.
    void SetUp() override
    {
        resetSelectionRegistries();
        VariableManager()->reset();
        m_nSimulationId = SimulationManager()->addSimulation(new CTestSimulation, 1);
        m_nMach = (new CKindVariable(m_nSimulationId, "Mach", 0))->getVariableId();
        // Differs from "Mach" by case alone, so the listing must keep both rows while a lookup
        // that ignores case has to settle on one of them.
        m_nLowerMach = (new CKindVariable(m_nSimulationId, "mach", 0))->getVariableId();
        auto* hidden = new CKindVariable(m_nSimulationId, "Secret", 0);
        // It has the scalar type and the right simulation, so its visibility is what keeps it out
        // of the listing.
        hidden->setIsVisible(false);
        m_nVelocity = (new CKindVariable(m_nSimulationId, "Velocity", 1))->getVariableId();
        // Simulation id -1 ties the variable to no single simulation, and the dialog puts it under
        // the "Compare" row.
        m_nShared = (new CKindVariable(-1, "Shared", 0))->getVariableId();
    }
    void TearDown() override
    {
        VariableManager()->reset();
        resetSelectionRegistries();
    }
    // The rows of the tree as "name" or "parent/name", in tree order.
    static QStringList rows(const CVariableDialog& dialog, bool visibleOnly)
    {
        QStringList texts;
        // The iterator visits a parent before its children and yields null after the last row,
        // which ends the loop.
        for (QTreeWidgetItemIterator it(dialog.findChild<QTreeWidget*>("m_pVariableTree")); *it; ++it)
        {
            // isHidden() reports the row's own flag, so a shown child of a hidden parent would
            // still be returned.
            if (visibleOnly && (*it)->isHidden())
                continue;
            // One level of parent is enough for this tree: "Shared" below "Compare" becomes
            // "Compare/Shared", while a top-level row gives its bare name.
            texts.append(((*it)->parent() ? (*it)->parent()->text(0) + "/" : QString()) + (*it)->text(0));
        }
        return texts;
    }
    // Selects the rows of the name alone.
    static void select(const CVariableDialog& dialog, const QString& name)
    {
        auto* tree = dialog.findChild<QTreeWidget*>("m_pVariableTree");
        tree->clearSelection();
        // The comparison is case-sensitive, so asking for "Mach" leaves the "mach" row unselected.
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            (*it)->setSelected((*it)->text(0) == name);
    }
    // Puts the name into a tree item that belongs to no tree, hands it to the dialog and reads
    // back the chosen id. A name that is not found leaves m_nVariableId as it was, so callers set
    // a known value first.
    static qint64 lookUp(CVariableDialog& dialog, const QString& name)
    {
        QTreeWidgetItem typed;
        typed.setText(0, name);
        dialog.setVariableId(&typed);
        return dialog.m_nVariableId;
    }

    // Ids are kept instead of pointers, so a test can still ask the manager about a variable after
    // the dialog has deleted it; getVariable() then gives null.
    qint64 m_nSimulationId = -1;
    qint64 m_nMach = -1;
    qint64 m_nLowerMach = -1;
    qint64 m_nVelocity = -1;
    qint64 m_nShared = -1;
};
} // namespace

TEST_F(DisplayDialogsTest, TheVariablesDialogListsVisibleVariablesOfTheKindWithSharedOnesUnderCompare)
{
    CVariableDialog dialog;
    dialog.m_nVariableType = 0;
    dialog.setSimulationId(m_nSimulationId);
    // Outside edit mode the dialog serves to choose a variable, so OK is offered and Close is not.
    dialog.setEditMode(false);
    QStringList listed = rows(dialog, false);
    // Sorting makes the check independent of the tree order. The default sort is case-sensitive,
    // which puts "Mach" before "mach".
    listed.sort();
    EXPECT_EQ(listed, QStringList({"Compare", "Compare/Shared", "Mach", "mach"}));
    // isVisibleTo() tells whether the button would show if the dialog did; isVisible() would be
    // false for both buttons here, as the dialog is not shown.
    EXPECT_TRUE(dialog.findChild<QPushButton*>("m_pOKB")->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.findChild<QPushButton*>("m_pCloseB")->isVisibleTo(&dialog));

    // The filter hides rows by a case-insensitive part of the name; the group row stays.
    dialog.findChild<QLineEdit*>("m_pFilterE")->setText("AC");
    // "AC" is part of "Mach" and "mach" but not of "Shared", so the Compare group stays with no
    // visible child.
    listed = rows(dialog, true);
    listed.sort();
    EXPECT_EQ(listed, QStringList({"Compare", "Mach", "mach"}));
}

TEST_F(DisplayDialogsTest, ReturnOnTheFocusedRowOfTheVariablesDialogChoosesIt)
{
    // The test depends on a window being exposed and active and on keyboard focus, so it is
    // skipped on the offscreen platform.
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "needs a display";
    CVariableDialog dialog;
    dialog.m_nVariableType = 0;
    dialog.setSimulationId(m_nSimulationId);
    dialog.setEditMode(false);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QApplication::setActiveWindow(&dialog);
    auto* tree = dialog.findChild<QTreeWidget*>("m_pVariableTree");
    tree->setFocus(Qt::TabFocusReason);
    tree->clearSelection();
    // The row with the focus, not selected: Return chooses it, as OK or a double-click would.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->text(0) == "Mach")
            tree->setCurrentItem(*it, 0, QItemSelectionModel::NoUpdate);
    // Guards the premise: with nothing selected, the choice below can come from the current row
    // alone.
    ASSERT_TRUE(tree->selectedItems().isEmpty());
    QTest::keyClick(tree, Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.m_nVariableId, m_nMach);
}

TEST_F(DisplayDialogsTest, NameLookUpIgnoresCaseAndFindsOnlyListedVariables)
{
    CVariableDialog dialog;
    dialog.m_nVariableType = 0;
    dialog.setSimulationId(m_nSimulationId);
    struct SCase
    {
        QString name;
        qint64 expected;
    };
    // "MACH" fits both "Mach" and "mach", and the one created first is expected. "shared" shows
    // that rows below the Compare group are found too.
    const SCase cases[] = {{"MACH", m_nMach}, {"shared", m_nShared}};
    for (const SCase& c : cases)
    {
        // Cleared for each case, so an id left by the case before cannot pass for a hit.
        dialog.m_nVariableId = -1;
        EXPECT_EQ(lookUp(dialog, c.name), c.expected) << c.name.toStdString();
    }
    // A hidden variable, a vector under the scalar filter and an unknown name leave the choice as it was.
    for (const QString name : {"secret", "velocity", "nothing"})
    {
        // Starts from a real id, so a failed lookup that reset the choice to -1 would be noticed.
        dialog.m_nVariableId = m_nShared;
        EXPECT_EQ(lookUp(dialog, name), m_nShared) << name.toStdString();
    }
    // The name refused under type 0 is found under type 1, so it was the kind that kept it out
    // above.
    CVariableDialog vectors;
    vectors.m_nVariableType = 1;
    vectors.setSimulationId(m_nSimulationId);
    EXPECT_EQ(lookUp(vectors, "VELOCITY"), m_nVelocity);
}

TEST_F(DisplayDialogsTest, DeletingAsksAndKeepsVariablesReadFromFiles)
{
    // Velocity is a user's variable; Mach stays one read from files.
    VariableManager()->getVariable(m_nVelocity)->setIsFileVariable(false);
    CVariableDialog dialog;
    dialog.setSimulationId(m_nSimulationId);
    auto* remove = dialog.findChild<QPushButton*>("m_pDeleteB");

    // The constructor leaves the file flag alone, so Mach still counts as read from files: the
    // click neither asks nor deletes.
    select(dialog, "Mach");
    remove->click();
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
    EXPECT_NE(VariableManager()->getVariable(m_nMach), nullptr);

    select(dialog, "Velocity");
    remove->click();
    // Stops the test if nothing was asked, since lastCall() below needs a call to look at. No
    // answer was queued, and the variable must survive that.
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Delete Variable"));
    EXPECT_EQ(TestPrompt().lastCall().text,
              QString("Would you like to delete the variable Velocity?\nThis action will also delete any variable "
                      "using it"));
    EXPECT_NE(VariableManager()->getVariable(m_nVelocity), nullptr);

    TestPrompt().answer(int(PromptButton::Yes));
    // The row is not selected again: the unanswered question has to leave the selection in place
    // for this second click to work on Velocity.
    remove->click();
    EXPECT_EQ(VariableManager()->getVariable(m_nVelocity), nullptr);
    EXPECT_FALSE(rows(dialog, false).contains("Velocity"));
}

TEST_F(DisplayDialogsTest, TheVectorDialogShowsDefaultsWithoutSelectedVectors)
{
    // One selected item without drawables: nothing to read.
    CPlainSelectable bare(1, m_nSimulationId, 1, -1, true);
    bare.setIsSelected(true);
    CVectorDialog dialog;
    dialog.setViewSimulationId(1, m_nSimulationId);
    EXPECT_DOUBLE_EQ(dialog.findChild<QDoubleSpinBox*>("m_pBodyScaleE")->value(), 1.0);
    EXPECT_DOUBLE_EQ(dialog.findChild<QDoubleSpinBox*>("m_pHeadScaleE")->value(), 1.0);
    // The text is compared, not the value, because the box shows a word here where it otherwise
    // shows a number.
    EXPECT_EQ(dialog.findChild<QSpinBox*>("m_pSkipE")->text(), QString("None"));
    EXPECT_EQ(dialog.findChild<QComboBox*>("m_pProjectPlaneCB")->currentText(), QString("None"));
}

TEST_F(DisplayDialogsTest, CreateOpensTheExpressionDialogAtTheChosenPositionAndListsEveryRowAgain)
{
    CVariableDialog dialog;
    dialog.setSimulationId(m_nSimulationId);
    auto* filter = dialog.findChild<QLineEdit*>("m_pFilterE");
    filter->setText("zzz");
    // No variable name contains "zzz", so at most the group row can remain visible.
    EXPECT_TRUE(rows(dialog, true).isEmpty() || rows(dialog, true) == QStringList({"Compare"}));

    // A dismissed menu opens nothing.
    dialog.findChild<QPushButton*>("m_pCreateB")->click();
    EXPECT_EQ(TestPrompt().lastCall().kind, "menu");
    EXPECT_EQ(TestPrompt().lastCall().options,
              QStringList({"Vertex Variable", "Cell Center Variable", "Constant Variable"}));
    // The single call is the menu itself; an opened dialog would have counted as a second one.
    EXPECT_EQ(TestPrompt().calls().size(), 1);

    // Answers are used up in the order they are queued: this one goes to the menu, the next to the
    // dialog that the choice opens.
    TestPrompt().answer(QString("Cell Center Variable"));
    TestPrompt().answerDialog([](QDialog* d) {
        auto* expression = qobject_cast<CExpressionDialog*>(d);
        EXPECT_TRUE(expression);
        // At cell centres the node variables are not offered.
        EXPECT_EQ(d->findChild<QTreeWidget*>("m_pInputTree")->topLevelItemCount(), 0);
        // Plays the user inside the open dialog. "1+1" refers to no variable, so it compiles
        // although the tree is empty, and returning d->result() passes on what the dialog itself
        // decided.
        d->findChild<QLineEdit*>("m_pVariableNameE")->setText("Two");
        d->findChild<QPlainTextEdit*>("m_pExpressionT")->setPlainText("1+1");
        d->findChild<QPushButton*>("m_pOKB")->click();
        return d->result();
    });
    dialog.findChild<QPushButton*>("m_pCreateB")->click();
    EXPECT_EQ(TestPrompt().lastCall().title, "Edit Variable");
    EXPECT_TRUE(rows(dialog, false).contains("Two"));
    // Every row shows again, the filter text stays.
    EXPECT_EQ(rows(dialog, true), rows(dialog, false));
    EXPECT_EQ(filter->text(), "zzz");
}

TEST_F(DisplayDialogsTest, EditOpensOnlyFormulaVariables)
{
    auto* formula = new CExpressionVariable(m_nSimulationId, true);
    formula->setName("Twice");
    // The candidates must be set before the formula, since names such as <Mach> are resolved among
    // them.
    formula->setCandidateIdList({m_nMach});
    ASSERT_TRUE(formula->setFormula("<Mach>*2", false, false));
    CVariableDialog dialog;
    dialog.setSimulationId(m_nSimulationId);
    for (const char* other : {"Velocity", "Mach"})
    {
        select(dialog, other);
        dialog.findChild<QPushButton*>("m_pEditB")->click();
        EXPECT_TRUE(TestPrompt().calls().isEmpty()) << other;
    }
    QString shown;
    // Queued before the click, because the click does not return until the dialog has ended. If
    // the dialog did not open, shown would stay empty and the last check would fail.
    TestPrompt().answerDialog([&shown](QDialog* d) {
        shown = d->findChild<QPlainTextEdit*>("m_pExpressionT")->toPlainText();
        return int(QDialog::Rejected);
    });
    select(dialog, "Twice");
    dialog.findChild<QPushButton*>("m_pEditB")->click();
    EXPECT_EQ(shown, "<Mach>*2");
}

TEST_F(DisplayDialogsTest, DeletingAFormulaDeletesTheVariablesUsingIt)
{
    auto* first = new CExpressionVariable(m_nSimulationId, true);
    first->setName("First");
    first->setCandidateIdList({m_nMach});
    ASSERT_TRUE(first->setFormula("<Mach>*2", false, false));
    // The ids are copied now because the deletion destroys the objects, after which first and
    // second must not be used.
    const qint64 firstId = first->getVariableId();
    auto* second = new CExpressionVariable(m_nSimulationId, true);
    second->setName("Second");
    // Makes the chain Mach, First, Second: Second refers to First, which refers to Mach.
    second->setCandidateIdList({firstId});
    ASSERT_TRUE(second->setFormula("<First>+1", false, false));
    const qint64 secondId = second->getVariableId();
    CVariableDialog dialog;
    dialog.setSimulationId(m_nSimulationId);
    select(dialog, "First");
    // One Yes is queued and has to cover both formulas. Deletion follows the chain towards the
    // users of First, so Mach, which First merely reads, stays.
    TestPrompt().answer(int(PromptButton::Yes));
    dialog.findChild<QPushButton*>("m_pDeleteB")->click();
    EXPECT_EQ(VariableManager()->getVariable(firstId), nullptr);
    EXPECT_EQ(VariableManager()->getVariable(secondId), nullptr);
    EXPECT_NE(VariableManager()->getVariable(m_nMach), nullptr);
    EXPECT_FALSE(rows(dialog, false).contains("Second"));
}
