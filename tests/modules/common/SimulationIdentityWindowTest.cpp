// Simulations of every module side by side in the real main window: an analysed
// Pelmo or Corvu results folder, PLOT3D files analysed and an analysed Dravo run,
// each a box [0, 2]^3 with S = 100 k + x and the velocity (2, 0, 0), read through a
// Flux Integration table over a cut x = c. Whatever opens, closes or is analysed
// beside a simulation, in whichever order, its table reads its own numbers. A case
// of each module, coloured with its legend shown (a Dravo case: a zone with a cut),
// keeps its display through a Save As: Undo and Redo across it put back the display
// byte for byte, and a restart written before it finds the case and shows it so. A Flux
// Integration table dropped on a cut of each shows the cut's area at once.

#include "modules/common/CBlockResultsFixture.h"
#include "modules/pelmo/CPelmoWindowFixture.h"

#include "core/DisplayComparison.h"
#include "data/io/CFileCaches.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "modules/common/GasComponents.h"
#include "modules/corvu/module/CorvuServices.h"
#include "modules/dravo/DravoBlockRun.h"
#include "modules/dravo/solver/DravoTables.h"
#include "modules/dravo/module/DravoServices.h"
#include "modules/dravo/solver/DravoHelpLists.h"
#include "modules/plot3d/Plot3DBlockFiles.h"
#include "modules/plot3d/dialogs/CPlot3DDialog.h"
#include "modules/plot3d/module/Plot3DServices.h"

#include "modules/dravo/ZoneGridFiles.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "view/CAnnotationColormap.h"

#include <QDir>
#include <QLineEdit>

namespace
{
enum Kind_e
{
    KindPelmo,
    KindCorvu,
    KindPlot3D,
    KindDravoRun,
    // A new Dravo case (a run cannot be saved).
    KindDravoCase
};

const char* kindName(Kind_e kind)
{
    switch (kind)
    {
    case KindPelmo:
        return "Pelmo";
    case KindCorvu:
        return "Corvu";
    case KindPlot3D:
        return "PLOT3D";
    case KindDravoRun:
    case KindDravoCase:
        return "Dravo";
    }
    return "";
}

// The cases that are saved, one of each module.
const Kind_e g_SavedKinds[] = {KindPelmo, KindCorvu, KindPlot3D, KindDravoCase};

// One analysed simulation with its table: S = 100 k + x in it.
struct SAnalysed
{
    Kind_e kind = KindPelmo;
    int k = 0;
    qint64 simulation = -1;
    SCutFluxTable table;
};

// A case shown in the active view: its kind and simulation.
struct SShownCase
{
    Kind_e kind = KindPelmo;
    qint64 simulation = -1;
};

// What a display edit changes: the legend's title, else the colormap's range, else (a Dravo
// zone coloured by nothing) how it is drawn.
struct SLook
{
    QString title;
    QPointF range;
    DisplayType_e type = DisplayType_Shaded;
};
const SLook g_EditedLook{"Edited title", QPointF(110.0, 111.5), DisplayType_Wireframe};

// The window with every module and the analysis; the Pelmo traits only give the fixture's frame
// (its folder, window and results folders).
class CSimulationIdentityWindowTest : public CBlockResultsFixture<SPelmoWindowTraits>
{
protected:
    void SetUp() override
    {
        CBlockResultsFixture::SetUp();
        ExtractYuVOComponents();
        ExtractP3DData();
        ExtractLogData();
        installDravoServices();
        installPlot3DServices();
        installCorvuServices();
    }
    void TearDown() override
    {
        CBlockResultsFixture::TearDown();
        SolutionManager()->reset();
        GridManager()->reset();
        VariableManager()->reset();
        FileCaches().clear();
    }

    // The entry of File > Analyze... of the module, or null.
    QAction* analyzeEntry(const QString& module) const
    {
        QMenu* file = topMenu(m_pWindow.get(), "File");
        for (QAction* action : file ? file->actions() : QList<QAction*>())
            if (action->menu() && action->text() == "Analyze...")
                return menuAction(action->menu(), module);
        return nullptr;
    }
    // The variables of the kind's table: S, then the velocity (2, 0, 0).
    static QStringList variables(Kind_e kind)
    {
        return kind == KindPelmo || kind == KindCorvu ? QStringList{"P", "U", "V", "W"}
                                                      : QStringList{"R", "RU", "RV", "RW"};
    }
    // Writes the kind's files with S = 100 k + x and analyses them through File > Analyze...: the
    // new simulation's id, -1 when none.
    qint64 analyseNew(Kind_e kind, int k)
    {
        const QString folder = m_Folder.filePath(QString("%1-%2").arg(kindName(kind)).arg(k));
        const double s = 100.0 * k;
        switch (kind)
        {
        case KindPelmo:
        case KindCorvu:
            // The results folder of the one step k: P = 100 k + x, U = 2.
            TestPrompt().answer(writeResults(QFileInfo(folder).fileName(), {k}));
            break;
        case KindPlot3D: {
            EXPECT_TRUE(QDir().mkpath(folder));
            const QString base = folder + "/box";
            const auto node = [](qint64 i, qint64 j, qint64 n) { return DVector3D(i - 1, j - 1, n - 1); };
            EXPECT_TRUE(writePlot3DFiles(base, {{IVector3D(3, 3, 3), node}}, [s](const DVector3D& p) {
                return std::array<double, 5>{s + p.x, 2.0, 0.0, 0.0, 2.5};
            }));
            TestPrompt().answerDialog([base](QDialog* dialog) {
                qobject_cast<CPlot3DDialog*>(dialog)->setData(base + ".x", {0}, base + ".q", {}, {}, false);
                dialog->findChild<QPushButton*>("m_pOKB")->click();
                return dialog->result();
            });
            break;
        }
        case KindDravoRun:
            EXPECT_TRUE(QDir().mkpath(folder));
            EXPECT_TRUE(writeDravoBlockRun(folder, IVector3D(3, 3, 3), {}, [s](int v, const IVector3D& node, int) {
                return v == 0 ? s + double(node.i - 1) : v == 1 ? 2.0 : v == 4 ? 2.5 : 0.0;
            }));
            TestPrompt().answer(folder);
            break;
        case KindDravoCase:
            return -1;
        }
        QAction* entry = analyzeEntry(kindName(kind));
        if (!entry)
            return -1;
        const QVector<qint64> before = SimulationManager()->getSimulationIdList();
        entry->trigger();
        for (qint64 id : SimulationManager()->getSimulationIdList())
            if (!before.contains(id))
                return id;
        return -1;
    }
    // Analyses the kind's files and gives the new simulation a table over x = 0.5.
    SAnalysed open(Kind_e kind, int k)
    {
        SAnalysed analysed;
        analysed.kind = kind;
        analysed.k = k;
        analysed.simulation = analyseNew(kind, k);
        CModuleInterface* module = ModuleManager()->getModule(QString(kindName(kind)));
        QAction* coordinate =
            module ? findAction(module->getActionList().toList(), "Coordinate Surface") : nullptr;
        if (analysed.simulation == -1)
            return analysed;
        // A run's cut goes through its zones once they are shown and selected.
        QVector<ISelectable*> zones;
        if (kind == KindDravoRun) {
            const qint64 view = m_pWindow->getActiveViewId();
            for (const CItem* zone : SimulationManager()->getSimulation(analysed.simulation)->getItemList(ItemTypeZone))
                zones.append(zone->getMainSelectable(view));
            SelectableManager()->selectOnly(view, analysed.simulation, zones);
            windowAction(m_pWindow.get(), "Show")->trigger();
        }
        analysed.table =
            newCutFluxTable(m_pWindow.get(), coordinate, analysed.simulation, 0.5, variables(kind), false, zones);
        return analysed;
    }
    // Moves the simulation's cut to x = c and reads its table: the face y, z in [0, 2] with
    // S = 100 k + c on it and (2, 0, 0) through it.
    void expectOwnNumbers(const SAnalysed& analysed, double c) const
    {
        SCOPED_TRACE(QString("%1 %2 at x = %3").arg(kindName(analysed.kind)).arg(analysed.k).arg(c).toStdString());
        auto* surface = dynamic_cast<CCoordinateSurfaceSelectable*>(
            SelectableManager()->getSelectable(m_pWindow->getActiveViewId(), analysed.simulation, analysed.table.surface));
        CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(analysed.table.item);
        ASSERT_TRUE(surface && item);
        surface->getPlaneIntersector()->setPlane(DVector3D(1, 0, 0), c);
        QCoreApplication::processEvents();
        const QTableWidget* table = shownAnalyzeTable(m_pWindow.get(), item);
        ASSERT_TRUE(table);
        ASSERT_EQ(table->rowCount(), 1);
        const double s = 100.0 * analysed.k + c;
        const auto why = [table](const char* column) {
            const QTableWidgetItem* cell = tableCell(table, 0, column);
            return cell ? cell->toolTip().toStdString() : std::string("no column");
        };
        EXPECT_NEAR(tableText(table, 0, "Area").toDouble(), 4.0, 1e-9) << why("Area");
        EXPECT_NEAR(tableText(table, 0, "Int(S * Nx)").toDouble(), 4.0 * s, 1e-9) << why("Int(S * Nx)");
        EXPECT_NEAR(tableText(table, 0, "Flux").toDouble(), 8.0 * s, 1e-9) << why("Flux");
    }

    QAction* fileEntry(const QString& text) const { return menuAction(topMenu(m_pWindow.get(), "File"), text); }
    // Selects the selectable alone in the active view.
    void selectAlone(qint64 simulation, ISelectable* selectable) const
    {
        SelectableManager()->selectOnly(m_pWindow->getActiveViewId(), simulation, QVector<ISelectable*>{selectable});
        m_pWindow->updatePossibleActions();
    }
    // The selectable of the case whose legend is shown in the active view (its wall, its block,
    // the Dravo case's zone), as the view holds it now; null when there is none.
    CSelectable* shownOf(const SShownCase& shown) const
    {
        const qint64 view = m_pWindow->getActiveViewId();
        const ISimulation* simulation = SimulationManager()->getSimulation(shown.simulation);
        if (!simulation)
            return nullptr;
        if (shown.kind == KindPelmo || shown.kind == KindCorvu)
            return wallOf(shown.simulation);
        const CItem* item = simulation->getItemList(-1).value(0);
        return item ? dynamic_cast<CSelectable*>(item->getMainSelectable(view)) : nullptr;
    }
    // A case of the kind in the active view: an analysis (k = 1) whose wall or block is drawn shaded,
    // coloured by S with its legend shown; a new Dravo case with a zone on a 3 x 3 x 3 block, saved
    // and opened again, with a cut through the zone, drawn shaded.
    SShownCase showCase(Kind_e kind)
    {
        SShownCase shown;
        shown.kind = kind;
        if (kind == KindDravoCase) {
            const QString grid = m_Folder.filePath("zone.x");
            windowAction(m_pWindow.get(), "Dravo")->trigger();
            auto* made = dynamic_cast<CDravoSimulation*>(m_pWindow->getActiveSimulation(-1));
            if (!writeZoneGridFile(grid, {IVector3D(3, 3, 3)}) || !made ||
                made->createZone(grid, 0, IVector3D(3, 3, 3)) == -1)
                return shown;
            // Saved, closed and opened again, it shows its zone.
            const QString file = saveAs("zone-case");
            closeSimulation(made->getId());
            TestPrompt().answer(file);
            fileEntry("Open...")->trigger();
            const ISimulation* simulation = m_pWindow->getActiveSimulation(-1);
            if (!simulation)
                return shown;
            shown.simulation = simulation->getId();
            if (!shownOf(shown))
                return shown;
            selectAlone(shown.simulation, shownOf(shown));
            findAction(ModuleManager()->getModule(QString("Dravo"))->getActionList().toList(), "Coordinate Surface")
                ->trigger();
        } else {
            shown.simulation = analyseNew(kind, 1);
        }
        CSelectable* selectable = shownOf(shown);
        if (!selectable)
            return shown;
        selectAlone(shown.simulation, selectable);
        windowAction(m_pWindow.get(), "Shaded")->trigger();
        if (kind != KindDravoCase) {
            auto* field = m_pWindow->findChild<QLineEdit*>("m_pScalarField");
            field->setText(variables(kind).first());
            emit field->editingFinished();
            windowAction(m_pWindow.get(), "Show / Hide Legend")->trigger();
        }
        SelectableManager()->deselectAll(m_pWindow->getActiveViewId(), shown.simulation);
        return shown;
    }
    // File > Save As... of the active simulation under the name in the folder; the file's path.
    QString saveAs(const QString& name)
    {
        TestPrompt().answer(m_Folder.filePath(name));
        fileEntry("Save As...")->trigger();
        return m_Folder.filePath(name + ".tavlo");
    }
    // Changes the display of the shown selectable through its colormap dialog, closed with OK: the
    // legend's title typed on its legend page when it has one there, else the colormap's range
    // (a wall's legend is not edited there); a Dravo case's zone is drawn as a wireframe.
    void editDisplay(const SShownCase& shown, const SLook& look)
    {
        CSelectable* selectable = shownOf(shown);
        selectAlone(shown.simulation, selectable);
        if (shown.kind == KindDravoCase) {
            windowAction(m_pWindow.get(), "Wireframe")->trigger();
            SelectableManager()->deselectAll(m_pWindow->getActiveViewId(), shown.simulation);
            return;
        }
        const bool legend = selectable->getIsSupportAnnotationColormap();
        TestPrompt().answerDialog([look, legend](QDialog* dialog) {
            const auto type = [dialog](const char* name, const QString& text) {
                auto* edit = dialog->findChild<QLineEdit*>(name);
                edit->setText(text);
                emit edit->editingFinished();
            };
            if (legend) {
                type("m_pTitleE", look.title);
            } else {
                // The end first, for a start above the old end is refused.
                type("m_pMaxE", QString::number(look.range.y()));
                type("m_pMinE", QString::number(look.range.x()));
            }
            dialog->findChild<QPushButton*>("m_pOKB")->click();
            return dialog->result();
        });
        windowAction(m_pWindow.get(), "Colormap Dialog")->trigger();
        SelectableManager()->deselectAll(m_pWindow->getActiveViewId(), shown.simulation);
    }
    // What the shown selectable looks like now.
    SLook look(const SShownCase& shown) const
    {
        const CSelectable* selectable = shownOf(shown);
        const CDrawable* drawn = selectable ? selectable->getDrawableList(false).value(0) : nullptr;
        return {selectable ? selectable->getAnnotationColormap()->m_sTitle : QString(),
                drawn ? drawn->getColormapRange() : QPointF(), drawn ? drawn->getDisplayType() : DisplayType_Outline};
    }
    // The display bytes of the case in the active view, written without draw counts (how often a
    // drawable was drawn is no part of what it shows).
    QByteArray display(const SShownCase& shown) const
    {
        const DisplayComparison::CWithoutDrawCounts plain;
        return SimulationManager()->getSimulation(shown.simulation)->saveDispToByteArray(m_pWindow->getActiveViewId());
    }
    // The shown selectable wears the look, its legend shown and, but for a Dravo case, S's colours.
    void expectShown(const SShownCase& shown, const SLook& expected) const
    {
        const CSelectable* selectable = shownOf(shown);
        ASSERT_TRUE(selectable);
        const SLook shownLook = look(shown);
        EXPECT_EQ(shownLook.title, expected.title);
        EXPECT_EQ(shownLook.range, expected.range);
        EXPECT_EQ(shownLook.type, expected.type);
        if (shown.kind == KindDravoCase)
            return;
        EXPECT_TRUE(selectable->getAnnotationColormap()->getVisible());
        const CDrawable* drawn = selectable->getDrawableList(false).value(0);
        ASSERT_TRUE(drawn);
        EXPECT_EQ(drawn->getScalarVariable(), VariableManager()->searchVariable(
                                                  shown.simulation, variables(shown.kind).first(), VariablePosition_Nodes));
        EXPECT_NE(drawn->getScalarVariable(), -1);
    }
};
} // namespace

// Two simulations of every pair of kinds, either first: each reads its own numbers after each
// open, analysis and close beside it, at a cut moved each time. PLOT3D files are analysed beside
// the two and closed again; the second is closed and another of its kind opened in its place (the
// id of the last one closed never comes again); then the first goes and another of its kind comes.
TEST_F(CSimulationIdentityWindowTest, EverySimulationReadsItsOwnValuesWhateverOpensAndClosesBesideIt)
{
    showWindow();
    const Kind_e kinds[] = {KindPelmo, KindCorvu, KindPlot3D, KindDravoRun};
    int k = 0;
    double c = 0.25;
    const auto nextCut = [&c] { return c = c >= 1.5 ? 0.25 : c + 0.25; };
    for (Kind_e first : kinds)
        for (Kind_e second : kinds) {
            SCOPED_TRACE(QString("%1 then %2").arg(kindName(first), kindName(second)).toStdString());
            SAnalysed a = open(first, ++k);
            ASSERT_NE(a.simulation, -1);
            ASSERT_TRUE(a.table.table);
            expectOwnNumbers(a, nextCut());

            SAnalysed b = open(second, ++k);
            ASSERT_NE(b.simulation, -1);
            ASSERT_TRUE(b.table.table);
            expectOwnNumbers(a, nextCut());
            expectOwnNumbers(b, nextCut());
            // An analysis of PLOT3D files beside them reads every table's filter again.
            const SAnalysed beside = open(KindPlot3D, ++k);
            ASSERT_NE(beside.simulation, -1);
            expectOwnNumbers(a, nextCut());
            expectOwnNumbers(b, nextCut());
            expectOwnNumbers(beside, nextCut());
            closeSimulation(beside.simulation);
            expectOwnNumbers(a, nextCut());
            expectOwnNumbers(b, nextCut());

            closeSimulation(b.simulation);
            expectOwnNumbers(a, nextCut());
            const SAnalysed again = open(second, ++k);
            ASSERT_NE(again.simulation, -1);
            EXPECT_NE(again.simulation, b.simulation);
            expectOwnNumbers(a, nextCut());
            expectOwnNumbers(again, nextCut());

            closeSimulation(a.simulation);
            expectOwnNumbers(again, nextCut());
            const SAnalysed last = open(first, ++k);
            ASSERT_NE(last.simulation, -1);
            expectOwnNumbers(again, nextCut());
            expectOwnNumbers(last, nextCut());
            closeSimulation(again.simulation);
            closeSimulation(last.simulation);
            AnalyzeItemManager()->clearItems();
            QCoreApplication::processEvents();
        }
}

// A case of each module saved, its display changed (its legend's title, a wall's colormap
// range), then saved as another file: Undo puts back the display of before the change byte for
// byte, coloured as before, and Redo the changed one; and once more, saved as a third file in
// between, and with a Save As between the Undo and the Redo.
// A Flux Integration table made over a cut x = 0.5 (area 4) of each module's simulation, no
// variable chosen in it: the area is right at once; the flux coordinates are those the
// simulation has of the usual names (R, U, V, W), and a cell whose coordinate is not among them
// shows no number and says why.
TEST_F(CSimulationIdentityWindowTest, AFluxTableShowsTheCutsAreaAtTheDropInEveryModule)
{
    showWindow();
    const QString noScalar = "No Scalar Coordinate is chosen (Select Data)";
    const QString noVelocity = "No U, V or W Coordinate is chosen (Select Data)";
    const struct
    {
        Kind_e kind;
        QString integral, integralNote, flux, fluxNote;
    } cases[] = {
        {KindPelmo, "-", noScalar, "-", noScalar},
        {KindCorvu, "-", noScalar, "-", noScalar},
        {KindPlot3D, "402", "", "-", noVelocity},
        {KindDravoRun, "402", "", "-", noVelocity},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(kindName(c.kind));
        const qint64 simulation = analyseNew(c.kind, 1);
        ASSERT_NE(simulation, -1);
        QVector<ISelectable*> zones;
        if (c.kind == KindDravoRun) {
            const qint64 view = m_pWindow->getActiveViewId();
            for (const CItem* zone : SimulationManager()->getSimulation(simulation)->getItemList(ItemTypeZone))
                zones.append(zone->getMainSelectable(view));
        }
        CModuleInterface* module = ModuleManager()->getModule(QString(kindName(c.kind)));
        const QTableWidget* table =
            newCutFluxTable(m_pWindow.get(), findAction(module->getActionList().toList(), "Coordinate Surface"),
                            simulation, 0.5, {}, false, zones)
                .table;
        ASSERT_TRUE(table);
        ASSERT_EQ(table->rowCount(), 1);
        EXPECT_EQ(tableText(table, 0, "Area"), "4");
        const QTableWidgetItem* integral = tableCell(table, 0, "Int(S * Nx)");
        const QTableWidgetItem* flux = tableCell(table, 0, "Flux");
        ASSERT_TRUE(integral && flux);
        EXPECT_EQ(integral->text(), c.integral);
        EXPECT_EQ(integral->toolTip(), c.integralNote);
        EXPECT_EQ(flux->text(), c.flux);
        EXPECT_EQ(flux->toolTip(), c.fluxNote);
        AnalyzeItemManager()->clearItems();
        closeSimulation(simulation);
    }
}

TEST_F(CSimulationIdentityWindowTest, UndoAndRedoAcrossASaveAsPutBackTheDisplayByteForByte)
{
    showWindow();
    for (Kind_e kind : g_SavedKinds) {
        SCOPED_TRACE(kindName(kind));
        const SShownCase shown = showCase(kind);
        ASSERT_TRUE(shownOf(shown));
        ISimulation* simulation = SimulationManager()->getSimulation(shown.simulation);
        saveAs(QString("%1-first").arg(kindName(kind)));
        const QByteArray before = display(shown);
        const SLook looked = look(shown);
        editDisplay(shown, g_EditedLook);
        const QByteArray after = display(shown);
        const SLook edited = look(shown);
        ASSERT_NE(after, before);
        ASSERT_TRUE(edited.title == g_EditedLook.title || edited.range == g_EditedLook.range ||
                    edited.type == g_EditedLook.type);

        for (const char* name : {"second", "third"}) {
            SCOPED_TRACE(name);
            const QString file = saveAs(QString("%1-%2").arg(kindName(kind), name));
            ASSERT_EQ(simulation->getFileName(), file);
            editEntry("Undo");
            EXPECT_EQ(display(shown), before);
            expectShown(shown, looked);
            editEntry("Redo");
            EXPECT_EQ(display(shown), after);
            expectShown(shown, edited);
            editEntry("Undo");
            saveAs(QString("%1-%2-undone").arg(kindName(kind), name));
            editEntry("Redo");
            EXPECT_EQ(display(shown), after);
            expectShown(shown, edited);
        }
        closeSimulation(shown.simulation);
    }
}

// A complete restart and a display restart of a case of each module, written before the case
// is saved as another file with its display changed: each finds the case (no other opens) and
// shows what it showed when written, byte for byte.
TEST_F(CSimulationIdentityWindowTest, ARestartWrittenBeforeASaveAsStillFindsTheCase)
{
    showWindow();
    for (Kind_e kind : g_SavedKinds) {
        SCOPED_TRACE(kindName(kind));
        const SShownCase shown = showCase(kind);
        ASSERT_TRUE(shownOf(shown));
        saveAs(QString("%1-first").arg(kindName(kind)));
        const QByteArray written = display(shown);
        const SLook looked = look(shown);
        const QString complete = m_Folder.filePath(QString("%1.crst").arg(kindName(kind)));
        const QString simulationRestart = m_Folder.filePath(QString("%1.srst").arg(kindName(kind)));
        TestPrompt().answer(complete);
        fileEntry("Complete")->trigger();
        TestPrompt().answer(simulationRestart);
        fileEntry("Simulation")->trigger();
        ASSERT_TRUE(QFile::exists(complete) && QFile::exists(simulationRestart));

        const struct
        {
            const char* entry;
            QString file;
        } restarts[] = {{"Complete (Data and Display)", complete}, {"Simulation (Display only)", simulationRestart}};
        for (const auto& restart : restarts) {
            SCOPED_TRACE(restart.entry);
            editDisplay(shown, g_EditedLook);
            ASSERT_NE(display(shown), written);
            saveAs(QString("%1-%2").arg(kindName(kind), QFileInfo(restart.file).suffix()));
            TestPrompt().clear();
            TestPrompt().answer(restart.file);
            fileEntry(restart.entry)->trigger();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(SimulationManager()->getSimulationIdList(), QVector<qint64>{shown.simulation});
            EXPECT_EQ(display(shown), written);
            expectShown(shown, looked);
        }
        closeSimulation(shown.simulation);
    }
}
