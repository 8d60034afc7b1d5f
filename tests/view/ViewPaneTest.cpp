// The 3-D view pane: headline state, requests, the relay between its view
// and the main window, and the pane bytes.

#include "view/CViewWidgetTest.h"

#include "common/QtPrinters.h"
#include "core/CByteWriter.h"
#include "framework/NameLists.h"
#include "view/COglViewer.h"

#include <QAction>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolButton>

// Drives a 3-D view pane through its child widgets, through its own signals and through those of
// the drawer inside it, then reads signal spies, widget states and saved bytes. SetUp builds a new
// pane for every test, and controls are found by object name, so those names are part of what is
// tested. Requests such as expand, close and split leave the pane with its id 42 as first
// argument, while camera and mode changes run both ways between drawer and pane. The last two
// tests cover state that must survive saving and loading, down to the rotation centre a real mouse
// drag sends.
class ViewPaneTest : public CViewWidgetTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because the pane is built on what it prepares; TearDown
        // undoes the two steps in reverse.
        CViewWidgetTest::SetUp();
        // The 1 comes back as the drawer's view id, the 42 as the id in outgoing signals and the 3
        // as the headline number.
        m_pPane = std::make_unique<COglViewer>(1, 42, 3, false);
    }
    void TearDown() override
    {
        // Destroyed by hand: left to the member's destructor, the pane would outlive the base
        // TearDown, which runs before the fixture object dies.
        m_pPane.reset();
        CViewWidgetTest::TearDown();
    }
    // findChild gives null when either the name or the type T does not match, and callers use the
    // result at once, so both must agree with the pane's own widgets.
    template <class T> T* child(const char* name) const { return m_pPane->findChild<T*>(QString(name)); }
    // Icons are compared as pixels at one fixed size, because two QIcon objects made from the same
    // resource cannot be compared with each other directly.
    static QImage picture(const QIcon& icon) { return icon.pixmap(20, 20).toImage(); }

    std::unique_ptr<COglViewer> m_pPane;
};

TEST_F(ViewPaneTest, ANewPaneIsLinkedNotExpandedAndShowsItsNumber)
{
    EXPECT_EQ(m_pPane->getViewerType(), 0);
    EXPECT_TRUE(m_pPane->getLink());
    EXPECT_FALSE(m_pPane->getExpanded());
    EXPECT_EQ(child<QLabel>("m_pViewName")->text(), QString("3"));
    EXPECT_EQ(m_pPane->getOpenGLDrawer()->getViewId(), 1);
    // The headline number and the view id are separate: setNameId changes the label, and setId
    // below changes the id held by the drawer.
    m_pPane->setNameId(12);
    EXPECT_EQ(child<QLabel>("m_pViewName")->text(), QString("12"));
    EXPECT_EQ(child<QToolButton>("m_pSplitVB")->toolTip(), QString("Split vertically"));
    EXPECT_EQ(child<QPushButton>("m_pLinkViewB")->statusTip(),
              QString("Link window view transformation and transient data display between all linked windows"));
    m_pPane->setId(5);
    EXPECT_EQ(m_pPane->getOpenGLDrawer()->getViewId(), 5);
}

TEST_F(ViewPaneTest, ActivationMarksTheHeadlineAndTheView)
{
    auto* marker = child<QLabel>("m_pActiveWindowMarker");
    auto* frame = child<QFrame>("m_pFrame");
    // isHidden reads the widget's own hide flag, which works on a pane that is not shown;
    // isVisible would be false for every child here.
    EXPECT_TRUE(marker->isHidden());
    EXPECT_EQ(frame->lineWidth(), 0);
    // With false as second argument the activation reaches the marker, the frame, the headline
    // colour and the drawer together.
    m_pPane->setActive(true, false);
    EXPECT_FALSE(marker->isHidden());
    EXPECT_EQ(frame->lineWidth(), 3);
    EXPECT_TRUE(m_pPane->getOpenGLDrawer()->getActive());
    EXPECT_TRUE(child<QFrame>("m_pHeadlineFrame")->styleSheet().contains("#8aafee"));
    // Headline only: the marker and the view keep their state.
    m_pPane->setActive(false, true);
    EXPECT_FALSE(marker->isHidden());
    EXPECT_TRUE(m_pPane->getOpenGLDrawer()->getActive());
    // The frame goes with the headline: its line drops from 3 to 0 although the drawer stays
    // active.
    EXPECT_EQ(frame->lineWidth(), 0);
    EXPECT_TRUE(child<QFrame>("m_pHeadlineFrame")->styleSheet().contains("#ededed"));
    m_pPane->setBatchMode();
    EXPECT_TRUE(child<QFrame>("m_pHeadlineFrame")->isHidden());
}

TEST_F(ViewPaneTest, ButtonsBecomeRequests)
{
    QSignalSpy expand(m_pPane.get(), &COglViewer::SignalExpand);
    QSignalSpy close(m_pPane.get(), &COglViewer::SignalClose);
    auto* expandButton = child<QPushButton>("m_pExpandViewB");
    expandButton->click();
    // The icon shows what the next click will do, so an expanded pane carries the collapse
    // picture.
    EXPECT_EQ(picture(expandButton->icon()), picture(QIcon(":/Icons/collapsewindow.ico")));
    expandButton->click();
    ASSERT_EQ(expand.count(), 2);
    // Comparing the whole list checks the id, the new state and that the signal has no further
    // arguments.
    EXPECT_EQ(expand.at(0), (QList<QVariant>{qint64(42), true}));
    EXPECT_EQ(expand.at(1), (QList<QVariant>{qint64(42), false}));
    EXPECT_EQ(picture(expandButton->icon()), picture(QIcon(":/Icons/expandwindow.ico")));

    // A new pane is linked, so a single click unlinks it.
    child<QPushButton>("m_pLinkViewB")->click();
    EXPECT_FALSE(m_pPane->getLink());
    EXPECT_EQ(picture(child<QPushButton>("m_pLinkViewB")->icon()), picture(QIcon(":/Icons/unlink.ico")));
    child<QPushButton>("m_pCloseViewB")->click();
    ASSERT_EQ(close.count(), 1);
    EXPECT_EQ(close.at(0).at(0).toLongLong(), 42);
}

TEST_F(ViewPaneTest, SplitMenusSendTheOrientationKindAndAnalysisType)
{
    QSignalSpy split(m_pPane.get(), &COglViewer::SignalSplit);
    struct SCase
    {
        const char* action;
        Qt::Orientation orientation;
        ViewSplit_e kind;
    };
    const SCase cases[] = {
        {"actionHCopy", Qt::Horizontal, ViewSplitCopy},         {"actionVCopy", Qt::Vertical, ViewSplitCopy},
        {"actionHInstance", Qt::Horizontal, ViewSplitInstance}, {"actionVInstance", Qt::Vertical, ViewSplitInstance},
        {"actionHEmpty", Qt::Horizontal, ViewSplitEmpty},       {"actionVEmpty", Qt::Vertical, ViewSplitEmpty},
        {"actionHPlotter", Qt::Horizontal, ViewSplitPlotter},   {"actionVPlotter", Qt::Vertical, ViewSplitPlotter}};
    for (const SCase& c : cases) {
        // Cleared in each round so that the count of 1 belongs to this action alone.
        split.clear();
        child<QAction>(c.action)->trigger();
        ASSERT_EQ(split.count(), 1) << c.action;
        EXPECT_EQ(split.at(0).at(0).toLongLong(), 42);
        EXPECT_EQ(split.at(0).at(1).value<Qt::Orientation>(), c.orientation) << c.action;
        EXPECT_EQ(split.at(0).at(2).value<ViewSplit_e>(), c.kind) << c.action;
        // The fourth argument is the analysis type; these fixed entries send 0, the plotter ones
        // included.
        EXPECT_EQ(split.at(0).at(3).toLongLong(), 0);
    }

    // The vertical menu: empty, instance, copy, then a sub-menu per analysis category holding the types 0 to 5.
    QMenu* menu = child<QToolButton>("m_pSplitVB")->menu();
    ASSERT_TRUE(menu);
    const QList<QAction*> entries = menu->actions();
    // Three fixed entries and two category sub-menus, which sit at indices 3 and 4.
    ASSERT_EQ(entries.size(), 5);
    EXPECT_EQ(entries.at(0)->objectName(), QString("actionVEmpty"));
    EXPECT_EQ(entries.at(2)->objectName(), QString("actionVCopy"));
    EXPECT_EQ(entries.at(3)->text(), getAnalyzeCategoryNameList().at(0));
    QList<QAction*> types;
    for (int category = 3; category < 5; ++category)
        types += entries.at(category)->menu()->actions();
    ASSERT_EQ(types.size(), 6);
    const QStringList names = getAnalyzeItemNameList();
    for (int type = 0; type < 6; ++type) {
        // Types are looked up by text because they are grouped by category, so a position in the
        // joined list need not equal the type number.
        auto found =
            std::find_if(types.begin(), types.end(), [&](QAction* action) { return action->text() == names.at(type); });
        ASSERT_NE(found, types.end()) << type;
        // One type is enough to show that the number is passed on, and 3 cannot be mistaken for
        // the 0 of the fixed entries.
        if (type != 3)
            continue;
        // The spy still holds the last request of the loop above.
        split.clear();
        (*found)->trigger();
        ASSERT_EQ(split.count(), 1);
        EXPECT_EQ(split.at(0).at(1).value<Qt::Orientation>(), Qt::Vertical);
        EXPECT_EQ(split.at(0).at(2).value<ViewSplit_e>(), ViewSplitPlotter);
        EXPECT_EQ(split.at(0).at(3).toLongLong(), 3);
    }
}

TEST_F(ViewPaneTest, RelaysBetweenItsViewAndTheWindow)
{
    COpenGLDrawer* view = m_pPane->getOpenGLDrawer();
    QSignalSpy out(m_pPane.get(), &COglViewer::SignalCameraChangeOut);
    QSignalSpy modes(m_pPane.get(), &COglViewer::SignalModeOut);
    QSignalSpy points(m_pPane.get(), &COglViewer::SignalPointSelected);
    QSignalSpy activated(m_pPane.get(), &COglViewer::SignalActivated);
    QSignalSpy menus(m_pPane.get(), &COglViewer::SignalPopupMenu);

    SCameraOperator zoom;
    emit view->SignalCameraChange(CameraZoom, zoom);
    ASSERT_EQ(out.count(), 1);
    EXPECT_EQ(out.at(0).at(0).toLongLong(), 42);
    EXPECT_EQ(out.at(0).at(1).value<CameraOperator_e>(), CameraZoom);
    // An unlinked pane keeps its camera changes to itself, so the count stays at 1 after the
    // second change.
    m_pPane->setLink(false);
    emit view->SignalCameraChange(CameraZoom, zoom);
    EXPECT_EQ(out.count(), 1);

    // Camera changes of linked panes reach the view.
    emit m_pPane->SignalCameraChangeIn(CameraZoom, zoom);
    // The pane is still unlinked here: the link holds back outgoing changes only, and incoming
    // ones are applied.
    EXPECT_NEAR(view->getCamera().m_size.width(), 3.6, 1e-12);

    emit m_pPane->SignalModeIn(MouseModePickPoint);
    EXPECT_EQ(view->getMouseMode(), MouseModePickPoint);
    emit view->SignalMode(MouseModeNormal);
    emit view->SignalPointSelected(DVector3D(1, 2, 3), IVector3D(4, 5, 6));
    emit view->SignalActivated();
    emit view->SignalPopupMenu();
    // One signal, from the emit above: the mode that came in through SignalModeIn was not echoed
    // back out.
    ASSERT_EQ(modes.count(), 1);
    ASSERT_EQ(points.count(), 1);
    EXPECT_EQ(points.at(0).at(1).value<IVector3D>(), IVector3D(4, 5, 6));
    ASSERT_EQ(activated.count(), 1);
    EXPECT_EQ(activated.at(0).at(0).toLongLong(), 42);
    EXPECT_EQ(menus.count(), 1);

    // Cuts both directions: the popup request no longer leaves the pane, and the mode sent in
    // leaves the view in pick mode.
    m_pPane->connectOglDrawer(false);
    emit view->SignalPopupMenu();
    emit m_pPane->SignalModeIn(MouseModeNormal);
    EXPECT_EQ(menus.count(), 1);
    EXPECT_EQ(view->getMouseMode(), MouseModePickPoint);
}

TEST_F(ViewPaneTest, PaneBytesRestoreTheCameraAndTheRotationCentre)
{
    COpenGLDrawer* view = m_pPane->getOpenGLDrawer();
    // The widget, the camera's viewport and its 8 x 4 window share the proportion 2:1; the second
    // pane gets the same size before loading.
    view->resize(200, 100);
    SCamera camera;
    camera.m_center = QPointF(4, 5);
    camera.m_size = QSizeF(8, 4);
    camera.m_viewport = QRect(0, 0, 200, 100);
    camera.m_viewMatrix.rotate(20, 0, 1, 0);
    m_pPane->setCamera(camera, -1);
    view->setRotationCenter(DVector3D(1, 2, 3));
    // Unlinked on purpose, so the saved flag differs from the linked state of the pane that loads
    // it.
    m_pPane->setLink(false);
    const QByteArray bytes = m_pPane->saveToByteArray(true);
    // 333 bytes: 4 + 304 for the camera, 24 for the three doubles of the rotation centre and 1 for
    // the link flag at the end.
    ASSERT_EQ(bytes.size(), 4 + 304 + 24 + 1);
    // Without the link asked for, the bytes are the camera and the rotation centre only.
    EXPECT_EQ(m_pPane->saveToByteArray(), bytes.chopped(1));

    COglViewer other(1, 43, 4, true);
    other.getOpenGLDrawer()->resize(200, 100);
    // The trailing flag byte is accepted here and ignored, since the link was not asked for.
    ASSERT_TRUE(other.loadFromByteArray(bytes));
    const SCamera loaded = other.getCamera();
    EXPECT_EQ(loaded.m_center, QPointF(4, 5));
    EXPECT_EQ(loaded.m_size, QSizeF(8, 4));
    EXPECT_EQ(loaded.m_viewMatrix, camera.m_viewMatrix);
    EXPECT_EQ(other.getOpenGLDrawer()->getRotationCenter(), DVector3D(1, 2, 3));
    // The linked flag comes only when asked for; bytes written without it leave it.
    EXPECT_TRUE(other.getLink());
    ASSERT_TRUE(other.loadFromByteArray(bytes, true));
    EXPECT_FALSE(other.getLink());
    // Linked again, so that a load which wrongly changed the flag would show.
    other.setLink(true);
    ASSERT_TRUE(other.loadFromByteArray(bytes.chopped(1), true));
    EXPECT_TRUE(other.getLink());

    // Damaged bytes change neither the camera nor the rotation centre.
    CByteWriter shortCamera;
    // The camera is cut from 304 to 200 bytes but followed by a complete centre. Its 7s would turn
    // up in the view if the centre were applied although the camera had failed.
    shortCamera << camera.saveToByteArray().left(200) << 7.0 << 7.0 << 7.0;
    CByteWriter emptySize;
    SCamera flat = camera;
    // Complete in length, but a window of zero size is refused as well.
    flat.m_size = QSizeF(0, 0);
    emptySize << flat.saveToByteArray() << 7.0 << 7.0 << 7.0;
    // Taking 4 bytes off the end removes the flag and 3 bytes of the last double, so the centre is
    // incomplete. The empty array covers having no input.
    for (const QByteArray& damaged :
         {bytes.left(bytes.size() - 4), shortCamera.bytes(), emptySize.bytes(), QByteArray()}) {
        EXPECT_FALSE(other.loadFromByteArray(damaged));
        EXPECT_EQ(other.getCamera().m_center, QPointF(4, 5));
        EXPECT_EQ(other.getOpenGLDrawer()->getRotationCenter(), DVector3D(1, 2, 3));
    }
}

TEST_F(ViewPaneTest, ALoadedRotationCentreIsSentWithMouseRotations)
{
    SCamera camera;
    CByteWriter writer;
    writer << camera.saveToByteArray() << 1.0 << 2.0 << 3.0;
    // Only the centre matters here; the camera is a default one.
    ASSERT_TRUE(m_pPane->loadFromByteArray(writer.bytes()));
    m_pPane->resize(400, 400);
    m_pPane->show();
    COpenGLDrawer* view = m_pPane->getOpenGLDrawer();
    if (!QTest::qWaitForWindowExposed(m_pPane.get()) || !view->context() || !view->context()->isValid())
        GTEST_SKIP() << "no OpenGL context";
    // Created after the pane is shown, so camera changes from showing it are not counted.
    QSignalSpy out(m_pPane.get(), &COglViewer::SignalCameraChangeOut);
    // Preset 0 rotates with Control and the right button dragged.
    const QPoint start(view->width() / 2, view->height() / 2);
    QTest::mousePress(view, Qt::RightButton, Qt::ControlModifier, start);
    for (const QPoint& to : {start + QPoint(10, 10), start + QPoint(20, 30)}) {
        // Built by hand to carry the held right button and Control. A move names no button of its
        // own, hence NoButton before the held ones.
        QMouseEvent event(QEvent::MouseMove, to, view->mapToGlobal(to), Qt::NoButton, Qt::RightButton,
                          Qt::ControlModifier);
        // Marks the move as coming from the window system rather than from the program.
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::instance()->notify(view, &event);
    }
    // Calls the timer's slot directly instead of waiting for the timer to fire.
    view->SlotTimerUpdate();
    QTest::mouseRelease(view, Qt::RightButton, Qt::ControlModifier, start + QPoint(20, 30));
    // At least one, since how many changes the drag is sent as is not the point; the first must
    // already carry the loaded centre.
    ASSERT_GE(out.count(), 1);
    EXPECT_EQ(out.at(0).at(1).value<CameraOperator_e>(), CameraRotate);
    EXPECT_EQ(out.at(0).at(2).value<SCameraOperator>().m_center, DVector3D(1, 2, 3));
}
