// A Dravo case built in the real main window from the blocks of a PLOT3D grid
// file (two zones, a wall condition on one, a surface on the other in a colour
// of its own), saved as a file, its last edit undone after the Save As and saved
// again: the file holds what the view shows and opens to it.

#include "modules/dravo/CDravoWindowFixture.h"

#include "common/Plot3DFixtures.h"
#include "core/DisplayComparison.h"
#include "framework/CItem.h"
#include "framework/CSelectableManager.h"
#include "modules/common/SimulationFiles.h"
#include "modules/dravo/module/DravoMasks.h"
#include "selection/CSelectable.h"
#include "ui/WindowMenus.h"

#include <QDialog>
#include <QPushButton>
#include <QTest>

namespace
{
class CDravoImportedCaseWindowTest : public CDravoWindowFixture
{
protected:
    QAction* windowAction(const QString& text) const { return findAction(m_pWindow->getActionList(), text); }
    static QAction* moduleAction(const QString& text)
    {
        return findAction(ModuleManager()->getModule(qint64(ModuleTypeDravo))->getActionList().toList(), text);
    }
    // The selectables of the mask of the active simulation in the active view.
    QVector<ISelectable*> shownOf(qint64 mask) const
    {
        const ISimulation* shown = m_pWindow->getActiveSimulation(-1);
        return SelectableManager()->getSelectableList(m_pWindow->getActiveViewId(), shown->getId(), mask, false);
    }
    QVector<ISelectable*> surfaces() const { return shownOf(DravoMask::Surfaces); }
};
} // namespace

TEST_F(CDravoImportedCaseWindowTest, SavedAfterAnUndoPastTheSaveAsTheFileHoldsWhatIsShown)
{
    m_pWindow->resize(1000, 700);
    m_pWindow->show();
    if (!QTest::qWaitForWindowExposed(m_pWindow.get()))
        GTEST_SKIP() << "no display";
    const QString grid = m_Folder.filePath("blocks.x");
    ASSERT_TRUE(plot3dGrid(SPlot3DLayout(), {IVector3D(3, 3, 3), IVector3D(4, 3, 2)}).write(grid));
    TestPrompt().answer(QStringList{grid});
    TestPrompt().answerDialog([](QDialog* list) {
        list->findChild<QPushButton*>("m_pOKB")->click();
        return list->result();
    });
    ASSERT_TRUE(trigger({"File", "Import", "Plot3D..."}));
    TestPrompt().clear();
    const QVector<CItem*> zones = m_pSimulation->getItemList(ItemTypeZone);
    ASSERT_EQ(zones.size(), 2);
    const qint64 view = m_pWindow->getActiveViewId();
    const qint64 id = m_pSimulation->getId();
    const auto select = [&](ISelectable* selectable) {
        SelectableManager()->selectOnly(view, id, QVector<ISelectable*>{selectable});
        m_pWindow->updatePossibleActions();
    };
    select(zones.at(0)->getMainSelectable(view));
    moduleAction("Wall")->trigger();
    select(zones.at(1)->getMainSelectable(view));
    moduleAction("Surface")->trigger();
    ASSERT_EQ(surfaces().size(), 1);
    auto* surface = dynamic_cast<CSelectable*>(surfaces().first());
    ASSERT_TRUE(surface);
    select(surface);
    windowAction("Shaded")->trigger();
    const QColor shaded = surface->getShadeColor();
    const QByteArray beforeColour = m_pSimulation->saveDispToByteArray(view);
    windowAction("Rainbow Color")->trigger();
    ASSERT_NE(surface->getShadeColor(), shaded);

    const QString file = m_Folder.filePath("case.tavlo");
    TestPrompt().answer(file);
    ASSERT_TRUE(trigger({"File", "Save As..."}));
    ASSERT_FALSE(m_pSimulation->getIsChangedSinceSaved());

    // Undone past the Save As: the case shows the surface in its colour before, which closing asks
    // about until it is saved.
    ASSERT_TRUE(trigger({"Edit", "Undo"}));
    surface = dynamic_cast<CSelectable*>(surfaces().value(0));
    ASSERT_TRUE(surface);
    EXPECT_EQ(surface->getShadeColor(), shaded);
    EXPECT_TRUE(m_pSimulation->getIsChangedSinceSaved());
    ASSERT_TRUE(trigger({"File", "Save"}));
    EXPECT_FALSE(m_pSimulation->getIsChangedSinceSaved());
    // The items (the zones, which hold the condition and the surface), each with its ids, type and grid file.
    const auto items = [this] {
        QStringList listed;
        for (const CItem* item : m_pSimulation->getItemList(-1))
            listed << QString("%1:%2 type %3 %4")
                          .arg(item->getId())
                          .arg(item->getInnerId())
                          .arg(item->getItemType())
                          .arg(item->getGridAbsoluteFileName());
        return listed;
    };
    const QStringList model = items();
    EXPECT_EQ(model.size(), 2);
    const int conditions = shownOf(DravoMask::BoundaryConditions).size();
    EXPECT_GT(conditions, 0);
    const QByteArray shown = m_pSimulation->saveDispToByteArray(view);
    EXPECT_TRUE(
        DisplayComparison::isSameButDrawCounts(beforeColour, [&] { return m_pSimulation->saveDispToByteArray(view); }));

    // Closed and opened again: the model and the display the view showed.
    TestPrompt().answer(int(PromptButton::Yes));
    closeFirstSimulationTab(m_pWindow.get());
    ASSERT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
    TestPrompt().answer(file);
    ASSERT_TRUE(trigger({"File", "Open..."}));
    TestPrompt().clear();
    m_pSimulation = dynamic_cast<CDravoSimulation*>(m_pWindow->getActiveSimulation(-1));
    ASSERT_TRUE(m_pSimulation);
    EXPECT_EQ(items(), model);
    EXPECT_EQ(shownOf(DravoMask::BoundaryConditions).size(), conditions);
    const qint64 reopened = m_pWindow->getActiveViewId();
    EXPECT_TRUE(
        DisplayComparison::isSameButDrawCounts(shown, [&] { return m_pSimulation->saveDispToByteArray(reopened); }));
    ASSERT_EQ(surfaces().size(), 1);
    EXPECT_EQ(dynamic_cast<CSelectable*>(surfaces().first())->getShadeColor(), shaded);
    EXPECT_FALSE(m_pSimulation->getIsChangedSinceSaved());
    // Opened again, drawn and compared in one writing: a zone hidden is a change, its Undo none, and
    // a Save of the case as it opened writes the very display the file held but for the draw counts.
    SelectableManager()->selectOnly(
        reopened, m_pSimulation->getId(),
        QVector<ISelectable*>{m_pSimulation->getItemList(ItemTypeZone).at(0)->getMainSelectable(reopened)});
    m_pWindow->updatePossibleActions();
    ASSERT_TRUE(trigger({"Display", "Hide"}));
    EXPECT_TRUE(m_pSimulation->getIsDisplayChangedSinceSaved());
    ASSERT_TRUE(trigger({"Edit", "Undo"}));
    EXPECT_FALSE(m_pSimulation->getIsChangedSinceSaved());
    SSimulationFile before;
    ASSERT_EQ(SimulationFiles::read(file, "Dravo", &before), SimulationFiles::ReadOk);
    ASSERT_TRUE(trigger({"File", "Save"}));
    SSimulationFile after;
    ASSERT_EQ(SimulationFiles::read(file, "Dravo", &after), SimulationFiles::ReadOk);
    EXPECT_TRUE(DisplayComparison::isSameButDrawCounts(
        before.display, [&] { return m_pSimulation->saveDispToByteArray(reopened); }));
    EXPECT_TRUE(DisplayComparison::isSameButDrawCounts(
        after.display, [&] { return m_pSimulation->saveDispToByteArray(reopened); }));
}
