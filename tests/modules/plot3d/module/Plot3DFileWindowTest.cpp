// The PLOT3D module in the real main window: an analysed fixture gets a
// coordinate surface, is saved through Save As, closed and opened again with
// its cut and camera; its blocks are exported as a PLOT3D grid file.

#include "modules/plot3d/CPlot3DWindowFixture.h"

#include "common/Plot3DFixtures.h"
#include "data/io/CGridIO.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CPlaneIntersector.h"
#include "ui/widgets/CTabWidget.h"
#include "view/SCamera.h"

#include <QTest>

namespace
{
class CPlot3DFileWindowTest : public CPlot3DWindowFixture
{
protected:
    // The one coordinate surface of the only simulation, or null.
    static CCoordinateSurfaceSelectable* cut()
    {
        const QVector<qint64> ids = SimulationManager()->getSimulationIdList();
        if (ids.size() != 1)
            return nullptr;
        const QVector<ISelectable*> list = SelectableManager()->getSelectableList(1, ids.first(), 2, false);
        return list.size() == 1 ? dynamic_cast<CCoordinateSurfaceSelectable*>(list.first()) : nullptr;
    }
};
} // namespace

TEST_F(CPlot3DFileWindowTest, ACutAndTheCameraComeBackWithTheSavedFile)
{
    SPlot3DLayout layout;
    layout.unformatted = true;
    const QVector<IVector3D> blocks{IVector3D(3, 3, 3), IVector3D(4, 3, 2)};
    const QString gridFile = m_Dir.filePath("mesh.x");
    ASSERT_TRUE(plot3dGrid(layout, blocks).write(gridFile));

    CMainWindow* window = build();
    showWindow(1600, 1000);
    TestPrompt().answerDialog([&](QDialog* dialog) {
        qobject_cast<CPlot3DDialog*>(dialog)->setData(gridFile, {0, 1}, QString(), {}, {}, false);
        dialog->findChild<QPushButton*>("m_pOKB")->click();
        return dialog->result();
    });
    action("PLOT3D")->trigger();
    ASSERT_EQ(SimulationManager()->getSimulationIdList().size(), 1);

    QAction* coordinate = moduleAction("Coordinate Surface");
    ASSERT_TRUE(coordinate);
    coordinate->trigger();
    ASSERT_TRUE(cut());
    const DVector3D normal = cut()->getPlaneIntersector()->getPlaneNormal();
    const double value = cut()->getPlaneIntersector()->getPlaneValue();
    EXPECT_EQ(cut()->getPlaneIntersector()->getSubjectIdList().size(), 2);
    // The cut's dock takes room from the view; its camera settles once the layout has run.
    QTest::qWait(50);
    const QByteArray camera = window->getOglViewerList().first()->saveToByteArray();
    const SCamera look = window->getOglViewerList().first()->getCamera();

    TestPrompt().answer(m_Dir.filePath("case"));
    action("Save As...")->trigger();
    const QString file = m_Dir.filePath("case.tavlo");
    ASSERT_TRUE(QFile::exists(file));

    TestPrompt().answer(PromptButton::Yes);
    emit window->findChild<CTabWidget*>("m_pSimulationTabList")->tabCloseRequested(0);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());

    TestPrompt().answer(file);
    action("Open...")->trigger();
    ASSERT_TRUE(cut());
    EXPECT_EQ(cut()->getPlaneIntersector()->getPlaneValue(), value);
    EXPECT_EQ(cut()->getPlaneIntersector()->getPlaneNormal(),
              DVector3D(QVector3D(float(normal.x), float(normal.y), float(normal.z))));
    ISimulation* opened = SimulationManager()->getSimulation(SimulationManager()->getSimulationIdList().first());
    EXPECT_EQ(opened->getItemIdList(0).size(), 2);
    EXPECT_EQ(opened->getFileName(), file);
    EXPECT_EQ(opened->getSavedViewByteArray(), camera);
    // The view shows the saved look; its projection follows the view's own shape.
    const SCamera shown = window->getOglViewerList().first()->getCamera();
    EXPECT_EQ(shown.m_center, look.m_center);
    EXPECT_EQ(shown.m_viewMatrix, look.m_viewMatrix);
    EXPECT_TRUE(qFuzzyCompare(shown.m_size.width(), look.m_size.width()) ||
                qFuzzyCompare(shown.m_size.height(), look.m_size.height()));

    // Export > Plot3D...: every block, to "out.x".
    QAction* exporting = moduleAction("Plot3D...", 1);
    ASSERT_TRUE(exporting);
    TestPrompt().answer(m_Dir.filePath("out"));
    exporting->trigger();
    EXPECT_EQ(CGridIO::getGridDimensionList(m_Dir.filePath("out.x")), blocks);
}
