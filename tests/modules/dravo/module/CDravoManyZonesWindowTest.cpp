// The zones of a case, all or many at once, in the real main window: imported from one
// grid file, selected by a click on "Zones" in the items panel, given surfaces
// and walls, deleted, and brought back by Undo and gone again by Redo, with
// every zone, condition and surface in its place and order; zones hidden, deleted and brought
// back, saved and opened again, shown as they were.

#include "modules/dravo/CDravoWindowFixture.h"
#include "modules/dravo/ZoneGridFiles.h"
#include "ui/ItemPanelHeaders.h"

#include "core/DisplayComparison.h"
#include "data/memory/CMemoryManager.h"
#include "framework/CDrawableManager.h"
#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/IItemPanel.h"
#include "modules/dravo/module/CDravoModule.h"
#include "modules/dravo/model/CZone.h"
#include "modules/dravo/module/DravoMasks.h"
#include "modules/dravo/solver/DravoTables.h"
#include "selection/CSelectable.h"
#include "ui/docks/CDockWidget.h"
#include "ui/widgets/CTabWidget.h"
#include "view/CColormap.h"
#include "view/CDrawable.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTreeWidget>

#include <functional>

namespace
{
class CDravoManyZonesWindowTest : public CDravoWindowFixture
{
protected:
    QTreeWidget* categoryTree() const { return ::categoryTree(m_pWindow->getActiveViewId(), m_pSimulation->getId()); }
    QTreeWidgetItem* header(const QString& name) const { return categoryHeader(categoryTree(), name); }
    // The header's text, then the texts of its entries in order.
    QStringList rows(const QString& name) const
    {
        const QTreeWidgetItem* category = header(name);
        if (!category)
            return {};
        QStringList texts{category->text(0)};
        for (int child = 0; child < category->childCount(); ++child)
            texts << category->child(child)->text(0);
        return texts;
    }
    // A click on a category's header, as a user selects all its entries.
    void clickHeader(const QString& name) { clickCategoryHeader(categoryTree(), name); }
    // Shows the window and imports 40 blocks, in pairs that overlap across their Kmin faces, as
    // zones; false without a display.
    bool showAndImportPairs()
    {
        QVector<SGridBlock> blocks;
        for (int b = 0; b < 40; ++b)
            blocks.append({IVector3D(3, 3, 2), [b](qint64 i, qint64 j, qint64 k) {
                               return DVector3D(10.0 * (b / 2) + 0.5 * (b % 2) + double(i - 1), double(j - 1),
                                                double(k - 1));
                           }});
        const QString grid = m_Folder.filePath("pairs.x");
        EXPECT_TRUE(writeGridBlocks(grid, blocks));
        m_pWindow->resize(1200, 800);
        m_pWindow->show();
        if (!QTest::qWaitForWindowExposed(m_pWindow.get()))
            return false;
        TestPrompt().answer(QStringList{grid});
        TestPrompt().answerDialog([](QDialog* list) {
            list->findChild<QPushButton*>("m_pOKB")->click();
            return list->result();
        });
        EXPECT_TRUE(trigger({"File", "Import", "Plot3D..."}));
        return true;
    }
    // The texts of the hierarchy tree's selected rows, sorted, read on its page as a user shows it
    // with its button; the categories are shown again after.
    QStringList shownHierarchySelection() const
    {
        QWidget* panel = SimulationManager()->getItemPanel(m_pWindow->getActiveViewId(), m_pSimulation->getId());
        auto* hierarchyButton = panel ? panel->findChild<QAbstractButton*>("m_pHierarchyViewCB") : nullptr;
        auto* categoryButton = panel ? panel->findChild<QAbstractButton*>("m_pCategoryViewCB") : nullptr;
        const auto* hierarchy = panel ? panel->findChild<QTreeWidget*>("m_pHierarchyTreeList") : nullptr;
        if (!hierarchyButton || !categoryButton || !hierarchy)
            return {"no hierarchy page"};
        hierarchyButton->click();
        const QStringList texts = hierarchy->isVisible() ? selectedTexts(hierarchy) : QStringList{"not shown"};
        categoryButton->click();
        return texts;
    }
    // The texts of a tree's selected rows, sorted.
    static QStringList selectedTexts(const QTreeWidget* tree)
    {
        QStringList texts;
        QVector<const QTreeWidgetItem*> open;
        for (int row = 0; row < tree->topLevelItemCount(); ++row)
            open << tree->topLevelItem(row);
        while (!open.isEmpty()) {
            const QTreeWidgetItem* row = open.takeLast();
            for (int child = 0; child < row->childCount(); ++child)
                open << row->child(child);
            if (row->isSelected())
                texts << row->text(0);
        }
        texts.sort();
        return texts;
    }
    // The pairs shown and imported, then a surface and a wall made on every zone; false without a
    // display.
    bool showPairsWithSurfacesAndWalls()
    {
        if (!showAndImportPairs())
            return false;
        clickHeader("Zones");
        EXPECT_TRUE(trigger({"Create", "Surface"}));
        clickHeader("Zones");
        EXPECT_TRUE(trigger({"Create", "Boundary Condition", "Wall"}));
        return true;
    }
    int selected(qint64 mask) const
    {
        return SelectableManager()
            ->getSelectedSelectableList(m_pWindow->getActiveViewId(), m_pSimulation->getId(), mask)
            .size();
    }
    int count(qint64 mask) const
    {
        return SelectableManager()->getSelectableList(-1, m_pSimulation->getId(), mask, false).size();
    }
    // The rows of one of the active simulation's trees as read from it: each row's text, indented
    // by two spaces a level.
    QStringList treeRows(const char* name) const
    {
        const qint64 simulation = m_pWindow->getActiveSimulationId(-1);
        QWidget* panel = SimulationManager()->getItemPanel(m_pWindow->getActiveViewId(), simulation);
        const QTreeWidget* tree = panel ? panel->findChild<QTreeWidget*>(name) : nullptr;
        QStringList texts;
        const std::function<void(const QTreeWidgetItem*, int)> walk = [&](const QTreeWidgetItem* row, int depth) {
            texts << QString(2 * depth, ' ') + row->text(0);
            for (int child = 0; child < row->childCount(); ++child)
                walk(row->child(child), depth + 1);
        };
        for (int row = 0; tree && row < tree->topLevelItemCount(); ++row)
            walk(tree->topLevelItem(row), 0);
        return texts;
    }
    QStringList categoryRows() const { return treeRows("m_pCategoryTreeList"); }
    QStringList hierarchyRows() const { return treeRows("m_pHierarchyTreeList"); }
    // The active view's picture with nothing selected, so that no highlight tells steps apart.
    QImage picture() const
    {
        const qint64 viewId = m_pWindow->getActiveViewId();
        SelectableManager()->deselectAll(viewId, m_pSimulation->getId());
        m_pWindow->refreshView(viewId, true, true);
        QApplication::processEvents();
        return m_pWindow->getOglViewerList().first()->getOpenGLDrawer()->grabFramebuffer();
    }
    // The window's dock of the object name, or null.
    CDockWidget* dock(const QString& name) const
    {
        for (CDockWidget* candidate : m_pWindow->getDockList())
            if (candidate->objectName() == name)
                return candidate;
        return nullptr;
    }
    // The header texts of the category tree.
    QStringList headers() const { return categoryRows().filter(QRegularExpression("^\\S")); }
    // The same with the counts of selected entries left out.
    static QStringList totals(QStringList texts)
    {
        return texts.replaceInStrings(QRegularExpression(" \\(\\d+ / "), " (");
    }
};
} // namespace

TEST_F(CDravoManyZonesWindowTest, AllZonesAreSelectedEditedDeletedAndBroughtBackInTheirOrder)
{
    if (!showAndImportPairs())
        GTEST_SKIP() << "no display";
    ASSERT_EQ(count(DravoMask::Zones), 40);

    clickHeader("Zones");
    EXPECT_EQ(selected(DravoMask::Zones), 40);
    EXPECT_EQ(header("Zones")->text(0), "Zones (40 / 40)");
    EXPECT_EQ(categoryTree()->selectedItems().size(), 40);
    ASSERT_TRUE(trigger({"Create", "Surface"}));
    clickHeader("Zones");
    ASSERT_TRUE(trigger({"Create", "Boundary Condition", "Wall"}));
    EXPECT_EQ(count(DravoMask::Surfaces), 40);
    EXPECT_EQ(count(DravoMask::BoundaryConditions), 40);
    const QStringList zones = rows("Zones");
    const QStringList walls = rows("Boundary Conditions");
    const QStringList surfaces = rows("Surfaces");
    ASSERT_EQ(zones.size(), 41);
    ASSERT_EQ(walls.size(), 41);
    ASSERT_EQ(surfaces.size(), 41);
    const QStringList input = inputFile();

    clickHeader("Zones");
    TestPrompt().answer(int(PromptButton::Yes));
    ASSERT_TRUE(trigger({"Edit", "Delete"}));
    EXPECT_EQ(count(DravoMask::Zones), 0);
    EXPECT_EQ(count(DravoMask::BoundaryConditions), 0);
    EXPECT_EQ(count(DravoMask::Surfaces), 0);
    EXPECT_EQ(rows("Zones"), QStringList{"Zones"});

    ASSERT_TRUE(trigger({"Edit", "Undo"}));
    EXPECT_EQ(rows("Zones").mid(1), zones.mid(1));
    EXPECT_EQ(rows("Boundary Conditions").mid(1), walls.mid(1));
    EXPECT_EQ(rows("Surfaces").mid(1), surfaces.mid(1));
    EXPECT_EQ(inputFile(), input);
    // Zones brought back from their bytes keep their grid file's stored path as well.
    const QByteArray model = m_pSimulation->saveToByteArray();

    ASSERT_TRUE(trigger({"Edit", "Redo"}));
    EXPECT_EQ(count(DravoMask::Zones), 0);
    EXPECT_EQ(count(DravoMask::Surfaces), 0);
    ASSERT_TRUE(trigger({"Edit", "Undo"}));
    EXPECT_EQ(rows("Zones").mid(1), zones.mid(1));
    EXPECT_EQ(m_pSimulation->saveToByteArray(), model);
    EXPECT_EQ(inputFile(), input);
}

// A click on the "Zones" header selects every zone in the model, the tree and its header, also
// after a click on one zone and when the view's selection changed between the press and the
// release.
TEST_F(CDravoManyZonesWindowTest, AClickOnTheZonesHeaderSelectsEveryZoneWhateverChangedBeforeItsRelease)
{
    if (!showAndImportPairs())
        GTEST_SKIP() << "no display";
    QTreeWidget* tree = categoryTree();
    const auto everyZone = [&](const char* step) {
        EXPECT_EQ(selected(DravoMask::Zones), 40) << step;
        EXPECT_EQ(selected(-1), 40) << step;
        EXPECT_EQ(header("Zones")->text(0), "Zones (40 / 40)") << step;
        EXPECT_EQ(tree->selectedItems().size(), 40) << step;
        EXPECT_FALSE(header("Zones")->isSelected()) << step;
    };
    // The header's place; each press waits past the double-click interval after the last.
    tree->scrollToItem(header("Zones"));
    const QPoint at = tree->visualItemRect(header("Zones")).center();
    const int apart = QApplication::doubleClickInterval() + 10;
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at, apart);
    everyZone("a click");

    // The first zone made current, as a click on it makes it.
    QTreeWidgetItem* first = header("Zones")->child(0);
    tree->setCurrentItem(first);
    ASSERT_EQ(selected(DravoMask::Zones), 1);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at, apart);
    everyZone("a click after one zone's");

    // Between the press and the release, a zone deselected in the model, as a pick in the view does.
    tree->setCurrentItem(first);
    ASSERT_EQ(selected(DravoMask::Zones), 1);
    QTest::mousePress(tree->viewport(), Qt::LeftButton, {}, at, apart);
    ASSERT_EQ(selected(DravoMask::Zones), 40);
    SelectableManager()
        ->getSelectableList(m_pWindow->getActiveViewId(), m_pSimulation->getId(), DravoMask::Zones, false)
        .at(5)
        ->setIsSelected(false);
    QTest::mouseRelease(tree->viewport(), Qt::LeftButton, {}, at);
    everyZone("a release after the view's selection changed");
}

TEST_F(CDravoManyZonesWindowTest, SomeOrAllZonesDeletedLeaveTheRestInOrderThroughUndoAndRedo)
{
    if (!showAndImportPairs())
        GTEST_SKIP() << "no display";
    ASSERT_EQ(count(DravoMask::Zones), 40);
    clickHeader("Zones");
    ASSERT_TRUE(trigger({"Create", "Surface"}));
    clickHeader("Zones");
    ASSERT_TRUE(trigger({"Create", "Boundary Condition", "Wall"}));
    const QStringList zones = rows("Zones");
    const QStringList walls = rows("Boundary Conditions");
    const QStringList surfaces = rows("Surfaces");
    ASSERT_EQ(zones.size(), 41);
    const qint64 view = m_pWindow->getActiveViewId();
    const QVector<ISelectable*> all =
        SelectableManager()->getSelectableList(view, m_pSimulation->getId(), DravoMask::Zones, false);
    ASSERT_EQ(all.size(), 40);

    struct SCase
    {
        const char* name;
        std::function<bool(int)> deleted;
    };
    const std::vector<SCase> cases = {
        {"every other", [](int n) { return n % 2 == 1; }},
        {"first half", [](int n) { return n < 20; }},
        {"all", [](int) { return true; }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        QVector<ISelectable*> chosen;
        QStringList left;
        const QVector<ISelectable*> now =
            SelectableManager()->getSelectableList(view, m_pSimulation->getId(), DravoMask::Zones, false);
        ASSERT_EQ(now.size(), 40);
        for (int n = 0; n < now.size(); ++n) {
            if (c.deleted(n))
                chosen.append(now.at(n));
            else
                left << dynamic_cast<CSelectable*>(now.at(n))->getColumnText(0);
        }
        SelectableManager()->selectOnly(view, m_pSimulation->getId(), chosen);
        EXPECT_EQ(header("Zones")->text(0), QString("Zones (%1 / 40)").arg(chosen.size()));
        TestPrompt().answer(int(PromptButton::Yes));
        ASSERT_TRUE(trigger({"Edit", "Delete"}));
        const int kept = 40 - chosen.size();
        EXPECT_EQ(count(DravoMask::Zones), kept);
        EXPECT_EQ(count(DravoMask::Surfaces), kept);
        EXPECT_EQ(count(DravoMask::BoundaryConditions), kept);
        // The rest keep their rows in order; the header counts them, none selected.
        const QStringList after = rows("Zones");
        EXPECT_EQ(after.mid(1), left);
        EXPECT_EQ(after.value(0), kept ? QString("Zones (0 / %1)").arg(kept) : QString("Zones"));
        EXPECT_EQ(rows("Boundary Conditions").size(), kept + 1);
        EXPECT_EQ(rows("Surfaces").size(), kept + 1);
        EXPECT_EQ(categoryTree()->selectedItems().size(), 0);

        ASSERT_TRUE(trigger({"Edit", "Undo"}));
        EXPECT_EQ(rows("Zones").mid(1), zones.mid(1));
        EXPECT_EQ(rows("Boundary Conditions").mid(1), walls.mid(1));
        EXPECT_EQ(rows("Surfaces").mid(1), surfaces.mid(1));
        EXPECT_EQ(count(DravoMask::Zones), 40);
        EXPECT_TRUE(rows("Zones").value(0).endsWith(" / 40)")) << rows("Zones").value(0).toStdString();

        ASSERT_TRUE(trigger({"Edit", "Redo"}));
        EXPECT_EQ(rows("Zones"), after);
        EXPECT_EQ(count(DravoMask::Surfaces), kept);
        ASSERT_TRUE(trigger({"Edit", "Undo"}));
        EXPECT_EQ(rows("Zones").mid(1), zones.mid(1));
        EXPECT_EQ(count(DravoMask::BoundaryConditions), 40);
    }
}

// Zones hidden through the window: the hide is an undo step of its own; Delete and Undo bring
// every zone back shown as it was; the question before a display is lost sees a change made after
// the save and no change once it is undone; the saved case opens again with the same zones hidden.
TEST_F(CDravoManyZonesWindowTest, HiddenZonesComeBackHiddenAndEveryChangeOfTheDisplaySinceTheSaveIsSeen)
{
    if (!showAndImportPairs())
        GTEST_SKIP() << "no display";
    clickHeader("Zones");
    ASSERT_TRUE(trigger({"Create", "Surface"}));
    const auto zonesNow = [&] {
        return SelectableManager()->getSelectableList(m_pWindow->getActiveViewId(), m_pSimulation->getId(),
                                                      DravoMask::Zones, false);
    };
    // The names of the zones shown, in order.
    const auto shown = [&] {
        QStringList names;
        for (ISelectable* selectable : zonesNow()) {
            const auto* zone = dynamic_cast<const CSelectable*>(selectable);
            if (zone && zone->getVisible(false))
                names << zone->getColumnText(0);
        }
        return names;
    };
    const auto display = [&] { return m_pSimulation->saveDispToByteArray(m_pWindow->getActiveViewId()); };
    // Whether the view shows the display of the bytes (draw counts and values found while drawing aside).
    const auto shows = [&](const QByteArray& bytes) { return DisplayComparison::isSameButDrawCounts(bytes, display); };
    const QVector<ISelectable*> all = zonesNow();
    ASSERT_EQ(all.size(), 40);
    QVector<ISelectable*> odd;
    QStringList even;
    for (int n = 0; n < all.size(); ++n) {
        if (n % 2)
            odd.append(all.at(n));
        else
            even << dynamic_cast<CSelectable*>(all.at(n))->getColumnText(0);
    }
    const qint64 steps = m_pSimulation->getUndoCount();
    SelectableManager()->selectOnly(m_pWindow->getActiveViewId(), m_pSimulation->getId(), odd);
    const QByteArray before = display();
    ASSERT_TRUE(trigger({"Display", "Hide"}));
    EXPECT_EQ(shown(), even);
    EXPECT_EQ(m_pSimulation->getUndoCount(), steps + 1);
    const QByteArray hidden = display();
    EXPECT_FALSE(shows(before));
    ASSERT_TRUE(trigger({"Edit", "Undo"}));
    EXPECT_EQ(shown().size(), 40);
    EXPECT_TRUE(shows(before));
    ASSERT_TRUE(trigger({"Edit", "Redo"}));
    EXPECT_EQ(shown(), even);
    EXPECT_TRUE(shows(hidden));

    TestPrompt().answer(m_Folder.filePath("hidden"));
    ASSERT_TRUE(trigger({"File", "Save As..."}));
    const QString file = m_Folder.filePath("hidden.tavlo");
    ASSERT_EQ(m_pSimulation->getFileName(), file);
    EXPECT_FALSE(m_pSimulation->getIsDisplayChangedSinceSaved());

    clickHeader("Zones");
    TestPrompt().answer(int(PromptButton::Yes));
    ASSERT_TRUE(trigger({"Edit", "Delete"}));
    ASSERT_EQ(zonesNow().size(), 0);
    EXPECT_TRUE(m_pSimulation->getIsDisplayChangedSinceSaved());
    ASSERT_TRUE(trigger({"Edit", "Undo"}));
    EXPECT_EQ(shown(), even);
    EXPECT_TRUE(shows(hidden));
    EXPECT_FALSE(m_pSimulation->getIsDisplayChangedSinceSaved());

    // One zone more hidden after the save is a change; undone, none.
    SelectableManager()->selectOnly(m_pWindow->getActiveViewId(), m_pSimulation->getId(), zonesNow().first());
    ASSERT_TRUE(trigger({"Display", "Hide"}));
    EXPECT_EQ(shown(), even.mid(1));
    EXPECT_TRUE(m_pSimulation->getIsDisplayChangedSinceSaved());
    ASSERT_TRUE(trigger({"Edit", "Undo"}));
    EXPECT_EQ(shown(), even);
    EXPECT_FALSE(m_pSimulation->getIsDisplayChangedSinceSaved());

    // Closed and opened again: the same zones hidden, nothing changed since the save.
    TestPrompt().answer(int(PromptButton::Yes));
    emit m_pWindow->findChild<CTabWidget*>("m_pSimulationTabList")->tabCloseRequested(0);
    ASSERT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
    m_pWindow->SlotOpenSimulation(file);
    const QVector<qint64> ids = SimulationManager()->getSimulationIdList();
    ASSERT_EQ(ids.size(), 1);
    m_pSimulation = dynamic_cast<CDravoSimulation*>(SimulationManager()->getSimulation(ids.first()));
    ASSERT_TRUE(m_pSimulation);
    EXPECT_EQ(shown(), even);
    EXPECT_TRUE(shows(hidden));
    EXPECT_FALSE(m_pSimulation->getIsDisplayChangedSinceSaved());
    EXPECT_FALSE(m_pSimulation->getIsModelChangedSinceSaved());

    // After the reopen, one zone more hidden is a change of the display, a zone's CFL factor one
    // of the model; each undone, none.
    SelectableManager()->selectOnly(m_pWindow->getActiveViewId(), m_pSimulation->getId(), zonesNow().first());
    ASSERT_TRUE(trigger({"Display", "Hide"}));
    EXPECT_TRUE(m_pSimulation->getIsDisplayChangedSinceSaved());
    EXPECT_FALSE(m_pSimulation->getIsModelChangedSinceSaved());
    ASSERT_TRUE(trigger({"Edit", "Undo"}));
    EXPECT_EQ(shown(), even);
    EXPECT_FALSE(m_pSimulation->getIsChangedSinceSaved());
    auto* zone = dynamic_cast<CZone*>(m_pSimulation->getItem(m_pSimulation->getItemIdList(ItemTypeZone).first(), -1));
    ASSERT_TRUE(zone);
    m_pSimulation->startAction();
    zone->setCFLFactor(zone->getCFLFactor() + 0.25);
    m_pSimulation->endAction(false);
    EXPECT_TRUE(m_pSimulation->getIsModelChangedSinceSaved());
    EXPECT_FALSE(m_pSimulation->getIsDisplayChangedSinceSaved());
    ASSERT_TRUE(trigger({"Edit", "Undo"}));
    EXPECT_FALSE(m_pSimulation->getIsChangedSinceSaved());
    ASSERT_TRUE(trigger({"Edit", "Redo"}));
    EXPECT_TRUE(m_pSimulation->getIsModelChangedSinceSaved());
}

// One zone's tolerance typed in its dock after a Save As, undone and redone: after the undo the
// case is the saved one, and the other zones are neither read again nor drawn anew.
TEST_F(CDravoManyZonesWindowTest, UndoOfOneZonesEditLeavesTheOtherZonesAsTheyWereAndTheCaseAsSaved)
{
    if (!showAndImportPairs())
        GTEST_SKIP() << "no display";
    clickHeader("Zones");
    ASSERT_TRUE(trigger({"Create", "Surface"}));
    TestPrompt().answer(m_Folder.filePath("one"));
    ASSERT_TRUE(trigger({"File", "Save As..."}));
    ASSERT_FALSE(m_pSimulation->getIsChangedSinceSaved());
    const qint64 viewId = m_pWindow->getActiveViewId();
    COpenGLDrawer* drawer = m_pWindow->getOglViewerList().first()->getOpenGLDrawer();
    const QVector<qint64> zones = m_pSimulation->getItemIdList(ItemTypeZone);
    ASSERT_EQ(zones.size(), 40);
    // Each drawable of every zone but the first, with the revision of the arrays it drew last.
    const auto drawn = [&] {
        drawer->grabFramebuffer();
        QMap<const CDrawable*, qint64> revisions;
        for (qint64 zone : zones.mid(1))
            for (ISelectable* selectable :
                 SelectableManager()->getItemSelectableList(viewId, m_pSimulation->getId(), zone, -1))
                if (const auto* own = dynamic_cast<const CSelectable*>(selectable))
                    for (const CDrawable* drawable : own->getDrawableList(true))
                        revisions.insert(drawable, drawable->getArraysRevision());
        return revisions;
    };
    const auto others = [&] {
        QByteArray bytes;
        for (qint64 zone : zones.mid(1))
            bytes += m_pSimulation->getItem(zone, -1)->saveToByteArray();
        return bytes;
    };
    const QMap<const CDrawable*, qint64> before = drawn();
    ASSERT_FALSE(before.isEmpty());
    const QByteArray othersBefore = others();

    auto* first = dynamic_cast<CZone*>(m_pSimulation->getItem(zones.first(), -1));
    ASSERT_TRUE(first);
    first->getMainSelectable(viewId)->doubleClicked();
    CDockWidget* zoneDock = dock("CZoneDataDock");
    ASSERT_TRUE(zoneDock && zoneDock->isVisible());
    auto* tolerance = zoneDock->findChild<QLineEdit*>("m_pToleranceE");
    ASSERT_TRUE(tolerance);
    QTest::keyClicks(tolerance, "0.5");
    QTest::keyClick(tolerance, Qt::Key_Return);
    ASSERT_EQ(first->getTolerance(), 0.5);
    EXPECT_TRUE(m_pSimulation->getIsModelChangedSinceSaved());

    ASSERT_TRUE(trigger({"Edit", "Undo"}));
    EXPECT_EQ(first->getTolerance(), 999999.0);
    EXPECT_FALSE(m_pSimulation->getIsChangedSinceSaved());
    EXPECT_EQ(others(), othersBefore);
    EXPECT_EQ(drawn(), before);
    ASSERT_TRUE(trigger({"Edit", "Redo"}));
    EXPECT_EQ(first->getTolerance(), 0.5);
    EXPECT_TRUE(m_pSimulation->getIsModelChangedSinceSaved());
    EXPECT_EQ(others(), othersBefore);
    EXPECT_EQ(drawn(), before);
}

// A zone's setting typed into its dock between two steps of the whole case: each Undo and Redo
// goes back or forth one step, with the input file as it was after that step, and a new edit
// after the undos leaves nothing to redo.
TEST_F(CDravoManyZonesWindowTest, ADockEditBetweenStepsOfTheWholeCaseIsUndoneAndRedoneInTurn)
{
    if (!showAndImportPairs())
        GTEST_SKIP() << "no display";
    const qint64 viewId = m_pWindow->getActiveViewId();
    const QStringList imported = inputFile();
    clickHeader("Zones");
    ASSERT_TRUE(trigger({"Create", "Surface"}));
    const QStringList surfaced = inputFile();
    const QVector<qint64> zones = m_pSimulation->getItemIdList(ItemTypeZone);
    ASSERT_EQ(zones.size(), 40);
    auto* first = dynamic_cast<CZone*>(m_pSimulation->getItem(zones.first(), -1));
    ASSERT_TRUE(first);
    first->getMainSelectable(viewId)->doubleClicked();
    QLineEdit* tolerance = nullptr;
    for (CDockWidget* dock : m_pWindow->getDockList())
        if (dock->objectName() == "CZoneDataDock" && dock->isVisible())
            tolerance = dock->findChild<QLineEdit*>("m_pToleranceE");
    ASSERT_TRUE(tolerance);
    const auto type = [&](const QString& text) {
        tolerance->clear();
        QTest::keyClicks(tolerance, text);
        QTest::keyClick(tolerance, Qt::Key_Return);
    };
    type("0.5");
    ASSERT_EQ(first->getTolerance(), 0.5);
    const QStringList edited = inputFile();
    ASSERT_NE(edited, surfaced);
    SelectableManager()->selectOnly(viewId, m_pSimulation->getId(), QVector<qint64>{zones.last()});
    TestPrompt().answer(int(PromptButton::Yes));
    ASSERT_TRUE(trigger({"Edit", "Delete"}));
    ASSERT_EQ(count(DravoMask::Zones), 39);
    const QStringList deleted = inputFile();
    ASSERT_EQ(m_pSimulation->getUndoCount(), 4);

    // Back step by step: the delete, the edit, the surfaces.
    const QVector<QStringList> back{edited, surfaced, imported};
    for (int step = 0; step < back.size(); ++step) {
        ASSERT_TRUE(trigger({"Edit", "Undo"}));
        EXPECT_EQ(inputFile(), back.at(step)) << step;
        EXPECT_EQ(count(DravoMask::Zones), 40) << step;
        EXPECT_EQ(first->getTolerance(), step == 0 ? 0.5 : 999999.0) << step;
    }
    EXPECT_EQ(count(DravoMask::Surfaces), 0);
    const QVector<QStringList> forth{surfaced, edited, deleted};
    for (int step = 0; step < forth.size(); ++step) {
        ASSERT_TRUE(trigger({"Edit", "Redo"}));
        EXPECT_EQ(inputFile(), forth.at(step)) << step;
    }
    EXPECT_EQ(count(DravoMask::Zones), 39);
    EXPECT_EQ(m_pSimulation->getRedoCount(), 0);

    ASSERT_TRUE(trigger({"Edit", "Undo"}));
    ASSERT_TRUE(trigger({"Edit", "Undo"}));
    EXPECT_EQ(inputFile(), surfaced);
    EXPECT_EQ(m_pSimulation->getRedoCount(), 2);
    first->getMainSelectable(viewId)->doubleClicked();
    type("0.7");
    EXPECT_EQ(first->getTolerance(), 0.7);
    EXPECT_EQ(m_pSimulation->getRedoCount(), 0);
    ASSERT_TRUE(trigger({"Edit", "Undo"}));
    EXPECT_EQ(inputFile(), surfaced);
}

// Display commands on a few zones' surfaces among many, between steps of the whole case: Hide of
// one surface, then of two more together, then Delete of a zone, each undone and redone in turn,
// gives back the picture and the display bytes as they were after each step.
TEST_F(CDravoManyZonesWindowTest, DisplayCommandsOnSomeSurfacesBetweenWholeStepsGiveBackEachPicture)
{
    if (!showAndImportPairs())
        GTEST_SKIP() << "no display";
    const qint64 viewId = m_pWindow->getActiveViewId();
    const auto display = [&] { return m_pSimulation->saveDispToByteArray(viewId); };
    const auto listed = [&](qint64 mask) {
        return SelectableManager()->getSelectableList(viewId, m_pSimulation->getId(), mask, false);
    };
    clickHeader("Zones");
    ASSERT_TRUE(trigger({"Create", "Surface"}));
    const QVector<ISelectable*> zones = listed(DravoMask::Zones);
    const QVector<ISelectable*> surfaces = listed(DravoMask::Surfaces);
    ASSERT_EQ(zones.size(), 40);
    ASSERT_EQ(surfaces.size(), 40);
    const QImage surfaced = picture();
    const QByteArray surfacedDisplay = display();

    SelectableManager()->selectOnly(viewId, m_pSimulation->getId(), surfaces.at(4));
    ASSERT_TRUE(trigger({"Display", "Hide"}));
    EXPECT_FALSE(dynamic_cast<CSelectable*>(surfaces.at(4))->getVisible(false));
    const QImage hidden = picture();
    const QByteArray hiddenDisplay = display();
    EXPECT_NE(hidden, surfaced);
    SelectableManager()->selectOnly(viewId, m_pSimulation->getId(),
                                    QVector<ISelectable*>{surfaces.at(8), surfaces.at(12)});
    ASSERT_TRUE(trigger({"Display", "Hide"}));
    EXPECT_FALSE(dynamic_cast<CSelectable*>(surfaces.at(12))->getVisible(false));
    const QImage hiddenMore = picture();
    const QByteArray hiddenMoreDisplay = display();
    EXPECT_NE(hiddenMore, hidden);
    SelectableManager()->selectOnly(viewId, m_pSimulation->getId(), zones.last());
    TestPrompt().answer(int(PromptButton::Yes));
    ASSERT_TRUE(trigger({"Edit", "Delete"}));
    ASSERT_EQ(listed(DravoMask::Zones).size(), 39);
    const QImage deleted = picture();
    const QByteArray deletedDisplay = display();
    const qint64 steps = m_pSimulation->getUndoCount();

    // Back step by step, then forth: each picture and display as it was after that step.
    const QVector<QImage> pictures{surfaced, hidden, hiddenMore, deleted};
    const QVector<QByteArray> displays{surfacedDisplay, hiddenDisplay, hiddenMoreDisplay, deletedDisplay};
    for (int step = 2; step >= 0; --step) {
        ASSERT_TRUE(trigger({"Edit", "Undo"}));
        EXPECT_TRUE(picture() == pictures.at(step)) << step;
        EXPECT_TRUE(DisplayComparison::isSameButDrawCounts(displays.at(step), display)) << step;
    }
    EXPECT_EQ(m_pSimulation->getUndoCount(), steps - 3);
    EXPECT_TRUE(dynamic_cast<CSelectable*>(listed(DravoMask::Surfaces).at(4))->getVisible(false));
    for (int step = 1; step <= 3; ++step) {
        ASSERT_TRUE(trigger({"Edit", "Redo"}));
        EXPECT_TRUE(picture() == pictures.at(step)) << step;
        EXPECT_TRUE(DisplayComparison::isSameButDrawCounts(displays.at(step), display)) << step;
    }
    EXPECT_EQ(m_pSimulation->getRedoCount(), 0);

    // Hide again of what is hidden changes nothing and leaves no step.
    SelectableManager()->selectOnly(viewId, m_pSimulation->getId(), listed(DravoMask::Surfaces).at(4));
    ASSERT_TRUE(trigger({"Display", "Hide"}));
    EXPECT_EQ(m_pSimulation->getUndoCount(), steps);
}

TEST_F(CDravoManyZonesWindowTest, RainbowColoursOnSomeSurfacesAreUndoneAndRedoneToTheirPictures)
{
    if (!showAndImportPairs())
        GTEST_SKIP() << "no display";
    const qint64 viewId = m_pWindow->getActiveViewId();
    clickHeader("Zones");
    ASSERT_TRUE(trigger({"Create", "Surface"}));
    const QVector<ISelectable*> surfaces =
        SelectableManager()->getSelectableList(viewId, m_pSimulation->getId(), DravoMask::Surfaces, false);
    ASSERT_EQ(surfaces.size(), 40);
    const QImage plain = picture();
    const QByteArray plainDisplay = m_pSimulation->saveDispToByteArray(viewId);
    const QColor before = dynamic_cast<CSelectable*>(surfaces.at(3))->getShadeColor();

    SelectableManager()->selectOnly(viewId, m_pSimulation->getId(),
                                    QVector<ISelectable*>{surfaces.at(3), surfaces.at(4), surfaces.at(5)});
    ASSERT_TRUE(trigger({"Display", "Rainbow Color"}));
    const CColormap table;
    EXPECT_EQ(dynamic_cast<CSelectable*>(surfaces.at(4))->getShadeColor(), table.getColor(1.0 / 3.0));
    const QImage coloured = picture();
    EXPECT_NE(coloured, plain);

    ASSERT_TRUE(trigger({"Edit", "Undo"}));
    EXPECT_TRUE(picture() == plain);
    EXPECT_TRUE(DisplayComparison::isSameButDrawCounts(
        plainDisplay, [&] { return m_pSimulation->saveDispToByteArray(viewId); }));
    const QVector<ISelectable*> back =
        SelectableManager()->getSelectableList(viewId, m_pSimulation->getId(), DravoMask::Surfaces, false);
    ASSERT_EQ(back.size(), 40);
    EXPECT_EQ(dynamic_cast<CSelectable*>(back.at(3))->getShadeColor(), before);
    // A surface the colours did not reach keeps its selectable.
    EXPECT_EQ(back.at(20), surfaces.at(20));
    ASSERT_TRUE(trigger({"Edit", "Redo"}));
    EXPECT_TRUE(picture() == coloured);
}

TEST_F(CDravoManyZonesWindowTest, ADuplicatedZoneOrEnvelopeGoesOnUndoAndComesBackOnRedo)
{
    if (!showAndImportPairs())
        GTEST_SKIP() << "no display";
    const qint64 viewId = m_pWindow->getActiveViewId();
    const auto zones = [&] {
        return SelectableManager()->getSelectableList(viewId, m_pSimulation->getId(), DravoMask::Zones, false);
    };
    ASSERT_EQ(zones().size(), 40);
    ISelectable* beside = zones().at(20);
    const QByteArray before = m_pSimulation->saveToByteArray();
    const QStringList rowsBefore = totals(categoryRows());
    SelectableManager()->selectOnly(viewId, m_pSimulation->getId(), zones().first());
    ASSERT_TRUE(trigger({"Edit", "Duplicate"}));
    ASSERT_EQ(zones().size(), 41);
    const QByteArray after = m_pSimulation->saveToByteArray();
    const QStringList rowsAfter = totals(categoryRows());
    EXPECT_NE(rowsAfter, rowsBefore);
    ASSERT_TRUE(trigger({"Edit", "Undo"}));
    EXPECT_EQ(m_pSimulation->saveToByteArray(), before);
    EXPECT_EQ(totals(categoryRows()), rowsBefore);
    // A zone the duplicate did not reach keeps its selectable.
    EXPECT_EQ(zones().at(20), beside);
    ASSERT_TRUE(trigger({"Edit", "Redo"}));
    EXPECT_EQ(m_pSimulation->saveToByteArray(), after);
    EXPECT_EQ(totals(categoryRows()), rowsAfter);

    // An envelope is copied in its own zone.
    auto* zone = dynamic_cast<CZone*>(m_pSimulation->getItem(zones().first()->getItemId(), -1));
    ASSERT_TRUE(zone);
    SelectableManager()->selectOnly(viewId, m_pSimulation->getId(), zones().first());
    ASSERT_TRUE(trigger({"Create", "Envelope"}));
    ASSERT_EQ(zone->getEnvelopeIdList().size(), 1);
    const QByteArray one = m_pSimulation->saveToByteArray();
    SelectableManager()->selectOnly(viewId, m_pSimulation->getId(),
                                    zone->getEnvelopeSelectable(viewId, zone->getEnvelopeIdList().first()));
    ASSERT_TRUE(trigger({"Edit", "Duplicate"}));
    ASSERT_EQ(zone->getEnvelopeIdList().size(), 2);
    const QByteArray two = m_pSimulation->saveToByteArray();
    ASSERT_TRUE(trigger({"Edit", "Undo"}));
    EXPECT_EQ(m_pSimulation->saveToByteArray(), one);
    EXPECT_EQ(zone->getEnvelopeIdList().size(), 1);
    ASSERT_TRUE(trigger({"Edit", "Redo"}));
    EXPECT_EQ(m_pSimulation->saveToByteArray(), two);
}

// An edit that closes the dock it was made from draws the view once, at the width the dock
// leaves: a delete of the zone the zone dock shows, its Undo, and a move from the translate dock.
TEST_F(CDravoManyZonesWindowTest, AnEditThatClosesItsDockDrawsTheViewOnceAtTheWidthTheDockLeaves)
{
    if (!showAndImportPairs())
        GTEST_SKIP() << "no display";
    const qint64 viewId = m_pWindow->getActiveViewId();
    COpenGLDrawer* drawer = m_pWindow->getOglViewerList().first()->getOpenGLDrawer();
    const auto rest = [] {
        for (int round = 0; round < 5; ++round)
            QTest::qWait(20);
    };
    rest();
    const int wide = drawer->width();
    const QVector<qint64> zones = m_pSimulation->getItemIdList(ItemTypeZone);
    ASSERT_EQ(zones.size(), 40);
    auto* first = dynamic_cast<CZone*>(m_pSimulation->getItem(zones.first(), -1));
    ASSERT_TRUE(first);
    SelectableManager()->selectOnly(viewId, m_pSimulation->getId(), first->getMainSelectable(viewId));
    first->getMainSelectable(viewId)->doubleClicked();
    CDockWidget* zoneDock = dock("CZoneDataDock");
    ASSERT_TRUE(zoneDock && zoneDock->isVisible());
    rest();
    ASSERT_LT(drawer->width(), wide);

    qint64 frames = drawer->getDrawnFrameCount();
    TestPrompt().answer(int(PromptButton::Yes));
    ASSERT_TRUE(trigger({"Edit", "Delete"}));
    rest();
    EXPECT_EQ(count(DravoMask::Zones), 39);
    EXPECT_FALSE(zoneDock->isVisible());
    EXPECT_EQ(drawer->width(), wide);
    EXPECT_EQ(drawer->getDrawnFrameCount(), frames + 1);

    frames = drawer->getDrawnFrameCount();
    ASSERT_TRUE(trigger({"Edit", "Undo"}));
    rest();
    EXPECT_EQ(count(DravoMask::Zones), 40);
    EXPECT_EQ(drawer->getDrawnFrameCount(), frames + 1);

    // The offset typed shows its preview; Apply moves the zone and closes the dock.
    first = dynamic_cast<CZone*>(m_pSimulation->getItem(zones.first(), -1));
    ASSERT_TRUE(first);
    SelectableManager()->selectOnly(viewId, m_pSimulation->getId(), first->getMainSelectable(viewId));
    ASSERT_TRUE(trigger({"Edit", "Transform", "Translate..."}));
    CDockWidget* translate = dock("CTranslateDataDock");
    ASSERT_TRUE(translate && translate->isVisible());
    auto* offset = translate->findChild<QLineEdit*>("m_pOffsetE");
    auto* apply = translate->findChild<QPushButton*>("m_pApplyB");
    ASSERT_TRUE(offset && apply);
    rest();
    ASSERT_LT(drawer->width(), wide);
    const QByteArray unmoved = first->saveToByteArray();
    offset->setText("0 3 0");
    emit offset->editingFinished();
    rest();
    frames = drawer->getDrawnFrameCount();
    apply->click();
    rest();
    EXPECT_NE(first->saveToByteArray(), unmoved);
    EXPECT_FALSE(translate->isVisible());
    EXPECT_EQ(drawer->width(), wide);
    EXPECT_EQ(drawer->getDrawnFrameCount(), frames + 1);
}

// The case shown in two views: a Hide in one changes that view's display and picture alone, a
// Hide in the other is a step of its own, and Undo and Redo bring back each view as it was.
TEST_F(CDravoManyZonesWindowTest, AHideInOneOfTwoViewsOfTheCaseIsUndoneThereAndLeavesTheOtherAsItWas)
{
    if (!showAndImportPairs())
        GTEST_SKIP() << "no display";
    clickHeader("Zones");
    ASSERT_TRUE(trigger({"Create", "Surface"}));
    m_pWindow->SlotViewerSplit(m_pWindow->getOglViewerList().first()->getPaneId(), Qt::Horizontal, ViewSplitCopy, 0);
    QApplication::processEvents();
    ASSERT_EQ(m_pWindow->getOglViewerList().size(), 2);
    const COglViewer* firstViewer = m_pWindow->getOglViewerList().at(0);
    const COglViewer* secondViewer = m_pWindow->getOglViewerList().at(1);
    const qint64 first = firstViewer->getId();
    const qint64 second = secondViewer->getId();
    const QVector<qint64> views = SimulationManager()->getSimulationViewIdList(m_pSimulation->getId());
    ASSERT_TRUE(views.contains(first) && views.contains(second));
    const auto display = [&](qint64 view) { return m_pSimulation->saveDispToByteArray(view); };
    const auto shows = [&](qint64 view, const QByteArray& bytes) {
        return DisplayComparison::isSameButDrawCounts(bytes, [&] { return display(view); });
    };
    // The second view's picture with nothing selected in it.
    const auto secondPicture = [&] {
        SelectableManager()->deselectAll(second, m_pSimulation->getId());
        m_pWindow->refreshView(second, true, false);
        QApplication::processEvents();
        return secondViewer->getOpenGLDrawer()->grabFramebuffer();
    };
    // A Hide of the first half of the surfaces in the view of the pane, made the active one.
    const auto hideIn = [&](const COglViewer* viewer) {
        m_pWindow->SlotViewerActivated(viewer->getPaneId());
        const qint64 view = m_pWindow->getActiveViewId();
        const QVector<ISelectable*> surfaces =
            SelectableManager()->getSelectableList(view, m_pSimulation->getId(), DravoMask::Surfaces, false);
        if (view != viewer->getId() || surfaces.size() != 40)
            return false;
        SelectableManager()->selectOnly(view, m_pSimulation->getId(), surfaces.mid(0, 20));
        return trigger({"Display", "Hide"});
    };
    const QByteArray firstBefore = display(first);
    const QByteArray secondBefore = display(second);
    const QImage secondShown = secondPicture();
    const qint64 steps = m_pSimulation->getUndoCount();

    ASSERT_TRUE(hideIn(firstViewer));
    const QByteArray firstHidden = display(first);
    EXPECT_FALSE(shows(first, firstBefore));
    EXPECT_TRUE(shows(second, secondBefore));
    EXPECT_TRUE(secondPicture() == secondShown);
    ASSERT_TRUE(hideIn(secondViewer));
    const QByteArray secondHidden = display(second);
    EXPECT_FALSE(shows(second, secondBefore));
    EXPECT_TRUE(shows(first, firstHidden));
    const QImage secondWithout = secondPicture();
    EXPECT_FALSE(secondWithout == secondShown);
    EXPECT_EQ(m_pSimulation->getUndoCount(), steps + 2);

    ASSERT_TRUE(trigger({"Edit", "Undo"}));
    EXPECT_TRUE(shows(second, secondBefore));
    EXPECT_TRUE(shows(first, firstHidden));
    EXPECT_TRUE(secondPicture() == secondShown);
    ASSERT_TRUE(trigger({"Edit", "Undo"}));
    EXPECT_TRUE(shows(first, firstBefore));
    EXPECT_TRUE(shows(second, secondBefore));
    ASSERT_TRUE(trigger({"Edit", "Redo"}));
    ASSERT_TRUE(trigger({"Edit", "Redo"}));
    EXPECT_TRUE(shows(first, firstHidden));
    EXPECT_TRUE(shows(second, secondHidden));
    EXPECT_TRUE(secondPicture() == secondWithout);

    // A zone hidden otherwise in each view, deleted in the first: Undo makes it again with the
    // display of each view, Redo takes it from both.
    m_pWindow->SlotViewerActivated(firstViewer->getPaneId());
    const qint64 zone = m_pSimulation->getItemIdList(ItemTypeZone).first();
    SelectableManager()->selectOnly(first, m_pSimulation->getId(), QVector<qint64>{zone});
    TestPrompt().answer(int(PromptButton::Yes));
    ASSERT_TRUE(trigger({"Edit", "Delete"}));
    ASSERT_FALSE(m_pSimulation->getItem(zone, -1));
    EXPECT_FALSE(secondPicture() == secondWithout);
    ASSERT_TRUE(trigger({"Edit", "Undo"}));
    ASSERT_TRUE(m_pSimulation->getItem(zone, -1));
    EXPECT_TRUE(shows(first, firstHidden));
    EXPECT_TRUE(shows(second, secondHidden));
    EXPECT_TRUE(secondPicture() == secondWithout);
    ASSERT_TRUE(trigger({"Edit", "Redo"}));
    EXPECT_FALSE(m_pSimulation->getItem(zone, -1));
    EXPECT_EQ(SelectableManager()->getItemSelectableList(second, m_pSimulation->getId(), zone, -1).size(), 0);
}

// Both trees of the items panel and every category header read right after each action, with
// no event handled in between: a delete of every other zone and of all of them takes the zones
// with the surface and wall under each, Undo brings them back in their places, and a reopen of the
// saved case lists what was saved.
TEST_F(CDravoManyZonesWindowTest, BothTreesAndEveryHeaderAreRightAtOnceAfterDeleteUndoAndReopen)
{
    if (!showPairsWithSurfacesAndWalls())
        GTEST_SKIP() << "no display";
    const QStringList category = categoryRows();
    const QStringList hierarchy = hierarchyRows();
    const QStringList zones = rows("Zones");
    ASSERT_EQ(zones.size(), 41);
    // Each zone's row holds its surface and its wall, and nothing else is listed.
    ASSERT_EQ(hierarchy.size(), 120);
    for (int row = 0; row < 120; ++row)
        ASSERT_EQ(hierarchy.at(row).startsWith(' '), row % 3 != 0) << row;
    EXPECT_EQ(totals(headers()).filter(" (40)").size(), 3);

    const qint64 view = m_pWindow->getActiveViewId();
    const QVector<ISelectable*> all =
        SelectableManager()->getSelectableList(view, m_pSimulation->getId(), DravoMask::Zones, false);
    ASSERT_EQ(all.size(), 40);
    QVector<ISelectable*> chosen;
    for (int n = 1; n < all.size(); n += 2)
        chosen.append(all.at(n));
    SelectableManager()->selectOnly(view, m_pSimulation->getId(), chosen);
    TestPrompt().answer(int(PromptButton::Yes));
    ASSERT_TRUE(trigger({"Edit", "Delete"}));
    // Twenty zones, each with its two rows under it.
    EXPECT_EQ(hierarchyRows(), hierarchy.mid(0, 60));
    EXPECT_EQ(headers().filter(" (0 / 20)").size(), 3) << headers().join(", ").toStdString();
    EXPECT_EQ(rows("Zones").size(), 21);

    ASSERT_TRUE(trigger({"Edit", "Undo"}));
    EXPECT_EQ(hierarchyRows(), hierarchy);
    EXPECT_EQ(totals(categoryRows()), totals(category));

    clickHeader("Zones");
    TestPrompt().answer(int(PromptButton::Yes));
    ASSERT_TRUE(trigger({"Edit", "Delete"}));
    EXPECT_EQ(hierarchyRows(), QStringList());
    EXPECT_EQ(categoryRows(), headers());
    for (const char* name : {"Zones", "Surfaces", "Boundary Conditions"})
        EXPECT_TRUE(headers().contains(name)) << name;
    ASSERT_TRUE(trigger({"Edit", "Undo"}));
    EXPECT_EQ(hierarchyRows(), hierarchy);
    EXPECT_EQ(totals(categoryRows()), totals(category));

    const QString file = m_Folder.filePath("pairs.tavlo");
    ASSERT_TRUE(CDravoModule().startSaveSimulation(file, m_pSimulation->getId()));
    TestPrompt().answer(int(PromptButton::Yes));
    emit m_pWindow->findChild<CTabWidget*>("m_pSimulationTabList")->tabCloseRequested(0);
    ASSERT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
    m_pSimulation = nullptr;
    m_pWindow->SlotOpenSimulation(file);
    ASSERT_EQ(SimulationManager()->getSimulationIdList().size(), 1);
    EXPECT_EQ(hierarchyRows(), hierarchy);
    EXPECT_EQ(totals(categoryRows()), totals(category));
    EXPECT_EQ(headers().filter(" (0 / 40)").size(), 3) << headers().join(", ").toStdString();
}

// The window hands the allocator's free memory back to the system once many deleted selectables
// are gone, at once and again after what their deletion let go; a delete of a few zones keeps it.
TEST_F(CDravoManyZonesWindowTest, FreeMemoryGoesBackOnceManyDeletedSelectablesAreGone)
{
    if (!showAndImportPairs())
        GTEST_SKIP() << "no display";
    const auto settle = [] {
        for (int pass = 0; pass < 2; ++pass) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QCoreApplication::processEvents();
    };
    settle();
    ASSERT_LT(count(-1), CSelectableManager::ManySelectablesGoing);
    const qint64 before = CMemoryManager::getFreeMemoryReturns();
    clickHeader("Zones");
    TestPrompt().answer(int(PromptButton::Yes));
    ASSERT_TRUE(trigger({"Edit", "Delete"}));
    settle();
    EXPECT_EQ(count(DravoMask::Zones), 0);
    EXPECT_EQ(CMemoryManager::getFreeMemoryReturns(), before);

    emit SelectableManager()->SignalManySelectablesGone();
    EXPECT_EQ(CMemoryManager::getFreeMemoryReturns(), before + 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(CMemoryManager::getFreeMemoryReturns(), before + 2);
}

// Shift+Down, Shift+End and Shift+Home in the items panel over zones that lie each in a body of its
// own: the selection is exactly the rows the keys reach (a header reached takes its category), in
// both trees and every header, and the "Zones" header then takes exactly the zones.
TEST_F(CDravoManyZonesWindowTest, ShiftKeysInTheItemsPanelSelectExactlyTheRowsTheyReachOverZonesInBodies)
{
    if (!showAndImportPairs())
        GTEST_SKIP() << "no display";
    QStringList echo{"# Execution H-hour: 10:00", "########## boundary conditions and grid topology ##########"};
    for (int b = 1; b <= 40; ++b)
        echo << QString("# zone z%1").arg(b) << "# zone size: 3 x 3 x 2"
             << QString("# grid file: %1:%2").arg(m_Folder.filePath("pairs.x")).arg(b);
    echo << "#############" << "### Chimera #####";
    for (int b = 1; b <= 40; ++b)
        echo << QString("# body: b%1").arg(b) << QString("#   zone: z%1").arg(b);
    echo << "#############";
    ASSERT_TRUE(importGlobalLog(write(echo, "run/global.log")));
    ASSERT_EQ(count(DravoMask::Zones), 80);
    ASSERT_EQ(count(DravoMask::Bodies), 40);
    const qint64 view = m_pWindow->getActiveViewId();
    // Each tree selects as many rows as selectables are selected (no header stays selected).
    const auto selectedRows = [&](const char* name) {
        const QWidget* panel = SimulationManager()->getItemPanel(view, m_pSimulation->getId());
        const auto* tree = panel->findChild<QTreeWidget*>(name);
        return selectedTexts(tree).size();
    };
    const auto consistent = [&] {
        return selectedRows("m_pCategoryTreeList") == selected(-1) && shownHierarchySelection().size() == selected(-1);
    };

    // The first zone made current, as a click on it makes it.
    QTreeWidget* tree = categoryTree();
    tree->setCurrentItem(header("Zones")->child(0));
    ASSERT_EQ(selected(DravoMask::Zones), 1);
    QTest::keyClick(tree, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selected(DravoMask::Zones), 2);
    EXPECT_EQ(selected(-1), 2);
    EXPECT_TRUE(header("Zones")->child(1)->isSelected());
    EXPECT_FALSE(header("Zones")->child(2)->isSelected());
    EXPECT_TRUE(headers().contains("Zones (2 / 80)")) << headers().join(", ").toStdString();
    EXPECT_TRUE(headers().contains("Bodies (0 / 40)")) << headers().join(", ").toStdString();
    EXPECT_TRUE(consistent());

    // To the last row of the tree: every zone from the first on (the categories after them are empty).
    QTest::keyClick(tree, Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(selected(DravoMask::Zones), 80);
    EXPECT_EQ(selected(-1), 80);
    EXPECT_TRUE(headers().contains("Zones (80 / 80)")) << headers().join(", ").toStdString();
    EXPECT_TRUE(headers().contains("Bodies (0 / 40)")) << headers().join(", ").toStdString();
    EXPECT_TRUE(consistent());

    // To the first row: the headers it passes choose their whole categories, the bodies above the
    // zones and the zones themselves; the headers end unselected.
    QTest::keyClick(tree, Qt::Key_Home, Qt::ShiftModifier);
    EXPECT_EQ(selected(DravoMask::Zones), 80);
    EXPECT_EQ(selected(DravoMask::Bodies), 40);
    EXPECT_EQ(selected(-1), 120);
    EXPECT_TRUE(headers().contains("Bodies (40 / 40)")) << headers().join(", ").toStdString();
    EXPECT_FALSE(header("Zones")->isSelected());
    EXPECT_TRUE(consistent());

    // The "Zones" header made current alone: exactly the zones.
    tree->setCurrentItem(header("Zones"));
    EXPECT_EQ(selected(DravoMask::Zones), 80);
    EXPECT_EQ(selected(-1), 80);
    EXPECT_TRUE(headers().contains("Bodies (0 / 40)")) << headers().join(", ").toStdString();
    EXPECT_FALSE(header("Zones")->isSelected());
    EXPECT_TRUE(consistent());

    // On the hierarchy's page, shown after those changes, a zone taken off with Control leaves the
    // others selected, in the model, both trees and the header.
    QWidget* panel = SimulationManager()->getItemPanel(view, m_pSimulation->getId());
    panel->findChild<QAbstractButton*>("m_pHierarchyViewCB")->click();
    auto* hierarchy = panel->findChild<QTreeWidget*>("m_pHierarchyTreeList");
    ASSERT_TRUE(hierarchy->isVisible());
    ASSERT_EQ(selectedTexts(hierarchy).size(), 80);
    QTreeWidgetItem* zone = hierarchy->topLevelItem(0);
    while (zone && !zone->isSelected())
        zone = zone->childCount() > 0 ? zone->child(0) : nullptr;
    ASSERT_TRUE(zone);
    for (QTreeWidgetItem* above = zone->parent(); above; above = above->parent())
        above->setExpanded(true);
    hierarchy->scrollToItem(zone);
    QTest::mouseClick(hierarchy->viewport(), Qt::LeftButton, Qt::ControlModifier, hierarchy->visualItemRect(zone).center());
    EXPECT_FALSE(zone->isSelected());
    EXPECT_EQ(selected(DravoMask::Zones), 79);
    EXPECT_EQ(selected(-1), 79);
    EXPECT_EQ(selectedTexts(hierarchy).size(), 79);
    EXPECT_EQ(selectedRows("m_pCategoryTreeList"), 79);
    EXPECT_TRUE(headers().contains("Zones (79 / 80)")) << headers().join(", ").toStdString();
    panel->findChild<QAbstractButton*>("m_pCategoryViewCB")->click();
    EXPECT_TRUE(consistent());
}

// The keys over zones with surfaces and walls, each change of the selection in the panel seen at
// once in both trees, in the view's selected drawables and in the open zone dock.
TEST_F(CDravoManyZonesWindowTest, ShiftKeysInTheItemsPanelReachTheTreesTheViewAndTheZoneDockAlike)
{
    if (!showPairsWithSurfacesAndWalls())
        GTEST_SKIP() << "no display";
    ASSERT_EQ(count(DravoMask::Surfaces), 40);
    const qint64 view = m_pWindow->getActiveViewId();
    QTreeWidget* tree = categoryTree();
    // The rows of the category tree in their order.
    QVector<QTreeWidgetItem*> order;
    const std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* row) {
        order << row;
        for (int child = 0; child < row->childCount(); ++child)
            walk(row->child(child));
    };
    for (int row = 0; row < tree->topLevelItemCount(); ++row)
        walk(tree->topLevelItem(row));
    const auto selectedRows = [&] {
        QSet<const QTreeWidgetItem*> rows;
        for (const QTreeWidgetItem* row : order)
            if (row->isSelected())
                rows.insert(row);
        return rows;
    };
    // The entries from one row of the category tree to another, both included: a header passed
    // chooses its whole category.
    const auto entriesBetween = [&](QTreeWidgetItem* from, QTreeWidgetItem* to) {
        QSet<const QTreeWidgetItem*> rows;
        const int first = order.indexOf(from);
        const int last = order.indexOf(to);
        for (int row = qMin(first, last); row <= qMax(first, last); ++row) {
            const QTreeWidgetItem* passed = order.at(row);
            if (passed->parent())
                rows.insert(passed);
            else
                for (int child = 0; child < passed->childCount(); ++child)
                    rows.insert(passed->child(child));
        }
        return rows;
    };
    const auto textsOf = [](const QSet<const QTreeWidgetItem*>& rows) {
        QStringList texts;
        for (const QTreeWidgetItem* row : rows)
            texts << row->text(0);
        texts.sort();
        return texts;
    };
    // The view draws selected exactly the drawables of the selected selectables.
    const auto viewSelection = [&] {
        QSet<const IDrawable*> expected;
        for (ISelectable* s : SelectableManager()->getSelectedSelectableList(view, m_pSimulation->getId(), -1))
            for (const CDrawable* drawable : s->getDrawableList(false))
                expected.insert(drawable);
        int wrong = 0;
        for (IDrawable* item : DrawableManager()->getDrawableItems(view, -1))
            if (const auto* drawable = dynamic_cast<const CDrawable*>(item))
                wrong += drawable->getIsSelected(true) != expected.contains(drawable) ? 1 : 0;
        return wrong;
    };
    const auto* zoneDock = m_pWindow->findChild<QWidget*>("CZoneDataDock");

    // The first zone made current, as a click on it makes it.
    QTreeWidgetItem* first = header("Zones")->child(0);
    tree->setCurrentItem(first);
    // The first zone's threshold on: the toolbar's box shows what the selection shares of it.
    auto* threshold = m_pWindow->findChild<QCheckBox*>("m_pThresholdCheckBox");
    ASSERT_TRUE(threshold && threshold->isEnabled());
    threshold->click();
    ASSERT_EQ(threshold->checkState(), Qt::Checked);
    const auto sharedThreshold = [&] {
        return Qt::CheckState(CSelectable::getThresholdEnabled(
            SelectableManager()->getSelectedSelectableList(view, m_pSimulation->getId(), -1)));
    };
    QAction* modify = nullptr;
    for (QAction* action : ModuleManager()->getModule(qint64(ModuleTypeDravo))->getActionList())
        if (action->text() == "Modify")
            modify = action;
    ASSERT_TRUE(modify && modify->isEnabled());
    modify->trigger();
    zoneDock = zoneDock ? zoneDock : m_pWindow->findChild<QWidget*>("CZoneDataDock");
    ASSERT_TRUE(zoneDock && zoneDock->isVisible());
    EXPECT_EQ(zoneDock->windowTitle(), "Zone: " + first->text(0));

    struct SStep
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        // The row the selection then runs to from the first zone, and the dock's title.
        std::function<QTreeWidgetItem*()> reached;
        QString title;
    };
    QTreeWidgetItem* last = order.last();
    const QVector<SStep> steps = {
        {Qt::Key_Down, Qt::ShiftModifier, [&] { return header("Zones")->child(1); }, "Zone: Multiple Selection"},
        {Qt::Key_End, Qt::ShiftModifier, [&] { return last; }, "Zone: Multiple Selection (not the selection)"},
        {Qt::Key_Up, Qt::ShiftModifier, [&] { return order.at(order.size() - 2); },
         "Zone: Multiple Selection (not the selection)"},
        {Qt::Key_Home, Qt::ShiftModifier, [&] { return order.first(); }, "Zone: Multiple Selection"},
        {Qt::Key_Down, Qt::ShiftModifier, [&] { return order.at(1); }, "Zone: Multiple Selection"},
    };
    for (int k = 0; k < steps.size(); ++k) {
        const SStep& step = steps.at(k);
        QTest::keyClick(tree, step.key, step.modifiers);
        const QSet<const QTreeWidgetItem*> expected = entriesBetween(first, step.reached());
        EXPECT_EQ(selectedRows(), expected) << "step " << k;
        EXPECT_EQ(shownHierarchySelection(), textsOf(expected)) << "step " << k;
        EXPECT_EQ(selected(-1), expected.size()) << "step " << k;
        EXPECT_EQ(viewSelection(), 0) << "step " << k;
        EXPECT_EQ(zoneDock->windowTitle(), step.title) << "step " << k;
        EXPECT_EQ(threshold->checkState(), Qt::PartiallyChecked) << "step " << k;
        EXPECT_EQ(threshold->checkState(), sharedThreshold()) << "step " << k;
    }
    // A plain key after them: the one zone alone, in the trees, the view and the dock.
    tree->setCurrentItem(header("Zones")->child(2));
    EXPECT_EQ(selectedRows(), QSet<const QTreeWidgetItem*>{header("Zones")->child(2)});
    EXPECT_EQ(shownHierarchySelection(), QStringList{header("Zones")->child(2)->text(0)});
    EXPECT_EQ(viewSelection(), 0);
    EXPECT_EQ(zoneDock->windowTitle(), "Zone: " + header("Zones")->child(2)->text(0));
    EXPECT_EQ(threshold->checkState(), Qt::Unchecked);
    tree->setCurrentItem(first);
    EXPECT_EQ(threshold->checkState(), Qt::Checked);
}

// A closed case of many selectables gives the allocator's free memory back once the selectable
// manager has deleted them all, and not before; nothing of it stays registered.
TEST_F(CDravoManyZonesWindowTest, AClosedCaseOfManySelectablesGivesMemoryBackOnceTheyAreGone)
{
    if (!showAndImportPairs())
        GTEST_SKIP() << "no display";
    for (int round = 0; count(-1) < CSelectableManager::ManySelectablesGoing && round < 10; ++round) {
        clickHeader("Zones");
        ASSERT_TRUE(trigger({"Edit", "Duplicate"}));
    }
    ASSERT_GE(count(-1), CSelectableManager::ManySelectablesGoing);
    const qint64 simulation = m_pSimulation->getId();
    QCoreApplication::processEvents();
    const qint64 returns = CMemoryManager::getFreeMemoryReturns();
    TestPrompt().clear();
    TestPrompt().answer(int(PromptButton::Yes));
    emit m_pWindow->findChild<CTabWidget*>("m_pSimulationTabList")->tabCloseRequested(0);
    m_pSimulation = nullptr;
    ASSERT_TRUE(SimulationManager()->getSimulationIdList().isEmpty());
    EXPECT_EQ(CMemoryManager::getFreeMemoryReturns(), returns);
    for (int pass = 0; pass < 3; ++pass) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(CMemoryManager::getFreeMemoryReturns(), returns + 2);
    EXPECT_EQ(SelectableManager()->getSelectableList(-1, simulation, -1, false), QVector<ISelectable*>());
    EXPECT_EQ(DrawableManager()->getSimulationDrawables(simulation), QVector<IDrawable*>());
}
