/*
 * Keeps an analysis item's data sources in step with the filters they read and the widgets that
 * show them. A change to the source list updates the list, the filter's count of its sources and
 * the widgets, then signals the new count and, if it differs, the display name. In the other
 * direction, the slots receive a filter id, find the sources on that filter and pass the change to
 * the widgets by source index. Indices are positions in the list, so removing a source shifts the
 * later ones, and loops that remove run from the end.
 */
#include "analysis/item/CAnalyzeItem.h"

#include "analysis/filter/CDataFilter.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/item/CAnalyzeItemManager.h"
#include "analysis/widgets/CAnalyzeItemWidget.h"
#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "framework/IPrompt.h"
#include "framework/NameLists.h"
#include "view/CColormap.h"

#include <QAction>
#include <QColor>
#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QRandomGenerator>
#include <QSet>

// The number is random, from 0 to 2147483646, and identifies the item together with its kind in
// saveIdentification. It is separate from m_nId, which setId assigns.
CAnalyzeItem::CAnalyzeItem() : m_nIdentificationNumber(QRandomGenerator::global()->bounded(2147483647)) {}

CAnalyzeItem::~CAnalyzeItem()
{
    for (int slot = 0; slot < 2; ++slot)
        if (CAnalyzeItemWidget* widget = m_pWidget[slot])
        {
            // The slot is cleared first, so widgets() no longer returns this widget while it is
            // being detached.
            m_pWidget[slot] = nullptr;
            m_bWidgetInitialized[slot] = false;
            widget->setParent(nullptr);
            // Deletion waits for the event loop, so a widget whose own event led here is not
            // destroyed in the middle of it.
            widget->deleteLater();
        }
    // The ids are copied and the list emptied before any filter is told, so a filter that goes
    // away as a result finds no source of this item. An id appears once per source, which matches
    // the one count each source added.
    QVector<qint64> filterIds;
    for (const auto& source : m_DataSourceList)
        filterIds.append(source->getDataFilterId());
    m_DataSourceList.clear();
    for (qint64 filterId : filterIds)
        if (CDataFilter* filter = DataFilterManager()->getDataFilter(filterId))
            filter->removeDataSource();
}

void CAnalyzeItem::initializeProperties()
{
    setDataProperty(CDataProperty::TextProperty(QString(), "Name", "Name", false, QString(), "Default", 999999));
    // The property has to be set by the line above before it can be looked up here.
    getDataProperty("Name").setParameter("IsHiddenData", true, false);
}

// Layout: sheet (byte array), identification number, kind and source count
// (qint64 each), one byte array per data source.
QByteArray CAnalyzeItem::saveToByteArray() const
{
    // m_nId is not written; loading keeps the item's current id and stamps it on the sources. The
    // filters are not written here either, as a source refers to its filter by id.
    CByteWriter writer;
    writer << CDataPropertyPack::saveToByteArray() << m_nIdentificationNumber << qint64(m_nItemType)
           << qint64(m_DataSourceList.size());
    for (const auto& source : m_DataSourceList)
        writer << source->saveToByteArray();
    return writer.bytes();
}

bool CAnalyzeItem::loadFromByteArray(QByteArray bytes, double version)
{
    CByteReader reader(bytes);
    QByteArray sheet;
    qint64 number = 0;
    qint64 kind = -1;
    qint64 count = 0;
    // Everything is read into locals first, so bytes that end early return false before the item
    // has changed.
    if (!reader.read(sheet) || !reader.read(number) || !reader.read(kind) || !reader.readCount(count, 4))
        return false;
    QVector<QByteArray> sources;
    sources.resize(int(count));
    for (QByteArray& source : sources)
        if (!reader.read(source))
            return false;
    // The kind is fixed by the class; bytes of another kind are not this item's.
    if (kind != qint64(m_nItemType) || !CDataPropertyPack::loadFromByteArray(sheet, version))
        return false;

    // Taking over the saved number lets an identification written by the saved item match this
    // one.
    m_nIdentificationNumber = number;
    while (!m_DataSourceList.empty())
    {
        // Displays go before the source they show, and from the front each time, so index 0 is
        // right on every turn.
        for (CAnalyzeItemWidget* widget : widgets())
            widget->removeDataSourceDisplay(0);
        m_DataSourceList.erase(m_DataSourceList.begin());
    }
    for (const QByteArray& saved : qAsConst(sources))
    {
        CDataSource source(-1, -1);
        // A source that is refused or cannot be read is skipped and the rest still load, so later
        // sources can end up at lower indices than they were saved with.
        if (!initializeDataSourceProperties(source) || !source.loadFromByteArray(saved, version))
            continue;
        source.setAnalyzeItemId(m_nId);
        m_DataSourceList.push_back(std::make_unique<CDataSource>(source));
        if (CDataFilter* filter = DataFilterManager()->getDataFilter(source.getDataFilterId()))
            filter->addDataSource();
        // The source is already in the list, so its index is the size minus one.
        for (CAnalyzeItemWidget* widget : widgets())
            widget->addDataSourceDisplay(qint64(m_DataSourceList.size()) - 1);
    }
    // Whoever lists the sources (the property dock, a work table) follows the loaded ones.
    emit SignalItemDataSourceCountChanged(m_nId);
    emit AnalyzeItemManager()->SignalAnalyzeItemNameChanged(m_nId);
    return true;
}

QByteArray CAnalyzeItem::saveIdentification() const
{
    CByteWriter writer;
    writer << qint64(m_nItemType) << m_nIdentificationNumber;
    return writer.bytes();
}

// Counterpart of saveIdentification, reading in the same order. Empty or short bytes fail a read
// and do not match.
bool CAnalyzeItem::isMatchIdentification(const QByteArray& bytes) const
{
    CByteReader reader(bytes);
    qint64 kind = -1;
    if (!reader.read(kind) || kind != qint64(m_nItemType))
        return false;
    qint64 number = -1;
    return reader.read(number) && number == m_nIdentificationNumber;
}

qint64 CAnalyzeItem::getLinkedItemId() const
{
    // The kind is tested before the link is asked for, so the search does not call this method on
    // ordinary items, which would search the list again in turn.
    for (CAnalyzeItem* item : AnalyzeItemManager()->getAnalyzeItemList())
        if (item != this && item->getItemType() == AnalyzeItem_WorkTable && item->getLinkedItemId() == m_nId)
            return item->getId();
    return -1;
}

CAnalyzeItemWidget* CAnalyzeItem::getWidget(qint64 index)
{
    Q_UNUSED(index);
    return nullptr;
}

void CAnalyzeItem::showMenu()
{
    QMenu menu;
    QAction* remove = menu.addAction(QIcon(":/Icons/Delete.png"), "Delete");
    // Nothing of the item is used after this call, since the removal can end the item's life.
    if (Prompt().menu(&menu, QCursor::pos()) == remove)
        AnalyzeItemManager()->removeItem(m_nId);
}

void CAnalyzeItem::initializeWidget(qint64 index)
{
    if (index < 0 || index > 1 || !m_pWidget[index] || m_bWidgetInitialized[index])
        return;
    // The flag is set before the call, so a nested request for the same slot returns at the test
    // above and the widget is initialized once.
    m_bWidgetInitialized[index] = true;
    m_pWidget[index]->initialize();
}

// The list is kept as a parameter of the item. An empty list also changes getDisplayName, which
// then shows the item kind instead of data names.
void CAnalyzeItem::setSupportedDataFilterTypeList(QVector<qint64> types)
{
    setParameter("SupportedDataFilterTypeList", types, QVector<qint64>());
}

QVector<qint64> CAnalyzeItem::getSupportedDataFilterTypeList() const
{
    return getParameterIntList("SupportedDataFilterTypeList", QVector<qint64>());
}

// Makes the set of filters equal to the other item's, keeping sources whose filter both have. With
// own filters 3, 5 and other filters 5, 8, filter 8 is appended (3, 5, 8), then 3 is removed,
// leaving 5, 8. An unknown other item counts as one without sources, so all own sources go.
void CAnalyzeItem::syncDataSourceFilters(qint64 otherItemId)
{
    const CAnalyzeItem* other = AnalyzeItemManager()->getAnalyzeItem(otherItemId);
    QVector<qint64> others;
    for (qint64 i = 0; other && i < other->getDataSourceCount(); ++i)
        others.append(other->getDataSourceFilterId(i));
    // Taken before anything is added. New sources go to the end, so these positions still hold in
    // the removal loop.
    QVector<qint64> own;
    for (qint64 i = 0; i < getDataSourceCount(); ++i)
        own.append(getDataSourceFilterId(i));
    for (qint64 i = 0; other && i < other->getDataSourceCount(); ++i)
    {
        const qint64 filterId = other->getDataSourceFilterId(i);
        if (own.contains(filterId))
            continue;
        CDataSource source(m_nId, filterId);
        source.setDataIdList(other->getDataSourcePointer(i)->getDataIdList(0), 0);
        addDataSource(source);
    }
    // Backwards, so a removal does not shift the positions still to be checked.
    for (int i = own.size() - 1; i >= 0; --i)
        if (!others.contains(own.at(i)))
            removeDataSource(i);
}

// Copies the chosen data ids between sources that share a filter. sourceIndex is a position in the
// other item, or -1 for all its sources; the two items may list their filters in a different
// order.
void CAnalyzeItem::syncDataSourceData(qint64 otherItemId, qint64 sourceIndex)
{
    const CAnalyzeItem* other = AnalyzeItemManager()->getAnalyzeItem(otherItemId);
    if (!other)
        return;
    QVector<qint64> own;
    for (qint64 i = 0; i < getDataSourceCount(); ++i)
        own.append(getDataSourceFilterId(i));
    for (qint64 i = 0; i < other->getDataSourceCount(); ++i)
    {
        if (sourceIndex != -1 && i != sourceIndex)
            continue;
        // Finds the first own source on that filter; its position, not the other item's, goes to
        // the widgets.
        const int k = own.indexOf(other->getDataSourceFilterId(i));
        if (k < 0)
            continue;
        m_DataSourceList.at(size_t(k))->setDataIdList(other->getDataSourcePointer(i)->getDataIdList(0), 0);
        for (CAnalyzeItemWidget* widget : widgets())
            widget->updateDataSourceDisplay(k);
    }
}

void CAnalyzeItem::addDataSource(CDataSource source)
{
    // A false return refuses the source before the list, a filter or a widget has been touched.
    if (!initializeDataSourceProperties(source))
        return;
    // The automatic name contains the source count and data names, so it must be read before the
    // list changes for announceNameChange to see a difference.
    const QString before = getDisplayName();
    // The count before the append is the index the new source will have.
    const qint64 index = getDataSourceCount();
    // Replaces whatever colour the source came with. The source is not yet in the list, so its old
    // colour does not count as taken.
    source.setPropertyValue("Color", freeSourceColor());
    source.setAnalyzeItemId(m_nId);
    m_DataSourceList.push_back(std::make_unique<CDataSource>(source));
    if (CDataFilter* filter = DataFilterManager()->getDataFilter(source.getDataFilterId()))
        filter->addDataSource();
    for (CAnalyzeItemWidget* widget : widgets())
        widget->addDataSourceDisplay(index);
    dataSourceCountChanged();
    emit SignalItemDataSourceCountChanged(m_nId);
    announceNameChange(before);
}

namespace
{
// Position n on the colour table, halving the gaps: 0, 1, 0.5, 0.25, 0.75, 0.125, 0.875, 0.375,
// 0.625, then the odd sixteenths from the ends inwards (1/16, 15/16, 3/16, ...), and so on.
double colorPosition(qint64 n)
{
    if (n < 2)
        return double(n);
    // Level L holds 2^(L-1) positions with denominator 2^L, and first is the n of its first
    // position. For n = 7 the loop steps first from 2 to 3 to 5 and stops at level 3, which covers
    // n = 5 to 8.
    qint64 level = 1;
    qint64 first = 2;
    while (n >= first + (qint64(1) << (level - 1))) {
        first += qint64(1) << (level - 1);
        ++level;
    }
    // Pairs of k share an odd numerator, the even one counted from 0 and the odd one from 1. For n
    // = 7, k is 2 and odd is 3, giving 3/8; n = 8 gives (8 - 3)/8 = 5/8.
    const qint64 k = n - first;
    const qint64 odd = 2 * (k / 2) + 1;
    const double denominator = double(qint64(1) << level);
    return (k % 2 == 0 ? double(odd) : denominator - double(odd)) / denominator;
}
} // namespace

QColor CAnalyzeItem::freeSourceColor() const
{
    // Compared by colour value rather than position, since different positions can yield the same
    // colour. A source without a colour counts as black.
    QSet<QRgb> taken;
    for (const auto& source : m_DataSourceList)
        taken.insert(source->getPropertyValueColor("Color", QColor(Qt::black)).rgba());
    const CColormap colormap;
    // The table's colours at ever finer steps; past them, the first one again.
    for (qint64 n = 0; n <= 1024; ++n) {
        const QColor color = colormap.getColor(colorPosition(n));
        if (!taken.contains(color.rgba()))
            return color;
    }
    // Reached when every colour tried is taken. It cycles through the first nine positions by
    // source count: 13 sources give 13 % 9 = 4, position 0.75.
    return colormap.getColor(colorPosition(getDataSourceCount() % 9));
}

void CAnalyzeItem::removeDataSource(qint64 index)
{
    if (index < 0 || index >= getDataSourceCount())
        return;
    const QString before = getDisplayName();
    // The widgets drop their display while the source is still in the list at this index.
    for (CAnalyzeItemWidget* widget : widgets())
        widget->removeDataSourceDisplay(index);
    // Read before the erase destroys the source. The filter is told afterwards, so if it goes away
    // with its last source, this item no longer refers to it.
    const qint64 filterId = m_DataSourceList.at(size_t(index))->getDataFilterId();
    m_DataSourceList.erase(m_DataSourceList.begin() + index);
    if (CDataFilter* filter = DataFilterManager()->getDataFilter(filterId))
        filter->removeDataSource();
    dataSourceCountChanged();
    emit SignalItemDataSourceCountChanged(m_nId);
    announceNameChange(before);
}

// The result decides whether addDataSource and loadFromByteArray accept the source; the base
// accepts all.
bool CAnalyzeItem::initializeDataSourceProperties(CDataSource& source)
{
    source.setDataProperty(CDataProperty::ButtonProperty("Data", "SelectData", "Select Data", QString()));
    source.setDataProperty(CDataProperty::ButtonProperty("Data", "UnifyData", "Unify Data", ":/Icons/unify.png"));
    return true;
}

// Returns a copy, so changes to it reach the item only through setDataSource. An index outside the
// list throws std::out_of_range, here and in the two accessors below.
CDataSource CAnalyzeItem::getDataSource(qint64 index) const
{
    return *m_DataSourceList.at(size_t(index));
}

CDataSource& CAnalyzeItem::getDataSourceRef(qint64 index)
{
    return *m_DataSourceList.at(size_t(index));
}

// The item keeps ownership. The pointer survives additions to the list and setDataSource, which
// assigns into the same object, but not the removal of its source.
CDataSource* CAnalyzeItem::getDataSourcePointer(qint64 index) const
{
    return m_DataSourceList.at(size_t(index)).get();
}

void CAnalyzeItem::setDataSource(qint64 index, CDataSource source)
{
    if (index < 0 || index >= getDataSourceCount())
        return;
    const qint64 oldFilterId = getDataSourceFilterId(index);
    *m_DataSourceList.at(size_t(index)) = source;
    // The incoming source may carry another item's id.
    m_DataSourceList.at(size_t(index))->setAnalyzeItemId(m_nId);
    // The assignment has already brought in the new filter id. Going from filter 4 to 9,
    // setDataSourceFilterId would see 9 on both sides and leave the filters' source counts alone,
    // so 4 is put back first.
    m_DataSourceList.at(size_t(index))->setDataFilterId(oldFilterId);
    setDataSourceFilterId(index, source.getDataFilterId());
}

void CAnalyzeItem::setDataSourceFilterId(qint64 index, qint64 filterId)
{
    if (index < 0 || index >= getDataSourceCount())
        return;
    CDataSource* source = m_DataSourceList.at(size_t(index)).get();
    const qint64 oldFilterId = source->getDataFilterId();
    if (oldFilterId != filterId)
    {
        // The new filter is taken before the old one is let go, so one filter is never dropped while in use.
        source->setDataFilterId(filterId);
        if (CDataFilter* filter = DataFilterManager()->getDataFilter(filterId))
            filter->addDataSource();
        if (CDataFilter* filter = DataFilterManager()->getDataFilter(oldFilterId))
            filter->removeDataSource();
    }
    // Also done when the filter stays the same, because setDataSource relies on it to show the
    // other values it replaced.
    for (CAnalyzeItemWidget* widget : widgets())
        widget->updateDataSourceDisplay(index);
}

qint64 CAnalyzeItem::getDataSourceFilterId(qint64 index) const
{
    return index >= 0 && index < getDataSourceCount() ? m_DataSourceList.at(size_t(index))->getDataFilterId() : -1;
}

// Compares addresses, not contents, so a copy of a source yields -1.
qint64 CAnalyzeItem::getDataSourceIndex(const CDataSource* source) const
{
    for (size_t i = 0; i < m_DataSourceList.size(); ++i)
        if (m_DataSourceList.at(i).get() == source)
            return qint64(i);
    return -1;
}

void CAnalyzeItem::modifyProperty(QString name)
{
    Q_UNUSED(name);
}

void CAnalyzeItem::propertyParameterChanged(QString name, QString key)
{
    emit SignalItemPropertyParameterChanged(m_nId, name, key);
}

void CAnalyzeItem::dataSourcePropertyParameterChanged(CDataSource* source, QString name, QString key)
{
    if (!source)
        return;
    // A filter with a 3D display takes over the colour and visibility of its source. The colour is
    // passed as a "#rrggbb" name, which drops any transparency.
    if (key == "Value" && (name == "Color" || name == "IsVisible"))
    {
        CDataFilter* filter = DataFilterManager()->getDataFilter(source->getDataFilterId());
        if (filter && filter->has3DDisplay())
        {
            if (name == "Color")
                filter->setPropertyValue("Color", source->getPropertyValueColor("Color", QColor(Qt::black)).name());
            else
                filter->setPropertyValue("IsVisible", source->getPropertyValueBool("IsVisible", true));
        }
    }
    // A source that is not in the list has no index to report, so no signal is sent for it.
    const qint64 index = getDataSourceIndex(source);
    if (index != -1)
        emit SignalDataSourcePropertyParameterChanged(m_nId, index, name, key);
}

void CAnalyzeItem::modifyDataSourceProperty(qint64 sourceIndex, QString name)
{
    Q_UNUSED(sourceIndex);
    Q_UNUSED(name);
}

// Each source holds its item's id, so the sources must change with it.
void CAnalyzeItem::setId(qint64 id)
{
    m_nId = id;
    for (const auto& source : m_DataSourceList)
        source->setAnalyzeItemId(id);
}

void CAnalyzeItem::setName(const QString& name)
{
    if (name == m_sName)
        return;
    // Stored before the property is set, so a call that comes back with the same name ends at the
    // test above.
    m_sName = name;
    setPropertyValue("Name", name);
    emit AnalyzeItemManager()->SignalAnalyzeItemNameChanged(m_nId);
}

// A name that was set is returned as it is, without category or count. Otherwise the text is built
// from the sources, so it can change whenever they do.
QString CAnalyzeItem::getDisplayName() const
{
    if (!m_sName.isEmpty())
        return m_sName;
    const QString category = getAnalyzeCategoryNameList().value(int(getAnalyzeItemCategory(m_nItemType)));
    const QString count = QString::number(getDataSourceCount());
    if (getSupportedDataFilterTypeList().isEmpty())
        return QStringLiteral("%1: %2 [%3 Items]")
            .arg(category, getAnalyzeItemNameList().value(int(m_nItemType)), count);
    QStringList names;
    for (const auto& source : m_DataSourceList)
    {
        const QVector<qint64> ids = source->getDataIdList(0);
        const CDataFilter* filter = DataFilterManager()->getDataFilter(source->getDataFilterId());
        // Each position takes its name from the first source that has an id there. With sources
        // holding ids A and B, C, the first gives A and the second adds just C, so the text is "C
        // vs A".
        for (int j = names.size(); j < ids.size(); ++j)
            names.append(filter ? filter->getDataIdName(ids.at(j)) : QStringLiteral("-"));
    }
    QString data;
    if (names.isEmpty())
        data = QStringLiteral("No Data");
    else if (names.size() == 1)
        data = names.first();
    else if (names.size() == 2)
        data = QStringLiteral("%2 vs %1").arg(names.at(0), names.at(1));
    else
    {
        data = names.first();
        for (int i = 1; i < names.size(); ++i)
            data = QStringLiteral("%1, %2").arg(data, names.at(i));
    }
    // All three values are filled in by one arg call, so a "%1" inside a data name is not
    // replaced.
    return QStringLiteral("%1: %2 [%3 Items]").arg(category, data, count);
}

bool CAnalyzeItem::getIsLinkedToDataFilter(qint64 filterId) const
{
    for (const auto& source : m_DataSourceList)
        if (source->getDataFilterId() == filterId)
            return true;
    return false;
}

// Highest index first: a filter used by sources 0 and 2 gives 2, 0. SlotDataFilterDeleted removes
// in this order, and the reverse would shift the indices still to come.
QVector<qint64> CAnalyzeItem::getDataSourceList(qint64 filterId) const
{
    QVector<qint64> list;
    for (qint64 i = getDataSourceCount() - 1; i >= 0; --i)
        if (getDataSourceFilterId(i) == filterId)
            list.append(i);
    return list;
}

// Leaves out empty slots, so an item without widgets gets an empty list and the update loops do
// nothing.
QVector<CAnalyzeItemWidget*> CAnalyzeItem::widgets() const
{
    QVector<CAnalyzeItemWidget*> list;
    for (CAnalyzeItemWidget* widget : m_pWidget)
        if (widget)
            list.append(widget);
    return list;
}

// Expects the display name read before the change. With a set name the two are equal, so adding or
// removing sources sends no name signal.
void CAnalyzeItem::announceNameChange(const QString& before) const
{
    if (getDisplayName() != before)
        emit AnalyzeItemManager()->SignalAnalyzeItemNameChanged(m_nId);
}

void CAnalyzeItem::SlotDataFilterDeleted(qint64 filterId)
{
    const QVector<qint64> list = getDataSourceList(filterId);
    // An item that shows only the deleted filter goes with it; an empty item does not.
    if (!list.isEmpty() && list.size() == getDataSourceCount() && isSingleDataSource())
    {
        AnalyzeItemManager()->removeItem(m_nId);
        // Returns at once, as the item may no longer exist after its removal.
        return;
    }
    for (qint64 index : list)
        removeDataSource(index);
}

// A filter this item does not use gives an empty index list, so the call has no effect. If several
// sources share the filter, each one's display is updated; the slots below work the same way.
void CAnalyzeItem::SlotSampleCountChanged(qint64 filterId, qint64 count)
{
    for (qint64 index : getDataSourceList(filterId))
        for (CAnalyzeItemWidget* widget : widgets())
            widget->updateDataSourceSampleCount(index, count);
}

void CAnalyzeItem::SlotSampleDataChanged(qint64 filterId)
{
    for (qint64 index : getDataSourceList(filterId))
        for (CAnalyzeItemWidget* widget : widgets())
            widget->updateDataSourceData(index);
}

// The sender's id is handed on unchanged, so a widget can tell where the selection came from.
void CAnalyzeItem::SlotSampleSelectionChanged(qint64 filterId, qint64 sampleIndex, qint64 senderId)
{
    for (qint64 index : getDataSourceList(filterId))
        for (CAnalyzeItemWidget* widget : widgets())
            widget->updateDataSourceSelection(index, sampleIndex, senderId);
}

void CAnalyzeItem::SlotSampleSelected(qint64 filterId, QVector<qint64> sampleIndices, qint64 senderId)
{
    for (qint64 index : getDataSourceList(filterId))
        for (CAnalyzeItemWidget* widget : widgets())
            widget->updateDataSourceSelection(index, sampleIndices, senderId);
}

void CAnalyzeItem::SlotSampleVisibleChanged(qint64 filterId, qint64 value)
{
    for (qint64 index : getDataSourceList(filterId))
        for (CAnalyzeItemWidget* widget : widgets())
            widget->updateDataSourceVisibility(index, value);
}

// Differs from the overload above in passing a list of sample indices instead of a single value.
void CAnalyzeItem::SlotSampleVisibleChanged(qint64 filterId, QVector<qint64> sampleIndices)
{
    for (qint64 index : getDataSourceList(filterId))
        for (CAnalyzeItemWidget* widget : widgets())
            widget->updateDataSourceVisibility(index, sampleIndices);
}
