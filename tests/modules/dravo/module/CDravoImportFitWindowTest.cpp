// The camera across grid imports of a new Dravo simulation in the real main
// window: File > Import > "Plot3D..." into the empty view fits the view to
// the zones; a later import leaves the camera the user chose.

#include "modules/dravo/CDravoWindowFixture.h"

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
};
} // namespace

TEST_F(CDravoImportFitWindowTest, TheFirstImportFitsTheEmptyViewAndTheNextKeepsTheCamera)
{
    SPlot3DLayout layout;
    const QString first = m_Folder.filePath("first.x");
    ASSERT_TRUE(plot3dGrid(layout, {IVector3D(3, 3, 3)}).write(first));
    const QString second = m_Folder.filePath("second.x");
    ASSERT_TRUE(plot3dGrid(layout, {IVector3D(4, 2, 2)}).write(second));
    // The drawables get their points in a paint: the window is shown.
    m_pWindow->resize(800, 600);
    m_pWindow->show();
    if (!QTest::qWaitForWindowExposed(m_pWindow.get()))
        GTEST_SKIP() << "no display";
    COglViewer* pane = findViewPane(m_pWindow->getActiveViewId());
    ASSERT_TRUE(pane);
    COpenGLDrawer* view = pane->getOpenGLDrawer();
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
