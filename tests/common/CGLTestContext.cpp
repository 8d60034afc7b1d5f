/*
 * Builds an offscreen OpenGL context with its own framebuffer object, then clears it and reads its
 * pixels back. The constructor works in stages and returns at the first one that fails, so
 * m_bValid turns true only after all of them succeeded. While it is false, clearing does nothing
 * and reading gives empty values. The GL calls act on whichever context is current, so a test with
 * two contexts must call makeCurrent on the right one before it draws or reads.
 */
#include "common/CGLTestContext.h"

#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFramebufferObject>
#include <QOpenGLFunctions_2_1>
#include <QSurfaceFormat>

#include <dlfcn.h>
#include <link.h>

namespace
{
// The program's surface format, without multisampling so that pixels read back exactly.
QSurfaceFormat testFormat()
{
    QSurfaceFormat format;
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setProfile(QSurfaceFormat::CompatibilityProfile);
    return format;
}

// On these platforms the constructor stops before it creates a surface or context, which leaves
// the object invalid.
bool platformHasOpenGL()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}
// Mesa unloads its driver when the display closes, and what the driver's globals still held
// then shows as leaked at exit; the driver stays loaded instead.
void keepDriverLoaded()
{
    QList<QByteArray> drivers;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            const QByteArray path(info->dlpi_name);
            if (path.endsWith("_dri.so"))
                static_cast<QList<QByteArray>*>(data)->append(path);
            // Zero continues the walk to the next loaded library; another value would end it.
            return 0;
        },
        &drivers);
    // RTLD_NOLOAD only finds a library that is already loaded, and RTLD_NODELETE marks it to stay
    // in memory after later closes.
    for (const QByteArray& path : drivers)
        dlopen(path.constData(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}
} // namespace

CGLTestContext::CGLTestContext(int width, int height, CGLTestContext* share) : m_nWidth(width), m_nHeight(height)
{
    if (!platformHasOpenGL())
        return;
    m_pSurface = std::make_unique<QOffscreenSurface>();
    m_pSurface->setFormat(testFormat());
    m_pSurface->create();
    m_pContext = std::make_unique<QOpenGLContext>();
    m_pContext->setFormat(testFormat());
    // Like the program's views, contexts share with the application's share context unless told otherwise.
    QOpenGLContext* shareContext = share ? share->context() : QOpenGLContext::globalShareContext();
    // The share context must be set before create(), which is what applies it.
    if (shareContext && shareContext->isValid())
        m_pContext->setShareContext(shareContext);
    // An OpenGL ES context is refused because it lacks the fixed-function calls that the tests
    // use.
    if (!m_pSurface->isValid() || !m_pContext->create() || m_pContext->isOpenGLES() ||
        !m_pContext->makeCurrent(m_pSurface.get()))
        return;
    m_pFunctions = m_pContext->versionFunctions<QOpenGLFunctions_2_1>();
    if (!m_pFunctions || !m_pFunctions->initializeOpenGLFunctions())
        return;
    QOpenGLFramebufferObjectFormat fboFormat;
    // A framebuffer object has only colour by default, so depth tests would have no effect without
    // this attachment.
    fboFormat.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
    m_pFramebuffer = std::make_unique<QOpenGLFramebufferObject>(width, height, fboFormat);
    if (!m_pFramebuffer->isValid() || !m_pFramebuffer->bind())
        return;
    m_pFunctions->glViewport(0, 0, width, height);
    keepDriverLoaded();
    m_bValid = true;
}

CGLTestContext::~CGLTestContext()
{
    // The framebuffer's GL objects can be deleted only with a context current, so it goes here,
    // before the members holding the context and surface are destroyed.
    if (m_pContext && m_pSurface && m_pContext->makeCurrent(m_pSurface.get())) {
        m_pFramebuffer.reset();
        m_pContext->doneCurrent();
    }
}

void CGLTestContext::makeCurrent()
{
    if (!m_pContext || !m_pContext->makeCurrent(m_pSurface.get()))
        return;
    // Binding again sends drawing back to this framebuffer even if another one was bound in the
    // meantime.
    if (m_pFramebuffer)
        m_pFramebuffer->bind();
    if (m_pFunctions)
        m_pFunctions->glViewport(0, 0, m_nWidth, m_nHeight);
}

void CGLTestContext::doneCurrent()
{
    if (m_pContext)
        m_pContext->doneCurrent();
}

void CGLTestContext::clear(const QColor& color)
{
    if (!m_bValid)
        return;
    m_pFunctions->glClearColor(float(color.redF()), float(color.greenF()), float(color.blueF()), float(color.alphaF()));
    m_pFunctions->glClearDepth(1.0);
    m_pFunctions->glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

QColor CGLTestContext::pixel(int x, int y)
{
    if (!m_bValid)
        return QColor();
    unsigned char rgba[4] = {0, 0, 0, 0};
    m_pFunctions->glFinish();
    m_pFunctions->glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return QColor(rgba[0], rgba[1], rgba[2], rgba[3]);
}

QImage CGLTestContext::image()
{
    return m_bValid ? m_pFramebuffer->toImage() : QImage();
}

int CGLTestContext::countPixels(const QColor& color)
{
    // An invalid context gives a null image of height 0, so the count is then 0.
    const QImage picture = image();
    int count = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) & 0xffffff) == (color.rgb() & 0xffffff))
                ++count;
    return count;
}
