// The expression dialog: the tree of variables a formula may refer to, the
// pad, and OK creating or changing a formula variable only when name and
// formula are valid.

#include "common/CScriptedPrompt.h"
#include "common/CTestSimulation.h"
#include "ui/CUiSelectionTest.h"

#include "data/variable/CExpressionVariable.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CPreferences.h"
#include "ui/dialogs/CExpressionDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTextCursor>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace
{
// A user variable of a simulation at a position.
class CPlacedVariable : public IVariable
{
public:
    CPlacedVariable(qint64 simulationId, const QString& name, VariablePosition_e position, int type = 0)
        : IVariable(simulationId, true)
    {
        setName(name);
        setPosition(position);
        setVariableType(type);
        // Marks it as the user's own variable, not one read from files.
        setIsFileVariable(false);
    }
};

// Sets up two simulations with variables at different positions, and offers helpers that build
// formulas, read the dialog's tree and fill in its fields. The tests open a dialog with
// editSimulationVariableId(), act on its widgets by object name, then check the manager and the
// scripted prompt.
class ExpressionDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        resetSelectionRegistries();
        VariableManager()->reset();
        TestPrompt().clear();
        auto* first = new CTestSimulation;
        first->setName("Case");
        // The order of the two simulations matters: the expected texts write out 1 for "Case" and
        // 2 for "Other", as in <1@Mach> and <2@Rho>.
        m_nCase = SimulationManager()->addSimulation(first, 1);
        auto* second = new CTestSimulation;
        second->setName("Other");
        m_nOther = SimulationManager()->addSimulation(second, 1);
        // Case gets one variable for each of three positions and Other gets one at the nodes, so
        // filtering by position and by simulation each has something to leave out.
        m_nMach = (new CPlacedVariable(m_nCase, "Mach", VariablePosition_Nodes))->getVariableId();
        m_nVolume = (new CPlacedVariable(m_nCase, "Volume", VariablePosition_CellCentres))->getVariableId();
        m_nGamma = (new CPlacedVariable(m_nCase, "Gamma", VariablePosition_Constant))->getVariableId();
        m_nRho = (new CPlacedVariable(m_nOther, "Rho", VariablePosition_Nodes))->getVariableId();
    }
    void TearDown() override
    {
        VariableManager()->reset();
        resetSelectionRegistries();
        TestPrompt().clear();
        Preferences()->reset();
        // Accepting the dialog writes to the user's settings, which outlive the process, so they
        // are emptied for the next test.
        QSettings(QSettings::UserScope, "MORVEK", "TAVLO").clear();
    }
    // A registered formula variable of the simulation.
    CExpressionVariable* formula(qint64 simulationId, const QString& name, const QString& text, bool compare = false)
    {
        auto* variable = new CExpressionVariable(simulationId, true);
        variable->setName(name);
        QVector<qint64> all;
        // The new variable is already in the manager's list at this point, so it is skipped to
        // keep it from being a candidate of its own formula.
        for (const IVariable* v : VariableManager()->getVariableList())
            if (v != variable)
                all.append(v->getVariableId());
        variable->setCandidateIdList(all);
        // EXPECT is used because a fatal ASSERT cannot appear in a function that returns a value;
        // a formula that fails is reported and the variable is still returned.
        EXPECT_TRUE(variable->setFormula(text, compare, false)) << text.toStdString();
        return variable;
    }
    // The tree as "name token" or "group/name token" rows; a group row has no token.
    static QStringList tree(const CExpressionDialog& dialog)
    {
        QStringList texts;
        for (QTreeWidgetItemIterator it(dialog.findChild<QTreeWidget*>("m_pInputTree")); *it; ++it)
        {
            // The dialog keeps the text to insert for a row in its status tip, and group rows have
            // an empty one.
            const QString token = (*it)->statusTip(0);
            texts.append(((*it)->parent() ? (*it)->parent()->text(0) + "/" : QString()) + (*it)->text(0) +
                         (token.isEmpty() ? QString() : " " + token));
        }
        return texts;
    }
    // Replaces both texts whatever they held, so one dialog can go through several attempts.
    static void fill(CExpressionDialog& dialog, const QString& name, const QString& text)
    {
        dialog.findChild<QLineEdit*>("m_pVariableNameE")->setText(name);
        dialog.findChild<QPlainTextEdit*>("m_pExpressionT")->setPlainText(text);
    }
    static void ok(CExpressionDialog& dialog) { dialog.findChild<QPushButton*>("m_pOKB")->click(); }

    qint64 m_nCase = -1;
    qint64 m_nOther = -1;
    qint64 m_nMach = -1;
    qint64 m_nVolume = -1;
    qint64 m_nGamma = -1;
    qint64 m_nRho = -1;
};
} // namespace

TEST_F(ExpressionDialogTest, TheTreeOffersThePositionAndConstantsWithTokensByComparison)
{
    // A formula over both simulations belongs to neither alone.
    formula(m_nCase, "Ratio", QString("<%1@Mach>/<%2@Rho>").arg(m_nCase).arg(m_nOther), true);
    CExpressionDialog dialog;
    EXPECT_EQ(dialog.windowTitle(), "Edit Variable");
    // An id of -1 means that a new variable is being made, so no name or formula is loaded.
    dialog.editSimulationVariableId(m_nCase, VariablePosition_Nodes, -1);
    // Volume is missing for its position, Rho for its simulation and Ratio because comparison is
    // off. A constant such as Gamma is offered beside the node variables.
    EXPECT_EQ(tree(dialog), QStringList({"Mach <Mach>", "Gamma <Gamma>"}));

    dialog.findChild<QCheckBox*>("m_pSimulationCompareCB")->click();
    EXPECT_EQ(tree(dialog), QStringList({"(1): Case", QString("(1): Case/Mach <1@Mach>"),
                                         QString("(1): Case/Gamma <1@Gamma>"), "(2): Other",
                                         "(2): Other/Rho <2@Rho>", "(0): Compare", "(0): Compare/Ratio <0@Ratio>"}));
    // Activating a variable inserts its token at the cursor; a group row inserts nothing.
    auto* items = dialog.findChild<QTreeWidget*>("m_pInputTree");
    auto* editor = dialog.findChild<QPlainTextEdit*>("m_pExpressionT");
    editor->setPlainText("()");
    QTextCursor cursor = editor->textCursor();
    // Position 1 lies between the two brackets, so the result shows that the token goes to the
    // cursor and not to the end.
    cursor.setPosition(1);
    editor->setTextCursor(cursor);
    // The signal is emitted directly, so no window or focus is needed. Row 0 is the "Case" group
    // and must add nothing; child 0 of row 1 is Rho.
    emit items->itemActivated(items->topLevelItem(0), 0);
    emit items->itemActivated(items->topLevelItem(1)->child(0), 0);
    EXPECT_EQ(editor->toPlainText(), "(<2@Rho>)");
}

TEST_F(ExpressionDialogTest, ThePadInsertsItsTextsAtTheCursor)
{
    CExpressionDialog dialog;
    dialog.editSimulationVariableId(m_nCase, VariablePosition_Nodes, -1);
    // Each insertion leaves the cursor behind its text, so the keys in this order build
    // "sqrt(7.0/pi)+sin(floor(". It need not be a complete formula, as OK is not pressed.
    const struct
    {
        const char* key;
        const char* text;
    } keys[] = {{"m_pSqrtB", "sqrt("}, {"m_p7B", "7"},     {"m_pDotB", "."},     {"m_p0B", "0"},
                {"m_pDevideB", "/"},   {"m_pPiB", "pi"},   {"m_pCloseBracketB", ")"}, {"m_pPlusB", "+"},
                {"m_pSinB", "sin("},   {"m_pFloorB", "floor("}};
    QString expected;
    for (const auto& k : keys)
    {
        // The keys must match the widgets' object names letter for letter: findChild() gives null
        // for an unknown name, and the click would go through that pointer.
        dialog.findChild<QPushButton*>(k.key)->click();
        expected += k.text;
    }
    EXPECT_EQ(dialog.findChild<QPlainTextEdit*>("m_pExpressionT")->toPlainText(), expected);
    EXPECT_EQ(dialog.findChild<QPushButton*>("m_pSinB")->toolTip(), "Sinus (rad)");
}

TEST_F(ExpressionDialogTest, ANewVariableNeedsAValidNameAndAFormulaThatCompiles)
{
    const int before = VariableManager()->getVariableList().size();
    CExpressionDialog dialog;
    dialog.editSimulationVariableId(m_nCase, VariablePosition_Nodes, -1);
    // The formula is valid here, so the space in the name is the sole reason for the refusal.
    fill(dialog, "a b", "<Mach>*2");
    ok(dialog);
    EXPECT_EQ(TestPrompt().lastCall().title, "Invalid Name");
    EXPECT_EQ(TestPrompt().lastCall().text, "The entered variable name is not valid");
    // A result of 0 means that the dialog was not accepted, so the same dialog can be filled in
    // again for the next attempt.
    EXPECT_EQ(dialog.result(), 0);

    // A formula that does not compile (here a variable the tree does not offer) creates nothing.
    fill(dialog, "Twice", "<Volume>*2");
    ok(dialog);
    EXPECT_EQ(TestPrompt().lastCall().title, "Invalid Formula");
    EXPECT_EQ(dialog.result(), 0);
    EXPECT_EQ(VariableManager()->getVariableList().size(), before);
    EXPECT_EQ(dialog.getVariableId(), -1);

    fill(dialog, "Twice", "<Mach>*2");
    ok(dialog);
    EXPECT_EQ(dialog.result(), int(QDialog::Accepted));
    // The dialog's id changes from -1 to that of the new variable once OK succeeds, which is how a
    // caller finds it.
    const IVariable* made = VariableManager()->getVariable(dialog.getVariableId());
    ASSERT_TRUE(made);
    EXPECT_EQ(made->getName(), "Twice");
    EXPECT_TRUE(made->getIsValid());
    EXPECT_EQ(made->getFormula(false, false), "<Mach>*2");
    // The position is the one given to editSimulationVariableId(), as the fields filled in here do
    // not state any.
    EXPECT_EQ(made->getPosition(), VariablePosition_Nodes);
    EXPECT_TRUE(QSettings(QSettings::UserScope, "MORVEK", "TAVLO").contains("data"));
}

TEST_F(ExpressionDialogTest, EditingKeepsReferencesAndRefusesCyclesAndBrokenFormulas)
{
    // B has to come first: formula() takes as candidates the variables that exist at that moment,
    // and A refers to B.
    CExpressionVariable* b = formula(m_nCase, "B", "<Mach>+1");
    CExpressionVariable* a = formula(m_nCase, "A", "<B>*2");
    // B's tree leaves out A, which refers to B; A's tree still offers B.
    CExpressionDialog forB;
    // Passing an existing id loads that variable's name and formula into the fields.
    forB.editSimulationVariableId(m_nCase, VariablePosition_Nodes, b->getVariableId());
    EXPECT_EQ(tree(forB), QStringList({"Mach <Mach>", "Gamma <Gamma>"}));
    EXPECT_EQ(forB.findChild<QPlainTextEdit*>("m_pExpressionT")->toPlainText(), "<Mach>+1");
    CExpressionDialog forA;
    forA.editSimulationVariableId(m_nCase, VariablePosition_Nodes, a->getVariableId());
    EXPECT_TRUE(tree(forA).contains("B <B>"));
    EXPECT_EQ(forA.findChild<QLineEdit*>("m_pVariableNameE")->text(), "A");

    // Refused: A is not offered to B, so the reference cannot resolve.
    fill(forB, "B2", "<A>+1");
    ok(forB);
    EXPECT_EQ(forB.result(), 0);
    EXPECT_EQ(b->getName(), "B");
    EXPECT_EQ(b->getFormula(false, false), "<Mach>+1");
    EXPECT_TRUE(b->getIsValid());

    // An edit that stays valid keeps the variable and its id.
    fill(forA, "A", "<B>*3");
    ok(forA);
    EXPECT_EQ(forA.result(), int(QDialog::Accepted));
    EXPECT_EQ(forA.getVariableId(), a->getVariableId());
    EXPECT_EQ(a->getFormula(false, false), "<B>*3");
    // A names B alone, but B is <Mach>+1, so Mach counts as a parent through B and has to remain
    // one after the edit.
    EXPECT_TRUE(a->isParentVariableId(m_nMach));
}

TEST_F(ExpressionDialogTest, AVariableThatIsNoFormulaCannotBeWritten)
{
    // A plain variable of type 1 with no formula behind it: its name is shown, but OK stays
    // disabled so the dialog cannot write to it.
    const qint64 vector = (new CPlacedVariable(m_nCase, "Velocity", VariablePosition_Nodes, 1))->getVariableId();
    CExpressionDialog dialog;
    dialog.editSimulationVariableId(m_nCase, VariablePosition_Nodes, vector);
    EXPECT_EQ(dialog.findChild<QLineEdit*>("m_pVariableNameE")->text(), "Velocity");
    EXPECT_FALSE(dialog.findChild<QPushButton*>("m_pOKB")->isEnabled());
}
