// Pictures of the view area: one 3-D pane, the expanded pane or the whole
// pane layout composed from off-screen renderings, and the RGB frames of a
// video taken from them.

#include "ui/window/CMainWindow.h"

#include "ui/window/IAnalyzeItemViewer.h"
#include "view/COpenGLDrawer.h"

#include <QPainter>
#include <QSplitter>

#include <cstring>

namespace
{
// The widget an analysis pane's item is drawn in, without the pane's headline; null while it shows none.
QWidget* analysisItemWidget(IAnalyzeItemViewer* pane)
{
    return pane->getAnalyzeItemWidget();
}

// The widget's top-left corner relative to the root, through its parents; false
// when the root is not among them.
bool offsetInRoot(const QWidget* widget, const QWidget* root, QPoint* offset)
{
    QPoint position(0, 0);
    for (const QWidget* w = widget; w; w = w->parentWidget())
    {
        if (w == root)
        {
            *offset = position;
            return true;
        }
        position += w->pos();
    }
    return false;
}

// The widget alone with its children, into an image whose device pixel ratio scales it.
void renderWidget(QWidget* widget, QImage* image, double ratio)
{
    image->setDevicePixelRatio(ratio);
    widget->render(image, QPoint(), QRegion(), QWidget::DrawChildren);
    image->setDevicePixelRatio(1.0);
}
} // namespace

bool CMainWindow::screenshotSource(bool activeViewOnly, COglViewer** pane, QWidget** item) const
{
    *pane = nullptr;
    *item = nullptr;
    for (COglViewer* viewer : m_pOglViewerList)
    {
        if (viewer->getExpanded())
        {
            *pane = viewer;
            return true;
        }
    }
    for (IAnalyzeItemViewer* viewer : m_pItemViewerList)
    {
        QWidget* widget = viewer->getExpanded() ? analysisItemWidget(viewer) : nullptr;
        if (widget && widget->width() > 0)
        {
            *item = widget;
            return true;
        }
    }
    if (activeViewOnly)
    {
        *pane = getOglViewer(m_nActiveViewIndex);
        return *pane != nullptr;
    }
    return true;
}

QSize CMainWindow::getScreenshotSize(bool activeViewOnly) const
{
    COglViewer* pane = nullptr;
    QWidget* item = nullptr;
    if (!screenshotSource(activeViewOnly, &pane, &item))
        return QSize();
    // A pane's picture is its view's, below the headline.
    if (pane)
        return pane->getOpenGLDrawer()->size();
    if (item)
        return item->size();
    return m_pRootSplitter ? m_pRootSplitter->size() : QSize();
}

QImage CMainWindow::saveScreenshotToImage(qint64 width, qint64 height, qint64 background, bool axes,
                                          bool annotations, bool scaling, bool activeViewOnly)
{
    if (width <= 0 || height <= 0)
        return QImage();
    COglViewer* pane = nullptr;
    QWidget* item = nullptr;
    if (!screenshotSource(activeViewOnly, &pane, &item))
        return QImage();
    if (pane)
    {
        // The requested width is the view's, so that a stated size is the size saved.
        COpenGLDrawer* view = pane->getOpenGLDrawer();
        if (view->width() <= 0)
            return QImage();
        return view->createImage(double(width) / view->width(), background, axes, annotations, scaling);
    }
    if (item)
    {
        QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        renderWidget(item, &image, double(width) / item->width());
        return image;
    }

    QImage image(int(width), int(height), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (!m_pRootSplitter || m_pRootSplitter->width() <= 0)
        return image;
    const double scale = double(width) / m_pRootSplitter->width();
    // The layout is drawn at the picture's scale, so that its handles and headlines
    // lie where the scaled views leave room for them.
    image.setDevicePixelRatio(scale);
    m_pRootSplitter->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    image.setDevicePixelRatio(1.0);
    QPainter painter(&image);
    // Drawn pixels replace the layout's, transparency included.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    for (COglViewer* viewer : qAsConst(m_pOglViewerList))
    {
        // The view is placed where its widget lies, below the pane's headline.
        QPoint offset;
        COpenGLDrawer* view = viewer->getOpenGLDrawer();
        if (!offsetInRoot(view, m_pRootSplitter, &offset))
            continue;
        const QImage picture = view->createImage(scale, background, axes, annotations, scaling);
        painter.drawImage(QPoint(int(offset.x() * scale), int(offset.y() * scale)), picture);
    }
    for (IAnalyzeItemViewer* pane : qAsConst(m_pItemViewerList))
    {
        QWidget* item = analysisItemWidget(pane);
        QPoint offset;
        if (!item || !offsetInRoot(item, m_pRootSplitter, &offset))
            continue;
        QImage picture(int(item->width() * scale), int(item->height() * scale), QImage::Format_ARGB32_Premultiplied);
        if (picture.isNull())
            continue;
        picture.fill(Qt::transparent);
        renderWidget(item, &picture, scale);
        painter.drawImage(QRect(QPoint(int(offset.x() * scale), int(offset.y() * scale)), picture.size()), picture,
                          picture.rect());
    }
    return image;
}

QSize CMainWindow::saveScreenshotToBuffer(unsigned char* buffer, unsigned long length, qint64 width, qint64 height,
                                          qint64 background, bool axes, bool annotations, bool scaling,
                                          bool activeViewOnly)
{
    const QImage picture =
        saveScreenshotToImage(width, height, background, axes, annotations, scaling, activeViewOnly);
    const QSize size = picture.size();
    const quint64 rowBytes = quint64(size.width()) * 3;
    // A picture larger than the buffer (a single view keeps its own aspect) is not copied at all.
    if (!buffer || length == 0 || picture.isNull() || rowBytes * quint64(size.height()) > quint64(length))
        return size;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    for (int y = 0; y < rgb.height(); ++y)
        std::memcpy(buffer + quint64(y) * rowBytes, rgb.constScanLine(y), rowBytes);
    return size;
}
