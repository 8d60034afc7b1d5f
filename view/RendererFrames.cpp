#include "view/RendererFrames.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions>

#include <memory>

namespace
{
// The side of the cleared frame: a clear of it takes the renderer long enough that the next one
// mostly finds it still drawing.
constexpr int g_nClearedSide = 1024;
// Several times the passes the renderer draws at once; each pass a clear reached last keeps the
// clear's tiles until it is taken again.
constexpr int g_nClears = 32;

// The cleared frame, one for the context's life: the passes the clears took hold it until they
// are taken again, so a frame of each release's own would be kept once for each.
struct SClearedFrame
{
    QOpenGLContext* context = nullptr;
    std::unique_ptr<QOpenGLFramebufferObject> frame;
};
// Never destroyed at exit: the frame goes with forgetRendererFrames while its context lives,
// which may be after static objects are gone (an application object kept in one).
SClearedFrame& clearedFrame()
{
    static SClearedFrame* cleared = new SClearedFrame;
    return *cleared;
}

// Makes the context current: on its surface when it is current, else on the offscreen surface
// made for it; true when it is.
bool makeCurrent(QOpenGLContext* context, std::unique_ptr<QOffscreenSurface>& offscreen)
{
    if (QOpenGLContext::currentContext() == context)
        return true;
    offscreen = std::make_unique<QOffscreenSurface>();
    offscreen->setFormat(context->format());
    offscreen->create();
    return offscreen->isValid() && context->makeCurrent(offscreen.get());
}

// Makes the context that was current current again after makeCurrent above.
void restoreCurrent(QOpenGLContext* context, const std::unique_ptr<QOffscreenSurface>& offscreen,
                    QOpenGLContext* previous, QSurface* previousSurface)
{
    if (!offscreen)
        return;
    if (previous)
        previous->makeCurrent(previousSurface);
    else
        context->doneCurrent();
}
} // namespace

void releaseRendererFrames(QOpenGLContext* context)
{
    if (!context)
        return;
    QOpenGLContext* previous = QOpenGLContext::currentContext();
    QSurface* previousSurface = previous ? previous->surface() : nullptr;
    std::unique_ptr<QOffscreenSurface> offscreen;
    SClearedFrame& cleared = clearedFrame();
    if (!makeCurrent(context, offscreen) || (cleared.frame && cleared.context != context)) {
        restoreCurrent(context, offscreen, previous, previousSurface);
        return;
    }
    QOpenGLFunctions* gl = context->functions();
    GLint framebuffer = 0;
    gl->glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    const GLboolean scissor = gl->glIsEnabled(GL_SCISSOR_TEST);
    GLboolean mask[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
    gl->glGetBooleanv(GL_COLOR_WRITEMASK, mask);
    // Made after the binding is read: the frame's making binds another.
    if (!cleared.frame) {
        cleared.context = context;
        cleared.frame = std::make_unique<QOpenGLFramebufferObject>(g_nClearedSide, g_nClearedSide);
    }
    if (cleared.frame->isValid() && cleared.frame->bind()) {
        gl->glDisable(GL_SCISSOR_TEST);
        gl->glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        for (int clear = 0; clear < g_nClears; ++clear) {
            gl->glClear(GL_COLOR_BUFFER_BIT);
            gl->glFlush();
        }
        gl->glColorMask(mask[0], mask[1], mask[2], mask[3]);
        if (scissor)
            gl->glEnable(GL_SCISSOR_TEST);
        // The toolkit's note of the bound frame goes back to the default one with it.
        cleared.frame->release();
    }
    if (GLuint(framebuffer) != context->defaultFramebufferObject())
        gl->glBindFramebuffer(GL_FRAMEBUFFER, GLuint(framebuffer));
    restoreCurrent(context, offscreen, previous, previousSurface);
}

void forgetRendererFrames(QOpenGLContext* context)
{
    SClearedFrame& cleared = clearedFrame();
    if (!context || cleared.context != context || !cleared.frame)
        return;
    QOpenGLContext* previous = QOpenGLContext::currentContext();
    QSurface* previousSurface = previous ? previous->surface() : nullptr;
    std::unique_ptr<QOffscreenSurface> offscreen;
    if (makeCurrent(context, offscreen))
        cleared.frame.reset();
    restoreCurrent(context, offscreen, previous, previousSurface);
}
