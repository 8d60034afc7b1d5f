/*
 * Connects a widget to its analysis item for drags, drops, double clicks and filter lookup. The
 * only state is the item id, resolved again for each event, so a widget whose item is gone takes
 * no drags or drops and activates nothing.
 */
#include "analysis/widgets/CAnalyzeItemWidget.h"

#include "analysis/filter/CDataFilter.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/item/CAnalyzeItem.h"
#include "analysis/item/CAnalyzeItemManager.h"
#include "ui/widgets/ItemViewEvents.h"

#include <QDragEnterEvent>
#include <QDropEvent>

CAnalyzeItemWidget::CAnalyzeItemWidget(qint64 itemId, QWidget* parent) : QWidget(parent), m_nItemId(itemId)
{
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    setAcceptDrops(true);
    // Move events arrive even while no mouse button is pressed.
    setMouseTracking(true);
}

CAnalyzeItemWidget::~CAnalyzeItemWidget() = default;

CDataFilter* CAnalyzeItemWidget::getDataFilter(qint64 index) const
{
    const CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nItemId);
    // The index is checked against the current source count before the item is asked for a filter
    // id.
    if (!item || index < 0 || index >= item->getDataSourceCount())
        return nullptr;
    return DataFilterManager()->getDataFilter(item->getDataSourceFilterId(index));
}

void CAnalyzeItemWidget::dragEnterEvent(QDragEnterEvent* event)
{
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nItemId);
    // Only drags of this program's own widgets reach the item.
    if (item && getIsDropFromThisProcess(event) && item->dragEnterEvent(event->mimeData()))
        event->acceptProposedAction();
}

void CAnalyzeItemWidget::dropEvent(QDropEvent* event)
{
    CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nItemId);
    // Tested again at the drop, since the item may have disappeared after the drag entered.
    if (!item || !getIsDropFromThisProcess(event))
    {
        event->ignore();
        return;
    }
    item->dropEvent(event->mimeData());
}

void CAnalyzeItemWidget::mouseDoubleClickEvent(QMouseEvent* event)
{
    QWidget::mouseDoubleClickEvent(event);
    if (CAnalyzeItem* item = AnalyzeItemManager()->getAnalyzeItem(m_nItemId))
        item->activate();
}
