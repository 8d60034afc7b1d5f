/*
 * Checks the list of transforms that repeats a drawing: the vector's first component picks mirror
 * or rotation, the second the axis, the third the plane's position or the number of copies. Entry
 * 0 is the identity, so the drawing itself comes first, and settings that name no extension give
 * that entry alone.
 */
#include "framework/CDisplayExtension.h"

#include "core/DVector3D.h"

#include <QVector3D>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace
{
void expectNear(const QVector3D& actual, const QVector3D& expected)
{
    EXPECT_NEAR(actual.x(), expected.x(), 1e-6);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-6);
    EXPECT_NEAR(actual.z(), expected.z(), 1e-6);
}
}

TEST(DisplayExtension, MirrorImageReflectsThroughThePlane)
{
    const QVector<QMatrix4x4> list = CDisplayExtension::transformationList(DVector3D(1, 2, 0.5));
    ASSERT_EQ(list.size(), 2);
    EXPECT_TRUE(list.at(0).isIdentity());
    // Axis 2 with the plane at 0.5 sends z to 2 * 0.5 - z, so 0.2 becomes 0.8 and, below, 5
    // becomes -4.
    expectNear(list.at(1).map(QVector3D(3, 4, 0.2f)), QVector3D(3, 4, 0.8f));
    expectNear(list.at(1).map(QVector3D(-1, 2, 5)), QVector3D(-1, 2, -4));
}

TEST(DisplayExtension, RotationalCopiesTurnAboutTheAxis)
{
    const QVector<QMatrix4x4> list = CDisplayExtension::transformationList(DVector3D(2, 0, 4));
    ASSERT_EQ(list.size(), 4);
    EXPECT_TRUE(list.at(0).isIdentity());
    // Four copies about axis 0 lie 90 degrees apart; entry k is turned by k * 90, from y towards
    // z.
    expectNear(list.at(1).map(QVector3D(1, 1, 0)), QVector3D(1, 0, 1));
    expectNear(list.at(2).map(QVector3D(1, 1, 0)), QVector3D(1, -1, 0));
    expectNear(list.at(3).map(QVector3D(1, 1, 0)), QVector3D(1, 0, -1));
}

TEST(DisplayExtension, NoExtensionOrOutOfBoundsGivesTheIdentityOnly)
{
    const double inf = std::numeric_limits<double>::infinity();
    const DVector3D cases[] = {{2, 1, 1},  {3, 0, 0},   {0, 0, 0},     {2, 0, 361}, {2, 0, 1e18},
                               {2, 3, 4},  {2, -1, 4},  {1, 5, 0.5},   {1, 0, inf}, {2, 0, -4},
                               {2, 0, std::numeric_limits<double>::quiet_NaN()}};
    for (const DVector3D& extension : cases) {
        const QVector<QMatrix4x4> list = CDisplayExtension::transformationList(extension);
        ASSERT_EQ(list.size(), 1) << extension.toString(" ").toStdString();
        EXPECT_TRUE(list.at(0).isIdentity());
    }
    // The upper bound is inclusive: 360 copies are made, 361 above are refused.
    EXPECT_EQ(CDisplayExtension::transformationList(DVector3D(2, 2, 360)).size(), 360);
}
