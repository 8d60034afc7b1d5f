// A transient PLOT3D analysis whose Q file of step 2 is damaged after the analysis, in the real
// main window: every reader of the step's values (the table of tests/ui/UnreadStepConsumers.h)
// shows no number at that step and the step is told once, by whichever reads it first; the files
// analysed again in the same window tell their own.

#include "modules/plot3d/CPlot3DWindowFixture.h"
#include "ui/UnreadStepConsumers.h"

#include "framework/CItem.h"
#include "data/solution/ISolutionFileReader.h"
#include "data/solution/IStructredSolution.h"
#include "data/solution/SolutionValues.h"
#include "data/task/TaskStatus.h"
#include "modules/plot3d/model/Plot3DMasks.h"


namespace
{
// The installed solution reader, but a load of one file is refused for lack of memory while refusing.
class CRefusingSolutionReader : public ISolutionFileReader
{
public:
    CRefusingSolutionReader(const QString& refused) : m_Refused(refused), m_Real(SolutionFileReader())
    {
        setSolutionFileReader(this);
    }
    ~CRefusingSolutionReader() override { setSolutionFileReader(&m_Real); }
    FileType_e solutionFileType(const QString& fileName) override { return m_Real.solutionFileType(fileName); }
    int solutionFilePrecision(FileType_e type) const override { return m_Real.solutionFilePrecision(type); }
    int loadStructuredSolution(IStructredSolution* solution) override
    {
        if (refusing && solution->getFileName() == m_Refused)
            return TaskMemoryRefused;
        return m_Real.loadStructuredSolution(solution);
    }
    int loadUnstructuredSolution(CSolutionCGNS* solution, IGrid* grid) override
    {
        return m_Real.loadUnstructuredSolution(solution, grid);
    }
    void clearSolutionFileCaches() override { m_Real.clearSolutionFileCaches(); }

    bool refusing = true;

private:
    QString m_Refused;
    ISolutionFileReader& m_Real;
};

class CPlot3DUnreadStepWindowTest : public CPlot3DAnalysisWindowFixture
{
protected:
    // Analyses the grid file with the transient series of Q files flow-1.q to flow-3.q and makes
    // the scene: the block and two IJK surfaces over its K = 1 face.
    bool analyseScene(SUnreadStepScene& scene)
    {
        const QVector<qint64> before = SimulationManager()->getSimulationIdList();
        const QString grid = m_Dir.filePath("flow-1.x");
        const QString q = m_Dir.filePath("flow-1.q");
        TestPrompt().answerDialog([grid, q](QDialog* dialog) {
            qobject_cast<CPlot3DDialog*>(dialog)->setData(grid, {0}, q, {}, {}, true);
            dialog->findChild<QPushButton*>("m_pOKB")->click();
            return dialog->result();
        });
        action("PLOT3D")->trigger();
        scene.window = m_pWindow.get();
        scene.view = m_pWindow->getActiveViewId();
        for (qint64 id : SimulationManager()->getSimulationIdList())
            if (!before.contains(id))
                scene.simulation = id;
        const ISimulation* simulation = SimulationManager()->getSimulation(scene.simulation);
        if (!simulation || simulation->getTimeCodeCount() != 3 || simulation->getItemList(0).size() != 1)
            return false;
        CItem* block = simulation->getItemList(0).first();
        scene.block = dynamic_cast<CSelectable*>(block->getMainSelectable(scene.view));
        SelectableManager()->selectOnly(scene.view, scene.simulation, block->getMainSelectable(scene.view));
        m_pWindow->updatePossibleActions();
        for (int n = 0; n < 2; ++n) {
            SelectableManager()->selectOnly(scene.view, scene.simulation, block->getMainSelectable(scene.view));
            moduleAction("Surface")->trigger();
        }
        const QVector<ISelectable*> surfaces =
            SelectableManager()->getSelectableList(scene.view, scene.simulation, Plot3DMask::Surfaces, false);
        if (surfaces.size() != 2)
            return false;
        scene.surface = dynamic_cast<CSelectable*>(surfaces.first());
        scene.secondSurface = dynamic_cast<CSelectable*>(surfaces.last());
        scene.moduleAction = [](const QString& text) { return moduleAction(text); };
        // The surface alone is drawn: the block's own faces and the second surface hidden.
        SelectableManager()->selectOnly(scene.view, scene.simulation,
                                        QVector<ISelectable*>{block->getMainSelectable(scene.view), scene.secondSurface});
        action("Hide")->trigger();
        SelectableManager()->selectOnly(scene.view, scene.simulation, QVector<ISelectable*>{scene.surface});
        action("Show")->trigger();
        SelectableManager()->selectOnly(scene.view, scene.simulation, QVector<ISelectable*>());
        QCoreApplication::processEvents();
        return scene.block && scene.surface && scene.secondSurface;
    }
    // Shows the window and writes the series of the block of 4 x 3 x 2 nodes at (i - 1, j - 1,
    // k - 1), R = 10 s + x at step s; false without a display.
    bool writeSeries()
    {
        build();
        if (!showWindow(1100, 800))
            return false;
        const SBlock block{IVector3D(4, 3, 2), [](qint64 i, qint64 j, qint64 k) {
                               return DVector3D(double(i - 1), double(j - 1), double(k - 1));
                           }};
        for (int step = 1; step <= 3; ++step)
            writeFiles(QString("flow-%1").arg(step), {block}, [step](const DVector3D& p) {
                return std::array<double, 5>{10.0 * step + p.x, 1, 1, 1, 2.5};
            });
        return true;
    }
    // The series analysed, its step 2 the one damaged.
    UnreadStep::SModuleRun moduleRun()
    {
        return {[this](SUnreadStepScene& scene) { return analyseScene(scene); }, m_Dir.filePath("flow-2.q"), "2"};
    }
};
} // namespace

TEST_F(CPlot3DUnreadStepWindowTest, EveryReaderShowsNoNumberAtADamagedStepAndItIsToldOnce)
{
    if (!writeSeries())
        GTEST_SKIP() << "no display";
    UnreadStep::expectNoNumbersAtADamagedStep(moduleRun(), UnreadStep::consumers());
}

TEST_F(CPlot3DUnreadStepWindowTest, EveryReaderMadeAtAGoodStepShowsNoNumberAtADamagedOneAndTheNextStepsValues)
{
    if (!writeSeries())
        GTEST_SKIP() << "no display";
    UnreadStep::expectNoNumbersAtADamagedStepAfterAGoodOne(moduleRun(), UnreadStep::consumers());
}

// Step 2's values refused for lack of memory: the step is shown without values and told as not in
// memory now, never as a file that cannot be read; the variable chosen there takes its range at
// step 3, and step 2 shown again once memory allows shows its values.
TEST_F(CPlot3DUnreadStepWindowTest, ValuesRefusedForLackOfMemoryAreToldAsNotInMemoryNow)
{
    if (!writeSeries())
        GTEST_SKIP() << "no display";
    SUnreadStepScene scene;
    ASSERT_TRUE(analyseScene(scene));
    const QString file = m_Dir.filePath("flow-2.q");
    CRefusingSolutionReader reader(file);
    TestPrompt().clear();
    UnreadStep::nextStep(scene);
    UnreadStep::colourSurfaceBy(scene, "R");
    EXPECT_EQ(UnreadStep::legendAndEnds(scene), QStringList({"No values shown", "not coloured"}));
    QCoreApplication::processEvents();
    EXPECT_EQ(UnreadStep::readDataMessages(),
              QStringList{notInMemoryStepText(file, 2) + ". Its values are not shown."});
    UnreadStep::nextStep(scene);
    EXPECT_EQ(UnreadStep::legendAndEnds(scene), QStringList({"30.000", "33.000", "coloured from end to end"}));
    reader.refusing = false;
    scene.window->getOwnDockList().value(DockTime)->findChild<QPushButton*>("m_pBackB")->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(UnreadStep::legendAndEnds(scene), QStringList({"30.000", "33.000", "one colour"}));
    EXPECT_EQ(UnreadStep::readDataMessages().size(), 1);
    UnreadStep::closeRun(scene);
}
