/*
 * Checks how CTransform builds and hands on its matrix: scaling about a centre, rotating,
 * inverting, printing an identification, taking a float matrix and multiplying into OpenGL. Most
 * cases append steps to a fresh transform and map a point whose image is easily worked out by
 * hand. The matrix has derived copies and an identity flag beside it, which the methods of
 * CTransform refresh but a direct write to m_Matrix does not. The last case needs a current OpenGL
 * context and is skipped where none can be made.
 */
#include "core/CTransform.h"
#include "core/DVector3D.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_1_1>

#include <gtest/gtest.h>

#include <cmath>

TEST(CTransformPlacement, UniformScaleKeepsTheCentreAndIgnoresBadFactors)
{
    CTransform t;
    const DVector3D centre(1, 2, 3);
    t.appendScale(2.0, centre);
    EXPECT_EQ(t.m_Matrix.Map(centre), centre);
    // The point lies 1 from the centre along x, so doubling puts it at 1 + 2 = 3; y and z equal
    // the centre's and stay.
    EXPECT_EQ(t.m_Matrix.Map(DVector3D(2, 2, 3)), DVector3D(3, 2, 3));
    EXPECT_FALSE(t.m_bIsIdentity);

    for (double factor : {1.0, 0.0, -2.0}) {
        CTransform same;
        // Rotating first makes the matrix differ from the identity, so a refused factor that reset
        // the matrix would be noticed too.
        same.appendRotate(Z, 0.3);
        const DMatrix4x4 before = same.m_Matrix;
        same.appendScale(factor, centre);
        EXPECT_EQ(same.m_Matrix, before) << factor;
    }
    CTransform origin;
    origin.appendScale(3.0, DVector3D(0, 0, 0));
    EXPECT_EQ(origin.m_Matrix.Map(DVector3D(1, -1, 2)), DVector3D(3, -3, 6));
}

TEST(CTransformPlacement, PerAxisScaleAlwaysMultiplies)
{
    CTransform t;
    t.appendScale(DVector3D(1, 1, 1), DVector3D(4, 5, 6));
    EXPECT_TRUE(t.m_Matrix.isIdentity());
    EXPECT_TRUE(t.m_bIsIdentity);
    t.appendScale(DVector3D(-1, 2, 0.5), DVector3D(1, 0, 0));
    // Measured from the centre (1, 0, 0): x is 1 + (2 - 1) * -1 = 0, y is 1 * 2 = 2 and z is 4 *
    // 0.5 = 2. A negative factor is applied here, while the uniform scale ignores it.
    EXPECT_EQ(t.m_Matrix.Map(DVector3D(2, 1, 4)), DVector3D(0, 2, 2));
}

TEST(CTransformPlacement, AppendedStepsActLast)
{
    CTransform t;
    t.appendRotate(Z, M_PI / 2);
    t.appendScale(2.0, DVector3D(0, 0, 0));
    const DVector3D p = t.m_Matrix.Map(DVector3D(1, 0, 0));
    // The quarter turn gives (0, 1, 0), which the scale doubles. M_PI / 2 is rounded, so its
    // cosine is not exactly zero and a tolerance is needed.
    EXPECT_NEAR(p.x, 0.0, 1e-15);
    EXPECT_NEAR(p.y, 2.0, 1e-15);
}

TEST(CTransformPlacement, RotationsOfPoints)
{
    const DVector3D p = CTransform::Rotate(M_PI / 2, Z, DVector3D(1, 0, 0));
    EXPECT_NEAR(p.x, 0.0, 1e-15);
    EXPECT_NEAR(p.y, 1.0, 1e-15);
    // Exact equality is asked of Rotate90, unlike Rotate above: its results are the old components
    // swapped and negated, without rounding.
    EXPECT_EQ(CTransform::Rotate90(Z, DVector3D(1, 0, 0)), DVector3D(0, 1, 0));
    EXPECT_EQ(CTransform::Rotate90(X, DVector3D(1, 2, 3)), DVector3D(1, -3, 2));
    EXPECT_EQ(CTransform::Rotate90(Y, DVector3D(1, 2, 3)), DVector3D(3, 2, -1));
    EXPECT_EQ(CTransform::Rotate90(Z, DVector3D(1, 2, 3)), DVector3D(-2, 1, 3));
    // The value 5 is none of the three axes, and the point comes back unchanged.
    EXPECT_EQ(CTransform::Rotate90(Axis_e(5), DVector3D(1, 2, 3)), DVector3D(1, 2, 3));
}

TEST(CTransformPlacement, InverseOfSingularMatrixKeepsTheCopy)
{
    CTransform t;
    t.appendScale(DVector3D(2, 0, 1), DVector3D(0, 0, 0));
    // Starting from true shows that getInvert itself writes the failure. The zero y factor
    // flattens space, so no inverse exists.
    bool ok = true;
    const CTransform same = t.getInvert(&ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(same.m_Matrix, t.m_Matrix);

    CTransform moved;
    moved.appendScale(4.0, DVector3D(1, 1, 1));
    const CTransform back = moved.getInvert(&ok);
    EXPECT_TRUE(ok);
    // The inverse divides the distance from the centre by 4: 1 + (5 - 1) / 4 = 2.
    EXPECT_EQ(back.m_Matrix.Map(DVector3D(5, 1, 1)), DVector3D(2, 1, 1));
    EXPECT_TRUE((moved.getInvert().m_Matrix * moved.m_Matrix).isIdentity());
}

TEST(CTransformPlacement, IdentificationFollowsTheColumnMajorCopy)
{
    const CTransform identity;
    const QString id = identity.getIdentification();
    EXPECT_EQ(id.size(), 32);
    EXPECT_TRUE(QRegExp("[0-9a-f]{32}").exactMatch(id));

    // Two ways to the same matrix print alike.
    CTransform a;
    a.appendScale(2.0, DVector3D(0, 0, 0));
    CTransform b;
    b.appendScale(DVector3D(2, 2, 2), DVector3D(0, 0, 0));
    EXPECT_EQ(a.getIdentification(), b.getIdentification());
    EXPECT_NE(a.getIdentification(), id);

    // The sixth significant digit counts, the seventh does not.
    auto translated = [](double x) {
        DMatrix4x4 m;
        m.Translate(DVector3D(x, 0, 0));
        CTransform t;
        t.setMatrix(m);
        return t.getIdentification();
    };
    EXPECT_NE(translated(1.23456), translated(1.23457));
    EXPECT_EQ(translated(1.234561), translated(1.234562));

    // Written directly without refreshing the copies, the identification stays the old one.
    CTransform stale;
    stale.m_Matrix.Translate(DVector3D(1, 0, 0));
    EXPECT_EQ(stale.getIdentification(), id);
}

TEST(CTransformPlacement, ShaderMatrixBecomesTheMatrix)
{
    QMatrix4x4 m;
    m.translate(1.5f, 0.0f, -2.0f);
    CTransform t;
    t.setShaderMatrix(m);
    EXPECT_FALSE(t.m_bIsIdentity);
    EXPECT_EQ(t.m_Matrix.Map(DVector3D(0, 0, 0)), DVector3D(1.5, 0, -2));
    // Column-major order puts row 2 of column 3 at 3 * 4 + 2 = 14. The value -2 is exact in float,
    // so widening it to double loses nothing.
    EXPECT_EQ(t.m_GLMatrix[14], -2.0);
}

TEST(CTransformPlacement, MultipliesTheOpenGLMatrixUnlessIdentity)
{
    QSurfaceFormat format;
    // The matrix stack calls used below do not exist in a core profile.
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    format.setVersion(2, 1);
    QOpenGLContext context;
    context.setFormat(format);
    QOffscreenSurface surface;
    surface.setFormat(format);
    surface.create();
    // The order matters: the context must be created before it can be asked for its kind or made
    // current, and the short circuit stops at the first failure.
    if (!context.create() || context.isOpenGLES() || !context.makeCurrent(&surface))
        GTEST_SKIP() << "no desktop OpenGL context";
    auto* gl = context.versionFunctions<QOpenGLFunctions_1_1>();
    ASSERT_TRUE(gl && gl->initializeOpenGLFunctions());
    gl->glMatrixMode(GL_MODELVIEW);
    gl->glLoadIdentity();

    CTransform().transformOgl();
    double m[16];
    gl->glGetDoublev(GL_MODELVIEW_MATRIX, m);
    // Entries 0, 5, 10 and 15 form the diagonal, so an identity transform must leave the loaded
    // identity as it was.
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(m[n], n % 5 == 0 ? 1.0 : 0.0);

    CTransform t;
    t.appendScale(DVector3D(1, 1, 1), DVector3D(0, 0, 0));
    DMatrix4x4 shift;
    shift.Translate(DVector3D(3, 4, 5));
    t.setMatrix(shift);
    t.transformOgl();
    gl->glGetDoublev(GL_MODELVIEW_MATRIX, m);
    EXPECT_EQ(m[12], 3.0);
    EXPECT_EQ(m[13], 4.0);
    EXPECT_EQ(m[14], 5.0);
    // The surface is declared after the context and so destroyed before it; the context lets go of
    // it first.
    context.doneCurrent();
}
