// The zone dock's data copy and the module's Unify item data in the real main
// window: the copied boundary conditions reach the input file, and the
// window's Undo and Redo take them back and bring them again.

#include "modules/dravo/CDravoItemDockWindowFixture.h"
#include "modules/dravo/DravoDockHelpers.h"

#include "framework/CSelectableManager.h"
#include "framework/IPrompt.h"
#include "modules/dravo/docks/CZoneDataDock.h"

#include <QPushButton>

namespace
{
class CZoneDataDockToolsWindowTest : public CDravoItemDockWindowFixture
{
protected:
    // Opens the zone dock on the target and clicks its data copy, the first zone offered chosen
    // (and the next question given the answer, when there is one).
    void copyFirstOffered(const CZone* target, QStringList* offered, const QVariant& next = QVariant())
    {
        doubleClick(target);
        auto* zoneDock = dock<CZoneDataDock>();
        ASSERT_TRUE(zoneDock);
        auto* copy = zoneDock->findChild<QPushButton*>("m_pCopyDataB");
        ASSERT_TRUE(copy);
        TestPrompt().answerDialog(chooseListRow(0, offered));
        if (next.isValid())
            TestPrompt().answer(next);
        copy->click();
    }
};
} // namespace

TEST_F(CZoneDataDockToolsWindowTest, CopyingAZoneBringsItsConditionsIntoTheInputFile)
{
    CZone* source = addZone("source");
    CZone* target = addZone("target");
    source->createBC(Face_Imin, DravoBCWall, true);
    source->createBC(Face_Kmax, DravoBCSymmetry, true);
    m_pWindow->show();
    // The exported input file serves as the measure: each zone with the condition adds one
    // occurrence of its text. The source gives one here, and the copy raises it to two.
    const QString before = exportInputFile();
    EXPECT_EQ(before.count("-bc kmax symmetry"), 1);

    QStringList offered;
    copyFirstOffered(target, &offered);
    EXPECT_EQ(offered, QStringList({"source"}));
    EXPECT_EQ(target->getBCCount(), 2);
    EXPECT_EQ(target->getName(0), QString("target"));
    const QString after = exportInputFile();
    EXPECT_EQ(after.count("-bc kmax symmetry"), 2);
    EXPECT_EQ(after.count("-bc imin"), 2);

    ASSERT_TRUE(trigger("Undo"));
    // The whole text is compared, so undo must restore everything that is exported and not just
    // the number of conditions.
    EXPECT_EQ(exportInputFile(), before);
}

TEST_F(CZoneDataDockToolsWindowTest, ACopyUnifiedToTheLinkedTwinIsUndoneAndRedoneForBoth)
{
    // The source has a grid file of its own, so it stays outside the linked group of target and
    // twin.
    CZone* source = addZone("source", {IVector3D(4, 4, 4)}, 0, "source.x");
    CZone* target = addZone("target");
    CZone* twin = addZone("twin");
    source->createBC(Face_Kmax, DravoBCSymmetry, true);
    target->setIsLinked(true);
    twin->setIsLinked(true);
    m_pWindow->show();
    const QString before = exportInputFile();
    EXPECT_EQ(before.count("-bc kmax symmetry"), 1);

    QStringList offered;
    // The second answer belongs to the question that follows the copy, because the target has a
    // linked twin.
    copyFirstOffered(target, &offered, QStringLiteral("Unify group to items"));
    EXPECT_EQ(offered, QStringList({"source", "twin"}));
    EXPECT_EQ(TestPrompt().lastCall().kind, QString("chooseOption"));
    const QString after = exportInputFile();
    // The three occurrences come from source, target and twin.
    EXPECT_EQ(after.count("-bc kmax symmetry"), 3);
    EXPECT_EQ(twin->getBCCount(), 1);

    ASSERT_TRUE(trigger("Undo"));
    EXPECT_EQ(exportInputFile(), before);
    ASSERT_TRUE(trigger("Redo"));
    EXPECT_EQ(exportInputFile(), after);
    // The second undo shows that redo left a state that can itself be undone, with target and twin
    // reverting together as one step.
    ASSERT_TRUE(trigger("Undo"));
    EXPECT_EQ(exportInputFile(), before);
}

TEST_F(CZoneDataDockToolsWindowTest, UnifiedDataReachesTheZonesOfTheGridAloneAndIsUndoneAndRedone)
{
    CZone* source = addZone("source");
    CZone* twin = addZone("twin");
    CZone* apart = addZone("apart", {IVector3D(4, 4, 4)}, 0, "apart.x");
    source->createBC(Face_Kmax, DravoBCSymmetry, true);
    m_pWindow->show();
    const QString before = exportInputFile();
    EXPECT_EQ(before.count("-bc kmax symmetry"), 1);
    // The pointer is kept to show later that undo did not rebuild this zone, which has another
    // grid and took no part in the change.
    const ISelectable* beside = apart->getMainSelectable(m_nViewId);
    SelectableManager()->selectOnly(m_nViewId, m_pSimulation->getId(), source->getMainSelectable(m_nViewId));
    TestPrompt().answer(int(PromptButton::Yes));
    QAction* unify = moduleAction("Unify item data");
    ASSERT_TRUE(unify);
    unify->trigger();
    EXPECT_EQ(TestPrompt().lastCall().text,
              QString("Would you like to unify the data of '%1' with its 1 occurrence(s)?").arg(source->getFullName()));
    EXPECT_EQ(twin->getBCCount(), 1);
    const QString after = exportInputFile();
    EXPECT_EQ(after.count("-bc kmax symmetry"), 2);

    ASSERT_TRUE(trigger("Undo"));
    EXPECT_EQ(exportInputFile(), before);
    // Undo must leave an uninvolved zone as the same object with the same selectable, so that
    // pointers held elsewhere stay valid.
    EXPECT_EQ(m_pSimulation->getItem(apart->getId(), -1), apart);
    EXPECT_EQ(apart->getMainSelectable(m_nViewId), beside);
    ASSERT_TRUE(trigger("Redo"));
    EXPECT_EQ(exportInputFile(), after);
}
