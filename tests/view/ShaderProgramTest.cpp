// The surface and vector programs: registration, last-sent caches, and what
// their stages draw, read back pixel by pixel.

#include "common/QtPrinters.h"
#include "view/CViewGLTest.h"

#include "view/CVectorShaderProgram.h"

#include <cmath>
#include <limits>

namespace
{
using ShaderProgramTest = CViewGLTest;

// A fresh program of the kind, linked in the current context (never registered: its kind is taken).
std::unique_ptr<CSurfaceShaderProgram> freshProgram(Shader_e kind)
{
    std::unique_ptr<CSurfaceShaderProgram> program;
    if (kind == Shader_Vector)
        program = std::make_unique<CVectorShaderProgram>();
    else
        program = std::make_unique<CSurfaceShaderProgram>();
    // The checks are EXPECT and not ASSERT because a fatal googletest assertion can only be used
    // in a function returning void. The program is left bound, so uniforms set by the caller go to
    // it, and the caller owns it.
    EXPECT_TRUE(program->linkShaders());
    EXPECT_TRUE(program->bind());
    return program;
}

QMatrix3x3 filled3(float value)
{
    QMatrix3x3 m;
    m.fill(value);
    return m;
}
} // namespace

TEST_F(ShaderProgramTest, EveryProgramLinksUnderItsKindAndASecondOfAKindIsIgnored)
{
    CShaderProgram* surface = ShaderManager()->getShaderProgram(Shader_Surface);
    CShaderProgram* vector = ShaderManager()->getShaderProgram(Shader_Vector);
    CSurfaceShaderProgram* lines = ShaderManager()->getSurfaceProgram(Shader_SurfaceLines);
    CSurfaceShaderProgram* flagged = ShaderManager()->getSurfaceProgram(Shader_SurfaceFlaggedLines);
    ASSERT_NE(surface, nullptr);
    ASSERT_NE(dynamic_cast<CVectorShaderProgram*>(vector), nullptr);
    ASSERT_NE(lines, nullptr);
    ASSERT_NE(flagged, nullptr);
    EXPECT_TRUE(surface->isLinked());
    EXPECT_TRUE(vector->isLinked());
    EXPECT_TRUE(lines->isLinked());
    EXPECT_TRUE(flagged->isLinked());
    // No program is registered under the value 5, and the lookup answers with null instead of
    // failing.
    EXPECT_EQ(ShaderManager()->getShaderProgram(Shader_e(5)), nullptr);

    {
        // The constructor of this second surface program runs while the kind is taken. The lookup
        // must still give the first one, both while the second lives and after its destructor has
        // run at the end of the block.
        CSurfaceShaderProgram second;
        EXPECT_EQ(ShaderManager()->getShaderProgram(Shader_Surface), surface);
    }
    // Destroying the ignored program leaves the registered one in place.
    EXPECT_EQ(ShaderManager()->getShaderProgram(Shader_Surface), surface);
    EXPECT_TRUE(ShaderManager()->linkShaders());

    // Every uniform of the table is found in one of the programs; the vector stage has no lighting,
    // the plain lines' outline flag is a uniform.
    auto* surfaceProgram = static_cast<CSurfaceShaderProgram*>(surface);
    // This cast is valid because the vector program derives from the surface program, so one set
    // of uniform names can be asked of both.
    auto* vectorProgram = static_cast<CSurfaceShaderProgram*>(vector);
    // A location of -1 is OpenGL's answer for a name that is not an active uniform. One program
    // having it is enough here; a name unknown to the surface, vector and plain line programs
    // alike fails and is printed.
    for (int u = 0; u < CSurfaceShaderProgram::UniformCount; ++u) {
        const auto uniform = CSurfaceShaderProgram::Uniform_e(u);
        EXPECT_TRUE(surfaceProgram->getUniformLocation(uniform) != -1 ||
                    vectorProgram->getUniformLocation(uniform) != -1 || lines->getUniformLocation(uniform) != -1)
            << CSurfaceShaderProgram::getUniformName(uniform);
    }
    EXPECT_EQ(vectorProgram->getUniformLocation(CSurfaceShaderProgram::Uniform_NormalMatrix), -1);
    EXPECT_NE(vectorProgram->getUniformLocation(CSurfaceShaderProgram::Uniform_VecSkip), -1);
    EXPECT_EQ(surfaceProgram->getUniformLocation(CSurfaceShaderProgram::Uniform_IsOutline), -1);
    EXPECT_NE(lines->getUniformLocation(CSurfaceShaderProgram::Uniform_IsOutline), -1);
    // The flagged lines read the flag of each vertex, the colours of the uniforms.
    EXPECT_EQ(flagged->getUniformLocation(CSurfaceShaderProgram::Uniform_IsOutline), -1);
    EXPECT_NE(flagged->getUniformLocation(CSurfaceShaderProgram::Uniform_OutlineColor), -1);
    EXPECT_EQ(flagged->getUniformLocation(CSurfaceShaderProgram::Uniform_ColorMap), -1);
}

TEST_F(ShaderProgramTest, AnUnchangedValueIsSentOnceAndASentinelFirstValueNotAtAll)
{
    auto program = freshProgram(Shader_Surface);
    // The first entry is 999999 and the others run from 2 to 16. A first call is skipped when the
    // value equals what the last-sent cache starts with, so a matrix that differs from it would be
    // sent and counted.
    const QMatrix4x4 sentinel(999999, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
    const QColor colorSentinel = CSurfaceShaderProgram::colorSentinel();
    EXPECT_FALSE(colorSentinel.isValid());
    EXPECT_EQ(colorSentinel.alpha(), 0);

    // First values equal to their sentinels: nothing is sent.
    program->setModelMatrix(sentinel);
    program->setViewMatrix(sentinel);
    program->setProjectionMatrix(sentinel);
    program->setNormalMatrix(filled3(999999), false);
    program->setThresholdMatrix(filled3(999999));
    program->setColorMap(QVector3D(999999, 999999, 999999));
    program->setConstColor(colorSentinel);
    // These setters share one signature taking a float, so the loop can call them through member
    // pointers with the same sentinel.
    for (auto setter : {&CSurfaceShaderProgram::setAlphaValue, &CSurfaceShaderProgram::setEnableLight,
                        &CSurfaceShaderProgram::setSelected, &CSurfaceShaderProgram::setHighlighted,
                        &CSurfaceShaderProgram::setIsPreview, &CSurfaceShaderProgram::setHighlightOutlineOnly})
        ((*program).*setter)(999999.0f);
    EXPECT_EQ(program->getSendCount(), 0);

    // Any other first value is sent; the same value again is not.
    QMatrix4x4 model;
    // The count goes from 0 to 1 with the model matrix, 2 with the colour, 3 with alpha and 4 with
    // the cleared threshold. Qt::red and QColor(255, 0, 0) are the same colour, so the second is
    // not sent. The first clear is sent because the cache still holds the sentinel matrix.
    model.translate(1, 2, 3);
    program->setModelMatrix(model);
    program->setModelMatrix(model);
    EXPECT_EQ(program->getSendCount(), 1);
    program->setConstColor(Qt::red);
    program->setConstColor(QColor(255, 0, 0));
    program->setAlphaValue(0.5f);
    program->setAlphaValue(0.5f);
    program->clearThresholdMatrix();
    program->clearThresholdMatrix();
    EXPECT_EQ(program->getSendCount(), 4);

    // A value that is not a number counts as changed every time.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN compares unequal even to itself, so the comparison with the last value never matches:
    // both calls are sent and the count goes from 4 to 6.
    program->setAlphaValue(nan);
    program->setAlphaValue(nan);
    EXPECT_EQ(program->getSendCount(), 6);
}

TEST_F(ShaderProgramTest, TheStoredNormalMatrixFollowsTheFlagWhetherOrNotItIsSent)
{
    // A QMatrix3x3 starts as the identity, so this is diag(2, 1, 1) and can be told apart from the
    // default.
    QMatrix3x3 scaled;
    scaled(0, 0) = 2.0f;

    // The vector program has no normal-matrix uniform: nothing is sent, the flag still stores.
    auto vector = freshProgram(Shader_Vector);
    vector->setNormalMatrix(scaled, true);
    EXPECT_EQ(vector->getNormalMatrix(), scaled);
    EXPECT_EQ(vector->getSendCount(), 0);

    auto surface = freshProgram(Shader_Surface);
    surface->setNormalMatrix(scaled, true);
    surface->setNormalMatrix(scaled, true);
    EXPECT_EQ(surface->getSendCount(), 1);
    // A drawable's own matrix leaves the stored one; updating sends the stored one again.
    surface->setNormalMatrix(QMatrix3x3(), false);
    // The identity just sent with the flag off was the second send, and the stored matrix is still
    // the scaled one. Updating then finds that the last value sent differs from the stored one and
    // makes the third send; a further update finds them equal and sends nothing.
    EXPECT_EQ(surface->getNormalMatrix(), scaled);
    surface->updateNormalMatrix();
    EXPECT_EQ(surface->getSendCount(), 3);
    surface->updateNormalMatrix();
    EXPECT_EQ(surface->getSendCount(), 3);
}

TEST_F(ShaderProgramTest, ValuesBeyondTheFiniteRangeTakeTheNanColourAndOthersTheColormap)
{
    CSurfaceShaderProgram* program = bindProgram(Shader_Surface);
    ASSERT_NE(program, nullptr);
    // Two texels of three bytes each: red is the first entry of the colormap, blue the last.
    setTexture({255, 0, 0, 0, 0, 255});
    program->setModelMatrix(QMatrix4x4());
    program->setSelected(0);
    program->setHighlighted(0);
    program->setIsPreview(0);
    program->setEnableLight(0);
    program->setAlphaValue(1);
    program->clearThresholdMatrix();
    program->setConstColor(Qt::white);
    // The vector holds (on, minimum, maximum). With the range 0 to 1e30, the value 0.999e30 maps
    // to 0.999 and takes the last entry, while 0 takes the first. A value of 1e30 would map to
    // exactly 1, yet it counts as not finite and takes the separate colour.
    program->setColorMap(QVector3D(1.0f, 0.0f, 1.0e30f));
    program->setAttributeValue(CSurfaceShaderProgram::Attribute_IsOutline, 0.0f);

    const struct
    {
        float value;
        QColor expected;
    } cases[] = {{1.0e30f, QColor(255, 102, 178)},
                 {-1.0e30f, QColor(255, 102, 178)},
                 {0.999e30f, QColor(0, 0, 255)},
                 {0.0f, QColor(255, 0, 0)}};
    gl()->glBegin(GL_POINTS);
    for (int n = 0; n < 4; ++n) {
        // The attribute has to be set before glVertex, which emits the point with the values
        // current at that moment. The points land on columns 2, 6, 10 and 14 of row 5.
        gl()->glVertexAttrib1f(CSurfaceShaderProgram::Attribute_Value, cases[n].value);
        gl()->glVertex3f(ndc(2 + 4 * n), ndc(5), 0.0f);
    }
    gl()->glEnd();
    for (int n = 0; n < 4; ++n)
        EXPECT_EQ(rgb(2 + 4 * n, 5), cases[n].expected) << "value " << cases[n].value;

    // Without the colormap the constant colour, and selection wins over it.
    program->setColorMap(QVector3D(0, 0, 0));
    // The constant colour is still white, so magenta can only come from the selection.
    program->setSelected(1);
    gl()->glBegin(GL_POINTS);
    gl()->glVertex3f(ndc(20), ndc(20), 0.0f);
    gl()->glEnd();
    EXPECT_EQ(rgb(20, 20), QColor(Qt::magenta));
    program->setSelected(0);
}

TEST_F(ShaderProgramTest, AThresholdColumnDiscardsOnlyWhenSwitchedOn)
{
    CSurfaceShaderProgram* program = bindProgram(Shader_Surface);
    ASSERT_NE(program, nullptr);
    program->setModelMatrix(QMatrix4x4());
    program->setSelected(0);
    program->setHighlighted(0);
    program->setIsPreview(0);
    program->setEnableLight(0);
    program->setColorMap(QVector3D(0, 0, 0));
    program->setConstColor(Qt::white);
    program->setAttributeValue(CSurfaceShaderProgram::Attribute_IsOutline, 0.0f);

    // Column 0 holds (on, minimum 5, maximum 6); the vertex's first threshold value is 0.
    for (float on : {0.0f, 1.0f}) {
        m_pGL->clear(Qt::black);
        QMatrix3x3 threshold;
        // Filling with zero removes the ones on the diagonal of the default identity, so columns 1
        // and 2 hold nothing but zeros and only column 0 can discard.
        threshold.fill(0.0f);
        threshold(0, 0) = on;
        threshold(1, 0) = 5.0f;
        threshold(2, 0) = 6.0f;
        program->setThresholdMatrix(threshold);
        gl()->glBegin(GL_POINTS);
        // The value 0 lies outside 5 to 6. With the switch at 1 the point is discarded and the
        // cleared black remains; with the switch at 0 the same limits are ignored and the point is
        // white.
        gl()->glVertexAttrib3f(CSurfaceShaderProgram::Attribute_Threshold, 0.0f, 0.0f, 0.0f);
        gl()->glVertex3f(ndc(8), ndc(8), 0.0f);
        gl()->glEnd();
        EXPECT_EQ(rgb(8, 8), on == 0.0f ? QColor(Qt::white) : QColor(Qt::black)) << "switch " << on;
    }
    program->clearThresholdMatrix();
}

TEST_F(ShaderProgramTest, ASkipOfOneKeepsTheArrowsOfEvenIndicesOnly)
{
    CSurfaceShaderProgram* program = bindProgram(Shader_Vector);
    ASSERT_NE(program, nullptr);
    program->setModelMatrix(QMatrix4x4());
    program->setSelected(0);
    program->setHighlighted(0);
    program->setIsPreview(0);
    program->setColorMap(QVector3D(0, 0, 0));
    program->clearThresholdMatrix();
    program->setConstColor(Qt::yellow);

    // Arrow bases (role 0) with i = 0 .. 3 along x and j = 0 .. 3 along y; -1 switches a test off.
    for (float skip : {0.0f, 1.0f}) {
        m_pGL->clear(Qt::black);
        // Uniforms cannot be changed between glBegin and glEnd, so the skip is set before the
        // block opens.
        program->setVecSkip(skip);
        gl()->glBegin(GL_POINTS);
        for (int i = -1; i < 4; ++i)
            for (int j = -1; j < 4; ++j) {
                // The third component is the role, 0 for a base. Indices from -1 to 3 place the
                // points on pixels 0, 4, 8, 12 and 16 in each direction.
                gl()->glVertexAttrib3f(CSurfaceShaderProgram::Attribute_IJ, float(i), float(j), 0.0f);
                gl()->glVertex3f(ndc(4 + 4 * i), ndc(4 + 4 * j), 0.0f);
            }
        gl()->glEnd();
        for (int i = -1; i < 4; ++i)
            for (int j = -1; j < 4; ++j) {
                // With a skip of 1, the indices -1, 0 and 2 pass in each direction, which keeps 9
                // of the 25 points. The test for negative indices is needed because -1 % 2 is -1
                // in C++, which would otherwise count as odd and drop the point.
                const bool kept = skip == 0.0f || ((i < 0 || i % 2 == 0) && (j < 0 || j % 2 == 0));
                EXPECT_EQ(rgb(4 + 4 * i, 4 + 4 * j), kept ? QColor(Qt::yellow) : QColor(Qt::black))
                    << "skip " << skip << " i " << i << " j " << j;
            }
    }
}

TEST_F(ShaderProgramTest, ACollapsedColourRangeIsAStepAtItsValueAndAReversedOneKeepsTheFormula)
{
    for (Shader_e kind : {Shader_Surface, Shader_Vector}) {
        m_pGL->clear(Qt::black);
        CSurfaceShaderProgram* program = bindPlain(kind, Qt::white);
        ASSERT_NE(program, nullptr);
        program->setVecSkip(0);
        program->setVecBodyScale(0);
        setTexture({255, 0, 0, 0, 0, 255});
        // Index (0, 0) with role 0 makes each point an arrow base for the vector program, so a
        // single vertex marks its own pixel.
        gl()->glVertexAttrib3f(CSurfaceShaderProgram::Attribute_IJ, 0.0f, 0.0f, 0.0f);
        const struct
        {
            QVector3D colorMap;
            float value;
            QColor expected;
        } cases[] = {
            // Minimum equal to maximum: a step, the value itself and above on the last entry,
            // below it on the first.
            {QVector3D(1, 0.5f, 0.5f), 0.5f, QColor(0, 0, 255)},
            {QVector3D(1, 0.5f, 0.5f), 9.0f, QColor(0, 0, 255)},
            {QVector3D(1, 0.5f, 0.5f), -7.0f, QColor(255, 0, 0)},
            // Equal only once sent as floats.
            {QVector3D(1, float(1.0 + 1e-12), float(1.0)), 0.0f, QColor(255, 0, 0)},
            {QVector3D(1, float(1.0 + 1e-12), float(1.0)), 2.0f, QColor(0, 0, 255)},
            // Reversed: (v - min) / (max - min) as for any range.
            {QVector3D(1, 1, 0), 0.9f, QColor(255, 0, 0)},
            {QVector3D(1, 1, 0), 0.1f, QColor(0, 0, 255)},
        };
        // Seven cases four pixels apart use columns 2 to 26, which stay inside the row and do not
        // touch each other. For the reversed range 1 to 0, the value 0.9 gives (0.9 - 1) / (0 - 1)
        // = 0.1, the red entry, and 0.1 gives 0.9, the blue one. The sum 1 + 1e-12 becomes exactly
        // 1 as a float, because the next float above 1 is about 1.2e-7 away.
        int x = 2;
        for (const auto& c : cases) {
            program->setColorMap(c.colorMap);
            gl()->glBegin(GL_POINTS);
            gl()->glVertexAttrib1f(CSurfaceShaderProgram::Attribute_Value, c.value);
            gl()->glVertex3f(ndc(x), ndc(6), 0.0f);
            gl()->glEnd();
            EXPECT_EQ(rgb(x, 6), c.expected) << "kind " << kind << " value " << c.value << " at " << x;
            x += 4;
        }
        program->setColorMap(QVector3D(0, 0, 0));
    }
}

TEST_F(ShaderProgramTest, AFaceAcrossACollapsedRangeShowsTheStepAtItsValueNotTheColoursBetween)
{
    CSurfaceShaderProgram* program = bindPlain(Shader_Surface, Qt::white);
    ASSERT_NE(program, nullptr);
    // Green sits between red and blue to expose a wrong step. If the colormap position were worked
    // out at the corners and interpolated, the band would run from 0 to 1 and pass through green.
    setTexture({255, 0, 0, 0, 255, 0, 0, 0, 255});
    // A band over the whole width, value 0 on its left edge and 1 on its right: the step at 0.25
    // lies between columns 7 (value 0.234) and 8 (0.266), not half way.
    program->setColorMap(QVector3D(1, 0.25f, 0.25f));
    gl()->glBegin(GL_QUADS);
    // Each corner is x, y and the value, not a z: the depth passed below is 0. The corners go
    // round the outline in order, so the quad does not cross itself.
    const float corners[4][3] = {
        {-1.0f, ndc(4), 0.0f}, {-1.0f, ndc(8), 0.0f}, {1.0f, ndc(8), 1.0f}, {1.0f, ndc(4), 1.0f}};
    for (const auto& corner : corners) {
        gl()->glVertexAttrib1f(CSurfaceShaderProgram::Attribute_Value, corner[2]);
        gl()->glVertex3f(corner[0], corner[1], 0.0f);
    }
    gl()->glEnd();
    // Row 6 lies inside the band between rows 4 and 8. The value at the centre of column x is (x +
    // 0.5) / 32, so columns 0 to 7 are below 0.25 and red, and the rest are above it and blue.
    for (int x = 0; x < 32; ++x)
        EXPECT_EQ(rgb(x, 6), x < 8 ? QColor(255, 0, 0) : QColor(0, 0, 255)) << "column " << x;
    program->setColorMap(QVector3D(0, 0, 0));
}

TEST_F(ShaderProgramTest, LightDependsOnTheNormalsDirectionNotOnTheScaleOfItsMatrix)
{
    CSurfaceShaderProgram* program = bindPlain(Shader_Surface, Qt::white);
    ASSERT_NE(program, nullptr);
    program->setEnableLight(1);
    // QMatrix4x4::normalMatrix() is the transposed inverse of the upper 3x3 part, so a scale of 2
    // gives factors of 1/2. The shader has to normalise the result, or the facing normal scaled by
    // 2 would be drawn darker than the unscaled one.
    const auto normalOf = [](const QVector3D& scale) {
        QMatrix4x4 placement;
        placement.scale(scale);
        return placement.normalMatrix();
    };
    // With this in x and z the normal has unit length and leans 45 degrees. Facing normals have d
    // = 1 and give 255. The uniformly scaled tilt keeps d = 0.707, so 0.85 * 0.707 + 0.15 = 0.751,
    // about 191 of 255. Scaling along x alone turns the normal towards z: d = 0.894 gives 0.910,
    // about 232.
    const float tilted = std::sqrt(0.5f);
    // Lit colour 0.85 d + 0.15 of white, d the eye normal's |z| at unit length.
    const struct
    {
        const char* placement;
        QMatrix3x3 normalMatrix;
        QVector3D normal;
        int expected;
    } cases[] = {
        {"none, facing", QMatrix3x3(), QVector3D(0, 0, 1), 255},
        {"scaled by 2, facing", normalOf(QVector3D(2, 2, 2)), QVector3D(0, 0, 1), 255},
        {"scaled by 0.25, facing", normalOf(QVector3D(0.25f, 0.25f, 0.25f)), QVector3D(0, 0, 1), 255},
        {"mirrored in z, facing", normalOf(QVector3D(1, 1, -1)), QVector3D(0, 0, 1), 255},
        // (1, 0, 1) / sqrt 2 through diag(1/2, 1, 1): d = 2 / sqrt 5.
        {"scaled by 2 along x, tilted", normalOf(QVector3D(2, 1, 1)), QVector3D(tilted, 0, tilted), 232},
        {"scaled by 2, tilted", normalOf(QVector3D(2, 2, 2)), QVector3D(tilted, 0, tilted), 191},
    };
    int x = 2;
    for (const auto& c : cases) {
        program->setNormalMatrix(c.normalMatrix, true);
        gl()->glBegin(GL_POINTS);
        gl()->glVertexAttrib3f(CSurfaceShaderProgram::Attribute_Normal, c.normal.x(), c.normal.y(), c.normal.z());
        gl()->glVertex3f(ndc(x), ndc(9), 0.0f);
        gl()->glEnd();
        const QColor drawn = rgb(x, 9);
        // The tolerance of 1 allows for rounding to eight bits: the uniformly scaled tilt comes to
        // about 191.5, which may be stored as 191 or 192.
        EXPECT_NEAR(drawn.red(), c.expected, 1) << c.placement;
        EXPECT_EQ(drawn.red(), drawn.blue()) << c.placement;
        x += 4;
    }
    // The identity is stored as well as sent, so a later updateNormalMatrix() does not bring back
    // the matrix of the last case.
    program->setNormalMatrix(QMatrix3x3(), true);
    program->setEnableLight(0);
}
