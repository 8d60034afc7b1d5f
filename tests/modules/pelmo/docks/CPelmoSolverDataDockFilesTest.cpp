// The Output, Table and Log pages of the Pelmo solver dock: adding, removing
// and renaming files, their Data tabs and their parameters.

#include "modules/pelmo/docks/CPelmoSolverDockFixture.h"

#include "common/QtPrinters.h"

#include <QDialog>
#include <QLabel>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

namespace
{
// Exercises three pages that share one pattern: a list of files, a Data tab for the current file
// and a table of its parameters. A click or a simulated entry goes through the dock's slots into
// the solver, and the test reads the solver by row or by a key that carries the file's id, such as
// Table.0.Type. Where a test changes the solver directly it calls SlotRefreshAll, since the
// widgets do not follow such a change by themselves.
class CPelmoSolverDataDockFilesTest : public CPelmoSolverDockFixture
{
protected:
    void click(const QString& name) { widget<QAbstractButton>(name)->click(); }
    qint64 steps() const { return m_pSimulation->getUndoCount(); }
    // Types into a point edit as the user does and finishes (Return or leaving the edit).
    void typePoint(const QString& name, const QString& text)
    {
        QLineEdit* line = edit(name);
        line->setText(text);
        // setText sends neither of these signals. Both are sent, in the order in which Qt sends
        // them for a real entry, so a slot on either one is reached.
        emit line->textEdited(text);
        emit line->editingFinished();
    }
    // The names of the visible widgets among these.
    QStringList visible(const QStringList& names) const
    {
        QStringList shown;
        // isHidden reads the widget's own flag, so a page that is not in front does not count as
        // hiding it. The result keeps the order of the names, which lets a caller compare it with
        // the whole list.
        for (const QString& name : names)
            if (!widget(name)->isHidden())
                shown << name;
        return shown;
    }
    QString caption(const QString& name) const { return widget<QLabel>(name)->text(); }
};

const QStringList PointWidgets{"m_pStartingPointXE", "m_pStartingPointYE", "m_pStartingPointZE", "m_pEndPointXE",
                               "m_pEndPointYE",      "m_pEndPointZE",      "m_pTableXT",          "m_pTableYT",
                               "m_pTableZT",         "m_pStartingPointT",  "m_pEndPointT"};
const QStringList NameWidgets{"m_pBCNameT", "m_pBCNameE"};
}

TEST_F(CPelmoSolverDataDockFilesTest, AddingTakesTheNextIdAndSelectsIt)
{
    solver().removeOutputFile(0);
    m_pDock->SlotRefreshAll();
    ASSERT_EQ(table("m_pOutputFilesTable")->rowCount(), 0);
    EXPECT_FALSE(widget("m_pOutputTabWidget")->isEnabled());

    click("m_pAddOutputFileB");
    EXPECT_EQ(solver().getOutputFileId(0), 0);
    EXPECT_EQ(column("m_pOutputFilesTable", 0), (QStringList{"NONAME"}));
    EXPECT_EQ(table("m_pOutputFilesTable")->currentRow(), 0);
    EXPECT_TRUE(table("m_pOutputFilesTable")->item(0, 0)->isSelected());
    EXPECT_TRUE(widget("m_pOutputTabWidget")->isEnabled());
    EXPECT_EQ(widget<QSpinBox>("m_pOutputWriteIntervalE")->value(), 200);
    EXPECT_EQ(combo("m_pOutputPositionStampCB")->currentText(), "Overwrite");
    EXPECT_EQ(combo("m_pOutputFileFormatCB")->currentText(), "CGNS");

    click("m_pAddOutputFileB");
    click("m_pAddOutputFileB");
    EXPECT_EQ(table("m_pOutputFilesTable")->currentRow(), 2);
    // Removing the last entry frees its id; removing another one does not.
    click("m_pRemoveOutputFileB");
    click("m_pAddOutputFileB");
    EXPECT_EQ(solver().getOutputFileId(2), 2);
    // The next id is one above the highest in use. Here the ids are 0, 1, 2; removing row 1 leaves
    // 0, 2, and the new file gets 3 in row 2, so from then on row and id differ.
    table("m_pOutputFilesTable")->selectRow(1);
    click("m_pRemoveOutputFileB");
    click("m_pAddOutputFileB");
    EXPECT_EQ(solver().getOutputFileId(2), 3);
    EXPECT_EQ(table("m_pOutputFilesTable")->currentRow(), 2);
}

TEST_F(CPelmoSolverDataDockFilesTest, RenameRefusesEmptyAndUnsafeNames)
{
    QTableWidgetItem* item = table("m_pOutputFilesTable")->item(0, 0);
    ASSERT_TRUE(item);
    const qint64 before = steps();
    // The last entry is the present name: setting it again must be no step either. For the others
    // the dock puts the stored name back into the cell, and that write must not count as an edit.
    for (const char* name : {"", "../x", "a/b", "run\n-extra", "plot"})
    {
        SCOPED_TRACE(name);
        item->setText(name);
        EXPECT_EQ(item->text(), "plot");
        EXPECT_EQ(solver().getOutputFileName(0), "plot");
    }
    EXPECT_EQ(steps(), before);
    // Blanks are part of the name: the leading one is stored, not trimmed.
    item->setText(" run 1");
    EXPECT_EQ(solver().getOutputFileName(0), " run 1");
    EXPECT_EQ(steps(), before + 1);
}

TEST_F(CPelmoSolverDataDockFilesTest, TableTypeShowsItsFieldsAndKeepsTheOthers)
{
    typePoint("m_pStartingPointXE", "1.5");
    edit("m_pBCNameE")->setText("WALL");
    // The name is stored on textEdited; no editingFinished is sent here.
    emit edit("m_pBCNameE")->textEdited("WALL");
    EXPECT_EQ(solver().getTableFileBCName(0), "WALL");

    combo("m_pTableTypeCB")->setCurrentIndex(2);
    EXPECT_EQ(solver().getTableFileType(0), 2);
    EXPECT_TRUE(visible(PointWidgets).isEmpty());
    EXPECT_EQ(visible(NameWidgets), NameWidgets);

    combo("m_pTableTypeCB")->setCurrentIndex(1);
    EXPECT_EQ(visible(PointWidgets), PointWidgets);
    EXPECT_EQ(visible(NameWidgets), NameWidgets);
    EXPECT_EQ(caption("m_pStartingPointT"), "Point");
    EXPECT_EQ(caption("m_pEndPointT"), "Normal");

    // Type 0 is the default, so its key is removed. The coordinate and the name typed before the
    // switches survive, because a type change hides fields without clearing their keys.
    combo("m_pTableTypeCB")->setCurrentIndex(0);
    EXPECT_EQ(solver().getParameterInt("Table.0.Type", -7), -7);
    EXPECT_TRUE(visible(NameWidgets).isEmpty());
    EXPECT_EQ(caption("m_pStartingPointT"), "Starting Point");
    EXPECT_EQ(caption("m_pEndPointT"), "End Point");
    EXPECT_EQ(solver().getTableFileStartingPointX(0), 1.5);
    EXPECT_EQ(solver().getTableFileBCName(0), "WALL");
}

TEST_F(CPelmoSolverDataDockFilesTest, PointCoordinatesAreGivenOrNot)
{
    typePoint("m_pEndPointYE", "2.5");
    EXPECT_EQ(solver().getTableFileEndPointY(0), 2.5);
    EXPECT_TRUE(solver().getTableFileExistEndPointY(0));
    // Text that is not a number changes nothing.
    const qint64 before = steps();
    typePoint("m_pEndPointYE", "abc");
    EXPECT_EQ(steps(), before);
    EXPECT_EQ(solver().getTableFileEndPointY(0), 2.5);
    typePoint("m_pEndPointYE", "");
    EXPECT_FALSE(solver().getTableFileExistEndPointY(0));
    // The key is read by file id 0 with -7 as fallback, which shows that the coordinate is removed
    // and not stored as 0.
    EXPECT_EQ(solver().getParameterDouble("Table.0.EndPointY", -7), -7);

    // A coordinate never given shows empty; a stored one its number.
    typePoint("m_pStartingPointZE", "0.1");
    // The refresh fills the edits from the solver again; without it the checks would read the
    // typed text back.
    m_pDock->SlotRefreshAll();
    EXPECT_EQ(edit("m_pStartingPointZE")->text(), "0.1");
    EXPECT_EQ(edit("m_pStartingPointXE")->text(), "");
    EXPECT_EQ(edit("m_pEndPointYE")->text(), "");
}

// Showing a table file writes nothing, whatever it holds.
TEST_F(CPelmoSolverDataDockFilesTest, SelectingTableFilesShowsTheirLayoutWithoutSteps)
{
    const qint64 row = solver().addTableFile();
    solver().setTableFileType(row, 2);
    solver().setTableFileBCName(row, "far");
    solver().setParameter("Table.1.WriteInterval", qint64(0), qint64(200));
    m_pDock->SlotRefreshAll();
    const qint64 before = steps();
    // Filling the widgets for the newly selected file changes their values and so sends change
    // signals. None of these may be taken as an edit, or browsing the list would fill the undo
    // history.
    table("m_pTableFilesTable")->selectRow(1);
    EXPECT_EQ(combo("m_pTableTypeCB")->currentText(), "bc");
    EXPECT_TRUE(visible(PointWidgets).isEmpty());
    EXPECT_EQ(visible(NameWidgets), NameWidgets);
    EXPECT_EQ(edit("m_pBCNameE")->text(), "far");
    table("m_pTableFilesTable")->selectRow(0);
    EXPECT_EQ(visible(PointWidgets), PointWidgets);
    table("m_pTableFilesTable")->selectRow(1);
    EXPECT_EQ(steps(), before);
    // The 0 written directly must come out unchanged after the file was shown twice, which a
    // write-back of the interval field's value could alter.
    EXPECT_EQ(solver().getTableFileWriteInterval(1), 0);
}

TEST_F(CPelmoSolverDataDockFilesTest, DataTabSettingsOfTheCurrentFile)
{
    combo("m_pLogWriteToTerminalCB")->setCurrentIndex(0);
    EXPECT_FALSE(solver().getLogFileWriteToScreen(0));
    // False is the default, so it leaves no key; interval choice 0 below is treated alike.
    EXPECT_FALSE(solver().getSubParameterNameList("Log.0").contains("WriteToScreen"));
    combo("m_pLogWriteToTerminalCB")->setCurrentIndex(1);
    EXPECT_TRUE(solver().getLogFileWriteToScreen(0));
    combo("m_pLogWriteIntervalCB")->setCurrentIndex(2);
    EXPECT_EQ(solver().getLogFileWriteInterval(0), 2);
    combo("m_pLogWriteIntervalCB")->setCurrentIndex(0);
    EXPECT_EQ(solver().getParameterInt("Log.0.WriteInterval", -7), -7);

    widget<QSpinBox>("m_pOutputWriteIntervalE")->setValue(50);
    combo("m_pOutputPositionStampCB")->setCurrentIndex(0);
    combo("m_pOutputFileFormatCB")->setCurrentIndex(1);
    widget<QSpinBox>("m_pTableWriteIntervalE")->setValue(7);
    combo("m_pTableShapeCB")->setCurrentIndex(1);
    EXPECT_EQ(solver().getOutputFileWriteInterval(0), 50);
    EXPECT_EQ(solver().getOutputFilePositionStamp(0), 0);
    EXPECT_EQ(solver().getOutputFileType(0), 1);
    EXPECT_EQ(solver().getTableFileWriteInterval(0), 7);
    EXPECT_EQ(solver().getTableFileShape(0), 1);
}

TEST_F(CPelmoSolverDataDockFilesTest, ScopeDialogReplacesTheParameterLists)
{
    ASSERT_FALSE(solver().getOutputFileParameterList(0).isEmpty());
    // Cancel changes nothing.
    const qint64 before = steps();
    // Without a prepared answer the test prompt cancels, but it still records the call.
    click("m_pAddOutputParameterB");
    EXPECT_EQ(TestPrompt().lastCall().kind, "dialog");
    EXPECT_EQ(solver().getOutputFileParameterList(0), (QStringList{"velocity", "p"}));
    EXPECT_EQ(steps(), before);

    // The checked leaves come back; OK with every one unchecked empties both lists.
    QString title;
    // The callback runs in place of the user while the dialog is open. It visits group items and
    // leaves alike, and presses OK before it reads result(), which is set by accepting.
    TestPrompt().answerDialog([&title](QDialog* dialog) {
        title = dialog->windowTitle();
        auto* tree = dialog->findChild<QTreeWidget*>("m_pDataTree");
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            (*it)->setCheckState(0, Qt::Unchecked);
        dialog->findChild<QAbstractButton*>("m_pOKB")->click();
        return int(dialog->result());
    });
    click("m_pAddOutputParameterB");
    EXPECT_EQ(title, "Select Desired Data");
    // Names and scopes are two lists but are emptied in one step.
    EXPECT_EQ(steps(), before + 1);
    EXPECT_FALSE(solver().getSubParameterNameList("Output.0").contains("ParameterList"));
    EXPECT_TRUE(solver().getOutputFileScopeInfoList(0).isEmpty());
    EXPECT_EQ(table("m_pOutputParametersTable")->rowCount(), 0);

    // Without a current file the button asks nothing.
    solver().removeLogFile(0);
    m_pDock->SlotRefreshAll();
    const int calls = TestPrompt().calls().size();
    click("m_pAddLogParameterB");
    EXPECT_EQ(TestPrompt().calls().size(), calls);
}
