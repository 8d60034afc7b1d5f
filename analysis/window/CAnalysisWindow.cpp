/*
 * Shows analysis items in the sub-windows of an MDI area, beside a dock that lists them and one
 * for their properties. The item manager's signals drive it: activation opens or brings back an
 * item's sub-window, selection raises one that exists, and deletion takes it away; a sub-window
 * the user activates goes back out as the item's selection. m_pSubWindowList and m_nItemIdList are
 * paired by position and must change together. m_bIsActivating marks activations started by code
 * so that they are not reported as the user's. The shown widgets stay the items' own, so each is
 * released before its sub-window dies.
 */
#include "analysis/window/CAnalysisWindow.h"

#include "analysis/item/CAnalyzeItem.h"
#include "analysis/item/CAnalyzeItemManager.h"
#include "analysis/widgets/CAnalyzeItemViewer.h"
#include "analysis/widgets/CAnalyzeItemWidget.h"
#include "analysis/window/CAnalysisDataDock.h"
#include "analysis/window/CAnalyzeItemPropertyDock.h"
#include "analysis/window/CMdiSubWindow.h"
#include "framework/CWidgetManager.h"
#include "framework/IPrompt.h"
#include "framework/NameLists.h"
#include "ui/window/CMainWindow.h"

#include "ui_CAnalysisWindow.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QLayout>
#include <QMdiArea>

namespace
{
// Takes the item's widget out of the sub-window; the widget stays the item's.
void releaseWidget(QMdiSubWindow* subWindow)
{
    // A sub-window deletes its widget along with itself, so this has to run before one is
    // destroyed.
    if (subWindow && subWindow->widget())
        subWindow->setWidget(nullptr);
}

// Moves a sub-window shown normal into the visible part of the shown area,
// made smaller where it is larger than that part.
void keepInside(QMdiArea* area, QMdiSubWindow* subWindow)
{
    // A minimised, maximised or full-screen sub-window keeps its place, and so does one in an area
    // not on screen, whose size may not be final.
    if (!area->isVisible() ||
        subWindow->windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen))
        return;
    const QRect visible = area->viewport()->rect();
    QRect shown = subWindow->geometry();
    shown.setSize(shown.size().boundedTo(visible.size()).expandedTo(subWindow->minimumSize()));
    // right() is the last pixel inside, hence the + 1. In a view 800 wide, a 300 wide sub-window
    // at 700 moves to min(700, 500) = 500. One whose minimum is wider than the view gets a
    // negative limit, and the outer qMax puts it at the left edge, so it hangs over on the right.
    shown.moveLeft(qMax(visible.left(), qMin(shown.left(), visible.right() + 1 - shown.width())));
    shown.moveTop(qMax(visible.top(), qMin(shown.top(), visible.bottom() + 1 - shown.height())));
    if (shown != subWindow->geometry())
        subWindow->setGeometry(shown);
}
} // namespace

CAnalysisWindow::CAnalysisWindow(QWidget* parent) : QMainWindow(parent), ui(new Ui::CAnalysisWindow)
{
    ui->setupUi(this);
    initializeData();
}

CAnalysisWindow::~CAnalysisWindow()
{
    disconnect(AnalyzeItemManager(), nullptr, this, nullptr);
    // Hiding the sub-windows while the window goes activates others; nobody listens any more.
    disconnect(ui->m_pMdiArea, nullptr, this, nullptr);
    WidgetManager()->removeWidget(this);
    // The sub-windows die with the area in the base class destructor, so the items' widgets must
    // be out by then.
    for (CMdiSubWindow* subWindow : qAsConst(m_pSubWindowList))
        releaseWidget(subWindow);
    delete ui;
}

void CAnalysisWindow::initializeData()
{
    // Makes this a top-level window even when it has a parent. The function must run only once:
    // another call would add the docks, menu entries and connections again.
    setWindowFlags(Qt::Window);

    m_pDataDock = new CAnalysisDataDock(this);
    m_pDataDock->setObjectName("AnalysisDataDock");
    addDockWidget(Qt::LeftDockWidgetArea, m_pDataDock);
    m_pDataDock->show();

    m_pPropertyDock = new CAnalyzeItemPropertyDock(this);
    m_pPropertyDock->setObjectName("ItemPropertyDock");
    addDockWidget(Qt::RightDockWidgetArea, m_pPropertyDock);
    m_pPropertyDock->hide();

    m_pSubWindowList.clear();
    m_nItemIdList.clear();

    CAnalyzeItemManager* manager = AnalyzeItemManager();
    connect(manager, &CAnalyzeItemManager::SignalAnalyzeItemSelected, this, &CAnalysisWindow::SlotAnalyzeItemSelected);
    connect(manager, &CAnalyzeItemManager::SignalAnalyzeItemDeleted, this, &CAnalysisWindow::SlotAnalyzeItemDeleted);
    connect(manager, &CAnalyzeItemManager::SignalAnalyzeItemActivated, this,
            &CAnalysisWindow::SlotAnalyzeItemActivated);
    connect(manager, &CAnalyzeItemManager::SignalAnalyzeItemNameChanged, this,
            &CAnalysisWindow::SlotAnalyzeItemNameChanged);
    connect(ui->m_pMdiArea, &QMdiArea::subWindowActivated, this, &CAnalysisWindow::SlotSubWindowActivated);

    WidgetManager()->addWidget(this, WidgetAnalysisWindow);
    m_bIsActivating = false;

    // One sub-menu per category, then one entry per creatable kind.
    const QStringList categories = getAnalyzeCategoryNameList();
    QList<QMenu*> categoryMenus;
    for (qint64 category = 0; category < 2; ++category)
        categoryMenus.append(
            ui->menuCreate->addMenu(getAnalyzeCategoryIcon(category), categories.value(int(category))));
    const QStringList names = getAnalyzeItemNameList();
    m_pCreateActionList.clear();
    // An action's position in m_pCreateActionList is its kind, which SlotCreateAnalyzeItem relies
    // on, so each kind must append exactly one action, in order.
    for (qint64 kind = 0; kind <= AnalyzeItem_ForceDistributionChart; ++kind)
    {
        // A category without a sub-menu, such as 2, falls back to the create menu itself.
        QMenu* menu = categoryMenus.value(int(getAnalyzeItemCategory(kind)), ui->menuCreate);
        QAction* action = menu->addAction(getAnalyzeItemIcon(kind), names.value(int(kind)));
        connect(action, &QAction::triggered, this, &CAnalysisWindow::SlotCreateAnalyzeItem);
        m_pCreateActionList.append(action);
    }
}

void CAnalysisWindow::tileWindows()
{
    ui->m_pMdiArea->tileSubWindows();
}

void CAnalysisWindow::cascadeWindows()
{
    ui->m_pMdiArea->cascadeSubWindows();
}

void CAnalysisWindow::deleteSelected()
{
    const qint64 id = AnalyzeItemManager()->getSelectedItemId();
    if (id != -1)
        AnalyzeItemManager()->removeItem(id);
}

qint64 CAnalysisWindow::getActiveAnalyzeItemId() const
{
    for (int i = m_pSubWindowList.size() - 1; i >= 0; --i)
    {
        if (m_pSubWindowList.at(i)->isActiveWindow())
            return m_nItemIdList.at(i);
    }
    return -1;
}

void CAnalysisWindow::askDeleteAnalyzeItem(QWidget* parent, qint64 itemId)
{
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(itemId);
    if (!item)
        return;
    const int answer = Prompt().message(parent, PromptWarning, tr("Delete Analyze Item"),
                                        "Would you like to delete the analyze item",
                                        PromptButton::Yes | PromptButton::No, PromptButton::No);
    if (answer != PromptButton::Yes)
        return;
    // The item may have gone while the question was open.
    item = AnalyzeItemManager()->getAnalyzeItem(itemId);
    if (!item)
        return;
    // A work table goes with its chart, never alone.
    const qint64 removeId = item->getItemType() == AnalyzeItem_WorkTable ? item->getLinkedItemId() : itemId;
    AnalyzeItemManager()->removeItem(removeId);
}

void CAnalysisWindow::SlotSubWindowActivated(QMdiSubWindow* subWindow)
{
    if (m_bIsActivating)
        return;
    // The area also signals null when no sub-window is active. The cast pointer is only compared,
    // never followed. A sub-window still being opened is not listed yet and ends here too.
    const int index = m_pSubWindowList.indexOf(static_cast<CMdiSubWindow*>(subWindow));
    if (!subWindow || index < 0)
        return;
    const qint64 id = m_nItemIdList.at(index);
    // An item already selected is not selected again, which ends the round trip through the
    // manager.
    if (id == AnalyzeItemManager()->getSelectedItemId())
        return;
    if (CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(id))
        emit item->SignalItemSelected(id);
}

void CAnalysisWindow::SlotCreateAnalyzeItem()
{
    const int kind = m_pCreateActionList.indexOf(qobject_cast<QAction*>(sender()));
    if (kind < 0)
        return;
    AnalyzeItemManager()->createItem(AnalyzeItem_e(kind));
}

void CAnalysisWindow::SlotAnalyzeItemDeleted(qint64 itemId)
{
    const int index = m_nItemIdList.indexOf(itemId);
    if (index < 0)
        return;
    // Both lists drop it first, because removing a sub-window can activate another one, and
    // SlotSubWindowActivated then reads them.
    CMdiSubWindow* subWindow = m_pSubWindowList.takeAt(index);
    m_nItemIdList.removeAt(index);
    releaseWidget(subWindow);
    ui->m_pMdiArea->removeSubWindow(subWindow);
    // The area gives up the sub-window without deleting it, and a deferred delete lets an event
    // handler still running in it finish.
    subWindow->deleteLater();
}

void CAnalysisWindow::SlotAnalyzeItemSelected(qint64 itemId)
{
    // While it shows an item, the property dock shows the selected one.
    if (m_pPropertyDock->getAnalyzeItemId() != -1)
        m_pPropertyDock->SlotAnalyzeItemActivated(itemId);
    const int index = m_nItemIdList.indexOf(itemId);
    if (index < 0)
        return;
    CMdiSubWindow* subWindow = m_pSubWindowList.at(index);
    subWindow->setVisible(true);
    // setActiveSubWindow raises subWindowActivated, which would otherwise be taken for the user's
    // choice.
    m_bIsActivating = true;
    ui->m_pMdiArea->setActiveSubWindow(subWindow);
    m_bIsActivating = false;
}

void CAnalysisWindow::SlotAnalyzeItemActivated(qint64 itemId)
{
    m_pPropertyDock->SlotAnalyzeItemActivated(itemId);
    // The area takes its size beside the dock before a sub-window is placed in it.
    if (layout())
        layout()->activate();
    QMdiArea* area = ui->m_pMdiArea;
    const int index = m_nItemIdList.indexOf(itemId);
    // An item has at most one sub-window: an open one is raised, restored if minimised and moved
    // back into view.
    if (index >= 0)
    {
        SlotAnalyzeItemSelected(itemId);
        CMdiSubWindow* subWindow = m_pSubWindowList.at(index);
        if (subWindow->isMinimized())
            subWindow->restoreShow();
        keepInside(area, subWindow);
        return;
    }
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(itemId);
    if (!item)
        return;
    // Checked before the sub-window is made, so an item without a widget leaves nothing half
    // built.
    CAnalyzeItemWidget* widget = item->getWidget(1);
    if (!widget)
        return;
    // A new sub-window opens normal even while the active one is maximised (the
    // area would otherwise maximise it on activation).
    const bool keepsSize = area->testOption(QMdiArea::DontMaximizeSubWindowOnActivation);
    // Must last until SlotAnalyzeItemSelected below has activated the sub-window; the earlier
    // setting is put back after that.
    area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    auto* subWindow = new CMdiSubWindow(nullptr);
    area->addSubWindow(subWindow);
    subWindow->resize(300, 300);
    subWindow->setWidget(widget);
    subWindow->setItemId(itemId);
    subWindow->setWindowTitle(item->getDisplayName());
    subWindow->setWindowIcon(getAnalyzeItemIcon(item->getItemType()));
    subWindow->showNormal();
    keepInside(area, subWindow);
    // Listed only now: showing the sub-window can activate it, and until it is listed
    // SlotSubWindowActivated ignores that.
    m_pSubWindowList.append(subWindow);
    m_nItemIdList.append(itemId);
    item->initializeWidget(1);
    m_bIsActivating = false;
    SlotAnalyzeItemSelected(itemId);
    area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, keepsSize);
    subWindow->widget()->setFocus(Qt::OtherFocusReason);
}

void CAnalysisWindow::SlotAnalyzeItemNameChanged(qint64 itemId)
{
    const int index = m_nItemIdList.indexOf(itemId);
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(itemId);
    if (index >= 0 && item)
        m_pSubWindowList.at(index)->setWindowTitle(item->getDisplayName());
}

void CAnalysisWindow::on_actionTile_triggered()
{
    tileWindows();
}

void CAnalysisWindow::on_actionCascade_triggered()
{
    cascadeWindows();
}

void CAnalysisWindow::on_actionDelete_triggered()
{
    askDeleteAnalyzeItem(this, AnalyzeItemManager()->getSelectedItemId());
}

void CAnalysisWindow::on_actionExport_triggered()
{
    CAnalyzeItemViewer::exportAnalyzeItem(AnalyzeItemManager()->getSelectedItemId());
}

void CAnalysisWindow::closeEvent(QCloseEvent* event)
{
    // With a main window registered, closing is refused and handed over as a request to stop
    // showing this window; without one the window closes as usual.
    if (auto* mainWindow = qobject_cast<CMainWindow*>(WidgetManager()->getWidget(WidgetMainWindow)))
    {
        event->ignore();
        mainWindow->SlotShowAnalyzeWindow(false);
        return;
    }
    QMainWindow::closeEvent(event);
}

void CAnalysisWindow::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    // A spontaneous event comes from the window system, for example on minimising; the docks are
    // then left alone.
    if (event->spontaneous())
        return;
    for (QDockWidget* dock : findChildren<QDockWidget*>(QString(), Qt::FindDirectChildrenOnly))
    {
        // Docked ones disappear with this window, but a floating dock is a window of its own. One
        // that is hidden already is not listed, so it is not brought back from the list later.
        if (!dock->isFloating() || dock->isHidden())
            continue;
        // The property dock comes back by its item, which it may lose meanwhile.
        if (dock != m_pPropertyDock)
            m_pHiddenFloatingDockList.append(dock);
        dock->hide();
    }
}

void CAnalysisWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    // A dock deleted meanwhile reads as null here, and one docked again needs no call of its own.
    for (const QPointer<QDockWidget>& dock : qAsConst(m_pHiddenFloatingDockList))
    {
        if (dock && dock->isFloating())
            dock->show();
    }
    m_pHiddenFloatingDockList.clear();
    // Every other way of hiding the property dock lets its item go: one hidden with an item waits for this window.
    if (m_pPropertyDock->getAnalyzeItemId() != -1 && m_pPropertyDock->isHidden())
        m_pPropertyDock->show();
}
