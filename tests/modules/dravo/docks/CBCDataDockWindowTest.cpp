// The boundary-condition dock in the real main window: creating a condition
// opens the dock on it, a type chosen in the dock reaches the input file, and
// the window's Undo brings the wall back; at the dock's narrowest width every
// number field shows whole values.

#include "modules/dravo/CDravoItemDockWindowFixture.h"

#include "modules/common/NumberFieldWidths.h"

#include "modules/dravo/docks/CBCDataDock.h"

#include <QComboBox>
#include <QLabel>

namespace
{
class CBCDataDockWindowTest : public CDravoItemDockWindowFixture
{
};

// The input file's lines of boundary conditions.
QStringList conditionLines(const QString& text)
{
    QStringList lines;
    for (const QString& line : text.split('\n'))
        if (line.startsWith("-bc "))
            lines << line;
    return lines;
}
} // namespace

TEST_F(CBCDataDockWindowTest, ACreatedConditionOpensTheDockAndItsTypeIsWrittenAndUndone)
{
    CZone* wing = addZone("wing");
    m_pWindow->show();
    wing->getMainSelectable(m_nViewId)->setIsSelected(true);
    QAction* wall = moduleAction("Wall");
    ASSERT_TRUE(wall);
    wall->trigger();
    ASSERT_EQ(wing->getBCCount(), 1);
    const qint64 bc = wing->getBCIdList().first();
    auto* bcDock = dock<CBCDataDock>();
    ASSERT_TRUE(bcDock);
    EXPECT_TRUE(bcDock->isVisible());
    EXPECT_EQ(bcDock->findChild<QLabel*>("m_pViewSelectedT")->text(), QString("Boundary: [Zone wing]"));
    ASSERT_EQ(bcDock->getSelection().size(), 1);
    EXPECT_EQ(bcDock->getSelection().first().partId, bc);
    const QStringList walls = conditionLines(exportInputFile());
    ASSERT_EQ(walls.size(), 1);

    bcDock->findChild<QComboBox*>("m_pTypeCB")->setCurrentIndex(DravoBCFarfield);
    EXPECT_EQ(wing->getBCType(bc), DravoBCFarfield);
    const QStringList farfields = conditionLines(exportInputFile());
    ASSERT_EQ(farfields.size(), 1);
    EXPECT_NE(farfields, walls);
    EXPECT_TRUE(farfields.first().startsWith("-bc kmin riemann"));

    ASSERT_TRUE(trigger("Undo"));
    EXPECT_EQ(conditionLines(exportInputFile()), walls);
}

TEST_F(CBCDataDockWindowTest, NumberFieldsShowWholeValuesAtTheDocksNarrowestWidth)
{
    CZone* wing = addZone("wing");
    m_pWindow->resize(1600, 1000);
    m_pWindow->show();
    wing->getMainSelectable(m_nViewId)->setIsSelected(true);
    ASSERT_TRUE(moduleAction("Wall"));
    moduleAction("Wall")->trigger();
    auto* bcDock = dock<CBCDataDock>();
    ASSERT_TRUE(bcDock && bcDock->isVisible());
    expectNumberFieldsWholeAtNarrowestWidth(m_pWindow.get(), bcDock);
}
