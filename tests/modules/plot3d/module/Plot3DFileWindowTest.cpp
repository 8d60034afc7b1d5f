// The PLOT3D module in the real main window: an analysed fixture gets a
// coordinate surface, is saved through Save As, closed and opened again with
// its cut and camera; its blocks are exported as a PLOT3D grid file. A saved
// or opened simulation asks before its unsaved work is closed away.

#include "modules/plot3d/CPlot3DWindowFixture.h"

#include "common/Plot3DFixtures.h"
#include "common/QtPrinters.h"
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
    // Analyses every block of the grid file through File > Analyze... > PLOT3D.
    void analyse(const QString& gridFile, int blockCount) const
    {
        QVector<qint64> indices;
        for (int b = 0; b < blockCount; ++b)
            indices.append(b);
        TestPrompt().answerDialog([=](QDialog* dialog) {
            qobject_cast<CPlot3DDialog*>(dialog)->setData(gridFile, indices, QString(), {}, {}, false);
            dialog->findChild<QPushButton*>("m_pOKB")->click();
            return dialog->result();
        });
        action("PLOT3D")->trigger();
    }
    // Asks to close the first tab, answering the question; gives the question, empty when none.
    QString closeFirstTab(int answer) const
    {
        TestPrompt().clear();
        TestPrompt().answer(answer);
        emit m_pWindow->findChild<CTabWidget*>("m_pSimulationTabList")->tabCloseRequested(0);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return TestPrompt().calls().isEmpty() ? QString() : TestPrompt().calls().last().text;
    }
    static QByteArray bytesOf(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
    analyse(gridFile, 2);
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

TEST_F(CPlot3DFileWindowTest, UnsavedWorkOnASavedOrOpenedSimulationIsAskedAboutAndNoKeepsIt)
{
    const QString gridFile = m_Dir.filePath("mesh.x");
    ASSERT_TRUE(plot3dGrid(SPlot3DLayout(), {IVector3D(3, 3, 3)}).write(gridFile));
    build();
    showWindow(1600, 1000);
    analyse(gridFile, 1);
    ASSERT_EQ(SimulationManager()->getSimulationIdList().size(), 1);
    const qint64 id = SimulationManager()->getSimulationIdList().first();
    const QString name = SimulationManager()->getSimulation(id)->getName();
    const QString generic = QString("Would you like to close the simulation '%1'?").arg(name);
    const QString unsaved = QString("Simulation '%1' data is not saved. Continue?").arg(name);
    const auto isoSurfaces = [&] { return SelectableManager()->getSelectableList(1, id, 4, false).size(); };

    // A new analysis keeps nothing in a file: only the window's own question.
    EXPECT_EQ(closeFirstTab(PromptButton::No), generic);
    TestPrompt().answer(m_Dir.filePath("case"));
    action("Save As...")->trigger();
    const QString file = m_Dir.filePath("case.tavlo");
    const QByteArray saved = bytesOf(file);
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_EQ(closeFirstTab(PromptButton::No), generic);

    // An iso-surface made after the save: No keeps the tab, the work and the file as saved.
    moduleAction("ISO Surface")->trigger();
    ASSERT_EQ(isoSurfaces(), 1);
    EXPECT_EQ(closeFirstTab(PromptButton::No), unsaved);
    ASSERT_TRUE(SimulationManager()->getSimulation(id));
    EXPECT_EQ(m_pWindow->findChild<CTabWidget*>("m_pSimulationTabList")->tabText(0), name);
    EXPECT_EQ(isoSurfaces(), 1);
    EXPECT_EQ(bytesOf(file), saved);
    // Closing the window asks the same; No keeps it open.
    TestPrompt().clear();
    TestPrompt().answer(PromptButton::No);
    EXPECT_FALSE(m_pWindow->close());
    EXPECT_EQ(TestPrompt().calls().last().text, unsaved);

    // Saved again, nothing is lost by closing; the file then opens with the iso-surface.
    action("Save")->trigger();
    EXPECT_NE(bytesOf(file), saved);
    EXPECT_EQ(closeFirstTab(PromptButton::Yes), generic);
    ASSERT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
    TestPrompt().answer(file);
    action("Open...")->trigger();
    ASSERT_EQ(SimulationManager()->getSimulationIdList().size(), 1);
    const qint64 opened = SimulationManager()->getSimulationIdList().first();
    EXPECT_EQ(SelectableManager()->getSelectableList(1, opened, 4, false).size(), 1);
    EXPECT_EQ(closeFirstTab(PromptButton::No), generic);
    moduleAction("ISO Surface")->trigger();
    EXPECT_EQ(closeFirstTab(PromptButton::No), unsaved);
}
