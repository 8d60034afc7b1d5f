/*
 * Keeps a table whose columns follow the data ids chosen for its sources. Column entries for the
 * maximum count are created up front on the item and on each source it initializes, and
 * updateColumnData then shows as many as the widest source needs. It therefore has to run after
 * every change of ids or of the number of sources, as selectData, unifyData and
 * dataSourceCountChanged do. Headers come from getColumnName, which prefers the user's text over
 * names taken from the filters.
 */
#include "analysis/item/CTableItem.h"

#include "analysis/dialogs/CDataSourceDialog.h"
#include "analysis/filter/CDataFilter.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/item/CAnalyzeItemManager.h"
#include "analysis/widgets/CTableItemWidget.h"
#include "framework/IPrompt.h"

CTableItem::CTableItem(bool registerItem)
{
    m_nItemType = AnalyzeItem_CustomTable;
    setSupportedDataFilterTypeList({DataFilterType_ComputationalLine, DataFilterType_PlaneIntersect,
                                    DataFilterType_ForceDistribution, DataFilterType_Tabular});
    CTableItem::initializeProperties();
    // Derived tables pass false and call addItem themselves after setting their own kind.
    if (registerItem)
        AnalyzeItemManager()->addItem(this, -1);
}

CTableItem::~CTableItem() = default;

void CTableItem::initializeProperties()
{
    CAnalyzeItem::initializeProperties();
    for (qint64 i = 0; i < m_nMaximumColumnCount; ++i)
    {
        // Names count from 0 and labels from 1, so "Column0" is shown as "Column 1". Other methods
        // look entries up by this name.
        const QString name = QStringLiteral("Column%1").arg(i);
        setDataProperty(CDataProperty::TextProperty("Columns", name, QStringLiteral("Column %1").arg(i + 1), false,
                                                    "Default", QString(), 999999));
        // Entries start hidden; updateColumnData shows those in use.
        getDataProperty(name).setParameter("IsVisible", false, true);
    }
    setDataProperty(CDataProperty("Color", "BackgroundColor", "Background", PropertyColor, "#ffffff"));
    setDataProperty(CDataProperty("Color", "ForegroundColor", "Text", PropertyColor, "#000000"));
    setDataProperty(CDataProperty("Display", "Font", "Font", PropertyFont, QString()));
    setDataProperty(CDataProperty::ComboBoxProperty("Display", "Format", "Format",
                                                    {"Concise", "Numerical", "Scientific"}, "0"));
    setDataProperty(CDataProperty::SpinBoxProperty("Display", "Digits", "# Of Digits", QPoint(0, 10), QString(), "3",
                                                   false));
    setDataProperty(CDataProperty("Display", "AutoScrollToSelection", "AutoScroll", PropertyCheckBox, "1"));
}

CAnalyzeItemWidget* CTableItem::getWidget(qint64 index)
{
    if (index < 0 || index > 1)
        return nullptr;
    if (!m_pWidget[index])
        m_pWidget[index] = new CTableItemWidget(m_nId, nullptr);
    return m_pWidget[index];
}

void CTableItem::showMenu()
{
    CAnalyzeItem::showMenu();
}

void CTableItem::dataSourceCountChanged()
{
    // Adding or removing a source can change the widest id list and with it the number of visible
    // columns.
    updateColumnData();
}

bool CTableItem::initializeDataSourceProperties(CDataSource& source)
{
    const bool accepted = CAnalyzeItem::initializeDataSourceProperties(source);
    for (qint64 i = 0; i < m_nMaximumColumnCount; ++i)
    {
        const QString name = QStringLiteral("Column%1").arg(i);
        source.setDataProperty(CDataProperty::TextProperty("Data", name, QStringLiteral("Column %1").arg(i + 1), true,
                                                           "Not Set", sourceColumnName(source, i), 999999));
        source.getDataProperty(name).setParameter("IsVisible", false, true);
    }
    return accepted;
}

void CTableItem::modifyDataSourceProperty(qint64 sourceIndex, QString name)
{
    // Guards selectData and unifyData, which do not check the index before using it.
    if (sourceIndex < 0 || sourceIndex >= getDataSourceCount())
        return;
    if (name == "SelectData")
        selectData(sourceIndex);
    else if (name == "UnifyData")
        unifyData(sourceIndex);
}

QString CTableItem::sourceColumnName(const CDataSource& source, qint64 column) const
{
    const QVector<qint64> ids = source.getDataIdList(0);
    // An id of 999999 yields no name, just like a position beyond the end of the list. Such an id
    // still takes up a place and counts towards the width in getColumnCount.
    if (column >= ids.size() || ids.at(int(column)) == 999999)
        return QString();
    const CDataFilter* filter = DataFilterManager()->getDataFilter(source.getDataFilterId());
    return filter ? filter->getDataIdName(ids.at(int(column))) : QString();
}

void CTableItem::updateColumnData()
{
    const qint64 columns = getColumnCount();
    for (qint64 i = 0; i < m_nMaximumColumnCount; ++i)
    {
        const QString name = QStringLiteral("Column%1").arg(i);
        // With sources of 2 and 5 ids the count is 5, so entries 0 to 4 show and 5 to 49 are
        // hidden. The first source then shows empty names for entries 2 to 4.
        setPropertyParameter(name, "IsVisible", i < columns);
        for (qint64 j = 0; j < getDataSourceCount(); ++j)
        {
            CDataSource* source = getDataSourcePointer(j);
            source->setPropertyValue(name, sourceColumnName(*source, i));
            source->setPropertyParameter(name, "IsVisible", i < columns);
        }
    }
    // The cast is unchecked and holds because getWidget fills the slots with CTableItemWidget; an
    // override that makes another widget would break it.
    for (CAnalyzeItemWidget* widget : widgets())
        static_cast<CTableItemWidget*>(widget)->updateColumnNames();
}

qint64 CTableItem::getColumnCount() const
{
    qint64 count = 0;
    for (qint64 i = 0; i < getDataSourceCount(); ++i)
        count = qMax<qint64>(count, getDataSourcePointer(i)->getDataIdList(0).size());
    return count;
}

QString CTableItem::getColumnName(qint64 column) const
{
    // The user's own header wins for as long as it is not empty; clearing it brings the derived
    // name back.
    const QString own = getPropertyValueString(QStringLiteral("Column%1").arg(column), QString());
    if (!own.isEmpty())
        return own;
    for (qint64 i = 0; i < getDataSourceCount(); ++i)
    {
        const QVector<qint64> ids = getDataSourcePointer(i)->getDataIdList(0);
        const CDataFilter* filter = DataFilterManager()->getDataFilter(getDataSourceFilterId(i));
        // The first source able to name the column decides. If source 0 holds one id and source 1
        // holds two, column 1 is named by source 1.
        if (column < ids.size() && ids.at(int(column)) != 999999 && filter)
            return filter->getDataIdName(ids.at(int(column)));
    }
    // Column 3 without any name becomes "Column 4", in step with the labels of the properties.
    return QStringLiteral("Column %1").arg(column + 1);
}

void CTableItem::selectData(qint64 sourceIndex)
{
    CDataSourceDialog dialog(nullptr);
    dialog.initializeDataFilterTree(getDataSourceFilterId(sourceIndex), isNumberDataOnly());
    dialog.setTitle("Select data coordinates");
    dialog.selectDataSourceData(getDataSource(sourceIndex));
    // Cancelling changes nothing. The second test covers a source list that shrank while the
    // dialog was open.
    if (Prompt().dialog(&dialog) != QDialog::Accepted || sourceIndex >= getDataSourceCount())
        return;
    const QString before = getDisplayName();
    getDataSourcePointer(sourceIndex)->setDataIdList(dialog.getSelectedDataIdList(0), 0);
    // Entries and headers are brought in line before the widgets redraw the source, so new rows do
    // not meet old column names.
    updateColumnData();
    for (CAnalyzeItemWidget* widget : widgets())
        widget->updateDataSourceDisplay(sourceIndex);
    announceNameChange(before);
}

void CTableItem::unifyData(qint64 sourceIndex)
{
    const QVector<qint64> ids = getDataSourcePointer(sourceIndex)->getDataIdList(0);
    const CDataFilter* filter = DataFilterManager()->getDataFilter(getDataSourceFilterId(sourceIndex));
    const QString before = getDisplayName();
    // Without the chosen source's filter there is no type or simulation to compare, so no source
    // is changed.
    if (!filter)
        return;
    for (qint64 i = 0; i < getDataSourceCount(); ++i)
    {
        const CDataFilter* other = DataFilterManager()->getDataFilter(getDataSourceFilterId(i));
        // Ids are handed only to sources of the same filter type and simulation; the chosen source
        // itself is skipped.
        if (i == sourceIndex || !other || other->getType() != filter->getType() ||
            other->getSimulationId() != filter->getSimulationId())
            continue;
        getDataSourcePointer(i)->setDataIdList(ids, 0);
        for (CAnalyzeItemWidget* widget : widgets())
            widget->updateDataSourceDisplay(i);
        announceNameChange(before);
    }
    // One call after the loop is enough, since it walks over all sources itself.
    updateColumnData();
    announceNameChange(before);
}
