// The Multi Component Gas page of the Pelmo solver dock: number fields stored
// whole when finished, paths, the create-table switch and the gas components.

#include "modules/pelmo/docks/CPelmoSolverDockFixture.h"

#include "common/QtPrinters.h"
#include "modules/common/GasComponents.h"
#include "ui/dialogs/CListDialog.h"
#include "ui/widgets/CLineEdit.h"

#include <QPushButton>
#include <QTest>

namespace
{
// Tests the equilibrium-gas settings, whose keys begin with Equillibrium, and the table of active
// gas components. Number and path edits reach the solver when editing finishes, while the
// component table works on two independent entries per species, an active flag and a fraction,
// both addressed by the species' index in getComponentNameList. Dialogs are answered in advance
// through TestPrompt; without a prepared answer they act as cancelled or refused.
class CPelmoSolverDataDockGasTest : public CPelmoSolverDockFixture
{
protected:
    // The base has to run first, because the combo belongs to the dock it sets up. Choosing the
    // gas is an edit of its own, which is why the tests count steps from a baseline and not from
    // 0.
    void SetUp() override
    {
        CPelmoSolverDockFixture::SetUp();
        // The page is enabled for equilibrium gas only.
        combo("m_pEOSCB")->setCurrentIndex(1);
    }
    void click(const QString& name) { widget<QAbstractButton>(name)->click(); }
    qint64 steps() const { return m_pSimulation->getUndoCount(); }
    // Species are stored by their position in this list; an unknown name gives -1.
    static qint64 id(const QString& name) { return getComponentNameList().indexOf(name); }
    // Types into the fraction cell of the component's row.
    void typeFraction(const QString& name, const QString& text)
    {
        const int row = column("m_pComponentsTable", 0).indexOf(name);
        ASSERT_GE(row, 0) << name.toStdString();
        // Setting the text of a shown cell sends itemChanged, the same signal an entry by hand
        // causes.
        table("m_pComponentsTable")->item(row, 1)->setText(text);
    }
    QString fractionText(const QString& name) const
    {
        const int row = column("m_pComponentsTable", 0).indexOf(name);
        return row < 0 ? QString() : table("m_pComponentsTable")->item(row, 1)->text();
    }
    // Answers the next "Append Components" dialog by choosing the rows with these names.
    void answerComponents(const QStringList& names, QStringList* offered = nullptr)
    {
        // The callback runs later, when the button opens the dialog, so the names are captured by
        // copy, and the list behind offered has to outlive that click.
        TestPrompt().answerDialog([names, offered](QDialog* dialog) {
            auto* list = static_cast<CListDialog*>(dialog);
            auto* rows = list->findChild<QTableWidget*>();
            // Multi-selection lets selectRow add to the rows already chosen; otherwise the last
            // match would replace the others.
            rows->setSelectionMode(QAbstractItemView::MultiSelection);
            for (int row = 0; row < rows->rowCount(); ++row)
            {
                const QString text = rows->item(row, 0)->text();
                if (offered)
                    *offered << text;
                if (names.contains(text))
                    rows->selectRow(row);
            }
            list->findChild<QPushButton*>("m_pOKB")->click();
            return int(list->result());
        });
    }
};
}

TEST_F(CPelmoSolverDataDockGasTest, SchmidtNumberTypedIsStoredWholeWhenFinished)
{
    const QString key = "Equillibrium.SchmidtValue";
    auto* field = widget<CLineEdit>("m_pSchmidtE");
    const qint64 before = steps();
    // Nothing while the keys go in; the whole number, in one step, on Return.
    QTest::keyClicks(field, "1.5");
    EXPECT_EQ(solver().getParameterDouble(key, -7), -7);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(solver().getParameterDouble(key, 999999), 1.5);
    EXPECT_EQ(steps(), before + 1);
    // A negative number is marked and stores nothing.
    field->clear();
    // clear() ends no editing, so the stored 1.5 is still there while -2 is typed.
    QTest::keyClicks(field, "-2");
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_FALSE(field->isValid());
    EXPECT_EQ(solver().getParameterDouble(key, 999999), 1.5);
    EXPECT_EQ(steps(), before + 1);
    // Emptied, the number is unset.
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClick(field, Qt::Key_Return);
    EXPECT_EQ(solver().getParameterDouble(key, -7), -7);
}

TEST_F(CPelmoSolverDataDockGasTest, EmptyTabulationLimitIsStoredAsUnset)
{
    const QString key = "Equillibrium.MinPressure";
    QTest::keyClicks(edit("m_pTabulatePMinE"), "5");
    QTest::keyClick(edit("m_pTabulatePMinE"), Qt::Key_Backspace);
    QTest::keyClick(edit("m_pTabulatePMinE"), Qt::Key_Return);
    // This field has two special states: unset is written out as 999999, whereas 0 is the default
    // and removes the key, as the fallback -7 shows below.
    EXPECT_EQ(solver().getParameterDouble(key, -7), 999999);
    QTest::keyClicks(edit("m_pTabulatePMinE"), "0");
    QTest::keyClick(edit("m_pTabulatePMinE"), Qt::Key_Return);
    EXPECT_EQ(solver().getParameterDouble(key, -7), -7);
}

TEST_F(CPelmoSolverDataDockGasTest, CreateTableShowsTheRangesOnlyOnChange)
{
    auto* box = widget<QAbstractButton>("m_pTabulateCB");
    EXPECT_TRUE(widget("m_pTabulatePMinE")->isHidden());
    box->click();
    EXPECT_TRUE(solver().getParameterBool("Equillibrium.CreateTable", false));
    EXPECT_FALSE(widget("m_pTabulatePMinE")->isHidden());
    EXPECT_FALSE(widget("m_pTabulateTemperatureT")->isHidden());
    // A click whose state the model already holds changes nothing.
    const qint64 before = steps();
    emit box->clicked(true);
    EXPECT_EQ(steps(), before);
    box->click();
    EXPECT_TRUE(widget("m_pTabulatePMinE")->isHidden());
    // Once CreateTable is off again no key is left, so showing and hiding the ranges stored
    // nothing of its own.
    EXPECT_TRUE(solver().getSubParameterNameList("Equillibrium").isEmpty());
}

TEST_F(CPelmoSolverDataDockGasTest, PathsAreStoredAsTypedWithoutLineBreaks)
{
    TestPrompt().answer(QString("/data/thermo db.dat"));
    click("m_pThermoDatabaseB");
    EXPECT_EQ(TestPrompt().lastCall().title, "Select Thermo Database Path");
    EXPECT_EQ(solver().getThermoDatabase(), "/data/thermo db.dat");
    EXPECT_EQ(edit("m_pThermoDatabaseE")->text(), "/data/thermo db.dat");
    // Cancelling the file dialog keeps the path.
    click("m_pThermoDatabaseB");
    EXPECT_EQ(solver().getThermoDatabase(), "/data/thermo db.dat");

    edit("m_pTablePathE")->setText(" t.dat");
    emit edit("m_pTablePathE")->editingFinished();
    // The path is kept exactly as typed, leading blank included; the text with a line break below
    // is refused as a whole, not cut at the break.
    EXPECT_EQ(solver().getTablePath(), " t.dat");
    edit("m_pTablePathE")->setText("t.dat\n-extra 1");
    emit edit("m_pTablePathE")->editingFinished();
    EXPECT_EQ(solver().getTablePath(), " t.dat");
}

TEST_F(CPelmoSolverDataDockGasTest, ResetFillsTheDefaultCompositionInOneStep)
{
    solver().setComponentActive(id("Ar"), true);
    solver().setComponentFraction(id("Ar"), 0.4);
    // The component was set directly in the solver, so the table has to be told to read it.
    m_pDock->refreshComponentsTable();
    ASSERT_EQ(column("m_pComponentsTable", 0), (QStringList{"Ar"}));

    // No changes nothing.
    click("m_pSetDefaultFractionB");
    EXPECT_EQ(TestPrompt().lastCall().text, "Would you like to reset the components' fraction?");
    EXPECT_EQ(TestPrompt().lastCall().title, "Reset Fractions");
    EXPECT_TRUE(solver().getComponentActive(id("Ar")));

    TestPrompt().answer(int(PromptButton::Yes));
    const qint64 before = steps();
    click("m_pSetDefaultFractionB");
    // One step covers five activations, two fractions and the removal of Ar, so a single undo
    // below returns to Ar at 0.4.
    EXPECT_EQ(steps(), before + 1);
    EXPECT_EQ(column("m_pComponentsTable", 0), (QStringList{"N", "N2", "NO", "O", "O2"}));
    EXPECT_EQ(column("m_pComponentsTable", 1), (QStringList{"0", "0.78", "0", "0", "0.22"}));
    EXPECT_FALSE(solver().getComponentActive(id("Ar")));
    EXPECT_EQ(solver().getComponentFraction(id("Ar")), 0);
    EXPECT_EQ(solver().getComponentFraction(id("N2")), 0.78);

    m_pSimulation->undoAction();
    m_pDock->SlotRefreshAll();
    EXPECT_EQ(column("m_pComponentsTable", 0), (QStringList{"Ar"}));
    EXPECT_EQ(column("m_pComponentsTable", 1), (QStringList{"0.4"}));
}

TEST_F(CPelmoSolverDataDockGasTest, FractionOutsideZeroToOneIsPutBack)
{
    TestPrompt().answer(int(PromptButton::Yes));
    click("m_pSetDefaultFractionB");
    for (const char* text : {"1.2", "-0.1", "abc", ""})
    {
        SCOPED_TRACE(text);
        const qint64 before = steps();
        typeFraction("N2", text);
        // A refused entry is replaced by the stored value written with six decimals, while the
        // table's own filling shows 0.78.
        EXPECT_EQ(fractionText("N2"), "0.780000");
        EXPECT_EQ(solver().getComponentFraction(id("N2")), 0.78);
        EXPECT_EQ(steps(), before);
    }
    typeFraction("N2", "0.5");
    EXPECT_EQ(solver().getComponentFraction(id("N2")), 0.5);
}

TEST_F(CPelmoSolverDataDockGasTest, ComponentsComeAndGoWithTheirFractions)
{
    TestPrompt().answer(int(PromptButton::Yes));
    click("m_pSetDefaultFractionB");
    QStringList offered;
    answerComponents({"Ar"}, &offered);
    click("m_pAddComponentB");
    EXPECT_FALSE(offered.contains("N2"));
    EXPECT_TRUE(offered.contains("Ar"));
    // The five default species are already shown and therefore not offered.
    EXPECT_EQ(offered.size(), getComponentNameList().size() - 5);
    EXPECT_EQ(fractionText("Ar"), "0");

    // Removing N2 keeps its fraction for its return.
    table("m_pComponentsTable")->selectRow(column("m_pComponentsTable", 0).indexOf("N2"));
    const qint64 before = steps();
    click("m_pRemoveComponentB");
    EXPECT_EQ(steps(), before + 1);
    EXPECT_FALSE(column("m_pComponentsTable", 0).contains("N2"));
    // Removal clears the active flag alone. The fraction of 0.78 stays in the solver and is shown
    // again when N2 returns, whereas Ar, whose fraction was not set, starts at 0.
    EXPECT_EQ(solver().getComponentFraction(id("N2")), 0.78);
    answerComponents({"N2"});
    click("m_pAddComponentB");
    EXPECT_EQ(fractionText("N2"), "0.78");

    // Cancelling adds nothing.
    const qint64 rows = table("m_pComponentsTable")->rowCount();
    click("m_pAddComponentB");
    EXPECT_EQ(table("m_pComponentsTable")->rowCount(), rows);
}

// A component index from another species list is not shown.
TEST_F(CPelmoSolverDataDockGasTest, UnknownComponentIndexIsSkipped)
{
    // The index lies past the end of the name list, so there is no name to show for it; the O2
    // entry beside it must still appear.
    solver().setComponentActive(getComponentNameList().size() + 3, true);
    solver().setComponentActive(id("O2"), true);
    m_pDock->refreshComponentsTable();
    EXPECT_EQ(column("m_pComponentsTable", 0), (QStringList{"O2"}));
}
