// The output, log and table file pages of the Corvu solver dock in the real
// main window: adding, removing and renaming files, the Data tabs, the
// parameter panes with the scope dialog, deletion and undo.

#include "modules/corvu/CCorvuWindowFixture.h"

#include "modules/corvu/dialogs/CCorvuScopeDialog.h"
#include "modules/corvu/docks/CCorvuSolverDataDock.h"
#include "ui/CWindowCommandTest.h"
#include "ui/widgets/CTableWidget.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "common/QtPrinters.h"

namespace
{
constexpr qint64 N = 999999;

class CCorvuSolverDataDockFilesTest : public CCorvuWindowFixture
{
protected:
    // The window with a Corvu simulation and its solver dock shown through "Solver..."; null on failure.
    CCorvuSolverDataDock* openDock()
    {
        if (!openWindow())
            return nullptr;
        QAction* solver = moduleAction("Solver...");
        if (!solver)
            return nullptr;
        solver->trigger();
        m_pDock = m_pWindow->findChild<CCorvuSolverDataDock*>();
        return m_pDock && m_pDock->isVisible() ? m_pDock : nullptr;
    }
    template <class T> T* widget(const char* name) const { return m_pDock->findChild<T*>(name); }
    CTableWidget* table(const char* name) const { return widget<CTableWidget>(name); }
    void click(const char* button) { widget<QPushButton>(button)->click(); }
    CCorvuSolver& solver() { return m_pSimulation->getSolver(); }
    qint64 undoCount() const { return m_pSimulation->getUndoCount(); }
    // Whether the solver pack holds a key of a single value.
    bool stored(const QString& key) { return solver().getParameterString(key, "<absent>") != "<absent>"; }
    // The column texts of a table, one string per row with cells joined by "|".
    static QStringList rows(const QTableWidget* table)
    {
        QStringList lines;
        for (int row = 0; row < table->rowCount(); ++row)
        {
            QStringList cells;
            for (int column = 0; column < table->columnCount(); ++column)
                cells << (table->item(row, column) ? table->item(row, column)->text() : QString());
            lines << cells.join('|');
        }
        return lines;
    }
    // Presses a key over a table, as the user does to delete its selected rows.
    static void press(QTableWidget* table, int key)
    {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(table, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(table, &up);
    }
    // Types a text into an edit as the user does and finishes (Return or leaving the edit).
    static void type(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        emit edit->textEdited(text);
        emit edit->editingFinished();
    }
    // Answers the next dialog: checks the leaves with the given names (first occurrence each) and presses OK.
    static void checkInScopeDialog(const QStringList& leaves)
    {
        TestPrompt().answerDialog([leaves](QDialog* dialog) {
            auto* tree = dialog->findChild<QTreeWidget*>("m_pDataTree");
            for (const QString& name : leaves)
            {
                QTreeWidgetItem* leaf = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive).value(0);
                if (!leaf)
                    return int(QDialog::Rejected);
                leaf->setCheckState(0, Qt::Checked);
                emit tree->itemClicked(leaf, 0);
            }
            dialog->findChild<QPushButton*>("m_pOKB")->click();
            return dialog->result();
        });
    }

    CCorvuSolverDataDock* m_pDock = nullptr;
};
}

TEST_F(CCorvuSolverDataDockFilesTest, LogParametersChosenDeletedAndUndone)
{
    ASSERT_TRUE(openDock());
    const qint64 block = addBlock()->getId();
    CTableWidget* logs = table("m_pLogFilesTable");
    CTableWidget* pane = table("m_pLogParametersTable");

    // The new simulation's log file goes; an added one takes id 0 and is selected.
    logs->setCurrentCell(0, 0);
    click("m_pRemoveLogFileB");
    ASSERT_EQ(solver().getLogFileCount(), 0);
    EXPECT_FALSE(widget<QTabWidget>("m_pLogTabWidget")->isEnabled());
    click("m_pAddLogFileB");
    ASSERT_EQ(solver().getLogFileId(0), 0);
    EXPECT_EQ(rows(logs), QStringList({"NONAME"}));
    EXPECT_EQ(logs->currentRow(), 0);

    // Two block parameters chosen in the scope dialog: stored with their scopes and shown.
    const qint64 before = undoCount();
    checkInScopeDialog({"cl", "cd"});
    click("m_pAddLogParameterB");
    EXPECT_EQ(TestPrompt().lastCall().kind, "dialog");
    EXPECT_EQ(solver().getParameterStringList("Log.0.ParameterList", {}), QStringList({"cd", "cl"}));
    EXPECT_EQ(solver().getLogFileScopeInfoList(0), QVector<IVector3D>({IVector3D(0, block, N), IVector3D(0, block, N)}));
    EXPECT_EQ(rows(pane), QStringList({"wing|cd|Drag force coefficient", "wing|cl|Lift force coefficient"}));
    EXPECT_EQ(undoCount(), before + 1);

    // Delete over a selected pane row removes exactly that parameter, as one step.
    pane->selectRow(1);
    press(pane, Qt::Key_Delete);
    EXPECT_EQ(solver().getLogFileParameterList(0), QStringList({"cd"}));
    EXPECT_EQ(rows(pane), QStringList({"wing|cd|Drag force coefficient"}));
    EXPECT_EQ(undoCount(), before + 2);

    // The window's Undo brings the row back, a second Undo empties the list.
    QAction* undo = windowAction(m_pWindow.get(), "Undo");
    ASSERT_TRUE(undo);
    undo->trigger();
    EXPECT_EQ(solver().getLogFileParameterList(0), QStringList({"cd", "cl"}));
    EXPECT_EQ(rows(pane).size(), 2);
    undo->trigger();
    EXPECT_TRUE(solver().getLogFileParameterList(0).isEmpty());
    EXPECT_EQ(solver().getParameterIntList("Log.0.ScopeInfoList", {-1}), QVector<long long>({-1}));
    EXPECT_EQ(pane->rowCount(), 0);
}

TEST_F(CCorvuSolverDataDockFilesTest, AddedFilesTakeTheNextIdAndDefaults)
{
    ASSERT_TRUE(openDock());
    CTableWidget* outputs = table("m_pOutputFilesTable");
    outputs->setCurrentCell(0, 0);
    click("m_pRemoveOutputFileB");
    ASSERT_EQ(solver().getOutputFileCount(), 0);

    click("m_pAddOutputFileB");
    EXPECT_EQ(solver().getOutputFileId(0), 0);
    EXPECT_EQ(rows(outputs), QStringList({"NONAME"}));
    EXPECT_EQ(outputs->currentRow(), 0);
    EXPECT_TRUE(widget<QTabWidget>("m_pOutputTabWidget")->isEnabled());
    EXPECT_EQ(widget<QSpinBox>("m_pOutputWriteIntervalE")->value(), 200);
    EXPECT_EQ(widget<QComboBox>("m_pOutputPositionStampCB")->currentText(), "Overwrite");
    EXPECT_EQ(widget<QComboBox>("m_pOutputFileFormatCB")->currentText(), "CGNS");

    click("m_pAddOutputFileB");
    click("m_pAddOutputFileB");
    EXPECT_EQ(outputs->currentRow(), 2);
    // Removing the last entry frees its id; removing another one does not.
    const struct
    {
        int removedRow;
        QVector<qint64> ids;
    } cases[] = {{2, {0, 1, 2}}, {1, {0, 2, 3}}};
    for (const auto& c : cases)
    {
        outputs->setCurrentCell(c.removedRow, 0);
        click("m_pRemoveOutputFileB");
        click("m_pAddOutputFileB");
        QVector<qint64> ids;
        for (qint64 row = 0; row < solver().getOutputFileCount(); ++row)
            ids << solver().getOutputFileId(row);
        EXPECT_EQ(ids, c.ids) << "removed row " << c.removedRow;
    }
}

TEST_F(CCorvuSolverDataDockFilesTest, RenameKeepsTheOldNameForRefusedTexts)
{
    ASSERT_TRUE(openDock());
    CTableWidget* outputs = table("m_pOutputFilesTable");
    ASSERT_EQ(rows(outputs), QStringList({"plot"}));
    const qint64 before = undoCount();
    for (const QString& refused : {QString(), QString("../x"), QString("a/b"), QString("a\nb"), QString("a\rb"),
                                   QString("plot")})
    {
        outputs->item(0, 0)->setText(refused);
        EXPECT_EQ(outputs->item(0, 0)->text(), "plot") << refused.toStdString();
        EXPECT_EQ(solver().getOutputFileName(0), "plot");
    }
    EXPECT_EQ(undoCount(), before);
    outputs->item(0, 0)->setText(" flow ");
    EXPECT_EQ(solver().getOutputFileName(0), " flow ");
    EXPECT_EQ(undoCount(), before + 1);
}

TEST_F(CCorvuSolverDataDockFilesTest, TableTypeAndPoints)
{
    ASSERT_TRUE(openDock());
    ASSERT_EQ(solver().getTableFileCount(), 1);
    auto* typeCB = widget<QComboBox>("m_pTableTypeCB");
    auto* x = widget<QLineEdit>("m_pStartingPointXE");
    auto* bcName = widget<QLineEdit>("m_pBCNameE");
    solver().setTableFileBCName(0, "Wall");

    type(x, "2.5");
    EXPECT_EQ(solver().getParameterDouble("Table.0.StartingPointX", 0), 2.5);
    EXPECT_TRUE(solver().getParameterBool("Table.0.ExistStartingPointX", false));

    // Each type shows the fields it needs; hidden fields keep their stored values.
    const struct
    {
        const char* type;
        bool points;
        bool name;
        const char* first;
        const char* second;
    } layouts[] = {{"bc", false, true, nullptr, nullptr},
                   {"plane.bc", true, true, "Point", "Normal"},
                   {"ray", true, false, "Starting Point", "End Point"}};
    for (const auto& layout : layouts)
    {
        typeCB->setCurrentText(layout.type);
        EXPECT_EQ(solver().getTableFileType(0), typeCB->currentIndex()) << layout.type;
        for (const char* name : {"m_pStartingPointXE", "m_pEndPointZE", "m_pTableXT", "m_pTableZT",
                                 "m_pStartingPointT", "m_pEndPointT"})
            EXPECT_EQ(!widget<QWidget>(name)->isHidden(), layout.points) << layout.type << " " << name;
        EXPECT_EQ(!widget<QWidget>("m_pBCNameT")->isHidden(), layout.name) << layout.type;
        EXPECT_EQ(!bcName->isHidden(), layout.name) << layout.type;
        if (layout.first)
        {
            EXPECT_EQ(widget<QLabel>("m_pStartingPointT")->text(), layout.first);
            EXPECT_EQ(widget<QLabel>("m_pEndPointT")->text(), layout.second);
        }
        EXPECT_EQ(solver().getTableFileStartingPointX(0), 2.5);
        EXPECT_EQ(solver().getTableFileBCName(0), "Wall");
    }

    // A text that is no number stores nothing; an emptied edit forgets the coordinate.
    const qint64 before = undoCount();
    for (const char* text : {"abc", "1e999", "nan"})
        type(x, text);
    EXPECT_EQ(undoCount(), before);
    EXPECT_EQ(solver().getTableFileStartingPointX(0), 2.5);
    type(x, "");
    EXPECT_FALSE(stored("Table.0.StartingPointX"));
    EXPECT_FALSE(stored("Table.0.ExistStartingPointX"));

    // A name with a line break is refused; others are stored unchanged.
    type(bcName, "Wall\n-bc x");
    EXPECT_EQ(solver().getTableFileBCName(0), "Wall");
    type(bcName, " inlet");
    EXPECT_EQ(solver().getTableFileBCName(0), " inlet");

    // Refilling shows a coordinate never given as empty, a given one as a number, and adds no step.
    type(widget<QLineEdit>("m_pEndPointYE"), "0.1");
    const qint64 steps = undoCount();
    m_pDock->refreshTableFileData();
    EXPECT_EQ(x->text(), "");
    EXPECT_EQ(widget<QLineEdit>("m_pEndPointYE")->text(), "0.1");
    EXPECT_EQ(widget<QLineEdit>("m_pEndPointXE")->text(), "");
    EXPECT_EQ(bcName->text(), " inlet");
    EXPECT_EQ(undoCount(), steps);
}

TEST_F(CCorvuSolverDataDockFilesTest, LogSettingsAndViewingWritesNothing)
{
    ASSERT_TRUE(openDock());
    auto* screen = widget<QComboBox>("m_pLogWriteToTerminalCB");
    auto* interval = widget<QComboBox>("m_pLogWriteIntervalCB");
    ASSERT_TRUE(solver().getLogFileWriteToScreen(0));
    screen->setCurrentText("No");
    EXPECT_FALSE(stored("Log.0.WriteToScreen"));
    screen->setCurrentText("Yes");
    EXPECT_TRUE(solver().getParameterBool("Log.0.WriteToScreen", false));
    interval->setCurrentText("Pos");
    EXPECT_EQ(solver().getLogFileWriteInterval(0), 2);
    interval->setCurrentText("Iteration");
    EXPECT_FALSE(stored("Log.0.WriteInterval"));

    // An output entry whose interval lies below the spin box's range, shown after another one.
    m_pSimulation->startAction();
    solver().setOutputFileWriteInterval(solver().addOutputFile(), 0);
    m_pSimulation->endAction(false);
    m_pDock->updateData();
    CTableWidget* outputs = table("m_pOutputFilesTable");
    const qint64 before = undoCount();
    for (int row : {1, 0, 1})
        outputs->setCurrentCell(row, 0);
    EXPECT_EQ(solver().getOutputFileWriteInterval(1), 0);
    EXPECT_EQ(undoCount(), before);

    // Binding a simulation whose first entry holds 0, while the spin box shows 200.
    menuAction(topMenu(m_pWindow.get(), "File"), "Corvu")->trigger();
    auto* other = dynamic_cast<CCorvuSimulation*>(SimulationManager()->getSimulation(
        SimulationManager()->getSimulationIdList().value(1, -1)));
    ASSERT_TRUE(other);
    m_pDock->setSimulationId(m_nSimulationId);
    ASSERT_EQ(widget<QSpinBox>("m_pOutputWriteIntervalE")->value(), 200);
    other->getSolver().setOutputFileWriteInterval(0, 0);
    m_pDock->setSimulationId(other->getId());
    EXPECT_EQ(other->getSolver().getParameterInt("Output.0.WriteInterval", 200), 0);
    EXPECT_EQ(other->getUndoCount(), 0);
}

TEST_F(CCorvuSolverDataDockFilesTest, PaneRowsStandForTheParametersTheyShow)
{
    ASSERT_TRUE(openDock());
    const qint64 wing = addBlock()->getId();
    // The first parameter names a block that no longer exists, the last one a name out of the vocabulary.
    solver().setLogFileParameterList(0, {"cl", "cd", "iter", "nothing"});
    solver().setLogFileScopeInfoList(0, {IVector3D(0, wing + 100, N), IVector3D(0, wing, N), IVector3D(2, N, N),
                                         IVector3D(2, N, N)});
    // A table file's parameters are looked up in the plot vocabulary.
    solver().setTableFileParameterList(0, {"Ts", "iter"});
    solver().setTableFileScopeInfoList(0, {IVector3D(3, N, N), IVector3D(2, N, N)});
    m_pDock->updateData();
    CTableWidget* pane = table("m_pLogParametersTable");
    EXPECT_EQ(rows(pane), QStringList({"wing|cd|Drag force coefficient", "Solver|iter|Iteration"}));
    EXPECT_EQ(rows(table("m_pTableParametersTable")), QStringList({"Ablation Energy Eq System|Ts|Solid temperature"}));

    pane->selectRow(0);
    const qint64 before = undoCount();
    press(pane, Qt::Key_Delete);
    EXPECT_EQ(solver().getLogFileParameterList(0), QStringList({"cl", "iter", "nothing"}));
    EXPECT_EQ(solver().getLogFileScopeInfoList(0),
              QVector<IVector3D>({IVector3D(0, wing + 100, N), IVector3D(2, N, N), IVector3D(2, N, N)}));
    EXPECT_EQ(undoCount(), before + 1);

    // Lists of unequal length pair up to the shorter one.
    solver().setLogFileScopeInfoList(0, {IVector3D(2, N, N), IVector3D(2, N, N)});
    m_pDock->refreshLogFileParameters();
    EXPECT_EQ(rows(pane), QStringList({"Solver|iter|Iteration"}));
    pane->selectAll();
    press(pane, Qt::Key_Delete);
    EXPECT_EQ(solver().getLogFileParameterList(0), QStringList({"cl", "nothing"}));

    // With no current log file, deleting a pane row changes nothing and makes no step.
    solver().setLogFileScopeInfoList(0, {IVector3D(2, N, N), IVector3D(2, N, N)});
    table("m_pLogFilesTable")->setCurrentCell(-1, -1);
    const qint64 steps = undoCount();
    QTableWidgetItem stray("x");
    stray.setData(Qt::UserRole, 0);
    m_pDock->SlotDeleteItem({&stray}, CorvuSolverTableLogParameters);
    EXPECT_EQ(solver().getLogFileParameterList(0), QStringList({"cl", "nothing"}));
    EXPECT_EQ(undoCount(), steps);
}

TEST_F(CCorvuSolverDataDockFilesTest, DeletingLogFilesIsOneStep)
{
    ASSERT_TRUE(openDock());
    click("m_pAddLogFileB");
    click("m_pAddLogFileB");
    CTableWidget* logs = table("m_pLogFilesTable");
    ASSERT_EQ(logs->rowCount(), 3);
    const qint64 before = undoCount();
    logs->clearSelection();
    logs->item(0, 0)->setSelected(true);
    logs->item(2, 0)->setSelected(true);
    press(logs, Qt::Key_Delete);
    EXPECT_EQ(rows(logs), QStringList({"NONAME"}));
    EXPECT_EQ(solver().getLogFileId(0), 1);
    EXPECT_EQ(undoCount(), before + 1);
    windowAction(m_pWindow.get(), "Undo")->trigger();
    EXPECT_EQ(rows(logs), QStringList({"convergence", "NONAME", "NONAME"}));
}

TEST_F(CCorvuSolverDataDockFilesTest, ScopeDialogResultStoredOrCancelled)
{
    ASSERT_TRUE(openDock());
    addBlock();
    CTableWidget* outputs = table("m_pOutputFilesTable");
    outputs->setCurrentCell(0, 0);
    checkInScopeDialog({"rank", "Ts"});
    click("m_pAddOutputParameterB");
    EXPECT_EQ(solver().getOutputFileParameterList(0), QStringList({"Ts", "rank"}));
    EXPECT_EQ(solver().getParameterIntList("Output.0.ScopeInfoList", {}),
              QVector<long long>({3, N, N, 2, N, N}));

    // A file that holds them in the tree's order: OK keeps that order, however often, and makes no step.
    solver().setOutputFileParameterList(0, {"rank", "Ts"});
    solver().setOutputFileScopeInfoList(0, {IVector3D(2, N, N), IVector3D(3, N, N)});
    const qint64 before = undoCount();
    for (int round = 0; round < 2; ++round) {
        checkInScopeDialog({});
        click("m_pAddOutputParameterB");
        EXPECT_EQ(solver().getOutputFileParameterList(0), QStringList({"rank", "Ts"}));
        EXPECT_EQ(solver().getParameterIntList("Output.0.ScopeInfoList", {}), QVector<long long>({2, N, N, 3, N, N}));
    }
    EXPECT_EQ(undoCount(), before);

    // Cancel changes nothing; OK with nothing checked removes both keys.
    TestPrompt().answerDialog([](QDialog* dialog) {
        dialog->findChild<QPushButton*>("m_pCancelB")->click();
        return dialog->result();
    });
    click("m_pAddOutputParameterB");
    EXPECT_EQ(solver().getOutputFileParameterList(0).size(), 2);
    EXPECT_EQ(undoCount(), before);
    TestPrompt().answerDialog([](QDialog* dialog) {
        auto* tree = dialog->findChild<QTreeWidget*>("m_pDataTree");
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            (*it)->setCheckState(0, Qt::Unchecked);
        dialog->findChild<QPushButton*>("m_pOKB")->click();
        return dialog->result();
    });
    click("m_pAddOutputParameterB");
    EXPECT_EQ(solver().getParameterStringList("Output.0.ParameterList", {"absent"}), QStringList({"absent"}));
    EXPECT_EQ(solver().getParameterIntList("Output.0.ScopeInfoList", {-1}), QVector<long long>({-1}));

    // Without a current file the button asks nothing.
    outputs->setCurrentCell(-1, -1);
    const int calls = TestPrompt().calls().size();
    click("m_pAddOutputParameterB");
    EXPECT_EQ(TestPrompt().calls().size(), calls);
}

TEST_F(CCorvuSolverDataDockFilesTest, BindingRefillsTheComponentTable)
{
    ASSERT_TRUE(openDock());
    m_pSimulation->startAction();
    for (const QStringList& texts : {QStringList({"1", "2"}), QStringList({"3"})})
        solver().setAblationFileParameterList(solver().addAblationFile(), texts);
    m_pSimulation->endAction(false);
    m_pDock->updateData();
    const QStringList components = rows(table("m_pAblationFilesTable"));
    ASSERT_EQ(components.size(), 2);
    EXPECT_EQ(components.at(0).section('|', 0, 2), "1|2|");
    EXPECT_EQ(components.at(1).section('|', 0, 1), "3|");

    menuAction(topMenu(m_pWindow.get(), "File"), "Corvu")->trigger();
    const qint64 other = SimulationManager()->getSimulationIdList().value(1, -1);
    m_pDock->setSimulationId(m_nSimulationId);
    ASSERT_EQ(table("m_pAblationFilesTable")->rowCount(), 2);
    m_pDock->setSimulationId(other);
    EXPECT_EQ(table("m_pAblationFilesTable")->rowCount(), 0);
}

TEST_F(CCorvuSolverDataDockFilesTest, DeletedBlockLeavesTheLogPane)
{
    ASSERT_TRUE(openDock());
    const qint64 wing = addBlock()->getId();
    solver().setLogFileParameterList(0, {"cl", "iter"});
    solver().setLogFileScopeInfoList(0, {IVector3D(0, wing, N), IVector3D(2, N, N)});
    m_pDock->updateData();
    ASSERT_EQ(table("m_pLogParametersTable")->rowCount(), 2);

    m_pSimulation->startAction();
    m_pSimulation->removeItem(wing, 0);
    m_pSimulation->endAction(false);
    QCoreApplication::processEvents();
    EXPECT_EQ(rows(table("m_pLogParametersTable")), QStringList({"Solver|iter|Iteration"}));
}
