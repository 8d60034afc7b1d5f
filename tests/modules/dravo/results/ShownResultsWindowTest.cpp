// What the 3-D view shows of an analysed Dravo run stays true after an edit
// made in the real main window: the colour legends of several zones stand
// apart and go with their zones, a range typed into the colormap dialog
// colours the surface at once, a time step whose result file cannot be read
// is drawn without colours and its legend says so, post objects move with
// their zone, and a selected shaded zone is outlined by its cell edges.

#include "modules/dravo/CAnalysedRunWindowFixture.h"

#include "common/CPipeGuard.h"
#include "common/CScriptedPrompt.h"
#include "common/PixelContrast.h"
#include "common/Plot3DFixtures.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CItem.h"
#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "modules/dravo/module/DravoMasks.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CFaceSelectable.h"
#include "selection/CISOSurfaceSelectable.h"
#include "selection/CPlaneIntersector.h"
#include "selection/CSelectable.h"
#include "ui/CUiSelectionTest.h"
#include "ui/WindowMenus.h"
#include "ui/docks/CDockWidget.h"
#include "ui/window/MainWindowFactories.h"
#include "view/CAnnotationColormap.h"
#include "view/CDrawable.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"

#include <QApplication>
#include <QDir>
#include <QDialog>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace
{
class CShownResultsWindowTest : public CAnalysedRunWindowFixture
{
protected:
    void SetUp() override
    {
        CAnalysedRunWindowFixture::SetUp();
        if (!HasFatalFailure())
            showWindowOrSkip();
    }

    // A run of zones "a", "b", ... of 3 x 3 x 3 nodes, zone z's node (i, j, k) at
    // (4 z + i - 1, j - 1, k - 1), with one flow file per time code ("flow.q" for none).
    // R is 10 z + i - 1; the other four variables are 1. The flow files named in
    // damaged are cut to half their length.
    void writeRun(int zones, const QVector<int>& times = {}, const QStringList& damaged = {})
    {
        QStringList log{"# Execution H-hour: 10:00", "########## boundary conditions and grid topology ##########"};
        for (int z = 0; z < zones; ++z)
            log << "# zone " + zoneName(z) << "# zone size: 3 x 3 x 3";
        log << "#############" << "###### Out ######" << "# p3d: flow ; node ; do ; x ; y ; 0:end:1";
        for (int z = 0; z < zones; ++z)
            log << "# zone: " + zoneName(z) + " ; i=1,3 ; j=1,3 ; k=1,3";
        log << "#############";
        write("global.log", log);

        CFileBytes grid;
        CFileBytes flow;
        grid.i32(zones);
        flow.i32(zones);
        for (int z = 0; z < zones; ++z) {
            grid.i32(3).i32(3).i32(3);
            flow.i32(3).i32(3).i32(3);
        }
        for (int z = 0; z < zones; ++z) {
            for (int c = 0; c < 3; ++c)
                forEachNode([&](int i, int j, int k) { grid.f64(c == 0 ? 4 * z + i : c == 1 ? j : k); });
            forEachNode([&](int, int, int) { grid.i32(1); });
            for (int r = 0; r < 4; ++r)
                flow.f64(0.1 * (r + 1));
            forEachNode([&](int i, int, int) { flow.f64(10.0 * z + i); });
            for (int v = 1; v < 5; ++v)
                forEachNode([&](int, int, int) { flow.f64(1.0); });
        }
        ASSERT_TRUE(grid.write(m_Folder.filePath("flow.xyzb")));
        QStringList names;
        for (int time : times)
            names << QString("flow-%1.q").arg(time);
        if (names.isEmpty())
            names << "flow.q";
        for (const QString& name : names) {
            CFileBytes file = flow;
            if (damaged.contains(name))
                file.bytes.chop(file.bytes.size() / 2);
            ASSERT_TRUE(file.write(m_Folder.filePath(name)));
        }
    }
    static QString zoneName(int z) { return QString(QChar('a' + z)); }
    // Calls f(i - 1, j - 1, k - 1) for the 27 nodes, i fastest.
    template <class F> static void forEachNode(F f)
    {
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 3; ++j)
                for (int i = 0; i < 3; ++i)
                    f(i, j, k);
    }

    // Analyses the run as File > Analyze... > Dravo does and keeps its id and the view's.
    void open()
    {
        QMenu* file = topMenu(m_pWindow.get(), "File");
        ASSERT_NE(file, nullptr);
        QMenu* analyze = nullptr;
        for (QAction* entry : file->actions())
            if (entry->menu() && entry->text() == "Analyze...")
                analyze = entry->menu();
        ASSERT_NE(analyze, nullptr);
        TestPrompt().answer(m_Folder.path());
        menuAction(analyze, "Dravo")->trigger();
        m_nView = m_pWindow->getActiveViewId();
        m_nRun = m_pWindow->getActiveSimulationId(m_nView);
        ASSERT_NE(m_nRun, -1);
        QCoreApplication::processEvents();
    }
    // A run of one zone "a" analysed, its zone selected and shown; null without the zone.
    CSelectable* openShownZone()
    {
        writeRun(1);
        open();
        CSelectable* a = zone("a");
        if (a) {
            select({a});
            action("Show")->trigger();
        }
        return a;
    }
    ISimulation* run() const { return SimulationManager()->getSimulation(m_nRun); }
    // The main selectable of a zone in the view.
    CSelectable* zone(const QString& name) const
    {
        for (qint64 id : run()->getItemIdList(ItemTypeZone))
            if (CItem* item = run()->getItem(id, -1); item && item->getName(0) == name)
                return dynamic_cast<CSelectable*>(item->getMainSelectable(m_nView));
        return nullptr;
    }
    // A face of a zone in the view.
    CSelectable* faceOf(const CSelectable* zone, Face_e face) const
    {
        for (ISelectable* selectable :
             SelectableManager()->getItemSelectableList(m_nView, m_nRun, zone->getItemId(), DravoMask::Faces))
            if (auto* found = dynamic_cast<CFaceSelectable*>(selectable); found && found->getFace() == face)
                return found;
        return nullptr;
    }
    void select(const QVector<ISelectable*>& selection) const
    {
        SelectableManager()->selectOnly(m_nView, m_nRun, selection);
    }
    QAction* action(const QString& text) const { return findAction(m_pWindow->getActionList(), text); }
    // The Dravo module's action with the text.
    static QAction* moduleAction(const QString& text)
    {
        return findAction(ModuleManager()->getModule(qint64(ModuleTypeDravo))->getActionList().toList(), text);
    }
    // Types a variable's name into the scalar field of the tool bar.
    void colourBy(const QString& name) const
    {
        auto* field = m_pWindow->findChild<QLineEdit*>("m_pScalarField");
        ASSERT_NE(field, nullptr);
        field->setText(name);
        emit field->editingFinished();
    }
    // Browse > Create > Vertex Variable: a variable of the formula made and chosen to colour the selection.
    void colourByNewVertexVariable(const QString& name, const QString& formula) const
    {
        TestPrompt().answerDialog([name, formula](QDialog* variables) {
            createVertexVariable(variables, name, formula);
            auto* tree = variables->findChild<QTreeWidget*>("m_pVariableTree");
            const QList<QTreeWidgetItem*> rows = tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
            if (!rows.isEmpty())
                tree->setCurrentItem(rows.first());
            variables->findChild<QPushButton*>("m_pOKB")->click();
            return variables->result();
        });
        action("Browse")->trigger();
    }
    // The selected zones shown shaded and coloured by R.
    void showShadedByR(const QVector<ISelectable*>& zones) const
    {
        select(zones);
        action("Show")->trigger();
        action("Shaded")->trigger();
        colourBy("R");
    }
    COpenGLDrawer* drawer() const { return m_pWindow->getOglViewerList().first()->getOpenGLDrawer(); }
    // The view as a picture with its legends on a transparent background, as the screenshot takes it.
    QImage picture() const { return drawer()->createImage(1.0, 2, false, true, false); }
    // The legend of a zone (the one of its first face).
    static CAnnotationColormap* legendOf(const CSelectable* zone) { return zone->getAnnotationColormap(); }
    // The first drawable of a selectable.
    static CDrawable* drawableOf(const CSelectable* selectable)
    {
        const QVector<CDrawable*> drawables = selectable->getDrawableList(false);
        return drawables.isEmpty() ? nullptr : drawables.first();
    }
    // The pixel at the middle of a legend's colour bar.
    static QRgb barMiddle(const QImage& image, const CAnnotationColormap* legend)
    {
        return image.pixel(legend->m_ColorbarRect.center());
    }

    qint64 m_nRun = -1;
    qint64 m_nView = -1;
};
} // namespace

// ---------------------------------------------------------------- legends

TEST_F(CShownResultsWindowTest, LegendsOfSeveralZonesStandApartAndGoWithTheirZones)
{
    writeRun(3);
    open();
    CSelectable* a = zone("a");
    CSelectable* b = zone("b");
    CSelectable* c = zone("c");
    ASSERT_TRUE(a && b && c);
    showShadedByR({a, b, c});
    action("Show / Hide Legend")->trigger();

    QImage image = picture();
    const QVector<CAnnotationColormap*> legends{legendOf(a), legendOf(b), legendOf(c)};
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        const CAnnotationColormap* legend = legends.at(n);
        EXPECT_TRUE(legend->getVisible());
        EXPECT_EQ(legend->m_sShownSubTitle, zoneName(n));
        EXPECT_TRUE(image.rect().contains(legend->getRect()));
        EXPECT_TRUE(isColoured(barMiddle(image, legend)));
        // Apart: no two frames share a pixel.
        for (int m = 0; m < n; ++m)
            EXPECT_FALSE(legend->getRect().intersects(legends.at(m)->getRect())) << m;
    }
    const QRect kept = legendOf(c)->getRect();

    // Zone b hidden: its legend goes with it, the others stay where they are.
    select({b});
    action("Hide")->trigger();
    image = picture();
    EXPECT_TRUE(legendOf(b)->getVisible());
    EXPECT_FALSE(isColoured(barMiddle(image, legendOf(b))));
    EXPECT_TRUE(isColoured(barMiddle(image, legendOf(a))));
    EXPECT_TRUE(isColoured(barMiddle(image, legendOf(c))));
    EXPECT_EQ(legendOf(c)->getRect(), kept);

    // Shown again, it comes back in its own place.
    action("Show")->trigger();
    image = picture();
    EXPECT_TRUE(isColoured(barMiddle(image, legendOf(b))));
    for (CAnnotationColormap* legend : {legendOf(a), legendOf(c)})
        EXPECT_FALSE(legend->getRect().intersects(legendOf(b)->getRect()));
}

TEST_F(CShownResultsWindowTest, TheLegendPageSwitchAndAVertexVariableReachTheLegendAtOnce)
{
    writeRun(2);
    open();
    CSelectable* a = zone("a");
    CSelectable* b = zone("b");
    ASSERT_TRUE(a && b);
    showShadedByR({a, b});
    select({b});
    action("Show / Hide Legend")->trigger();

    // The colormap dialog of zone a's top face alone: its Show Legend box shows the face's legend.
    CSelectable* top = faceOf(a, Face_Kmax);
    ASSERT_NE(top, nullptr);
    select({top});
    bool page = false;
    TestPrompt().answerDialog([&page](QDialog* dialog) {
        auto* box = dialog->findChild<QGroupBox*>("m_pShowLegendCB");
        page = box && dialog->findChild<QWidget*>("m_pLegendTab")->isEnabled() && !box->isChecked();
        if (box)
            QTest::keyClick(box, Qt::Key_Space);
        dialog->findChild<QPushButton*>("m_pOKB")->click();
        return dialog->result();
    });
    action("Colormap Dialog")->trigger();
    EXPECT_TRUE(page);
    EXPECT_TRUE(legendOf(top)->getVisible());
    QImage image = picture();
    EXPECT_TRUE(isColoured(barMiddle(image, legendOf(top))));
    EXPECT_FALSE(legendOf(top)->getRect().intersects(legendOf(b)->getRect()));
    // Both zones were coloured together: one range over both.
    EXPECT_EQ(legendOf(top)->getLabelTexts(), QStringList({"0.000", "12.000"}));

    // A vertex variable made while browsing colours zone a: its legend takes its name and range.
    colourByNewVertexVariable("Rk", "<R>*1000");
    EXPECT_EQ(TestPrompt().pendingAnswers(), 0);
    const qint64 rk = VariableManager()->searchVariable(m_nRun, "Rk", VariablePosition_Nodes);
    ASSERT_NE(rk, -1);
    EXPECT_EQ(top->getScalarVariable(), rk);

    image = picture();
    const CAnnotationColormap* legend = legendOf(top);
    EXPECT_EQ(legend->getLabelTexts(), QStringList({"0.000", "2000.000"}));
    // Laid out for what it shows now: the longer label fits, and it still stands apart.
    const QFontMetrics metrics(legend->m_LabelFont);
    ASSERT_EQ(legend->m_LabelRectList.size(), 2);
    EXPECT_GE(legend->m_LabelRectList.last().width(), metrics.horizontalAdvance("2000.000") + 3);
    EXPECT_GE(legend->m_TitleRect.width(), QFontMetrics(legend->m_TitleFont).horizontalAdvance("Rk"));
    EXPECT_TRUE(legend->getRect().contains(legend->m_LabelRectList.last()));
    EXPECT_FALSE(legend->getRect().intersects(legendOf(b)->getRect()));
    EXPECT_TRUE(isColoured(barMiddle(image, legend)));
}

TEST_F(CShownResultsWindowTest, ATypedColormapRangeReachesTheColoursAtOnceWhateverTheEarlierRange)
{
    writeRun(1);
    open();
    CSelectable* a = zone("a");
    ASSERT_TRUE(a);
    showShadedByR({a});
    action("Show / Hide Legend")->trigger();
    // A vertex variable H = 2 R made while browsing colours zone a: H = 2 x over the box [0, 2]^3.
    colourByNewVertexVariable("H", "<R>*2");
    ASSERT_EQ(legendOf(a)->getLabelTexts(), QStringList({"0.000", "4.000"}));

    // Pixels of the top face (z = 2, towards the viewer) where H is 0.2, 0.6, 2, 3.4 and 3.8.
    const SCamera camera = drawer()->getCamera();
    const float facing = camera.m_viewMatrix.mapVector(QVector3D(0, 0, 1)).normalized().z();
    ASSERT_GT(facing, 0.0f);
    const auto colours = [&] {
        const QImage image = picture();
        const QMatrix4x4 toScreen = camera.m_projectionMatrix * camera.m_viewMatrix;
        QVector<QRgb> pixels;
        for (float h : {0.2f, 0.6f, 2.0f, 3.4f, 3.8f}) {
            const QVector3D ndc = toScreen.map(QVector3D(h / 2.0f, 1.0f, 2.0f));
            pixels << image.pixel(int((ndc.x() + 1.0f) / 2.0f * image.width()),
                                  int((1.0f - ndc.y()) / 2.0f * image.height()));
        }
        return pixels;
    };
    const auto near = [](QRgb p, QRgb q) {
        return qAbs(qRed(p) - qRed(q)) <= 3 && qAbs(qGreen(p) - qGreen(q)) <= 3 && qAbs(qBlue(p) - qBlue(q)) <= 3;
    };
    // Over the range 0 to 4 the five values have colours of their own.
    QVector<QRgb> pixels = colours();
    EXPECT_FALSE(near(pixels.at(0), pixels.at(1)));
    EXPECT_FALSE(near(pixels.at(3), pixels.at(4)));

    // Min 1, Max 3 typed into the colormap dialog.
    const auto typeRange = [this](const QString& minimum, const QString& maximum) {
        TestPrompt().answerDialog([minimum, maximum](QDialog* dialog) {
            for (const auto& [name, text] : {std::make_pair("m_pMinE", minimum), std::make_pair("m_pMaxE", maximum)}) {
                auto* field = dialog->findChild<QLineEdit*>(name);
                field->setText(text);
                emit field->editingFinished();
            }
            dialog->findChild<QPushButton*>("m_pOKB")->click();
            return dialog->result();
        });
        select({zone("a")});
        action("Colormap Dialog")->trigger();
    };
    // The earlier range: H's own on choosing it, the selection's values, a typed one.
    const struct
    {
        const char* earlier;
        std::function<void()> make;
    } cases[] = {
        {"chosen variable", [] {}},
        {"selected items' range", [&] { action("Set Selected Item(s) Range")->trigger(); }},
        {"typed range", [&] { typeRange("0.5", "3.5"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.earlier);
        c.make();
        typeRange("1", "3");
        EXPECT_EQ(legendOf(a)->getLabelTexts(), QStringList({"1.000", "3.000"}));
        // Values below 1 take the colour table's low end, values above 3 its high end, lit as the face is.
        const CColormap table = drawableOf(a)->getColormap();
        const qint64 entries = table.getEntryCount();
        ASSERT_GT(entries, 1);
        const auto entry = [&table, facing](qint64 n) {
            const unsigned char* rgb = table.getTexture() + 3 * n;
            const float light = 0.85f * facing + 0.15f;
            return qRgb(qRound(rgb[0] * light), qRound(rgb[1] * light), qRound(rgb[2] * light));
        };
        pixels = colours();
        for (int n : {0, 1})
            EXPECT_TRUE(near(pixels.at(n), entry(0))) << n << std::hex << " " << pixels.at(n) << " " << entry(0);
        for (int n : {3, 4})
            EXPECT_TRUE(near(pixels.at(n), entry(entries - 1)))
                << n << std::hex << " " << pixels.at(n) << " " << entry(entries - 1);
        EXPECT_FALSE(near(pixels.at(2), entry(0)));
        EXPECT_FALSE(near(pixels.at(2), entry(entries - 1)));
        action("Set Selected Item(s) Range")->trigger();
        ASSERT_EQ(legendOf(a)->getLabelTexts(), QStringList({"0.000", "4.000"}));
    }
}

// ---------------------------------------------------------------- a step without values

TEST_F(CShownResultsWindowTest, AStepWhoseFileCannotBeReadIsDrawnWithoutColoursAndItsLegendSaysSo)
{
    writeRun(1, {100, 200, 300}, {"flow-200.q"});
    open();
    CSelectable* a = zone("a");
    ASSERT_TRUE(a);
    showShadedByR({a});
    action("Show / Hide Legend")->trigger();
    auto* time = m_pWindow->getOwnDockList().value(DockTime);
    ASSERT_NE(time, nullptr);
    auto* forward = time->findChild<QPushButton*>("m_pForwardB");
    ASSERT_NE(forward, nullptr);
    EXPECT_EQ(SimulationManager()->getSimulationTimeCode(m_nView, m_nRun, false), 100.0);

    struct SStep
    {
        double time;
        bool values;
    };
    for (const SStep& step : {SStep{100, true}, SStep{200, false}, SStep{300, true}}) {
        SCOPED_TRACE(step.time);
        if (step.time != 100.0)
            forward->click();
        ASSERT_EQ(SimulationManager()->getSimulationTimeCode(m_nView, m_nRun, false), step.time);
        const QImage image = picture();
        QCoreApplication::processEvents();
        const QPair<int, int> pixels = colouredAndGrey(image);
        const CAnnotationColormap* legend = legendOf(a);
        if (step.values) {
            // Coloured faces and the legend's bar.
            EXPECT_GT(pixels.first, 1000);
            EXPECT_EQ(legend->getLabelTexts(), QStringList({"0.000", "2.000"}));
            EXPECT_TRUE(isColoured(barMiddle(image, legend)));
        } else {
            // The faces in the shade colour, nothing coloured anywhere, and the legend's note.
            EXPECT_EQ(pixels.first, 0);
            EXPECT_GT(pixels.second, 1000);
            EXPECT_EQ(legend->getLabelTexts(), QStringList({"No values shown"}));
            EXPECT_TRUE(legend->m_ColorbarRect.isEmpty());
            EXPECT_TRUE(drawableOf(a)->getValuesMissing());
        }
    }
    // The damaged file was reported once, when its values were read.
    int reports = 0;
    for (const SPromptCall& call : TestPrompt().calls())
        reports += call.text.endsWith("Its values are not shown.") ? 1 : 0;
    EXPECT_EQ(reports, 1);

    // Where the zone shows only colour (contour lines), the step without values shows nothing.
    select({a});
    action("Contour")->trigger();
    forward->click();
    EXPECT_EQ(SimulationManager()->getSimulationTimeCode(m_nView, m_nRun, false), 100.0);
    EXPECT_GT(colouredAndGrey(picture()).first, 0);
    forward->click();
    const QPair<int, int> contours = colouredAndGrey(picture());
    EXPECT_EQ(contours.first, 0);
    EXPECT_EQ(contours.second, 0);
    EXPECT_EQ(legendOf(a)->getLabelTexts(), QStringList({"No values shown"}));
    // The next step has values again: the lines and the legend's labels come back.
    forward->click();
    EXPECT_GT(colouredAndGrey(picture()).first, 0);
    EXPECT_EQ(legendOf(a)->getLabelTexts(), QStringList({"0.000", "2.000"}));
}

// A step's flow file that is no file to read (a directory, a named pipe, a dangling link): the run
// keeps the step, the analysis names it with why, and the step is drawn without colours and told
// again when it is shown. A pipe is never opened.
TEST_F(CShownResultsWindowTest, AStepWhoseFileIsNoFileIsKeptWithoutValuesAndTold)
{
    std::unique_ptr<CPipeGuard> pipe;
    for (const SNotAFile& c : notAFileKinds(pipe)) {
        SCOPED_TRACE(c.name);
        writeRun(1, {100, 200, 300});
        const QString flow = m_Folder.filePath("flow-200.q");
        ASSERT_TRUE(QFile::remove(flow));
        ASSERT_TRUE(c.make(flow));
        const QString line =
            "step 200: " + QDir::toNativeSeparators(flow) + " cannot be read: " + c.reason(flow);
        TestPrompt().clear();
        open();
        EXPECT_EQ(run()->getTimeCodeCount(), 3);
        const auto shown = [](const QString& title) {
            QStringList texts;
            for (const SPromptCall& call : TestPrompt().calls())
                if (call.kind == "message" && call.title == title)
                    texts << call.text;
            return texts;
        };
        EXPECT_EQ(shown("Analyze Simulation"), QStringList{"These values of the run are not shown:\n" + line});
        CSelectable* a = zone("a");
        ASSERT_TRUE(a);
        showShadedByR({a});
        auto* forward = m_pWindow->getOwnDockList().value(DockTime)->findChild<QPushButton*>("m_pForwardB");
        ASSERT_NE(forward, nullptr);
        for (double time : {100.0, 200.0, 300.0}) {
            SCOPED_TRACE(time);
            if (time != 100.0)
                forward->click();
            ASSERT_EQ(SimulationManager()->getSimulationTimeCode(m_nView, m_nRun, false), time);
            const QPair<int, int> pixels = colouredAndGrey(picture());
            QCoreApplication::processEvents();
            EXPECT_EQ(pixels.first == 0, time == 200.0);
            EXPECT_EQ(drawableOf(a)->getValuesMissing(), time == 200.0);
        }
        EXPECT_EQ(shown("Read Data"), QStringList{line + ". Its values are not shown."});
        // The next case is a run of its own, in a new run of the program.
        startProgramAgain();
        showWindowOrSkip();
        for (const QString& file : QDir(m_Folder.path()).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
            if (!QFile::remove(m_Folder.filePath(file)))
                QDir(m_Folder.filePath(file)).removeRecursively();
    }
    ASSERT_TRUE(pipe);
    EXPECT_EQ(pipe->readers(), 0);
}

// ---------------------------------------------------------------- streamlines

TEST_F(CShownResultsWindowTest, StreamlinesStandOutOfTheDefaultShadedSurfaceTheyRunOver)
{
    // One zone of 3 x 3 x 3 nodes in [0, 2]^3 whose velocity (U, V, W) is (1, 1, 0) everywhere.
    writeLog(IVector3D(3, 3, 3));
    write("flow.nam", {"U", "V", "W"});
    CFileBytes grid;
    CFileBytes velocities;
    grid.i32(1).i32(3).i32(3).i32(3);
    velocities.i32(1).i32(3).i32(3).i32(3).i32(3);
    for (int c = 0; c < 3; ++c)
        forEachNode([&](int i, int j, int k) {
            grid.f64(c == 0 ? i : c == 1 ? j : k);
            velocities.f64(c < 2 ? 1.0 : 0.0);
        });
    forEachNode([&](int, int, int) { grid.i32(1); });
    ASSERT_TRUE(grid.write(m_Folder.filePath("flow.xyzb")));
    ASSERT_TRUE(velocities.write(m_Folder.filePath("flow.f")));
    open();
    CSelectable* a = zone("a");
    ASSERT_TRUE(a);
    // The face z = 0 alone, shaded in its default colour: the wall the lines run over.
    select({a});
    action("Hide")->trigger();
    CSelectable* wall = faceOf(a, Face_Kmin);
    ASSERT_TRUE(wall);
    select({wall});
    action("Show")->trigger();
    action("Shaded")->trigger();
    // The dock opens beside the view first: the pictures before and after have one size.
    moduleAction("Streamlines")->trigger();
    auto* dock = m_pWindow->getOwnDockList().value(DockStreamline);
    ASSERT_TRUE(dock && dock->isVisible());
    QCoreApplication::processEvents();
    action("Zoom To Fit")->trigger();
    select({});
    const QImage bare = picture();

    auto* point = dock->findChild<QLineEdit*>("m_pAddPointE");
    ASSERT_NE(point, nullptr);
    for (const char* seed : {"0.5 1 0.5", "1 0.5 0.5", "1 1 1.5"}) {
        point->setFocus();
        point->setText(seed);
        QTest::keyClick(point, Qt::Key_Return);
    }
    dock->findChild<QPushButton*>("m_pIntegrateB")->click();
    select({});
    const QImage traced = picture();
    ASSERT_EQ(traced.size(), bare.size());

    // Every pixel the lines and seeds changed over the wall differs clearly from the wall's shade.
    int over = 0;
    int clear = 0;
    for (int y = 0; y < bare.height(); ++y)
        for (int x = 0; x < bare.width(); ++x) {
            const QRgb before = bare.pixel(x, y);
            const QRgb after = traced.pixel(x, y);
            const bool grey = qAlpha(before) == 255 && qRed(before) > 40 && qAbs(qRed(before) - qGreen(before)) <= 4 &&
                              qAbs(qBlue(before) - qRed(before)) <= 12;
            if (!grey || before == after)
                continue;
            ++over;
            const int dr = qRed(after) - qRed(before);
            const int dg = qGreen(after) - qGreen(before);
            const int db = qBlue(after) - qBlue(before);
            clear += dr * dr + dg * dg + db * db >= 120 * 120 ? 1 : 0;
        }
    EXPECT_GT(over, 50);
    EXPECT_GE(clear, over * 9 / 10) << clear << " of " << over;
}

// ---------------------------------------------------------------- the time dock

TEST_F(CShownResultsWindowTest, TheTimeDockSliderLiesAlongItsRowAndOneNextFrameClickStepsAfterAScalarIsTyped)
{
    writeRun(1, {100, 200, 300});
    open();
    CSelectable* a = zone("a");
    ASSERT_TRUE(a);
    select({a});
    action("Show")->trigger();
    action("Shaded")->trigger();
    auto* time = m_pWindow->getOwnDockList().value(DockTime);
    ASSERT_TRUE(time && time->isVisible());
    QCoreApplication::processEvents();

    // The three-handle slider runs along the dock, as wide as the row of fields above it.
    auto* slider = time->findChild<QSlider*>("m_pTimeSlider");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->orientation(), Qt::Horizontal);
    const QWidget* first = time->findChild<QWidget*>("m_pIndexMinE");
    const QWidget* last = time->findChild<QWidget*>("m_pIndexMaxE");
    EXPECT_GE(slider->width(), last->geometry().right() - first->geometry().left());
    EXPECT_LT(slider->height(), slider->width());
    // Each playback button shows its sign inside its circle, Play its triangle.
    for (const char* name : {"m_pBackB", "m_pPauseB", "m_pPlayB", "m_pForwardB"}) {
        const QImage icon = time->findChild<QPushButton*>(name)->icon().pixmap(30, 30).toImage();
        EXPECT_GE(textContrast(icon, QRect(9, 9, 12, 12)), 3.0) << name;
    }

    // The scalar typed into the tool bar and taken with Return, the focus still in the field;
    // then Next Frame clicked with the mouse, or given from the keyboard. A click's release
    // is already waiting when its press is handled, as it is from a real mouse.
    auto* field = m_pWindow->findChild<QLineEdit*>("m_pScalarField");
    auto* forward = time->findChild<QPushButton*>("m_pForwardB");
    ASSERT_TRUE(field && forward);
    // Wide enough for the whole tool bar: the field is on screen.
    m_pWindow->resize(1900, 900);
    QCoreApplication::processEvents();
    ASSERT_TRUE(field->isVisible());
    const struct
    {
        const char* scalar;
        bool mouse;
        double before;
        double after;
    } steps[] = {{"R", true, 100, 200}, {"RU", false, 200, 300}, {"R", true, 300, 100}};
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.scalar) + (step.mouse ? " mouse" : " key"));
        QApplication::setActiveWindow(m_pWindow.get());
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field, step.scalar);
        QTest::keyClick(field, Qt::Key_Return);
        ASSERT_EQ(SimulationManager()->getSimulationTimeCode(m_nView, m_nRun, false), step.before);
        const IVariable* shown = VariableManager()->getVariable(CSelectable::getScalarVariable({a}));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->getName().toUpper(), QString(step.scalar));
        if (step.mouse) {
            const QPoint middle = forward->rect().center();
            QCoreApplication::postEvent(forward, new QMouseEvent(QEvent::MouseButtonRelease, middle,
                                                                 forward->mapToGlobal(middle), Qt::LeftButton,
                                                                 Qt::NoButton, Qt::NoModifier));
            QTest::mousePress(forward, Qt::LeftButton, Qt::NoModifier, middle);
            QCoreApplication::processEvents();
        } else {
            forward->setFocus(Qt::TabFocusReason);
            QTest::keyClick(forward, Qt::Key_Space);
        }
        EXPECT_EQ(SimulationManager()->getSimulationTimeCode(m_nView, m_nRun, false), step.after);
        EXPECT_FALSE(forward->isDown());
    }
}

// ---------------------------------------------------------------- post objects and transforms

TEST_F(CShownResultsWindowTest, AnISOSurfaceAndACutOfAZoneMoveWithTheZone)
{
    CSelectable* a = openShownZone();
    ASSERT_TRUE(a);
    // An iso-surface of R = 0.5 (the plane x = 0.5) and a cut of zone a.
    moduleAction("ISO Surface")->trigger();
    QVector<ISelectable*> isos =
        SelectableManager()->getSelectableList(m_nView, m_nRun, DravoMask::ISOSurfaces, false);
    ASSERT_EQ(isos.size(), 1);
    auto* iso = dynamic_cast<CISOSurfaceSelectable*>(isos.first());
    ASSERT_NE(iso, nullptr);
    // The zone as the dock takes a dropped item.
    iso->setItemIdList({a->getItemId()});
    iso->setISOVariable(VariableManager()->searchVariable(m_nRun, "R", VariablePosition_Nodes));
    iso->setISOValue(0.5);
    select({a});
    moduleAction("Coordinate Surface")->trigger();
    QVector<ISelectable*> cuts =
        SelectableManager()->getSelectableList(m_nView, m_nRun, DravoMask::CoordinateSurfaces, false);
    ASSERT_EQ(cuts.size(), 1);
    auto* cut = dynamic_cast<CCoordinateSurfaceSelectable*>(cuts.first());
    ASSERT_TRUE(iso && cut);
    picture();
    const DVector3D isoLow = drawableOf(iso)->getXYZMinimum();
    const DVector3D isoHigh = drawableOf(iso)->getXYZMaximum();
    EXPECT_NEAR(isoLow.x, 0.5, 1e-9);
    EXPECT_NEAR(isoHigh.x, 0.5, 1e-9);
    EXPECT_NEAR(isoHigh.y, 2.0, 1e-9);
    const DVector3D cutLow = drawableOf(cut)->getXYZMinimum();
    const DVector3D cutHigh = drawableOf(cut)->getXYZMaximum();
    ASSERT_LE(cutLow.y, cutHigh.y);

    // The zone moved 5 along y with the translate dock.
    select({a});
    action("Translate...")->trigger();
    auto* translate = m_pWindow->getOwnDockList().value(DockTranslate);
    ASSERT_NE(translate, nullptr);
    auto* offset = translate->findChild<QLineEdit*>("m_pOffsetE");
    offset->setText("0 5 0");
    emit offset->editingFinished();
    translate->findChild<QPushButton*>("m_pApplyB")->click();

    picture();
    const DVector3D face = drawableOf(a)->getXYZMinimum();
    EXPECT_NEAR(face.y, 5.0, 1e-9);
    for (const auto& [low, high, drawable] :
         {std::make_tuple(isoLow, isoHigh, drawableOf(iso)), std::make_tuple(cutLow, cutHigh, drawableOf(cut))}) {
        const DVector3D movedLow = drawable->getXYZMinimum();
        const DVector3D movedHigh = drawable->getXYZMaximum();
        EXPECT_NEAR(movedLow.x, low.x, 1e-9);
        EXPECT_NEAR(movedLow.y, low.y + 5.0, 1e-9);
        EXPECT_NEAR(movedLow.z, low.z, 1e-9);
        EXPECT_NEAR(movedHigh.y, high.y + 5.0, 1e-9);
    }
}

// ---------------------------------------------------------------- the selection outline

TEST_F(CShownResultsWindowTest, ASelectedShadedZoneIsOutlinedByItsCellEdgesOnly)
{
    // An analysed run shows its selection when the preference asks for it.
    Preferences()->setParameter("Display.HighlightSelectInAnalyze", true, false);
    CSelectable* a = openShownZone();
    ASSERT_TRUE(a);
    action("Shaded")->trigger();
    picture();
    // Turned 45 degrees about two screen axes: three faces in sight, three behind them.
    QTest::keyClick(drawer(), Qt::Key_7);
    QTest::keyClick(drawer(), Qt::Key_8);
    action("Zoom To Fit")->trigger();
    for (int i = 0; i < 3; ++i)
        action("Zoom Out")->trigger();

    const QColor select = Preferences()->m_SelectColor;
    const auto isSelect = [&select](QRgb p) {
        return qAbs(qRed(p) - select.red()) < 40 && qAbs(qGreen(p) - select.green()) < 40 &&
               qAbs(qBlue(p) - select.blue()) < 40;
    };
    for (bool lists : {true, false}) {
        SCOPED_TRACE(lists ? "display lists" : "vertex buffers");
        Preferences()->m_bUseDisplayLists = lists;
        for (CDrawable* drawable : a->getDrawableList(false))
            drawable->setAllOutdated();
        const QImage image = picture();
        const SCamera camera = drawer()->getCamera();
        const QMatrix4x4 toScreen = camera.m_projectionMatrix * camera.m_viewMatrix;
        // Whether a pixel in the square of the radius around the point shows the select colour.
        const auto selectNear = [&](const QVector3D& point, int radius) {
            const QVector3D ndc = toScreen.map(point);
            const int x = int((ndc.x() + 1.0f) / 2.0f * image.width());
            const int y = int((1.0f - ndc.y()) / 2.0f * image.height());
            for (int dy = -radius; dy <= radius; ++dy)
                for (int dx = -radius; dx <= radius; ++dx)
                    if (image.valid(x + dx, y + dy) && isSelect(image.pixel(x + dx, y + dy)))
                        return true;
            return false;
        };
        int inSight = 0;
        for (int axis = 0; axis < 3; ++axis)
            for (float side : {0.0f, 2.0f}) {
                QVector3D normal;
                normal[axis] = side == 0.0f ? -1.0f : 1.0f;
                if (camera.m_viewMatrix.mapVector(normal).z() <= 0.0f)
                    continue;
                ++inSight;
                const int u = (axis + 1) % 3;
                const int v = (axis + 2) % 3;
                const auto at = [&](float s, float t) {
                    QVector3D point;
                    point[axis] = side;
                    point[u] = s;
                    point[v] = t;
                    return point;
                };
                // The inner cell edges of the face are outlined...
                for (float t : {0.5f, 1.5f}) {
                    EXPECT_TRUE(selectNear(at(1.0f, t), 2)) << axis << " " << side << " " << t;
                    EXPECT_TRUE(selectNear(at(t, 1.0f), 2)) << axis << " " << side << " " << t;
                }
                // ... and nothing crosses the middles of its cells, where the edges behind would.
                for (float s : {0.5f, 1.5f})
                    for (float t : {0.5f, 1.5f})
                        EXPECT_FALSE(selectNear(at(s, t), 4)) << axis << " " << side << " " << s << " " << t;
            }
        EXPECT_EQ(inSight, 3);
    }
}

// ---------------------------------------------------------------- a hidden item

TEST_F(CShownResultsWindowTest, AHiddenZoneThatStaysSelectedDrawsNothing)
{
    // An analysed run shows its selection when the preference asks for it.
    Preferences()->setParameter("Display.HighlightSelectInAnalyze", true, false);
    CSelectable* a = openShownZone();
    ASSERT_TRUE(a);
    action("Zoom To Fit")->trigger();
    const QColor select = Preferences()->m_SelectColor;
    const auto selectPixels = [&select](const QImage& image) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (qAbs(qRed(p) - select.red()) < 40 && qAbs(qGreen(p) - select.green()) < 40 &&
                    qAbs(qBlue(p) - select.blue()) < 40)
                    ++count;
            }
        return count;
    };
    // Shown and selected, the zone is drawn in the select colour on the screen and in a movie frame.
    const QSize frame = drawer()->size();
    ASSERT_GT(selectPixels(drawer()->grabFramebuffer()), 0);
    ASSERT_GT(selectPixels(m_pWindow->saveScreenshotToImage(frame.width(), frame.height(), 0, false, false, false, true)),
              0);

    action("Hide")->trigger();
    ASSERT_TRUE(a->getIsSelected());
    // Hidden, it draws nothing: not on the screen, not in an image, not in a movie frame.
    EXPECT_EQ(selectPixels(drawer()->grabFramebuffer()), 0);
    EXPECT_EQ(selectPixels(picture()), 0);
    EXPECT_EQ(selectPixels(m_pWindow->saveScreenshotToImage(frame.width(), frame.height(), 0, false, false, false, true)),
              0);
}
