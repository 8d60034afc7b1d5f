#pragma once

// A GL test of the view library: a current compatibility context with a
// 32 x 32 framebuffer cleared to black, the shader programs linked with their
// global colours, and a 1-D colormap texture bound on unit 0 as the view
// binds it. The test skips itself without a context.

#include "common/CGLTestContext.h"

#include "framework/CPreferences.h"
#include "view/CDrawable.h"
#include "view/CShaderManager.h"
#include "view/CSurfaceShaderProgram.h"

#include <QOpenGLFunctions_2_1>

#include <gtest/gtest.h>

#include <memory>

class CViewGLTest : public ::testing::Test
{
public:
    // The normalised device coordinate of the centre of pixel column or row p.
    static float ndc(int p) { return (float(p) + 0.5f) / 16.0f - 1.0f; }

protected:
    void SetUp() override
    {
        m_pGL = std::make_unique<CGLTestContext>(32, 32);
        if (!m_pGL->isValid())
            GTEST_SKIP() << "no OpenGL compatibility context";
        ASSERT_TRUE(ShaderManager()->linkShaders());
        ShaderManager()->initGlobalData();
        QOpenGLFunctions_2_1* f = gl();
        f->glGenTextures(1, &m_nTexture);
        f->glActiveTexture(GL_TEXTURE0);
        f->glBindTexture(GL_TEXTURE_1D, m_nTexture);
        f->glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        f->glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        f->glTexParameteri(GL_TEXTURE_1D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        f->glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        f->glPointSize(1.0f);
        m_pGL->clear(Qt::black);
    }
    void TearDown() override
    {
        if (!m_pGL || !m_pGL->isValid())
            return;
        m_pGL->makeCurrent();
        gl()->glDeleteTextures(1, &m_nTexture);
        gl()->glUseProgram(0);
        m_pGL.reset();
    }

    QOpenGLFunctions_2_1* gl() const { return m_pGL->gl(); }

    // Binds the program of the kind with identity view, projection and normal matrices.
    CSurfaceShaderProgram* bindProgram(Shader_e kind)
    {
        CSurfaceShaderProgram* program = ShaderManager()->getSurfaceProgram(kind);
        if (!program || !program->bind())
            return nullptr;
        program->setViewMatrix(QMatrix4x4());
        program->setProjectionMatrix(QMatrix4x4());
        program->setNormalMatrix(QMatrix3x3(), true);
        return program;
    }

    // Binds the program of the kind set to draw plainly in one colour: no
    // selection, highlight, preview, light, threshold or colormap.
    CSurfaceShaderProgram* bindPlain(Shader_e kind, const QColor& color)
    {
        CSurfaceShaderProgram* program = bindProgram(kind);
        if (!program)
            return nullptr;
        program->setModelMatrix(QMatrix4x4());
        program->setSelected(0);
        program->setHighlighted(0);
        program->setIsPreview(0);
        program->setHighlightOutlineOnly(0);
        program->setEnableLight(0);
        program->setAlphaValue(1);
        program->clearThresholdMatrix();
        program->setColorMap(QVector3D(0, 0, 0));
        program->setConstColor(color);
        program->setAttributeValue(CSurfaceShaderProgram::Attribute_IsOutline, 0.0f);
        return program;
    }

    // Paints a drawable as the view does: prepares it when it asks, binds its
    // program with identity matrices and draws it.
    // The projection maps the scene to the framebuffer (identity: normalised device coordinates).
    // The depth test is on except in the on-top passes, as in the view.
    void paint(CDrawable& drawable, bool onTop = false, const QMatrix4x4& projection = QMatrix4x4())
    {
        if (onTop)
            gl()->glDisable(GL_DEPTH_TEST);
        else
            gl()->glEnable(GL_DEPTH_TEST);
        if (drawable.isDataRefresh() || (drawable.getVisible() && drawable.isPrepareArrays()))
            drawable.prepareArrays();
        if (CSurfaceShaderProgram* program = bindProgram(drawable.getShaderType())) {
            program->setProjectionMatrix(projection);
            drawable.Draw(onTop);
        }
        gl()->glFinish();
    }

    // The projection under which scene point (x, y) lands on the centre of pixel (x - 0.5, y - 0.5).
    static QMatrix4x4 pixelProjection()
    {
        QMatrix4x4 projection;
        projection.ortho(0.0f, 32.0f, 0.0f, 32.0f, -100.0f, 100.0f);
        return projection;
    }

    // Loads texels (red, green, blue per entry) into the bound colormap texture.
    void setTexture(const QVector<unsigned char>& rgb)
    {
        gl()->glTexImage1D(GL_TEXTURE_1D, 0, GL_RGB, rgb.size() / 3, 0, GL_RGB, GL_UNSIGNED_BYTE, rgb.constData());
    }

    // The colour of pixel (x, y) without alpha.
    QColor rgb(int x, int y)
    {
        QColor color = m_pGL->pixel(x, y);
        color.setAlpha(255);
        return color;
    }

    std::unique_ptr<CGLTestContext> m_pGL;
    GLuint m_nTexture = 0;
};

// A GL test run once with display lists and once with vertex-buffer models
// (the parameter is the "Basic.UseDisplayLists" preference).
class CDrawPathTest : public CViewGLTest, public ::testing::WithParamInterface<bool>
{
protected:
    void SetUp() override
    {
        m_bSavedDisplayLists = Preferences()->m_bUseDisplayLists;
        Preferences()->m_bUseDisplayLists = GetParam();
        CViewGLTest::SetUp();
    }
    void TearDown() override
    {
        CViewGLTest::TearDown();
        Preferences()->m_bUseDisplayLists = m_bSavedDisplayLists;
    }
    bool m_bSavedDisplayLists = true;
};

// Names the two instantiations of a path test.
inline std::string drawPathName(const ::testing::TestParamInfo<bool>& info)
{
    return info.param ? "DisplayLists" : "VertexBuffers";
}

// Instantiates a path test for both drawing paths.
#define INSTANTIATE_DRAW_PATHS(suite)                                                                                  \
    INSTANTIATE_TEST_SUITE_P(Paths, suite, ::testing::Values(true, false), drawPathName)
