// The zone dock in the real main window: a double-click on a zone opens it,
// a typed tolerance reaches the zone and the input file, and the window's
// Undo takes it back.

#include "modules/dravo/CDravoItemDockWindowFixture.h"

#include "modules/dravo/docks/CZoneDataDock.h"

#include <QLineEdit>
#include <QTest>

namespace
{
class CZoneDataDockWindowTest : public CDravoItemDockWindowFixture
{
};
} // namespace

TEST_F(CZoneDataDockWindowTest, ATypedToleranceIsWrittenAndUndoneThroughTheWindow)
{
    CZone* wing = addZone("wing");
    CZone* tail = addZone("tail");
    m_pWindow->show();
    doubleClick(wing);
    auto* zoneDock = dock<CZoneDataDock>();
    ASSERT_TRUE(zoneDock);
    EXPECT_TRUE(zoneDock->isVisible());
    EXPECT_EQ(zoneDock->windowTitle(), QString("Zone: wing"));

    auto* edit = zoneDock->findChild<QLineEdit*>("m_pToleranceE");
    ASSERT_TRUE(edit);
    QTest::keyClicks(edit, "0.5");
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(wing->getTolerance(), 0.5);
    EXPECT_EQ(tail->getTolerance(), 999999.0);
    EXPECT_TRUE(exportInputFile().contains("-zone detect.tolerance 0.5\n"));

    ASSERT_TRUE(trigger("Undo"));
    EXPECT_EQ(wing->getTolerance(), 999999.0);
    EXPECT_FALSE(exportInputFile().contains("-zone detect.tolerance"));
    // The window's refresh reloads the shown dock from the restored zone.
    EXPECT_EQ(edit->text(), QString());
}
