// The cylinder dock along its main flow in the shown main window: a Dravo
// simulation made through the window, a cylinder made by the module's action,
// the face-1 outer radius raised in the dock, then the exported input file.

#include "modules/dravo/CDravoDockWindowFixture.h"

#include "modules/dravo/docks/CCylinderDataDock.h"
#include "modules/dravo/model/CCylinderPhantom.h"

#include <QDoubleSpinBox>

namespace
{
class CCylinderDataDockWindowTest : public CDravoDockWindowFixture
{
};
} // namespace

TEST_F(CCylinderDataDockWindowTest, ACylinderMadeByTheModuleIsWidenedInItsDockAndExported)
{
    if (!showWindow())
        GTEST_SKIP() << "no display";
    CDravoSimulation* simulation = newSimulation();
    ASSERT_TRUE(simulation);
    ASSERT_TRUE(trigger("Cylinder"));
    auto* dock = findDock<CCylinderDataDock>();
    ASSERT_TRUE(dock);
    EXPECT_TRUE(dock->isVisible());
    auto* cylinder = dynamic_cast<CCylinderPhantom*>(dock->getPhantom());
    ASSERT_TRUE(cylinder);
    EXPECT_EQ(dock->windowTitle(), QString("Phantom: ") + cylinder->getFullName());
    const qint64 undo = undoCount(simulation);

    auto* outer = dock->findChild<QDoubleSpinBox*>("m_pOuter1E");
    ASSERT_TRUE(outer);
    outer->setValue(2);
    EXPECT_EQ(cylinder->getR0(), QPointF(0, 2));
    EXPECT_EQ(undoCount(simulation), undo + 1);

    const QString path = exportInputFile("cylinder");
    const QString text = readFile(path) + readFile(path + "_solver") + readFile(path + "_geometry");
    EXPECT_TRUE(text.contains(" rmax1 2 ")) << qPrintable(text);
    EXPECT_TRUE(text.contains(" rmax2 0.5 ")) << qPrintable(text);
}
