// The force-overlap dock and the possible-force-overlap list in the real main
// window: a double-clicked overlap's Lmax reaches the input file and the
// window's Undo takes it back; the Tools entry opens the list, whose search
// lists the walls of two zones on one cylinder with the sides Create gives them,
// draws a suggestion while its row is selected without listing it in the items
// panel, and makes a force overlap of it; the list's columns name the zone kept
// and the zone removed; moving, deleting or re-walling a zone takes its
// suggestions and their outlines away while the others stay, an undo brings
// them back, as an undo of Create brings back what it made; Create refuses a
// row that went stale before the list heard of it; Ctrl+A in the list selects
// its rows.

#include "modules/dravo/CDravoItemDockWindowFixture.h"
#include "modules/dravo/CylinderWallGrids.h"

#include "modules/dravo/docks/CBCDataDock.h"
#include "modules/dravo/docks/CForcingDataDock.h"
#include "modules/dravo/docks/CPossibleForceOverlapDock.h"
#include "modules/dravo/model/CForcing.h"
#include "modules/dravo/module/DravoMasks.h"

#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/ISelectable.h"
#include "selection/CSelectable.h"
#include "ui/docks/CDockWidget.h"
#include "ui/panel/CItemPanel.h"
#include "ui/window/MainWindowFactories.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHeaderView>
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
    // Forty zones in twenty pairs, the Kmin walls of each pair overlapping on z = 0 (the
    // pairs 10 apart in x): twenty suggestions, pair p's zones named "p<p>a" and "p<p>b".
    void addWallPairs()
    {
        QVector<SGridBlock> blocks;
        for (int b = 0; b < 40; ++b)
            blocks.append({IVector3D(3, 3, 2), [b](qint64 i, qint64 j, qint64 k) {
                               return DVector3D(10.0 * (b / 2) + 0.5 * (b % 2) + double(i - 1), double(j - 1),
                                                double(k - 1));
                           }});
        ASSERT_TRUE(writeGridBlocks(m_Dir.filePath("pairs.x"), blocks));
        const QVector<IVector3D> dimensions(blocks.size(), IVector3D(3, 3, 2));
        for (int b = 0; b < blocks.size(); ++b) {
            CZone* zone = addZone(QString("p%1%2").arg(b / 2).arg(b % 2 ? "b" : "a"), dimensions, b, "pairs.x");
            ASSERT_TRUE(zone);
            zone->createBC(Face_Kmin, DravoBCWall, true);
            m_Walls.append(zone);
        }
    }
    // The texts of the list's rows, "kept > removed".
    QStringList rowTexts() const
    {
        QStringList texts;
        for (int i = 0; rows() && i < rows()->topLevelItemCount(); ++i)
            texts << rows()->topLevelItem(i)->text(0) + " > " + rows()->topLevelItem(i)->text(1);
        return texts;
    }
    int selected(qint64 mask) const
    {
        return SelectableManager()->getSelectedSelectableList(m_nViewId, m_pSimulation->getId(), mask).size();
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

    // The list's rows.
    QTreeWidget* rows() const
    {
        auto* list = dock<CPossibleForceOverlapDock>();
        return list ? list->findChild<QTreeWidget*>("m_pForcingList") : nullptr;
    }
    QPushButton* createButton() const
    {
        auto* list = dock<CPossibleForceOverlapDock>();
        return list ? list->findChild<QPushButton*>("m_pCreateB") : nullptr;
    }
    // The selectables of the suggestion in the view, and how many of them are drawn.
    int suggestionSelectables(qint64 suggestionId, bool visibleOnly) const
    {
        int count = 0;
        for (ISelectable* s :
             SelectableManager()->getItemSelectableList(m_nViewId, m_pSimulation->getId(), suggestionId, -1)) {
            const auto* own = dynamic_cast<const CSelectable*>(s);
            count += !visibleOnly || (own && own->getVisible(false)) ? 1 : 0;
        }
        return count;
    }
    // Makes the selectable the view's only selection.
    void selectOnly(ISelectable* selectable) const
    {
        ASSERT_TRUE(selectable);
        SelectableManager()->selectOnly(m_nViewId, m_pSimulation->getId(), selectable);
    }
    // Moves the zone by the typed offset through Edit > Transform > Translate... and OK.
    void translate(const CZone* zone, const QString& offset) const
    {
        selectOnly(zone->getMainSelectable(m_nViewId));
        ASSERT_TRUE(trigger("Translate..."));
        CDockWidget* translateDock = m_pWindow->getOwnDockList().value(DockTranslate);
        ASSERT_TRUE(translateDock);
        auto* field = translateDock->findChild<QLineEdit*>("m_pOffsetE");
        ASSERT_TRUE(field);
        field->setFocus();
        field->setText(offset);
        QTest::keyClick(field, Qt::Key_Return);
        translateDock->findChild<QPushButton*>("m_pApplyB")->click();
    }
    // The zone's wall condition in the view.
    ISelectable* wallSelectable(const CZone* zone) const
    {
        return zone->getBCSelectable(m_nViewId, zone->getBCIdList().value(0, -1)).value(0);
    }

    QVector<CZone*> m_Walls;
};

// A change of the zones made in the window while a suggestion's row is selected.
enum class ZoneChange_e
{
    MoveFine,              // Translate... "0 40 0", then back to the list
    DeleteFine,            // Edit > Delete with the list open
    MakeFinesWallSymmetry, // the condition dock's type, then back to the list
    UndoMoveOfApart,       // Apart moved before the search, the move undone after it
    RedoMoveOfApart,       // Apart moved and the move undone before the search, redone after it
    ShowApartAsWireframe   // a display edit moves no wall
};

struct SZoneChange
{
    const char* name;
    ZoneChange_e change;
    bool kept;
};

void PrintTo(const SZoneChange& change, std::ostream* out)
{
    *out << change.name;
}

class CSuggestionChangeWindowTest : public CForcingDataDockWindowTest, public ::testing::WithParamInterface<SZoneChange>
{};

// A change the list has not heard of yet when Create is clicked.
enum class StaleChange_e
{
    DeleteFine,
    DeleteFinesWall
};

class CStaleSuggestionWindowTest : public CForcingDataDockWindowTest,
                                   public ::testing::WithParamInterface<StaleChange_e>
{};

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

TEST_F(CForcingDataDockWindowTest, TheListsColumnsNameTheZoneKeptAndTheZoneRemovedInFull)
{
    m_pWindow->show();
    moduleAction("Possible Force Overlap...")->trigger();
    QTreeWidget* list = rows();
    ASSERT_TRUE(list);
    ASSERT_EQ(list->columnCount(), 2);
    EXPECT_EQ(list->headerItem()->text(0), QString("Zone To Keep"));
    EXPECT_EQ(list->headerItem()->text(1), QString("Zone To Remove"));
    // Each header is as wide as its text (and icon) needs.
    for (int column = 0; column < 2; ++column)
        EXPECT_GE(list->header()->sectionSize(column), list->header()->sectionSizeHint(column)) << column;
}

TEST_P(CSuggestionChangeWindowTest, AChangeOfItsZonesOrWallsTakesASuggestionAway)
{
    addCylinderWalls();
    m_pWindow->show();
    CZone* fine = m_Walls.at(1);
    CZone* apart = m_Walls.at(2);
    const ZoneChange_e change = GetParam().change;
    if (change == ZoneChange_e::UndoMoveOfApart || change == ZoneChange_e::RedoMoveOfApart) {
        translate(apart, "0 0 1");
        if (change == ZoneChange_e::RedoMoveOfApart)
            ASSERT_TRUE(trigger("Undo"));
    }
    ASSERT_TRUE(searchWithTheList());
    QTreeWidget* list = rows();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    list->topLevelItem(0)->setSelected(true);
    const qint64 suggestionId = m_pSimulation->getPossibleForcingList().value(0)->getId();
    ASSERT_EQ(suggestionSelectables(suggestionId, true), 1);

    switch (change) {
    case ZoneChange_e::MoveFine:
        translate(fine, "0 40 0");
        moduleAction("Possible Force Overlap...")->trigger();
        break;
    case ZoneChange_e::DeleteFine:
        selectOnly(fine->getMainSelectable(m_nViewId));
        TestPrompt().answer(int(PromptButton::Yes));
        ASSERT_TRUE(trigger("Delete"));
        ASSERT_EQ(m_pSimulation->getItemList(ItemTypeZone).size(), 2);
        break;
    case ZoneChange_e::MakeFinesWallSymmetry: {
        ISelectable* wall = wallSelectable(fine);
        selectOnly(wall);
        wall->doubleClicked();
        auto* conditions = dock<CBCDataDock>();
        ASSERT_TRUE(conditions && conditions->isVisible());
        conditions->findChild<QComboBox*>("m_pTypeCB")->setCurrentIndex(DravoBCSymmetry);
        ASSERT_EQ(fine->getBCType(fine->getBCIdList().first()), DravoBCSymmetry);
        moduleAction("Possible Force Overlap...")->trigger();
        break;
    }
    case ZoneChange_e::UndoMoveOfApart:
        ASSERT_TRUE(trigger("Undo"));
        break;
    case ZoneChange_e::RedoMoveOfApart:
        ASSERT_TRUE(trigger("Redo"));
        break;
    case ZoneChange_e::ShowApartAsWireframe:
        selectOnly(apart->getMainSelectable(m_nViewId));
        ASSERT_TRUE(trigger("Wireframe"));
        break;
    }
    QCoreApplication::processEvents();

    const bool kept = GetParam().kept;
    EXPECT_TRUE(dock<CPossibleForceOverlapDock>()->isVisible());
    EXPECT_EQ(list->topLevelItemCount(), kept ? 1 : 0);
    EXPECT_EQ(m_pSimulation->getPossibleForcingList().size(), kept ? 1 : 0);
    // The outline of a suggestion taken away goes with it.
    EXPECT_EQ(suggestionSelectables(suggestionId, false), kept ? 1 : 0);
    EXPECT_EQ(createButton()->isEnabled(), kept);
    if (kept)
        EXPECT_TRUE(list->topLevelItem(0)->isSelected());
    // Create makes a force overlap of what the list still offers.
    list->selectAll();
    createButton()->click();
    EXPECT_EQ(m_pSimulation->getItemList(ItemTypeForcing).size(), kept ? 1 : 0);
    EXPECT_EQ(chimeraLine(exportInputFile()),
              kept ? QString("-chimera force.project Coarse kmin  Fine kmin   ") : QString());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, CSuggestionChangeWindowTest,
    ::testing::Values(SZoneChange{"the removed zone moved 40 away", ZoneChange_e::MoveFine, false},
                      SZoneChange{"the removed zone deleted", ZoneChange_e::DeleteFine, false},
                      SZoneChange{"its wall made a symmetry condition", ZoneChange_e::MakeFinesWallSymmetry, false},
                      SZoneChange{"a move of another zone undone", ZoneChange_e::UndoMoveOfApart, true},
                      SZoneChange{"a move of another zone redone", ZoneChange_e::RedoMoveOfApart, true},
                      SZoneChange{"another zone shown as wireframe", ZoneChange_e::ShowApartAsWireframe, true}));

TEST_P(CStaleSuggestionWindowTest, CreateRefusesARowThatWentStale)
{
    addCylinderWalls();
    m_pWindow->show();
    CZone* fine = m_Walls.at(1);
    ASSERT_TRUE(searchWithTheList());
    QTreeWidget* list = rows();
    ASSERT_EQ(list->topLevelItemCount(), 1);
    list->topLevelItem(0)->setSelected(true);
    const qint64 suggestionId = m_pSimulation->getPossibleForcingList().value(0)->getId();
    if (GetParam() == StaleChange_e::DeleteFine) {
        selectOnly(fine->getMainSelectable(m_nViewId));
        TestPrompt().answer(int(PromptButton::Yes));
    } else {
        selectOnly(wallSelectable(fine));
    }
    ASSERT_TRUE(trigger("Delete"));
    const qint64 steps = m_pSimulation->getUndoCount();

    // Create clicked before the list has caught up with the change.
    ASSERT_EQ(list->topLevelItemCount(), 1);
    ASSERT_TRUE(createButton()->isEnabled());
    TestPrompt().clear();
    createButton()->click();
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Possible Force Overlap"));
    EXPECT_EQ(TestPrompt().lastCall().text, QString("The zones or walls changed since the search, so the suggested "
                                                    "walls may no longer overlap. Search again."));
    EXPECT_TRUE(m_pSimulation->getItemList(ItemTypeForcing).isEmpty());
    EXPECT_EQ(m_pSimulation->getUndoCount(), steps);
    EXPECT_EQ(list->topLevelItemCount(), 0);
    EXPECT_EQ(suggestionSelectables(suggestionId, false), 0);
    EXPECT_FALSE(createButton()->isEnabled());
    EXPECT_TRUE(chimeraLine(exportInputFile()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Changes, CStaleSuggestionWindowTest,
                         ::testing::Values(StaleChange_e::DeleteFine, StaleChange_e::DeleteFinesWall));

TEST_F(CForcingDataDockWindowTest, TheListKeepsWhatStandsThroughADeleteACreateAndTheirUndo)
{
    addWallPairs();
    m_pWindow->show();
    ASSERT_TRUE(searchWithTheList());
    const QStringList all = rowTexts();
    ASSERT_EQ(all.size(), 20);
    EXPECT_EQ(all.at(3), QString("p3a > p3b"));

    // Deleting one zone takes only its pair's suggestion away; Undo brings it back in its place.
    selectOnly(m_Walls.at(7)->getMainSelectable(m_nViewId));
    TestPrompt().answer(int(PromptButton::Yes));
    ASSERT_TRUE(trigger("Delete"));
    QCoreApplication::processEvents();
    QStringList left = all;
    left.removeAt(3);
    EXPECT_EQ(rowTexts(), left);
    EXPECT_EQ(m_pSimulation->getPossibleForcingList().size(), 19);
    ASSERT_TRUE(trigger("Undo"));
    QCoreApplication::processEvents();
    EXPECT_EQ(rowTexts(), all);

    // Create makes force overlaps of two rows; its Undo puts them back in the list, Redo takes them again.
    rows()->topLevelItem(0)->setSelected(true);
    rows()->topLevelItem(5)->setSelected(true);
    createButton()->click();
    QCoreApplication::processEvents();
    left = all;
    left.removeAt(5);
    left.removeAt(0);
    EXPECT_EQ(rowTexts(), left);
    EXPECT_EQ(m_pSimulation->getItemList(ItemTypeForcing).size(), 2);
    ASSERT_TRUE(trigger("Undo"));
    QCoreApplication::processEvents();
    EXPECT_EQ(rowTexts(), all);
    EXPECT_TRUE(chimeraLine(exportInputFile()).isEmpty());
    ASSERT_TRUE(trigger("Redo"));
    QCoreApplication::processEvents();
    EXPECT_EQ(rowTexts(), left);
    EXPECT_EQ(m_pSimulation->getItemList(ItemTypeForcing).size(), 2);
    // The rows still listed make force overlaps as before.
    rows()->topLevelItem(0)->setSelected(true);
    createButton()->click();
    EXPECT_EQ(m_pSimulation->getItemList(ItemTypeForcing).size(), 3);
    EXPECT_EQ(rowTexts(), left.mid(1));
}

TEST_F(CForcingDataDockWindowTest, CtrlAInTheListSelectsItsRows)
{
    addWallPairs();
    m_pWindow->resize(1200, 900);
    m_pWindow->show();
    if (!QTest::qWaitForWindowExposed(m_pWindow.get()))
        GTEST_SKIP() << "no display";
    QApplication::setActiveWindow(m_pWindow.get());
    ASSERT_TRUE(searchWithTheList());
    QTreeWidget* list = rows();
    ASSERT_EQ(list->topLevelItemCount(), 20);
    list->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(list->hasFocus());
    QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(list->selectedItems().size(), 20);
    EXPECT_TRUE(createButton()->isEnabled());
    // The suggestions are shown and selected; no wall and no zone of the simulation is.
    for (const CForcing* suggestion : m_pSimulation->getPossibleForcingList())
        EXPECT_EQ(suggestionSelectables(suggestion->getId(), true), 1);
    EXPECT_EQ(selected(DravoMask::BoundaryConditions), 0);
    EXPECT_EQ(selected(DravoMask::Zones), 0);
    EXPECT_EQ(selected(DravoMask::ForceOverlap), 20);
    // Elsewhere Ctrl+A is still the window's Select All.
    m_pWindow->getOglViewerList().first()->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(m_pWindow->getOglViewerList().first(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_GT(selected(DravoMask::BoundaryConditions), 0);
}
