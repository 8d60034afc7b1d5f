// Analysis items: new filters and data sources for selectables that are dropped on an item or chosen for it.

#include "analysis/item/CAnalyzeItem.h"

#include "analysis/dialogs/CDataSourceDialog.h"
#include "analysis/filter/CCoordinateLineDataFilter.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/filter/CPlaneIntersectDataFilter.h"
#include "analysis/filter/CTabularDataFilter.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/IPrompt.h"
#include "selection/CSelectable.h"
#include "ui/panel/CDragData.h"

#include <QMap>
#include <QPointer>

namespace
{
enum : qint64
{
    IdI = -2,
    IdJ = -3,
    IdK = -4,
    IdX = -5
};

// A selectable of any view and simulation; null when none.
CSelectable* selectableOf(qint64 selectableId)
{
    return dynamic_cast<CSelectable*>(SelectableManager()->getSelectable(-1, -1, selectableId));
}

// The data ids of a new filter: the defaults when they are enough for the item,
// else the user's choice (empty when cancelled). itemGone tells that the item
// went while the question was open.
QVector<qint64> chooseDataIds(CAnalyzeItem* item, qint64 filterId, QVector<qint64> defaults, bool* itemGone)
{
    if (defaults.size() >= item->getDataSelectionCountRange().x())
        return defaults;
    QPointer<CAnalyzeItem> guard(item);
    CDataSourceDialog dialog(nullptr);
    dialog.initializeDataFilterTree(filterId, item->isNumberDataOnly());
    dialog.setTitle("Select data coordinates");
    dialog.selectAnalyzeItemData(item->getId(), defaults);
    const int result = Prompt().dialog(&dialog);
    if (!guard) {
        *itemGone = true;
        return {};
    }
    return result == QDialog::Accepted ? dialog.getSelectedDataIdList(0) : QVector<qint64>();
}

// Gives the item a data source on the filter with the ids; a filter left without
// a source (no ids, or the item refused it) is removed again.
void attachFilter(CAnalyzeItem* item, qint64 filterId, const QVector<qint64>& ids)
{
    CDataFilter* filter = DataFilterManager()->getDataFilter(filterId);
    if (filter && !ids.isEmpty()) {
        CDataSource source(item->getId(), filterId);
        source.setDataIdList(ids, 0);
        item->addDataSource(source);
    }
    filter = DataFilterManager()->getDataFilter(filterId);
    if (filter && filter->getDataSourceCount() == 0)
        DataFilterManager()->removeDataFilter(filterId);
}

// The axis (0 X, 1 Y, 2 Z) of the middle extent of the box.
int middleAxis(const DVector3D& extent)
{
    const double d[3] = {extent.x, extent.y, extent.z};
    int largest = d[1] > d[0] ? 1 : 0;
    if (d[2] > d[largest])
        largest = 2;
    const int b = (largest + 1) % 3;
    const int c = (largest + 2) % 3;
    return d[b] >= d[c] ? b : c;
}
} // namespace

void CAnalyzeItem::addSelectableIdList(QVector<qint64> selectableIds, DataFilterType_e type)
{
    if (selectableIds.isEmpty())
        return;
    const QVector<qint64> supported = getSupportedDataFilterTypeList();
    bool itemGone = false;

    QVector<qint64> plane;
    for (qint64 id : qAsConst(selectableIds))
        if (const CSelectable* selectable = selectableOf(id))
            if (type == DataFilterType_Any && selectable->getCanCalculatePlaneIntersection())
                plane.append(id);
    if (plane.size() == 1)
        plane.clear();
    if (plane.size() >= 2) {
        const CSelectable* first = selectableOf(plane.first());
        auto* filter = new CPlaneIntersectDataFilter(first->getSimulationId(), first->getViewId(), plane, true);
        const qint64 filterId = filter->getId();
        const DVector3D extent =
            SelectableManager()->getSelectableMaxXYZ(plane) - SelectableManager()->getSelectableMinXYZ(plane);
        QVector<qint64> defaults{IdX - middleAxis(extent)};
        for (qint64 id : qAsConst(plane)) {
            const CSelectable* selectable = selectableOf(id);
            // Variable ids start at 0.
            if (selectable && selectable->getScalarVariable() >= 0) {
                defaults.append(selectable->getScalarVariable());
                break;
            }
        }
        const QVector<qint64> chosen = chooseDataIds(this, filterId, defaults, &itemGone);
        if (itemGone) {
            DataFilterManager()->removeDataFilter(filterId);
            return;
        }
        attachFilter(this, filterId, chosen);
        if (chosen.isEmpty())
            return;
    }

    // Per filter kind the ids chosen for its first filter; empty: the user cancelled.
    QMap<qint64, QVector<qint64>> stored;
    for (qint64 id : qAsConst(selectableIds)) {
        if (plane.contains(id))
            continue;
        const CSelectable* selectable = selectableOf(id);
        if (!selectable)
            continue;
        qint64 kind = -1;
        for (qint64 entry : selectable->getAnalyzeDataFilterList())
            if (supported.contains(entry)) {
                kind = entry;
                break;
            }
        if (kind == -1 || (stored.contains(kind) && stored.value(kind).isEmpty()))
            continue;
        QVector<qint64> defaults = stored.value(kind);

        CDataFilter* filter = nullptr;
        if (kind == DataFilterType_ComputationalLine) {
            filter = new CCoordinateLineDataFilter(id, true);
            const qint64 direction = filter->getPropertyValueInt("LineDirection", 999999);
            const qint64 index = direction == 1 ? IdJ : direction == 2 ? IdK : IdI;
            if (defaults.isEmpty())
                defaults.append(index);
            else
                defaults[0] = index;
            if (defaults.size() <= 1 && selectable->getScalarVariable() >= 0)
                defaults.append(selectable->getScalarVariable());
        } else if (kind == DataFilterType_Tabular) {
            filter = new CTabularDataFilter(id, true);
        } else {
            continue;
        }
        const qint64 filterId = filter->getId();
        const QVector<qint64> chosen = chooseDataIds(this, filterId, defaults, &itemGone);
        if (itemGone) {
            DataFilterManager()->removeDataFilter(filterId);
            return;
        }
        if (!stored.contains(kind) && kind != DataFilterType_Tabular)
            stored.insert(kind, chosen);
        // The selectable may have gone while the question was open.
        filter = DataFilterManager()->getDataFilter(filterId);
        const CSelectable* named = selectableOf(id);
        if (filter && named && !chosen.isEmpty())
            filter->setName(named->getLabel());
        attachFilter(this, filterId, named ? chosen : QVector<qint64>());
    }
}

QVector<qint64> CAnalyzeItem::getDragSelectableIdList(const QMimeData* mimeData) const
{
    SSelectionDragData data;
    // Only tree drags carry selectable ids; the dragged view and simulation must exist.
    if (!mimeData || !CDragData::readSelection(mimeData, &data) || !data.hasSelectableIds || data.itemIds.isEmpty() ||
        !SimulationManager()->getSimulationViewIdList(data.simulationId).contains(data.viewId))
        return {};
    const QVector<qint64> supported = getSupportedDataFilterTypeList();
    QVector<qint64> ids;
    for (qint64 id : qAsConst(data.selectableIds)) {
        const ISelectable* selectable = SelectableManager()->getSelectable(data.viewId, data.simulationId, id);
        if (!selectable)
            continue;
        for (qint64 kind : selectable->getAnalyzeDataFilterList())
            if (supported.contains(kind)) {
                ids.append(id);
                break;
            }
    }
    return ids;
}

bool CAnalyzeItem::dragEnterEvent(const QMimeData* mimeData)
{
    const qint64 count = getDragSelectableIdList(mimeData).size();
    return count == 1 || (count >= 2 && !isSingleDataSource());
}

void CAnalyzeItem::dropEvent(const QMimeData* mimeData)
{
    addSelectableIdList(getDragSelectableIdList(mimeData), DataFilterType_Any);
}
