/*
 * Checks that CTransform keeps its forms in step: the double matrix, the column-major array for
 * OpenGL, the float shader matrix and the identity flag. Each change goes through setMatrix or
 * appendRotate, after which the copies are read directly.
 */
#include "core/CTransform.h"
#include "core/DVector3D.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(CTransform, DefaultIsIdentityInAllForms)
{
    const CTransform t;
    EXPECT_TRUE(t.m_bIsIdentity);
    EXPECT_TRUE(t.m_Matrix.isIdentity());
    EXPECT_TRUE(t.m_ShaderMatrix.isIdentity());
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(t.m_GLMatrix[n], n % 5 == 0 ? 1.0 : 0.0) << n;
}

TEST(CTransform, SetMatrixRefreshesCopiesAndFlag)
{
    CTransform t;
    // The arguments run row by row, so the translation (5, 6, 0.1) ends the first three rows.
    const DMatrix4x4 m(1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 0.1, 0, 0, 0, 1);
    EXPECT_FALSE(t.setMatrix(m));
    EXPECT_FALSE(t.m_bIsIdentity);
    // Column-major: the translation sits at 12, 13, 14.
    EXPECT_EQ(t.m_GLMatrix[12], 5.0);
    EXPECT_EQ(t.m_GLMatrix[13], 6.0);
    EXPECT_EQ(t.m_GLMatrix[14], 0.1);
    EXPECT_EQ(t.m_GLMatrix[3], 0.0);
    // The shader copy is in float, so 0.1 arrives as 0.1f, while the OpenGL array keeps the
    // double.
    EXPECT_EQ(t.m_ShaderMatrix(2, 3), 0.1f);
    EXPECT_TRUE(t.setMatrix(DMatrix4x4()));
    EXPECT_TRUE(t.m_bIsIdentity);
}

TEST(CTransform, AppendRotateActsAfterWhatIsThere)
{
    CTransform t;
    t.appendRotate(Z, M_PI / 2);
    const DVector3D p = t.m_Matrix.Map(DVector3D(1, 0, 0));
    EXPECT_NEAR(p.x, 0.0, 1e-15);
    EXPECT_NEAR(p.y, 1.0, 1e-15);
    EXPECT_FALSE(t.m_bIsIdentity);
    EXPECT_EQ(t.m_GLMatrix[1], t.m_Matrix(1, 0));

    // A translation first, then the rotation: the translated point turns too.
    CTransform moved;
    DMatrix4x4 shift;
    shift.Translate(DVector3D(1, 0, 0));
    moved.setMatrix(shift);
    moved.appendRotate(X, M_PI);
    // The shift takes (0, 1, 0) to (1, 1, 0), and the half turn about X then gives (1, -1, 0).
    const DVector3D q = moved.m_Matrix.Map(DVector3D(0, 1, 0));
    EXPECT_NEAR(q.x, 1.0, 1e-15);
    EXPECT_NEAR(q.y, -1.0, 1e-15);

    // A rotation by zero leaves the identity.
    CTransform none;
    none.appendRotate(Y, 0.0);
    EXPECT_TRUE(none.m_bIsIdentity);
}
