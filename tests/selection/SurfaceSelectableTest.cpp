// Surface and face selectables: the patch of a block face, its texts and
// identification, node and cell display, adjacency, the extreme search and
// the plane cut over the patch.

#include "common/QtPrinters.h"
#include "selection/CGridFixture.h"

#include "core/CByteWriter.h"
#include "core/DVector4D.h"
#include "selection/CFaceSelectable.h"
#include "selection/CSurfaceSelectable.h"

#include <QSignalSpy>

#include <cfloat>

namespace
{
using SurfaceSelectableTest = CGridFixture;

// The three node counts differ, so an I, J, K mix-up shows up in the expected numbers. In cells
// each direction has one fewer, so the largest cell index is (9, 19, 29).
const IVector3D g_Block(10, 20, 30);
} // namespace

// The face constructor takes no plane value or range: both come from the item's dimension. The
// constant value is a vector with 1 in the two running directions, hence (1, 1, 30) for Kmax.
TEST_F(SurfaceSelectableTest, KmaxFaceCoversTheBlockAndNamesItsPlane)
{
    CTestItem* item = addItem(g_Block);
    CSurfaceSelectable surface(1, simulation(), 1, item->getId(), Face_Kmax, false);
    EXPECT_EQ(surface.getConstantDirection(), Direction_K);
    EXPECT_EQ(surface.getConstantValue(), IVector3D(1, 1, 30));
    EXPECT_EQ(surface.getIJKMin(), IVector3D(1, 1, 1));
    EXPECT_EQ(surface.getIJKMax(), IVector3D(10, 20, 30));
    EXPECT_EQ(surface.getStatusbarString(), "Surface K = 30 [Type0: Block]");
    EXPECT_EQ(surface.getColumnText(0), "Block");
    EXPECT_EQ(surface.getColumnText(1), "K");
    EXPECT_EQ(surface.getColumnText(2), "30");
    // Columns count from 0, so index 3 is the first one past the count of 3. It yields a single
    // space, not an empty text.
    EXPECT_EQ(surface.getColumnText(3), " ");
    EXPECT_EQ(surface.getColumnCount(), 3);
    EXPECT_EQ(surface.getUnifyType(), 0);
    EXPECT_EQ(surface.getBaseMask(), 1);
    EXPECT_EQ(surface.getBaseDataDockMask(), 1);
    EXPECT_EQ(surface.getAnalyzeDataFilterList(), QVector<qint64>{0});
    EXPECT_TRUE(surface.getCanCalculatePlaneIntersection());
    EXPECT_TRUE(surface.getCanIntegrateForce());
    EXPECT_TRUE(surface.getIsSupportAnnotationColormap());
    // The face constructor does not keep the face; the plane tells it.
    EXPECT_EQ(surface.getFace(), Face_Kmax);
}

// With no face set, getFace compares the plane value with the item's dimension: K = 30 of 30 is
// Kmax, K = 1 is Kmin, and K = 15 lies inside the block and gives -1. In the block with one K
// layer the value 1 is both first and last, and Kmin wins.
TEST_F(SurfaceSelectableTest, FaceFollowsFromThePlaneValue)
{
    CTestItem* item = addItem(g_Block);
    CTestItem* flat = addItem(IVector3D(10, 20, 1));
    const struct
    {
        CTestItem* item;
        qint64 value;
        qint64 face;
    } cases[] = {{item, 30, Face_Kmax}, {item, 15, -1}, {item, 1, Face_Kmin}, {flat, 1, Face_Kmin}};
    for (const auto& c : cases) {
        CSurfaceSelectable surface(1, simulation(), 1, c.item->getId(), Direction_K, c.value, IVector3D(1, 1, 1),
                                   c.item->getGridDimension(), false);
        EXPECT_EQ(surface.getFace(), c.face) << c.value;
    }
    // A missing item: no face unless one was set.
    CSurfaceSelectable orphan(1, simulation(), 1, 999, Direction_K, 1, IVector3D(1, 1, 1), g_Block, false);
    // Item 999 does not exist, so there is no dimension to hold the plane against and K = 1 is not
    // taken for Kmin. A face set by hand is then simply remembered; the plane stays in direction K
    // because nothing tells where Jmax would lie.
    EXPECT_EQ(orphan.getFace(), -1);
    orphan.setFace(Face_Jmax);
    EXPECT_EQ(orphan.getFace(), Face_Jmax);
    EXPECT_EQ(orphan.getConstantDirection(), Direction_K);

    CSurfaceSelectable surface(1, simulation(), 1, item->getId(), Direction_K, 15, IVector3D(1, 1, 1), g_Block,
                               false);
    // With an item present setFace also moves the plane: from K = 15 to J = 20, the last J layer
    // of the block.
    surface.setFace(Face_Jmax);
    EXPECT_EQ(surface.getConstantDirection(), Direction_J);
    EXPECT_EQ(surface.getConstantValue(Direction_J), 20);
    EXPECT_EQ(surface.getIJKMax(), g_Block);
}

TEST_F(SurfaceSelectableTest, CellDisplayConvertsOnlyWhatReachedTheLastNode)
{
    CTestItem* item = addItem(g_Block);
    CTestItem* thin = addItem(IVector3D(10, 20, 2));
    const struct
    {
        CTestItem* item;
        qint64 value;
        IVector3D ijkMax;
        qint64 cellValue;
        IVector3D cellMax;
    } cases[] = {
        {item, 30, IVector3D(10, 20, 30), 29, IVector3D(9, 19, 29)},
        {item, 30, IVector3D(5, 20, 30), 29, IVector3D(5, 19, 29)},
        {item, 30, IVector3D(9, 20, 30), 29, IVector3D(9, 19, 29)},
        {item, 29, IVector3D(10, 20, 30), 29, IVector3D(9, 19, 29)},
        // One cell layer: the Kmin face stays at 1 and stays the Kmin face.
        {thin, 1, IVector3D(10, 20, 2), 1, IVector3D(9, 19, 1)},
        {thin, 2, IVector3D(10, 20, 2), 1, IVector3D(9, 19, 1)},
    };
    for (const auto& c : cases) {
        CSurfaceSelectable surface(1, simulation(), 1, c.item->getId(), Direction_K, c.value, IVector3D(1, 1, 1),
                                   c.ijkMax, false);
        // Taken before the switch because on cells the two sides of the thin block share the plane
        // value 1. After the return, Kmin must still be Kmin and Kmax still Kmax.
        const qint64 face = surface.getFace();
        QSignalSpy announced(SelectableManager(), &CSelectableManager::SignalSelectableDisplayOnNodes);
        surface.setDisplayOnNodes(false, false);
        EXPECT_FALSE(surface.getDisplayOnNodes());
        EXPECT_EQ(surface.getConstantValue(Direction_K), c.cellValue) << c.value;
        EXPECT_EQ(surface.getIJKMax(), c.cellMax) << c.value;
        EXPECT_EQ(surface.getIJKMin(), IVector3D(1, 1, 1));
        surface.setDisplayOnNodes(true, false);
        EXPECT_EQ(surface.getConstantValue(Direction_K), c.value);
        EXPECT_EQ(surface.getIJKMax(), c.ijkMax) << c.value;
        EXPECT_EQ(surface.getIJKMin(), IVector3D(1, 1, 1));
        EXPECT_EQ(surface.getFace(), face);
        // One signal for each real switch: to cells and back to nodes.
        EXPECT_EQ(announced.count(), 2);
        // The same state again does nothing.
        surface.setDisplayOnNodes(true, false);
        EXPECT_EQ(announced.count(), 2);
    }
}

// Here no earlier switch has left node values to restore, so the return goes by the indices alone:
// an index at the last cell is raised to the last node, 29 to 30 and (9, 19, 29) to (10, 20, 30).
TEST_F(SurfaceSelectableTest, APatchLoadedOnCellsGoesBackByThePlainRule)
{
    CTestItem* item = addItem(g_Block);
    CSurfaceSelectable surface(1, simulation(), 1, item->getId(), Direction_K, 29, IVector3D(1, 1, 1),
                               IVector3D(9, 19, 29), false);
    // Shown on cells without a switch here (as display bytes loaded on cells would leave it).
    for (CDrawable* drawable : surface.getDrawableList(false))
        drawable->setDisplayOnNodes(false);
    // The drawables already say cells, so this call counts as a change of state. Without that it
    // would do nothing, as a repeated state does.
    surface.setDisplayOnNodes(true, false);
    EXPECT_EQ(surface.getConstantValue(Direction_K), 30);
    EXPECT_EQ(surface.getIJKMax(), g_Block);
}

// Setting a range end to the value it already has sends no signal, so the first two calls leave
// the count at 0.
TEST_F(SurfaceSelectableTest, OnlyChangedRangesAreAnnounced)
{
    CTestItem* item = addItem(g_Block);
    CSurfaceSelectable surface(1, simulation(), 1, item->getId(), Face_Kmax, false);
    QSignalSpy updates(SelectableManager(), &CSelectableManager::SignalUpdateSelectable);
    surface.setIJKMin(IVector3D(1, 1, 1));
    surface.setIJKMax(Direction_I, 10);
    EXPECT_EQ(updates.count(), 0);
    // The plane value is treated differently from the range: it is announced even though K is
    // already 30.
    surface.setConstantValue(Direction_K, 30);
    EXPECT_EQ(updates.count(), 1);
    // The coordinates are cut to whole indices, not rounded: 2.9 gives 2, 3.2 gives 3 and 1.5
    // gives 1.
    surface.setXYZMin(DVector3D(2.9, 3.2, 1.5));
    EXPECT_EQ(surface.getIJKMin(), IVector3D(2, 3, 1));
    EXPECT_EQ(updates.count(), 2);
}

// The patch named same is built from plane and range instead of a face, and with another third
// argument, yet it matches: neither goes into the identification. A range that ends one K layer
// earlier, or another first argument, breaks the match.
TEST_F(SurfaceSelectableTest, IdentificationNamesItemPlaneAndRange)
{
    CTestItem* item = addItem(g_Block);
    CSurfaceSelectable surface(1, simulation(), 1, item->getId(), Face_Kmax, false);
    CSurfaceSelectable same(1, simulation(), 2, item->getId(), Direction_K, 30, IVector3D(1, 1, 1), g_Block, false);
    CSurfaceSelectable narrower(1, simulation(), 1, item->getId(), Direction_K, 30, IVector3D(1, 1, 1),
                                IVector3D(10, 20, 29), false);
    CSurfaceSelectable otherMask(2, simulation(), 1, item->getId(), Face_Kmax, false);
    const QByteArray bytes = surface.saveIdentification();
    EXPECT_TRUE(same.isMatchIdentification(bytes));
    EXPECT_FALSE(narrower.isMatchIdentification(bytes));
    EXPECT_FALSE(otherMask.isMatchIdentification(bytes));
    // Bytes cut short by four must be refused, not matched on the part that could be read.
    EXPECT_FALSE(same.isMatchIdentification(bytes.left(bytes.size() - 4)));
}

TEST_F(SurfaceSelectableTest, DuplicateKeepsThePatchButNotTheFace)
{
    CTestItem* item = addItem(g_Block);
    CSurfaceSelectable surface(1, simulation(), 1, item->getId(), Direction_J, 7, IVector3D(2, 1, 3),
                               IVector3D(5, 20, 9), false);
    // This moves the plane from J = 7 to J = 1 and leaves the range alone. The copy is therefore
    // expected at (1, 1, 1) with the range still from (2, 1, 3) to (5, 20, 9).
    surface.setFace(Face_Jmin);
    surface.setWireframeColor(Qt::red, false);
    std::unique_ptr<ISelectable> copy(surface.createDuplicate(2, item->getId()));
    auto* duplicate = dynamic_cast<CSurfaceSelectable*>(copy.get());
    ASSERT_NE(duplicate, nullptr);
    EXPECT_EQ(duplicate->getViewId(), 2);
    EXPECT_EQ(duplicate->getConstantValue(), IVector3D(1, 1, 1));
    EXPECT_EQ(duplicate->getIJKMin(), IVector3D(2, 1, 3));
    EXPECT_EQ(duplicate->getIJKMax(), IVector3D(5, 20, 9));
    EXPECT_EQ(duplicate->getWireframeColor(), QColor(Qt::red));
    EXPECT_TRUE(SelectableManager()->isFound(duplicate));
    // The manager lists the copy while the unique_ptr owns it, so the entry is taken out before
    // the pointer deletes the object at the end of the test.
    SelectableManager()->removeSelectable(duplicate, false);
}

// A face selectable is known by its item and face number, whereas a surface is known by its plane
// and range. That is why it shows two columns and matches after its range has changed.
TEST_F(SurfaceSelectableTest, FaceIsNamedAndIdentifiedByItsFace)
{
    CTestItem* item = addItem(g_Block);
    CFaceSelectable face(1, simulation(), 1, item->getId(), Face_Jmax, false);
    EXPECT_EQ(face.getFace(), Face_Jmax);
    EXPECT_EQ(face.getConstantValue(), IVector3D(1, 20, 1));
    EXPECT_EQ(face.getColumnCount(), 2);
    EXPECT_EQ(face.getBaseDataDockMask(), 0);
    // The mask reads 0 without being listed among the integer parameters, so the 0 is the default
    // and not a stored entry.
    EXPECT_FALSE(face.getIntParameterNameList(QString()).contains("BaseDataDockMask"));
    EXPECT_EQ(face.getStatusbarString(), "Face Jmax [Type0: Block]");
    EXPECT_EQ(face.getColumnText(0), "Block");
    EXPECT_EQ(face.getColumnText(1), "Jmax");
    EXPECT_EQ(face.getColumnText(2), " ");

    CByteWriter expected;
    // The identification is the base class bytes followed by the face number as a 64-bit integer;
    // Jmax is 3. The qualified call is needed to reach the base version instead of the override
    // under test.
    expected << face.CSelectable::saveIdentification() << qint64(3);
    EXPECT_EQ(face.saveIdentification(), expected.bytes());

    // Found again by item and face whatever the range.
    CFaceSelectable other(1, simulation(), 2, item->getId(), Face_Jmax, false);
    other.setIJKMax(Direction_I, 4);
    EXPECT_TRUE(other.isMatchIdentification(face.saveIdentification()));
    CFaceSelectable jmin(1, simulation(), 1, item->getId(), Face_Jmin, false);
    EXPECT_FALSE(jmin.isMatchIdentification(face.saveIdentification()));

    std::unique_ptr<ISelectable> copy(face.createDuplicate(3, item->getId()));
    auto* duplicate = dynamic_cast<CFaceSelectable*>(copy.get());
    ASSERT_NE(duplicate, nullptr);
    EXPECT_EQ(duplicate->getFace(), Face_Jmax);
    SelectableManager()->removeSelectable(duplicate, false);

    // Numbers on either side of the valid faces give an empty name.
    EXPECT_EQ(CFaceSelectable::faceName(6), "");
    EXPECT_EQ(CFaceSelectable::faceName(-1), "");
}

TEST_F(SurfaceSelectableTest, FacesOfNeighbouringBlocksAreAdjacent)
{
    const IVector3D dimension(3, 3, 3);
    CTestItem* left = addBlock(dimension);
    // Shifted by two in x, this block spans x = 2 to 4 and the left one 0 to 2, so they share the
    // plane x = 2.
    CTestItem* right = addBlock(dimension, [](qint64 i, qint64 j, qint64 k) {
        return DVector3D(double(i + 1), double(j - 1), double(k - 1));
    });
    // The Kmin faces of the two blocks meet along the line x = 2, z = 0.
    CSurfaceSelectable leftKmin(1, simulation(), 1, left->getId(), Face_Kmin, false);
    CSurfaceSelectable rightKmin(1, simulation(), 1, right->getId(), Face_Kmin, false);
    CSurfaceSelectable rightKmax(1, simulation(), 1, right->getId(), Face_Kmax, false);
    CSurfaceSelectable inner(1, simulation(), 1, left->getId(), Direction_K, 2, IVector3D(1, 1, 1), dimension, false);
    EXPECT_TRUE(leftKmin.isAdjacent(&rightKmin));
    // The right Kmax face lies at z = 2 and the left Kmin face at z = 0, so they have no edge in
    // common even though the blocks touch.
    EXPECT_FALSE(leftKmin.isAdjacent(&rightKmax));
    EXPECT_FALSE(inner.isAdjacent(&rightKmin));
    EXPECT_FALSE(leftKmin.isAdjacent(nullptr));
    EXPECT_TRUE(leftKmin.createBinaryTree());
    // K = 2 is an inner layer of a block with three, not one of its faces, and no tree is made for
    // it.
    EXPECT_FALSE(inner.createBinaryTree());
}

TEST_F(SurfaceSelectableTest, ExtremesAreSoughtOverThePatchOnly)
{
    const IVector3D dimension(3, 3, 3);
    CTestItem* item = addBlock(dimension);
    // Each value spells its own node: 311 is k = 3, j = 1, i = 1. The block's smallest value is
    // 111 on K = 1, so a search that left the Kmax patch would return that instead of 311.
    const qint64 variable = addField(item, dimension, [](qint64 i, qint64 j, qint64 k) {
        return double(100 * k + 10 * j + i);
    });
    CSurfaceSelectable kmax(1, simulation(), 1, item->getId(), Face_Kmax, false);
    const SScalarExtreme extreme = kmax.getScalarExtreme(variable);
    EXPECT_EQ(extreme.m_dMin, 311.0);
    EXPECT_EQ(extreme.m_MinIJK, IVector3D(1, 1, 3));
    EXPECT_EQ(extreme.m_MinXYZ, DVector3D(0, 0, 2));
    EXPECT_EQ(extreme.m_dMax, 333.0);
    EXPECT_EQ(extreme.m_MaxXYZ, DVector3D(2, 2, 2));
    EXPECT_EQ(extreme.m_nMinSelectableId, kmax.getSelectableId());

    // Every point blanked: the empty record.
    addField(item, dimension, [](qint64, qint64, qint64) { return 0.0; }, VariablePosition_Nodes, true);
    // With no point left to compare, minimum and maximum keep their starting values, DBL_MAX and
    // -DBL_MAX, so the minimum is above the maximum.
    const SScalarExtreme blanked = kmax.getScalarExtreme(variable);
    EXPECT_EQ(blanked.m_dMin, DBL_MAX);
    EXPECT_EQ(blanked.m_dMax, -DBL_MAX);
    EXPECT_FALSE(kmax.getScalarExtreme(-1).isValid());
}

TEST_F(SurfaceSelectableTest, PlaneCutCoversThePatchAndStartsAfresh)
{
    const IVector3D dimension(3, 3, 3);
    CTestItem* item = addBlock(dimension);
    CSurfaceSelectable kmin(1, simulation(), 1, item->getId(), Face_Kmin, false);
    // The lists start with leftover entries on purpose: the call must replace what it is handed,
    // not append to it.
    QVector<DVector3D> points(3);
    QVector<IVector3D> first(3), second(3), triangles(5);
    QVector<double> factors(3);
    QVector<QVector<qint64>> polygons(2);
    QVector<qint64> boundary(4);

    // x = 1 runs through the nodes i = 2 of the Kmin face.
    kmin.calculatePlaneIntersection(-1, DVector4D(1, 0, 0, -1), points, first, second, factors, triangles, polygons,
                                    boundary);
    ASSERT_FALSE(points.isEmpty());
    EXPECT_EQ(first.size(), points.size());
    EXPECT_EQ(factors.size(), points.size());
    // Each cut point lies on the edge between its first and second node, with a factor for its
    // place there. Where the plane passes through a node, both are the same node and the factor is
    // 1.
    for (int p = 0; p < points.size(); ++p) {
        EXPECT_EQ(points.at(p).x, 1.0);
        EXPECT_EQ(points.at(p).z, 0.0);
        if (first.at(p) == second.at(p)) {
            EXPECT_EQ(factors.at(p), 1.0);
        }
    }
    EXPECT_TRUE(std::any_of(first.begin(), first.end(), [](const IVector3D& n) { return n.i == 2; }));
    const QVector<DVector3D> once = points;
    const QVector<IVector3D> onceTriangles = triangles;
    const QVector<qint64> onceBoundary = boundary;
    // The lists now hold the first result. An equal second result shows that nothing piles up and
    // that the boundary indices start from 0 again.
    kmin.calculatePlaneIntersection(-1, DVector4D(1, 0, 0, -1), points, first, second, factors, triangles, polygons,
                                    boundary);
    EXPECT_EQ(points, once);
    EXPECT_EQ(triangles, onceTriangles);
    EXPECT_EQ(boundary, onceBoundary);

    // A plane beside the block empties every list.
    kmin.calculatePlaneIntersection(-1, DVector4D(1, 0, 0, -10), points, first, second, factors, triangles,
                                    polygons, boundary);
    EXPECT_TRUE(points.isEmpty() && first.isEmpty() && second.isEmpty() && factors.isEmpty());
    EXPECT_TRUE(triangles.isEmpty() && polygons.isEmpty() && boundary.isEmpty());

    // The range is the smallest and largest product of normal and position over the patch, stored
    // as x and y of the point. Along x the nodes run from 0 to 2; along z they all lie at 0.
    EXPECT_EQ(kmin.calculatePlaneNormalRange(DVector3D(1, 0, 0), -1), QPointF(0, 2));
    EXPECT_EQ(kmin.calculatePlaneNormalRange(DVector3D(0, 0, 1), -1), QPointF(0, 0));
    CSurfaceSelectable gridless(1, simulation(), 1, addItem(dimension)->getId(), Face_Kmin, false);
    // Without a grid there are no positions, and the result is (1, 0): a minimum above the maximum
    // marks the range as empty.
    EXPECT_EQ(gridless.calculatePlaneNormalRange(DVector3D(1, 0, 0), -1), QPointF(1, 0));
}

TEST_F(SurfaceSelectableTest, SelectablesOfAKindStartWithTheSameParametersAndAreEditedApart)
{
    CTestItem* item = addItem(g_Block);
    // The pack a surface starts with, written entry by entry.
    CDataPack surfacePack;
    // The second argument is the value and the third its default.
    surfacePack.setParameter("UnifyType", 0LL, -1LL);
    surfacePack.setParameter("ColumnCount", 3LL, 1LL);
    surfacePack.setParameter("CanCalculatePlaneIntersection", true, false);
    surfacePack.setParameter("CanCalculateScalarExtreme", true, false);
    surfacePack.setParameter("CanIntegrateForce", true, false);
    surfacePack.setParameter("CanIntegrateScalar", true, false);
    surfacePack.setParameter("BaseMask", 1LL, 0LL);
    surfacePack.setParameter("BaseDataDockMask", 1LL, 0LL);
    surfacePack.setParameter("IsSupportAnnotationColormap", true, false);
    surfacePack.setParameter("AnalyzeDataFilterList", QVector<long long>{0}, QVector<long long>());
    // A face starts from the surface's entries and differs in two: the dock mask goes back to its
    // default 0 and the column count is 2.
    CDataPack facePack = surfacePack;
    facePack.setParameter("BaseDataDockMask", 0LL, 0LL);
    facePack.setParameter("ColumnCount", 2LL, 1LL);
    // The qualified call saves the parameter pack alone, so the ids, planes and ranges in which
    // these objects differ stay out of the comparison.
    const auto packBytes = [](const CSelectable& selectable) { return selectable.CDataPack::saveToByteArray(); };

    // Surfaces and faces made in turn, the first of each kind and later ones alike.
    CSurfaceSelectable first(1, simulation(), 1, item->getId(), Face_Kmax, false);
    // Surfaces and faces alternate, so a face that changed the surfaces' starting pack would show
    // in the second surface.
    CFaceSelectable face(1, simulation(), 1, item->getId(), Face_Imin, false);
    CSurfaceSelectable second(1, simulation(), 1, item->getId(), Direction_J, 4, IVector3D(1, 1, 1), g_Block, false);
    CFaceSelectable otherFace(1, simulation(), 1, item->getId(), Face_Kmax, false);
    EXPECT_EQ(packBytes(first), surfacePack.saveToByteArray());
    EXPECT_EQ(packBytes(second), surfacePack.saveToByteArray());
    EXPECT_EQ(packBytes(face), facePack.saveToByteArray());
    EXPECT_EQ(packBytes(otherFace), facePack.saveToByteArray());

    // An edit of one stays with it: neither the other of its kind nor one made after it sees it.
    second.setColumnCount(5);
    second.setAnalyzeDataFilterList({0, 2});
    face.setUnifyType(7);
    face.setIsMainSelectable(true);
    // Made after the edits: if an edit reached data shared by the kind, these two would start with
    // it, and the byte comparisons below would fail.
    CSurfaceSelectable third(1, simulation(), 1, item->getId(), Face_Imax, false);
    CFaceSelectable thirdFace(1, simulation(), 1, item->getId(), Face_Jmin, false);
    EXPECT_EQ(second.getColumnCount(), 5);
    EXPECT_EQ(second.getAnalyzeDataFilterList(), (QVector<qint64>{0, 2}));
    EXPECT_EQ(face.getUnifyType(), 7);
    EXPECT_TRUE(face.getIsMainSelectable());
    for (const CSelectable* untouched : {static_cast<const CSelectable*>(&first), static_cast<const CSelectable*>(&third)})
        EXPECT_EQ(packBytes(*untouched), surfacePack.saveToByteArray());
    for (const CSelectable* untouched :
         {static_cast<const CSelectable*>(&otherFace), static_cast<const CSelectable*>(&thirdFace)})
        EXPECT_EQ(packBytes(*untouched), facePack.saveToByteArray());
    EXPECT_EQ(first.getColumnCount(), 3);
    EXPECT_EQ(otherFace.getUnifyType(), 0);
    EXPECT_FALSE(otherFace.getIsMainSelectable());
}
