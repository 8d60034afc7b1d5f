/*
 * Checks how solution objects fetch, index, range and combine their values, with a configurable
 * reader in place of real files. A test first sets the reader's value function, hook, precision or
 * status, then creates blocks, which read their values on first access. The order matters:
 * changing the reader later has no effect on values already held, and several tests read one input
 * early for that reason. Views over other solutions (blends, packs, formulas, grid coordinates)
 * give their inputs back when destroyed or disposed, and counters in the registries confirm it.
 * The later tests trace how one point maps to a different linear index in each input.
 */
#include "data/solution/CTestSolutionIO.h"
#include "data/grid/CGridDoublePrecision.h"
#include "data/grid/IGridRegistry.h"
#include "data/solution/CInterpSolution.h"
#include "data/solution/CInterpUnstructredSolution.h"
#include "data/memory/CMemoryManager.h"
#include "data/solution/CSolutionByteSinglePrecision.h"
#include "data/solution/CSolutionDoublePrecision.h"
#include "data/solution/CSolutionGrid.h"
#include "data/solution/CSolutionPack.h"
#include "data/solution/CSolutionSinglePrecision.h"
#include "data/solution/SolutionValues.h"
#include "data/variable/CExpressionVariable.h"
#include "data/variable/CSolutionVariable.h"
#include "data/variable/CThreshold.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/CVectorVariable.h"

#include <QDir>
#include <QSemaphore>
#include <QSignalSpy>
#include <QtConcurrent>

#include <cmath>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

namespace
{
// The largest finite double. An unset range has this as its minimum and its negative as its
// maximum, an inverted pair, so a search that starts from it replaces both ends at the first
// ordinary value.
constexpr double g_dUnset = 1.7976931348623157e308;

// A structured storage block over the test reader's values.
template <class T = CSolutionDoublePrecision>
T* block(const IVector3D& dimension, const IVector3D& offset = IVector3D(1, 1, 1))
{
    // The caller owns the block: tests either hold it in a unique_ptr or pass it to a view, which
    // gives it back to the registry.
    T* solution = new T;
    // Records the source, shape and offset without reading. The read happens at the first access
    // to the values, so a test can still change the reader after this call.
    solution->setData("block.q", 0, 0, dimension, offset);
    return solution;
}

// Gives each test a fresh reader and registry, so read and dispose counts start at zero and a hook
// set by one test cannot reach the next. Tests configure the two members directly and do not hand
// them to the solutions.
class SolutionTest : public ::testing::Test
{
protected:
    // The memory manager is shared across tests, so it is reset on both sides: before, in case
    // something else left items in it, and after, so that this test leaves none.
    void SetUp() override { MemoryManager()->reset(); }
    void TearDown() override { MemoryManager()->reset(); }

    CTestSolutionReader reader;
    CTestSolutionRegistry registry;
};
}

TEST_F(SolutionTest, NewSolutionAndItsLinearIndex)
{
    CSolutionDoublePrecision solution;
    EXPECT_EQ(solution.getDimension(), IVector3D(0, 0, 0));
    EXPECT_EQ(solution.getIJKOffset(), IVector3D(1, 1, 1));
    EXPECT_EQ(solution.getIJKMin(), IVector3D(1, 1, 1));
    // The maximum is offset + dimension - 1, here 1 + 0 - 1 = 0. An empty block therefore ends
    // below its minimum, and a loop from minimum to maximum runs zero times.
    EXPECT_EQ(solution.getIJKMax(), IVector3D(0, 0, 0));
    EXPECT_EQ(solution.getPrecision(), Precision_Double);
    EXPECT_EQ(solution.getSolutionId(), -1);
    for (Axis_e axis : {X, Y, Z})
        EXPECT_EQ(solution.getRange(axis, false), qMakePair(g_dUnset, -g_dUnset));
    EXPECT_EQ(solution.MemoryUsage(), 0);
    EXPECT_EQ(solution.MemoryRequired(), 0);

    solution.setData("f", 0, 0, IVector3D(3, 4, 5), IVector3D(2, 1, 1));
    EXPECT_EQ(solution.getIJKMin(), IVector3D(2, 1, 1));
    EXPECT_EQ(solution.getIJKMax(), IVector3D(4, 4, 5));
    // The i direction runs fastest. For this block the index is (i - 2) + 3 (j - 1) + 12 (k - 1),
    // so (2, 2, 1) gives 3 and (2, 1, 2) gives 3 * 4 = 12. The deltas below are the same strides.
    EXPECT_EQ(solution.getIndex(2, 1, 1), 0);
    EXPECT_EQ(solution.getIndex(3, 1, 1), 1);
    EXPECT_EQ(solution.getIndex(2, 2, 1), 3);
    EXPECT_EQ(solution.getIndex(2, 1, 2), 12);
    EXPECT_EQ(solution.getIndexDelta(Direction_I), 1);
    EXPECT_EQ(solution.getIndexDelta(Direction_J), 3);
    EXPECT_EQ(solution.getIndexDelta(Direction_K), 12);
    // The box starts at i = 2 because of the offset, so (1, 1, 1) lies outside, while the last
    // point (4, 4, 5) counts as inside.
    EXPECT_FALSE(solution.getIsInsideRange(1, 1, 1));
    EXPECT_TRUE(solution.getIsInsideRange(4, 4, 5));
    // The need follows from the dimension alone, 3 * 4 * 5 = 60 values of 8 bytes, and is known
    // before anything is read.
    EXPECT_EQ(solution.MemoryRequired(), 60 * 8);
    CSolutionSinglePrecision single;
    single.setData("f", 0, 0, IVector3D(3, 4, 5), IVector3D(2, 1, 1));
    EXPECT_EQ(single.MemoryRequired(), 60 * 4);
    EXPECT_EQ(single.getPrecision(), Precision_Single);
}

// The (i, j, k) reads do not check each axis. They form the linear index first, and it is clamped
// where it leaves the data: (5, 3, 2) gives 4 + 4 * 2 + 12 = 24, one past the end, while (5, 1, 1)
// gives 4 and lands in the next row.
TEST_F(SolutionTest, ReadsLoadOnceAndClampIndexes)
{
    std::unique_ptr<CSolutionDoublePrecision> solution(block(IVector3D(4, 3, 2)));
    // Linear index 24 is past the data: clamped to (4, 3, 2), the last value.
    EXPECT_EQ(solution->getScalar(5, 3, 2), 23.0);
    EXPECT_EQ(reader.structuredReads, 1);
    // Linear index 4 lies inside the data: the value of (1, 2, 1).
    EXPECT_EQ(solution->getScalar(5, 1, 1), 4.0);
    // 24 + 2 splits into (3, 1, 3), k clamped to 2: the value at (3, 1, 2).
    EXPECT_EQ(solution->getScalar(qint64(26)), 14.0);
    // A scalar block repeats its value in the three components. Point (2, 2, 2) has index 1 + 4 +
    // 12 = 17, which is also its value, because the reader hands out the storage position by
    // default.
    EXPECT_EQ(solution->getVec(IVector3D(2, 2, 2)), DVector3D(17, 17, 17));
    const qint64 ijk[3] = {4, 3, 2};
    EXPECT_EQ(solution->getByteScalar(ijk), 23);
    // Once loaded, the usage is the full 4 * 3 * 2 * 8 = 192 bytes. The converted copy made
    // further down is not yet there.
    EXPECT_EQ(solution->MemoryUsage(), solution->MemoryRequired());
    // A second load does not read again.
    EXPECT_EQ(solution->Load(), TaskDone);
    EXPECT_EQ(reader.structuredReads, 1);

    // Copies in the other precision are kept until cleared.
    float* copy = solution->getFloatData();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy, solution->getFloatData());
    EXPECT_EQ(copy[23], 23.0f);
    // Drops the converted copy, so the pointer taken above must not be used from here on. The
    // double values stay in memory, and the next request converts them again without a read; the
    // read count at the end would otherwise be higher than 2.
    solution->clearExtraData();
    ASSERT_NE(solution->getFloatData(), nullptr);

    // Freed, the next read loads again.
    solution->FreeMemory();
    EXPECT_EQ(solution->MemoryUsage(), 0);
    EXPECT_EQ(solution->getScalar(1, 1, 1), 0.0 + 0);
    EXPECT_EQ(reader.structuredReads, 2);
}

TEST_F(SolutionTest, FailedReadsServeNothing)
{
    // The read fails after it allocated and wrote part of the values.
    reader.structuredHook = [](IStructredSolution* solution) {
        solution->allocateMemory(24);
        solution->getDoubleData()[0] = 42.0;
        return int(TaskFailed);
    };
    // The hook allocated the full 4 * 3 * 2 = 24 values and wrote 42 to the first. If the partial
    // data survived the failure, the read of (1, 1, 1) would give 42 instead of NaN.
    std::unique_ptr<CSolutionDoublePrecision> solution(block(IVector3D(4, 3, 2)));
    EXPECT_TRUE(std::isnan(solution->getScalar(1, 1, 1)));
    EXPECT_EQ(solution->MemoryUsage(), 0);
    EXPECT_EQ(solution->getDoubleData(), nullptr);
    QVector<IVector3D> list(2, IVector3D(9, 9, 9));
    // The interval is wide enough to match nearly anything, so a result of 0 means that there were
    // no values to compare. The two entries already in the list stay, as a search without hits
    // leaves the list alone.
    EXPECT_EQ(solution->getIJKInRangeList(QPointF(-1e9, 1e9), list), 0);
    EXPECT_EQ(list.size(), 2);
    // Computing the range must not try the read again, nor pick up the 42 from the dropped data.
    // The read count checked below covers this call too.
    solution->calculateMinMax();
    EXPECT_TRUE(solution->isRangeUnset(X));
    // The failure is final: no further read is tried.
    EXPECT_TRUE(std::isnan(solution->getScalar(2, 1, 1)));
    EXPECT_EQ(reader.structuredReads, 1);
    EXPECT_EQ(solution->getLoadStatus(), TaskFailed);

    // A read that claims success without the values does not count as loaded.
    reader.structuredHook = [](IStructredSolution*) { return int(TaskDone); };
    std::unique_ptr<CSolutionDoublePrecision> empty(block(IVector3D(2, 1, 1)));
    EXPECT_EQ(empty->Load(), TaskFailed);
    EXPECT_EQ(empty->MemoryUsage(), 0);
}

// Every solution whose values could not be had reads no number in every form of a read, never a
// plausible 0, and says it lacks values whether it is asked before any read or after one; the
// read it makes to know is told once, as every failed load is.
TEST_F(SolutionTest, AValueThatCannotBeHadIsNoNumber)
{
    reader.structuredHook = [](IStructredSolution*) { return int(TaskFailed); };
    reader.unstructuredStatus = TaskFailed;
    // Makes a file solution that has only its description. The storage is chosen in Initialize()
    // from the reader's precision, so a case has to set the precision before it calls that.
    const auto failedMask = [] {
        auto* mask = new CSolutionMask;
        mask->setData("run.q", 0, 0, IVector3D(4, 3, 2), IVector3D(1, 1, 1));
        return mask;
    };
    // The cases run in order on one shared reader, and what one sets stays for the next. The
    // second switches to single precision, for example, so the third must switch back to double.
    const struct
    {
        const char* name;
        std::function<ISolution*(CTestSolutionReader&)> make;
        bool told; // a failed read is announced
    } cases[] = {
        {"a block of double values", [](CTestSolutionReader&) { return block(IVector3D(4, 3, 2)); }, true},
        {"a block of single values",
         [](CTestSolutionReader& r) {
             r.precision = Precision_Single;
             return block<CSolutionSinglePrecision>(IVector3D(4, 3, 2));
         },
         true},
        {"a file solution over its storage",
         [&](CTestSolutionReader& r) {
             r.precision = Precision_Double;
             CSolutionMask* mask = failedMask();
             mask->Initialize();
             return mask;
         },
         true},
        {"a file solution of a file of no known kind",
         [&](CTestSolutionReader& r) {
             // This precision is neither double nor single, so Initialize() creates no storage.
             // Without storage there is no load that could fail, which is why the case expects no
             // announcement.
             r.precision = 7;
             CSolutionMask* mask = failedMask();
             mask->Initialize();
             return mask;
         },
         false},
        {"a blend of a step with values and one without",
         [](CTestSolutionReader& r) {
             // The good block must be read while the hook is clear. Its values are then held, so
             // the failing hook set afterwards affects just the second block, and a blend with one
             // NaN input must itself be NaN.
             r.structuredHook = nullptr;
             IStructredSolution* good = block(IVector3D(4, 3, 2));
             good->getScalar(1, 1, 1);
             r.structuredHook = [](IStructredSolution*) { return int(TaskFailed); };
             return new CInterpSolution(good, block(IVector3D(4, 3, 2)), 0.5);
         },
         true},
        {"CGNS node values",
         [](CTestSolutionReader&) {
             auto* values = new CSolutionCGNS;
             values->setData({"a.cgns"}, "a.cgns", 0, 0);
             return values;
         },
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The spy is connected before the case is built and cleared afterwards, because building
        // the blend already loads its good block, and that announcement must not count.
        QSignalSpy told(MemoryManager(), &CMemoryManager::MemoryItemLoaded);
        std::unique_ptr<ISolution> solution(c.make(reader));
        told.clear();
        // Asked before anything was read, and again after the reads.
        EXPECT_TRUE(solutionLacksValues(solution.get()));
        // Collects the numbers from the various read forms so that one loop can check them. A
        // structured solution adds nineteen: four scalars, three from the output array and four
        // vectors of three components.
        QVector<double> reads;
        if (auto* structured = dynamic_cast<IStructredSolution*>(solution.get())) {
            const qint64 ijk[3] = {2, 1, 1};
            // Starts at 1 so that a getVec that returns without writing to the array is caught:
            // the untouched 1 is not NaN.
            double out[3] = {1.0, 1.0, 1.0};
            structured->getVec(qint64(1), out);
            const DVector3D vectors[] = {structured->getVec(qint64(1)), structured->getVec(2, 1, 1),
                                         structured->getVec(IVector3D(2, 1, 1)), structured->getVec(ijk)};
            reads << structured->getScalar(qint64(1)) << structured->getScalar(2, 1, 1)
                  << structured->getScalar(IVector3D(2, 1, 1)) << structured->getScalar(ijk) << out[0] << out[1]
                  << out[2];
            for (const DVector3D& v : vectors)
                reads << v.x << v.y << v.z;
            // Runs on a solution without values and must leave the range unset, rather than
            // produce one from NaN or from zeros.
            structured->calculateMinMax();
            EXPECT_EQ(structured->getRange(X, false), qMakePair(g_dUnset, -g_dUnset));
        } else {
            auto* unstructured = dynamic_cast<CUnstructredSolution*>(solution.get());
            ASSERT_NE(unstructured, nullptr);
            const DVector3D v = unstructured->getVec(qint64(1));
            reads << unstructured->getScalar(qint64(1)) << unstructured->getScalarFromGrid(1, nullptr) << v.x << v.y
                  << v.z;
        }
        for (int n = 0; n < reads.size(); ++n)
            EXPECT_TRUE(std::isnan(reads.at(n))) << "read " << n << " gave " << reads.at(n);
        EXPECT_TRUE(solutionLacksValues(solution.get()));
        // Stops the test on a wrong count, since first() below needs a non-empty list. The count
        // covers the query, the many reads and the range calculation together, so a repeated load
        // attempt would show here.
        ASSERT_EQ(told.size(), c.told ? 1 : 0);
        // The second argument of the signal carries the status with which the load ended.
        if (c.told)
            EXPECT_EQ(told.first().at(1).toLongLong(), qint64(TaskFailed));
    }
    // A solution that gave its values lacks none, asked before its first read too.
    reader.structuredHook = nullptr;
    // The precision is still the unknown one set by the fourth case, so it has to be restored
    // before a normal read.
    reader.precision = Precision_Double;
    std::unique_ptr<CSolutionDoublePrecision> good(block(IVector3D(4, 3, 2)));
    EXPECT_FALSE(solutionLacksValues(good.get()));
    EXPECT_EQ(good->MemoryUsage(), good->MemoryRequired());
    // A null pointer is an accepted argument and counts as lacking values.
    EXPECT_TRUE(solutionLacksValues(nullptr));
}

// Values whose load is refused for lack of memory are not in memory now, told as such each time
// and not as values that cannot be read: a later load may still read them, or find that the file
// cannot be read, which is told then. Values in memory, or known not to be readable, are answered
// without a read.
TEST_F(SolutionTest, ValuesNotInMemoryNowAreToldApartFromValuesThatCannotBeRead)
{
    // The hook captures this variable by reference, so the test changes the outcome of the next
    // load by assigning to it.
    int status = TaskMemoryRefused;
    reader.structuredHook = [&status](IStructredSolution* solution) {
        const IVector3D d = solution->getDimension();
        // Any status other than TaskDone is passed on without allocating. For TaskDone the hook
        // allocates 4 * 3 * 2 = 24 values, and reports a refusal if that fails. It writes no
        // values, as the test asks just whether they are held.
        return status != TaskDone || solution->allocateMemory(d.i * d.j * d.k) ? status : int(TaskMemoryRefused);
    };
    std::unique_ptr<CSolutionDoublePrecision> refused(block(IVector3D(4, 3, 2)));
    QSignalSpy told(MemoryManager(), &CMemoryManager::MemoryItemLoaded);
    EXPECT_EQ(solutionValues(refused.get()), SolutionValuesNotInMemory);
    EXPECT_EQ(solutionValues(refused.get()), SolutionValuesNotInMemory);
    // Two queries make two load attempts and two announcements. A final failure differs: it is
    // told once and then remembered.
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told.at(1).at(1).toLongLong(), qint64(TaskMemoryRefused));
    // After a refusal the status goes back to not finished instead of failed. This is what allows
    // the next query to try the load again.
    EXPECT_EQ(refused->getLoadStatus(), TaskNotFinished);
    // Read at last, then known without another read.
    status = TaskDone;
    EXPECT_EQ(solutionValues(refused.get()), SolutionValuesHad);
    const int reads = reader.structuredReads;
    EXPECT_EQ(solutionValues(refused.get()), SolutionValuesHad);
    EXPECT_EQ(reader.structuredReads, reads);

    // Refused first, then the file cannot be read: that is told too, and final.
    status = TaskMemoryRefused;
    // Replaces the hook with one that passes the status on and does not allocate. It runs here
    // with the refused and the failed status, neither of which needs data.
    reader.structuredHook = [&status](IStructredSolution*) { return status; };
    std::unique_ptr<CSolutionDoublePrecision> unreadable(block(IVector3D(4, 3, 2)));
    told.clear();
    EXPECT_EQ(solutionValues(unreadable.get()), SolutionValuesNotInMemory);
    status = TaskFailed;
    EXPECT_EQ(solutionValues(unreadable.get()), SolutionValuesUnreadable);
    // One announcement for the refusal and one for the failure. The query after this is answered
    // from the recorded failure, so the count is still 2 at the end.
    ASSERT_EQ(told.size(), 2);
    EXPECT_EQ(told.at(1).at(1).toLongLong(), qint64(TaskFailed));
    const int failedReads = reader.structuredReads;
    EXPECT_EQ(solutionValues(unreadable.get()), SolutionValuesUnreadable);
    EXPECT_EQ(reader.structuredReads, failedReads);
    EXPECT_EQ(told.size(), 2);
}

// The texts of a step whose values cannot be had: with the step, and for values of no step.
TEST_F(SolutionTest, StepsWithoutValuesAreToldWithTheirFileAndWhy)
{
    // The path appears in the platform's own notation, so the expected text goes through the same
    // conversion; a fixed string would fail where the separator is a backslash.
    EXPECT_EQ(unreadStepText("/run/flow-200.q", 200, "it is cut short"),
              "step 200: " + QDir::toNativeSeparators("/run/flow-200.q") + " cannot be read: it is cut short");
    EXPECT_EQ(notInMemoryStepText("/run/flow-200.q", 200),
              "step 200: " + QDir::toNativeSeparators("/run/flow-200.q") +
                  " is not in memory now: there is not enough memory for its values");
    // A step of -1 stands for values that belong to no step, and the "step N: " prefix is left
    // out.
    EXPECT_EQ(notInMemoryStepText("/run/grid.x", -1),
              QDir::toNativeSeparators("/run/grid.x") + " is not in memory now: there is not enough memory for its values");
}

// Ranges are taken over the finite values only: NaN and infinities are no extremes, in the stored
// values of either precision, in a formula's values and in a variable's range over an item.
TEST_F(SolutionTest, RangesLeaveOutValuesThatAreNotFinite)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Storage positions 0 to 5: -inf, 3, NaN, -2, +inf, 7.
    const double values[] = {-inf, 3, nan, -2, inf, 7};
    // In a 3 by 2 block, position n is the point (n % 3 + 1, n / 3 + 1, 1). The minimum -2 at
    // position 3 is therefore (1, 2, 1), and the maximum 7 at position 5 is (3, 2, 1).
    reader.value = [&](qint64 n) { return values[n]; };
    for (int precision : {int(Precision_Double), int(Precision_Single)}) {
        SCOPED_TRACE(precision);
        reader.precision = precision;
        // The two block types are unrelated pointer types to the conditional operator, so one
        // branch is cast to the base and the other converts to match.
        std::unique_ptr<IStructredSolution> solution(
            precision == Precision_Double ? static_cast<IStructredSolution*>(block(IVector3D(3, 2, 1)))
                                          : block<CSolutionSinglePrecision>(IVector3D(3, 2, 1)));
        // With true as its second argument, getRange loads and computes on a solution that was not
        // read before. The comparison is exact because -2 and 7 have exact single-precision forms.
        EXPECT_EQ(solution->getRange(X, true), qMakePair(-2.0, 7.0));
        EXPECT_EQ(solution->getMinIJK(Y), IVector3D(1, 2, 1));
        EXPECT_EQ(solution->getMaxIJK(Z), IVector3D(3, 2, 1));
    }
    reader.precision = Precision_Double;

    // The fixture resets just the memory manager. Tests that create variables therefore reset the
    // variable manager themselves, before and after, so that names such as A from another test
    // cannot interfere.
    VariableManager()->reset();
    auto* a = new IVariable(1, true);
    a->setName("A");
    auto* twice = new CExpressionVariable(1, true);
    // The formula refers to its input by name, so the variable is named and offered as a candidate
    // before the text is set.
    twice->setCandidateIdList({a->getVariableId()});
    ASSERT_TRUE(twice->setFormula("2*<A>", false, false));
    {
        // The inner scope destroys the view while the formula's variable still exists; the
        // variable manager is reset after that. The finite values -2 and 7 double to -4 and 14,
        // and infinity times 2 remains infinite and is left out.
        CSolutionVariable formula({block(IVector3D(3, 2, 1))}, twice->getVariableId());
        EXPECT_EQ(formula.getRange(X, true), qMakePair(-4.0, 14.0));
        EXPECT_EQ(formula.getMinIJK(X), IVector3D(1, 2, 1));
    }
    // A field of no finite value has no range: it stays unset.
    reader.value = [&](qint64 n) { return n % 2 == 0 ? nan : inf; };
    // Position 0 is NaN and position 1 is infinite, so the search finds nothing to start from.
    std::unique_ptr<CSolutionDoublePrecision> none(block(IVector3D(2, 1, 1)));
    EXPECT_EQ(none->getRange(X, true), qMakePair(g_dUnset, -g_dUnset));
    VariableManager()->reset();
}

// Pauses a read halfway on a worker thread and lets a second thread ask for a value that is not
// yet written. The second reader must wait for the whole read, not start its own and not see the
// unfinished array.
TEST_F(SolutionTest, ConcurrentReadsWaitForTheCompleteRead)
{
    // Both start at zero, so an acquire blocks until the other side releases: halfway tells the
    // test that four values are written, resume lets the hook finish.
    QSemaphore halfway, resume;
    reader.structuredHook = [&](IStructredSolution* solution) {
        solution->allocateMemory(8);
        double* data = solution->getDoubleData();
        for (int n = 0; n < 4; ++n)
            data[n] = 7.0;
        halfway.release();
        resume.acquire();
        for (int n = 4; n < 8; ++n)
            data[n] = 7.0;
        return int(TaskDone);
    };
    std::unique_ptr<CSolutionDoublePrecision> solution(block(IVector3D(8, 1, 1)));
    // Must run on another thread. The hook blocks until the test releases resume, so a first read
    // on the test's own thread would wait forever.
    QFuture<double> first = QtConcurrent::run([&] { return solution->getScalar(1, 1, 1); });
    halfway.acquire();
    // Half read: nothing is published yet.
    EXPECT_EQ(solution->MemoryUsage(), 0);
    // Reads position 7, which belongs to the unwritten half. It may reach the solution before or
    // after the first read ends; both orders must give 7 with a single read.
    QFuture<double> second = QtConcurrent::run([&] { return solution->getScalar(8, 1, 1); });
    resume.release();
    EXPECT_EQ(first.result(), 7.0);
    EXPECT_EQ(second.result(), 7.0);
    EXPECT_EQ(reader.structuredReads, 1);
}

TEST_F(SolutionTest, RangesOfStoredValues)
{
    const double values[] = {3, 1, 1, 5, 5};
    reader.value = [&](qint64 n) { return values[n]; };
    std::unique_ptr<CSolutionDoublePrecision> solution(block(IVector3D(5, 1, 1)));
    EXPECT_EQ(solution->getRange(Y, true), qMakePair(1.0, 5.0));
    for (Axis_e axis : {X, Y, Z})
    {
        // The first of equal values wins: 1 is stored at i = 2 and 3, and 5 at i = 4 and 5. A
        // scalar block gives the same points for the three axes.
        EXPECT_EQ(solution->getMinIJK(axis), IVector3D(2, 1, 1));
        EXPECT_EQ(solution->getMaxIJK(axis), IVector3D(4, 1, 1));
    }
    // Double storage keeps the single-precision rounding of its extremes.
    reader.value = [](qint64) { return 0.1; };
    std::unique_ptr<CSolutionDoublePrecision> tenth(block(IVector3D(1, 1, 1)));
    // Rounded to single precision, 0.1 becomes about 0.1000000015, so the stored value lies
    // slightly below the reported minimum. Code that compares values with the range at full
    // precision has to allow for this.
    EXPECT_EQ(tenth->getRange(X, true), qMakePair(double(0.1f), double(0.1f)));
    EXPECT_EQ(tenth->getScalar(1, 1, 1), 0.1);

    // In-range lists come in storage order, both ends included.
    reader.value = [](qint64 n) { return double(n % 3); };
    std::unique_ptr<CSolutionDoublePrecision> grid(block(IVector3D(3, 2, 1)));
    QVector<IVector3D> points;
    // The stored values are 0 1 2 0 1 2, so the interval from 2 to 2 matches positions 2 and 5,
    // which are (3, 1, 1) and (3, 2, 1).
    EXPECT_EQ(grid->getIJKInRangeList(QPointF(2, 2), points), 2);
    EXPECT_EQ(points, (QVector<IVector3D>{IVector3D(3, 1, 1), IVector3D(3, 2, 1)}));
    // Without a hit the call returns 0 and leaves the earlier two points in the list. A caller
    // must go by the returned count and not by the size of the list.
    EXPECT_EQ(grid->getIJKInRangeList(QPointF(7, 8), points), 0);
    EXPECT_EQ(points.size(), 2);
}

// Covers blocks whose 32-bit words hold unsigned integers although the storage is typed as float.
// With all bits set, the three readings are easy to tell apart: NaN as a float, -1 as a signed
// integer and 4294967295 as an unsigned one.
TEST_F(SolutionTest, IntegerWordsReadUnsigned)
{
    reader.precision = Precision_Single;
    reader.structuredHook = [](IStructredSolution* solution) {
        solution->allocateMemory(1);
        const quint32 word = 0xFFFFFFFFu;
        // Copies the bits unchanged. An assignment would convert the integer to the nearest float
        // and store a different pattern.
        std::memcpy(solution->getFloatData(), &word, sizeof word);
        return int(TaskDone);
    };
    std::unique_ptr<CSolutionByteSinglePrecision> words(block<CSolutionByteSinglePrecision>(IVector3D(1, 1, 1)));
    EXPECT_EQ(words->getScalar(1, 1, 1), 4294967295.0);
    EXPECT_EQ(words->getScalar(qint64(0)), 4294967295.0);
    const qint64 ijk[3] = {1, 1, 1};
    EXPECT_EQ(words->getByteScalar(ijk), 4294967295LL);
    // This point has linear index 8 in a block of one value, so it is clamped to index 0 and gives
    // the same word.
    const qint64 outside[3] = {1, 1, 9};
    EXPECT_EQ(words->getByteScalar(outside), 4294967295LL);
}

TEST_F(SolutionTest, MaskCreatesTheStorageOfTheFilesPrecision)
{
    CSolutionMask mask;
    mask.setData("run.q", 1, 2, IVector3D(2, 2, 1), IVector3D(1, 1, 1));
    mask.setSolutionId(9);
    // Before Initialize() the proxy has a description but no storage, and it answers as an empty
    // solution: the dimension is 0 even though setData was given (2, 2, 1), and reads give NaN.
    EXPECT_EQ(mask.getRange(X, true), qMakePair(g_dUnset, -g_dUnset));
    EXPECT_TRUE(std::isnan(mask.getScalar(1, 1, 1)));
    EXPECT_EQ(mask.getMemoryItemId(), -1);
    EXPECT_EQ(mask.getDimension(), IVector3D(0, 0, 0));
    EXPECT_FALSE(mask.getIsValid(1, 1, 1));
    EXPECT_FALSE(mask.isInitialized());
    EXPECT_TRUE(mask.getParentSolutionList().isEmpty());

    reader.precision = Precision_Single;
    mask.Initialize();
    ASSERT_TRUE(mask.isInitialized());
    // The storage takes over the id and the variable index that were set on the proxy beforehand,
    // as the two checks below confirm. The reader's precision decides its class.
    auto* storage = dynamic_cast<CSolutionSinglePrecision*>(mask.getSourceSolution());
    ASSERT_NE(storage, nullptr);
    EXPECT_EQ(storage->getSolutionId(), 9);
    EXPECT_EQ(storage->getVariableIndex(), 2);
    // Proxy and storage share one memory item id, so a lookup by either id leads to the same
    // values.
    EXPECT_EQ(mask.getMemoryItemId(), storage->getMemoryItemId());
    // Point (2, 2, 1) has index 1 + 2 * 1 = 3 in the 2 by 2 block, and the reader gives the
    // position as the value.
    EXPECT_EQ(mask.getScalar(2, 2, 1), 3.0);
    EXPECT_EQ(mask.getRange(X, true), qMakePair(0.0, 3.0));
    EXPECT_EQ(mask.getParentSolutionList(), (QVector<IStructredSolution*>{storage}));

    // A file of no precision leaves the proxy without storage, for good.
    CSolutionMask none;
    none.setIsByteData(true);
    reader.precision = 7;
    none.Initialize();
    EXPECT_TRUE(none.isInitialized());
    // Without storage the proxy returns itself as its source, not null. A caller that wants to
    // know whether storage exists must compare the result with the proxy.
    EXPECT_EQ(none.getSourceSolution(), &none);
}

// Splits a block into boxes with a value range each, so that a search for a value can skip boxes.
// The field is 999999 where i, j and k are at most 5 and i + j + k elsewhere, which makes the
// range of each box easy to work out by hand.
TEST_F(SolutionTest, LookupBoxes)
{
    // Values 999999 inside the last i-layer of boxes; everything else i + j + k.
    reader.value = [](qint64 n) {
        const qint64 i = n % 10 + 1, j = (n / 10) % 10 + 1, k = n / 100 + 1;
        return i <= 5 && j <= 5 && k <= 5 ? 999999.0 : double(i + j + k);
    };
    std::unique_ptr<CSolutionDoublePrecision> solution(block(IVector3D(10, 10, 10)));
    solution->prepareLookupStructure(IVector3D(5, 5, 5));
    // Ten points with a box size of 5 give three boxes per axis, 27 in all, numbered with i
    // fastest. Neighbours share a layer: box 0 spans 1 to 6 and box 1 spans 6 to 10, so a cell
    // between the two is covered completely by box 0.
    EXPECT_EQ(solution->getLookupBoxMin(0), IVector3D(1, 1, 1));
    EXPECT_EQ(solution->getLookupBoxMax(0), IVector3D(6, 6, 6));
    EXPECT_EQ(solution->getLookupBoxMin(1), IVector3D(6, 1, 1));
    EXPECT_EQ(solution->getLookupBoxMax(1), IVector3D(10, 6, 6));
    // The third box of an axis starts at 11, beyond the last point, and holds nothing. Box 26 = 2
    // + 3 * 2 + 9 * 2 is the third one along the three axes.
    EXPECT_EQ(solution->getLookupBoxMin(2), IVector3D(11, 1, 1));
    EXPECT_EQ(solution->getLookupBoxMin(26), IVector3D(11, 11, 11));
    // Box numbers run from 0 to 26. Outside of that the answers are the corners of an empty box,
    // minimum (1, 1, 1) and maximum (0, 0, 0).
    EXPECT_EQ(solution->getLookupBoxMin(27), IVector3D(1, 1, 1));
    EXPECT_EQ(solution->getLookupBoxMax(-1), IVector3D(0, 0, 0));
    ASSERT_NE(solution->getLookupBoxMinList(), nullptr);
    // Box 0 holds the 999999 corner and the layers at 6: values 8 to 18.
    EXPECT_EQ(solution->getBlockList(8.0).first(), 0);
    // Without its 999999 corner, box 0 has its smallest sum at points such as (6, 1, 1), which is
    // 8. A value of 7 is thus below its range.
    EXPECT_FALSE(solution->getBlockList(7.0).contains(0));
    // The empty box 2 never answers; 999999 widens no box.
    for (double value : {1.0, 0.5, 999999.0})
        EXPECT_FALSE(solution->getBlockList(value).contains(2)) << value;
    EXPECT_TRUE(solution->getBlockList(999999.0).isEmpty());
    // Built once: another box size changes nothing.
    solution->prepareLookupStructure(IVector3D(2, 2, 2));
    EXPECT_EQ(solution->getLookupBoxMax(1), IVector3D(10, 6, 6));

    // A solution that was not prepared has no box list, so a search reports no boxes. An empty
    // answer here does not mean that the value is absent.
    CSolutionDoublePrecision fresh;
    EXPECT_EQ(fresh.getLookupBoxMinList(), nullptr);
    EXPECT_TRUE(fresh.getBlockList(0).isEmpty());
}

TEST_F(SolutionTest, InterpolationAtAPointNearAGridPoint)
{
    CGridDoublePrecision grid;
    grid.setData("g", 0, IVector3D(3, 3, 3), IVector3D(1, 1, 1), true);
    ASSERT_TRUE(grid.allocateMemory(27));
    // Unit spacing puts grid point (i, j, k) at the coordinates (i - 1, j - 1, k - 1). The
    // position (2, 1, 0) used below is therefore grid point (3, 2, 1), with index 2 + 3 = 5.
    for (qint64 n = 0; n < 27; ++n)
        grid.setP(n, DVector3D(double(n % 3), double((n / 3) % 3), double(n / 9)));
    // The index passed with a position names the grid point whose neighbourhood is searched; it
    // need not be the exact match. In the second check eight equal weights reduce the result to a
    // plain average, 52 / 8 = 6.5.
    std::unique_ptr<CSolutionDoublePrecision> solution(block(IVector3D(3, 3, 3)));
    // On a neighbouring grid point: that point's value.
    EXPECT_EQ(solution->getInterpolatedScalar(DVector3D(2, 1, 0), IVector3D(2, 2, 1), &grid), 5.0);
    // At the block corner the 8 existing neighbours weigh in; the centre of the
    // first cell is equally far from all of them.
    EXPECT_DOUBLE_EQ(solution->getInterpolatedScalar(DVector3D(0.5, 0.5, 0.5), IVector3D(1, 1, 1), &grid),
                     (0 + 1 + 3 + 4 + 9 + 10 + 12 + 13) / 8.0);
    // The start index k = 5 is outside the three layers, so there is no neighbourhood to weigh and
    // the result is NaN.
    EXPECT_TRUE(std::isnan(solution->getInterpolatedScalar(DVector3D(), IVector3D(1, 1, 5), &grid)));
}

TEST_F(SolutionTest, BlendOfTwoTimes)
{
    reader.value = [](qint64) { return 4.0; };
    IStructredSolution* first = block(IVector3D(2, 2, 2));
    // Forces the read while the reader still returns 4. Left to the first use in the blend, this
    // block would read 8 like the second one.
    first->getScalar(1, 1, 1);
    reader.value = [](qint64) { return 8.0; };
    IStructredSolution* second = block(IVector3D(2, 2, 2));
    {
        // The factor is the weight of the first input: 0.25 * 4 + 0.75 * 8 = 7. Taken the other
        // way round, the result would be 5.
        CInterpSolution blend(first, second, 0.25);
        EXPECT_EQ(blend.getScalar(2, 2, 2), 7.0);
        EXPECT_EQ(blend.getScalar(qint64(3)), 7.0);
        EXPECT_EQ(blend.getVec(IVector3D(1, 1, 1)), DVector3D(7, 7, 7));
        EXPECT_EQ(blend.getDimension(), IVector3D(2, 2, 2));
        EXPECT_TRUE(blend.getIsValid(2, 2, 2));
        EXPECT_FALSE(blend.getIsValid(3, 2, 2));
        EXPECT_EQ(blend.getRange(X, true), qMakePair(7.0, 7.0));
        EXPECT_EQ(blend.getParentSolutionList(), (QVector<IStructredSolution*>{first, second}));
        // The base in-range list, i outermost.
        QVector<IVector3D> points;
        EXPECT_EQ(blend.getIJKInRangeList(QPointF(7, 7), points), 8);
        // With i outermost, k changes first, so the second point is (1, 1, 2). A stored block
        // lists its points in storage order, where (2, 1, 1) would come second.
        EXPECT_EQ(points[1], IVector3D(1, 1, 2));
        EXPECT_EQ(blend.getIJKInRangeList(QPointF(8, 9), points), 0);
        EXPECT_EQ(points.size(), 8);
    }
    // Destroying the view gave both inputs back.
    EXPECT_EQ(registry.disposed, 2);
}

// Joins two blocks side by side in i, the first covering 1 to 10 and the second 11 to 20. A read
// finds the block that holds the point and then uses that block's own index.
TEST_F(SolutionTest, PackOfBlocks)
{
    reader.value = [](qint64 n) { return double(n); };
    IStructredSolution* a = block(IVector3D(10, 5, 5), IVector3D(1, 1, 1));
    IStructredSolution* b = block(IVector3D(10, 5, 5), IVector3D(11, 1, 1));
    CSolutionPack* pack = new CSolutionPack({a, b});
    EXPECT_EQ(pack->getIJKOffset(), IVector3D(1, 1, 1));
    EXPECT_EQ(pack->getDimension(), IVector3D(20, 5, 5));
    EXPECT_EQ(pack->getIJKMax(), IVector3D(20, 5, 5));
    EXPECT_EQ(pack->getSolution(15, 2, 2), b);
    EXPECT_EQ(pack->getSolution(10, 2, 2), a);
    // In block b the point (15, 2, 2) has index 4 + 10 + 50 = 64, counted from b's own offset of
    // 11.
    EXPECT_EQ(pack->getScalar(15, 2, 2), double(b->getIndex(15, 2, 2)));
    // No block covers i = 21. The lookup gives null, and the scalar read gives 0 here, unlike the
    // NaN of a failed read.
    EXPECT_EQ(pack->getSolution(21, 1, 1), nullptr);
    EXPECT_EQ(pack->getScalar(21, 1, 1), 0.0);
    // Pack linear 57 is (18, 3, 1): block b answers at its own index 27.
    EXPECT_EQ(pack->getSolution(qint64(57)), b);
    // The pack is 20 wide, so 57 = 17 + 20 * 2 is the point (18, 3, 1). Within b that is 7 + 10 *
    // 2 = 27.
    EXPECT_EQ(pack->getScalar(qint64(57)), 27.0);
    EXPECT_EQ(pack->getVec(qint64(57)), DVector3D(27, 27, 27));
    // Range over the blocks with the points of the blocks that hold the
    // extremes; both blocks hold 0 and 249, and ties keep the earlier block.
    EXPECT_EQ(pack->getRange(X, true), qMakePair(0.0, 249.0));
    EXPECT_EQ(pack->getMinIJK(X), IVector3D(1, 1, 1));
    EXPECT_EQ(pack->getMaxIJK(X), IVector3D(10, 5, 5));
    EXPECT_EQ(pack->getPrecision(), Precision_Double);
    // Gives both blocks back to the registry; the pack itself is not counted. None of the three
    // pointers is used after this.
    pack->Dispose();
    EXPECT_EQ(registry.disposed, 2);

    IStructredSolution* single = block(IVector3D(10, 5, 5));
    CSolutionPack one({single});
    // With a single block the pack's linear index equals the block's. In the 10 by 5 by 5 block,
    // 57 = 7 + 0 + 50 is the point (8, 1, 2).
    EXPECT_EQ(one.getScalar(qint64(57)), 57.0);
    EXPECT_EQ(one.getSolution(qint64(57))->getIndex(8, 1, 2), 57);

    CSolutionPack empty({});
    EXPECT_EQ(empty.getDimension(), IVector3D(0, 0, 0));
    // The offset of an empty pack is the largest 32-bit integer, so check that the dimension is
    // not zero before computing with it.
    EXPECT_EQ(empty.getIJKOffset(), IVector3D(2147483647, 2147483647, 2147483647));
}

TEST_F(SolutionTest, GridCoordinatesAsASolution)
{
    // Grids given back are deleted and counted.
    struct SRegistry : IGridRegistry
    {
        // Answers null because the view is built from a grid pointer and has no need to look one
        // up.
        IGrid* getGrid(qint64) override { return nullptr; }
        // Takes ownership of the grid and deletes it, so the grid pointer is dead once the view
        // has been disposed.
        void disposeGrid(IGrid* grid) override
        {
            ++disposed;
            delete grid;
        }
        int disposed = 0;
    } gridRegistry;
    // Installed by address while the object lives on this test's stack. It has to be removed again
    // before the test returns, or later code would call into a destroyed registry.
    setGridRegistry(&gridRegistry);
    auto* grid = new CGridDoublePrecision;
    grid->setData("g", 0, IVector3D(2, 1, 1), IVector3D(1, 1, 1), true);
    ASSERT_TRUE(grid->allocateMemory(2));
    // Only position 1 is written. The range check further down expects a minimum of 0, and so
    // relies on allocateMemory leaving zeros in position 0.
    grid->setP(1, DVector3D(1.5, 2, 3));
    auto* solution = new CSolutionGrid(grid);
    EXPECT_EQ(solution->getVec(2, 1, 1), DVector3D(1.5, 2, 3));
    // A scalar read of the coordinates gives x; the vector read gives the whole point. Ranges
    // follow the axis, so Z spans 0 to 3.
    EXPECT_EQ(solution->getScalar(qint64(1)), 1.5);
    const qint64 ijk[3] = {2, 1, 1};
    EXPECT_EQ(solution->getScalar(ijk), 1.5);
    EXPECT_EQ(solution->getRange(Z, true), qMakePair(0.0, 3.0));
    EXPECT_EQ(solution->getMemoryItemId(), grid->getMemoryItemId());
    EXPECT_TRUE(solution->getParentSolutionList().isEmpty());
    // Disposing the view gives the grid back.
    solution->Dispose();
    EXPECT_EQ(gridRegistry.disposed, 1);
    setGridRegistry(nullptr);
}

// Follows node values from an empty solution through load, free, reload and two kinds of failure.
// Unlike a structured block, this solution is given no dimension, so the number of values comes
// from the read.
TEST_F(SolutionTest, CGNSValuesLoadOnFirstRead)
{
    CSolutionCGNS solution;
    EXPECT_EQ(solution.MemoryRequired(), 0);
    EXPECT_EQ(solution.MemoryUsage(), 0);
    EXPECT_EQ(solution.getPrecision(), Precision_Double);
    EXPECT_EQ(solution.getRange(X, true), qMakePair(g_dUnset, -g_dUnset));
    solution.setData({"a.cgns"}, "a.cgns", 0, 3);
    solution.setVariableName("Density");
    EXPECT_EQ(solution.getScalar(qint64(999)), 999.0);
    // The reader delivers 1000 doubles, hence 8000 bytes and positions 0 to 999. Position 1000
    // gives NaN below; there is no clamping to the last value as in a structured block.
    EXPECT_EQ(solution.MemoryUsage(), 8000);
    EXPECT_EQ(solution.MemoryRequired(), 8000);
    EXPECT_EQ(solution.Load(), TaskDone);
    EXPECT_EQ(reader.unstructuredReads, 1);
    EXPECT_TRUE(std::isnan(solution.getScalar(qint64(1000))));
    // A range set from outside is returned as it is. It is not recomputed, even though the values
    // held run from 0 to 999.
    solution.setRange(X, 1, 2);
    EXPECT_EQ(solution.getRange(X, true), qMakePair(1.0, 2.0));
    solution.FreeMemory();
    EXPECT_EQ(solution.getScalar(qint64(5)), 5.0);
    EXPECT_EQ(reader.unstructuredReads, 2);

    // Without files the read is invalid: no values, and no retry until freed.
    CSolutionCGNS none;
    EXPECT_EQ(none.Load(), TaskInvalid);
    EXPECT_TRUE(std::isnan(none.getScalar(qint64(0))));
    // The count went from 2 to 4 over the explicit Load() and the first scalar read. The next
    // scalar read adds nothing, so repeated reads of a solution without files do not keep calling
    // the reader.
    EXPECT_EQ(reader.unstructuredReads, 4);
    EXPECT_TRUE(std::isnan(none.getScalar(qint64(0))));
    EXPECT_EQ(reader.unstructuredReads, 4);

    // A read that fails after copying leaves nothing held.
    reader.unstructuredStatus = TaskFailed;
    CSolutionCGNS failed;
    failed.setData({"a.cgns"}, "a.cgns", 0, 3);
    EXPECT_EQ(failed.Load(), TaskFailed);
    EXPECT_EQ(failed.MemoryUsage(), 0);
    EXPECT_EQ(failed.getDoubleData(), nullptr);
}

// The grid handed to getScalarFromGrid goes on to the reader if it has no data yet. A grid that
// already holds data is withheld, and the reader gets null, so its coordinates cannot be
// overwritten.
TEST_F(SolutionTest, CGNSFillsOnlyAGridWithoutData)
{
    CGridDoublePrecision empty;
    CGridDoublePrecision held;
    held.setData("g", 0, IVector3D(1, 1, 1), IVector3D(1, 1, 1), true);
    ASSERT_TRUE(held.allocateMemory(1));
    // Two solutions are needed because the grid reaches the reader during the load, and one
    // solution loads just once.
    CSolutionCGNS first, second;
    for (CSolutionCGNS* s : {&first, &second})
        s->setData({"a.cgns"}, "a.cgns", 0, 0);
    first.getScalarFromGrid(0, &empty);
    EXPECT_EQ(reader.lastGrid, &empty);
    second.getScalarFromGrid(0, &held);
    EXPECT_EQ(reader.lastGrid, nullptr);
}

TEST_F(SolutionTest, UnstructuredBlend)
{
    reader.value = [](qint64) { return 4.0; };
    auto* first = new CSolutionCGNS;
    first->setData({"a.cgns"}, "a.cgns", 0, 0);
    // Read now, while the reader returns 4; the second solution is read by the blend, when the
    // reader returns 8.
    first->getScalar(qint64(0));
    reader.value = [](qint64) { return 8.0; };
    auto* second = new CSolutionCGNS;
    second->setData({"b.cgns"}, "b.cgns", 0, 0);
    auto* blend = new CInterpUnstructredSolution(first, second, 0.25);
    // As with the structured blend, the factor weighs the first input: 0.25 * 4 + 0.75 * 8 = 7.
    EXPECT_EQ(blend->getScalar(qint64(3)), 7.0);
    EXPECT_EQ(blend->getVec(qint64(3)), DVector3D(7, 7, 7));
    EXPECT_EQ(blend->getScalarFromGrid(3, nullptr), 7.0);
    EXPECT_EQ(blend->getValueCount(), 1000);
    blend->Dispose();
    EXPECT_EQ(registry.disposed, 2);
}

// Evaluates a formula over two blocks of different extent. The view covers just the points that
// both inputs have, and converts its own index to a point before it asks them.
TEST_F(SolutionTest, DerivedVariableOverItsInputs)
{
    VariableManager()->reset();
    auto* a = new IVariable(1, true);
    a->setName("A");
    auto* b = new IVariable(1, true);
    b->setName("B");
    auto* sum = new CExpressionVariable(1, true);
    sum->setCandidateIdList({a->getVariableId(), b->getVariableId()});
    ASSERT_TRUE(sum->setFormula("<A>+<B>", false, false));

    // A covers i from 1 to 10 and B covers i from 3 to 7. The view therefore runs from 3 to 7 in
    // i, five points wide.
    IStructredSolution* inputA = block(IVector3D(10, 4, 4), IVector3D(1, 1, 1));
    IStructredSolution* inputB = block(IVector3D(5, 4, 4), IVector3D(3, 1, 1));
    {
        CSolutionVariable view({inputA, inputB}, sum->getVariableId());
        EXPECT_EQ(view.getIJKOffset(), IVector3D(3, 1, 1));
        EXPECT_EQ(view.getIJKMax(), IVector3D(7, 4, 4));
        EXPECT_EQ(view.getPrecision(), Precision_Double);
        // (3, 1, 1) is A's index 2 and B's index 0.
        EXPECT_EQ(view.getScalar(3, 1, 1), 2.0);
        // Linear forms reach each input at its own index of the point.
        EXPECT_EQ(view.getScalar(qint64(0)), 2.0);
        // In the view, 6 = 1 + 5 * 1 is the point (4, 2, 1). That is index 3 + 10 = 13 in A and 1
        // + 5 = 6 in B, so passing 6 to both inputs would give 12 instead of 19.
        EXPECT_EQ(view.getScalar(qint64(6)), 13.0 + 6.0);
        EXPECT_EQ(view.getVec(qint64(6)), DVector3D(19, 19, 19));
        EXPECT_TRUE(view.getIsValid(7, 4, 4));
        EXPECT_FALSE(view.getIsValid(8, 4, 4));
        EXPECT_EQ(view.getParentSolutionList(), (QVector<IStructredSolution*>{inputA, inputB}));
        EXPECT_EQ(view.getRange(X, true).first, 2.0);
    }
    EXPECT_EQ(registry.disposed, 2);

    // Without inputs or a valid variable the view falls back to a box of 2 by 2 by 2 points at (1,
    // 1, 1) that reads 0.
    CSolutionVariable noInputs({}, -1);
    EXPECT_EQ(noInputs.getDimension(), IVector3D(2, 2, 2));
    EXPECT_EQ(noInputs.getScalar(1, 1, 1), 0.0);
    EXPECT_TRUE(noInputs.getIsValid(1, 1, 1));

    auto* constant = new CExpressionVariable(1, true);
    // A constant formula needs neither candidates nor inputs. Its range has equal ends, and the
    // first point of the fallback box holds the minimum.
    ASSERT_TRUE(constant->setFormula("2*pi", false, false));
    CSolutionVariable constantView({}, constant->getVariableId());
    const double v = 2 * 3.141592653589793;
    EXPECT_EQ(constantView.getRange(Y, true), qMakePair(v, v));
    EXPECT_EQ(constantView.getMinIJK(Z), IVector3D(1, 1, 1));
    VariableManager()->reset();
}

TEST_F(SolutionTest, VectorViewRangesFollowTheComponents)
{
    VariableManager()->reset();
    // Variable index v holds 10 v + the storage position.
    reader.structuredHook = [](IStructredSolution* solution) {
        solution->allocateMemory(4);
        for (int n = 0; n < 4; ++n)
            solution->getDoubleData()[n] = 10.0 * double(solution->getVariableIndex()) + n;
        return int(TaskDone);
    };
    // Makes a four-point block for one variable index. The hook above uses that index to give the
    // components separate values, such as 10 to 13 for index 1.
    auto input = [](qint64 variableIndex) {
        auto* solution = new CSolutionDoublePrecision;
        solution->setData("block.q", 0, variableIndex, IVector3D(4, 1, 1), IVector3D(1, 1, 1));
        return solution;
    };
    auto* y = new IVariable(1, true);
    auto* z = new IVariable(1, true);
    // The id -1 marks the x component as absent. The view then gets inputs for y and z only, in
    // that order.
    auto* noX = new CVectorVariable(1, IVector3D(-1, y->getVariableId(), z->getVariableId()), true);
    noX->setName("V");
    auto* twice = new CExpressionVariable(1, true);
    twice->setCandidateIdList({noX->getVariableId()});
    ASSERT_TRUE(twice->setFormula("2*<V>", false, false));
    ASSERT_EQ(twice->getVariableType(), 1);

    {
        // The components y and z come as the first and second input; x is absent and reads 0.
        CSolutionVariable vector({input(1), input(2)}, noX->getVariableId());
        // At position 1 the first input holds 10 + 1 and the second 20 + 1. They must land in y
        // and z and not move up into x.
        EXPECT_EQ(vector.getVec(2, 1, 1), DVector3D(0, 11, 21));
        EXPECT_EQ(vector.getRange(X, true), qMakePair(0.0, 0.0));
        EXPECT_EQ(vector.getRange(Y, true), qMakePair(10.0, 13.0));
        EXPECT_EQ(vector.getRange(Z, true), qMakePair(20.0, 23.0));
        EXPECT_EQ(vector.getMaxIJK(Z), IVector3D(4, 1, 1));
    }
    {
        // A formula over the vector computes its values: its ranges are those of the values.
        auto* inner = new CSolutionVariable({input(1), input(2)}, noX->getVariableId());
        // The inner view is created with new because the outer one takes it over and gives it
        // back, along with the inner view's own two blocks.
        CSolutionVariable formula({inner}, twice->getVariableId());
        // Twice the 11 that y has at this point. The formula yields one number per point, so the
        // three axes share the range 2 * 10 to 2 * 13.
        EXPECT_EQ(formula.getScalar(2, 1, 1), 22.0);
        for (Axis_e axis : {X, Y, Z})
            EXPECT_EQ(formula.getRange(axis, true), qMakePair(20.0, 26.0)) << axis;
    }
    // Two blocks from the first view and two from the nested one. The inner view itself is not
    // counted.
    EXPECT_EQ(registry.disposed, 4);
    VariableManager()->reset();
}

TEST(ThresholdTest, ConstraintsAndTheirSetters)
{
    CThreshold none;
    EXPECT_TRUE(none.Variables().isEmpty());
    // A threshold that is switched off keeps its constraint, which can still be inspected, but
    // reports no variables.
    CThreshold off(false, 7, QPointF(1, 2));
    EXPECT_TRUE(off.Variables().isEmpty());
    ASSERT_EQ(off.getConstraintList().size(), 1);
    EXPECT_EQ(off.getConstraintList()[0].variableId, 7);
    CThreshold on(true, 7, QPointF(1, 2));
    EXPECT_EQ(on.Variables(), (QVector<qint64>{7}));
    // The list has a single entry, so 1 and -1 are not valid positions. Both setters leave the
    // constraint as it was.
    on.SetConstrainRange(1, QPointF(5, 6));
    on.SetConstrainVariableId(-1, 9);
    EXPECT_EQ(on.getConstraintList()[0].minimum, 1.0);
    EXPECT_EQ(on.getConstraintList()[0].variableId, 7);
    // The copy has its own list of constraints: the changes made to it below do not reach the
    // original, whose maximum stays 2.
    CThreshold copy = on;
    copy.SetConstrainRange(0, QPointF(3, 4));
    copy.SetConstrainVariableId(0, 8);
    EXPECT_EQ(copy.getConstraintList()[0].maximum, 4.0);
    EXPECT_EQ(copy.Variables(), (QVector<qint64>{8}));
    EXPECT_EQ(on.getConstraintList()[0].maximum, 2.0);
}

// Evaluates each formula over storage blocks and over proxies of the same data, and requires the
// same bits from both. Reads inside and outside the box, linear reads, ranges and the points of
// the extremes are compared, so a shortcut for stored arrays cannot change a result.
TEST_F(SolutionTest, FormulaViewsReadTheirInputsAsTheInputsAnswer)
{
    // Values with ties and signed zeros: variable v at storage position p.
    auto valueOf = [](qint64 v, qint64 p) { return p == 3 ? -0.0 : double((p * 7 + 3 * v) % 5) - 2.0; };
    // Apart from the -0.0 at position 3, the values are whole numbers from -2 to 2, so ties and
    // zero divisors are frequent. They are exact in single precision too, so the mixed layout
    // loses nothing in storage. For variable 0, position 1 gives 7 % 5 - 2 = 0.
    reader.structuredHook = [&](IStructredSolution* solution) {
        const IVector3D d = solution->getDimension();
        const qint64 n = d.i * d.j * d.k;
        solution->allocateMemory(n);
        for (qint64 p = 0; p < n; ++p)
        {
            if (solution->getPrecision() == Precision_Double)
                solution->getDoubleData()[p] = valueOf(solution->getVariableIndex(), p);
            else
                solution->getFloatData()[p] = float(valueOf(solution->getVariableIndex(), p));
        }
        return int(TaskDone);
    };
    VariableManager()->reset();
    auto* a = new IVariable(1, true);
    a->setName("A");
    auto* b = new IVariable(1, true);
    b->setName("B");
    // Compares bits because == would not do: it takes 0.0 and -0.0 as equal, and a NaN as
    // different from itself, while both occur in the results.
    auto same = [](double x, double y) { return std::memcmp(&x, &y, sizeof x) == 0; };

    struct SLayout
    {
        IVector3D dimension[2];
        IVector3D offset[2];
        int precision[2];
    };
    // The first layout has two blocks of the same shape. In the second, A spans i from 1 to 5 and
    // B from 2 to 4, in different precisions, so the inputs have different indexes for the same
    // point.
    const SLayout layouts[] = {
        {{{4, 3, 2}, {4, 3, 2}}, {{1, 1, 1}, {1, 1, 1}}, {Precision_Double, Precision_Double}},
        {{{5, 3, 2}, {3, 3, 2}}, {{1, 1, 1}, {2, 1, 1}}, {Precision_Double, Precision_Single}},
    };
    for (const char* text : {"<A>*<B>", "<A>-<B>*2", "max(<A>,<B>)+1", "-<A>", "<B>/<A>"})
    {
        auto* formula = new CExpressionVariable(1, true);
        formula->setCandidateIdList({a->getVariableId(), b->getVariableId()});
        ASSERT_TRUE(formula->setFormula(text, false, false)) << text;
        for (const SLayout& layout : layouts)
        {
            // Storage blocks hold their values as arrays; proxies over the same values do not.
            QVector<IStructredSolution*> stored, proxied;
            for (int v = 0; v < 2; ++v)
            {
                // Must come before Initialize() below, as the proxy takes the kind of its storage
                // from the reader at that moment.
                reader.precision = layout.precision[v];
                IStructredSolution* storage =
                    layout.precision[v] == Precision_Double
                        ? static_cast<IStructredSolution*>(new CSolutionDoublePrecision)
                        : static_cast<IStructredSolution*>(new CSolutionSinglePrecision);
                storage->setData("block.q", 0, v, layout.dimension[v], layout.offset[v]);
                stored.append(storage);
                auto* proxy = new CSolutionMask;
                proxy->setData("block.q", 0, v, layout.dimension[v], layout.offset[v]);
                proxy->Initialize();
                proxied.append(proxy);
            }
            // The negation uses A alone, so its views get one input; the other formulas need both.
            const int inputs = std::strcmp(text, "-<A>") == 0 ? 1 : 2;
            CSolutionVariable fast(stored.mid(0, inputs), formula->getVariableId());
            CSolutionVariable slow(proxied.mid(0, inputs), formula->getVariableId());
            // An input that no view took over will not be given back by one, so the test disposes
            // of it here.
            for (int v = inputs; v < 2; ++v)
            {
                stored[v]->Dispose();
                proxied[v]->Dispose();
            }
            // The loops go one step beyond the larger block on each side, i from 0 to 6 around 1
            // to 5, so the answers for points outside the box must agree as well.
            for (qint64 i = 0; i <= 6; ++i)
                for (qint64 j = 0; j <= 4; ++j)
                    for (qint64 k = 0; k <= 3; ++k)
                    {
                        EXPECT_TRUE(same(fast.getScalar(i, j, k), slow.getScalar(i, j, k)))
                            << text << " at " << i << " " << j << " " << k;
                        const DVector3D vf = fast.getVec(i, j, k), vs = slow.getVec(i, j, k);
                        EXPECT_TRUE(same(vf.x, vs.x) && same(vf.y, vs.y) && same(vf.z, vs.z)) << text;
                    }
            // The views have 24 and 18 points, so this range includes negative indexes and indexes
            // well past the end.
            for (qint64 n = -2; n < 40; ++n)
                EXPECT_TRUE(same(fast.getScalar(n), slow.getScalar(n))) << text << " at " << n;

            // The range and its points are those of a visit with i outermost that keeps the first extreme
            // of the finite values (a division by zero gives infinities, which are no extremes).
            const IVector3D o = fast.getIJKOffset();
            const IVector3D d = fast.getDimension();
            double minimum = g_dUnset, maximum = -g_dUnset;
            IVector3D minPoint = o, maxPoint = o;
            for (qint64 i = o.i; i < o.i + d.i; ++i)
                for (qint64 j = o.j; j < o.j + d.j; ++j)
                    for (qint64 k = o.k; k < o.k + d.k; ++k)
                    {
                        const double value = slow.getScalar(i, j, k);
                        if (!std::isfinite(value))
                            continue;
                        // The strict comparison keeps the first of equal values. It also keeps the
                        // sign of the first zero met, since -0.0 and 0.0 are not less than each
                        // other, and the bit comparison below checks that sign.
                        if (value < minimum)
                        {
                            minimum = value;
                            minPoint = IVector3D(i, j, k);
                        }
                        if (value > maximum)
                        {
                            maximum = value;
                            maxPoint = IVector3D(i, j, k);
                        }
                    }
            for (CSolutionVariable* view : {&fast, &slow})
            {
                for (Axis_e axis : {X, Y, Z})
                {
                    // Both views are held to the same expected range, computed from the proxy's
                    // reads. A formula yields one number per point, so the result is the same for
                    // each axis.
                    const QPair<double, double> range = view->getRange(axis, true);
                    EXPECT_TRUE(same(range.first, minimum) && same(range.second, maximum)) << text;
                    EXPECT_EQ(view->getMinIJK(axis), minPoint) << text;
                    EXPECT_EQ(view->getMaxIJK(axis), maxPoint) << text;
                }
            }
        }
    }
    VariableManager()->reset();
}
