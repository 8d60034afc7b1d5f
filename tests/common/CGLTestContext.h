#pragma once

#include <QColor>
#include <QImage>

#include <memory>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLFramebufferObject;
class QOpenGLFunctions_2_1;

// An OpenGL compatibility-profile context (the format the program asks for)
// current on an offscreen surface, drawing into a framebuffer object of the
// given size with a depth buffer, for tests that draw and read pixels back.
// Without a display or a desktop GL the context is not valid: such tests
// skip themselves with GL_TEST_REQUIRE.
class CGLTestContext
{
public:
    // A new context sharing its objects with share, else with the application's
    // share context (as every view of the program does), made current.
    explicit CGLTestContext(int width = 32, int height = 32, CGLTestContext* share = nullptr);
    ~CGLTestContext();
    CGLTestContext(const CGLTestContext&) = delete;
    CGLTestContext& operator=(const CGLTestContext&) = delete;

    // Whether the context, its fixed-function entry points and the framebuffer exist.
    bool isValid() const { return m_bValid; }
    // Makes the context current with its framebuffer bound.
    void makeCurrent();
    // Releases the context.
    void doneCurrent();
    // Clears colour and depth to the colour (alpha 1 unless given).
    void clear(const QColor& color = Qt::black);
    // The pixel at (x, y), origin at the bottom left as OpenGL counts; waits for drawing to finish.
    QColor pixel(int x, int y);
    // The whole framebuffer, top row first.
    QImage image();
    // Number of pixels of exactly this colour (alpha ignored).
    int countPixels(const QColor& color);

    QOpenGLContext* context() const { return m_pContext.get(); }
    // The fixed-function entry points of the context.
    QOpenGLFunctions_2_1* gl() const { return m_pFunctions; }
    int width() const { return m_nWidth; }
    int height() const { return m_nHeight; }

private:
    int m_nWidth;
    int m_nHeight;
    bool m_bValid = false;
    std::unique_ptr<QOffscreenSurface> m_pSurface;
    std::unique_ptr<QOpenGLContext> m_pContext;
    std::unique_ptr<QOpenGLFramebufferObject> m_pFramebuffer;
    QOpenGLFunctions_2_1* m_pFunctions = nullptr;
};

// Skips the running test when the context could not be made.
#define GL_TEST_REQUIRE(context)                                                                                       \
    if (!(context).isValid())                                                                                          \
    GTEST_SKIP() << "no OpenGL compatibility context"
