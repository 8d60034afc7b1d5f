/*
 * Checks the grids that show other grids: blended, flipped, moved, packed from several blocks, or
 * created on demand behind a mask. A lookup goes through the view to the storage below and comes
 * back changed, while whole arrays, ranges and extreme positions are computed once and kept until
 * the placement changes. Most storages here are memory grids that count calls to Dispose, which
 * lets a test see how often a view gave its source back. A view holds a plain pointer to its
 * source, so the storage is declared first and outlives it.
 */
#include "data/grid/CFlippedGrid.h"
#include "data/grid/CGridMask.h"
#include "data/grid/CGridPack.h"
#include "data/grid/CInterpGrid.h"
#include "data/grid/CTransformGrid.h"

#include "data/grid/CTestGridReader.h"
#include "data/grid/GridTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>

namespace
{
// A grid that does nothing when given back, so views over test grids can dispose freely.
template <typename Grid> class CKeptGrid : public Grid
{
public:
    // Counts instead of releasing, because the unique_ptr in the test owns the grid. A source
    // shared by two views may therefore be given back twice without harm.
    void Dispose() override { ++disposed; }
    int disposed = 0;
};

template <typename Grid = CGridDoublePrecision>
std::unique_ptr<CKeptGrid<Grid>> keptGrid(const IVector3D& dimension, const PointFunction& f = cartesian,
                                          const IVector3D& offset = IVector3D(1, 1, 1))
{
    // The counting class is itself the grid type that gets built, so the points are stored just as
    // in the plain grid.
    return makeMemoryGrid<CKeptGrid<Grid>>(dimension, f, offset);
}

CTransform moved(const DVector3D& by)
{
    // A pure translation; the tests pick whole-number moves so that results can be compared
    // exactly.
    DMatrix4x4 m;
    m.Translate(by);
    CTransform t;
    t.setMatrix(m);
    return t;
}
} // namespace

TEST(GridViews, InterpolationBlendsEveryOverload)
{
    auto first = keptGrid(IVector3D(2, 2, 2), [](qint64, qint64, qint64) { return DVector3D(0, 0, 0); });
    auto second = keptGrid(IVector3D(2, 2, 2), [](qint64 i, qint64 j, qint64 k) {
        return DVector3D(4.0 * i * j * k, 8.0 * i * j * k, 12.0 * i * j * k);
    });
    auto* view = new CInterpGrid(first.get(), second.get(), 0.25);
    // At (1, 1, 1) the first grid has 0 and the second (4, 8, 12). The factor 0.25 is the weight
    // of the first grid: 0.25 * 0 + 0.75 * 4 = 3, and likewise 6 and 9. Swapped weights would give
    // (1, 2, 3).
    const DVector3D expected(3, 6, 9);
    double out[3];
    view->getP(1, 1, 1, out);
    EXPECT_EQ(DVector3D(out), expected);
    view->getP(IVector3D(1, 1, 1), out);
    EXPECT_EQ(DVector3D(out), expected);
    view->getP(qint64(0), out);
    EXPECT_EQ(DVector3D(out), expected);
    DVector3D v;
    view->getP(1, 1, 1, v);
    EXPECT_EQ(v, expected);
    view->getP(IVector3D(1, 1, 1), v);
    EXPECT_EQ(v, expected);
    view->getP(qint64(0), v);
    EXPECT_EQ(v, expected);
    EXPECT_EQ(view->getP(1, 1, 1), expected);
    EXPECT_EQ(view->getP(IVector3D(1, 1, 1)), expected);
    EXPECT_EQ(view->getP(qint64(0)), expected);
    // The arrays show the blended points too.
    EXPECT_EQ(view->getDoubleVec(Z)[7], 0.75 * 12.0 * 8);
    EXPECT_EQ(view->getDimension(), IVector3D(2, 2, 2));
    // A blended point has no single place to be stored, so writing through the view changes
    // nothing.
    view->setP(0, DVector3D(9, 9, 9));
    EXPECT_EQ(view->getP(qint64(0)), expected);

    view->Dispose();
    // Giving back the view gives back both inputs, once each.
    EXPECT_EQ(first->disposed, 1);
    EXPECT_EQ(second->disposed, 1);
}

TEST(GridViews, InterpolationOverOneStorageListsItOnce)
{
    auto storage = keptGrid(IVector3D(2, 2, 2));
    CFlippedGrid a(storage.get());
    CFlippedGrid b(storage.get());
    auto* view = new CInterpGrid(&a, &b, 0.5);
    // The list names storages, not views, and holds each one once although two views lead to it.
    EXPECT_EQ(view->getUsedGrids(), QVector<IGrid*>{storage.get()});
    view->Dispose();
    // Dispose, unlike the list, follows each view: a and b both pass it on, so the one storage
    // counts two.
    EXPECT_EQ(storage->disposed, 2);
}

// A flipped index is mirrored inside the block's own range, offset included: shown = 2 * offset +
// size - 1 - asked. With offset 11 and size 5, asking for 11 shows 22 + 4 - 11 = 15. Directions
// that are not flagged keep their index.
TEST(GridViews, FlipReversesFlaggedDirections)
{
    struct SCase
    {
        IVector3D offset;
        IVector3D asked;
        IVector3D shown;
    } cases[] = {
        {{1, 1, 1}, {1, 2, 3}, {5, 2, 3}},
        {{1, 1, 1}, {5, 4, 3}, {1, 4, 3}},
        {{11, 1, 1}, {11, 1, 1}, {15, 1, 1}},
        {{11, 1, 1}, {15, 1, 1}, {11, 1, 1}},
    };
    for (const SCase& c : cases) {
        auto storage = keptGrid(IVector3D(5, 4, 3), cartesian, c.offset);
        CFlippedGrid view(storage.get());
        // An unflipped view names the storage as its source. Once flipped it names itself, since
        // the storage no longer holds the points as shown.
        EXPECT_EQ(view.getSourceGrid(), storage.get());
        view.flipDirection(Direction_I);
        EXPECT_TRUE(view.isFlipped());
        EXPECT_EQ(view.getSourceGrid(), &view);
        EXPECT_EQ(view.getP(c.asked), DVector3D(c.shown));
        double out[3];
        view.getP(c.asked.i, c.asked.j, c.asked.k, out);
        EXPECT_EQ(DVector3D(out), DVector3D(c.shown));
    }
    auto storage = keptGrid(IVector3D(5, 4, 3));
    CFlippedGrid view(storage.get());
    // Sets all three flags outright, whereas flipDirection toggles one. Index 0 is (1, 1, 1),
    // which now shows the storage's (5, 1, 1).
    view.setFlipped(true, false, false);
    EXPECT_EQ(view.getP(qint64(0)), DVector3D(5, 1, 1));
    view.setFlipped(true, true, true);
    EXPECT_EQ(view.getP(qint64(0)), DVector3D(5, 4, 3));
    // The caller owns the duplicate, which carries the flags over and looks at the same points.
    std::unique_ptr<CFlippedGrid> copy(view.Duplicate());
    EXPECT_TRUE(copy->isFlipped(Direction_K));
    EXPECT_EQ(copy->getP(1, 1, 1), DVector3D(5, 4, 3));
    // J was set above, so toggling clears it. The memory item stays that of the storage, whatever
    // the flags.
    view.flipDirection(Direction_J);
    EXPECT_FALSE(view.isFlipped(Direction_J));
    EXPECT_EQ(view.getMemoryItemId(), storage->getMemoryItemId());
}

TEST(GridViews, UnflippedViewStillBuildsItsOwnArrays)
{
    auto storage = keptGrid(IVector3D(3, 2, 2));
    CFlippedGrid view(storage.get());
    double* x = view.getDoubleVec(X);
    ASSERT_NE(x, nullptr);
    // The pointers differ even with no flag set, so the view's arrays must be compared by content,
    // not by address.
    EXPECT_NE(x, storage->getDoubleVec(X));
    for (qint64 n = 0; n < 12; ++n)
        EXPECT_EQ(x[n], storage->getDoubleVec(X)[n]);
}

TEST(GridViews, TransformMovesPointsAndPassesThroughWhenIdentity)
{
    auto storage = keptGrid(IVector3D(3, 2, 2));
    CTransformGrid view(storage.get(), CTransform());
    EXPECT_TRUE(view.isPassThrough());
    // With the identity the view hands out the storage's own arrays, source and memory item,
    // without making a copy.
    EXPECT_EQ(view.getDoubleVec(X), storage->getDoubleVec(X));
    EXPECT_EQ(view.getSourceGrid(), storage->getSourceGrid());
    EXPECT_EQ(view.getMemoryItemId(), storage->getMemoryItemId());

    view.setTransform(moved(DVector3D(10, 0, 0)));
    EXPECT_FALSE(view.isPassThrough());
    // From here on the points differ from the storage's, so the view becomes its own source.
    EXPECT_EQ(view.getSourceGrid(), &view);
    EXPECT_EQ(view.getP(1, 1, 1), DVector3D(11, 1, 1));
    // Index 11 is the last point, (3, 2, 2), and the move adds 10 to x.
    EXPECT_EQ(view.getP(qint64(11)), DVector3D(13, 2, 2));
    double* x = view.getDoubleVec(X);
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x[0], 11.0);
    // Asking for Y after X rebuilds nothing; asking for floats drops the doubles.
    EXPECT_EQ(view.getDoubleVec(X), x);
    EXPECT_EQ(view.getDoubleVec(Y)[11], 2.0);
    EXPECT_EQ(view.getFloatVec(Z)[11], 2.0f);
    // A write through a moved view is ignored, so the point stays where the move put it.
    view.setP(0, DVector3D(0, 0, 0));
    EXPECT_EQ(view.getP(qint64(0)), DVector3D(11, 1, 1));
    view.Dispose();
    EXPECT_EQ(storage->disposed, 1);
}

// The placement a view gives back is the one it took, to the bit: the identity, an identity
// holding negative zeros (passed through, its zeros kept), a move, and back to the identity.
TEST(GridViews, TransformGivesBackThePlacementItTookBitForBit)
{
    // Whether a rotation by zero still counts as the identity is asked of the matrix itself in the
    // table below, so the test does not depend on how Rotate fills the entries.
    DMatrix4x4 negativeZeros;
    negativeZeros.Rotate(0.0, DVector3D(1, 0, 0));
    // -0.0 equals 0.0 in a comparison, so this matrix is an identity by value though its bits
    // differ from a fresh one.
    DMatrix4x4 signedZero(1, -0.0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    struct SCase
    {
        DMatrix4x4 matrix;
        bool passThrough;
    };
    // The order matters, because one view takes all the placements in turn: the last case returns
    // to the identity after a move, so anything left over from the move would show.
    const SCase cases[] = {
        {DMatrix4x4(), true},
        {signedZero, true},
        {negativeZeros, negativeZeros.isIdentity()},
        {moved(DVector3D(10, 0, -2)).m_Matrix, false},
        {DMatrix4x4(), true},
    };
    auto storage = keptGrid(IVector3D(3, 2, 2));
    CTransformGrid view(storage.get(), CTransform());
    for (int n = 0; n < int(std::size(cases)); ++n) {
        const SCase& c = cases[n];
        CTransform given;
        given.setMatrix(c.matrix);
        view.setTransform(given);
        // Built by the same setMatrix call but never passed through the view, so the derived
        // fields have an untouched counterpart to be compared with.
        CTransform expected;
        expected.setMatrix(c.matrix);
        const CTransform& got = view.getTransform();
        EXPECT_EQ(view.isPassThrough(), c.passThrough) << "case " << n;
        EXPECT_EQ(got.m_bIsIdentity, expected.m_bIsIdentity) << "case " << n;
        EXPECT_EQ(std::memcmp(got.m_GLMatrix, expected.m_GLMatrix, sizeof(expected.m_GLMatrix)), 0) << "case " << n;
        EXPECT_EQ(got.m_ShaderMatrix, expected.m_ShaderMatrix) << "case " << n;
        for (int r = 0; r < 4; ++r)
            for (int k = 0; k < 4; ++k) {
                // Copied to locals to compare their bytes; == would accept 0.0 where -0.0 was
                // given.
                const double a = got.m_Matrix(r, k);
                const double b = c.matrix(r, k);
                EXPECT_EQ(std::memcmp(&a, &b, sizeof(double)), 0) << "case " << n << " at " << r << k;
            }
        // The move by (10, 0, -2) takes (1, 1, 1) to (11, 1, -1).
        EXPECT_EQ(view.getP(1, 1, 1), c.passThrough ? DVector3D(1, 1, 1) : DVector3D(11, 1, -1)) << "case " << n;
    }
    view.Dispose();
}

// Arrays, ranges and extreme IJK built before a transform or flip change are
// not shown afterwards.
TEST(GridViews, PlacementChangesDropWhatWasComputedBefore)
{
    auto storage = keptGrid(IVector3D(3, 2, 2));
    CTransformGrid transformed(storage.get(), moved(DVector3D(1, 0, 0)));
    // These requests are not just checks: they fill the kept array and range, which the next
    // setTransform has to drop. X runs from 1 to 3 in the storage, so a move by 1 gives 2 to 4,
    // and a move by 5 gives 6 to 8.
    EXPECT_EQ(transformed.getDoubleVec(X)[0], 2.0);
    EXPECT_EQ(transformed.Range(X, true), qMakePair(2.0, 4.0));
    transformed.setTransform(moved(DVector3D(5, 0, 0)));
    EXPECT_EQ(transformed.getDoubleVec(X)[0], 6.0);
    EXPECT_EQ(transformed.Range(X, true), qMakePair(6.0, 8.0));

    CFlippedGrid flipped(storage.get());
    EXPECT_EQ(flipped.getDoubleVec(X)[0], 1.0);
    // MinIJK tells where the smallest x is shown, in the view's own numbering. After the flip the
    // storage's i = 1 appears at i = 3, so the answer moves there.
    EXPECT_EQ(flipped.MinIJK(X), IVector3D(1, 1, 1));
    flipped.flipDirection(Direction_I);
    EXPECT_EQ(flipped.getDoubleVec(X)[0], 3.0);
    EXPECT_EQ(flipped.MinIJK(X), IVector3D(3, 1, 1));
    // A second flip restores the first order, and the float array must follow it as the double
    // array did.
    flipped.flipDirection(Direction_I);
    EXPECT_EQ(flipped.getFloatVec(X)[0], 1.0f);
}

// The registered chain: a moved view over a flipped view. A flip below is
// shown once the owner tells the moved view its source changed.
TEST(GridViews, ChainShowsAFlipBelowTheTransform)
{
    auto storage = keptGrid(IVector3D(3, 2, 2));
    CFlippedGrid flipped(storage.get());
    CTransformGrid transformed(&flipped, moved(DVector3D(1, 0, 0)));
    // Fills the array, extreme position and edge of the upper view, so that there is something out
    // of date when the lower view flips.
    EXPECT_EQ(transformed.getDoubleVec(X)[0], 2.0);
    EXPECT_EQ(transformed.MinIJK(X), IVector3D(1, 1, 1));
    EXPECT_EQ(transformed.Edge(Face_Jmin, 0).first(), DVector3D(2, 1, 1));

    flipped.flipDirection(Direction_I);
    // Must come after the flip and before the next array request, as the upper view keeps arrays
    // of its own. Then point 0 shows the storage's i = 3, moved by 1 to 4.
    transformed.sourceChanged();
    EXPECT_EQ(transformed.getDoubleVec(X)[0], 4.0);
    EXPECT_EQ(transformed.getP(qint64(0)), DVector3D(4, 1, 1));
    EXPECT_EQ(transformed.MinIJK(X), IVector3D(3, 1, 1));
    // The flip only reorders the points, so the range is the same as before it.
    EXPECT_EQ(transformed.Range(X, true), qMakePair(2.0, 4.0));
    EXPECT_EQ(transformed.Edge(Face_Jmin, 0).first(), DVector3D(4, 1, 1));
}

TEST(GridViews, PackAnswersFromTheFirstBlockHoldingThePoint)
{
    // The lower block covers k = 1 to 5 and the upper one k = 5 to 9, so they share the layer k =
    // 5. The upper block adds 100 to z, which reveals the block an answer came from.
    auto lower = keptGrid(IVector3D(10, 10, 5));
    auto upper = keptGrid<CGridSinglePrecision>(
        IVector3D(10, 10, 5),
        [](qint64 i, qint64 j, qint64 k) { return DVector3D(double(i), double(j), 100.0 + double(k)); },
        IVector3D(1, 1, 5));
    auto* pack = new CGridPack({lower.get(), upper.get()});
    EXPECT_EQ(pack->getIJKOffset(), IVector3D(1, 1, 1));
    // The pack spans k = 1 to 9: nine layers, not ten, because the shared one counts once.
    EXPECT_EQ(pack->getDimension(), IVector3D(10, 10, 9));
    // One double block is enough to make the whole pack double, although the upper block is
    // single.
    EXPECT_EQ(pack->getPrecision(), Precision_Double);
    // Both blocks hold k = 5. The first in the list answers, so z is 5 and not 105; k = 6 exists
    // only in the upper block.
    EXPECT_EQ(pack->getP(2, 3, 5), DVector3D(2, 3, 5));
    EXPECT_EQ(pack->getP(2, 3, 6), DVector3D(2, 3, 106));
    // A layer has 100 points, so index 800 is the first point of the ninth layer, k = 9.
    EXPECT_EQ(pack->getP(qint64(100 * 8)), DVector3D(1, 1, 109));
    EXPECT_TRUE(pack->isValid(10, 10, 9));
    EXPECT_FALSE(pack->isValid(11, 1, 1));
    // A point outside the pack gives zeros.
    EXPECT_EQ(pack->getP(11, 1, 1), DVector3D(0, 0, 0));
    EXPECT_EQ(pack->getPointCount(), 900);

    // The arrays cover the whole pack, not only the first block.
    double* z = pack->getDoubleVec(Z);
    ASSERT_NE(z, nullptr);
    EXPECT_EQ(z[0], 1.0);
    // Index 899 is the last point, (10, 10, 9), which comes from the upper block.
    EXPECT_EQ(z[899], 109.0);
    EXPECT_EQ(pack->getFloatVec(Y)[899], 10.0f);
    pack->Dispose();
    EXPECT_EQ(lower->disposed, 1);
    EXPECT_EQ(upper->disposed, 1);
}

TEST(GridViews, PackPrecisionAndUsedGrids)
{
    auto a = keptGrid<CGridSinglePrecision>(IVector3D(2, 2, 2));
    // Starts at i = 3, right after the block of a, so the two together are four points wide in I.
    auto b = keptGrid<CGridSinglePrecision>(IVector3D(2, 2, 2), cartesian, IVector3D(3, 1, 1));
    CFlippedGrid viewA(a.get());
    CTransformGrid viewA2(a.get(), CTransform());
    auto* pack = new CGridPack({&viewA, b.get(), &viewA2});
    EXPECT_EQ(pack->getPrecision(), Precision_Single);
    // Two of the three members rest on a, which is listed once, in the order of first appearance.
    EXPECT_EQ(pack->getUsedGrids(), (QVector<IGrid*>{a.get(), b.get()}));
    EXPECT_EQ(pack->getDimension(), IVector3D(4, 2, 2));
    pack->Dispose();
}

TEST(GridViews, ProxyCreatesTheStorageThatFitsTheFile)
{
    CTestGridReader reader;
    reader.addBlockFile("d.x", IVector3D(2, 3, 1), cartesian);
    reader.addBlockFile("s.x", IVector3D(2, 3, 1), cartesian, Precision_Single);
    reader.file("u.cgns").structured = false;
    reader.file("u.cgns").precision = Precision_Single;
    reader.file("u.cgns").blocks.clear();

    CGridMask mask;
    mask.setData("d.x", 0, IVector3D(2, 3, 1), IVector3D(1, 1, 1), true);
    // Set before there is an inner grid; the mask keeps the id and passes it on when it creates
    // one.
    mask.setGridId(42);
    EXPECT_FALSE(mask.isInitialized());
    // Before initializeGrid the mask answers as an empty grid: no memory item, no points, no valid
    // position, and itself as source. Lookups do not create the inner grid.
    EXPECT_EQ(mask.getMemoryItemId(), -1);
    EXPECT_EQ(mask.getPointCount(), 0);
    EXPECT_FALSE(mask.isValid(1, 1, 1));
    EXPECT_EQ(mask.getSourceGrid(), &mask);
    // The overload with a buffer leaves it untouched while there is no inner grid, but the one
    // returning a value gives zeros. Callers passing a buffer must not rely on it being filled.
    double out[3] = {7, 7, 7};
    mask.getP(qint64(0), out);
    EXPECT_EQ(DVector3D(out), DVector3D(7, 7, 7));
    EXPECT_EQ(mask.getP(qint64(0)), DVector3D(0, 0, 0));
    EXPECT_TRUE(mask.getUsedGrids().isEmpty());

    mask.initializeGrid();
    IGrid* inner = mask.getInnerGrid();
    ASSERT_NE(dynamic_cast<CGridDoublePrecision*>(inner), nullptr);
    EXPECT_EQ(inner->getDimension(), IVector3D(2, 3, 1));
    EXPECT_EQ(inner->getGridId(), 42);
    EXPECT_EQ(mask.getMemoryItemId(), inner->getMemoryItemId());
    EXPECT_NE(mask.getMemoryItemId(), -1);
    EXPECT_EQ(mask.getSourceGrid(), inner);
    EXPECT_EQ(mask.getP(2, 3, 1), DVector3D(2, 3, 1));
    // A second call keeps the existing inner grid, so pointers taken from getInnerGrid stay valid.
    mask.initializeGrid();
    EXPECT_EQ(mask.getInnerGrid(), inner);

    CGridMask single;
    single.setData("s.x", 0, IVector3D(2, 3, 1), IVector3D(1, 1, 1), true);
    single.initializeGrid();
    // The precision found in the file, not the mask's settings, decides the storage class.
    EXPECT_NE(dynamic_cast<CGridSinglePrecision*>(single.getInnerGrid()), nullptr);
    EXPECT_EQ(single.getPrecision(), Precision_Single);

    // An unrecognised structured file still gets a single grid, whose load fails.
    CGridMask unknown;
    unknown.setData("none.x", 0, IVector3D(2, 3, 1), IVector3D(1, 1, 1), true);
    unknown.initializeGrid();
    EXPECT_NE(dynamic_cast<CGridSinglePrecision*>(unknown.getInnerGrid()), nullptr);
    EXPECT_EQ(unknown.getP(1, 1, 1), DVector3D(0, 0, 0));

    // An unstructured file of neither kind is tried once and stays empty.
    CGridMask unsupported;
    unsupported.setData("none.cgns", 0, IVector3D(5, 1, 1), IVector3D(1, 1, 1), false);
    unsupported.initializeGrid();
    // Initialized means that creation was tried, not that it succeeded, so getInnerGrid must still
    // be checked for null.
    EXPECT_TRUE(unsupported.isInitialized());
    EXPECT_EQ(unsupported.getInnerGrid(), nullptr);
    EXPECT_EQ(unsupported.getPointCount(), 0);
}
