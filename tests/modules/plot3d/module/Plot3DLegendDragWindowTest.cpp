// A block's legend dragged in the real main window: the picture on the screen
// after the release shows the legend where it is kept, also when the drag's
// moves came faster than the view drew them.

#include "modules/plot3d/CPlot3DWindowFixture.h"

#include "view/CAnnotationColormap.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"

#include <QCursor>
#include <QDockWidget>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

namespace
{
class CPlot3DLegendDragWindowTest : public CPlot3DWindowFixture
{
protected:
    COpenGLDrawer* drawer() const
    {
        return m_pWindow->getOglViewer(m_pWindow->getActiveViewIndex())->getOpenGLDrawer();
    }
    // What the screen shows of the view now, read from the window system (nothing is drawn for it).
    // Other test programs share the display: a window of theirs raised meanwhile is lowered again
    // by raising this one before the look.
    QImage shown() const
    {
        m_pWindow->raise();
        QTest::qWait(50);
        COpenGLDrawer* view = drawer();
        const QPoint corner = view->mapToGlobal(QPoint(0, 0));
        return view->screen()->grabWindow(0, corner.x(), corner.y(), view->width(), view->height()).toImage();
    }
    // A move of the held left button to the position, with a cursor already elsewhere: a newer
    // motion is pending, as in a quick drag.
    void moveAhead(const QPoint& position) const
    {
        COpenGLDrawer* view = drawer();
        QMouseEvent event(QEvent::MouseMove, position, view->mapToGlobal(position), Qt::NoButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    }
};

bool isWhite(const QColor& colour)
{
    return colour.red() > 245 && colour.green() > 245 && colour.blue() > 245;
}
} // namespace

TEST_F(CPlot3DLegendDragWindowTest, AQuickDragAndReleaseShowsTheLegendWhereItIsKept)
{
    if (!showColouredWindow())
        GTEST_SKIP() << "no display";
    // The floating docks leave the view uncovered on the screen.
    for (QDockWidget* dock : m_pWindow->findChildren<QDockWidget*>())
        dock->hide();
    COpenGLDrawer* view = drawer();
    // The cursor away from the view: what the view sees of it is no newer motion of the drag.
    QCursor::setPos(view->mapToGlobal(QPoint(-50, -50)));
    SelectableManager()->deselectAll(m_pWindow->getActiveViewId(), blocks().first()->getSimulationId());
    view->Redraw(true);
    QApplication::processEvents();
    const QRect before = legend()->m_ColorbarRect;
    ASSERT_FALSE(before.isEmpty());
    ASSERT_FALSE(isWhite(shown().pixelColor(before.center())));

    // Away from its place, inside the view, far enough that the two places do not meet.
    const QPoint grip = legend()->getRect().center();
    const QPoint delta(before.right() > view->width() / 2 ? -300 : 300,
                       before.bottom() > view->height() / 2 ? -200 : 200);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, grip);
    moveAhead(grip + delta / 2);
    moveAhead(grip + delta);
    ASSERT_EQ(legend()->getShownPosition(), legend()->getPosition());
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, grip + delta);

    // The legend's bar is shown at its new place and its old place is background again, once
    // the window system has the picture (a loaded machine may take a moment).
    const QPoint kept = before.center() + delta;
    QImage image;
    QTest::qWaitFor(
        [&] {
            image = shown();
            return !isWhite(image.pixelColor(kept)) && isWhite(image.pixelColor(before.center()));
        },
        3000);
    EXPECT_FALSE(isWhite(image.pixelColor(kept))) << image.pixelColor(kept).name().toStdString();
    EXPECT_TRUE(isWhite(image.pixelColor(before.center()))) << image.pixelColor(before.center()).name().toStdString();
    // As a fresh draw of the view shows it.
    EXPECT_EQ(legend()->m_ColorbarRect.center(), kept);
    const QImage drawn = view->grabFramebuffer();
    EXPECT_EQ(drawn.pixelColor(kept), image.pixelColor(kept));
    EXPECT_EQ(drawn.pixelColor(before.center()), image.pixelColor(before.center()));
}
