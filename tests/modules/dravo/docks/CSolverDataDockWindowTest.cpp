// The solver-settings dock in the running program: opened from the
// Simulation menu in the main window, and alone in batch command 1; every
// page shows whole at the dock's narrowest width, and the disabled gas table
// keeps its first row readable in every theme; an undo made with the cursor in
// one of its fields stays undone; a number typed into a spin box is one undo
// step, taken when the field is left, or before a command given by its key or
// a tool button, and undone and redone by the keys pressed in the field;
// after a close, a new simulation and an open the dock shows the simulation
// it edits, as its input file writes it; a file renamed with a blank stays one
// word of the input file.

#include "modules/dravo/CDravoDockWindowFixture.h"

#include "common/PixelContrast.h"
#include "framework/CPreferences.h"

#include "framework/CItem.h"
#include "framework/CWidgetManager.h"
#include "modules/dravo/docks/CSolverDataDock.h"
#include "modules/dravo/module/CDravoModule.h"

#include "ui/panel/CDragData.h"
#include "ui/widgets/CTabWidget.h"
#include "ui/widgets/CTableWidget.h"

#include <QAbstractButton>
#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QMimeData>
#include <QPushButton>
#include <QTabWidget>
#include <QComboBox>
#include <QDialog>
#include <QSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QThread>
#include <QTimer>
#include <QToolBar>
#include <QToolBox>
#include <QToolButton>

#include <iterator>
#include <vector>

namespace
{
class CSolverDataDockWindowTest : public CDravoDockWindowFixture
{
protected:
    // A new Dravo simulation and the dock that "Solver..." opened for it; false without them.
    bool openDock(CDravoSimulation** simulation, CSolverDataDock** dock)
    {
        *simulation = newSimulation();
        *dock = findDock<CSolverDataDock>();
        return *simulation && *dock && trigger("Solver...") && (*dock)->isVisible();
    }
    // The same, at the page of the dock's tool box, with the window active for typing.
    bool openDockAt(const char* page, CDravoSimulation** simulation, CSolverDataDock** dock)
    {
        if (!openDock(simulation, dock))
            return false;
        auto* toolBox = (*dock)->findChild<QToolBox*>("m_pToolBox");
        QWidget* widget = (*dock)->findChild<QWidget*>(page);
        if (!toolBox || !widget)
            return false;
        toolBox->setCurrentWidget(widget);
        QApplication::setActiveWindow(m_pWindow.get());
        return true;
    }
    // Lets the layouts follow a change.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
};
} // namespace

TEST_F(CSolverDataDockWindowTest, SolverActionShowsTheBoundDockAndItsSwitchAndCloseWork)
{
    if (!showWindow())
        GTEST_SKIP() << "no display";
    CDravoSimulation* simulation = newSimulation();
    ASSERT_TRUE(simulation);
    const qint64 undo = undoCount(simulation);
    auto* dock = findDock<CSolverDataDock>();
    ASSERT_TRUE(dock);
    EXPECT_FALSE(dock->isVisible());

    ASSERT_TRUE(trigger("Solver..."));
    EXPECT_TRUE(dock->isVisible());
    EXPECT_EQ(dock->getSimulationId(), simulation->getId());
    EXPECT_EQ(dock->findChild<QToolBox*>("m_pToolBox")->count(), 13);
    EXPECT_EQ(m_pWindow->dockWidgetArea(dock), Qt::RightDockWidgetArea);
    EXPECT_EQ(undoCount(simulation), undo);

    // The switch sits on the Numerical Scheme page: open it, then click.
    dock->findChild<QToolBox*>("m_pToolBox")->setCurrentIndex(2);
    auto* advanced = dock->findChild<QAbstractButton*>("m_pAdvanceNumericalCB");
    ASSERT_TRUE(advanced);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
    QTest::mouseClick(advanced, Qt::LeftButton);
    EXPECT_TRUE(simulation->getParameterBool("AdvanceButton.1", false));
    EXPECT_EQ(dock->findChild<QLabel*>("m_pAdvanceNumericalLabel")->text(), "On");
    EXPECT_EQ(undoCount(simulation), undo);

    QTest::mouseClick(dock->findChild<QAbstractButton*>("m_pCloseB"), Qt::LeftButton);
    EXPECT_FALSE(dock->isVisible());
    EXPECT_EQ(dock->getSimulationId(), -1);
}

TEST_F(CSolverDataDockWindowTest, BatchCommandOneRunsTheDockAloneUntilClose)
{
    // The command's file: a saved Dravo simulation.
    const QString file = m_Folder.filePath("case.tavlo");
    {
        auto* simulation = new CDravoSimulation;
        const qint64 id = SimulationManager()->addSimulation(simulation, 1);
        ASSERT_TRUE(CDravoModule().startSaveSimulation(file, id));
        SimulationManager()->removeSimulation(id, 1);
    }
    auto* module = dynamic_cast<CDravoModule*>(ModuleManager()->getModule(qint64(ModuleTypeDravo)));
    ASSERT_TRUE(module);
    CSolverDataDock* dock = nullptr;
    for (QDockWidget* candidate : module->getDockWidgetList())
        if (auto* found = dynamic_cast<CSolverDataDock*>(candidate))
            dock = found;
    ASSERT_TRUE(dock);

    bool checked = false;
    QTimer inside;
    inside.setSingleShot(true);
    QObject::connect(&inside, &QTimer::timeout, [&] {
        if (QThread::currentThread()->loopLevel() == 0) {
            inside.start(0);
            return;
        }
        EXPECT_TRUE(dock->isVisible());
        EXPECT_TRUE(dock->isFloating());
        EXPECT_TRUE(dock->getIsBatchMode());
        EXPECT_EQ(dock->findChild<QToolBox*>("m_pToolBox")->count(), 11);
        EXPECT_TRUE(dock->findChild<QWidget*>("m_pComponentsTable")->isHidden());
        ISimulation* bound = SimulationManager()->getSimulation(dock->getSimulationId());
        EXPECT_TRUE(bound && bound->getModuleType() == ModuleTypeDravo);
        checked = true;
        dock->findChild<QAbstractButton*>("m_pCloseB")->click();
    });
    inside.start(0);

    QList<QByteArray> bytes{"tavlo", "Dravo", "1", file.toUtf8()};
    std::vector<char*> argv;
    for (QByteArray& b : bytes)
        argv.push_back(b.data());
    const int result = module->startWithArguments(*qApp, int(argv.size()), argv.data());
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(checked);
    EXPECT_FALSE(dock->isVisible());
}

TEST_F(CSolverDataDockWindowTest, ExecutionAndNumericalEditsReachTheFileAndUndo)
{
    if (!showWindow())
        GTEST_SKIP() << "no display";
    CDravoSimulation* simulation = nullptr;
    CSolverDataDock* dock = nullptr;
    ASSERT_TRUE(openDock(&simulation, &dock));

    dock->findChild<QSpinBox*>("m_pLoadThreadsE")->setValue(8);
    const QStringList lines = readFile(exportInputFile("threads") + "_solver").split('\n');
    EXPECT_TRUE(lines.contains("-sim load.threads 8"));

    auto* method = dock->findChild<QComboBox*>("m_pMethodCB");
    method->setCurrentIndex(method->findText("Explicit"));
    EXPECT_EQ(simulation->getSolver().getNumericalMethod(), MethodExplicit);
    ASSERT_TRUE(trigger("Undo"));
    EXPECT_EQ(simulation->getSolver().getNumericalMethod(), MethodImplicit);
    EXPECT_EQ(method->currentText(), "Implicit");
    auto* schemes = dock->findChild<QComboBox*>("m_pNumericalSchemeCB");
    QStringList texts;
    for (int i = 0; i < schemes->count(); ++i)
        texts << schemes->itemText(i);
    EXPECT_EQ(texts, QStringList({"LGS", "PGS", "ADI", "DDADI", "DDADII"}));
}

TEST_F(CSolverDataDockWindowTest, RenamedFilesWithBlanksAreOneWordEachInTheFile)
{
    if (!showWindow())
        GTEST_SKIP() << "no display";
    CDravoSimulation* simulation = nullptr;
    CSolverDataDock* dock = nullptr;
    ASSERT_TRUE(openDock(&simulation, &dock));

    dock->findChild<CTableWidget*>("m_pOutputFilesTable")->item(0, 0)->setText("my plot");
    dock->findChild<CTableWidget*>("m_pLogFileTable")->item(0, 0)->setText("my log");
    EXPECT_EQ(simulation->getSolver().getOutputFileName(0), "my plot");
    EXPECT_EQ(simulation->getSolver().getLogFileName(0), "my log");
    const QStringList lines = readFile(exportInputFile("names") + "_geometry").split('\n');
    EXPECT_TRUE(lines.contains("-p3d my?plot cell  TAVLO.ERR combined.fn")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("-log my?log per.iter")) << lines.join('\n').toStdString();
}

TEST_F(CSolverDataDockWindowTest, PickedReferencePointIsOneUndoableStep)
{
    if (!showWindow())
        GTEST_SKIP() << "no display";
    CDravoSimulation* simulation = nullptr;
    CSolverDataDock* dock = nullptr;
    ASSERT_TRUE(openDock(&simulation, &dock));
    dock->findChild<QToolBox*>("m_pToolBox")->setCurrentIndex(11);
    QTest::mouseClick(dock->findChild<QAbstractButton*>("m_pRefPointB"), Qt::LeftButton);
    EXPECT_EQ(m_pWindow->getMouseClickReceiver(), dock);

    const qint64 undo = undoCount(simulation);
    m_pWindow->SlotPointSelected(DVector3D(0.5, 2, 1e-7), IVector3D());
    auto* field = dock->findChild<QLineEdit*>("m_pRefPointE");
    EXPECT_EQ(field->text(), "0.5 2 1e-07");
    const DVector3D point = simulation->getSolver().getReferenceRefPoint();
    EXPECT_EQ(point.x, 0.5);
    EXPECT_EQ(point.y, 2);
    EXPECT_EQ(point.z, 1e-7);
    EXPECT_EQ(undoCount(simulation), undo + 1);
    EXPECT_EQ(m_pWindow->getMouseClickReceiver(), nullptr);

    ASSERT_TRUE(trigger("Undo"));
    EXPECT_EQ(field->text(), "");
    EXPECT_FALSE(simulation->getSolver().getDVector3DParameterNameList("Reference").contains("RefPoint"));
}

TEST_F(CSolverDataDockWindowTest, DroppedZoneBecomesAnOutputScopeInTheFileAndDeleteUndoes)
{
    if (!showWindow())
        GTEST_SKIP() << "no display";
    CDravoSimulation* simulation = newSimulation();
    ASSERT_TRUE(simulation);
    simulation->createItem(ItemTypeZone, 0, false, -1, 21, 0);
    CItem* zone = simulation->getItem(21, -1);
    ASSERT_TRUE(zone);
    zone->setName("wing", 0);
    zone->setGridDimension(IVector3D(3, 3, 3));
    ASSERT_TRUE(trigger("Solver..."));
    auto* dock = findDock<CSolverDataDock>();
    ASSERT_TRUE(dock);
    auto* files = dock->findChild<CTableWidget*>("m_pOutputFilesTable");
    files->selectRow(1);
    ASSERT_EQ(files->item(1, 0)->text(), "global_n");

    // The items panel's layout for the zone, handed over as the table does for a local drop.
    SSelectionDragData data;
    data.source = CDragData::SourceItemPanel;
    data.viewId = m_pWindow->getActiveViewId();
    data.simulationId = simulation->getId();
    data.itemIds = {21};
    data.masks = {zone->getMask()};
    data.selectableIds = {-1};
    std::unique_ptr<QMimeData> mime(CDragData::createSelectionMimeData(data));
    TestPrompt().answerDialog([](QDialog* dialog) {
        dialog->findChild<QPushButton*>("m_pOKB")->click();
        return dialog->result();
    });
    dock->handleMimeData(6, mime.get());
    auto* scopes = dock->findChild<CTableWidget*>("m_pOutputScopeTable");
    ASSERT_EQ(scopes->rowCount(), 2);
    EXPECT_EQ(scopes->item(1, 0)->text(), "wing");
    EXPECT_FALSE(scopes->item(1, 0)->icon().isNull());

    const QString geometry = readFile(exportInputFile("scopes") + "_geometry");
    EXPECT_TRUE(geometry.contains("global_n")) << geometry.toStdString();
    EXPECT_TRUE(geometry.contains("wing")) << geometry.toStdString();

    const qint64 undo = undoCount(simulation);
    dock->findChild<QToolBox*>("m_pToolBox")->setCurrentIndex(9);
    dock->findChild<QTabWidget*>("m_pOutputTabWidget")->setCurrentIndex(2);
    scopes->selectRow(1);
    scopes->setFocus();
    QTest::keyClick(scopes, Qt::Key_Delete);
    EXPECT_EQ(scopes->rowCount(), 1);
    EXPECT_EQ(simulation->getSolver().getOutputFileDataCount(1), 1);
    EXPECT_EQ(undoCount(simulation), undo + 1);
    ASSERT_TRUE(trigger("Undo"));
    EXPECT_EQ(simulation->getSolver().getOutputFileDataCount(1), 2);
    // The refresh after the undo shows the first file again; the second one has its scope back.
    files->selectRow(1);
    EXPECT_EQ(scopes->rowCount(), 2);
    EXPECT_EQ(scopes->item(1, 0)->text(), "wing");
}

TEST_F(CSolverDataDockWindowTest, EveryPageShowsWholeAtTheDocksNarrowestWidth)
{
    // A window wide enough for the dock's share of it to hold the widest page.
    if (!showWindow(1920, 1000))
        GTEST_SKIP() << "no display";
    CDravoSimulation* simulation = nullptr;
    CSolverDataDock* dock = nullptr;
    ASSERT_TRUE(openDock(&simulation, &dock));
    auto* box = dock->findChild<QToolBox*>("m_pToolBox");
    ASSERT_TRUE(box);
    // The window gives the dock no more than its minimum width.
    m_pWindow->resizeDocks({dock}, {1}, Qt::Horizontal);
    settle();
    EXPECT_EQ(dock->width(), dock->minimumSizeHint().width());
    for (int index = 0; index < box->count(); ++index)
    {
        box->setCurrentIndex(index);
        settle();
        const std::string title = box->itemText(index).toStdString();
        QWidget* page = box->widget(index);
        EXPECT_GE(page->width(), page->minimumSizeHint().width()) << title;
        for (const QScrollArea* area : dock->findChildren<QScrollArea*>())
        {
            if (area->isVisible())
                EXPECT_FALSE(area->horizontalScrollBar()->isVisible())
                    << title << " " << area->objectName().toStdString() << " area " << area->width() << " min "
                    << area->minimumWidth() << " viewport " << area->viewport()->width() << " content "
                    << area->widget()->width() << " hint " << area->widget()->minimumSizeHint().width() << " vbar "
                    << area->verticalScrollBar()->isVisible();
        }
        // No choice box is cut at its side (the Flow Condition page's were).
        for (const QComboBox* choice : page->findChildren<QComboBox*>())
        {
            if (choice->isVisible())
                EXPECT_GE(choice->width(), choice->minimumSizeHint().width())
                    << title << " " << choice->objectName().toStdString();
        }
    }
}

TEST_F(CSolverDataDockWindowTest, TheDisabledGasTableShowsItsInertRowReadablyInEveryTheme)
{
    if (!showWindow())
        GTEST_SKIP() << "no display";
    CDravoSimulation* simulation = nullptr;
    CSolverDataDock* dock = nullptr;
    ASSERT_TRUE(openDock(&simulation, &dock));
    dock->findChild<QToolBox*>("m_pToolBox")->setCurrentWidget(dock->findChild<QWidget*>("m_pChemistry"));
    auto* table = dock->findChild<CTableWidget*>("m_pComponentsTable");
    ASSERT_TRUE(table);
    // Without the multiple-component model the table is disabled; N2 is the inert component.
    EXPECT_FALSE(table->isEnabled());
    ASSERT_GE(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, 0)->text(), "N2");
    EXPECT_EQ(table->item(0, 1)->text(), "Inert");

    for (qint64 theme = 0; theme < 4; ++theme)
    {
        Preferences()->setParameter("GUI.Theme", theme, 0LL);
        m_pWindow->updateStyleSheet();
        settle();
        const QImage picture = table->viewport()->grab().toImage();
        for (int column = 0; column < 2; ++column)
        {
            // The cell without its grid lines.
            const QRect cell = table->visualItemRect(table->item(0, column)).adjusted(2, 2, -2, -2);
            EXPECT_GE(textContrast(picture, cell), 4.5) << "theme " << theme << ", column " << column;
        }
    }
}

TEST_F(CSolverDataDockWindowTest, UndoWithTheCursorInAFieldIsNotWrittenBackWhenTheFocusMoves)
{
    if (!showWindow())
        GTEST_SKIP() << "no display";
    CDravoSimulation* simulation = nullptr;
    CSolverDataDock* dock = nullptr;
    ASSERT_TRUE(openDockAt("m_pFlowCondition", &simulation, &dock));
    auto* temperature = dock->findChild<QLineEdit*>("m_pTemperatureE");
    ASSERT_TRUE(temperature);
    const double before = simulation->getSolver().getParameterDouble("Flow.Temperature", 288.0);
    const qint64 steps = undoCount(simulation);

    // The user types 555 and presses Return; the cursor stays in the field.
    temperature->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(temperature->hasFocus());
    QTest::keyClick(temperature, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(temperature, "555");
    QTest::keyClick(temperature, Qt::Key_Return);
    EXPECT_EQ(simulation->getSolver().getParameterDouble("Flow.Temperature", 288.0), 555.0);
    EXPECT_EQ(undoCount(simulation), steps + 1);

    // Edit > Undo; a question box takes the focus while the undo runs, before the docks refresh.
    QAction* redo = action("Redo");
    ASSERT_TRUE(redo);
    QWidget question;
    question.setWindowTitle("Question");
    auto* answer = new QLineEdit(&question);
    bool asked = false;
    const QMetaObject::Connection asking = QObject::connect(redo, &QAction::changed, [&] {
        if (asked || !redo->isEnabled())
            return;
        asked = true;
        question.show();
        QApplication::setActiveWindow(&question);
        answer->setFocus(Qt::ActiveWindowFocusReason);
    });
    ASSERT_TRUE(trigger("Undo"));
    QObject::disconnect(asking);
    EXPECT_TRUE(asked);
    EXPECT_FALSE(temperature->hasFocus());

    // The model and the field show the undone value, and Redo takes the edit back.
    EXPECT_EQ(simulation->getSolver().getParameterDouble("Flow.Temperature", 288.0), before);
    EXPECT_EQ(temperature->text(), QString::number(before, 'g', 6));
    EXPECT_EQ(undoCount(simulation), steps);
    EXPECT_TRUE(redo->isEnabled());

    // Back in the field and out again: the refreshed text is not written either.
    question.hide();
    QApplication::setActiveWindow(m_pWindow.get());
    temperature->setFocus(Qt::MouseFocusReason);
    dock->findChild<QLineEdit*>("m_pPressureE")->setFocus(Qt::MouseFocusReason);
    EXPECT_TRUE(redo->isEnabled());
    EXPECT_EQ(undoCount(simulation), steps);

    ASSERT_TRUE(trigger("Redo"));
    EXPECT_EQ(simulation->getSolver().getParameterDouble("Flow.Temperature", 288.0), 555.0);
    EXPECT_EQ(temperature->text(), QString("555"));
}

TEST_F(CSolverDataDockWindowTest, ANumberTypedIntoASpinBoxIsOneUndoStep)
{
    if (!showWindow())
        GTEST_SKIP() << "no display";
    CDravoSimulation* simulation = nullptr;
    CSolverDataDock* dock = nullptr;
    ASSERT_TRUE(openDockAt("m_pStepsIterations", &simulation, &dock));
    const CSolver& solver = simulation->getSolver();

    // Steps && Iterations: the field, its key and default, how the user leaves it, the file's line.
    const struct
    {
        const char* field;
        const char* key;
        qint64 initial;
        Qt::Key leave;
        const char* line;
    } cases[] = {{"m_pIterationsE", "Steps.Iterations", 500, Qt::Key_Tab, "-solve iters 1234"},
                 {"m_pSaveEveryE", "Steps.SaveEvery", 100, Qt::Key_Return, "-sim save.overwrite 1234 ./restart/"}};
    for (const auto& c : cases)
    {
        auto* box = dock->findChild<QSpinBox*>(c.field);
        ASSERT_TRUE(box) << c.field;
        const qint64 steps = undoCount(simulation);
        box->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(box->hasFocus()) << c.field;
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, "1234");
        // Nothing is written while the user types.
        EXPECT_EQ(solver.getParameterInt(c.key, c.initial), c.initial) << c.field;
        EXPECT_EQ(undoCount(simulation), steps) << c.field;
        QTest::keyClick(box, c.leave);
        EXPECT_EQ(solver.getParameterInt(c.key, c.initial), 1234) << c.field;
        EXPECT_EQ(undoCount(simulation), steps + 1) << c.field;
        const QStringList lines = readFile(exportInputFile(c.field) + "_solver").split('\n');
        EXPECT_TRUE(lines.contains(c.line)) << c.field;

        // Undo gives the old value back in one step, Redo the typed one.
        ASSERT_TRUE(trigger("Undo"));
        EXPECT_EQ(solver.getParameterInt(c.key, c.initial), c.initial) << c.field;
        EXPECT_EQ(box->value(), c.initial) << c.field;
        EXPECT_EQ(undoCount(simulation), steps) << c.field;
        ASSERT_TRUE(trigger("Redo"));
        EXPECT_EQ(solver.getParameterInt(c.key, c.initial), 1234) << c.field;
        EXPECT_EQ(box->value(), 1234) << c.field;

        // An arrow step writes at once, as one step of its own.
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(box, Qt::Key_Up);
        EXPECT_EQ(solver.getParameterInt(c.key, c.initial), 1235) << c.field;
        EXPECT_EQ(undoCount(simulation), steps + 2) << c.field;
    }
}

TEST_F(CSolverDataDockWindowTest, ANumberTypedAndNotLeftIsWrittenBeforeACommandActs)
{
    if (!showWindow())
        GTEST_SKIP() << "no display";
    CDravoSimulation* simulation = nullptr;
    CSolverDataDock* dock = nullptr;
    ASSERT_TRUE(openDockAt("m_pStepsIterations", &simulation, &dock));
    const CSolver& solver = simulation->getSolver();
    auto* box = dock->findChild<QSpinBox*>("m_pIterationsE");
    ASSERT_TRUE(box);
    const auto typeIterations = [box](const char* text) {
        box->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, text);
    };

    // Ctrl+S with the cursor still in the field: the saved file holds what the field shows.
    const QString file = m_Folder.filePath("typed.tavlo");
    typeIterations("1234");
    TestPrompt().answer(file);
    QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_TRUE(box->hasFocus());
    EXPECT_EQ(solver.getParameterInt("Steps.Iterations", 500), 1234);
    const qint64 saved =
        ModuleManager()->getModule(qint64(ModuleTypeDravo))->startOpenSimulation(file, m_pWindow->getActiveViewId());
    auto* reopened = dynamic_cast<CDravoSimulation*>(SimulationManager()->getSimulation(saved));
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->getSolver().getParameterInt("Steps.Iterations", 500), 1234);
    SimulationManager()->removeSimulation(saved, m_pWindow->getActiveViewId());
    m_pWindow->SlotActiveSimulationChanged();

    // The Start Run tool button takes no focus: the run dialog opens on the typed number.
    // The Run tool bar on a row of its own, so that its buttons show.
    QAction* start = action("Start Run...");
    QToolButton* startButton = nullptr;
    for (QToolBar* bar : m_pWindow->findChildren<QToolBar*>())
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(start))) {
            startButton = button;
            m_pWindow->addToolBarBreak(Qt::TopToolBarArea);
            m_pWindow->addToolBar(Qt::TopToolBarArea, bar);
        }
    settle();
    ASSERT_TRUE(startButton);
    ASSERT_TRUE(startButton->isVisible() && startButton->isEnabled());
    ASSERT_TRUE(dock->isVisible());
    typeIterations("4321");
    qint64 seen = -1;
    TestPrompt().answerDialog([&](QDialog*) {
        seen = solver.getParameterInt("Steps.Iterations", 500);
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(startButton, Qt::LeftButton);
    EXPECT_EQ(seen, 4321);
    EXPECT_TRUE(box->hasFocus());
    const QStringList lines = readFile(exportInputFile("started") + "_solver").split('\n');
    EXPECT_TRUE(lines.contains("-solve iters 4321"));

    // Ctrl+Z and Ctrl+Y in the field: the typed number is one step, undone and redone.
    const qint64 steps = undoCount(simulation);
    typeIterations("777");
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(solver.getParameterInt("Steps.Iterations", 500), 4321);
    EXPECT_EQ(box->value(), 4321);
    EXPECT_EQ(undoCount(simulation), steps);
    EXPECT_TRUE(action("Redo")->isEnabled());
    QTest::keyClick(box, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(solver.getParameterInt("Steps.Iterations", 500), 777);
    EXPECT_EQ(box->value(), 777);
    EXPECT_EQ(undoCount(simulation), steps + 1);
    // Without a typed number the keys are the window's Undo and Redo.
    box->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(solver.getParameterInt("Steps.Iterations", 500), 4321);
    EXPECT_EQ(box->value(), 4321);
    EXPECT_TRUE(box->hasFocus());
}

TEST_F(CSolverDataDockWindowTest, AfterCloseNewAndOpenTheDockShowsTheSimulationItEdits)
{
    if (!showWindow())
        GTEST_SKIP() << "no display";
    CDravoSimulation* simulation = nullptr;
    CSolverDataDock* dock = nullptr;
    ASSERT_TRUE(openDockAt("m_pFlowCondition", &simulation, &dock));
    // Each field and the line of the solver file that writes its value.
    const struct
    {
        const char* field;
        const char* line;
    } shown[] = {{"m_pPressureE", "-solve p "}, {"m_pTemperatureE", "-solve T "}};
    const auto expectShownAsExported = [&](const QString& name, const QStringList& texts) {
        const QStringList lines = readFile(exportInputFile(name) + "_solver").split('\n');
        for (int i = 0; i < int(std::size(shown)); ++i) {
            auto* field = dock->findChild<QLineEdit*>(shown[i].field);
            EXPECT_EQ(field->text(), texts.at(i)) << name.toStdString() << " " << shown[i].field;
            EXPECT_NE(field->palette().color(QPalette::Text), QColor(Qt::red)) << shown[i].field;
            EXPECT_TRUE(lines.contains(shown[i].line + texts.at(i))) << name.toStdString() << " " << shown[i].line;
        }
    };
    const auto typeInto = [dock](const char* name, const char* text) {
        auto* field = dock->findChild<QLineEdit*>(name);
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    };
    typeInto("m_pPressureE", "50000");
    typeInto("m_pTemperatureE", "2,5");
    ASSERT_EQ(dock->findChild<QLineEdit*>("m_pTemperatureE")->palette().color(QPalette::Text), QColor(Qt::red));
    const qint64 first = simulation->getId();
    const QString saved = m_Folder.filePath("case.tavlo");
    TestPrompt().answer(saved);
    ASSERT_TRUE(trigger("Save As..."));
    ASSERT_TRUE(QFile::exists(saved));

    auto* tabs = m_pWindow->findChild<CTabWidget*>("m_pSimulationTabList");
    ASSERT_TRUE(tabs);
    TestPrompt().answer(int(PromptButton::Yes));
    emit tabs->tabCloseRequested(0);
    ASSERT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
    ASSERT_TRUE(openDockAt("m_pFlowCondition", &simulation, &dock));
    // The new simulation takes an id of its own, never the closed one's; the dock shows the new one.
    EXPECT_NE(simulation->getId(), first);
    expectShownAsExported("new", {"101325", "288"});

    m_pWindow->SlotOpenSimulation(saved);
    ASSERT_EQ(SimulationManager()->getSimulationIdList().size(), 2);
    ASSERT_TRUE(dock->isVisible());
    expectShownAsExported("opened", {"50000", "288"});
}
