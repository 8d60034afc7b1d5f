// Grid imports and analyses of Corvu in the real main window: a STAR-CD case
// whose vertex file does not read is refused, the first import into an empty
// view fits it, and an analysis that is cancelled or reads nothing leaves no
// simulation behind.

#include "modules/corvu/CCorvuWindowFixture.h"

#include "common/StarCDFixtures.h"
#include "modules/common/ViewPane.h"
#include "ui/widgets/CTabWidget.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"

#include <QDir>
#include <QFile>

namespace
{
// Drives the fixture's main window through its menu actions: a test writes input files into the
// scratch folder, queues the answers for the file or folder dialog in TestPrompt, and triggers the
// action. It then reads back the recorded prompts and the state of the simulation, its view and
// its tabs. The answer has to be queued before the trigger, because the dialog is asked for while
// the action runs.
class CCorvuImportWindowTest : public CCorvuWindowFixture
{
protected:
    // Parent folders are created first, so "bare/notes.txt" also makes "bare". The failures are
    // EXPECTs because an ASSERT cannot be used in a function that returns a value. The file is
    // closed when the function returns, so its bytes are on disk before a reader opens it.
    QString write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = m_Folder.filePath(name);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // A STAR-CD case "wing.inp" with the region WALL beside its grid: a unit square, its one
    // face in WALL.
    QString starCDCase() const
    {
        EXPECT_TRUE(writeStarCDSquare(m_Folder.filePath("wing"), "WALL"));
        return write("wing.inp", "RDEF,1,WALL\n");
    }
    CTabWidget* tabs() const { return m_pWindow->findChild<CTabWidget*>("m_pSimulationTabList"); }
};
} // namespace

TEST_F(CCorvuImportWindowTest, AStarCDCaseWhoseVerticesDoNotReadAddsNoBlock)
{
    ASSERT_TRUE(openWindow());
    const QString inp = starCDCase();
    QFile vertices(m_Folder.filePath("wing.vrt"));
    // The case has to be written before this. The vertex file is set to 64 * 2 + 30 = 158 bytes
    // rather than removed, so the reason expected below is damage, not absence.
    ASSERT_TRUE(vertices.resize(64 * 2 + 30));
    TestPrompt().answer(inp);
    moduleAction("STAR CD...")->trigger();
    EXPECT_EQ(TestPrompt().lastCall().title, "Import QDLT");
    EXPECT_EQ(TestPrompt().lastCall().text,
              "Failed to read the grid file " + QDir::toNativeSeparators(m_Folder.filePath("wing.vrt")) +
                  ": the file is damaged or cut short.");
    EXPECT_EQ(m_pSimulation->getItemCount(), 0);
    // The refused import must not leave an undo step that would undo nothing.
    EXPECT_EQ(m_pSimulation->getUndoCount(), 0);
}

TEST_F(CCorvuImportWindowTest, TheFirstImportIntoAnEmptyViewFitsIt)
{
    ASSERT_TRUE(openWindow());
    COglViewer* pane = findViewPane(m_pWindow->getActiveViewId());
    ASSERT_TRUE(pane);
    COpenGLDrawer* view = pane->getOpenGLDrawer();
    // The camera is taken before the import as the baseline; without it an import that never moved
    // the view would go unnoticed.
    const QByteArray empty = view->getCamera().saveToByteArray();
    TestPrompt().answer(starCDCase());
    moduleAction("STAR CD...")->trigger();
    ASSERT_EQ(m_pSimulation->getItemCount(), 1);
    ASSERT_TRUE(view->showsDrawables());
    const QByteArray fitted = view->getCamera().saveToByteArray();
    EXPECT_NE(fitted, empty);
    // A changed camera alone does not prove a fit. Zooming explicitly must give the same bytes
    // again, so the import already ended at the fitted position.
    view->zoomToDrawables();
    EXPECT_EQ(view->getCamera().saveToByteArray(), fitted);
}

TEST_F(CCorvuImportWindowTest, AnAnalysisThatIsCancelledOrReadsNothingLeavesNoSimulation)
{
    ASSERT_TRUE(openWindow());
    ASSERT_TRUE(writeCGNS(m_Folder.filePath("whole.cgns"), cgnsTetrahedron("Wall", "inlet")));
    QFile whole(m_Folder.filePath("whole.cgns"));
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // The whole file is valid; its first half becomes the damaged grid of the "cut" case.
    const QByteArray cgns = whole.readAll();

    write("bare/notes.txt", "no layout here\n");
    write("silent/run-t1.fvlayout", "FIELDVIEW LAYOUT 1\n");
    write("cut/grid.cgns", cgns.left(cgns.size() / 2));
    ASSERT_TRUE(writeLayout(m_Folder.filePath("cut/run-t1.fvlayout"), {"grid.cgns"}));
    // Only the folder and the layout are made here. The grid.cgns that the layout names is never
    // written, so the analysis must report it as not existing.
    QDir().mkpath(m_Folder.filePath("gone"));
    ASSERT_TRUE(writeLayout(m_Folder.filePath("gone/run-t1.fvlayout"), {"grid.cgns"}));
    const auto native = [&](const QString& name) { return QDir::toNativeSeparators(m_Folder.filePath(name)); };

    struct SCase
    {
        QString folder; // empty: the folder dialog is cancelled
        QString text;   // the "Analyze Error" box, empty for none
    } cases[] = {
        {QString(), QString()},
        {"bare", "Failed to analyze simulation. File of fvlayout not found"},
        {"silent", "Failed to analyze simulation. The layout file " + native("silent/run-t1.fvlayout") +
                       " lists no CGNS file"},
        {"cut", "Failed to read the grid file " + native("cut/grid.cgns") +
                    ": it is a CGNS file that is damaged or cut short."},
        {"gone", "Failed to read the grid file " + native("gone/grid.cgns") + ": the file does not exist."},
    };
    QAction* analyze = analyzeAction();
    ASSERT_TRUE(analyze);
    for (const SCase& c : cases)
    {
        // Prompts of the previous case are dropped so that calls() and lastCall() speak of this
        // case alone.
        TestPrompt().clear();
        if (!c.folder.isEmpty())
            TestPrompt().answer(m_Folder.filePath(c.folder));
        analyze->trigger();
        const QString what = c.folder.isEmpty() ? QString("cancelled") : c.folder;
        if (c.text.isEmpty())
        {
            // The single call is the folder dialog itself; a second one would be an error box
            // after a plain cancel.
            EXPECT_EQ(TestPrompt().calls().size(), 1) << what.toStdString();
        }
        else
        {
            EXPECT_EQ(TestPrompt().lastCall().title, "Analyze Error") << what.toStdString();
            EXPECT_EQ(TestPrompt().lastCall().text, c.text) << what.toStdString();
        }
        // The simulation that was there stays, alone and active; nothing was written beside the run.
        EXPECT_EQ(SimulationManager()->getSimulationIdList(), QVector<qint64>{m_nSimulationId}) << what.toStdString();
        EXPECT_EQ(m_pWindow->getActiveSimulationId(-1), m_nSimulationId) << what.toStdString();
        EXPECT_EQ(tabs()->count(), 1) << what.toStdString();
        EXPECT_EQ(tabs()->tabText(0), "Corvu") << what.toStdString();
        if (!c.folder.isEmpty())
        {
            EXPECT_FALSE(QFile::exists(m_Folder.filePath(c.folder + "/analyze.disp"))) << what.toStdString();
        }
    }
}
