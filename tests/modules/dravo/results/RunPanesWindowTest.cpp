// What each pane of an analysed Dravo run shows is its own, in the real main
// window: the run opened again after a quit shows the display of the pane the
// user worked in last, a pane made by a Copy split shows what its source shows,
// at its step, and in the Time dock the time of the step it shows (also after
// a complete restart), and the ISO
// surface dock's range and slider limits are those of the step shown.

#include "modules/dravo/CAnalysedRunWindowFixture.h"

#include "common/PixelContrast.h"
#include "common/QtPrinters.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CItem.h"
#include "framework/CSelectableManager.h"
#include "modules/dravo/module/DravoMasks.h"
#include "selection/CISOSurfaceSelectable.h"
#include "selection/CSelectable.h"
#include "ui/postdocks/CISOSurfaceDataDock.h"
#include "ui/widgets/CSingleSlider.h"
#include "ui/window/MainWindowFactories.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>

namespace
{
class CRunPanesWindowTest : public CAnalysedRunWindowFixture
{
protected:
    void SetUp() override
    {
        CAnalysedRunWindowFixture::SetUp();
        if (!HasFatalFailure())
            showWindowOrSkip();
    }
    // A zone of 3 x 2 x 2 nodes with one solution per time; R at node (i, j, k) of the time t
    // is t + 20 (i - 1), so that the step of time t ranges over [t, t + 40]; the others are 1.
    void writeRun(const QVector<int>& times)
    {
        writeTimedBlockRun(IVector3D(3, 2, 2), times, [](int v, const IVector3D& node, int time) {
            return v == 0 ? std::max(time, 0) + 20.0 * double(node.i - 1) : 1.0;
        });
    }
    // File > Analyze... > Dravo of the folder's run; false when it does not open.
    bool open()
    {
        m_nRun = analyseRun();
        return m_nRun != -1;
    }
    COglViewer* pane(int n) const { return m_pWindow->getOglViewerList().value(n); }
    qint64 viewOf(int n) const { return pane(n)->getId(); }
    // Splits the pane with its "Copy" entry; the new pane comes last.
    void copyPane(int n) const { m_pWindow->SlotViewerSplit(pane(n)->getPaneId(), Qt::Horizontal, ViewSplitCopy, 0); }
    // A click in the pane: it becomes the active one.
    void activate(int n) const
    {
        emit pane(n)->SignalActivated(pane(n)->getPaneId());
        QCoreApplication::processEvents();
    }
    // The zone's main selectable in the view.
    CSelectable* zone(qint64 viewId) const
    {
        const ISimulation* run = SimulationManager()->getSimulation(m_nRun);
        const CItem* item = run ? run->getItem(run->getItemIdList(ItemTypeZone).value(0, -1), -1) : nullptr;
        return item ? dynamic_cast<CSelectable*>(item->getMainSelectable(viewId)) : nullptr;
    }
    // The zone's six faces in the view.
    QVector<ISelectable*> faces(qint64 viewId) const
    {
        const CSelectable* main = zone(viewId);
        return main ? SelectableManager()->getItemSelectableList(viewId, m_nRun, main->getItemId(), DravoMask::Faces)
                    : QVector<ISelectable*>();
    }
    QAction* action(const QString& text) const { return findAction(m_pWindow->getActionList(), text); }
    static QAction* moduleAction(const QString& text)
    {
        return findAction(ModuleManager()->getModule(qint64(ModuleTypeDravo))->getActionList().toList(), text);
    }
    // In the active pane: the zone's faces selected alone, shown shaded and coloured by the
    // variable typed into the tool bar's scalar field.
    void colourZone(const QString& variable) const
    {
        const qint64 view = m_pWindow->getActiveViewId();
        ASSERT_EQ(faces(view).size(), 6);
        SelectableManager()->selectOnly(view, m_nRun, faces(view));
        action("Show")->trigger();
        action("Shaded")->trigger();
        auto* field = m_pWindow->findChild<QLineEdit*>("m_pScalarField");
        ASSERT_NE(field, nullptr);
        field->setText(variable);
        emit field->editingFinished();
    }
    // The name of the variable the zone's faces are coloured by in the view ("" for none).
    QString colourOf(qint64 viewId) const
    {
        const IVariable* variable = VariableManager()->getVariable(CSelectable::getScalarVariable(faces(viewId)));
        return variable ? variable->getName() : QString();
    }
    int extremePoints(qint64 viewId) const
    {
        return SelectableManager()->getSelectableList(viewId, m_nRun, DravoMask::ExtremePoints, false).size();
    }
    QWidget* timeDock() const { return m_pWindow->getOwnDockList().value(DockTime); }
    void clickTime(const char* button) const { timeDock()->findChild<QPushButton*>(button)->click(); }
    // The Time dock's current index, time step and physical time.
    QStringList shownTime() const
    {
        QStringList texts;
        for (const char* name : {"m_pIndexCurE", "m_pStepCurE", "m_pTimeCurE"})
            texts << timeDock()->findChild<QLineEdit*>(name)->text();
        return texts;
    }

    qint64 m_nRun = -1;
};
} // namespace

TEST_F(CRunPanesWindowTest, TheRunOpenedAgainAfterAQuitShowsThePaneWorkedInLast)
{
    const struct
    {
        const char* name;
        int last; // the pane worked in last
        QString colour;
        int points;
    } cases[] = {
        {"the first pane, with the extreme point", 0, "RU", 1},
        {"the middle pane", 1, "RV", 0},
    };
    bool first = true;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (!first)
        {
            startProgramAgain();
            showWindowOrSkip();
        }
        first = false;
        QFile::remove(m_Folder.filePath("analyze.disp"));
        writeRun({});
        ASSERT_TRUE(open());
        // Three panes showing the run; the first holds an extreme point over the zone.
        copyPane(0);
        copyPane(1);
        ASSERT_EQ(m_pWindow->getOglViewerList().size(), 3);
        const QStringList colours{"RU", "RV", "R"};
        for (int n : {2, 1, 0})
        {
            activate(n);
            colourZone(colours.at(n));
        }
        SelectableManager()->selectOnly(viewOf(0), m_nRun, {zone(viewOf(0))});
        moduleAction("Extreme Point")->trigger();
        for (int n : {0, 1, 2})
            ASSERT_EQ(colourOf(viewOf(n)), colours.at(n)) << n;
        ASSERT_EQ(extremePoints(viewOf(0)), 1);
        ASSERT_EQ(extremePoints(viewOf(2)), 0);
        activate(c.last);

        // Quit, and the run folder analysed again in the next run of the program.
        m_pWindow->close();
        ASSERT_TRUE(QFile::exists(m_Folder.filePath("analyze.disp")));
        startProgramAgain();
        showWindowOrSkip();
        ASSERT_TRUE(open());
        const qint64 view = m_pWindow->getActiveViewId();
        EXPECT_EQ(colourOf(view), c.colour);
        EXPECT_EQ(extremePoints(view), c.points);
    }
}

TEST_F(CRunPanesWindowTest, ACopyPaneShowsTheTimeOfItsOwnStepAlsoAfterACompleteRestart)
{
    writeRun({100, 200, 300});
    ASSERT_TRUE(open());
    ASSERT_TRUE(timeDock());
    clickTime("m_pForwardB");
    clickTime("m_pForwardB");
    EXPECT_EQ(shownTime(), QStringList({"3", "300", "300"}));

    // A copy shows its source's step, and its time; stepped, it shows its own.
    copyPane(0);
    activate(1);
    EXPECT_EQ(shownTime(), QStringList({"3", "300", "300"}));
    clickTime("m_pBackB");
    EXPECT_EQ(shownTime(), QStringList({"2", "200", "200"}));
    activate(0);
    EXPECT_EQ(shownTime(), QStringList({"3", "300", "300"}));
    copyPane(1);
    activate(2);
    EXPECT_EQ(shownTime(), QStringList({"2", "200", "200"}));
    clickTime("m_pBackB");
    EXPECT_EQ(shownTime(), QStringList({"1", "100", "100"}));

    // Brought back by a complete restart in the next run of the program.
    const QString restart = m_Folder.filePath("panes.crst");
    TestPrompt().answer(restart);
    menuAction(topMenu(m_pWindow.get(), "File"), "Complete")->trigger();
    ASSERT_TRUE(QFile::exists(restart));
    startProgramAgain();
    showWindowOrSkip();
    TestPrompt().answer(restart);
    menuAction(topMenu(m_pWindow.get(), "File"), "Complete (Data and Display)")->trigger();
    ASSERT_EQ(m_pWindow->getOglViewerList().size(), 3);
    m_nRun = SimulationManager()->getSimulationIdList().value(0, -1);
    const QStringList expected[] = {{"3", "300", "300"}, {"2", "200", "200"}, {"1", "100", "100"}};
    for (int n : {2, 0, 1})
    {
        SCOPED_TRACE(n);
        activate(n);
        EXPECT_EQ(shownTime(), expected[n]);
    }
}

// A copy of a pane at a later step draws the zone's faces coloured by R as its source does, at
// that step, and its own hidden faces leave the source's as they are.
TEST_F(CRunPanesWindowTest, ACopyPaneDrawsWhatItsSourceDrawsAtItsStep)
{
    writeRun({100, 200, 300});
    ASSERT_TRUE(open());
    colourZone("R");
    clickTime("m_pForwardB");
    const auto drawn = [this](int n) {
        SelectableManager()->selectOnly(viewOf(n), m_nRun, QVector<ISelectable*>());
        QCoreApplication::processEvents();
        return colouredAndGrey(pane(n)->getOpenGLDrawer()->createImage(1.0, 2, false, true, false));
    };
    ASSERT_GT(drawn(0).first, 100);
    copyPane(0);
    ASSERT_EQ(m_pWindow->getOglViewerList().size(), 2);
    EXPECT_EQ(SimulationManager()->getSimulationTimeCode(viewOf(1), m_nRun, false),
              SimulationManager()->getSimulationTimeCode(viewOf(0), m_nRun, false));
    EXPECT_EQ(colourOf(viewOf(1)), "R");
    const QPair<int, int> source = drawn(0);
    EXPECT_GT(source.first, 100);
    EXPECT_EQ(drawn(1), source);
    activate(1);
    SelectableManager()->selectOnly(viewOf(1), m_nRun, faces(viewOf(1)));
    action("Hide")->trigger();
    EXPECT_EQ(drawn(1).first, 0);
    EXPECT_EQ(drawn(0), source);
}

TEST_F(CRunPanesWindowTest, TheISOSurfaceDockShowsTheRangeAndLimitsOfTheStepShown)
{
    writeRun({100, 200});
    ASSERT_TRUE(open());
    const qint64 view = m_pWindow->getActiveViewId();
    clickTime("m_pForwardB");
    SelectableManager()->selectOnly(view, m_nRun, {zone(view)});
    moduleAction("ISO Surface")->trigger();
    auto* dock = m_pWindow->findChild<CISOSurfaceDataDock*>();
    ASSERT_TRUE(dock && dock->isVisible());
    CISOSurfaceSelectable* surface = dock->currentSurface();
    ASSERT_TRUE(surface);
    // The run's own R, a top-level row of the variables dialog.
    TestPrompt().answerDialog([](QDialog* variables) {
        auto* tree = variables->findChild<QTreeWidget*>("m_pVariableTree");
        const QList<QTreeWidgetItem*> rows = tree->findItems("R", Qt::MatchExactly);
        if (!rows.isEmpty())
            rows.first()->setSelected(true);
        variables->findChild<QPushButton*>("m_pOKB")->click();
        return variables->result();
    });
    dock->findChild<QPushButton*>("m_pVariableB")->click();
    auto* slider = dock->findChild<CSingleSlider*>("m_pValueSlider");
    auto* current = dock->findChild<QLineEdit*>("m_pValueCurE");
    // Minimum, Current and Maximum, then the slider's limits.
    const auto shown = [&] {
        return QStringList{dock->findChild<QLineEdit*>("m_pValueMinE")->text(), current->text(),
                           dock->findChild<QLineEdit*>("m_pValueMaxE")->text(), QString::number(slider->m_dMin),
                           QString::number(slider->m_dMax)};
    };
    EXPECT_EQ(shown(), QStringList({"200", "200", "240", "200", "240"}));

    // Back to the first step: its range, the value as stored.
    clickTime("m_pBackB");
    EXPECT_EQ(shown(), QStringList({"100", "200", "140", "100", "140"}));
    EXPECT_EQ(surface->getISOValue(), 200.0);

    // A value typed inside that range leaves the range as it is.
    current->setText("110");
    emit current->editingFinished();
    EXPECT_EQ(surface->getISOValue(), 110.0);
    EXPECT_EQ(shown(), QStringList({"100", "110", "140", "100", "140"}));

    clickTime("m_pForwardB");
    EXPECT_EQ(shown(), QStringList({"200", "110", "240", "200", "240"}));
    EXPECT_EQ(surface->getISOValue(), 110.0);
}

