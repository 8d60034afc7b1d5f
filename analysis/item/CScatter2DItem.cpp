/*
 * Holds the settings of a 2-D chart and the pair of data ids that each source plots. Construction
 * builds the item's properties, and each source gets its own entries when it is initialized.
 * Button presses on a source arrive in modifyDataSourceProperty, which checks the index and passes
 * on to selectData or unifyData. Both write the ids first, then the X and Y names, and then
 * refresh the widgets, so the ids in group 0 are the source of truth and the names only follow
 * them.
 */
#include "analysis/item/CScatter2DItem.h"

#include "analysis/dialogs/CDataSourceDialog.h"
#include "analysis/filter/CDataFilter.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/item/CAnalyzeItemManager.h"
#include "analysis/widgets/CScatter2DWidget.h"
#include "framework/IPrompt.h"
#include "framework/NameLists.h"
#include "ui/widgets/CTextValidator.h"

#include <QColor>

CScatter2DItem::CScatter2DItem(bool registerItem)
{
    m_nItemType = AnalyzeItem_Scatter2D;
    setSupportedDataFilterTypeList({DataFilterType_ComputationalLine, DataFilterType_PlaneIntersect,
                                    DataFilterType_ForceDistribution, DataFilterType_Tabular});
    // Names its own class because a virtual call here could not reach a derived override anyway; a
    // derived class with further properties has to add them in its own constructor.
    CScatter2DItem::initializeProperties();
    // A derived class passes false and registers itself once its own kind is set, so the manager
    // does not meet it as a plain scatter item.
    if (registerItem)
        AnalyzeItemManager()->addItem(this, -1);
}

CScatter2DItem::~CScatter2DItem() = default;

void CScatter2DItem::initializeProperties()
{
    CAnalyzeItem::initializeProperties();
    setDataProperty(CDataProperty::TextProperty("Labels", "Title", "Title", false, "Default", QString(), 0));
    setDataProperty(CDataProperty::TextProperty("Labels", "XLabel", "X Label", false, "Default", QString(), 0));
    setDataProperty(CDataProperty::TextProperty("Labels", "YLabel", "Y Label", false, "Default", QString(), 0));
    const QStringList formats = {"Concise", "Numerical", "Scientific"};
    // Property names are built from the axis letter, so "X" gives XMin, XMax, XFormat, XDigits,
    // NormalizeX, LockX and FlipX under "X Axis". loadFromByteArray looks up the Min and Max names
    // by the same spelling, so the two must change together.
    for (const QString& axis : {QStringLiteral("X"), QStringLiteral("Y")})
    {
        const QString category = axis + " Axis";
        setDataProperty(
            CDataProperty::TextProperty(category, axis + "Min", axis + "[min]", false, QString(), "0", Validator_Double));
        setDataProperty(
            CDataProperty::TextProperty(category, axis + "Max", axis + "[max]", false, QString(), "1", Validator_Double));
        setDataProperty(CDataProperty::ComboBoxProperty(category, axis + "Format", "Format", formats,
                                                        axis == "X" ? "0" : QString()));
        setDataProperty(CDataProperty::SpinBoxProperty(category, axis + "Digits", "# Of Digits", QPoint(0, 10),
                                                       QString(), "3", false));
        setDataProperty(CDataProperty(category, "Normalize" + axis, "Normalize Values", PropertyCheckBox, "0"));
        setDataProperty(CDataProperty(category, "Lock" + axis, "Lock Range", PropertyCheckBox, "0"));
        setDataProperty(CDataProperty(category, "Flip" + axis, "Flip Direction", PropertyCheckBox, "0"));
    }
    setDataProperty(CDataProperty::ComboBoxProperty("Display", "Theme", "Theme", getTheme2DNameList(), QString()));
    setDataProperty(
        CDataProperty("Display", "SelectColor", "Selection Color", PropertyColor, QColor(Qt::red).name()));
}

bool CScatter2DItem::loadFromByteArray(QByteArray bytes, double version)
{
    // A failed base load returns before the range properties are touched.
    if (!CAnalyzeItem::loadFromByteArray(bytes, version))
        return false;
    // Older items stored the integer check with their ranges, which refused the fractions the chart writes.
    for (const char* key : {"XMin", "XMax", "YMin", "YMax"})
        getDataProperty(key).setParameter("Validator", static_cast<long long>(Validator_Double), NotSetNumber);
    return true;
}

QString CScatter2DItem::dataIdName(const CDataSource& source, int position)
{
    const QVector<qint64> ids = source.getDataIdList(0);
    const CDataFilter* filter = DataFilterManager()->getDataFilter(source.getDataFilterId());
    // A source with a single id has a name at position 0 and an empty one at position 1. Only the
    // upper bound is tested, so callers must pass a position of 0 or more.
    if (!filter || position >= ids.size())
        return QString();
    return filter->getDataIdName(ids.at(position));
}

bool CScatter2DItem::initializeDataSourceProperties(CDataSource& source)
{
    const bool accepted = CAnalyzeItem::initializeDataSourceProperties(source);
    source.setDataProperty(
        CDataProperty::TextProperty("Data", "X", "X Coordinate", true, "Not Set", dataIdName(source, 0), 0));
    source.setDataProperty(
        CDataProperty::TextProperty("Data", "Y", "Y Coordinate", true, "Not Set", dataIdName(source, 1), 0));
    // A filter that draws in the 3-D view shows there in the default colour once it feeds a chart.
    CDataFilter* filter = DataFilterManager()->getDataFilter(source.getDataFilterId());
    if (filter && filter->has3DDisplay())
    {
        filter->setPropertyValue("Color", QColor(0, 170, 255));
        filter->setPropertyValue("IsVisible", true);
    }
    source.setDataProperty(CDataProperty::SpinBoxProperty("Display", "MarkerSize", "Marker Size", QPoint(1, 100),
                                                          QString(), "7", false));
    // The base's answer is returned unchanged; the entries above are added whether it was true or
    // false.
    return accepted;
}

CAnalyzeItemWidget* CScatter2DItem::getWidget(qint64 index)
{
    // Slots other than 0 and 1 give null, so callers have to check the result.
    if (index < 0 || index > 1)
        return nullptr;
    if (!m_pWidget[index])
        m_pWidget[index] = new CScatter2DWidget(m_nId, nullptr);
    return m_pWidget[index];
}

void CScatter2DItem::modifyDataSourceProperty(qint64 sourceIndex, QString name)
{
    // This is the range check that selectData and unifyData rely on, as both use the index at
    // once.
    if (sourceIndex < 0 || sourceIndex >= getDataSourceCount())
        return;
    if (name == "SelectData")
        selectData(sourceIndex);
    else if (name == "UnifyData")
        unifyData(sourceIndex);
}

void CScatter2DItem::propertyParameterChanged(QString name, QString key)
{
    CAnalyzeItem::propertyParameterChanged(name, key);
}

void CScatter2DItem::dataSourcePropertyParameterChanged(CDataSource* source, QString name, QString key)
{
    // An index of -1 means the source is not in this item's list.
    if (getDataSourceIndex(source) == -1)
        return;
    CAnalyzeItem::dataSourcePropertyParameterChanged(source, name, key);
}

void CScatter2DItem::modifyProperty(QString name)
{
    Q_UNUSED(name);
}

// The override does not call the base, so no menu opens from here.
void CScatter2DItem::showMenu() {}

void CScatter2DItem::dataSourceCountChanged() {}

void CScatter2DItem::selectData(qint64 sourceIndex)
{
    CDataSourceDialog dialog(nullptr);
    dialog.initializeDataFilterTree(getDataSourceFilterId(sourceIndex), isNumberDataOnly());
    dialog.setTitle("Select data coordinates");
    dialog.selectDataSourceData(getDataSource(sourceIndex));
    // The index is tested again because sources may have been removed while the dialog was open.
    // For the same reason the source pointer is fetched only afterwards.
    if (Prompt().dialog(&dialog) != QDialog::Accepted || sourceIndex >= getDataSourceCount())
        return;
    // Taken before the ids change, so that announceNameChange has the old name to work with.
    const QString before = getDisplayName();
    CDataSource* source = getDataSourcePointer(sourceIndex);
    source->setDataIdList(dialog.getSelectedDataIdList(0), 0);
    // Reads the ids stored just above, so it must come after setDataIdList.
    source->setPropertyValue("X", dataIdName(*source, 0));
    source->setPropertyValue("Y", dataIdName(*source, 1));
    for (CAnalyzeItemWidget* widget : widgets())
        widget->updateDataSourceDisplay(sourceIndex);
    announceNameChange(before);
    // Sent last, when ids, names and widgets already agree, so a listener that reads the source
    // gets the new state.
    emit SignalDataSourceDataIdChanged(m_nId, sourceIndex);
}

void CScatter2DItem::unifyData(qint64 sourceIndex)
{
    const CDataSource* chosen = getDataSourcePointer(sourceIndex);
    const CDataFilter* filter = DataFilterManager()->getDataFilter(chosen->getDataFilterId());
    if (!filter)
        return;
    const QVector<qint64> ids = chosen->getDataIdList(0);
    // The names are looked up once through the chosen source's filter and reused for the others,
    // which must match it in filter type and simulation.
    const QString x = dataIdName(*chosen, 0);
    const QString y = dataIdName(*chosen, 1);
    for (qint64 i = 0; i < getDataSourceCount(); ++i)
    {
        const CDataFilter* other = DataFilterManager()->getDataFilter(getDataSourceFilterId(i));
        // With sources 0 and 1 on filters of one type and source 2 on another, all in one
        // simulation, unifying from 0 changes 1 and leaves 2 alone. Sources whose filter is gone
        // are passed over too.
        if (i == sourceIndex || !other || other->getType() != filter->getType() ||
            other->getSimulationId() != filter->getSimulationId())
            continue;
        CDataSource* source = getDataSourcePointer(i);
        source->setDataIdList(ids, 0);
        source->setPropertyValue("X", x);
        source->setPropertyValue("Y", y);
        for (CAnalyzeItemWidget* widget : widgets())
            widget->updateDataSourceDisplay(i);
    }
}
