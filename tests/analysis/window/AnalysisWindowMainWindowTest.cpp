// The analysis window in the real main window: shown by "Analyze Window",
// an item made from its "Create" menu listed in the explorer and opened with
// its properties, and the main window's own property dock fed by it.

#include "analysis/AnalysisServices.h"
#include "analysis/CAnalysisTest.h"
#include "analysis/item/CAnalyzeItem.h"
#include "analysis/window/CAnalysisDataDock.h"
#include "analysis/window/CAnalysisWindow.h"
#include "analysis/window/CAnalyzeItemPropertyDock.h"
#include "analysis/window/CMdiSubWindow.h"
#include "ui/CWindowCommandTest.h"
#include "ui/WindowMenus.h"
#include "ui/WindowTestServices.h"
#include "ui/widgets/CTreeWidget.h"
#include "ui/window/CMainWindow.h"

#include <QTreeWidget>

#include <memory>

class AnalysisMainWindow : public CAnalysisTest
{
protected:
    void SetUp() override
    {
        CAnalysisTest::SetUp();
        startWindowTest();
        installAnalysisServices();
        m_pWindow = std::make_unique<CMainWindow>();
    }
    void TearDown() override
    {
        EXPECT_EQ(destroyInEventLoop(m_pWindow), 0);
        clearAnalysis();
        endWindowTest();
        installAnalysisServices();
        CAnalysisTest::TearDown();
    }

    std::unique_ptr<CMainWindow> m_pWindow;
};

TEST_F(AnalysisMainWindow, AFluxItemMadeInTheAnalysisWindowIsListedOpenedAndShownInBothPropertyDocks)
{
    auto* analysis = qobject_cast<CAnalysisWindow*>(m_pWindow->getAnalysisWindow());
    ASSERT_NE(analysis, nullptr);
    EXPECT_FALSE(analysis->isVisible());
    EXPECT_EQ(analysis->windowTitle(), "Analyze Window");
    EXPECT_FALSE(analysis->windowIcon().isNull());
    EXPECT_EQ(analysis->parent(), nullptr);

    QAction* show = windowAction(m_pWindow.get(), "Analyze Window");
    ASSERT_NE(show, nullptr);
    show->trigger();
    EXPECT_TRUE(show->isChecked());
    EXPECT_TRUE(analysis->isVisible());

    QMenu* create = topMenu(analysis, "Create");
    ASSERT_NE(create, nullptr);
    QAction* flux = nullptr;
    for (QAction* category : create->actions())
    {
        if (category->text() == "Table" && category->menu())
            flux = menuAction(category->menu(), "Flux Integration");
    }
    ASSERT_NE(flux, nullptr);
    flux->trigger();
    ASSERT_EQ(AnalyzeItemManager()->getAnalyzeItemCount(), 1);
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(1);
    EXPECT_EQ(item->getItemType(), AnalyzeItem_FluxTable);

    // The explorer lists it under "Table"; activating the row opens its sub-window.
    auto* tree = analysis->getDataDock()->findChild<CTreeWidget*>("m_pExplorerTree");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* category = tree->topLevelItem(0);
    EXPECT_EQ(category->text(0), "Table");
    ASSERT_EQ(category->childCount(), 1);
    EXPECT_EQ(category->child(0)->text(0), item->getDisplayName());
    emit tree->itemActivated(category->child(0), 0);
    ASSERT_EQ(analysis->getSubWindowList().size(), 1);
    EXPECT_EQ(analysis->getSubWindowList().first()->windowTitle(), item->getDisplayName());

    // The analysis window's property dock shows the item's own rows, not its hidden columns.
    CAnalyzeItemPropertyDock* dock = analysis->getPropertyDock();
    EXPECT_TRUE(dock->isVisible());
    const QStringList rows = dock->getPropertyNameList(PropertyPack_AnalyzeItem);
    EXPECT_TRUE(rows.contains("Format"));
    EXPECT_FALSE(rows.contains("Column0"));
    EXPECT_EQ(dock->findChild<QTabWidget*>("m_pTabWidget")->tabText(1), "Table");

    // The main window's own property dock answers an activated analysis pane.
    CAnalyzeItemPropertyDock* own = nullptr;
    for (CDockWidget* candidate : m_pWindow->getDockList())
    {
        if (auto* found = qobject_cast<CAnalyzeItemPropertyDock*>(candidate))
            own = found;
    }
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->parent(), m_pWindow.get());
    EXPECT_EQ(own->getAnalyzeItemId(), -1);
    emit m_pWindow->SignalAnalyzeItemActivated(1);
    EXPECT_EQ(own->getAnalyzeItemId(), 1);
    EXPECT_EQ(own->getPropertyNameList(PropertyPack_AnalyzeItem), rows);

    // Closing the analysis window only hides it and unchecks the action.
    analysis->close();
    EXPECT_FALSE(analysis->isVisible());
    EXPECT_FALSE(show->isChecked());
    show->trigger();
    EXPECT_TRUE(analysis->isVisible());
    EXPECT_EQ(analysis->getSubWindowList().size(), 1);
}
