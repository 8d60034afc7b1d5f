/*
 * Checks how a boundary condition of a block behaves as a selectable object: the texts it shows,
 * its copy for another view, its cut with a plane and its drawn faces. The tests reach a
 * selectable through its block, by condition id, so the condition and its selectable must be
 * created before the lookup. Cuts use the grid registered for the block together with the
 * transform held by the grid manager. That transform is shared state, so a test that moves the
 * block affects every later cut until it is put back.
 */
#include "modules/corvu/CCorvuBlockFixture.h"

#include "common/CGLTestContext.h"
#include "core/CTransform.h"
#include "core/DVector4D.h"
#include "modules/corvu/selection/CCorvuBCSelectable.h"
#include "view/CDrawable.h"
#include "view/CShaderManager.h"
#include "view/CSurfaceShaderProgram.h"

#include <QOpenGLFunctions_2_1>

#include "common/QtPrinters.h"

namespace
{
class CCorvuBCSelectableTest : public CCorvuBlockFixture
{
protected:
    // A block with the CGNS grid registered and the conditions "Wall" (1) and "inlet" (2).
    CCorvuUnsBlock* gridBlock()
    {
        // The file name must be set before the grid is registered. The conditions are created with
        // false as last argument, and their selectables are then made together by the final call;
        // the tests that pass true can look a selectable up at once.
        CCorvuUnsBlock* block = addBlock();
        block->setGridAbsoluteFileName(writeGrid());
        block->registerGrid();
        block->createBC("Wall", 0, false);
        block->createBC("inlet", 1, false);
        block->createSelectable(-1);
        return block;
    }
    // Looks only in view 1 and takes the first entry. It gives null when there is none or when it
    // is of another class.
    CCorvuBCSelectable* selectable(CCorvuUnsBlock* block, qint64 bcId) const
    {
        const QVector<ISelectable*> list = block->getBCSelectable(1, bcId);
        return list.isEmpty() ? nullptr : dynamic_cast<CCorvuBCSelectable*>(list.first());
    }
    // Points, first, second and factors run in parallel: entry i tells which two nodes cut point i
    // lies between and at what weight.
    struct SCut
    {
        QVector<DVector3D> points;
        QVector<IVector3D> first, second, triangles;
        QVector<double> factors;
        QVector<QVector<qint64>> polygons;
        QVector<qint64> edges;
    };
    static SCut cut(const CCorvuBCSelectable& s, const DVector4D& plane)
    {
        SCut c;
        // A stray point is put in beforehand. The tests expect exactly two points or none, so the
        // cut has to empty the list it is given, even when it finds nothing.
        c.points = {DVector3D(9, 9, 9)};
        s.calculatePlaneIntersection(-1, plane, c.points, c.first, c.second, c.factors, c.triangles, c.polygons,
                                     c.edges);
        return c;
    }
};
}

TEST_F(CCorvuBCSelectableTest, TextsFollowTheCondition)
{
    CCorvuUnsBlock* block = addBlock();
    const qint64 inlet = block->createBC("inlet", 1, true);
    CCorvuBCSelectable* s = selectable(block, inlet);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->getBCId(), inlet);
    EXPECT_EQ(s->getMask(), 2);
    EXPECT_EQ(s->getColumnCount(), 2);
    EXPECT_EQ(s->getStatusbarString(), "Face inlet [Axis]");
    EXPECT_EQ(s->getColumnText(0), "inlet");
    EXPECT_EQ(s->getColumnText(1), "Axis");
    EXPECT_EQ(s->getColumnText(2), "");
    EXPECT_EQ(s->getColumnText(-1), "");
    // The selectable is not made anew after the change, so its texts must be read from the block
    // on each call. A type without a text leaves the brackets empty.
    block->setBCType(inlet, 4);
    EXPECT_EQ(s->getStatusbarString(), "Face inlet []");
    EXPECT_EQ(s->getColumnText(1), "");

    // A copy for another view keeps the mask, the id and the display state.
    s->setWireframeColor(QColor(1, 2, 3), false);
    auto* copy = dynamic_cast<CCorvuBCSelectable*>(s->createDuplicate(2, block->getId()));
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->getViewId(), 2);
    EXPECT_EQ(copy->getBCId(), inlet);
    EXPECT_EQ(copy->getMask(), 2);
    EXPECT_EQ(copy->getWireframeColor(), QColor(1, 2, 3));
    // The duplicate is already registered in view 2 under its own selectable id; the caller does
    // not add it.
    EXPECT_EQ(SelectableManager()->getSelectable(2, m_nSimulationId, copy->getSelectableId()), copy);

    // With the block removed, s and copy are no longer touched. A selectable built by hand then
    // finds no condition to describe and must answer with empty texts.
    m_pSimulation->removeItem(block->getId(), -1);
    CCorvuBCSelectable orphan(2, m_nSimulationId, 1, 77, 1, false);
    EXPECT_EQ(orphan.getStatusbarString(), "");
    EXPECT_EQ(orphan.getColumnText(0), "");
}

TEST_F(CCorvuBCSelectableTest, PlaneCutTakesTheGroupOfTheConditionsName)
{
    CCorvuUnsBlock* block = gridBlock();
    // x = 0.5 crosses both groups; the quad "Wall" gives one segment.
    const DVector4D plane(1, 0, 0, -0.5);
    CCorvuBCSelectable* wall = selectable(block, 1);
    ASSERT_TRUE(wall);
    const SCut c = cut(*wall, plane);
    ASSERT_EQ(c.points.size(), 2);
    EXPECT_EQ(c.first.size(), 2);
    EXPECT_EQ(c.second.size(), 2);
    EXPECT_EQ(c.factors.size(), 2);
    for (const DVector3D& p : c.points)
    {
        EXPECT_DOUBLE_EQ(p.x, 0.5);
        EXPECT_DOUBLE_EQ(p.z, 0.0);
    }
    // Moved by 2 along x, the block is cut where it lies, between the same nodes at the same weights.
    DMatrix4x4 shift;
    shift.Translate(DVector3D(2, 0, 0));
    CTransform moved;
    moved.setMatrix(shift);
    GridManager()->setGridTransform(m_nSimulationId, block->getId(), moved);
    const SCut placed = cut(*wall, DVector4D(1, 0, 0, -2.5));
    ASSERT_EQ(placed.points.size(), 2);
    for (int p = 0; p < 2; ++p)
    {
        EXPECT_DOUBLE_EQ(placed.points[p].x, 2.5);
        EXPECT_DOUBLE_EQ(placed.points[p].y, c.points[p].y);
        EXPECT_DOUBLE_EQ(placed.points[p].z, 0.0);
    }
    EXPECT_EQ(placed.first, c.first);
    EXPECT_EQ(placed.second, c.second);
    EXPECT_EQ(placed.factors, c.factors);
    // Without this reset the block would still lie 2 further along x, the plane at 0.5 would miss
    // it, and the empty cuts below would prove nothing.
    GridManager()->setGridTransform(m_nSimulationId, block->getId(), CTransform());
    // A condition whose name the grid does not list, as one numbered past the groups, cuts nothing.
    const qint64 stray = block->createBC("stray", 0, true);
    block->setBCName(9, "Wall2");
    block->createSelectable(1);
    EXPECT_TRUE(cut(*selectable(block, stray), plane).points.isEmpty());
    EXPECT_TRUE(cut(*selectable(block, 9), plane).points.isEmpty());
    // A block without a grid cuts nothing either.
    CCorvuUnsBlock* bare = addBlock();
    const qint64 id = bare->createBC("Wall", 0, true);
    EXPECT_TRUE(cut(*selectable(bare, id), plane).points.isEmpty());
}

TEST_F(CCorvuBCSelectableTest, TheConditionsFacesAreDrawn)
{
    // The context comes before the shader calls, which need a current one.
    CGLTestContext gl(32, 32);
    GL_TEST_REQUIRE(gl);
    ShaderManager()->initShaders();
    ASSERT_TRUE(ShaderManager()->linkShaders());
    ShaderManager()->initGlobalData();

    CCorvuUnsBlock* block = gridBlock();
    CCorvuBCSelectable* wall = selectable(block, 1);
    ASSERT_TRUE(wall);
    wall->setShadeColor(QColor(0, 200, 0), false);
    wall->setDisplayType(DisplayType_Shaded, false);
    CDrawable* drawable = wall->getDrawableList(false).first();
    gl.clear(Qt::black);
    gl.gl()->glEnable(GL_DEPTH_TEST);
    drawable->prepareArrays();
    CSurfaceShaderProgram* program = ShaderManager()->getSurfaceProgram(drawable->getShaderType());
    // The program must be bound before its matrices are set. They are all identity, so model
    // coordinates are used directly as clip coordinates.
    ASSERT_TRUE(program && program->bind());
    program->setViewMatrix(QMatrix4x4());
    program->setProjectionMatrix(QMatrix4x4());
    program->setNormalMatrix(QMatrix3x3(), true);
    drawable->Draw(false);
    gl.gl()->glFinish();
    // The quadrilateral (0, 0)-(1, 1) fills the upper right quarter.
    QColor inside = gl.pixel(24, 24);
    inside.setAlpha(255);
    QColor outside = gl.pixel(8, 8);
    outside.setAlpha(255);
    EXPECT_EQ(inside, QColor(0, 200, 0));
    EXPECT_EQ(outside, QColor(Qt::black));
}
