// Registering solution blocks and handing out counted solutions.

#include "common/QtPrinters.h"

#include "common/CGNSFixtures.h"
#include "common/Plot3DFixtures.h"

#include "data/solution/CInterpSolution.h"
#include "data/solution/CInterpUnstructredSolution.h"
#include "data/solution/SolutionValues.h"
#include "data/memory/CMemoryManager.h"
#include "data/solution/CSolutionPack.h"
#include "data/solution/CUnstructredSolution.h"
#include "data/variable/CSolutionVariable.h"
#include "data/variable/CVariableManager.h"
#include "data/solution/IStructredSolution.h"
#include "data/variable/IVariable.h"
#include "data/io/CFileCaches.h"
#include "data/io/registry/CGridManager.h"
#include "data/io/registry/CSolutionManager.h"
#include "common/CTestSimulation.h"
#include "core/CTransform.h"
#include "core/DMatrix4x4.h"

#include <QTemporaryDir>

#include <cmath>

#include <gtest/gtest.h>

namespace
{
// A variable whose kind the test chooses.
class CTestVariable : public IVariable
{
public:
    // The tests create these objects with new and keep just the id or a plain pointer; none of
    // them deletes one. The flag decides whether solutions may be registered for the variable at
    // all.
    CTestVariable(qint64 simulation, bool file, const QString& name = "p") : IVariable(simulation, true)
    {
        setIsFileVariable(file);
        setName(name);
    }
    // In a reference, x is the id of the variable referred to and y the time to take it at; a y of
    // -1 follows the time that is asked for.
    void setReferences(const QVector<QPointF>& references) { m_QualifierList = references; }
    // Type 1 is the one used here for a variable that is not scalar, which the manager refuses to
    // register solutions for.
    void setType(int type) { setVariableType(type); }
};

// The item that add and get use unless a test names another.
const qint64 g_nItem = 4;

// The managers are reached through global functions and outlive a single test, so their contents
// have to be reset around each one. The tests name solutions by literal ids such as 1, 2 and 3,
// which count the registrations of that test in order; an extra registration placed before the
// others shifts those ids.
class SolutionManagerTest : public ::testing::Test
{
protected:
    // m_Simulation is built along with the fixture, before this runs, so its id is there to copy.
    void SetUp() override
    {
        SolutionManager()->reset();
        GridManager()->reset();
        VariableManager()->reset();
        FileCaches().clear();
        m_nSimulation = m_Simulation.id;
    }
    // m_Dir is destroyed only after this has run, so the managers let go of their solutions while
    // the files still exist.
    void TearDown() override
    {
        SolutionManager()->reset();
        VariableManager()->reset();
        SimulationManager()->reset();
    }
    // A binary multi-block double Q file; the value of variable v at point n of block b is
    // 100000 b + 1000 v + n.
    QString qFile(const QString& name, const QVector<IVector3D>& blocks)
    {
        SPlot3DLayout layout;
        // EXPECT rather than ASSERT, because the ASSERT macros return without a value and so can't
        // be used in a function that returns one. A failed write therefore still hands back the
        // path.
        EXPECT_TRUE(plot3dSolution(layout, 0, blocks).write(m_Dir.filePath(name)));
        return m_Dir.filePath(name);
    }
    // Every call makes a new variable, even under the same name, so two calls give two ids that
    // can hold separate steps.
    qint64 fileVariable(const QString& name = "p")
    {
        return (new CTestVariable(m_nSimulation, true, name))->getVariableId();
    }
    // The block counts from 0 within the file, while the offset is the item's 1-based index of the
    // block's first point: dimension (2, 2, 2) at offset (1, 1, 3) covers k = 3 .. 4. The 0 passed
    // after the block picks the value in the file, so the expected numbers have v = 0. A time of
    // -1 is used for blocks without steps.
    void add(qint64 variable, const QString& file, qint64 block, double time, const IVector3D& dimension,
             const IVector3D& offset, qint64 item = g_nItem)
    {
        SolutionManager()->addSolution(m_nSimulation, item, variable, file, block, 0, time, dimension, offset, false);
    }
    // Registers "s.cgns" (8 vertices, field "p" = 0 .. 7) as the variable's unstructured step at the time.
    void addUnstructured(qint64 variable, double time)
    {
        // The field's name has to match the name of the variable, which is how its values are
        // found in the file. The step is registered with the extent and offset of a 2 x 2 x 2
        // block, so it falls on the same place as a structured block at (1, 1, 1).
        SCGNSZone zone = cgnsVertices(8);
        zone.fields = {{"p", {0, 1, 2, 3, 4, 5, 6, 7}}};
        const QString file = m_Dir.filePath("s.cgns");
        EXPECT_TRUE(writeCGNS(file, zone));
        SolutionManager()->addUnstructredSolution(m_nSimulation, g_nItem, variable, {file}, file, 0, 0, time,
                                                  IVector3D(2, 2, 2), IVector3D(1, 1, 1), false);
    }
    // Both corners belong to the range and count from 1. The result may be null, and one that is
    // not null stays in use until the caller calls Dispose on it.
    ISolution* get(qint64 variable, double time, const IVector3D& low, const IVector3D& high, qint64 item = g_nItem)
    {
        return SolutionManager()->getSolution(variable, m_nSimulation, item, time, low, high);
    }

    // Holds the files of one test, so equal names in different tests don't meet.
    QTemporaryDir m_Dir;
    SRegisteredSimulation m_Simulation;
    qint64 m_nSimulation = -1;
};
}

TEST_F(SolutionManagerTest, ARangeInsideOneBlockGetsThatBlockAloneAndTheWholeItemAPack)
{
    const QString file = qFile("three.q", {IVector3D(2, 2, 2), IVector3D(2, 2, 2), IVector3D(2, 2, 2)});
    const qint64 p = fileVariable();
    // Stacks the blocks along k: the offsets 1, 3 and 5 give the layers 1 .. 2, 3 .. 4 and 5 .. 6,
    // without overlap.
    for (int b = 0; b < 3; ++b)
        add(p, file, b, -1, IVector3D(2, 2, 2), IVector3D(1, 1, 1 + 2 * b));

    // Layer 3 belongs to block 1 alone. There the point is (2, 2, 1), which is n = 1 + 2 = 3, so
    // the value is 100003.
    ISolution* point = get(p, -1, IVector3D(2, 2, 3), IVector3D(2, 2, 3));
    ASSERT_NE(point, nullptr);
    auto* block = dynamic_cast<IStructredSolution*>(point);
    ASSERT_NE(block, nullptr);
    // A pack is an IStructredSolution too, so the cast above would succeed for it as well; only
    // this check shows that the block came by itself.
    EXPECT_EQ(dynamic_cast<CSolutionPack*>(point), nullptr);
    EXPECT_EQ(block->getScalar(IVector3D(2, 2, 3)), fixtureValue(1, 0, 3));
    point->Dispose();

    // No single block covers layers 1 .. 6, so the blocks come together. Point (1, 1, 6) is (1, 1,
    // 2) in block 2, hence n = 4 and the value 200004.
    ISolution* whole = get(p, -1, IVector3D(1, 1, 1), IVector3D(2, 2, 6));
    ASSERT_NE(dynamic_cast<CSolutionPack*>(whole), nullptr);
    EXPECT_EQ(dynamic_cast<IStructredSolution*>(whole)->getScalar(IVector3D(1, 1, 6)), fixtureValue(2, 0, 4));
    whole->Dispose();
}

TEST_F(SolutionManagerTest, OfTwoLoadedCoveringBlocksTheLaterWins)
{
    const QString file = qFile("two.q", {IVector3D(2, 2, 2), IVector3D(3, 2, 2)});
    const qint64 p = fileVariable();
    add(p, file, 0, -1, IVector3D(2, 2, 2), IVector3D(1, 1, 1));
    // The second block is one point longer in i, so both cover the range asked for below and
    // either could serve it. Their first values, 0 and 100000, tell which one did.
    add(p, file, 1, -1, IVector3D(3, 2, 2), IVector3D(1, 1, 1));
    // Load both.
    for (qint64 id : {1, 2}) {
        ISolution* block = SolutionManager()->getSolution(id);
        ASSERT_NE(block, nullptr);
        // Reading a value is what brings the block's values in; getting the solution alone would
        // not count as loaded. They stay loaded after the Dispose, which the choice below depends
        // on.
        block->getScalar(qint64(0));
        block->Dispose();
    }
    ISolution* both = get(p, -1, IVector3D(1, 1, 1), IVector3D(2, 2, 2));
    EXPECT_EQ(dynamic_cast<IStructredSolution*>(both)->getScalar(IVector3D(1, 1, 1)), fixtureValue(1, 0, 0));
    both->Dispose();
}

TEST_F(SolutionManagerTest, ACoveringBlockAlreadyLoadedWinsOverOneStillToLoad)
{
    const QString file = qFile("two.q", {IVector3D(2, 2, 2), IVector3D(3, 2, 2)});
    const qint64 p = fileVariable();
    add(p, file, 0, -1, IVector3D(2, 2, 2), IVector3D(1, 1, 1));
    add(p, file, 1, -1, IVector3D(3, 2, 2), IVector3D(1, 1, 1));
    // Loads block 0 only. With both loaded the later block 1 would be chosen, so the 0 expected
    // below shows that being loaded counts for more than being later.
    ISolution* first = SolutionManager()->getSolution(1);
    ASSERT_NE(first, nullptr);
    first->getScalar(qint64(0));
    first->Dispose();
    ISolution* chosen = get(p, -1, IVector3D(1, 1, 1), IVector3D(2, 2, 2));
    ASSERT_NE(chosen, nullptr);
    EXPECT_EQ(dynamic_cast<IStructredSolution*>(chosen)->getScalar(IVector3D(1, 1, 1)), fixtureValue(0, 0, 0));
    chosen->Dispose();
}

TEST_F(SolutionManagerTest, TimesBetweenStepsBlendTheBlocksSteps)
{
    const QString file = qFile("t.q", {IVector3D(2, 2, 2), IVector3D(2, 2, 2)});
    const qint64 p = fileVariable();
    // Two blocks of one file stand in for two steps of the same place: same extent and offset,
    // times 10 and 20.
    add(p, file, 0, 10, IVector3D(2, 2, 2), IVector3D(1, 1, 1));
    add(p, file, 1, 20, IVector3D(2, 2, 2), IVector3D(1, 1, 1));
    ISolution* blended = get(p, 12.5, IVector3D(1, 1, 1), IVector3D(1, 1, 1));
    ASSERT_NE(dynamic_cast<CInterpSolution*>(blended), nullptr);
    // 12.5 lies a quarter of the way from 10 to 20, so the value is 0.75 * 0 + 0.25 * 100000 =
    // 25000.
    EXPECT_DOUBLE_EQ(dynamic_cast<IStructredSolution*>(blended)->getScalar(IVector3D(1, 1, 1)), 25000.0);
    blended->Dispose();
    EXPECT_EQ(SolutionManager()->getTimeRange(m_nSimulation, g_nItem, p), qMakePair(10.0, 20.0));
}

// At a step's own time the step is given alone, so that a step without values beside it takes
// no part; between the two, the blend has none.
TEST_F(SolutionManagerTest, AStepsOwnTimeGivesThatStepAloneWhateverTheStepBeforeIt)
{
    const QString file = qFile("t.q", {IVector3D(2, 2, 2)});
    const qint64 p = fileVariable();
    // This file is never written, so the step at 10 is registered but has no values to give. Time
    // 20 then has a bad step before it and a good one after it.
    add(p, m_Dir.filePath("gone.q"), 0, 10, IVector3D(2, 2, 2), IVector3D(1, 1, 1));
    add(p, file, 0, 20, IVector3D(2, 2, 2), IVector3D(1, 1, 1));
    add(p, file, 0, 30, IVector3D(2, 2, 2), IVector3D(1, 1, 1));
    const qint64 u = fileVariable(); // read as the field "p" of its CGNS file
    // The same for an unstructured variable: its step at 10 names a file that does not exist and
    // carries a text saying so.
    SolutionManager()->addUnstructredSolution(m_nSimulation, g_nItem, u, {m_Dir.filePath("gone.cgns")},
                                              m_Dir.filePath("gone.cgns"), 0, 0, 10, IVector3D(2, 2, 2),
                                              IVector3D(1, 1, 1), false, "it is known to give none");
    addUnstructured(u, 20);
    // Whether a solution lacks values is asked once its values were read.
    const auto read = [](ISolution* solution) {
        // The read must come before the question, since a missing file shows only once values are
        // wanted. The two kinds are read differently: a structured solution by its grid point, an
        // unstructured one by its index.
        if (auto* structured = dynamic_cast<IStructredSolution*>(solution))
            structured->getScalar(IVector3D(1, 1, 1));
        else if (auto* unstructured = dynamic_cast<CUnstructredSolution*>(solution))
            unstructured->getScalar(qint64(0));
        return solutionLacksValues(solution);
    };
    for (qint64 variable : {p, u}) {
        SCOPED_TRACE(variable);
        ISolution* own = get(variable, 20, IVector3D(1, 1, 1), IVector3D(2, 2, 2));
        ASSERT_NE(own, nullptr);
        // Neither kind of blend may come back here. A blend weighted wholly to step 20 would still
        // involve the step at 10 and its missing values.
        EXPECT_EQ(dynamic_cast<CInterpSolution*>(own), nullptr);
        EXPECT_EQ(dynamic_cast<CInterpUnstructredSolution*>(own), nullptr);
        EXPECT_FALSE(read(own));
        own->Dispose();
        // Halfway between 10 and 20 both steps are needed. The result is still an object, not
        // null; that it has no values is known only after the read.
        ISolution* between = get(variable, 15, IVector3D(1, 1, 1), IVector3D(2, 2, 2));
        ASSERT_NE(between, nullptr);
        EXPECT_TRUE(read(between));
        between->Dispose();
    }
}

TEST_F(SolutionManagerTest, OnlyScalarFileVariablesOfTheSimulationAreRegisteredAndServed)
{
    const QString file = qFile("one.q", {IVector3D(2, 2, 2)});
    auto* vector = new CTestVariable(m_nSimulation, true, "v");
    vector->setType(1);
    auto* formula = new CTestVariable(m_nSimulation, false, "f");
    add(vector->getVariableId(), file, 0, -1, IVector3D(2, 2, 2), IVector3D(1, 1, 1));
    add(formula->getVariableId(), file, 0, -1, IVector3D(2, 2, 2), IVector3D(1, 1, 1));
    add(-1, file, 0, -1, IVector3D(2, 2, 2), IVector3D(1, 1, 1));
    // All three are turned down without an error: the first variable is not scalar, the second is
    // not read from a file, and -1 names no variable.
    EXPECT_EQ(SolutionManager()->getSolutionCount(), 0);

    const qint64 foreign = (new CTestVariable(m_nSimulation + 100, true))->getVariableId();
    // Called directly because the helper always passes the fixture's own simulation. The block is
    // accepted under the other simulation, yet asking for the variable under this one gives null.
    SolutionManager()->addSolution(m_nSimulation + 100, g_nItem, foreign, file, 0, 0, -1, IVector3D(2, 2, 2),
                                   IVector3D(1, 1, 1), false);
    EXPECT_EQ(SolutionManager()->getSolutionCount(), 1);
    EXPECT_EQ(get(foreign, -1, IVector3D(1, 1, 1), IVector3D(1, 1, 1)), nullptr);
}

TEST_F(SolutionManagerTest, RegisteringTheSameBlockAndTimeReplacesTheFirst)
{
    const QString file = qFile("one.q", {IVector3D(2, 2, 2)});
    const qint64 p = fileVariable();
    add(p, file, 0, 10, IVector3D(2, 2, 2), IVector3D(1, 1, 1));
    add(p, file, 0, 10, IVector3D(2, 2, 2), IVector3D(1, 1, 1));
    EXPECT_EQ(SolutionManager()->getSolutionCount(), 1);
    // The replacement gets an id of its own, 2, and the old id is not used again: asking for it
    // gives an empty name.
    EXPECT_EQ(SolutionManager()->getSolutionFileName(1), QString());
    EXPECT_EQ(SolutionManager()->getSolutionFileName(2), file);
}

TEST_F(SolutionManagerTest, ARemovedSolutionInUseLivesUntilItsDispose)
{
    const QString file = qFile("one.q", {IVector3D(2, 2, 2)});
    const qint64 p = fileVariable();
    add(p, file, 0, -1, IVector3D(2, 2, 2), IVector3D(1, 1, 1));
    ISolution* held = SolutionManager()->getSolution(1);
    ASSERT_NE(held, nullptr);
    // Nothing has been read yet at this point, so the value 7 below is loaded after the removal.
    // The removed solution still counts as one until the Dispose lets it go.
    SolutionManager()->removeSolution(1);
    EXPECT_EQ(SolutionManager()->getSolutionCount(), 1);
    EXPECT_EQ(held->getScalar(qint64(7)), fixtureValue(0, 0, 7));
    held->Dispose();
    EXPECT_EQ(SolutionManager()->getSolutionCount(), 0);
}

TEST_F(SolutionManagerTest, DerivedVariablesNeedEveryReferenceAndGiveBackWhatTheyTook)
{
    const QString file = qFile("t.q", {IVector3D(2, 2, 2), IVector3D(2, 2, 2)});
    const qint64 p = fileVariable();
    add(p, file, 0, 10, IVector3D(2, 2, 2), IVector3D(1, 1, 1));
    add(p, file, 1, 20, IVector3D(2, 2, 2), IVector3D(1, 1, 1));

    auto* fixed = new CTestVariable(m_nSimulation, false, "fixed");
    // Asked for time 10, the first reference follows along and gives block 0, while the second
    // stays at 20 and gives block 1. The values 0 and 100000 show that the inputs keep the order
    // of the references.
    fixed->setReferences({QPointF(p, -1), QPointF(p, 20)});
    ISolution* derived = get(fixed->getVariableId(), 10, IVector3D(1, 1, 1), IVector3D(2, 2, 2));
    auto* parents = dynamic_cast<CSolutionVariable*>(derived);
    ASSERT_NE(parents, nullptr);
    const QVector<IStructredSolution*> inputs = parents->getParentSolutionList();
    ASSERT_EQ(inputs.size(), 2);
    EXPECT_EQ(inputs[0]->getScalar(IVector3D(1, 1, 1)), fixtureValue(0, 0, 0));
    EXPECT_EQ(inputs[1]->getScalar(IVector3D(1, 1, 1)), fixtureValue(1, 0, 0));
    // Taken now because the inputs may not be touched once the derived solution is disposed. The
    // usage of 1 is the derived solution's own hold on its input.
    const qint64 memoryItem = inputs[0]->getMemoryItemId();
    EXPECT_EQ(MemoryManager()->getUsage(memoryItem), 1);
    derived->Dispose();
    EXPECT_EQ(MemoryManager()->getUsage(memoryItem), 0);

    auto* broken = new CTestVariable(m_nSimulation, false, "broken");
    // The good reference comes first, so it can already have been taken when 999 turns out to name
    // no variable. The usage checked below has to be back at 0 although there is no solution to
    // dispose.
    broken->setReferences({QPointF(p, -1), QPointF(999, -1)});
    EXPECT_EQ(get(broken->getVariableId(), 10, IVector3D(1, 1, 1), IVector3D(2, 2, 2)), nullptr);
    EXPECT_EQ(MemoryManager()->getUsage(memoryItem), 0);
}

TEST_F(SolutionManagerTest, MixedStepsGiveNothingAndGiveBackWhatWasTaken)
{
    const QString file = qFile("one.q", {IVector3D(2, 2, 2)});
    const qint64 p = fileVariable();
    add(p, file, 0, 10, IVector3D(2, 2, 2), IVector3D(1, 1, 1));
    addUnstructured(p, 20);
    ISolution* structured = SolutionManager()->getSolution(1);
    ISolution* unstructured = SolutionManager()->getSolution(2);
    // The ids are noted while the solutions are held, and both are given back before the request,
    // so any use left afterwards could only come from the request itself.
    const qint64 first = structured->getMemoryItemId();
    const qint64 second = unstructured->getMemoryItemId();
    structured->Dispose();
    unstructured->Dispose();
    // Time 15 needs both steps, but a structured and an unstructured one can't be blended, so the
    // answer is null and neither step may stay in use.
    EXPECT_EQ(get(p, 15, IVector3D(1, 1, 1), IVector3D(1, 1, 1)), nullptr);
    EXPECT_EQ(MemoryManager()->getUsage(first), 0);
    EXPECT_EQ(MemoryManager()->getUsage(second), 0);
}

TEST_F(SolutionManagerTest, APackKeepsAStepWhoseNextStepIsUnstructuredAndGivesThatStepBack)
{
    const QString file = qFile("two.q", {IVector3D(2, 2, 2), IVector3D(2, 2, 2)});
    const qint64 p = fileVariable();
    add(p, file, 0, 10, IVector3D(2, 2, 2), IVector3D(1, 1, 1));
    add(p, file, 1, 10, IVector3D(2, 2, 2), IVector3D(1, 1, 3));
    // This step lies on the first block's place, so it is the next step for that block, while the
    // second block has the step at 10 alone.
    addUnstructured(p, 20);
    ISolution* unstructured = SolutionManager()->getSolution(3);
    ASSERT_NE(unstructured, nullptr);
    const qint64 unstructuredItem = unstructured->getMemoryItemId();
    unstructured->Dispose();

    // Layers 1 .. 4 need both blocks, hence a pack. At 15 the first block would be blended with
    // the step at 20, which is of the other kind; that step is taken, found unfit and given back,
    // and the pack keeps the step at 10.
    ISolution* pack = get(p, 15, IVector3D(1, 1, 1), IVector3D(2, 2, 4));
    ASSERT_NE(dynamic_cast<CSolutionPack*>(pack), nullptr);
    EXPECT_EQ(MemoryManager()->getUsage(unstructuredItem), 0);
    // The first block shows its structured step unblended.
    EXPECT_EQ(dynamic_cast<IStructredSolution*>(pack)->getScalar(IVector3D(2, 2, 2)), fixtureValue(0, 0, 7));
    pack->Dispose();
    for (qint64 id : {1, 2}) {
        ISolution* block = SolutionManager()->getSolution(id);
        ASSERT_NE(block, nullptr);
        // The one use is that of the solution just fetched. A 2 would mean that the pack had kept
        // its hold after the Dispose.
        EXPECT_EQ(MemoryManager()->getUsage(block->getMemoryItemId()), 1) << id;
        block->Dispose();
    }
}

TEST_F(SolutionManagerTest, RemovingOneVariableFromEveryItemKeepsTheOthers)
{
    const QString file = qFile("one.q", {IVector3D(2, 2, 2)});
    const qint64 p = fileVariable("p");
    const qint64 q = fileVariable("q");
    add(p, file, 0, -1, IVector3D(2, 2, 2), IVector3D(1, 1, 1), 1);
    add(q, file, 0, -1, IVector3D(2, 2, 2), IVector3D(1, 1, 1), 1);
    add(p, file, 0, -1, IVector3D(2, 2, 2), IVector3D(1, 1, 1), 2);
    // An item of -1 stands for every item, so the variable goes from items 1 and 2 alike. Of the
    // three solutions the one of q is left.
    SolutionManager()->removeSolution(m_nSimulation, -1, p);
    EXPECT_FALSE(SolutionManager()->hasSolution(p, m_nSimulation));
    EXPECT_TRUE(SolutionManager()->hasSolution(q, m_nSimulation));
    ISolution* kept = get(q, -1, IVector3D(1, 1, 1), IVector3D(1, 1, 1), 1);
    ASSERT_NE(kept, nullptr);
    kept->Dispose();
    EXPECT_EQ(SolutionManager()->getSolutionCount(), 1);
}

TEST_F(SolutionManagerTest, GridVariablesAlwaysHaveValues)
{
    auto* grid = new CTestVariable(m_nSimulation, false, "x");
    // This flag is what marks the variable as a grid variable. It then counts as having values
    // with no solution registered, whereas a file variable needs one.
    grid->setIsFlagC(true);
    EXPECT_TRUE(SolutionManager()->hasSolution(grid->getVariableId(), m_nSimulation));
    EXPECT_FALSE(SolutionManager()->hasSolution(fileVariable(), m_nSimulation));
    EXPECT_FALSE(SolutionManager()->hasSolution(-1, m_nSimulation));
    // Without a grid for the item there are no values yet.
    EXPECT_EQ(get(grid->getVariableId(), -1, IVector3D(1, 1, 1), IVector3D(1, 1, 1)), nullptr);
}

TEST_F(SolutionManagerTest, ReloadRetimesListedFiles)
{
    const QString a = qFile("a.q", {IVector3D(2, 2, 2)});
    const QString b = qFile("b.q", {IVector3D(2, 2, 2)});
    const qint64 p = fileVariable();
    add(p, a, 0, 10, IVector3D(2, 2, 2), IVector3D(1, 1, 1));
    add(p, b, 0, 20, IVector3D(2, 2, 2), IVector3D(1, 1, 1));
    // The files and times go in pairs by position. File b moves from 20 to 30, and a, which is not
    // listed, is dropped with its step, so the range shrinks to 30 alone.
    SolutionManager()->updateSimulationSolutions(m_nSimulation, {b}, {30});
    EXPECT_EQ(SolutionManager()->getSolutionCount(), 1);
    EXPECT_EQ(SolutionManager()->getTimeRange(m_nSimulation, g_nItem, p), qMakePair(30.0, 30.0));
    EXPECT_EQ(SolutionManager()->getItemSolutionNameList(m_nSimulation, g_nItem), QStringList{b});
}

TEST_F(SolutionManagerTest, CoordinateValuesOfAPlacedItemAreThoseOfItsPlacedGrid)
{
    SPlot3DLayout layout;
    const IVector3D size(2, 2, 2);
    const QString file = m_Dir.filePath("g.x");
    ASSERT_TRUE(plot3dGrid(layout, {size}).write(file));
    // The coordinate values follow the placement of the item's grid, so the grid is registered
    // under the same simulation and item as the solutions.
    ASSERT_NE(GridManager()->addGrid(m_nSimulation, g_nItem, 0, file, 0, -1, size, IVector3D(1, 1, 1)), -1);
    // X, Y and Z are values 0, 1 and 2 of the grid file; p is no coordinate though read from it.
    qint64 coordinates[3];
    for (int a = 0; a < 3; ++a) {
        auto* variable = new CTestVariable(m_nSimulation, true, QString("XYZ").mid(a, 1));
        // The axis set here, not the name or the file, makes the variable a coordinate. The plain
        // variable below reads the same value 0 as X but has no axis.
        variable->setCoordinateAxis(a);
        coordinates[a] = variable->getVariableId();
        SolutionManager()->addSolution(m_nSimulation, g_nItem, coordinates[a], file, 0, a, -1, size,
                                       IVector3D(1, 1, 1), false);
    }
    const qint64 plain = fileVariable();
    SolutionManager()->addSolution(m_nSimulation, g_nItem, plain, file, 0, 0, -1, size, IVector3D(1, 1, 1), false);

    // A quarter turn about z, then a move by (10, 20, 30).
    CTransform turned;
    turned.appendRotate(Z, M_PI / 2.0);
    DMatrix4x4 matrix;
    matrix.Translate(DVector3D(10, 20, 30));
    CTransform placement;
    // The factor on the right acts first, so the item is turned and then moved: (1, 0, 0) turns to
    // (0, 1, 0) and moves to (10, 21, 30). The other order would give y = 11, which the check
    // below rules out.
    placement.setMatrix(matrix * turned.m_Matrix);
    ASSERT_NEAR(placement.m_Matrix.Map(DVector3D(1, 0, 0)).y, 21.0, 1e-12);
    // The last round takes the placement away again, so values left over from the placed round
    // would be noticed.
    for (bool placed : {false, true, false}) {
        SCOPED_TRACE(placed ? "placed" : "not placed");
        GridManager()->setGridTransform(m_nSimulation, g_nItem, placed ? placement : CTransform());
        for (qint64 n = 0; n < 8; ++n) {
            // Point n runs fastest in i, then j, then k: n = 5 is (2, 1, 2).
            const IVector3D ijk(1 + n % 2, 1 + (n / 2) % 2, 1 + n / 4);
            const DVector3D read(fixtureCoordinate(0, n, 0), fixtureCoordinate(0, n, 1), fixtureCoordinate(0, n, 2));
            const DVector3D drawn = placed ? placement.m_Matrix.Map(read) : read;
            for (int a = 0; a < 3; ++a) {
                // Fetched anew for each point and axis, after the transform was set, so the values
                // have to fit the placement now in force.
                ISolution* solution = get(coordinates[a], -1, IVector3D(1, 1, 1), size);
                auto* structured = dynamic_cast<IStructredSolution*>(solution);
                ASSERT_NE(structured, nullptr);
                EXPECT_NEAR(structured->getScalar(ijk), a == 0 ? drawn.x : a == 1 ? drawn.y : drawn.z, 1e-9)
                    << "axis " << a << " point " << n;
                solution->Dispose();
            }
            ISolution* solution = get(plain, -1, IVector3D(1, 1, 1), size);
            ASSERT_NE(solution, nullptr);
            // Compared exactly, since a variable without an axis keeps the number read from the
            // file in every round.
            EXPECT_EQ(dynamic_cast<IStructredSolution*>(solution)->getScalar(ijk), read.x);
            solution->Dispose();
        }
    }
}

TEST_F(SolutionManagerTest, CoordinateValuesOfAPlacedUnstructuredItemAreThoseOfItsPlacedGrid)
{
    // Vertex v at (v, 2 v, 3 v).
    const QString file = m_Dir.filePath("u.cgns");
    ASSERT_TRUE(writeCGNS(file, cgnsVertices(8)));
    // The grid is registered with the extent (1, 1, 1) although the file has 8 vertices;
    // unstructured values are reached by vertex index, not by i, j, k.
    GridManager()->addUnsGrid(m_nSimulation, g_nItem, 0, file, IVector3D(1, 1, 1), IVector3D(1, 1, 1), -1.0);
    qint64 coordinates[3];
    for (int a = 0; a < 3; ++a) {
        auto* variable = new CTestVariable(m_nSimulation, true, QString("XYZ").mid(a, 1));
        variable->setCoordinateAxis(a);
        coordinates[a] = variable->getVariableId();
        SolutionManager()->addUnstructredSolution(m_nSimulation, g_nItem, coordinates[a], {file}, file, 0, a, -1,
                                                  IVector3D(1, 1, 1), IVector3D(1, 1, 1), false);
    }
    CTransform turned;
    turned.appendRotate(X, M_PI / 2.0);
    DMatrix4x4 matrix;
    matrix.Translate(DVector3D(-5, 0, 7));
    CTransform placement;
    // Turned about x, then moved. The turn leaves x as it is, so vertex 3 goes from x = 3 to -2,
    // while y and z mix and would show a mistaken axis.
    placement.setMatrix(matrix * turned.m_Matrix);
    for (bool placed : {false, true, false}) {
        SCOPED_TRACE(placed ? "placed" : "not placed");
        GridManager()->setGridTransform(m_nSimulation, g_nItem, placed ? placement : CTransform());
        for (int a = 0; a < 3; ++a) {
            ISolution* solution = get(coordinates[a], -1, IVector3D(1, 1, 1), IVector3D(1, 1, 1));
            auto* unstructured = dynamic_cast<CUnstructredSolution*>(solution);
            ASSERT_NE(unstructured, nullptr);
            // The count comes from the file's vertices, not from the registered extent, which
            // would give 1.
            EXPECT_EQ(unstructured->getReadableValueCount(), 8);
            for (qint64 v = 0; v < 8; ++v) {
                const DVector3D read(double(v), 2.0 * v, 3.0 * v);
                const DVector3D drawn = placed ? placement.m_Matrix.Map(read) : read;
                EXPECT_NEAR(unstructured->getScalar(v), a == 0 ? drawn.x : a == 1 ? drawn.y : drawn.z, 1e-9)
                    << "axis " << a << " vertex " << v;
            }
            solution->Dispose();
        }
    }
}
