// The force-overlap dock and the possible-force-overlap list in the real main
// window: a double-clicked overlap's Lmax reaches the input file and the
// window's Undo takes it back; the Tools entry opens the list.

#include "modules/dravo/CDravoItemDockWindowFixture.h"

#include "modules/dravo/docks/CForcingDataDock.h"
#include "modules/dravo/docks/CPossibleForceOverlapDock.h"
#include "modules/dravo/model/CForcing.h"

#include <QLineEdit>
#include <QTest>

namespace
{
class CForcingDataDockWindowTest : public CDravoItemDockWindowFixture
{
};

QString chimeraLine(const QString& text)
{
    for (const QString& line : text.split('\n'))
        if (line.startsWith("-chimera "))
            return line;
    return QString();
}
} // namespace

TEST_F(CForcingDataDockWindowTest, ATypedLmaxIsWrittenAndUndone)
{
    CZone* keep = addZone("keep");
    CZone* remove = addZone("remove", {IVector3D(6, 6, 6)}, 0, "other.x");
    m_pSimulation->createItem(ItemTypeForcing, 0, true, -1, -1, 0);
    auto* forcing = dynamic_cast<CForcing*>(m_pSimulation->getItemList(ItemTypeForcing).value(0));
    ASSERT_TRUE(forcing);
    forcing->setZoneId(0, keep->getId());
    forcing->setZoneId(1, remove->getId());
    m_pWindow->show();
    doubleClick(forcing);
    auto* forcingDock = dock<CForcingDataDock>();
    ASSERT_TRUE(forcingDock);
    EXPECT_TRUE(forcingDock->isVisible());
    const QString before = chimeraLine(exportInputFile());
    ASSERT_FALSE(before.isEmpty());
    EXPECT_FALSE(before.contains("lmax"));

    auto* lmax = forcingDock->findChild<QLineEdit*>("m_pLmaxE");
    QTest::keyClicks(lmax, "0.5");
    QTest::keyClick(lmax, Qt::Key_Return);
    EXPECT_TRUE(chimeraLine(exportInputFile()).endsWith(" lmax = 0.5"));
    ASSERT_TRUE(trigger("Undo"));
    EXPECT_EQ(chimeraLine(exportInputFile()), before);
}

TEST_F(CForcingDataDockWindowTest, TheToolsEntryOpensThePossibleForceOverlapList)
{
    QAction* entry = moduleAction("Possible Force Overlap...");
    ASSERT_TRUE(entry);
    m_pWindow->show();
    entry->trigger();
    auto* list = dock<CPossibleForceOverlapDock>();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->isVisible());
    EXPECT_EQ(list->getSimulation(), m_pSimulation);
}
