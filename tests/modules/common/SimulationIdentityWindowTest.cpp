// Simulations of every module side by side in the real main window: an analysed
// Pelmo or Corvu results folder, PLOT3D files analysed and an analysed Dravo run,
// each a box [0, 2]^3 with S = 100 k + x and the velocity (2, 0, 0), read through a
// Flux Integration table over a cut x = c. Whatever opens, closes or is analysed
// beside a simulation, in whichever order, its table reads its own numbers.

#include "modules/common/CBlockResultsFixture.h"
#include "modules/pelmo/CPelmoWindowFixture.h"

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

#include <QDir>

namespace
{
enum Kind_e
{
    KindPelmo,
    KindCorvu,
    KindPlot3D,
    KindDravoRun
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
        return "Dravo";
    }
    return "";
}

// One analysed simulation with its table: S = 100 k + x in it.
struct SAnalysed
{
    Kind_e kind = KindPelmo;
    int k = 0;
    qint64 simulation = -1;
    SCutFluxTable table;
};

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
        EXPECT_NEAR(tableText(table, 0, "Area").toDouble(), 4.0, 1e-9);
        EXPECT_NEAR(tableText(table, 0, "Int(S * Nx)").toDouble(), 4.0 * s, 1e-9)
            << tableCell(table, 0, "Int(S * Nx)")->toolTip().toStdString();
        EXPECT_NEAR(tableText(table, 0, "Flux").toDouble(), 8.0 * s, 1e-9)
            << tableCell(table, 0, "Flux")->toolTip().toStdString();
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
