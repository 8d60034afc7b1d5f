// Editing the Multiple Component Gas page: presets, components, fractions,
// the dominant component, the reactions file and the chemistry models.

#include "modules/dravo/CSolverDockFixture.h"

#include "ui/dialogs/CListDialog.h"
#include "ui/dialogs/CMultiChoiceDialog.h"

#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace
{
// Edits the gas page through its widgets and checks the solver's parameters, the component table
// and the undo history. Set-up puts the solver into a non-equilibrium multi-component state, and
// each test then changes the solver directly or acts on the page. After a direct change
// updateData() must be called, since the widgets are filled from the solver there. Dialog answers
// are queued before the click that opens the dialog. Files for the reaction tests are written to a
// temporary folder that belongs to the test.
class CSolverDataDockChemistryTest : public CSolverDockFixture
{
protected:
    void SetUp() override
    {
        CSolverDockFixture::SetUp();
        ASSERT_TRUE(m_Folder.isValid());
        solver().setNumericalPhysicalModel(PhysicalModelMCG);
        solver().setYuvoChemicalKinetics(ChemicalKineticsNonEquilibrium);
        // The models above were set on the solver itself, so the page has to be refilled before
        // its widgets match them.
        m_pDock->updateData();
    }
    // Writes a file of the folder and gives its path.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        QFile file(m_Folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        // The bytes may still be buffered here; the QFile closes when the function returns, so the
        // file is complete before any test uses the path.
        file.write(bytes);
        return file.fileName();
    }
    // A component's id is its position in the name list; an unknown name gives -1.
    int id(const QString& name) const { return getComponentNameList().indexOf(name); }
    // Keeps the order of the names, so comparing with the active list checks the order as well as
    // the members.
    QVector<qint64> ids(const QStringList& names) const
    {
        QVector<qint64> result;
        for (const QString& name : names)
            result << id(name);
        return result;
    }
    // Chooses the reactions file through its browse button; the multiple-choice answer
    // (-1: none asked for) and the headline it showed.
    QString chooseReactions(const QString& path, int choice)
    {
        QString headline;
        // The path answers the file chooser, which comes first; the species dialog, if one is
        // expected, takes the next answer.
        TestPrompt().answer(path);
        if (choice >= 0)
            TestPrompt().answerDialog([&headline, choice](QDialog* dialog) {
                auto* multi = static_cast<CMultiChoiceDialog*>(dialog);
                // The headline label is recognised by the word "species" in its text.
                for (QLabel* label : multi->findChildren<QLabel*>())
                    if (label->text().contains("species"))
                        headline = label->text();
                // The position is the choice number: 0 appends, 1 replaces and 2 ignores.
                const QString texts[] = {"Append species", "Replace species", "Ignore"};
                for (QRadioButton* button : multi->findChildren<QRadioButton*>())
                    if (button->text() == texts[choice])
                        button->click();
                multi->findChild<QPushButton*>("m_pOKB")->click();
                return int(multi->result());
            });
        // The dialog answer runs during this click, while the captured headline still exists. If
        // no dialog opened, an empty headline is returned.
        click("m_pReactionsFileB");
        return headline;
    }
    int fractionRow(const QString& name) const
    {
        const QStringList names = column("m_pComponentsTable", 0);
        return names.indexOf(name);
    }
    // Looks the cell up on each call, because refilling the table may replace its items and leave
    // a kept pointer dangling.
    QTableWidgetItem* fractionCell(const QString& name) const
    {
        return table("m_pComponentsTable")->item(fractionRow(name), 1);
    }

    // The folder and the files in it are removed when the test object is destroyed.
    QTemporaryDir m_Folder;
};
} // namespace

TEST_F(CSolverDataDockChemistryTest, ReactionsFileNamesItsSpeciesAndReplaceOrAppendThem)
{
    // Only the first two lines supply species: N2 and N, then O2 and O, with coefficients such as
    // the 2 in 2N dropped and M not counted. The third line has a second bar and the last has
    // none, so NO must not appear.
    const QString path = write("air.rea", "N2 + M <=> 2N + M | 1 2 3\n"
                                          "O2 + M <=> 2O + M | 1 2 3\n"
                                          "NO + M <=> N + O | 1 | 2\n"
                                          "no bar at all NO\n");
    // The reactions file can be chosen only under the Custom preset.
    solver().setMCGPreset(MCGPresetCustom);
    solver().clearActiveComponents();
    // Neither component is among the file's species, so a replacement must remove both.
    for (const char* name : {"NO", "N2+"})
        solver().setComponentActive(id(name), true);
    m_pDock->updateData();

    const qint64 undo = undoCount();
    EXPECT_EQ(chooseReactions(path, 1), "The selected reaction file contains 4 species. What would you like to do?");
    EXPECT_EQ(solver().getYuvoReactionFile(), path);
    EXPECT_EQ(solver().getYuvoActiveIdList(), ids({"N2", "N", "O2", "O"}));
    // The dominant component has to be one of the new components; N2 is the first of them.
    EXPECT_EQ(solver().getParameterInt("Yuvo.DominantComponent", 0), id("N2"));
    EXPECT_EQ(column("m_pComponentsTable", 0), QStringList({"N2", "N", "O2", "O"}));
    m_pSimulation->undoAction();
    EXPECT_EQ(solver().getYuvoActiveIdList(), ids({"NO", "N2+"}));
    // Read after the undo and still one higher, so this count includes steps that have been
    // undone. Path and species together made a single step.
    EXPECT_EQ(undoCount(), undo + 1);

    // The same path again neither reads nor asks.
    m_pDock->updateData();
    const int calls = TestPrompt().calls().size();
    TestPrompt().answer(solver().getYuvoReactionFile());
    click("m_pReactionsFileB");
    // The one extra call is the file chooser itself.
    EXPECT_EQ(TestPrompt().calls().size(), calls + 1);

    // Append keeps the components that were active.
    const QString other = write("more.rea", "2N + 10N2 <=> +2O | 1\n5 O2 | 2\n");
    chooseReactions(other, 0);
    EXPECT_EQ(solver().getYuvoActiveIdList(), ids({"NO", "N2+", "N", "N2", "O2"}));
}

TEST_F(CSolverDataDockChemistryTest, UnsafeReactionFilesAreNotRead)
{
    // A FIFO would block the reader; a huge file is refused by its size.
    const QString fifo = m_Folder.filePath("pipe");
    // Opening a FIFO for reading waits until something opens it for writing, so an attempt to read
    // it would hang the test.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    solver().setMCGPreset(MCGPresetCustom);
    // Stored directly, to show that merely displaying such a path does not open it.
    solver().setYuvoReactionFile(fifo);
    m_pDock->updateData();
    EXPECT_EQ(edit("m_pReactionsFileE")->text(), fifo);
    const int calls = TestPrompt().calls().size();
    const QString other = m_Folder.filePath("pipe2");
    ASSERT_EQ(mkfifo(other.toLocal8Bit().constData(), 0600), 0);
    // -1 queues no dialog answer, as no species question is expected.
    chooseReactions(other, -1);
    QFile big(m_Folder.filePath("big.rea"));
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write("N2 + M <=> 2N + M | 1 2 3\n");
    // Extends the file to 50 MiB behind a valid first reaction, so its size, not a lack of
    // species, is the reason no question follows.
    ASSERT_TRUE(big.resize(50 * 1024 * 1024));
    big.close();
    chooseReactions(big.fileName(), -1);
    // Only the two file choosers asked; no species question followed.
    EXPECT_EQ(TestPrompt().calls().size(), calls + 2);

    // A line break or a tab in a path is refused and the field marked.
    solver().setYuvoReactionFile("/ok/air.rea");
    solver().setYuvoCanteraDBFile("/ok/db.xml");
    m_pDock->updateData();
    // This field stores as soon as its text changes, so setText() is enough; the refused text
    // leaves the earlier path in the solver.
    edit("m_pReactionsFileE")->setText("/ok/air.rea\n-solve mach 9");
    EXPECT_EQ(solver().getYuvoReactionFile(), "/ok/air.rea");
    EXPECT_FALSE(edit("m_pReactionsFileE")->toolTip().isEmpty());
    type("m_pCanteraDBFileE", "/ok/db\t.xml");
    EXPECT_EQ(solver().getYuvoCanteraDBFile(), "/ok/db.xml");
    EXPECT_FALSE(edit("m_pCanteraDBFileE")->toolTip().isEmpty());
    // A path beyond 249 characters is shown, marked and not stored.
    edit("m_pReactionsFileE")->setText(QString(250, 'a'));
    EXPECT_EQ(solver().getYuvoReactionFile(), "/ok/air.rea");
    EXPECT_TRUE(edit("m_pReactionsFileE")->toolTip().contains("249"));
    edit("m_pReactionsFileE")->setText("/ok/other.rea");
    EXPECT_EQ(solver().getYuvoReactionFile(), "/ok/other.rea");
    // An accepted path also clears the mark left by the refused one.
    EXPECT_TRUE(edit("m_pReactionsFileE")->toolTip().isEmpty());
}

TEST_F(CSolverDataDockChemistryTest, FractionCellsTakeOnlyPercentagesAboveZero)
{
    // Nine significant digits, so a cell that rounded its text would fail the comparison below.
    solver().setYuvoComponentFraction(id("NO"), 12.3456789);
    m_pDock->updateData();
    // The whole solver state is compared, so a refused text may not change any other parameter
    // either.
    const QByteArray before = solver().saveToByteArray();
    for (const char* text : {"0", "-5", "150", "abc"})
    {
        // Setting the item's text acts like an edit in the table; a refused value is replaced by
        // the stored one.
        fractionCell("NO")->setText(text);
        EXPECT_EQ(fractionCell("NO")->text(), "12.3456789") << text;
    }
    EXPECT_EQ(solver().saveToByteArray(), before);
    // The upper limit itself is accepted, while 0 at the lower end is not.
    fractionCell("NO")->setText("100");
    EXPECT_EQ(solver().getYuvoComponentFraction(id("NO")), 100);

    // The dominant component reads "Inert", cannot be edited and is grey.
    QTableWidgetItem* inert = fractionCell("N2");
    EXPECT_EQ(inert->text(), "Inert");
    EXPECT_FALSE(inert->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(inert->background().color(), QColor(Qt::lightGray));

    // Queued for the confirmation that the button asks for before it resets the fractions.
    TestPrompt().answer(PromptButton::Yes);
    click("m_pSetDefaultFractionB");
    EXPECT_EQ(TestPrompt().lastCall().title, "Reset Fractions");
    EXPECT_EQ(fractionCell("O2")->text(), "22");
    // The small default stays above zero, as the cells require.
    EXPECT_EQ(fractionCell("NO")->text(), "1e-05");
    EXPECT_EQ(fractionCell("N")->text(), "1e-05");
}

TEST_F(CSolverDataDockChemistryTest, DominantComponentByNameAndPresets)
{
    // Lower case on purpose: the name is matched to O2 regardless of case.
    edit("m_pDominantComponentE")->setText("o2");
    emit edit("m_pDominantComponentE")->returnPressed();
    EXPECT_EQ(solver().getParameterInt("Yuvo.DominantComponent", 0), id("O2"));
    EXPECT_EQ(fractionCell("O2")->text(), "Inert");
    // The former dominant component becomes an ordinary row again, with a fraction that can be
    // edited.
    EXPECT_EQ(fractionCell("N2")->text(), "1e-05");

    // A refresh keeps the user's choice under the fixed preset and writes nothing.
    const QByteArray before = state();
    const qint64 undo = undoCount();
    m_pDock->updateData();
    EXPECT_EQ(state(), before);
    EXPECT_EQ(undoCount(), undo);
    EXPECT_EQ(fractionCell("O2")->text(), "Inert");

    // The presets open the page in stages: the fixed one locks both components and file, Cantera
    // frees the components, and Custom frees the file too.
    EXPECT_FALSE(widget("m_pAddComponentB")->isEnabled());
    EXPECT_FALSE(widget("m_pRemoveComponentB")->isEnabled());
    EXPECT_FALSE(widget("m_pReactionsFileE")->isEnabled());
    choose("m_pMCGPresetCB", "Cantera [Reactions]");
    EXPECT_TRUE(widget("m_pAddComponentB")->isEnabled());
    EXPECT_TRUE(widget("m_pRemoveComponentB")->isEnabled());
    EXPECT_FALSE(widget("m_pReactionsFileE")->isEnabled());
    choose("m_pMCGPresetCB", "Custom");
    EXPECT_TRUE(widget("m_pReactionsFileE")->isEnabled());

    // The electron can be chosen by its exact name once active.
    TestPrompt().answerDialog([](QDialog* dialog) {
        auto* list = static_cast<CListDialog*>(dialog);
        auto* table = list->findChild<QTableWidget*>();
        // Selects the row by its exact text, since "e" must not match another name.
        for (int row = 0; row < table->rowCount(); ++row)
            if (table->item(row, 0)->text() == "e")
                table->selectRow(row);
        list->findChild<QPushButton*>("m_pOKB")->click();
        return int(list->result());
    });
    click("m_pAddComponentB");
    // Fatal on failure, because the steps below need the electron among the active components.
    ASSERT_TRUE(solver().getYuvoActive(id("e")));
    edit("m_pDominantComponentE")->setText("e");
    emit edit("m_pDominantComponentE")->returnPressed();
    EXPECT_EQ(solver().getParameterInt("Yuvo.DominantComponent", 0), id("e"));

    // Removing the dominant component moves it to the first remaining one.
    table("m_pComponentsTable")->selectRow(fractionRow("e"));
    const qint64 steps = undoCount();
    click("m_pRemoveComponentB");
    EXPECT_FALSE(solver().getYuvoActive(id("e")));
    EXPECT_EQ(solver().getParameterInt("Yuvo.DominantComponent", 0), solver().getYuvoActiveIdList().first());
    // Removing the component and choosing a new dominant one are a single step, so one undo
    // restores both.
    EXPECT_EQ(undoCount(), steps + 1);
}

TEST_F(CSolverDataDockChemistryTest, TheInertFieldFollowsTheTable)
{
    choose("m_pMCGPresetCB", "Custom");
    QLineEdit* inert = edit("m_pDominantComponentE");
    EXPECT_EQ(inert->text(), "N2");
    // Removing works on the row selected in the table, while adding asks through a list dialog
    // whose answer must be queued before the click.
    const auto chooseAndClick = [this](const char* button, const QString& name) {
        if (QString(button) == "m_pRemoveComponentB") {
            // Leaves the named row as the only selected one, so a single component is removed.
            table("m_pComponentsTable")->clearSelection();
            table("m_pComponentsTable")->selectRow(fractionRow(name));
        } else {
            TestPrompt().answerDialog([name](QDialog* dialog) {
                auto* list = static_cast<CListDialog*>(dialog);
                auto* rows = list->findChild<QTableWidget*>();
                for (int row = 0; row < rows->rowCount(); ++row)
                    if (rows->item(row, 0)->text() == name)
                        rows->selectRow(row);
                list->findChild<QPushButton*>("m_pOKB")->click();
                return int(list->result());
            });
        }
        click(button);
    };
    // Removing the inert N2 makes the next component inert, and the field says so.
    chooseAndClick("m_pRemoveComponentB", "N2");
    // The solver holds an id, which is turned back into a name to compare with the table and the
    // field.
    const QString next = getComponentNameList().value(int(solver().getParameterInt("Yuvo.DominantComponent", 0)));
    EXPECT_NE(next, "N2");
    EXPECT_EQ(fractionCell(next)->text(), "Inert");
    EXPECT_EQ(inert->text(), next);
    // Every component removed: no inert one; the first added becomes inert.
    while (table("m_pComponentsTable")->rowCount() > 0)
        chooseAndClick("m_pRemoveComponentB", table("m_pComponentsTable")->item(0, 0)->text());
    // With no component left, the field must be blank and not keep the last name.
    EXPECT_EQ(inert->text(), QString());
    chooseAndClick("m_pAddComponentB", "N2");
    EXPECT_EQ(fractionCell("N2")->text(), "Inert");
    EXPECT_EQ(inert->text(), "N2");
    // The refresh after Undo and Redo shows table and field together.
    m_pSimulation->undoAction();
    m_pDock->updateData();
    // The undone step is the adding of N2, so the table is empty again and the field with it.
    EXPECT_EQ(inert->text(), QString());
    EXPECT_EQ(table("m_pComponentsTable")->rowCount(), 0);
    m_pSimulation->redoAction();
    m_pDock->updateData();
    EXPECT_EQ(inert->text(), "N2");
}

TEST_F(CSolverDataDockChemistryTest, ChemistryModelsShowTheirWidgets)
{
    choose("m_pChemicalKineticsCB", "Equillibrium");
    // isHidden() is used because it reports the widget's own state, whether or not the window
    // around it is on screen.
    EXPECT_FALSE(widget("m_pBriscaDBPathE")->isHidden());
    EXPECT_FALSE(widget("m_pTabulateCB")->isHidden());
    EXPECT_TRUE(widget("m_pTabulatePMinE")->isHidden());
    EXPECT_TRUE(widget("m_pReactionsFileE")->isHidden());
    EXPECT_TRUE(widget("m_pMCGPresetCB")->isHidden());
    // Ticking the box sets the solver's flag and also reveals the tabulation limits, which were
    // hidden above.
    click("m_pTabulateCB");
    EXPECT_TRUE(solver().getYuvoCreateBrisca());
    EXPECT_FALSE(widget("m_pTabulatePMinE")->isHidden());
    type("m_pTabulatePMinE", "0");
    EXPECT_EQ(solver().getYuvoTabulationPressureMin(), 0);
    // Zero is the lowest pressure accepted; a negative one is refused and the stored 0 stays.
    type("m_pTabulatePMinE", "-1");
    EXPECT_EQ(solver().getYuvoTabulationPressureMin(), 0);
    type("m_pTabulatePMinE", "");
    // Looks for the parameter by name, because a getter could return a default and hide that the
    // value was removed.
    EXPECT_FALSE(solver().getDoubleParameterNameList("Yuvo").contains("TabulationPressureMin"));
    type("m_pTabulationResolutionE", "250");
    EXPECT_EQ(solver().getYuvoTabulationResolution(), 250);

    choose("m_pChemicalKineticsCB", "Frozen");
    for (const char* name : {"m_pBriscaDBPathE", "m_pTabulateCB", "m_pTabulatePMinE", "m_pReactionsFileE",
                             "m_pNeqModelLimiterCB", "m_pChemicalEquillibriumCB"})
        EXPECT_TRUE(widget(name)->isHidden()) << name;

    choose("m_pTransportModelCB", "Sutherland");
    // The viscous model can be chosen with Wilke but not with Sutherland.
    EXPECT_FALSE(widget("m_pViscousModelCB")->isEnabled());
    choose("m_pTransportModelCB", "Wilke");
    EXPECT_TRUE(widget("m_pViscousModelCB")->isEnabled());
    // The entry is taken from the display list by its enum value, so a changed wording does not
    // break the test. The value field is open for this model and closed for the entry at index 2.
    choose("m_pMassDiffusionCB", getMassDiffusionDisplayNameList().at(MassDiffusionLewis));
    EXPECT_TRUE(widget("m_pMassDiffusionValueE")->isEnabled());
    choose("m_pMassDiffusionCB", getMassDiffusionDisplayNameList().at(2));
    EXPECT_FALSE(widget("m_pMassDiffusionValueE")->isEnabled());
}
