// A Dravo run whose step 200 is damaged after the analysis, in the real main window: every reader
// of the step's values (the table of tests/ui/UnreadStepConsumers.h, and the force tables and
// streamlines of a run) shows no number at that step and the step is told once, by whichever reads
// it first; a run analysed again in the same window tells its own. Ranges, legends and the
// iso-surface editor's limits are taken over finite values only.

#include "modules/dravo/CAnalysisItemsWindowFixture.h"
#include "ui/UnreadStepConsumers.h"

#include "analysis/filter/CForceDistributionDataFilter.h"
#include "analysis/filter/CForceIntegrationDataFilter.h"
#include "framework/CItem.h"
#include "modules/dravo/selection/CStreamlineSelectable.h"
#include "view/CMultiLineDrawable.h"

#include <QLineEdit>
#include <QTest>

#include <limits>

namespace
{
class CUnreadStepWindowTest : public CAnalysisItemsWindowFixture
{
protected:
    void SetUp() override
    {
        CAnalysisItemsWindowFixture::SetUp();
        if (!HasFatalFailure())
            showWindowOrSkip();
    }

    // The run of the scene's block: steps 100, 200 and 300, R at step s = t / 100 given by r, and a
    // function file per step of the velocity (U, V, W) = (1, 0, 0).
    void writeRun(const std::function<double(int step, const IVector3D& node)>& r)
    {
        writeTimedBlockRun(IVector3D(4, 3, 2), {100, 200, 300}, [&r](int v, const IVector3D& node, int time) {
            return v == 0 ? r(time / 100, node) : v == 4 ? 2.5 : 1.0;
        });
        for (int time : {100, 200, 300}) {
            write(QString("flow-%1.nam").arg(time), {"U", "V", "W"});
            CFileBytes velocity;
            for (int c = 0; c < 3; ++c)
                for (int n = 0; n < 4 * 3 * 2; ++n)
                    velocity.f64(c == 0 ? 1.0 : 0.0);
            ASSERT_TRUE(CFileBytes()
                            .record(CFileBytes().i32(1))
                            .record(CFileBytes().i32(4).i32(3).i32(2).i32(3))
                            .record(velocity)
                            .write(m_Folder.filePath(QString("flow-%1.f").arg(time))));
        }
    }
    // Analyses the folder's run and makes the scene: the zone and grid surfaces over its K = 1 and
    // K = 2 faces, the second hidden.
    bool analyseScene(SUnreadStepScene& scene)
    {
        if (!analyse())
            return false;
        const ISimulation* run = SimulationManager()->getSimulation(m_nRun);
        scene.window = m_pWindow.get();
        scene.view = m_nView;
        scene.simulation = m_nRun;
        scene.block = dynamic_cast<CSelectable*>(run->getItem(m_nZone, -1)->getMainSelectable(m_nView));
        scene.surface = adopt(new CSurfaceSelectable(DravoMask::Surfaces, m_nRun, m_nView, m_nZone, Face_Kmin, true));
        scene.secondSurface =
            adopt(new CSurfaceSelectable(DravoMask::Surfaces, m_nRun, m_nView, m_nZone, Face_Kmax, true));
        scene.moduleAction = [](const QString& text) {
            return findAction(ModuleManager()->getModule(qint64(ModuleTypeDravo))->getActionList().toList(), text);
        };
        // The surface alone is drawn: the zone's own faces and the second surface hidden.
        UnreadStep::select(scene, {scene.block, scene.secondSurface});
        UnreadStep::action(scene, "Hide")->trigger();
        UnreadStep::select(scene, {scene.surface});
        UnreadStep::action(scene, "Show")->trigger();
        UnreadStep::select(scene, {});
        QCoreApplication::processEvents();
        return scene.block != nullptr;
    }
    // A force table of the kind over the surface, the force taken from R.
    template <class Filter> static bool forceTable(SUnreadStepScene& scene, const QString& entry, AnalyzeItem_e kind)
    {
        CAnalyzeItem* table = createAnalyzeItem(scene.window, "Table", entry, kind);
        const std::unique_ptr<QMimeData> drag = table ? itemPanelDrag(scene.view, scene.simulation, scene.surface) : nullptr;
        if (!drag || !table->dragEnterEvent(drag.get()))
            return false;
        table->dropEvent(drag.get());
        auto* filter = qobject_cast<Filter*>(DataFilterManager()->getDataFilter(table->getDataSource(0).getDataFilterId()));
        if (!filter)
            return false;
        filter->setForceDataIdList({VariableManager()->searchVariable(scene.simulation, "R", VariablePosition_Nodes)});
        QCoreApplication::processEvents();
        return true;
    }
    // The run of the scene, its step 200 the one damaged.
    UnreadStep::SModuleRun moduleRun()
    {
        return {[this](SUnreadStepScene& scene) { return analyseScene(scene); }, m_Folder.filePath("flow-200.q"), "200"};
    }
    static QVector<SUnreadStepConsumer> runConsumers();
    // A flux table over the cut x = 1.5, through nodes whose R is not finite: no integral, and why.
    static void expectNoFiniteFlux(SUnreadStepScene& scene)
    {
        const SUnreadStepConsumer flux = UnreadStep::consumer("a flux table of a coordinate surface");
        ASSERT_TRUE(flux.make(scene));
        EXPECT_EQ(flux.shown(scene), QStringList({"-"}));
        const QVector<qint64> tables = AnalyzeItemManager()->getAnalyzeItemIdList(AnalyzeItem_FluxTable);
        const QTableWidget* table = shownAnalyzeTable(scene.window, AnalyzeItemManager()->getAnalyzeItem(tables.last()));
        ASSERT_TRUE(table);
        const QTableWidgetItem* cell = tableCell(table, 0, "Int(S * Nx)");
        ASSERT_TRUE(cell);
        const CItem* zone = SimulationManager()->getSimulation(scene.simulation)->getItem(scene.block->getItemId(), -1);
        EXPECT_EQ(cell->toolTip(), "R has values that are not finite on " + zone->getFullName());
        EXPECT_EQ(tableText(table, 0, "Area"), "2");
    }
    // The cells of the table of the kind under the headers, row by row.
    static QStringList tableCells(SUnreadStepScene& scene, AnalyzeItem_e kind, const QStringList& headers)
    {
        const QVector<qint64> tables = AnalyzeItemManager()->getAnalyzeItemIdList(kind);
        const QTableWidget* table = shownAnalyzeTable(scene.window, AnalyzeItemManager()->getAnalyzeItem(tables.value(0, -1)));
        QStringList cells;
        for (int row = 0; table && row < table->rowCount(); ++row)
            for (const QString& header : headers)
                cells << tableText(table, row, header);
        return cells;
    }
};
} // namespace

// The readers of the table, and those of a run: its force tables and a streamline.
QVector<SUnreadStepConsumer> CUnreadStepWindowTest::runConsumers()
{
    QVector<SUnreadStepConsumer> table = UnreadStep::consumers();
    table << SUnreadStepConsumer{
        "a force integration table of the surface",
        [](SUnreadStepScene& scene) {
            return forceTable<CForceIntegrationDataFilter>(scene, "Force / Moment Integration", AnalyzeItem_ForceIntegrationTable);
        },
        [](SUnreadStepScene& scene) {
            return tableCells(scene, AnalyzeItem_ForceIntegrationTable, {"Area", "Lift Force [Total]"});
        },
        {"6", "-"},
        {"6", "-189"},
        {"6", "-69"},
        {"6", "-"},
        {"6", "-189"}};
    table << SUnreadStepConsumer{
        "a force distribution table of the surface",
        [](SUnreadStepScene& scene) {
            return forceTable<CForceDistributionDataFilter>(scene, "Force / Moment Distribution",
                                                            AnalyzeItem_ForceDistributionTable);
        },
        [](SUnreadStepScene& scene) {
            return tableCells(scene, AnalyzeItem_ForceDistributionTable, {"Area", "Force [Total]"}).mid(0, 2);
        },
        {"1.2", "-"},
        {"1.2", "-37.8"},
        {"1.2", "-13.8"},
        {"1.2", "-"},
        {"1.2", "-37.8"}};
    table << SUnreadStepConsumer{
        "a streamline coloured by the variable",
        [](SUnreadStepScene& scene) {
            scene.moduleAction("Streamlines")->trigger();
            CDockWidget* dock = scene.window->getOwnDockList().value(DockStreamline);
            if (!dock)
                return false;
            auto* point = dock->findChild<QLineEdit*>("m_pAddPointE");
            point->setFocus();
            point->setText("0.5 1 0.5");
            QTest::keyClick(point, Qt::Key_Return);
            dock->findChild<QPushButton*>("m_pIntegrateB")->click();
            auto* line = UnreadStep::only<CStreamlineSelectable>(scene);
            if (!line)
                return false;
            UnreadStep::select(scene, {line});
            auto* field = scene.window->findChild<QLineEdit*>("m_pScalarField");
            field->setText("R");
            emit field->editingFinished();
            UnreadStep::select(scene, {});
            return true;
        },
        [](SUnreadStepScene& scene) {
            auto* line = UnreadStep::only<CStreamlineSelectable>(scene);
            CMultiLineDrawable* drawn = nullptr;
            for (CDrawable* drawable : line->getDrawableList(false))
                if (auto* lines = dynamic_cast<CMultiLineDrawable*>(drawable))
                    drawn = lines;
            if (!drawn || drawn->getScalarVariable() == -1)
                return QStringList{"not coloured by R"};
            // Prepared as the view prepares it.
            UnreadStep::drawer(scene)->grabFramebuffer();
            const QPointF range = drawn->updateColormapRange();
            return QStringList{QString("%1 points").arg(line->getLineList().value(0).size()),
                               drawn->getValuesMissing() ? QString("no values")
                                                         : QString("values %1 to %2").arg(range.x()).arg(range.y())};
        },
        {"13 points", "no values"},
        {"13 points", "values 30.369 to 32.3446"},
        {"13 points", "values 10.369 to 12.3446"},
        {"13 points", "no values"},
        {"13 points", "values 30.369 to 32.3446"}};
    return table;
}

TEST_F(CUnreadStepWindowTest, EveryReaderShowsNoNumberAtADamagedStepAndItIsToldOnce)
{
    writeRun([](int step, const IVector3D& node) { return 10.0 * step + double(node.i - 1); });
    UnreadStep::expectNoNumbersAtADamagedStep(moduleRun(), runConsumers());
}

TEST_F(CUnreadStepWindowTest, EveryReaderMadeAtAGoodStepShowsNoNumberAtADamagedOneAndTheNextStepsValues)
{
    writeRun([](int step, const IVector3D& node) { return 10.0 * step + double(node.i - 1); });
    UnreadStep::expectNoNumbersAtADamagedStepAfterAGoodOne(moduleRun(), runConsumers());
}

// A step whose R has one node at -inf, one at +inf and one NaN on the surface: "Set Selected Item(s)
// Range" takes the range of the finite values, the surface shows the colours between them (the
// three nodes in the colour of values that are not finite), the legend names the finite ends, the
// iso-surface editor's limits are the finite ones and its value is bounded into them; a chart of
// a plane through them leaves their point out, and a flux table over a cut through them has no
// integral and says why.
TEST_F(CUnreadStepWindowTest, RangesAreTakenOverTheFiniteValues)
{
    const double inf = std::numeric_limits<double>::infinity();
    writeRun([inf](int step, const IVector3D& node) {
        const double x = double(node.i - 1);
        if (node.k == 1 && node.j == 1)
            return node.i == 1 ? -inf : node.i == 2 ? inf : node.i == 3 ? std::numeric_limits<double>::quiet_NaN() : 10.0 * step + x;
        return 10.0 * step + x;
    });
    SUnreadStepScene scene;
    ASSERT_TRUE(analyseScene(scene));
    UnreadStep::colourSurfaceBy(scene, "R");
    EXPECT_EQ(UnreadStep::colouredSurface(scene), QStringList({"10.000", "13.000", "coloured", "range 10 to 13"}));
    // Colours in steps along the surface, not one colour for the whole of it.
    const QImage picture = UnreadStep::drawer(scene)->createImage(1.0, 2, false, false, false);
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (isColoured(picture.pixel(x, y)))
                colours.insert(picture.pixel(x, y));
    EXPECT_GT(colours.size(), 10);

    const SUnreadStepConsumer value = UnreadStep::consumer("the iso value given its variable in the iso-surface editor");
    ASSERT_TRUE(value.make(scene));
    EXPECT_EQ(value.shown(scene), QStringList({"10", "10", "13", "value 10"}));
    // The plane x = 1.5 meets the first surface's edge from +inf to NaN at y = 0: of its points
    // there only the second surface's two are drawn.
    ASSERT_TRUE(UnreadStep::consumer("a chart of a plane through two surfaces").make(scene));
    QStringList points = UnreadStep::chartPoints(scene);
    std::sort(points.begin(), points.end());
    EXPECT_EQ(points.count("0:11.5"), 2);
    EXPECT_EQ(points.count("1:11.5") + points.count("2:11.5"), 12);
    EXPECT_EQ(points.size(), 14);
    expectNoFiniteFlux(scene);
}

// A step whose R is NaN at every node shows it so: the surface in the colour of values that are
// not finite, the legend's note, no range taken by "Set Selected Item(s) Range", no limits and an
// iso value awaiting them in the iso-surface editor, no integral in a flux table.
TEST_F(CUnreadStepWindowTest, ValuesNoneOfWhichIsFiniteShowAsSuch)
{
    writeRun([](int, const IVector3D&) { return std::numeric_limits<double>::quiet_NaN(); });
    SUnreadStepScene scene;
    ASSERT_TRUE(analyseScene(scene));
    UnreadStep::colourSurfaceBy(scene, "R");
    const QImage picture = UnreadStep::drawer(scene)->createImage(1.0, 2, false, false, false);
    int pink = 0;
    int other = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (isColoured(picture.pixel(x, y)))
                ++(picture.pixel(x, y) == qRgb(255, 102, 178) ? pink : other);
    EXPECT_GT(pink, 100);
    EXPECT_EQ(other, 0);
    EXPECT_EQ(scene.surface->getAnnotationColormap()->getLabelTexts(), QStringList{"No finite values shown"});
    const CDrawable* drawn = scene.surface->getDrawableList(false).value(0);
    ASSERT_TRUE(drawn);
    const QPointF before = drawn->getColormapRange();
    UnreadStep::select(scene, {scene.surface});
    UnreadStep::action(scene, "Set Selected Item(s) Range")->trigger();
    UnreadStep::select(scene, {});
    EXPECT_EQ(drawn->getColormapRange(), before);
    const SUnreadStepConsumer value = UnreadStep::consumer("the iso value given its variable in the iso-surface editor");
    ASSERT_TRUE(value.make(scene));
    EXPECT_EQ(value.shown(scene), QStringList({"", "", "", "value 0"}));
    expectNoFiniteFlux(scene);
}

// A variable chosen for the surface while it is hidden (nothing coloured by it shows values): the
// range is not had, and it is taken from the values the surface shows when it is shown again, as
// if the variable were chosen then; first for a surface not coloured yet, then for another
// variable (the formula 2 R) over the range of the first.
TEST_F(CUnreadStepWindowTest, AVariableChosenWhileHiddenTakesItsRangeFromTheValuesShownAtShow)
{
    writeRun([](int step, const IVector3D& node) { return 10.0 * step + double(node.i - 1); });
    SUnreadStepScene scene;
    ASSERT_TRUE(analyseScene(scene));
    const auto showAgain = [&scene] {
        UnreadStep::select(scene, {scene.surface});
        UnreadStep::action(scene, "Show")->trigger();
        UnreadStep::select(scene, {});
        QCoreApplication::processEvents();
    };
    UnreadStep::select(scene, {scene.surface});
    UnreadStep::action(scene, "Hide")->trigger();
    UnreadStep::colourSurfaceBy(scene, "R");
    const CDrawable* drawn = scene.surface->getDrawableList(false).value(0);
    ASSERT_TRUE(drawn);
    EXPECT_FALSE(CColormap::isRangeHad(drawn->getColormapRange()));
    showAgain();
    EXPECT_EQ(UnreadStep::legendAndEnds(scene), QStringList({"10.000", "13.000", "coloured from end to end"}));
    EXPECT_EQ(drawn->getColormapRange(), QPointF(10, 13));

    UnreadStep::select(scene, {scene.surface});
    UnreadStep::action(scene, "Hide")->trigger();
    TestPrompt().answerDialog([](QDialog* variables) {
        createVertexVariable(variables, "R2", "<R>*2");
        return pickVariable("R2")(variables);
    });
    UnreadStep::action(scene, "Browse")->trigger();
    UnreadStep::select(scene, {});
    EXPECT_FALSE(CColormap::isRangeHad(drawn->getColormapRange()));
    showAgain();
    EXPECT_EQ(UnreadStep::legendAndEnds(scene), QStringList({"20.000", "26.000", "coloured from end to end"}));
}
