// The fits of the real main window show everything drawn, whole, without a margin beyond
// it: Zoom To Fit (its tool button, Alt+Z and a middle click) and Reset View over zones
// placed by the batch join (two copies of three zones, the second moved by 10 in x) and
// over zones with a phantom cylinder; the fit after an analysis; and a case whose stored
// view shows none of its zones (the copy moved by 1000), which opens fitted.

#include "common/CScriptedPrompt.h"
#include "common/DrawnBox.h"
#include "modules/dravo/CAnalysedRunWindowFixture.h"
#include "modules/dravo/CDravoSimulationFixture.h"
#include "modules/dravo/ZoneGridFiles.h"
#include "ui/TypeInto.h"
#include "ui/WindowTestServices.h"

#include "framework/CDrawableManager.h"
#include "framework/CItem.h"
#include "framework/CSelectableManager.h"
#include "framework/CStateSaver.h"
#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CPreferences.h"
#include "modules/dravo/model/CCylinderPhantom.h"
#include "modules/dravo/module/CDravoModule.h"
#include "modules/dravo/module/DravoServices.h"
#include "ui/widgets/CTabWidget.h"
#include "ui/window/CMainWindow.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"
#include "view/CPhantomDrawable.h"

#include <QApplication>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <cfloat>
#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace
{
std::string describe(const QRectF& r)
{
    return QString("(%1, %2) to (%3, %4)").arg(r.left()).arg(r.top()).arg(r.right()).arg(r.bottom()).toStdString();
}

// A plain background and no axis cross: every pixel that is not white is the model.
void plainPicture()
{
    Preferences()->m_BackgroundBrush = QBrush(Qt::white);
    Preferences()->m_bShowAxes = false;
}

// After a fit of the view (whose window's "Zoom Out" widens it): every point of the model lies
// in the view with the lines drawn through it, whole and without a margin beyond them on the
// limiting side, computed in single precision as the drawing computes; and the picture agrees:
// widened by a zoom step out about its centre, the drawing lies in the middle that the fitted
// window takes and reaches that middle's edges on the limiting side.
void expectFitted(CMainWindow* window, COpenGLDrawer* view, const QVector<DVector3D>& model)
{
    const SCamera camera = view->getCamera();
    const QMatrix4x4 toScreen = camera.m_projectionMatrix * camera.m_viewMatrix;
    const double size[2] = {double(view->width()), double(view->height())};
    const double halfLine = Preferences()->m_dLineThickness / 2.0;
    double low[2] = {DBL_MAX, DBL_MAX};
    double high[2] = {-DBL_MAX, -DBL_MAX};
    for (const DVector3D& point : model) {
        const QVector3D ndc = toScreen.map(QVector3D(float(point.x), float(point.y), float(point.z)));
        const double pixel[2] = {(double(ndc.x()) + 1.0) / 2.0 * size[0], (1.0 - double(ndc.y())) / 2.0 * size[1]};
        for (int a = 0; a < 2; ++a) {
            low[a] = qMin(low[a], pixel[a] - halfLine);
            high[a] = qMax(high[a], pixel[a] + halfLine);
        }
    }
    const std::string reach = QString("x %1 to %2, y %3 to %4 of %5 x %6")
                                  .arg(low[0])
                                  .arg(high[0])
                                  .arg(low[1])
                                  .arg(high[1])
                                  .arg(size[0])
                                  .arg(size[1])
                                  .toStdString();
    for (int a = 0; a < 2; ++a) {
        EXPECT_GE(low[a], -0.01) << reach;
        EXPECT_LE(high[a], size[a] + 0.01) << reach;
    }
    EXPECT_TRUE((std::abs(low[0]) < 0.01 && std::abs(high[0] - size[0]) < 0.01) ||
                (std::abs(low[1]) < 0.01 && std::abs(high[1] - size[1]) < 0.01))
        << reach;

    findAction(window->getActionList(), "Zoom Out")->trigger();
    const QRect box = drawnBox(view->grabFramebuffer());
    // The fitted window fills the middle 1 / 1.1 of the widened one.
    const QRectF middle(size[0] * 0.05 / 1.1, size[1] * 0.05 / 1.1, size[0] / 1.1, size[1] / 1.1);
    EXPECT_GE(box.left(), middle.left() - 2) << describe(box);
    EXPECT_LE(box.right() + 1, middle.right() + 2) << describe(box);
    EXPECT_GE(box.top(), middle.top() - 2) << describe(box);
    EXPECT_LE(box.bottom() + 1, middle.bottom() + 2) << describe(box);
    const bool fillsWidth =
        std::abs(box.left() - middle.left()) <= 2 && std::abs(box.right() + 1 - middle.right()) <= 2;
    const bool fillsHeight =
        std::abs(box.top() - middle.top()) <= 2 && std::abs(box.bottom() + 1 - middle.bottom()) <= 2;
    EXPECT_TRUE(fillsWidth || fillsHeight) << describe(box) << " in " << describe(middle);
}

// The corners of three zones, [0, 4] x [0, 3] x [0, 1], [4, 6] x [0, 2] x [0, 2] and
// [1, 3] x [3, 5] x [0, 1], moved by dx in x and dy in y.
QVector<DVector3D> threeZones(double dx, double dy = 0)
{
    QVector<DVector3D> corners;
    const DVector3D boxes[3][2] = {{{0, 0, 0}, {4, 3, 1}}, {{4, 0, 0}, {6, 2, 2}}, {{1, 3, 0}, {3, 5, 1}}};
    for (const auto& box : boxes)
        for (int c = 0; c < 8; ++c)
            corners.append(DVector3D((c & 1 ? box[1].x : box[0].x) + dx, (c & 2 ? box[1].y : box[0].y) + dy,
                                     c & 4 ? box[1].z : box[0].z));
    return corners;
}

class CDravoZoomToFitWindowTest : public CDravoSimulationFixture
{
protected:
    void SetUp() override
    {
        CDravoSimulationFixture::SetUp();
        ASSERT_TRUE(m_Folder.isValid());
        const QString grid = m_Folder.filePath("zones.x");
        ASSERT_TRUE(writeGridBlocks(
            grid, {{IVector3D(5, 4, 2), [](qint64 i, qint64 j, qint64 k) { return DVector3D(i - 1, j - 1, k - 1); }},
                   {IVector3D(3, 3, 3), [](qint64 i, qint64 j, qint64 k) { return DVector3D(i + 3, j - 1, k - 1); }},
                   {IVector3D(3, 3, 2), [](qint64 i, qint64 j, qint64 k) { return DVector3D(i, j + 2, k - 1); }}}));
        ASSERT_NE(m_pSimulation->createZone(grid, 0, IVector3D(5, 4, 2)), -1);
        ASSERT_NE(m_pSimulation->createZone(grid, 1, IVector3D(3, 3, 3)), -1);
        ASSERT_NE(m_pSimulation->createZone(grid, 2, IVector3D(3, 3, 2)), -1);
        m_sThree = m_Folder.filePath("three.tavlo");
        ASSERT_TRUE(CDravoModule().startSaveSimulation(m_sThree, m_nSimulationId));
        SimulationManager()->removeSimulation(m_nSimulationId, 1);
        m_nSimulationId = -1;
        TestPrompt().clear();
    }
    void TearDown() override
    {
        // The rotate dock's inputs last for the run: the next test starts without them.
        StateSaver()->reset();
        destroyInEventLoop(m_pWindow);
        endWindowTest();
        ModuleManager()->reset();
        TestPrompt().clear();
        CDravoSimulationFixture::TearDown();
    }

    // The file the batch join ("tavlo Dravo 9 joined.tavlo list") writes of the three zones and
    // a copy of them moved by dx in x, both moved by dy in y.
    QString joined(double dx = 10, double dy = 0)
    {
        const QString list = m_Folder.filePath("join.list");
        QFile file(list);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(
            (m_sThree + QString("\n1 0 0 0 0 1 0 %1 0 0 1 0 0 0 0 1\n").arg(dy) + m_sThree +
             QString("\n1 0 0 %1 0 1 0 %2 0 0 1 0 0 0 0 1\n").arg(dx).arg(dy))
                .toUtf8());
        file.close();
        const QString path = m_Folder.filePath("joined.tavlo");
        QList<QByteArray> arguments{"tavlo", "Dravo", "9", path.toUtf8(), list.toUtf8()};
        std::vector<char*> argv;
        for (QByteArray& argument : arguments)
            argv.push_back(argument.data());
        EXPECT_EQ(CDravoModule().startWithArguments(*qApp, int(argv.size()), argv.data()), 0);
        return path;
    }
    // Shows the window with the file opened; false without a display.
    bool openWindow(const QString& file)
    {
        startWindowTest();
        installDravoServices();
        m_pWindow = std::make_unique<CMainWindow>();
        if (QGuiApplication::platformName() == "offscreen")
            return false;
        m_pWindow->resize(1000, 700);
        m_pWindow->show();
        if (!QTest::qWaitForWindowExposed(m_pWindow.get()))
            return false;
        QApplication::setActiveWindow(m_pWindow.get());
        for (QDockWidget* dock : m_pWindow->findChildren<QDockWidget*>())
            dock->setFloating(true);
        m_pWindow->SlotOpenSimulation(file);
        QApplication::processEvents();
        plainPicture();
        return SimulationManager()->getSimulationIdList().size() == 1;
    }
    COpenGLDrawer* view() const { return m_pWindow->getOglViewer(m_pWindow->getActiveViewIndex())->getOpenGLDrawer(); }
    QAction* action(const QString& text) const { return findAction(m_pWindow->getActionList(), text); }

    QTemporaryDir m_Folder;
    QString m_sThree;
    std::unique_ptr<CMainWindow> m_pWindow;
};

using CDravoAnalysisFitWindowTest = CAnalysedRunWindowFixture;
} // namespace

TEST_F(CDravoZoomToFitWindowTest, EveryFitShowsBothPlacedCopiesOfTheJoinedZones)
{
    if (!openWindow(joined()))
        GTEST_SKIP() << "no display";
    const QVector<DVector3D> model = threeZones(0) + threeZones(10);
    const QPoint middle(view()->width() / 2, view()->height() / 2);
    const struct
    {
        const char* name;
        std::function<void()> fit;
    } fits[] = {
        {"the tool button", [this] { action("Zoom To Fit")->trigger(); }},
        {"Alt+Z", [this] { QTest::keyClick(m_pWindow.get(), Qt::Key_Z, Qt::AltModifier); }},
        {"a middle click", [this, middle] { QTest::mouseClick(view(), Qt::MiddleButton, Qt::NoModifier, middle); }},
    };
    // Seen along an axis and obliquely (turned 45 degrees about the screen's x and then y axis).
    const struct
    {
        const char* name;
        std::function<void()> look;
    } looks[] = {
        {"+Z", [this] { action("Z Positive")->trigger(); }},
        {"-Y", [this] { action("Y Negative")->trigger(); }},
        {"oblique",
         [this, middle] {
             action("Z Positive")->trigger();
             QTest::mouseMove(view(), middle);
             QTest::keyClick(view(), Qt::Key_7);
             QTest::keyClick(view(), Qt::Key_8);
         }},
    };
    for (const auto& l : looks)
        for (const auto& f : fits) {
            SCOPED_TRACE(QString("%1, %2").arg(l.name, f.name).toStdString());
            l.look();
            action("Zoom In")->trigger();
            action("Zoom In")->trigger();
            f.fit();
            expectFitted(m_pWindow.get(), view(), model);
        }
    // Reset View looks along +Z at everything.
    action("Y Negative")->trigger();
    action("Zoom In")->trigger();
    action("Reset View")->trigger();
    EXPECT_TRUE(view()->getCamera().m_viewMatrix.isIdentity());
    expectFitted(m_pWindow.get(), view(), model);
}

TEST_F(CDravoZoomToFitWindowTest, ACaseWhoseStoredViewShowsNoneOfItsZonesOpensFitted)
{
    // The join's file keeps the view of a simulation never shown: the unit square about the
    // origin, which none of the zones reaches.
    const QString file = joined(1000, 10);
    if (!openWindow(file))
        GTEST_SKIP() << "no display";
    const QVector<DVector3D> model = threeZones(0, 10) + threeZones(1000, 10);
    {
        SCOPED_TRACE("as the batch join wrote it");
        expectFitted(m_pWindow.get(), view(), model);
    }
    // The case saved with a view of the same size centred between the copies, or on the first.
    const struct
    {
        const char* name;
        QPointF centre;
        bool fitted;
    } views[] = {{"between the copies", QPointF(500, 12.5), true}, {"on the first copy", QPointF(3, 12.5), false}};
    for (const auto& v : views) {
        SCOPED_TRACE(v.name);
        action("Z Positive")->trigger();
        SCamera stored = view()->getCamera();
        stored.m_center = v.centre;
        stored.m_size = QSizeF(8, 8 * stored.m_size.height() / stored.m_size.width());
        view()->setCamera(stored, -1);
        action("Save")->trigger();
        TestPrompt().clear();
        TestPrompt().answer(PromptButton::Yes);
        closeFirstSimulationTab(m_pWindow.get());
        ASSERT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
        TestPrompt().clear();

        m_pWindow->SlotOpenSimulation(file);
        ASSERT_EQ(SimulationManager()->getSimulationIdList().size(), 1);
        QApplication::processEvents();
        const SCamera shown = view()->getCamera();
        if (v.fitted) {
            expectFitted(m_pWindow.get(), view(), model);
        } else {
            EXPECT_NEAR(shown.m_center.x(), v.centre.x(), 1e-9);
            EXPECT_NEAR(shown.m_center.y(), v.centre.y(), 1e-9);
            EXPECT_NEAR(shown.m_size.width(), 8, 1e-9);
        }
    }
}

TEST_F(CDravoZoomToFitWindowTest, AFitShowsThePhantomCylinderBesideTheZones)
{
    if (!openWindow(m_sThree))
        GTEST_SKIP() << "no display";
    const CModuleInterface* module = ModuleManager()->getModule(qint64(ModuleTypeDravo));
    findAction(module->getActionList().toList(), "Cylinder")->trigger();
    ISimulation* simulation = SimulationManager()->getSimulation(SimulationManager()->getSimulationIdList().first());
    const QVector<qint64> phantoms = simulation->getItemIdList(ItemTypePhantom);
    ASSERT_EQ(phantoms.size(), 1);
    auto* cylinder = dynamic_cast<CCylinderPhantom*>(simulation->getItem(phantoms.first(), -1));
    ASSERT_TRUE(cylinder);
    // A cone across the zones, sticking out of them to the left, below and in front.
    cylinder->setP0(DVector3D(-2, -1, 0.5));
    cylinder->setP1(DVector3D(5, 7, 3));
    ASSERT_TRUE(cylinder->setR0(QPointF(0, 1.5), false));
    ASSERT_TRUE(cylinder->setR1(QPointF(0, 0.5), false));
    simulation->refreshViews();
    action("Zoom To Fit")->trigger();
    // The drawn shape: the points of its surfaces, placed by the phantom's transform.
    CPhantomDrawable* shape = nullptr;
    for (IDrawable* item : DrawableManager()->getDrawableItems(m_pWindow->getActiveViewId(), simulation->getId()))
        if (auto* found = dynamic_cast<CPhantomDrawable*>(item); found && found->getItemId() == cylinder->getId())
            shape = found;
    ASSERT_TRUE(shape);
    QVector<DVector3D> model = threeZones(0);
    const DMatrix4x4 placement = cylinder->getGridTransform();
    for (qint64 s = 0; s < shape->getSurfaceCount(); ++s)
        for (qint64 i = 1; i <= shape->getImax(s); ++i)
            for (qint64 j = 1; j <= shape->getJmax(s); ++j)
                model.append(placement.Map(shape->getPoint(i, j, s)));

    const struct
    {
        const char* look;
        const char* fit;
    } cases[] = {{"Z Positive", "Zoom To Fit"}, {"X Negative", "Zoom To Fit"}, {"Y Positive", "Reset View"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QString("%1, %2").arg(c.look, c.fit).toStdString());
        action(c.look)->trigger();
        action("Zoom In")->trigger();
        action(c.fit)->trigger();
        expectFitted(m_pWindow.get(), view(), model);
    }
}

TEST_F(CDravoAnalysisFitWindowTest, TheFitAfterAnAnalysisShowsTheWallsWhole)
{
    showWindowOrSkip();
    if (IsSkipped())
        return;
    plainPicture();
    // A zone of [0, 4] x [0, 3] x [0, 2] whose top is a wall: the run opens showing the wall.
    writeBlockRun(IVector3D(5, 4, 3), [](int, const IVector3D&) { return 1.0; });
    write("global.log",
          {"# Execution H-hour: 10:00", "########## boundary conditions and grid topology ##########", "# zone a",
           "# zone size: 5 x 4 x 3", "# kmax ; i = 1,5 ; j = 1,4 ; noslip", "#############", "###### Out ######",
           "# p3d: flow ; node ; do ; x ; y ; 0:end:1", "# zone: a ; i=1,5 ; j=1,4 ; k=1,3", "#############"});
    ASSERT_NE(analyseRun(), -1);
    COpenGLDrawer* view = m_pWindow->getOglViewerList().first()->getOpenGLDrawer();
    expectFitted(m_pWindow.get(), view,
                 {DVector3D(0, 0, 2), DVector3D(4, 0, 2), DVector3D(0, 3, 2), DVector3D(4, 3, 2)});
}

TEST_F(CDravoZoomToFitWindowTest, AFitAfterATurnOfAZoneAndItsUndoOrInAnEndOnViewShowsTheZonesWhole)
{
    if (!openWindow(m_sThree))
        GTEST_SKIP() << "no display";
    ISimulation* simulation = SimulationManager()->getSimulation(SimulationManager()->getSimulationIdList().first());
    const qint64 viewId = m_pWindow->getActiveViewId();
    const CItem* first = simulation->getItem(simulation->getItemIdList(ItemTypeZone).first(), -1);
    const QPoint middle(view()->width() / 2, view()->height() / 2);
    const QVector<DVector3D> model = threeZones(0);
    // The first zone turned by 90 degrees about each axis, and the turn undone: the fit frames the
    // zones as they are again, by the button, Alt+Z and a middle click.
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        SelectableManager()->selectOnly(viewId, simulation->getId(), first->getMainSelectable(viewId));
        action("Rotate...")->trigger();
        QWidget* dock = m_pWindow->getOwnDockList().value(DockRotate);
        ASSERT_TRUE(dock && dock->isVisible());
        dock->findChild<QComboBox*>("m_pRotationAxisE")->setCurrentIndex(axis);
        typeInto(dock, "m_pRotateAngleE", "90");
        dock->findChild<QPushButton*>("m_pApplyB")->click();
        ASSERT_FALSE(first->getGridTransform().isIdentity());
        action("Zoom To Fit")->trigger();
        action("Undo")->trigger();
        ASSERT_TRUE(first->getGridTransform().isIdentity());
        action("Zoom To Fit")->trigger();
        expectFitted(m_pWindow.get(), view(), model);
        action("Zoom In")->trigger();
        QTest::keyClick(m_pWindow.get(), Qt::Key_Z, Qt::AltModifier);
        expectFitted(m_pWindow.get(), view(), model);
        action("Zoom In")->trigger();
        QTest::mouseClick(view(), Qt::MiddleButton, Qt::NoModifier, middle);
        expectFitted(m_pWindow.get(), view(), model);
    }
    // Seen end on after turns of the view with 7 and 8 (45 degrees each, PageDown the other way).
    const struct
    {
        const char* name;
        QVector<QPair<int, bool>> keys; // the key and whether PageDown is held
    } looks[] = {{"7 twice", {{Qt::Key_7, false}, {Qt::Key_7, false}}},
                 {"8 twice", {{Qt::Key_8, false}, {Qt::Key_8, false}}},
                 {"8 twice the other way", {{Qt::Key_8, true}, {Qt::Key_8, true}}}};
    for (const auto& look : looks) {
        SCOPED_TRACE(look.name);
        action("Z Positive")->trigger();
        QTest::mouseMove(view(), middle);
        for (const auto& key : look.keys) {
            if (key.second)
                QTest::keyPress(view(), Qt::Key_PageDown);
            QTest::keyClick(view(), key.first);
            if (key.second)
                QTest::keyRelease(view(), Qt::Key_PageDown);
        }
        action("Zoom In")->trigger();
        QTest::mouseClick(view(), Qt::MiddleButton, Qt::NoModifier, middle);
        expectFitted(m_pWindow.get(), view(), model);
    }
}
