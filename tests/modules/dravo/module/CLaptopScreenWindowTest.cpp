// The docks and panels of the real main window on a laptop's screen (1280 x 800)
// and on a large one (1920 x 1080): the Solver dock on every page, the Boundary
// Condition and Coordinate Surface docks beside the items panel, and the property
// panel of a Flux table show every control within the dock, reached at most by a
// vertical scroll, and no label cut.

#include "modules/dravo/CAnalysisItemsWindowFixture.h"
#include "modules/dravo/CDravoItemDockWindowFixture.h"

#include "analysis/window/CAnalyzeItemPropertyDock.h"
#include "modules/dravo/docks/CBCDataDock.h"
#include "modules/dravo/docks/CSolverDataDock.h"
#include "modules/dravo/model/CZone.h"
#include "ui/postdocks/CCoordinateSurfaceDataDock.h"
#include "ui/window/MainWindowFactories.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolBox>
#include <QTreeWidget>

#include <functional>

namespace
{
void settle()
{
    for (int i = 0; i < 8; ++i) {
        QApplication::processEvents();
        QTest::qWait(15);
    }
}

// The controls of the widget shown cut: beyond the area's right edge (or left of it), or a label
// narrower than its text; "horizontal scroll" when the area scrolls sideways.
QStringList cutControls(const QWidget* contents, const QWidget* viewport, const QScrollArea* area)
{
    QStringList cut;
    if (area && area->horizontalScrollBar()->maximum() > 0)
        cut << "horizontal scroll";
    for (const QWidget* w : contents->findChildren<QWidget*>()) {
        if (!w->isVisible() || w->objectName().startsWith("qt_"))
            continue;
        const auto* label = qobject_cast<const QLabel*>(w);
        if (!label && !qobject_cast<const QAbstractButton*>(w) && !qobject_cast<const QLineEdit*>(w) &&
            !qobject_cast<const QComboBox*>(w) && !qobject_cast<const QAbstractSpinBox*>(w))
            continue;
        const int left = w->mapTo(viewport, QPoint(0, 0)).x();
        if (left < 0 || left + w->width() > viewport->width())
            cut << w->objectName() + " beyond the edge";
        else if (label && !label->wordWrap() && !label->text().isEmpty() && w->width() < w->sizeHint().width())
            cut << label->text() + " cut";
    }
    return cut;
}

// The same for a dock in its page area.
QStringList cutControls(const QDockWidget* dock)
{
    const auto* area = dock->findChild<QScrollArea*>("dockPageArea");
    if (!area || !area->widget())
        return {"no page area"};
    return cutControls(area->widget(), area->viewport(), area);
}

// The sizes of the screens the docks are checked on.
const QSize g_Screens[] = {QSize(1280, 800), QSize(1920, 1080)};

class CLaptopScreenDocksWindowTest : public CDravoItemDockWindowFixture
{
};

using CLaptopScreenPanelWindowTest = CAnalysisItemsWindowFixture;
} // namespace

TEST_F(CLaptopScreenDocksWindowTest, TheSolverConditionAndCutDocksShowTheirControlsWhole)
{
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "needs a display";
    m_pWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
    CZone* zone = addZone("wing", {IVector3D(5, 4, 3)});
    for (const QSize& size : g_Screens) {
        SCOPED_TRACE(QString("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        m_pWindow->resize(size);
        settle();
        ASSERT_EQ(m_pWindow->size(), size);

        // A wall made on the selected zone opens the boundary-condition dock on it.
        SelectableManager()->selectOnly(m_nViewId, m_pSimulation->getId(), zone->getMainSelectable(m_nViewId));
        moduleAction("Wall")->trigger();
        settle();
        auto* conditions = dock<CBCDataDock>();
        ASSERT_TRUE(conditions && conditions->isVisible());
        EXPECT_EQ(cutControls(conditions), QStringList()) << "boundary condition";
        conditions->hide();

        // The solver dock, page by page.
        moduleAction("Solver...")->trigger();
        settle();
        auto* solver = dock<CSolverDataDock>();
        ASSERT_TRUE(solver && solver->isVisible());
        auto* pages = solver->findChild<QToolBox*>("m_pToolBox");
        ASSERT_TRUE(pages);
        for (int page = 0; page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            settle();
            EXPECT_EQ(cutControls(solver), QStringList()) << pages->itemText(page).toStdString();
        }
        solver->hide();

        // A coordinate surface of the zone.
        SelectableManager()->selectOnly(m_nViewId, m_pSimulation->getId(), zone->getMainSelectable(m_nViewId));
        moduleAction("Coordinate Surface")->trigger();
        settle();
        auto* cut = dock<CCoordinateSurfaceDataDock>();
        ASSERT_TRUE(cut && cut->isVisible());
        EXPECT_EQ(cutControls(cut), QStringList()) << "coordinate surface";
        cut->hide();
    }
}

TEST_F(CLaptopScreenPanelWindowTest, TheFluxTablesPropertyPanelShowsItsLabelsWhole)
{
    if (QGuiApplication::platformName() == "offscreen")
        GTEST_SKIP() << "needs a display";
    writeBlockRun(IVector3D(3, 3, 3), [](int, const IVector3D&) { return 1.0; });
    m_pWindow->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
    ASSERT_TRUE(analyse());
    CAnalyzeItem* flux = createItem("Table", "Flux Integration", AnalyzeItem_FluxTable);
    ASSERT_TRUE(flux);
    QWidget* analysis = m_pWindow->getAnalysisWindow();
    ASSERT_TRUE(analysis);
    auto* own = qobject_cast<CAnalyzeItemPropertyDock*>(m_pWindow->getOwnDockList().value(DockAnalyzeItemProperty));
    ASSERT_TRUE(own);
    for (const QSize& size : g_Screens) {
        SCOPED_TRACE(QString("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
        m_pWindow->resize(size);
        analysis->resize(size);
        // The panel of the analysis window, and the one the main window shows beside its view, each
        // dragged as narrow as it goes.
        activate(flux);
        if (!own->isVisible())
            own->SlotAnalyzeItemActivated(flux->getId());
        settle();
        ASSERT_TRUE(own->isVisible());
        m_pWindow->resizeDocks({own}, {1}, Qt::Horizontal);
        if (auto* window = qobject_cast<QMainWindow*>(analysis))
            for (auto* panel : window->findChildren<CAnalyzeItemPropertyDock*>())
                window->resizeDocks({panel}, {1}, Qt::Horizontal);
        settle();
        QVector<CAnalyzeItemPropertyDock*> panels{own};
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* found = qobject_cast<CAnalyzeItemPropertyDock*>(widget); found && found != own && found->isVisible())
                panels.append(found);
        ASSERT_EQ(panels.size(), 2);
        for (CAnalyzeItemPropertyDock* panel : panels) {
            SCOPED_TRACE(panel == own ? "in the main window" : "in the analysis window");
            auto* tabs = panel->findChild<QTabWidget*>("m_pTabWidget");
            ASSERT_TRUE(tabs);
            for (const char* treeName : {"m_pItemTree", "m_pDataTree"}) {
                auto* tree = panel->findChild<QTreeWidget*>(treeName);
                ASSERT_TRUE(tree);
                for (int t = 0; t < tabs->count(); ++t)
                    if (tabs->widget(t)->isAncestorOf(tree))
                        tabs->setCurrentIndex(t);
                tree->expandAll();
                settle();
                EXPECT_EQ(cutControls(tree->viewport(), tree->viewport(), nullptr), QStringList()) << treeName;
            }
        }
    }
}
