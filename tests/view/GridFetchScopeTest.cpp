// The grid and placement fetches of a view's preparation: while a scope lives, the drawables of
// one item share one grid and one placement, given back when the scope goes; the surfaces
// prepared so, of every display type, hold the arrays of surfaces prepared by themselves.

#include "view/CDisplayListsTest.h"
#include "view/CSurfaceBlockFixture.h"

#include "data/io/registry/CGridManager.h"
#include "framework/CDisposer.h"
#include "framework/CItem.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "framework/CPreferences.h"
#include "view/CGridFetchScope.h"
#include "view/CSurfaceDrawable.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
class GridFetchScopeTest : public CDisplayListsTest
{
};

// Bends the block so that normals change from point to point on faces of constant j or k, while a
// face of constant i stays in the plane x = i. For example (2, 3, 1) goes to (2, 4, 1.1).
DVector3D curved(qint64 i, qint64 j, qint64 k)
{
    return DVector3D(double(i), double(j) + 0.25 * double(i * i), 0.5 * double(k) + 0.1 * double(i * j));
}
} // namespace

TEST_F(GridFetchScopeTest, AnItemsFetchesShareOneGridAndPlacementWhileAScopeLives)
{
    CSurfaceBlockFixture block(IVector3D(3, 4, 2), curved);
    const qint64 simulation = block.simulationId();
    const qint64 item = block.itemId();
    const double time = -1.0;

    // Without a scope each fetch is its own, handed to the disposer.
    CDisposer own;
    IGrid* first = CGridFetchScope::fetchGrid(simulation, item, time, own);
    ASSERT_NE(first, nullptr);
    // The returned pointer is dropped on purpose: the size of the disposer tells that this fetch
    // handed over a second entry instead of reusing the first.
    CGridFetchScope::fetchGrid(simulation, item, time, own);
    EXPECT_EQ(own.size(), 2);
    // An item id of -1 gives null and hands nothing over, so the count stays at 2.
    EXPECT_EQ(CGridFetchScope::fetchGrid(simulation, -1, time, own), nullptr);
    EXPECT_EQ(own.size(), 2);

    // A disposer of its own starts at zero, so the checks below count only the fetches made from
    // here on.
    CDisposer shared;
    {
        // The static fetches take no scope argument, so being alive is all that links it to them.
        // It needs a name, since a temporary would end at the semicolon.
        const CGridFetchScope scope;
        IGrid* grid = CGridFetchScope::fetchGrid(simulation, item, time, shared);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(CGridFetchScope::fetchGrid(simulation, item, time, shared), grid);
        {
            // An inner scope shares the outer one's.
            const CGridFetchScope inner;
            EXPECT_EQ(CGridFetchScope::fetchGrid(simulation, item, time, shared), grid);
        }
        // The end of the inner scope must not give the grid back while the outer one still lives.
        EXPECT_EQ(CGridFetchScope::fetchGrid(simulation, item, time, shared), grid);
        EXPECT_EQ(CGridFetchScope::fetchGrid(simulation, -1, time, shared), nullptr);
        // The scope keeps what it fetched.
        EXPECT_TRUE(shared.isEmpty());
        const CTransform placed = CGridFetchScope::fetchTransform(simulation, item, time);
        const CTransform direct = GridManager()->getTransform(simulation, item, time);
        EXPECT_EQ(placed.m_bIsIdentity, direct.m_bIsIdentity);
        EXPECT_TRUE(placed.m_Matrix == direct.m_Matrix);
        EXPECT_EQ(placed.m_ShaderMatrix, direct.m_ShaderMatrix);
    }
    // Once the scope is gone, fetches are their own again.
    CGridFetchScope::fetchGrid(simulation, item, time, shared);
    // Exactly one entry, from the fetch just made: the scope's own grid was not passed to this
    // disposer when the scope ended.
    EXPECT_EQ(shared.size(), 1);
}

TEST_F(GridFetchScopeTest, AScopeReadsAnItemsCellPointToleranceOnceAndTheNextReadsItAgain)
{
    CSurfaceBlockFixture block(IVector3D(3, 4, 2), curved);
    const qint64 simulation = block.simulationId();
    const qint64 item = block.itemId();
    CItem* owner = SimulationManager()->getSimulation(simulation)->getItem(item, -1);
    ASSERT_NE(owner, nullptr);
    // Each round ends its scope before the next sets another tolerance, so a value carried over
    // from an earlier scope would fail here.
    for (double tolerance : {0.0, 0.25, 1e-3}) {
        SCOPED_TRACE(tolerance);
        owner->setCellPointTolerance(tolerance);
        EXPECT_EQ(CGridFetchScope::cellPointTolerance(simulation, item), tolerance);
        const CGridFetchScope scope;
        EXPECT_EQ(CGridFetchScope::cellPointTolerance(simulation, item), tolerance);
        // An unknown item or simulation reads as 0.0. In the first round that equals the item's
        // own tolerance, so only the later rounds tell the two apart.
        EXPECT_EQ(CGridFetchScope::cellPointTolerance(simulation, -1), 0.0);
        EXPECT_EQ(CGridFetchScope::cellPointTolerance(simulation + 1000, item), 0.0);
        // Asked again after the two misses, to show that they did not replace the item's value.
        EXPECT_EQ(CGridFetchScope::cellPointTolerance(simulation, item), tolerance);
    }
}

TEST_F(GridFetchScopeTest, SurfacesPreparedInAScopeHoldTheArraysOfSurfacesPreparedAlone)
{
    CSurfaceBlockFixture block(IVector3D(4, 5, 3), curved);
    // The value changes by a different step along i, j and k (1, 2 and -1), so mixed-up directions
    // would show in the arrays.
    ASSERT_TRUE(block.addVariable([](qint64 i, qint64 j, qint64 k) { return double(i + 2 * j - k); }));
    const DisplayType_e types[] = {DisplayType_Outline, DisplayType_Wireframe, DisplayType_Shaded};
    for (DisplayType_e type : types) {
        SCOPED_TRACE(int(type));
        // The six faces of the block, prepared in one scope and each by itself.
        std::vector<std::unique_ptr<CSurfaceDrawable>> inScope;
        std::vector<std::unique_ptr<CSurfaceDrawable>> alone;
        const IVector3D dimension = block.dimension();
        for (auto* list : {&inScope, &alone})
            for (int face = 0; face < 6; ++face) {
                // Faces 0 and 1 hold i constant, 2 and 3 j, 4 and 5 k; even ones lie at index 1,
                // odd ones at the far end. With dimension (4, 5, 3), face 3 gives d = 1 and
                // constant (1, 5, 1).
                const int d = face / 2;
                IVector3D constant(1, 1, 1);
                constant[d] = face % 2 == 0 ? 1 : dimension[d];
                list->push_back(std::make_unique<CSurfaceDrawable>(
                    block.simulationId(), 1, block.itemId(), Direction_e(d), constant, IVector3D(1, 1, 1), dimension));
                list->back()->setDisplayType(type);
            }
        {
            // Must end before the second list is prepared, or those surfaces would share its
            // fetches too and the comparison would show nothing.
            const CGridFetchScope scope;
            for (auto& surface : inScope)
                surface->prepareArrays();
        }
        for (auto& surface : alone)
            surface->prepareArrays();
        for (size_t f = 0; f < inScope.size(); ++f) {
            SCOPED_TRACE(f);
            const SSurfaceArrays& a = inScope[f]->getSurfaceArrays(SurfaceNeed_Surface);
            const SSurfaceArrays& b = alone[f]->getSurfaceArrays(SurfaceNeed_Surface);
            // Two empty arrays would compare equal, so this makes sure there is something to
            // compare.
            ASSERT_FALSE(a.m_vPoint.isEmpty());
            EXPECT_EQ(a.m_vPoint, b.m_vPoint);
            EXPECT_EQ(a.m_vNormal, b.m_vNormal);
            EXPECT_EQ(a.m_vIJ, b.m_vIJ);
            EXPECT_EQ(a.m_vIsOutline, b.m_vIsOutline);
            EXPECT_EQ(a.m_vValue, b.m_vValue);
            EXPECT_EQ(a.m_vThreshold, b.m_vThreshold);
            EXPECT_EQ(a.m_vWireframeIndex, b.m_vWireframeIndex);
            EXPECT_EQ(a.m_vShadedIndex, b.m_vShadedIndex);
            EXPECT_EQ(a.m_vOutlineIndex, b.m_vOutlineIndex);
            EXPECT_EQ(a.m_vHole, b.m_vHole);
            EXPECT_EQ(a.m_vEvaluated, b.m_vEvaluated);
            EXPECT_EQ(inScope[f]->getModelTransform().m_ShaderMatrix, alone[f]->getModelTransform().m_ShaderMatrix);
        }
    }
}
