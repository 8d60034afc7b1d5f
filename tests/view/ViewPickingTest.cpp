// Picking in the view widget: the pick square, the point under the mouse,
// hover candidates, click and box selection, picked points and double clicks.

#include "view/CViewWidgetTest.h"

#include "common/QtPrinters.h"
#include "view/CLineDrawable.h"

#include <QSignalSpy>

using ViewPickingTest = CViewWidgetTest;

TEST_F(ViewPickingTest, ThePickSquareReachesSelectionAreaPixelsAroundTheMouse)
{
    if (!showView(400, 400))
        GTEST_SKIP() << "no OpenGL context";
    m_pView->SlotMode(MouseModePickPoint);
    // The point lies inside pixel (200, 199): eye units are 0.01 per pixel.
    addPoint(DVector3D(0.005, 0.005, 0), "zone 1");
    struct SCase
    {
        qint64 area;
        QPoint mouse;
        bool found;
    };
    // Pixel x maps to the eye coordinate of its left edge: the point sits at (200.5, 199.5).
    const SCase cases[] = {{4, {204, 199}, true},  {4, {205, 199}, false}, {4, {197, 196}, true},
                           {4, {195, 199}, false}, {4, {200, 204}, false}, {1, {201, 199}, true},
                           {1, {202, 199}, false}, {0, {200, 199}, false}};
    for (const SCase& c : cases) {
        Preferences()->m_nSelectionArea = c.area;
        move(c.mouse);
        EXPECT_EQ(m_pView->isPointFound(), c.found) << c.area << " " << c.mouse.x() << " " << c.mouse.y();
    }
    Preferences()->m_nSelectionArea = 4;
    move(QPoint(200, 199));
    // The hover form puts five blanks before the point's name (empty here).
    EXPECT_EQ(m_Window.m_Calls.last(), QString("status zone 1 XYZ: (0.005, 0.005, 0)     "));
    EXPECT_EQ(m_pView->cursor().hotSpot(), QPoint(9, 9)); // the point cursor
    move(QPoint(10, 10));
    EXPECT_FALSE(m_pView->isPointFound());
    EXPECT_EQ(m_pView->cursor().hotSpot(), QPoint(8, 7)); // the search cursor
    EXPECT_EQ(m_Window.m_Calls.last(), QString("status "));
}

TEST_F(ViewPickingTest, TheItemNearestTheEyeWinsAndTheManagerOrderBreaksTies)
{
    if (!showView(400, 400))
        GTEST_SKIP() << "no OpenGL context";
    CTestSelectable* behind = addPoint(DVector3D(0, 0, -1), "behind");
    CTestSelectable* front = addPoint(DVector3D(0, 0, 1), "in front");
    CTestSelectable* twin = addPoint(DVector3D(0, 0, 1), "twin");
    move(pixelOf(0, 0), Qt::NoButton, Qt::NoModifier, true);
    EXPECT_EQ(m_pView->getM_sSelectableStatusUnder(), QString("in front "));
    // The hover candidates come nearest first, equals in the manager's order.
    EXPECT_EQ(m_pView->getHoverCandidates(), (QVector<ISelectable*>{front, twin, behind}));
    EXPECT_TRUE(front->m_bHighlighted);
    EXPECT_FALSE(behind->m_bHighlighted || twin->m_bHighlighted);
    // A drawable without an owner reports an empty owner text.
    m_Points.at(1)->setSelectable(nullptr);
    EXPECT_EQ(m_pView->getM_sSelectableStatusUnder(), QString());

    // Hovered alone, a point keeps the highlight only until a nearer one comes under the mouse.
    CTestSelectable* low = addPoint(DVector3D(1, 0, -2), "low");
    CTestSelectable* high = addPoint(DVector3D(1.05, 0, 2), "high");
    move(pixelOf(0.97, 0), Qt::NoButton, Qt::NoModifier, true);
    ASSERT_EQ(m_pView->getHoverCandidates(), (QVector<ISelectable*>{low}));
    EXPECT_TRUE(low->m_bHighlighted);
    move(pixelOf(1.02, 0), Qt::NoButton, Qt::NoModifier, true);
    EXPECT_EQ(m_pView->getHoverCandidates(), (QVector<ISelectable*>{high, low}));
    EXPECT_TRUE(high->m_bHighlighted);
    EXPECT_FALSE(low->m_bHighlighted);
}

TEST_F(ViewPickingTest, SpaceCyclesTheHoveredCandidate)
{
    if (!showView(400, 400))
        GTEST_SKIP() << "no OpenGL context";
    CTestSelectable* a = addPoint(DVector3D(0, 0, 0), "a");
    CTestSelectable* b = addPoint(DVector3D(0, 0, 0), "b");
    CTestSelectable* c = addPoint(DVector3D(0, 0, 0), "c");
    const QPoint at = pixelOf(0, 0);
    move(at, Qt::NoButton, Qt::NoModifier, true);
    ASSERT_EQ(m_pView->getHoverCandidates(), (QVector<ISelectable*>{a, b, c}));
    auto highlighted = [&] { return QVector<bool>{a->m_bHighlighted, b->m_bHighlighted, c->m_bHighlighted}; };
    EXPECT_EQ(highlighted(), (QVector<bool>{true, false, false}));
    for (const QVector<bool>& expected : {QVector<bool>{false, true, false}, QVector<bool>{false, false, true},
                                          QVector<bool>{true, false, false}, QVector<bool>{false, true, false}}) {
        QTest::keyPress(m_pView.get(), Qt::Key_Space);
        QTest::keyRelease(m_pView.get(), Qt::Key_Space);
        EXPECT_EQ(highlighted(), expected);
    }
    EXPECT_EQ(m_Window.m_Calls.last(), QString("status b"));
    // A small move with all three still under the mouse keeps the hovered one.
    move(at + QPoint(1, 1), Qt::NoButton, Qt::NoModifier, true);
    EXPECT_EQ(highlighted(), (QVector<bool>{false, true, false}));
    // A deleted hovered candidate leaves the list and the index steps back.
    SelectableManager()->removeSelectable(b, false);
    EXPECT_EQ(m_pView->getHoverCandidates(), (QVector<ISelectable*>{a, c}));
    EXPECT_EQ(m_pView->getHoverIndex(), 0);
}

TEST_F(ViewPickingTest, ClicksSelectTheHoveredOneAndControlToggles)
{
    if (!showView(400, 400))
        GTEST_SKIP() << "no OpenGL context";
    CTestSelectable* a = addPoint(DVector3D(-1, 0, 0));
    CTestSelectable* b = addPoint(DVector3D(1, 0, 0));
    b->m_bSelected = true;
    move(pixelOf(-1, 0), Qt::NoButton, Qt::NoModifier, true);
    QTest::mouseClick(m_pView.get(), Qt::LeftButton, Qt::NoModifier, pixelOf(-1, 0));
    EXPECT_TRUE(a->m_bSelected);
    EXPECT_FALSE(b->m_bSelected);
    QTest::mouseClick(m_pView.get(), Qt::LeftButton, Qt::ControlModifier, pixelOf(-1, 0));
    EXPECT_FALSE(a->m_bSelected);
    QTest::mouseClick(m_pView.get(), Qt::LeftButton, Qt::ControlModifier, pixelOf(-1, 0));
    EXPECT_TRUE(a->m_bSelected);

    // Over empty space: Control changes nothing, a plain click deselects all.
    move(QPoint(200, 50), Qt::NoButton, Qt::NoModifier, true);
    b->m_bSelected = true;
    QTest::mouseClick(m_pView.get(), Qt::LeftButton, Qt::ControlModifier, QPoint(200, 50));
    EXPECT_TRUE(a->m_bSelected && b->m_bSelected);
    QTest::mouseClick(m_pView.get(), Qt::LeftButton, Qt::NoModifier, QPoint(200, 50));
    EXPECT_FALSE(a->m_bSelected || b->m_bSelected);
    EXPECT_TRUE(m_Window.m_Calls.contains(QString("refreshView 1 0 1")));
}

TEST_F(ViewPickingTest, BoxesSelectWhatLiesInsideOrWhatTheyTouch)
{
    if (!showView(400, 400))
        GTEST_SKIP() << "no OpenGL context";
    // A zone outline from eye (-1, 0) to (1, 0): pixels 100 to 300 on row 200.
    auto* zone = new CTestSelectable(7, 1, m_nSimulationId, -1, 1);
    m_Selectables.emplace_back(zone);
    SelectableManager()->addSelectable(zone);
    CLineDrawable line(m_nSimulationId, 1, -1);
    line.setPoint(0, DVector3D(-1, 0, 0));
    line.setPoint(1, DVector3D(1, 0, 0));
    line.setSelectable(zone);
    line.prepareArrays();

    auto drag = [&](const QPoint& from, const QPoint& to, Qt::KeyboardModifiers modifiers) {
        QTest::mousePress(m_pView.get(), Qt::LeftButton, modifiers, from);
        // The first move sets the drag direction; the band follows from the next.
        move((from + to) / 2, Qt::LeftButton, modifiers);
        move(to, Qt::LeftButton, modifiers);
        QTest::mouseRelease(m_pView.get(), Qt::LeftButton, modifiers, to);
    };
    struct SCase
    {
        QPoint from, to;
        Qt::KeyboardModifiers modifiers; // Shift: in box; none: on box
        bool selected;
    };
    const SCase cases[] = {
        {{80, 180}, {320, 220}, Qt::ShiftModifier, true},  // in box, whole zone
        {{80, 180}, {200, 220}, Qt::ShiftModifier, false}, // in box, half of it
        {{80, 180}, {200, 220}, Qt::NoModifier, true},     // on box, half of it
        {{80, 180}, {90, 220}, Qt::NoModifier, false},     // on box, beside it
    };
    for (const SCase& c : cases) {
        zone->m_bSelected = !c.selected;
        drag(c.from, c.to, c.modifiers);
        EXPECT_EQ(zone->m_bSelected, c.selected) << c.from.x() << " " << c.to.x();
    }
    // Control adds what the box touches and deselects nothing.
    CTestSelectable* other = addPoint(DVector3D(1.5, 1.5, 0));
    other->m_bSelected = true;
    zone->m_bSelected = false;
    drag(QPoint(80, 180), QPoint(200, 220), Qt::ControlModifier);
    EXPECT_TRUE(zone->m_bSelected && other->m_bSelected);
}

TEST_F(ViewPickingTest, PickModeSendsThePointUnderTheMouse)
{
    if (!showView(400, 400))
        GTEST_SKIP() << "no OpenGL context";
    addPoint(DVector3D(0.5, -0.5, 0));
    m_pView->SlotMode(MouseModePickPoint);
    QSignalSpy points(m_pView.get(), &COpenGLDrawer::SignalPointSelected);
    move(QPoint(20, 20));
    QTest::mouseClick(m_pView.get(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    EXPECT_EQ(points.count(), 0);
    move(pixelOf(0.5, -0.5));
    QTest::mouseClick(m_pView.get(), Qt::LeftButton, Qt::NoModifier, pixelOf(0.5, -0.5));
    ASSERT_EQ(points.count(), 1);
    EXPECT_EQ(points.at(0).at(0).value<DVector3D>(), DVector3D(0.5, -0.5, 0));
    EXPECT_EQ(points.at(0).at(1).value<IVector3D>(), IVector3D(0, 0, 0));
}

TEST_F(ViewPickingTest, DoubleClicksActivateTheViewAndReachTheHoveredSelectable)
{
    if (!showView(400, 400))
        GTEST_SKIP() << "no OpenGL context";
    CTestSelectable* a = addPoint(DVector3D(0, 0, 0));
    move(pixelOf(0, 0), Qt::NoButton, Qt::NoModifier, true);
    QSignalSpy activated(m_pView.get(), &COpenGLDrawer::SignalActivated);
    QTest::mouseDClick(m_pView.get(), Qt::LeftButton, Qt::NoModifier, pixelOf(0, 0));
    EXPECT_EQ(activated.count(), 0);
    EXPECT_EQ(a->m_nDoubleClicks, 1);
    EXPECT_TRUE(a->m_bSelected);
    m_pView->setActive(false);
    QTest::mouseDClick(m_pView.get(), Qt::LeftButton, Qt::NoModifier, pixelOf(0, 0));
    EXPECT_EQ(activated.count(), 1);
}

TEST_F(ViewPickingTest, LeavingTheWidgetClearsTheHighlight)
{
    if (!showView(400, 400))
        GTEST_SKIP() << "no OpenGL context";
    CTestSelectable* a = addPoint(DVector3D(0, 0, 0));
    move(pixelOf(0, 0), Qt::NoButton, Qt::NoModifier, true);
    ASSERT_TRUE(a->m_bHighlighted);
    m_pView->SlotTimerUpdate();
    EXPECT_TRUE(a->m_bHighlighted);
    // The pointer is the screen's: another program on it may move it back in meanwhile.
    // The view is a window of its own: the server's leave event may clear it first.
    m_Window.m_Calls.clear();
    for (int attempt = 0; attempt < 50 && a->m_bHighlighted; ++attempt) {
        QCursor::setPos(m_pView->mapToGlobal(QPoint(450, 450)));
        QApplication::processEvents();
        m_pView->SlotTimerUpdate();
    }
    EXPECT_FALSE(a->m_bHighlighted);
    EXPECT_TRUE(m_Window.m_Calls.contains(QString("refreshView 1 0 0")));
}

TEST_F(ViewPickingTest, LeavingTheWidgetClearsTheHighlightWithoutATick)
{
    if (!showView(400, 400))
        GTEST_SKIP() << "no OpenGL context";
    CTestSelectable* a = addPoint(DVector3D(0, 0, 0));
    move(pixelOf(0, 0), Qt::NoButton, Qt::NoModifier, true);
    ASSERT_TRUE(a->m_bHighlighted);
    // The pointer is the screen's: another program on it may move it back in meanwhile.
    for (int attempt = 0; attempt < 50 && a->m_bHighlighted; ++attempt) {
        m_Window.m_Calls.clear();
        QCursor::setPos(m_pView->mapToGlobal(QPoint(450, 450)));
        QApplication::processEvents();
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(m_pView.get(), &leave);
    }
    EXPECT_FALSE(a->m_bHighlighted);
    EXPECT_TRUE(m_Window.m_Calls.contains(QString("refreshView 1 0 0")));
}

TEST_F(ViewPickingTest, DraggingALegendMovesItAndNothingElse)
{
    if (!showView(400, 400))
        GTEST_SKIP() << "no OpenGL context";
    CTestSelectable* a = addPoint(DVector3D(1, 1, 0));
    a->m_bSelected = true;
    CAnnotationColormap* legend = m_Points.back()->getAnnotationColormap();
    legend->setVisible(true);
    legend->setPosition(QPoint(10, 10));
    // The legend's frame is laid out from its texts and bar.
    const QRect frame = legend->getRect();
    ASSERT_TRUE(frame.contains(QPoint(20, 20)));
    EXPECT_EQ(m_pView->getAnnotationUnderMouse(frame.bottomRight()), m_Points.back()->getDrawableId());
    EXPECT_EQ(m_pView->getAnnotationUnderMouse(frame.bottomRight() + QPoint(1, 0)), -1);

    QTest::mousePress(m_pView.get(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 20));
    move(QPoint(40, 50), Qt::LeftButton);
    move(QPoint(45, 60), Qt::LeftButton);
    EXPECT_EQ(legend->getPosition(), QPoint(35, 50));
    QTest::mouseRelease(m_pView.get(), Qt::LeftButton, Qt::NoModifier, QPoint(45, 60));
    EXPECT_TRUE(a->m_bSelected); // the release ends the drag and does nothing else
    // A hidden legend is not grabbed.
    legend->setVisible(false);
    QTest::mousePress(m_pView.get(), Qt::LeftButton, Qt::NoModifier, QPoint(40, 60));
    move(QPoint(60, 80), Qt::LeftButton);
    EXPECT_EQ(legend->getPosition(), QPoint(35, 50));
    QTest::mouseRelease(m_pView.get(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 80));
}
