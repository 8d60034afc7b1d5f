// Vertex-buffer models: buffer and attribute tables, index-set drawing, a
// replaced context and deletion without a current context.

#include "common/QtPrinters.h"
#include "view/CViewGLTest.h"

#include "view/CSurfaceRawModel.h"

#include <QOpenGLContext>

namespace
{
using RawModelTest = CViewGLTest;

// Four points on the diagonal pixels 4, 12, 20 and 28.
QVector<DVector3D> diagonal()
{
    QVector<DVector3D> points;
    for (int p : {4, 12, 20, 28})
        points.append(DVector3D(CViewGLTest::ndc(p), CViewGLTest::ndc(p), 0.0));
    return points;
}

// Each vertex is three doubles of 8 bytes, which gives the 24 passed as its size. The vertex count
// and the data flag are set by hand after the upload.
void upload(CSurfaceRawModel& model, const QVector<DVector3D>& points)
{
    model.setVertexData(CSurfaceShaderProgram::Attribute_Position, 3, 24, points.size(), points.constData(), GL_DOUBLE,
                        GL_STATIC_DRAW);
    model.m_nVertexCount = points.size();
    model.m_bHasData = true;
}
} // namespace

TEST_F(RawModelTest, AnAttributeUploadedTwiceKeepsOneEntryAndItsBuffer)
{
    CSurfaceRawModel model;
    EXPECT_TRUE(model.IsReCreate());
    const QVector<DVector3D> points = diagonal();
    upload(model, points);
    EXPECT_FALSE(model.IsReCreate());
    // Slot 5 is the last of the six slots, 0 to 5, that the table counts once the positions are
    // uploaded. A name other than 0 shows that a buffer was generated.
    const unsigned buffer = model.getBuffer(5);
    EXPECT_NE(buffer, 0u);
    // A repeat that generated a new buffer would change the name in slot 5, and one that simply
    // appended would list the attribute twice.
    upload(model, points);
    EXPECT_EQ(model.getAttributeList(), QVector<int>{CSurfaceShaderProgram::Attribute_Position});
    EXPECT_EQ(model.getBuffer(5), buffer);
    EXPECT_EQ(model.getBufferSlotCount(), 6);

    // Slot -1 uploads nothing and leaves the tables alone.
    model.setVertexData(-1, 3, 24, points.size(), points.constData(), GL_DOUBLE, GL_STATIC_DRAW);
    EXPECT_EQ(model.getAttributeList().size(), 1);
    EXPECT_EQ(model.getBufferSlotCount(), 6);

    model.CleanVBO();
    EXPECT_EQ(model.getBufferSlotCount(), 0);
    EXPECT_TRUE(model.getAttributeList().isEmpty());
    EXPECT_EQ(model.m_nVertexCount, 0);
}

TEST_F(RawModelTest, PointsOfAnIndexSetDrawTheCountOfThatSet)
{
    CSurfaceShaderProgram* program = bindPlain(Shader_Surface, Qt::white);
    ASSERT_NE(program, nullptr);
    CSurfaceRawModel model;
    upload(model, diagonal());
    model.setIndices({0, 1, 2, 3}, SurfaceIndices_Wireframe);
    model.setIndices({3, 0}, SurfaceIndices_Outline);
    model.m_nWireframeCount = 4;
    // The outline list holds two indices but its count is 1, so the draw has to go by the count.
    // Going by the list's size would also light point 0 at pixel 4 and give two white pixels.
    model.m_nOutlineCount = 1;

    for (const auto set : {SurfaceIndices_Outline, SurfaceIndices_Wireframe}) {
        m_pGL->clear(Qt::black);
        model.Prepare();
        model.drawPoints(set);
        model.Finish();
        EXPECT_EQ(m_pGL->countPixels(Qt::white), set == SurfaceIndices_Outline ? 1 : 4);
    }
    // The outline set's one index is the last point.
    m_pGL->clear(Qt::black);
    model.Prepare();
    model.drawPoints(SurfaceIndices_Outline);
    model.Finish();
    EXPECT_EQ(rgb(28, 28), QColor(Qt::white));
    EXPECT_EQ(rgb(4, 4), QColor(Qt::black));
}

TEST_F(RawModelTest, AReplacedContextRebuildsOnlyTheVertexArrayAndReusesTheBuffers)
{
    auto other = std::make_unique<CGLTestContext>(32, 32);
    ASSERT_TRUE(other->isValid());
    CSurfaceRawModel model;
    upload(model, diagonal());
    const unsigned buffer = model.getBuffer(5);
    EXPECT_FALSE(model.IsReCreate());

    // The view's context goes: the vertex array object with it, the shared buffers stay. The
    // drawable uploads again, into the same buffer, as it does when the model asks to be re-created.
    other.reset();
    m_pGL->makeCurrent();
    // The first upload set m_bHasData and this test does not reset it, so the lost vertex array is
    // what makes the model ask for a new upload.
    EXPECT_TRUE(model.IsReCreate());
    upload(model, diagonal());
    EXPECT_FALSE(model.IsReCreate());
    ASSERT_NE(bindPlain(Shader_Surface, Qt::white), nullptr);
    m_pGL->clear(Qt::black);
    model.Prepare();
    model.DrawArrays(GL_POINTS);
    model.Finish();
    EXPECT_EQ(model.getBuffer(5), buffer);
    EXPECT_EQ(m_pGL->countPixels(Qt::white), 4);
}

TEST_F(RawModelTest, DestroyingAModelWithoutACurrentContextStillDeletesItsBuffers)
{
    // Declared outside the inner block because the buffer's name is needed after the model is
    // gone.
    unsigned buffer = 0;
    {
        CSurfaceRawModel model;
        upload(model, diagonal());
        buffer = model.getBuffer(5);
        EXPECT_TRUE(gl()->glIsBuffer(buffer));
        // The context is released before the block ends, so the model's destructor runs with none
        // current.
        m_pGL->doneCurrent();
        ASSERT_EQ(QOpenGLContext::currentContext(), nullptr);
    }
    EXPECT_EQ(QOpenGLContext::currentContext(), nullptr);
    // glIsBuffer needs a current context, so it is made current again, but not before checking
    // that the destructor left none behind.
    m_pGL->makeCurrent();
    EXPECT_FALSE(gl()->glIsBuffer(buffer));
}
