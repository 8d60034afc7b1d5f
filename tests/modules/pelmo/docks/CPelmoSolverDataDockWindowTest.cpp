// The Pelmo solver dock in the real main window: opened by "Solver...", an
// edit stored and undone through the window's "Undo", an edit that reaches
// the exported input file, a number typed into a box clicked where it shows
// that is one undo step, the values of the simulation it edits after a close,
// a new simulation and an open, a text its field refuses marked and never
// stored, and, docked, every choice shown whole once the dock is widened; opened
// beside a page wider than its share, the first page shows whole.

#include "modules/pelmo/CPelmoWindowFixture.h"

#include "modules/common/SolverDockWidth.h"

#include "modules/pelmo/docks/CPelmoSolverDataDock.h"
#include "ui/widgets/CLineEdit.h"
#include "ui/widgets/CTabWidget.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolBox>

#include <functional>
#include <iterator>
#include <string>

namespace
{
class CPelmoSolverDataDockWindowTest : public CPelmoWindowFixture
{
protected:
    // Opens the window and the solver dock; null when either fails.
    CPelmoSolverDataDock* openDock()
    {
        if (!openWindow())
            return nullptr;
        QAction* solver = moduleAction("Solver...");
        if (!solver)
            return nullptr;
        solver->trigger();
        auto* dock = m_pWindow->findChild<CPelmoSolverDataDock*>();
        return dock && dock->isVisible() ? dock : nullptr;
    }
    QAction* undo() const { return findAction(m_pWindow->getActionList(), "Undo"); }
    // Types into a field of the dock as the user does and presses Return.
    static void typeInto(QWidget* dock, const char* name, const QString& text)
    {
        auto* field = dock->findChild<QLineEdit*>(name);
        ASSERT_TRUE(field) << name;
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }
};

// Whether a field shows its text in red, as the number fields mark a text they refuse.
bool isMarked(const QLineEdit* field)
{
    return field->palette().color(QPalette::Text) == QColor(Qt::red);
}
}

TEST_F(CPelmoSolverDataDockWindowTest, EquationOfStateChosenAndUndone)
{
    CPelmoSolverDataDock* dock = openDock();
    ASSERT_TRUE(dock);
    auto* eos = dock->findChild<QComboBox*>("m_pEOSCB");
    auto* flux = dock->findChild<QComboBox*>("m_pConvectionFluxCB");
    ASSERT_TRUE(eos && flux);
    const CPelmoSolver& solver = m_pSimulation->getSolver();

    eos->setCurrentIndex(eos->findText("Equilibrium Gas"));
    EXPECT_TRUE(dock->findChild<QWidget*>("MultiComponentGas")->isEnabled());
    EXPECT_EQ(solver.getParameterInt("Physical.EOS", 0), 1);
    EXPECT_EQ(solver.getParameterInt("Numerical.ConvectionFlux", -7), -7);
    EXPECT_EQ(solver.getParameterInt("Numerical.ConvectionJacobian", -7), -7);
    EXPECT_EQ(flux->currentText(), "AUSM");

    ASSERT_TRUE(undo());
    for (int i = 0; i < 3 && solver.getParameterInt("Physical.EOS", 0) != 0; ++i)
        undo()->trigger();
    EXPECT_EQ(solver.getParameterInt("Physical.EOS", -7), -7);
    EXPECT_EQ(eos->currentText(), "Ideal Air");
    EXPECT_EQ(flux->count(), 4);
    EXPECT_FALSE(dock->findChild<QWidget*>("MultiComponentGas")->isEnabled());
}

TEST_F(CPelmoSolverDataDockWindowTest, EditedMachReachesTheExportedFile)
{
    CPelmoSolverDataDock* dock = openDock();
    ASSERT_TRUE(dock);
    auto* mach = dock->findChild<QLineEdit*>("m_pMachE");
    ASSERT_TRUE(mach);
    mach->setText("0.85");
    emit mach->editingFinished();

    QMenu* file = topMenu(m_pWindow.get(), "File");
    QAction* input = file ? menuAction(file, "Input File...") : nullptr;
    ASSERT_TRUE(input);
    const QString path = m_Folder.filePath("pelmo_input");
    TestPrompt().answer(path);
    input->trigger();
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    EXPECT_TRUE(text.contains("\n\t-Mach 0.85\n"));
    EXPECT_FALSE(text.contains("-Mach 0.4"));
}

TEST_F(CPelmoSolverDataDockWindowTest, NumbersTypedIntoBoxesAreOneUndoStepTakenWhenTheFieldIsLeft)
{
    CPelmoSolverDataDock* dock = openDock();
    ASSERT_TRUE(dock);
    if (QGuiApplication::platformName() == "offscreen" || !QTest::qWaitForWindowExposed(m_pWindow.get()))
        GTEST_SKIP() << "no display";
    // Wide enough for the dock to show its page whole.
    m_pWindow->resize(1920, 1040);
    QApplication::setActiveWindow(m_pWindow.get());
    dock->findChild<QToolBox*>("m_pToolBox")->setCurrentWidget(dock->findChild<QWidget*>("m_pStepsAndIterationsPage"));
    // The residual drop counts once its check box is on.
    dock->findChild<QCheckBox*>("m_pNSResDropT")->click();
    QApplication::processEvents();
    const CPelmoSolver& solver = m_pSimulation->getSolver();
    QAction* redo = findAction(m_pWindow->getActionList(), "Redo");
    ASSERT_TRUE(undo() && redo);

    // Each box clicked where it shows, a number typed and the box left by Tab or Return: one
    // step, the stored key and the input file's line.
    const struct
    {
        const char* box;
        const char* key;
        double initial;
        const char* line;
        Qt::Key leave;
        double typed;
    } cases[] = {{"m_pIterationE", "Steps.IterationCount", 1000, "\n\t-iterations %1\n", Qt::Key_Tab, 1234},
                 {"m_pIterationE", "Steps.IterationCount", 1000, "\n\t-iterations %1\n", Qt::Key_Return, 4321},
                 {"m_pNSResDropE", "Steps.ResConverge", 6, "\n\t-iteration.convergence -%1\n", Qt::Key_Tab, 4},
                 {"m_pNSResDropE", "Steps.ResConverge", 6, "\n\t-iteration.convergence -%1\n", Qt::Key_Return, 9}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.box) + " " + std::to_string(c.typed));
        auto* box = dock->findChild<QAbstractSpinBox*>(c.box);
        ASSERT_TRUE(box && box->isEnabled());
        // A whole-number box stores an integer.
        const bool whole = qobject_cast<QSpinBox*>(box);
        const auto stored = [&] {
            return whole ? double(solver.getParameterInt(c.key, qint64(c.initial))) : solver.getParameterDouble(c.key, c.initial);
        };
        const double before = stored();
        const qint64 steps = m_pSimulation->getUndoCount();
        // What the pointer finds at the box's middle in its window is the box, which takes the
        // click (asked of the window itself: other programs' windows on the shared X screen may lie over it).
        const QPoint middle = box->mapToGlobal(box->rect().center());
        QWidget* top = box->window();
        QWidget* under = top->childAt(top->mapFromGlobal(middle));
        ASSERT_TRUE(under == box || box->isAncestorOf(under)) << (under ? under->objectName().toStdString() : "");
        QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFromGlobal(middle));
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(box, QString::number(c.typed));
        EXPECT_EQ(m_pSimulation->getUndoCount(), steps);
        QTest::keyClick(box, c.leave);
        EXPECT_EQ(stored(), c.typed);
        EXPECT_EQ(m_pSimulation->getUndoCount(), steps + 1);
        EXPECT_TRUE(exportInputFile(QString("typed%1").arg(c.typed)).contains(QString(c.line).arg(c.typed)));

        undo()->trigger();
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(box->property("value").toDouble(), before);
        redo->trigger();
        EXPECT_EQ(stored(), c.typed);
        EXPECT_EQ(box->property("value").toDouble(), c.typed);
    }
}

TEST_F(CPelmoSolverDataDockWindowTest, AfterCloseNewAndOpenTheDockShowsTheSimulationItEdits)
{
    CPelmoSolverDataDock* dock = openDock();
    ASSERT_TRUE(dock);
    // Each field and the line of the input file that writes its value.
    const struct
    {
        const char* field;
        const char* line;
    } shown[] = {{"m_pMachE", "-Mach"},
                 {"m_pPressureE", "-p"},
                 {"m_pTemperatureE", "-T"},
                 {"m_pAlphaE", "-alpha"},
                 {"m_pBetaE", "-beta"}};
    const auto expectShownAsExported = [&](const QString& name, const QStringList& texts) {
        const QString text = exportInputFile(name);
        for (int i = 0; i < int(std::size(shown)); ++i) {
            auto* field = dock->findChild<QLineEdit*>(shown[i].field);
            EXPECT_EQ(field->text(), texts.at(i)) << name.toStdString() << " " << shown[i].field;
            EXPECT_FALSE(isMarked(field)) << name.toStdString() << " " << shown[i].field;
            EXPECT_TRUE(text.contains(QString("\n\t%1 %2\n").arg(shown[i].line, texts.at(i))))
                << name.toStdString() << " " << shown[i].line;
        }
    };
    typeInto(dock, "m_pMachE", "0.9");
    typeInto(dock, "m_pPressureE", "50000");
    typeInto(dock, "m_pTemperatureE", "250");
    // A text the field refuses stays marked in this simulation's dock.
    typeInto(dock, "m_pBetaE", "1,5");
    EXPECT_TRUE(isMarked(dock->findChild<QLineEdit*>("m_pBetaE")));
    const qint64 first = m_nSimulationId;
    TestPrompt().answer(m_Folder.filePath("case"));
    m_pWindow->SlotSaveAsSimulation();
    const QString saved = m_Folder.filePath("case.tavlo");
    ASSERT_TRUE(QFile::exists(saved));

    // Closed, then a new simulation: the dock shows the new one's values, as its file writes them.
    auto* tabs = m_pWindow->findChild<CTabWidget*>("m_pSimulationTabList");
    ASSERT_TRUE(tabs);
    TestPrompt().answer(int(PromptButton::Yes));
    emit tabs->tabCloseRequested(0);
    ASSERT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
    menuAction(topMenu(m_pWindow.get(), "File"), "Pelmo")->trigger();
    ASSERT_EQ(SimulationManager()->getSimulationIdList().size(), 1);
    // It takes an id of its own, never the closed one's.
    EXPECT_NE(SimulationManager()->getSimulationIdList().first(), first);
    moduleAction("Solver...")->trigger();
    ASSERT_TRUE(dock->isVisible());
    expectShownAsExported("new", {"0.4", "101325", "288", "0", "0"});
    // An edit now goes to the new simulation, beside its own values.
    typeInto(dock, "m_pAlphaE", "7");
    expectShownAsExported("new_alpha", {"0.4", "101325", "288", "7", "0"});

    // The saved case opened: its values, and none of the texts typed into the closed one.
    m_pWindow->SlotOpenSimulation(saved);
    ASSERT_EQ(SimulationManager()->getSimulationIdList().size(), 2);
    ASSERT_TRUE(dock->isVisible());
    expectShownAsExported("opened", {"0.9", "50000", "250", "0", "0"});
}

TEST_F(CPelmoSolverDataDockWindowTest, ANumberTheFieldCannotTakeIsMarkedAndNotStored)
{
    CPelmoSolverDataDock* dock = openDock();
    ASSERT_TRUE(dock);
    const CPelmoSolver& solver = m_pSimulation->getSolver();
    typeInto(dock, "m_pLimiterParameterE", "4");
    ASSERT_EQ(solver.getParameterInt("Numerical.LimiterParameter", 999999), 4);
    typeInto(dock, "m_pRefMomentsLengthE", "1, 2, 3");
    ASSERT_EQ(solver.getMomentLength(), DVector3D(1, 2, 3));
    const QString stored = exportInputFile("four");
    ASSERT_TRUE(stored.contains("\t-mlp.k 4\n"));
    ASSERT_TRUE(stored.contains("\t-reference.len 1 2 3\n"));

    // The limiter parameter is a whole number that fits, a Schmidt number not negative (on the
    // page of the equilibrium gas), an acceleration a number, a moment length three numbers.
    auto* eos = dock->findChild<QComboBox*>("m_pEOSCB");
    eos->setCurrentIndex(eos->findText("Equilibrium Gas"));
    const struct
    {
        const char* field;
        const char* typed;
        const char* reason;
    } cases[] = {
        {"m_pLimiterParameterE", "3.5", "\"3.5\" is not a whole number."},
        {"m_pLimiterParameterE", "3000000000", "\"3000000000\" is not a whole number."},
        {"m_pRefMomentsLengthE", "5", "\"5\" is not three finite numbers separated by blanks or commas."},
        {"m_pRefMomentsLengthE", "1 2", "\"1 2\" is not three finite numbers separated by blanks or commas."},
        {"m_pSchmidtE", "-2", "\"-2\" is not a number of 0 or more."},
        {"m_pExternalAccelerationXE", "9,81", "\"9,81\" is not a finite number."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        auto* field = dock->findChild<CLineEdit*>(c.field);
        ASSERT_TRUE(field);
        const QByteArray before = solver.saveToByteArray();
        const qint64 steps = m_pSimulation->getUndoCount();
        typeInto(dock, c.field, c.typed);
        EXPECT_TRUE(isMarked(field));
        EXPECT_EQ(field->toolTip(), c.reason);
        EXPECT_EQ(solver.saveToByteArray(), before);
        EXPECT_EQ(m_pSimulation->getUndoCount(), steps);
    }
    // Leaving the last refused field by a click elsewhere writes nothing either.
    QTest::mouseClick(dock->findChild<QLineEdit*>("m_pRefAreaE"), Qt::LeftButton);
    // The gas written needs its components.
    TestPrompt().answer(int(PromptButton::Yes));
    dock->findChild<QAbstractButton*>("m_pSetDefaultFractionB")->click();
    const QString refused = exportInputFile("refused");
    EXPECT_TRUE(refused.contains("\t-mlp.k 4\n"));
    EXPECT_TRUE(refused.contains("\t-reference.len 1 2 3\n"));
    EXPECT_EQ(solver.getMomentLength(), DVector3D(1, 2, 3));
}


TEST_F(CPelmoSolverDataDockWindowTest, DockedItShowsEveryChoiceWholeOnceWidened)
{
    ASSERT_TRUE(openWindow());
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "no display";
    m_pWindow->resize(1100, 1000);
    if (!QTest::qWaitForWindowExposed(m_pWindow.get()))
        GTEST_SKIP() << "no display";
    moduleAction("Solver...")->trigger();
    auto* dock = m_pWindow->findChild<CPelmoSolverDataDock*>();
    ASSERT_TRUE(dock && dock->isVisible() && !dock->isFloating());
    const auto settle = [] {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        QTest::qWait(20);
    };
    settle();
    auto* pages = dock->findChild<QToolBox*>("m_pToolBox");
    auto* area = dock->findChild<QScrollArea*>("dockPageArea");
    ASSERT_TRUE(pages && area);
    // The box's text field holds its longest entry, and the box lies across the dock's page.
    const auto choicesWhole = [&] {
        QStringList cut;
        for (int p = 0; p < pages->count(); ++p) {
            pages->setCurrentIndex(p);
            settle();
            for (QComboBox* box : pages->widget(p)->findChildren<QComboBox*>()) {
                if (!box->isVisible())
                    continue;
                int longest = 0;
                for (int i = 0; i < box->count(); ++i)
                    longest = qMax(longest, box->fontMetrics().horizontalAdvance(box->itemText(i)));
                QStyleOptionComboBox option;
                option.initFrom(box);
                const int field =
                    box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, box).width();
                const int left = box->mapTo(area->viewport(), QPoint(0, 0)).x();
                if (field < longest || left < 0 || left + box->width() > area->viewport()->width())
                    cut.append(box->objectName());
            }
        }
        pages->setCurrentIndex(0);
        settle();
        return cut;
    };
    // Beside the items panel in a window this size the dock's share cuts its wider pages: they scroll.
    ASSERT_FALSE(choicesWhole().isEmpty());
    pages->setCurrentWidget(dock->findChild<QWidget*>("Table"));
    settle();
    ASSERT_GT(area->horizontalScrollBar()->maximum(), 0);
    pages->setCurrentIndex(0);
    settle();

    // The window made wider, the dock's edge dragged, the dock resized: each widens it, and it
    // shows every choice whole.
    const struct
    {
        const char* how;
        std::function<void()> widen;
    } ways[] = {
        {"the window grown", [&] { m_pWindow->resize(1920, 1040); }},
        {"its edge dragged",
         [&] {
             const QPoint edge = m_pWindow->mapFromGlobal(dock->mapToGlobal(QPoint(-2, dock->height() / 2)));
             QTest::mousePress(m_pWindow.get(), Qt::LeftButton, {}, edge);
             for (int step = 1; step <= 10; ++step) {
                 const QPoint at = edge - QPoint(10 * step, 0);
                 QMouseEvent move(QEvent::MouseMove, at, m_pWindow->mapToGlobal(at), Qt::NoButton, Qt::LeftButton,
                                  Qt::NoModifier);
                 QApplication::sendEvent(m_pWindow.get(), &move);
                 QApplication::processEvents();
             }
             QTest::mouseRelease(m_pWindow.get(), Qt::LeftButton, {}, edge - QPoint(100, 0));
         }},
        {"resized", [&] { m_pWindow->resizeDocks({dock}, {dock->width() + 100}, Qt::Horizontal); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        const int before = dock->width();
        way.widen();
        settle();
        EXPECT_GT(dock->width(), before);
        EXPECT_EQ(choicesWhole(), QStringList());
        EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
    }
}

TEST_F(CPelmoSolverDataDockWindowTest, OpenedBesideAWiderPageItShowsItsFirstPageWhole)
{
    ASSERT_TRUE(openWindow());
    if (QGuiApplication::platformName() == "offscreen" || !QTest::qWaitForWindowExposed(m_pWindow.get()))
        GTEST_SKIP() << "no display";
    auto* dock = m_pWindow->findChild<CPelmoSolverDataDock*>();
    ASSERT_TRUE(dock);
    expectTheSolverDockOpensWhole(m_pWindow.get(), dock, [this] { moduleAction("Solver...")->trigger(); });
}
