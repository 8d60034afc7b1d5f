// The camera across grid imports of a new Dravo simulation in the real main
// window: File > Import > "Plot3D..." into the empty view fits the view to
// the zones; a later import leaves the camera the user chose. An echo
// imported into the empty view is drawn once, fitted.

#include "modules/dravo/CDravoWindowFixture.h"
#include "modules/dravo/ZoneGridFiles.h"

#include "common/Plot3DFixtures.h"
#include "modules/common/ViewPane.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

namespace
{
class CDravoImportFitWindowTest : public CDravoWindowFixture
{
protected:
    // Imports the grid file with all its blocks through File > Import > "Plot3D...".
    bool importGrid(const QString& path)
    {
        TestPrompt().answer(QStringList{path});
        TestPrompt().answerDialog([](QDialog* list) {
            list->findChild<QPushButton*>("m_pOKB")->click();
            return list->result();
        });
        return trigger({"File", "Import", "Plot3D..."});
    }
    // The window shown (the drawables get their points in a paint) and its active view; null
    // without a display.
    COpenGLDrawer* shownView()
    {
        m_pWindow->resize(800, 600);
        m_pWindow->show();
        if (!QTest::qWaitForWindowExposed(m_pWindow.get()))
            return nullptr;
        COglViewer* pane = findViewPane(m_pWindow->getActiveViewId());
        EXPECT_TRUE(pane);
        return pane ? pane->getOpenGLDrawer() : nullptr;
    }
};
} // namespace

TEST_F(CDravoImportFitWindowTest, TheFirstImportFitsTheEmptyViewAndTheNextKeepsTheCamera)
{
    SPlot3DLayout layout;
    const QString first = m_Folder.filePath("first.x");
    ASSERT_TRUE(plot3dGrid(layout, {IVector3D(3, 3, 3)}).write(first));
    const QString second = m_Folder.filePath("second.x");
    ASSERT_TRUE(plot3dGrid(layout, {IVector3D(4, 2, 2)}).write(second));
    COpenGLDrawer* view = shownView();
    if (!view)
        GTEST_SKIP() << "no display";
    EXPECT_FALSE(view->showsDrawables());
    const QByteArray empty = view->getCamera().saveToByteArray();

    ASSERT_TRUE(importGrid(first));
    ASSERT_EQ(m_pSimulation->getItemIdList(ItemTypeZone).size(), 1);
    ASSERT_TRUE(view->showsDrawables());
    const QByteArray fitted = view->getCamera().saveToByteArray();
    EXPECT_NE(fitted, empty);
    view->zoomToDrawables();
    EXPECT_EQ(view->getCamera().saveToByteArray(), fitted);

    ASSERT_TRUE(trigger({"View", "Zoom", "Zoom In"}));
    const QByteArray chosen = view->getCamera().saveToByteArray();
    ASSERT_NE(chosen, fitted);
    ASSERT_TRUE(importGrid(second));
    EXPECT_EQ(m_pSimulation->getItemIdList(ItemTypeZone).size(), 2);
    EXPECT_EQ(view->getCamera().saveToByteArray(), chosen);
}

TEST_F(CDravoImportFitWindowTest, AnEchoImportedIntoTheEmptyViewIsDrawnOnceFitted)
{
    const QString echo = write({"# Execution H-hour: 10:00", "########## boundary conditions and grid topology ##########",
                                "# zone Wing", "# zone size: 5 x 4 x 3", "# grid file: wing.x:1", "#############"},
                               "run/global.log");
    ASSERT_TRUE(writeZoneGridFile(m_Folder.filePath("run/wing.x"), {IVector3D(5, 4, 3)}));
    COpenGLDrawer* view = shownView();
    if (!view)
        GTEST_SKIP() << "no display";
    QCoreApplication::processEvents();
    const QByteArray empty = view->getCamera().saveToByteArray();
    const qint64 frames = view->getDrawnFrameCount();

    TestPrompt().answer(echo);
    ASSERT_TRUE(trigger({"File", "Import", "Global.log..."}));
    QCoreApplication::processEvents();
    ASSERT_EQ(m_pSimulation->getItemIdList(ItemTypeZone).size(), 1);
    ASSERT_TRUE(view->showsDrawables());
    // The one frame drawn shows the zone fitted, as Zoom to Fit shows it.
    EXPECT_EQ(view->getDrawnFrameCount(), frames + 1);
    const QByteArray fitted = view->getCamera().saveToByteArray();
    EXPECT_NE(fitted, empty);
    view->zoomToDrawables();
    EXPECT_EQ(view->getCamera().saveToByteArray(), fitted);
}
