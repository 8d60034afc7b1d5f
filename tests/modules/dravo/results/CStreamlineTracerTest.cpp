#include "modules/dravo/CDravoSimulationFixture.h"

#include "common/CScriptedPrompt.h"
#include "core/CDataPack.h"
#include "modules/dravo/results/CStreamlineTracer.h"

#include <cmath>

#include <gtest/gtest.h>

namespace
{
// Unit cells over x in [0, 9], y and z in [0, 1] (zone 7, 10 x 2 x 2 nodes) with a
// uniform flow along x.
class CUniformField : public IStreamlineField
{
public:
    explicit CUniformField(const DVector3D& flow) : m_Flow(flow) {}
    qint64 hitTest(const DVector3D& p, qint64, qint64* cell) override
    {
        // Both ends of each range count as inside, so a point exactly at x = 9 still hits;
        // outside, the cell and the returned zone are both -1.
        if (p.x < 0 || p.x > 9 || p.y < 0 || p.y > 1 || p.z < 0 || p.z > 1) {
            *cell = -1;
            return -1;
        }
        *cell = qMin<qint64>(qint64(std::floor(p.x)), 8);
        return 7;
    }
    DVector3D velocity(qint64, qint64, const DVector3D&) override { return m_Flow; }
    bool cellJacobian(qint64, qint64, double j[3][3]) override
    {
        // Unit cells make the Jacobian the identity, so a velocity of 2 is also 2 cells per unit
        // time.
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                j[r][c] = r == c ? 1 : 0;
        return true;
    }

private:
    DVector3D m_Flow;
};

// The x of the first point of every polyline, and the polylines' lengths.
QVector<double> starts(const StreamlineList_t& lines)
{
    QVector<double> x;
    for (const Streamline_t& line : lines)
        x.append(line.isEmpty() ? -1 : line.first().first.x);
    return x;
}
} // namespace

TEST(CStreamlineTracerTest, UniformFlowStepsAFifthOfACell)
{
    CUniformField field(DVector3D(2, 0, 0));
    const Streamline_t forward = CStreamlineTracer::integrateSeed(field, DVector3D(0.5, 0.5, 0.5), true);
    // h = 1 / (5 * 2) = 0.1: each step moves 0.2 until the point leaves at x > 9.
    ASSERT_EQ(forward.size(), 43);
    EXPECT_NEAR(forward.at(1).first.x, 0.7, 1e-12);
    EXPECT_NEAR(forward.last().first.x, 8.9, 1e-9);
    // Point 3 lies at 0.5 + 3 * 0.2 = 1.1, hence zone 7 and cell 1.
    EXPECT_EQ(forward.at(3).second, (QPair<long long, long long>(7, 1)));
    const Streamline_t backward = CStreamlineTracer::integrateSeed(field, DVector3D(0.5, 0.5, 0.5), false);
    // Backward the points are 0.5, 0.3 and 0.1; the next, -0.1, is outside and is not stored.
    ASSERT_EQ(backward.size(), 3);
    EXPECT_NEAR(backward.last().first.x, 0.1, 1e-12);
    // Outside every zone: no points; no flow: the seed alone.
    EXPECT_TRUE(CStreamlineTracer::integrateSeed(field, DVector3D(-1, 0.5, 0.5), true).isEmpty());
    CUniformField still(DVector3D(0, 0, 0));
    EXPECT_EQ(CStreamlineTracer::integrateSeed(still, DVector3D(0.5, 0.5, 0.5), true).size(), 1);
}

TEST(CStreamlineTracerTest, PolylinesFollowSeedsAndDirection)
{
    CDataPack pack;
    CStreamlineTracer tracer(&pack);
    CUniformField field(DVector3D(2, 0, 0));
    EXPECT_EQ(tracer.addSeed(DVector3D(1.5, 0.5, 0.5)), 1);
    EXPECT_EQ(tracer.addSeed(DVector3D(-5, 0.5, 0.5)), 2);
    EXPECT_EQ(tracer.addSeed(DVector3D(3.5, 0.5, 0.5)), 3);

    tracer.integrateSeedList(field, IntdirBoth);
    // Forward 1, 2, 3 then backward 1, 2, 3; the seed outside keeps its place empty.
    EXPECT_EQ(starts(tracer.getLineList()), (QVector<double>{1.5, -1, 3.5, 1.5, -1, 3.5}));
    // From 1.5 forward, 37 steps reach 8.9, giving 38 points; backward, 7 steps reach 0.1, giving
    // 8.
    EXPECT_EQ(tracer.getLineList().at(0).size(), 38);
    EXPECT_EQ(tracer.getLineList().at(3).size(), 8);
    // Removing the second seed removes polylines 2 and 5.
    ASSERT_TRUE(tracer.removeSeedAtId(2));
    EXPECT_EQ(starts(tracer.getLineList()), (QVector<double>{1.5, 3.5, 1.5, 3.5}));
    // Index 2 is now the first seed's backward line, so its 8 points show that the right pair was
    // removed.
    EXPECT_EQ(tracer.getLineList().at(2).size(), 8);
    EXPECT_FALSE(tracer.removeSeedAtId(2));

    // A seed added after the integration has no polylines: removing it removes none.
    EXPECT_EQ(tracer.addSeed(DVector3D(5.5, 0.5, 0.5)), 4);
    ASSERT_TRUE(tracer.removeSeedAtId(4));
    EXPECT_EQ(tracer.getLineList().size(), 4);

    tracer.integrateSeedList(field, IntdirForward);
    ASSERT_TRUE(tracer.removeSeedAtId(1));
    EXPECT_EQ(starts(tracer.getLineList()), (QVector<double>{3.5}));
    // A new integration replaces the earlier lines: the single forward line gives way to a single
    // backward one.
    tracer.integrateSeedList(field, IntdirBackward);
    EXPECT_EQ(starts(tracer.getLineList()), (QVector<double>{3.5}));
    EXPECT_EQ(tracer.getSeedList(), (QVector<DVector3D>{DVector3D(3.5, 0.5, 0.5)}));
}

TEST(CStreamlineTracerTest, SeedIdsFollowTheLastSeed)
{
    CDataPack pack;
    CStreamlineTracer tracer(&pack);
    for (int i = 0; i < 3; ++i)
        tracer.addSeed(DVector3D(i, 0, 0));
    tracer.removeSeedAtId(3);
    EXPECT_EQ(tracer.addSeed(DVector3D(9, 0, 0)), 3);
    tracer.removeSeedAtId(1);
    // The last id is 3, so the next is 4; numbering by count would give 3 again and duplicate an
    // id.
    EXPECT_EQ(tracer.addSeed(DVector3D(9, 0, 0)), 4);
    EXPECT_EQ(tracer.getSeedIdList(), (QVector<qint64>{2, 3, 4}));
    tracer.clearSeedList();
    EXPECT_TRUE(tracer.getSeedIdList().isEmpty());
}

class CStreamlineSimulationTest : public CDravoSimulationFixture
{
};

TEST_F(CStreamlineSimulationTest, MissingNodeVariablesAreReported)
{
    // Emptied first so that the count of one call below covers this test alone.
    TestPrompt().clear();
    CDataPack pack;
    CStreamlineTracer tracer(&pack);
    tracer.addSeed(DVector3D(0, 0, 0));
    EXPECT_FALSE(m_pSimulation->integrateStreamlines(tracer, IntdirBoth, -1));
    EXPECT_TRUE(tracer.getLineList().isEmpty());
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, "Error");
    EXPECT_EQ(TestPrompt().lastCall().text,
              "Streamline integration requires velocity values and IBlank output values at grid nodes.");
}
