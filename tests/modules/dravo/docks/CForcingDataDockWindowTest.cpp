// The force-overlap dock and the possible-force-overlap list in the real main
// window: a double-clicked overlap's Lmax reaches the input file and the
// window's Undo takes it back; the Tools entry opens the list, whose search
// lists the walls of two zones on one cylinder with the sides Create gives them,
// draws a suggestion while its row is selected without listing it in the items
// panel, and makes a force overlap of it.

#include "modules/dravo/CDravoItemDockWindowFixture.h"
#include "modules/dravo/CylinderWallGrids.h"

#include "modules/dravo/docks/CForcingDataDock.h"
#include "modules/dravo/docks/CPossibleForceOverlapDock.h"
#include "modules/dravo/model/CForcing.h"

#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/ISelectable.h"
#include "selection/CSelectable.h"
#include "ui/panel/CItemPanel.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"

#include <QGuiApplication>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace
{
class CForcingDataDockWindowTest : public CDravoItemDockWindowFixture
{
protected:
    // Walls on the cylinder of radius 1: Coarse around 0..120 degrees, Fine
    // around 60..180 on finer faces; Apart lies on another part of it.
    void addCylinderWalls()
    {
        const QVector<SGridBlock> blocks = {cylinderBlock(0, 120, 25, 0, 10, 11),
                                            cylinderBlock(60, 180, 41, 0, 10, 21),
                                            cylinderBlock(200, 260, 13, 0, 10, 11)};
        ASSERT_TRUE(writeGridBlocks(m_Dir.filePath("cylinder.x"), blocks));
        QVector<IVector3D> dimensions;
        for (const SGridBlock& block : blocks)
            dimensions.append(block.dimension);
        for (const char* name : {"Coarse", "Fine", "Apart"}) {
            CZone* zone = addZone(name, dimensions, m_Walls.size(), "cylinder.x");
            ASSERT_TRUE(zone);
            zone->createBC(Face_Kmin, DravoBCWall, true);
            m_Walls.append(zone);
        }
    }
    // Opens the possible-force-overlap list from the Tools entry and searches within 0.01.
    CPossibleForceOverlapDock* searchWithTheList()
    {
        QAction* entry = moduleAction("Possible Force Overlap...");
        EXPECT_TRUE(entry);
        if (entry)
            entry->trigger();
        auto* list = dock<CPossibleForceOverlapDock>();
        if (!list)
            return nullptr;
        list->findChild<QLineEdit*>("m_pDistanceToleranceE")->setText("0.01");
        TestPrompt().answer(int(PromptButton::Yes));
        list->findChild<QPushButton*>("m_pSearchB")->click();
        return list;
    }
    // The force overlaps' header of the items panel, then the texts of its entries.
    QStringList forceOverlapHeader() const
    {
        auto* panel = dynamic_cast<CItemPanel*>(SimulationManager()->getItemPanel(m_nViewId, m_pSimulation->getId()));
        auto* tree = panel ? panel->findChild<QTreeWidget*>("m_pCategoryTreeList") : nullptr;
        if (!tree)
            return {};
        for (int i = 0; i < tree->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* header = tree->topLevelItem(i);
            if (!header->text(0).startsWith("Force Overlap"))
                continue;
            QStringList texts{header->text(0)};
            for (int child = 0; child < header->childCount(); ++child)
                texts << header->child(child)->text(0);
            return texts;
        }
        return {};
    }
    // The pixels of the view drawn in the selection colour.
    int selectColouredPixels() const
    {
        const QImage image =
            m_pWindow->getOglViewerList().first()->getOpenGLDrawer()->createImage(1.0, 2, false, true, false);
        const QColor select = Preferences()->m_SelectColor;
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                if (qAlpha(p) == 255 && qAbs(qRed(p) - select.red()) < 40 &&
                    qAbs(qGreen(p) - select.green()) < 40 && qAbs(qBlue(p) - select.blue()) < 40)
                    ++count;
            }
        return count;
    }

    QVector<CZone*> m_Walls;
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

TEST_F(CForcingDataDockWindowTest, TheSearchListsOverlappingWallsThatBecomeAForceOverlapInOneStep)
{
    addCylinderWalls();
    m_pWindow->show();
    CPossibleForceOverlapDock* list = searchWithTheList();
    ASSERT_TRUE(list);
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Search Duration"));
    auto* rows = list->findChild<QTreeWidget*>("m_pForcingList");
    // Listed with the sides Create gives: the side of fewer points kept, Coarse's 550 points
    // against Fine's 1722.
    ASSERT_EQ(rows->topLevelItemCount(), 1);
    EXPECT_EQ(rows->topLevelItem(0)->text(0), m_Walls.at(0)->getFullName());
    EXPECT_EQ(rows->topLevelItem(0)->text(1), m_Walls.at(1)->getFullName());
    const QStringList shown{rows->topLevelItem(0)->text(0), rows->topLevelItem(0)->text(1)};
    const CForcing* suggestion = m_pSimulation->getPossibleForcingList().value(0);
    ASSERT_TRUE(suggestion);
    const QVector<ISelectable*> drawn =
        SelectableManager()->getItemSelectableList(m_nViewId, m_pSimulation->getId(), suggestion->getId(), -1);
    ASSERT_EQ(drawn.size(), 1);
    EXPECT_FALSE(drawn.first()->getIsSelected());
    // A suggestion is no item: the items panel lists no force overlap.
    EXPECT_EQ(forceOverlapHeader(), QStringList({"Force Overlap"}));

    // The chosen row's suggestion is selected in the view, still not listed; Create makes it a force overlap.
    rows->topLevelItem(0)->setSelected(true);
    EXPECT_TRUE(drawn.first()->getIsSelected());
    EXPECT_EQ(forceOverlapHeader(), QStringList({"Force Overlap"}));
    EXPECT_TRUE(chimeraLine(exportInputFile()).isEmpty());
    list->findChild<QPushButton*>("m_pCreateB")->click();
    EXPECT_EQ(rows->topLevelItemCount(), 0);
    const QVector<CItem*> made = m_pSimulation->getItemList(ItemTypeForcing);
    ASSERT_EQ(made.size(), 1);
    auto* forcing = dynamic_cast<CForcing*>(made.first());
    ASSERT_TRUE(forcing);
    // The item keeps the sides its row showed, and the panel lists it.
    EXPECT_EQ(QStringList({forcing->getZone(0)->getFullName(), forcing->getZone(1)->getFullName()}), shown);
    const auto* main = dynamic_cast<const CSelectable*>(forcing->getMainSelectable(m_nViewId));
    ASSERT_TRUE(main);
    EXPECT_EQ(forceOverlapHeader(), QStringList({"Force Overlap (0 / 1)", main->getColumnText(0)}));
    EXPECT_EQ(chimeraLine(exportInputFile()), QString("-chimera force.project Coarse kmin  Fine kmin   "));
    ASSERT_TRUE(trigger("Undo"));
    EXPECT_TRUE(m_pSimulation->getItemList(ItemTypeForcing).isEmpty());
    EXPECT_TRUE(chimeraLine(exportInputFile()).isEmpty());
    EXPECT_EQ(forceOverlapHeader(), QStringList({"Force Overlap"}));
}

TEST_F(CForcingDataDockWindowTest, ASuggestionIsOutlinedInTheViewWhileItsRowIsSelected)
{
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "needs a display";
    addCylinderWalls();
    m_pWindow->resize(1100, 800);
    m_pWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
    CPossibleForceOverlapDock* list = searchWithTheList();
    ASSERT_TRUE(list);
    auto* rows = list->findChild<QTreeWidget*>("m_pForcingList");
    ASSERT_EQ(rows->topLevelItemCount(), 1);
    ASSERT_TRUE(trigger("Zoom To Fit"));
    EXPECT_EQ(selectColouredPixels(), 0);
    rows->topLevelItem(0)->setSelected(true);
    EXPECT_GT(selectColouredPixels(), 1000);
    EXPECT_EQ(forceOverlapHeader(), QStringList({"Force Overlap"}));
    rows->topLevelItem(0)->setSelected(false);
    EXPECT_EQ(selectColouredPixels(), 0);
}

TEST_F(CForcingDataDockWindowTest, TheSearchNamesTheZonesWhoseGridDoesNotLoadOnce)
{
    const QVector<SGridBlock> blocks = {cylinderBlock(0, 120, 25, 0, 10, 11), cylinderBlock(60, 180, 41, 0, 10, 21)};
    ASSERT_TRUE(writeGridBlocks(m_Dir.filePath("cylinder.x"), blocks));
    CZone* coarse = addZone("Coarse", {blocks.at(0).dimension, blocks.at(1).dimension}, 0, "cylinder.x");
    CZone* fine = addZone("Fine", {blocks.at(0).dimension, blocks.at(1).dimension}, 1, "cylinder.x");
    // Two zones on a grid file that is not there.
    for (const char* name : {"Lost", "Missing"}) {
        const qint64 id = m_pSimulation->createZone(m_Dir.filePath("gone.x"), 0, blocks.at(1).dimension);
        auto* zone = dynamic_cast<CZone*>(m_pSimulation->getItem(id, -1));
        ASSERT_TRUE(zone);
        zone->setName(name, 0);
    }
    for (CItem* item : m_pSimulation->getItemList(ItemTypeZone))
        dynamic_cast<CZone*>(item)->createBC(Face_Kmin, DravoBCWall, false);
    m_pWindow->show();
    moduleAction("Possible Force Overlap...")->trigger();
    auto* list = dock<CPossibleForceOverlapDock>();
    ASSERT_TRUE(list);
    list->findChild<QLineEdit*>("m_pDistanceToleranceE")->setText("0.01");
    TestPrompt().clear();
    TestPrompt().answer(int(PromptButton::Yes));
    list->findChild<QPushButton*>("m_pSearchB")->click();
    // The zones found are listed; the others named in one message after the question.
    auto* rows = list->findChild<QTreeWidget*>("m_pForcingList");
    ASSERT_EQ(rows->topLevelItemCount(), 1);
    EXPECT_EQ(rows->topLevelItem(0)->text(0), coarse->getFullName());
    EXPECT_EQ(rows->topLevelItem(0)->text(1), fine->getFullName());
    ASSERT_EQ(TestPrompt().calls().size(), 2);
    EXPECT_EQ(TestPrompt().calls().at(0).title, QString("Search Duration"));
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Possible Force Overlap"));
    EXPECT_EQ(TestPrompt().lastCall().text,
              QString("These zones were not searched because their grid is not loaded: Lost, Missing"));
}
