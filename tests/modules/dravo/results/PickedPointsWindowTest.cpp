// Picks in the real main window take what the user sees: of the items under
// the cursor the one nearest the eye, for the hover highlight, a click and the
// point value shown while Alt is held alike, on the faces of a zone and on an
// iso-surface inside it, each seen from +Z and from +X. A point without an IJK
// (an iso-surface's) shows none after a face's point.

#include "modules/dravo/CAnalysedRunWindowFixture.h"

#include "common/QtPrinters.h"
#include "framework/CItem.h"
#include "framework/CSelectableManager.h"
#include "modules/dravo/module/DravoMasks.h"
#include "selection/CFaceSelectable.h"
#include "selection/CISOSurfaceSelectable.h"
#include "ui/CUiSelectionTest.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"

#include <QCursor>
#include <QLineEdit>
#include <QMouseEvent>
#include <QStatusBar>
#include <QTest>
#include <QtTest/qtestspontaneevent.h>

#include <cmath>

namespace
{
class CPickedPointsWindowTest : public CAnalysedRunWindowFixture
{
protected:
    void SetUp() override
    {
        CAnalysedRunWindowFixture::SetUp();
        if (!HasFatalFailure())
            showWindowOrSkip();
    }

    QAction* action(const QString& text) const { return findAction(m_pWindow->getActionList(), text); }
    static QAction* moduleAction(const QString& text)
    {
        return findAction(ModuleManager()->getModule(qint64(ModuleTypeDravo))->getActionList().toList(), text);
    }
    COpenGLDrawer* drawer() const { return m_pWindow->getOglViewerList().first()->getOpenGLDrawer(); }
    ISimulation* run() const { return SimulationManager()->getSimulation(m_nRun); }
    // The view looking along an axis ("Z Positive" ...), the scene fitted into it.
    void look(const QString& align) const
    {
        action(align)->trigger();
        action("Zoom To Fit")->trigger();
        // Painted: what is shown is prepared, its picking items too.
        drawer()->grabFramebuffer();
        QCoreApplication::processEvents();
    }
    // The widget pixel a model point is drawn at.
    QPoint pixelOf(const QVector3D& point) const
    {
        const SCamera camera = drawer()->getCamera();
        const QVector3D ndc = (camera.m_projectionMatrix * camera.m_viewMatrix).map(point);
        return QPoint(int(std::floor((ndc.x() + 1.0f) / 2.0f * float(drawer()->width()))),
                      int(std::floor((1.0f - ndc.y()) / 2.0f * float(drawer()->height()))));
    }
    // A mouse move as the window system sends it, the cursor put there first.
    void move(const QPoint& position, Qt::KeyboardModifiers modifiers = Qt::NoModifier) const
    {
        const QPoint global = drawer()->mapToGlobal(position);
        QCursor::setPos(global);
        QCoreApplication::processEvents();
        QMouseEvent event(QEvent::MouseMove, position, global, Qt::NoButton, Qt::NoButton, modifiers);
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::instance()->notify(drawer(), &event);
    }
    QString status() const { return m_pWindow->statusBar()->currentMessage(); }
    // The face selectable of the zone in the view.
    CSelectable* face(Face_e which) const
    {
        for (ISelectable* selectable :
             SelectableManager()->getItemSelectableList(m_nView, m_nRun, m_nZone, DravoMask::Faces))
            if (auto* found = dynamic_cast<CFaceSelectable*>(selectable); found && found->getFace() == which)
                return found;
        return nullptr;
    }
    // The faces highlighted and those selected, by name.
    QStringList faces(bool selected) const
    {
        QStringList names;
        for (ISelectable* selectable :
             SelectableManager()->getItemSelectableList(m_nView, m_nRun, m_nZone, DravoMask::Faces))
            if (auto* found = dynamic_cast<CFaceSelectable*>(selectable);
                found && (selected ? found->getIsSelected() : found->getIsHighlighted()))
                names << CFaceSelectable::faceName(found->getFace());
        return names;
    }

    qint64 m_nRun = -1;
    qint64 m_nView = -1;
    qint64 m_nZone = -1;
};
} // namespace

TEST_F(CPickedPointsWindowTest, PicksTakeTheFacesAndTheIsoSurfaceSideInFrontFromEitherAxis)
{
    // Zone "a": 5 x 5 x 5 nodes over [0, 4]^3; R numbers the nodes (x + 5 y + 25 z), RE is the
    // squared distance from the middle (2, 2, 2).
    writeBlockRun(IVector3D(5, 5, 5), [](int v, const IVector3D& n) {
        const double x = double(n.i - 1), y = double(n.j - 1), z = double(n.k - 1);
        if (v == 0)
            return x + 5.0 * y + 25.0 * z;
        if (v == 4)
            return (x - 2.0) * (x - 2.0) + (y - 2.0) * (y - 2.0) + (z - 2.0) * (z - 2.0);
        return 1.0;
    });
    m_nRun = analyseRun();
    ASSERT_NE(m_nRun, -1);
    m_nView = m_pWindow->getActiveViewId();
    m_nZone = run()->getItemIdList(ItemTypeZone).value(0, -1);
    CItem* zone = run()->getItem(m_nZone, -1);
    ASSERT_TRUE(zone);
    auto* zoneSelectable = dynamic_cast<CSelectable*>(zone->getMainSelectable(m_nView));
    ASSERT_TRUE(zoneSelectable);
    SelectableManager()->selectOnly(m_nView, m_nRun, QVector<ISelectable*>{zoneSelectable});
    action("Show")->trigger();
    action("Shaded")->trigger();
    auto* scalar = m_pWindow->findChild<QLineEdit*>("m_pScalarField");
    ASSERT_TRUE(scalar);
    scalar->setText("R");
    emit scalar->editingFinished();
    SelectableManager()->selectOnly(m_nView, m_nRun, QVector<ISelectable*>{});
    ASSERT_TRUE(face(Face_Kmax) && face(Face_Kmin) && face(Face_Imax) && face(Face_Imin));

    // The cursor over the middle of the zone: a face in front and one behind lie under it.
    struct SCase
    {
        const char* align;
        const char* front;
        IVector3D ijk;
        DVector3D xyz;
        double value;
    };
    const SCase cases[] = {
        {"Z Positive", "Kmax", IVector3D(3, 3, 5), DVector3D(2, 2, 4), 112.0},
        {"X Positive", "Imax", IVector3D(5, 3, 3), DVector3D(4, 2, 2), 64.0},
    };
    const QVector3D middle(2.0f, 2.0f, 2.0f);
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.align);
        look(c.align);
        const QPoint at = pixelOf(middle);
        // Hover: the front face is highlighted, and first among the candidates.
        move(at + QPoint(20, 0));
        move(at);
        EXPECT_EQ(faces(false), QStringList({c.front}));
        ASSERT_FALSE(drawer()->getHoverCandidates().isEmpty());
        EXPECT_EQ(drawer()->getHoverCandidates().first()->getStatusbarString(),
                  face(Face_Kmax)->getStatusbarString().replace("Kmax", c.front));
        // Click: the front face alone is selected.
        QTest::mouseClick(drawer(), Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_EQ(faces(true), QStringList({c.front}));
        // Alt: the front face's node and its value.
        move(at, Qt::AltModifier);
        ASSERT_TRUE(drawer()->isPointFound());
        EXPECT_EQ(drawer()->getPointIJK(), c.ijk);
        EXPECT_EQ(drawer()->getPointPosition(), c.xyz);
        EXPECT_EQ(status(), QString("%1 IJK: (%2, %3, %4), XYZ: (%5, %6, %7)     R: %8")
                                .arg(face(Face_Kmax)->getStatusbarString().replace("Kmax", c.front))
                                .arg(c.ijk.i)
                                .arg(c.ijk.j)
                                .arg(c.ijk.k)
                                .arg(c.xyz.x)
                                .arg(c.xyz.y)
                                .arg(c.xyz.z)
                                .arg(c.value));
        move(at);
    }

    // An iso-surface RE = 2.25 of the zone, the zone hidden: a closed blob about (2, 2, 2)
    // crossing the middle's grid lines 1.4167 from the middle, on the near and the far side.
    SelectableManager()->selectOnly(m_nView, m_nRun, QVector<ISelectable*>{zoneSelectable});
    action("Hide")->trigger();
    moduleAction("ISO Surface")->trigger();
    const QVector<ISelectable*> isos =
        SelectableManager()->getSelectableList(m_nView, m_nRun, DravoMask::ISOSurfaces, false);
    ASSERT_EQ(isos.size(), 1);
    auto* iso = dynamic_cast<CISOSurfaceSelectable*>(isos.first());
    ASSERT_TRUE(iso);
    iso->setItemIdList({m_nZone});
    const qint64 re = VariableManager()->searchVariable(m_nRun, "RE", VariablePosition_Nodes);
    ASSERT_NE(re, -1);
    iso->setISOVariable(re);
    iso->setISOValue(2.25);
    SelectableManager()->selectOnly(m_nView, m_nRun, QVector<ISelectable*>{});
    const double nearSide = 2.0 + 1.0 + 1.25 / 3.0;
    const struct
    {
        const char* align;
        DVector3D xyz;
    } isoCases[] = {{"Z Positive", DVector3D(2, 2, nearSide)}, {"X Positive", DVector3D(nearSide, 2, 2)}};
    // The face's node picked last had its IJK: the iso-surface's point has none.
    ASSERT_EQ(drawer()->getPointIJK(), cases[1].ijk);
    for (const auto& c : isoCases) {
        SCOPED_TRACE(c.align);
        look(c.align);
        const QPoint at = pixelOf(middle);
        move(at, Qt::AltModifier);
        ASSERT_TRUE(drawer()->isPointFound());
        const DVector3D xyz = drawer()->getPointPosition();
        EXPECT_NEAR(xyz.x, c.xyz.x, 1e-9);
        EXPECT_NEAR(xyz.y, c.xyz.y, 1e-9);
        EXPECT_NEAR(xyz.z, c.xyz.z, 1e-9);
        EXPECT_EQ(drawer()->getPointIJK(), IVector3D(0, 0, 0));
        // No IJK and, uncoloured, no value.
        EXPECT_EQ(status(), QString("%1 XYZ: (%2, %3, %4)     ")
                                .arg(iso->getStatusbarString(), QString::number(xyz.x, 'g', 15),
                                     QString::number(xyz.y, 'g', 15), QString::number(xyz.z, 'g', 15)));
        move(at);
    }

    // The zone shown again around it: its front face hides the blob, which comes next under the mouse.
    SelectableManager()->selectOnly(m_nView, m_nRun, QVector<ISelectable*>{zoneSelectable});
    action("Show")->trigger();
    SelectableManager()->selectOnly(m_nView, m_nRun, QVector<ISelectable*>{});
    look("Z Positive");
    const QPoint at = pixelOf(middle);
    move(at + QPoint(20, 0));
    move(at);
    QStringList candidates;
    for (ISelectable* candidate : drawer()->getHoverCandidates())
        candidates << candidate->getStatusbarString();
    // The front face's drawable stands for its face and its zone.
    EXPECT_EQ(candidates, QStringList({face(Face_Kmax)->getStatusbarString(), zoneSelectable->getStatusbarString(),
                                       iso->getStatusbarString(), face(Face_Kmin)->getStatusbarString()}));
    EXPECT_EQ(faces(false), QStringList({"Kmax"}));
    EXPECT_FALSE(iso->getIsHighlighted());
    move(at, Qt::AltModifier);
    EXPECT_EQ(drawer()->getPointIJK(), cases[0].ijk);
    EXPECT_EQ(drawer()->getPointPosition(), cases[0].xyz);
    move(at);
}

// The status bar's text about a coordinate surface under the mouse (hovered, or its point while
// Alt is held) goes with the surface: when its simulation's tab is closed, or the surface deleted.
TEST_F(CPickedPointsWindowTest, TheStatusBarForgetsASurfaceThatIsGone)
{
    const struct
    {
        const char* name;
        Qt::KeyboardModifiers modifiers;
        bool closeTab; // false: the surface is deleted with the Delete key in the view
    } cases[] = {
        {"hovered, the tab closed", Qt::NoModifier, true},
        {"its point, the tab closed", Qt::AltModifier, true},
        {"hovered, the surface deleted", Qt::NoModifier, false},
    };
    writeBlockRun(IVector3D(5, 5, 5), [](int, const IVector3D&) { return 1.0; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_nRun = analyseRun();
        ASSERT_NE(m_nRun, -1);
        m_nView = m_pWindow->getActiveViewId();
        m_nZone = run()->getItemIdList(ItemTypeZone).value(0, -1);
        auto* zone = dynamic_cast<CSelectable*>(run()->getItem(m_nZone, -1)->getMainSelectable(m_nView));
        ASSERT_TRUE(zone);
        // Create > Coordinate Surface over the zone: the plane X = 2 through its middle. A run opened
        // again brings back the one it showed when it was closed.
        const auto cuts = [this] {
            return SelectableManager()->getSelectableList(m_nView, m_nRun, DravoMask::CoordinateSurfaces, false);
        };
        if (cuts().isEmpty()) {
            SelectableManager()->selectOnly(m_nView, m_nRun, QVector<ISelectable*>{zone});
            moduleAction("Coordinate Surface")->trigger();
        }
        ASSERT_EQ(cuts().size(), 1);
        ISelectable* cut = cuts().first();
        SelectableManager()->selectOnly(m_nView, m_nRun, QVector<ISelectable*>{});
        look("X Positive");
        const QPoint at = pixelOf(QVector3D(2.0f, 2.0f, 2.0f));
        move(at + QPoint(20, 0));
        move(at, c.modifiers);
        const QString described = cut->getStatusbarString();
        ASSERT_TRUE(described.startsWith("Coordinate Surface: ")) << described.toStdString();
        // The point's form: the cut's text and where the point lies (a cut's point has no IJK and,
        // uncoloured, no value).
        ASSERT_EQ(status(), c.modifiers == Qt::AltModifier ? described + " XYZ: (2, 2, 2)     " : described);

        if (c.closeTab) {
            TestPrompt().answer(int(PromptButton::Yes));
            closeFirstSimulationTab(m_pWindow.get());
            ASSERT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
        } else {
            SelectableManager()->selectOnly(m_nView, m_nRun, QVector<ISelectable*>{cut});
            QTest::keyClick(drawer(), Qt::Key_Delete);
            ASSERT_TRUE(cuts().isEmpty());
        }
        EXPECT_EQ(status(), QString());
    }
}
