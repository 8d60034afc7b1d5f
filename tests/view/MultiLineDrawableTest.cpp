// Multi-line drawables: cell indices, bounds and picking segments, values
// that stop without a solution, removal, and pixels from the display lists.

#include "common/QtPrinters.h"
#include "view/CBareDrawable.h"
#include "view/CViewGLTest.h"

#include "view/CMultiLineDrawable.h"

#include <cfloat>

namespace
{
StreamlineLine line(const QVector<DVector3D>& points)
{
    StreamlineLine result;
    for (const DVector3D& point : points)
        result.append(qMakePair(point, qMakePair(qint64(-1), qint64(0))));
    return result;
}

using MultiLineGLTest = CViewGLTest;
} // namespace

TEST(MultiLineDrawableTest, ALinearCellIndexCountsIFastestOverTheGridDimensions)
{
    const struct
    {
        qint64 cell;
        IVector3D ijk;
    } cases[] = {{0, IVector3D(1, 1, 1)}, {7, IVector3D(4, 2, 1)}, {12, IVector3D(1, 1, 2)}, {23, IVector3D(4, 3, 2)}};
    for (const auto& c : cases)
        EXPECT_EQ(CMultiLineDrawable::cellIJK(c.cell, IVector3D(4, 3, 2)), c.ijk) << c.cell;
}

TEST(MultiLineDrawableTest, LinesGiveBoundsAndSegmentsAndValuesStopWithoutASolution)
{
    CMultiLineDrawable lines(-1, -1, -1);
    EXPECT_FALSE(lines.getNodeVisible());
    lines.setLineList({line({DVector3D(0, 0, 0), DVector3D(1, 2, 3), DVector3D(2, 0, 0)}),
                       line({DVector3D(-1, 5, 0), DVector3D(0, 0, 9)})});
    EXPECT_EQ(lines.getPointAmount(), 5);
    EXPECT_TRUE(lines.isPrepareArrays());
    lines.prepareArrays();
    EXPECT_EQ(lines.getXYZMinimum(), DVector3D(-1, 0, 0));
    EXPECT_EQ(lines.getXYZMaximum(), DVector3D(2, 5, 9));
    EXPECT_EQ(pickingItems(lines).size(), 2);
    // No scalar variable: the values stop at once and the range stays empty.
    EXPECT_EQ(lines.getValueList().size(), 5);
    EXPECT_EQ(lines.getVariableRange(), QPointF(DBL_MAX, -DBL_MAX));

    // Removing a line outdates what is read by the running index.
    lines.setSolutionOutdated();
    lines.setGeometryOutdated();
    lines.removeLine(0);
    EXPECT_FALSE(lines.isGeometryUpdated() || lines.isSolutionUpdated());
    lines.prepareArrays();
    EXPECT_EQ(lines.getXYZMinimum(), DVector3D(-1, 0, 0));
    EXPECT_EQ(lines.getXYZMaximum(), DVector3D(0, 5, 9));
    lines.removeLine(5);
    EXPECT_EQ(lines.getLineList().size(), 1);

    // No lines: the bounds keep their values, the range is empty.
    lines.setLineList({});
    lines.prepareArrays();
    EXPECT_EQ(lines.getXYZMaximum(), DVector3D(0, 5, 9));
    EXPECT_EQ(lines.getVariableRange(), QPointF(DBL_MAX, -DBL_MAX));
}

TEST_F(MultiLineGLTest, LinesDrawFromDisplayListsInTheWireframeColourWithTheirThickness)
{
    CMultiLineDrawable lines(-1, -1, -1);
    lines.setDisplayType(DisplayType_Wireframe);
    lines.setWireframeColor(Qt::yellow);
    lines.setLineList({line({DVector3D(ndc(2), ndc(10), 0), DVector3D(ndc(29), ndc(10), 0)}),
                       line({DVector3D(ndc(2), ndc(20), 0), DVector3D(ndc(29), ndc(20), 0)})});
    lines.setLineThickness(1.0);
    paint(lines);
    EXPECT_EQ(rgb(16, 10), QColor(Qt::yellow));
    EXPECT_EQ(rgb(16, 20), QColor(Qt::yellow));
    EXPECT_EQ(rgb(16, 12), QColor(Qt::black));

    // A new thickness alone shows at the next frame.
    lines.setLineThickness(5.0);
    m_pGL->clear(Qt::black);
    paint(lines);
    EXPECT_EQ(rgb(16, 12), QColor(Qt::yellow));
    EXPECT_TRUE(lines.isPrepareArrays());

    // Shaded alone draws nothing outside the on-top pass.
    lines.setDisplayType(DisplayType_Shaded);
    m_pGL->clear(Qt::black);
    paint(lines);
    EXPECT_EQ(rgb(16, 10), QColor(Qt::black));
    paint(lines, true);
    EXPECT_EQ(rgb(16, 10), QColor(Qt::yellow));
}
