// Off-screen images of the view widget, and the picture of its screen.

#include "view/COpenGLDrawer.h"

#include "framework/CPreferences.h"
#include "view/ImmediateMode.h"

#include <QOpenGLFramebufferObject>
#include <QOpenGLPaintDevice>

#include <cmath>

// Paints the view into an off-screen frame buffer at a scaled size. It borrows the live view for
// this: size, window, view matrix and drawing scale are changed, then put back after painting.
// Failure gives a null image, so callers must test for it.
QImage COpenGLDrawer::createImage(double scale, qint64 background, bool axes, bool annotations, bool scaling)
{
    if (!std::isfinite(scale) || scale <= 0.0)
        return QImage();
    // A widget never shown gets its context here.
    if (!ensureGL())
        return QImage();
    makeCurrent();

    m_imageBackground = Preferences()->m_BackgroundBrush;
    if (background == 1)
        m_imageBackground = QBrush(Preferences()->getBackgroundColor(3), Qt::SolidPattern);
    else if (background == 2)
        m_imageBackground = QBrush(QColor(0, 0, 0, 0), Qt::SolidPattern);
    m_bImageAxes = axes;
    m_bImageAnnotations = annotations;
    m_bImageScaling = scaling;

    // Kept as doubles until the limits are checked, so a huge scale cannot overflow the conversion
    // to int. Parts of a pixel are dropped: 801 * 0.5 gives 400.
    const double scaledWidth = std::floor(width() * scale);
    const double scaledHeight = std::floor(height() * scale);
    GLint renderbufferLimit = 0;
    GLint textureLimit = 0;
    GLint viewportLimit[2] = {0, 0};
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &renderbufferLimit);
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &textureLimit);
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewportLimit);
    const double limit = double(qMin(renderbufferLimit, textureLimit));
    if (scaledWidth < 1.0 || scaledHeight < 1.0 || scaledWidth > limit || scaledHeight > limit ||
        scaledWidth > viewportLimit[0] || scaledHeight > viewportLimit[1])
        return QImage();
    const QSize imageSize{int(scaledWidth), int(scaledHeight)};

    // The frame buffer is kept and used again while the image size stays the same.
    if (!m_pImageFramebuffer || imageSize != m_imageSize) {
        QOpenGLFramebufferObject::bindDefault();
        // The old buffer goes before the new one is made, so the two never take up memory
        // together.
        m_pImageFramebuffer.reset();
        m_imageSize = QSize(0, 0);
        QOpenGLFramebufferObjectFormat format;
        format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
        format.setSamples(3);
        auto framebuffer = std::make_unique<QOpenGLFramebufferObject>(imageSize, format);
        // An incomplete frame buffer would give a blank picture.
        if (!framebuffer->isValid())
            return QImage();
        m_pImageFramebuffer = std::move(framebuffer);
        m_imageSize = imageSize;
    }

    const SCamera camera = getCamera();
    // The camera record holds only centre and size; edges recomputed from those could differ by
    // rounding, so they are saved themselves.
    const double left = m_dLeft, right = m_dRight, top = m_dTop, bottom = m_dBottom;
    const qint64 viewportWidth = m_nViewportWidth, viewportHeight = m_nViewportHeight;
    // The preferences are shared with other views, so this scale must be back at 1.0 before
    // anything else paints.
    Preferences()->m_dDrawingScale = scale;
    if (QOpenGLFunctions_2_1* gl = legacyGL())
        gl->glPointSize(float(double(Preferences()->m_nPointSize) * scale));

    m_bImageMode = true;
    m_nViewportWidth = imageSize.width();
    m_nViewportHeight = imageSize.height();
    setCamera(camera, -1);
    m_pImageFramebuffer->bind();
    glViewport(0, 0, imageSize.width(), imageSize.height());
    glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    glClear(GL_DEPTH_BUFFER_BIT | GL_COLOR_BUFFER_BIT);
    {
        QOpenGLPaintDevice device(imageSize);
        paintView(&device, imageSize);
    }
    // Read while the frame buffer still exists at this size; true flips the rows, since GL stores
    // the bottom one first.
    QImage image = m_pImageFramebuffer->toImage(true);

    m_bImageMode = false;
    Preferences()->m_dDrawingScale = 1.0;
    if (QOpenGLFunctions_2_1* gl = legacyGL())
        gl->glPointSize(float(Preferences()->m_nPointSize));
    m_pImageFramebuffer->release();
    m_nViewportWidth = viewportWidth;
    m_nViewportHeight = viewportHeight;
    // The window comes back exactly as it was.
    m_dLeft = left;
    m_dRight = right;
    m_dTop = top;
    m_dBottom = bottom;
    m_viewMatrix = camera.m_viewMatrix;
    updateProjection();
    doneCurrent();

    if (image.size() != imageSize)
        return QImage();
    return image.format() == QImage::Format_ARGB32_Premultiplied
               ? image
               : image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// Paints a new frame rather than returning the last one, then copies it out of m_pFrame. A widget
// without area, a missing context or a failed paint gives a null image.
QImage COpenGLDrawer::grabFramebuffer()
{
    if (width() <= 0 || height() <= 0 || !ensureGL())
        return QImage();
    makeCurrent();
    if (!paintFrame())
        return QImage();
    // The window shows no transparency.
    const QImage image = m_pFrame->toImage(true).convertToFormat(QImage::Format_RGB32);
    doneCurrent();
    return image;
}
