/*
 * Keeps one pane in step with one analysis item, which it knows by id and looks up in the manager
 * on each use; without an item the headline reads "Not Data". loadAnalyzeItemWidget brings the
 * shown widget in line with m_nItemId, and detachWidget lets go of it before a switch, a removal
 * or the pane's end. Splitting, expanding, activating and closing leave as signals with the pane
 * id, while deleting and exporting the item happen here. A drop either switches the pane to
 * another item or is passed on to the current one.
 */
#include "analysis/widgets/CAnalyzeItemViewer.h"
#include "core/SaveFile.h"

#include "analysis/item/CAnalyzeItem.h"
#include "analysis/item/CAnalyzeItemManager.h"
#include "analysis/widgets/CAnalyzeItemWidget.h"
#include "framework/CPreferences.h"
#include "framework/IPrompt.h"
#include "framework/NameLists.h"
#include "ui/dialogs/CFileBrowser.h"
#include "ui/panel/CDragData.h"
#include "ui/widgets/ItemViewEvents.h"
#include "ui_CAnalyzeItemViewer.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QSaveFile>
#include <QTextStream>

namespace
{
const char* const HeadlineStyle = "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #dddddd, "
                                  "stop: 1 #ededed);";
const char* const MenuStyle = "background-color: qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #dddddd, "
                              "stop: 1 #8aafee);";
// Item kinds the split menus offer: the tables, the scatter chart and the distribution chart.
constexpr int ItemKindCount = 6;
} // namespace

CAnalyzeItemViewer::CAnalyzeItemViewer(qint64 viewId, qint64 paneId, AnalyzeItem_e kind, QWidget* parent)
    : IAnalyzeItemViewer(parent), ui(new Ui::CAnalyzeItemViewer), m_nViewId(viewId), m_nPaneId(paneId)
{
    // The item must exist before construct(), which loads its name and widget through m_nItemId.
    // Activation comes last, when the widget is in place. If no item is made, the id is -1 and the
    // pane starts empty.
    CAnalyzeItem* item = AnalyzeItemManager()->createItem(kind);
    m_nItemId = item ? item->getId() : -1;
    construct();
    if (item)
        item->activate();
}

CAnalyzeItemViewer::CAnalyzeItemViewer(qint64 viewId, qint64 paneId, QWidget* parent)
    : IAnalyzeItemViewer(parent), ui(new Ui::CAnalyzeItemViewer), m_nViewId(viewId), m_nPaneId(paneId)
{
    construct();
}

CAnalyzeItemViewer::~CAnalyzeItemViewer()
{
    // Must come before the form is deleted, because it uses the form's frame and layout. A widget
    // left inside the frame would be destroyed with the pane's children, although the item owns
    // it.
    detachWidget();
    delete ui;
}

void CAnalyzeItemViewer::construct()
{
    ui->setupUi(this);
    Preferences()->updateFont(this, false);
    // Lets the layout size the pane freely, whatever size its contents ask for.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    ui->m_pFrame->setLineWidth(0);
    m_bExpanded = false;
    initializeData();
    connect(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemNameChanged, this,
            &CAnalyzeItemViewer::SlotAnalyzeItemNameChanged);
    connect(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemDeleted, this,
            &CAnalyzeItemViewer::SlotAnalyzeItemDeleted);
    setAcceptDrops(true);
}

void CAnalyzeItemViewer::initializeData()
{
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nItemId);
    ui->m_pViewName->setText(item ? item->getDisplayName() : QStringLiteral("Not Data"));
    ui->m_pHeadlineFrame->setStyleSheet(HeadlineStyle);
    // Added again with an alignment, the headline keeps its own size in the corner instead of
    // filling the cell.
    ui->m_pFrameGridLayout->removeWidget(ui->m_pHeadlineFrame);
    ui->m_pFrameGridLayout->addWidget(ui->m_pHeadlineFrame, 0, 0, Qt::AlignLeft | Qt::AlignTop);

    // Each call appends the kinds to the lists, where the position stands for the kind, so this
    // method must run only once per pane.
    m_pHorizontalMenu = buildSplitMenu(ui->actionHEmpty, &m_pHorizontalPlotterList);
    ui->m_pSplitHB->setMenu(m_pHorizontalMenu);
    m_pVerticalMenu = buildSplitMenu(ui->actionVEmpty, &m_pVerticalPlotterList);
    ui->m_pSplitVB->setMenu(m_pVerticalMenu);

    ui->m_pSwapB->setVisible(item && item->getLinkedItemId() != -1);
    loadAnalyzeItemWidget();
}

QMenu* CAnalyzeItemViewer::buildSplitMenu(QAction* empty, QList<QAction*>* kinds)
{
    auto* menu = new QMenu(this);
    menu->setStyleSheet(MenuStyle);
    menu->addAction(empty);
    QMenu* analyze = menu->addMenu(QStringLiteral("Analyze"));
    analyze->setStyleSheet(MenuStyle);
    const QStringList categories = getAnalyzeCategoryNameList();
    QMenu* categoryMenus[2] = {nullptr, nullptr};
    for (int category = 0; category < 2; ++category)
    {
        categoryMenus[category] = analyze->addMenu(getAnalyzeCategoryIcon(category), categories.value(category));
        categoryMenus[category]->setStyleSheet(MenuStyle);
    }
    const QStringList names = getAnalyzeItemNameList();
    for (int kind = 0; kind < ItemKindCount; ++kind)
    {
        const qint64 category = getAnalyzeItemCategory(kind);
        // Only 0 and 1 index the two submenus; a kind of any other category goes directly into the
        // "Analyze" menu.
        QMenu* target = category >= 0 && category < 2 ? categoryMenus[category] : analyze;
        QAction* action = target->addAction(getAnalyzeItemIcon(kind), names.value(kind));
        connect(action, &QAction::triggered, this, &CAnalyzeItemViewer::SlotPlotterSplit);
        // The action's position in the list is its kind, which SlotPlotterSplit recovers with
        // indexOf. Actions must therefore be added in kind order without gaps.
        kinds->append(action);
    }
    return menu;
}

void CAnalyzeItemViewer::detachWidget()
{
    if (!m_pWidget)
        return;
    ui->m_pFrameGridLayout->removeWidget(m_pWidget);
    // The item keeps its widget: it may still be shown elsewhere or later.
    if (m_pWidget->parentWidget() == ui->m_pFrame)
    {
        // Another pane that loads the same item moves the widget into its own frame. The parent
        // test keeps this pane from hiding it there.
        m_pWidget->hide();
        // Without a parent the widget is no longer destroyed along with this pane.
        m_pWidget->setParent(nullptr);
    }
    m_pWidget = nullptr;
}

void CAnalyzeItemViewer::setAnalyzeItemId(qint64 itemId, bool detach, bool load)
{
    // Setting the same id again does nothing, so a reload has to call loadAnalyzeItemWidget
    // directly.
    if (itemId == m_nItemId)
        return;
    if (m_pWidget && detach)
        detachWidget();
    m_nItemId = itemId;
    if (load)
        loadAnalyzeItemWidget();
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(itemId);
    ui->m_pSwapB->setEnabled(itemId != -1 && item && item->getLinkedItemId() != -1);
}

void CAnalyzeItemViewer::loadAnalyzeItemWidget()
{
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nItemId);
    // A widget this pane no longer shows stays with its item.
    if (m_pWidget && (!item || item->getWidget(0) != m_pWidget))
        detachWidget();
    // Assigned only after the old widget is detached, since detachWidget works on m_pWidget.
    m_pWidget = item ? item->getWidget(0) : nullptr;
    ui->m_pViewName->setText(item ? item->getDisplayName() : QStringLiteral("Not Data"));
    if (!m_pWidget)
        return;
    // The item is not null here, because m_pWidget came from it.
    item->initializeWidget(0);
    // Adding to the layout also makes the frame the widget's parent. stackUnder needs that, as it
    // orders siblings only; it keeps the headline on top.
    ui->m_pFrameGridLayout->addWidget(m_pWidget, 1, 0);
    m_pWidget->stackUnder(ui->m_pHeadlineFrame);
    // Row 1 takes all spare height, leaving the headline row as low as it can be.
    ui->m_pFrameGridLayout->setRowStretch(1, 1);
    m_pWidget->show();
}

void CAnalyzeItemViewer::toggleExpand()
{
    m_bExpanded = !m_bExpanded;
    // The icon shows what the next click does: collapse while expanded, expand otherwise.
    ui->m_pExpandViewB->setIcon(
        QIcon(m_bExpanded ? QStringLiteral(":/Icons/collapsewindow.ico") : QStringLiteral(":/Icons/expandwindow.ico")));
    emit SignalExpand(m_nPaneId, m_bExpanded);
}

void CAnalyzeItemViewer::Activate()
{
    emit SignalActivated(m_nPaneId);
}

void CAnalyzeItemViewer::SlotPlotterSplit()
{
    // sender() is set only while a signal is calling the slot; a direct call gets null and
    // returns.
    auto* action = qobject_cast<QAction*>(sender());
    if (!action)
        return;
    // The list that holds the action gives the orientation. For the third kind of the vertical
    // menu, the horizontal search gives -1 and the vertical one 2, so the split is vertical with
    // kind 2.
    int kind = m_pHorizontalPlotterList.indexOf(action);
    Qt::Orientation orientation = Qt::Horizontal;
    if (kind < 0)
    {
        kind = m_pVerticalPlotterList.indexOf(action);
        orientation = Qt::Vertical;
    }
    if (kind < 0)
        return;
    emit SignalSplit(m_nPaneId, orientation, ViewSplitPlotter, kind);
}

void CAnalyzeItemViewer::SlotAnalyzeItemNameChanged(qint64 itemId)
{
    if (itemId != m_nItemId)
        return;
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(itemId);
    ui->m_pViewName->setText(item ? item->getDisplayName() : QStringLiteral("Not Data"));
}

void CAnalyzeItemViewer::SlotAnalyzeItemDeleted(qint64 itemId)
{
    // An empty pane also has the id -1, so an announcement with -1 must not count as a match.
    if (itemId == -1 || itemId != m_nItemId)
        return;
    // Cleared first, so that the load below finds no item, detaches the widget and resets the
    // headline.
    m_nItemId = -1;
    loadAnalyzeItemWidget();
    ui->m_pSwapB->setEnabled(false);
}

// Qt's setupUi connects this slot and the ones like it by their on_object_signal names, so
// renaming one here or in the form breaks the connection.
void CAnalyzeItemViewer::on_actionHEmpty_triggered()
{
    emit SignalSplit(m_nPaneId, Qt::Horizontal, ViewSplitEmpty, 0);
}

void CAnalyzeItemViewer::on_actionVEmpty_triggered()
{
    emit SignalSplit(m_nPaneId, Qt::Vertical, ViewSplitEmpty, 0);
}

// Splits with kind 0, the first of the kinds in the split menus.
void CAnalyzeItemViewer::on_actionVPlotter_triggered()
{
    emit SignalSplit(m_nPaneId, Qt::Vertical, ViewSplitPlotter, 0);
}

void CAnalyzeItemViewer::on_actionHPlotter_triggered()
{
    emit SignalSplit(m_nPaneId, Qt::Horizontal, ViewSplitPlotter, 0);
}

void CAnalyzeItemViewer::on_m_pCloseViewB_clicked()
{
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nItemId);
    // An empty pane closes without a question. Answering No keeps the item but still closes the
    // pane.
    if (item && Prompt().message(this, PromptWarning, "Delete Analyze Item", "Would you like to delete the analyze item",
                                 PromptButton::Yes | PromptButton::No) == PromptButton::Yes)
    {
        // A work table goes with the chart it belongs to.
        const qint64 deleted = item->getItemType() == AnalyzeItem_WorkTable ? item->getLinkedItemId() : m_nItemId;
        // The pane lets go of the widget before the item that owns it is removed. The id to remove
        // was read beforehand, while the item still existed.
        detachWidget();
        AnalyzeItemManager()->removeItem(deleted);
    }
    emit SignalClose(m_nPaneId);
}

void CAnalyzeItemViewer::on_m_pExpandViewB_clicked()
{
    toggleExpand();
}

void CAnalyzeItemViewer::on_m_pSwapB_clicked()
{
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nItemId);
    // From a work table this leads back to the chart or scatter item it belongs to.
    if (item && item->getLinkedItemId() != -1)
        setAnalyzeItemId(item->getLinkedItemId(), true, true);
}

void CAnalyzeItemViewer::on_m_pExportB_clicked()
{
    exportAnalyzeItem(m_nItemId);
}

void CAnalyzeItemViewer::exportAnalyzeItem(qint64 itemId)
{
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(itemId);
    const QString text = item ? item->exportStringData() : QString();
    // Without data no file dialog opens.
    if (text.isEmpty())
        return;
    const QString path =
        CFileBrowser::getSaveFileName(nullptr, "Export Data", QString(), "Export analyze data (*.*)");
    if (path.isEmpty())
        return;
    writeExport(path, text);
}

bool CAnalyzeItemViewer::writeExport(const QString& path, const QString& text)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves an existing file intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
    {
        Prompt().message(nullptr, PromptCritical, "Export Data", "Failed to open the selected file for writing",
                         PromptButton::Ok);
        return false;
    }
    QTextStream stream(&file);
    // Must be set before the first write; otherwise the text would go out in the system's
    // encoding.
    stream.setCodec("UTF-8");
    stream << text;
    // Pushes the buffered text into the file now, so that the checks below see write errors and
    // the commit includes everything.
    stream.flush();
    // The whole text reaches the file, or the file is left as it was.
    if (stream.status() != QTextStream::Ok || file.error() != QFileDevice::NoError || !commitSaveFile(file))
    {
        file.cancelWriting();
        Prompt().message(nullptr, PromptCritical, "Export Data", "Failed to write the selected file", PromptButton::Ok);
        return false;
    }
    return true;
}

void CAnalyzeItemViewer::dragEnterEvent(QDragEnterEvent* event)
{
    qint64 marker = 0;
    // Drags of other applications carry the same type; only this program's own are read.
    if (!getIsLocalDrop(event) || !CDragData::readSource(event->mimeData(), &marker))
        return;
    if (marker == CDragData::SourceAnalysis)
    {
        QVector<qint64> ids;
        // A pane shows one item, so a drag of several is refused. The return below keeps analysis
        // drags from being offered to the current item.
        if (CDragData::readAnalysis(event->mimeData(), &ids) && ids.size() == 1)
            event->acceptProposedAction();
        return;
    }
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nItemId);
    if (item && item->dragEnterEvent(event->mimeData()))
        event->acceptProposedAction();
}

void CAnalyzeItemViewer::dropEvent(QDropEvent* event)
{
    qint64 marker = 0;
    if (!getIsLocalDrop(event) || !CDragData::readSource(event->mimeData(), &marker))
    {
        event->ignore();
        return;
    }
    if (marker == CDragData::SourceAnalysis)
    {
        QVector<qint64> ids;
        // The item may be gone although the drag is readable, so it is looked up before the pane
        // gives up its current one.
        if (!CDragData::readAnalysis(event->mimeData(), &ids) || ids.size() != 1 ||
            !AnalyzeItemManager()->getAnalyzeItem(ids.first()))
        {
            event->ignore();
            return;
        }
        // The switch comes before the signal, so receivers find the pane with its new item.
        // Dropping the item already shown changes nothing but is still announced.
        setAnalyzeItemId(ids.first(), true, true);
        emit SignalAnalyzeItemLoaded(m_nPaneId, ids.first());
        event->acceptProposedAction();
        return;
    }
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nItemId);
    if (!item)
    {
        event->ignore();
        return;
    }
    item->dropEvent(event->mimeData());
    event->acceptProposedAction();
}

bool CAnalyzeItemViewer::getIsLocalDrop(const QDropEvent* event) const
{
    return getIsDropFromThisProcess(event);
}

void CAnalyzeItemViewer::mouseDoubleClickEvent(QMouseEvent* event)
{
    IAnalyzeItemViewer::mouseDoubleClickEvent(event);
    Activate();
}
