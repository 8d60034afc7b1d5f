/*
 * Gives a filter its identity, its property sheet, its saved form and its ties to the rest of the
 * program. The constructor builds the sheet and connects the signals; from then on a change to the
 * sheet arrives in propertyParameterChanged, which passes name and colour to the data sources
 * before announcing it, while a pressed button arrives in modifyProperty and may re-run the
 * filter. Loading reads everything into local values and commits at the end. The filter's life
 * hangs on a count of data sources and on the item it follows: when the last source or that item
 * goes, it asks the filter list to remove it.
 */
#include "analysis/filter/CDataFilter.h"

#include "analysis/dialogs/CRangeFilterDialog.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/filter/CDataSource.h"
#include "analysis/item/CAnalyzeItem.h"
#include "analysis/item/CAnalyzeItemManager.h"
#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "framework/CSelectableManager.h"
#include "framework/ISelectable.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IPrompt.h"
#include "framework/ISimulation.h"
#include "framework/NameLists.h"
#include "ui/window/CMainWindow.h"

#include <QColor>
#include <QPointer>
#include <QRandomGenerator>

#include <cmath>

namespace
{
// Used both as the sheet's starting colour and as the fallback when "Color" is read back.
const QColor DefaultColor(0, 170, 255);
const QString GeneralCategory = QStringLiteral("General Information");
const QString FilterCategory = QStringLiteral("Filter");
const QString HiddenCategory = QStringLiteral("Hidden");

// Whether the dialog's ranges would change the filter's.
bool rangesDiffer(const CDataFilter& filter, const QVector<qint64>& ids, const QVector<QPointF>& ranges)
{
    const QVector<qint64> current = filter.getRangeFilterDataIdList();
    // With equal sizes it is enough to look up the filter's own ids, because these are unique: if
    // each is found with the same range, the other list has no room for another id. The order of
    // the ids does not matter.
    if (current.size() != ids.size())
        return true;
    for (qint64 id : current)
    {
        const int index = ids.indexOf(id);
        // An id missing from the dialog's list gets the "no range" pair, which differs from a
        // stored range and so reports a change.
        const QPointF wanted = index >= 0 && index < ranges.size() ? ranges.at(index) : QPointF(1, 0);
        if (!CDataFilter::isSameRange(filter.getRangeFilter(id), wanted))
            return true;
    }
    return false;
}
} // namespace

// The key is a random number from 0 to 2147483646 that identifies the filter in saved references;
// loadFromByteArray replaces it with the stored one.
CDataFilter::CDataFilter(DataFilterType_e type, qint64 simulationId, bool addToList)
    : m_nIdentificationKey(QRandomGenerator::global()->bounded(2147483647)), m_nSimulationId(simulationId),
      m_nType(type)
{
    // Named with its class because a virtual call in a constructor would not reach a kind's
    // override anyway; kinds add their properties themselves.
    CDataFilter::initializeProperties();
    if (auto* window = qobject_cast<CMainWindow*>(WidgetManager()->getWidget(WidgetMainWindow)))
        connect(this, &CDataFilter::SignalMouseClickReceiver, window, &CMainWindow::SlotMouseClickReceiver);
    connect(SelectableManager(), &CSelectableManager::SignalSelectableDeleted, this,
            &CDataFilter::SlotSelectableDeleted);
    connect(SimulationManager(), &CSimulationManager::SignalSimulationNameChanged, this,
            &CDataFilter::SlotSimulationRenamed);
    if (addToList)
        DataFilterManager()->addDataFilter(this);
}

CDataFilter::~CDataFilter() = default;

void CDataFilter::initializeProperties()
{
    setCategoryIcon(GeneralCategory, ":/Icons/Info.png");
    const auto text = [this](const QString& category, const QString& name, const QString& caption, bool readOnly,
                             const QString& value) {
        setDataProperty(CDataProperty::TextProperty(category, name, caption, readOnly, QString(), value, 0));
    };
    // Marks a property that is already in the sheet, so each call follows the line that creates
    // it.
    const auto hide = [this](const QString& name) { getDataProperty(name).setParameter("IsHiddenData", true, false); };

    // Relies on m_nType, which the constructor's initializer list has set by now.
    text(GeneralCategory, "TypeText", "Type", true, typeName());
    text(GeneralCategory, "TotalSamples", "Total Samples", true, QString());
    text(GeneralCategory, "FilteredSamples", "Filtered Samples", true, QString());
    text(GeneralCategory, "RemainingSamples", "Remaining Samples", true, QString());
    text(GeneralCategory, "SelectedSamples", "Selected Samples", true, QString());
    // The names of the two buttons are the ones modifyProperty compares with, and applyFilterRule
    // writes their counts under the same names; a renamed property must change in all three
    // places.
    setDataProperty(CDataProperty::TextButtonProperty(FilterCategory, "ExcludedSamples", "Excluded Samples", QString(),
                                                      ":/Icons/Delete.png", "0", true, 0));
    setDataProperty(CDataProperty::TextButtonProperty(FilterCategory, "RangeFiltering", "Range Filtering", QString(),
                                                      ":/Icons/preferences.png", "0", true, 0));
    text(HiddenCategory, "Name", "Name", false, QString());
    hide("Name");
    setDataProperty(CDataProperty(HiddenCategory, "Color", "Color", PropertyColor, DefaultColor.name()));
    hide("Color");
    setDataProperty(CDataProperty(HiddenCategory, "IsVisible", "IsVisible", PropertyCheckBox, "0"));
    hide("IsVisible");
    text(HiddenCategory, "SeriesCount", "SeriesCount", false, "1");
    hide("SeriesCount");
    // Creates the pairs SeriesName0 and SeriesColor0 up to SeriesName99 and SeriesColor99, all
    // hidden.
    for (int i = 0; i < 100; ++i)
    {
        const QString name = QStringLiteral("SeriesName%1").arg(i);
        const QString color = QStringLiteral("SeriesColor%1").arg(i);
        text(HiddenCategory, name, name, false, QString());
        hide(name);
        setDataProperty(CDataProperty(HiddenCategory, color, color, PropertyColor, DefaultColor.name()));
        hide(color);
    }
}

// Layout: sheet (byte array), saved index, key, sample count (qint64 each),
// selected and visible flags (qint32 count, one byte each), series, sub-sample
// and range data ids (qint32 count, qint64 each), ranges (qint32 count, two doubles each).
QByteArray CDataFilter::saveToByteArray() const
{
    CByteWriter writer;
    // The sheet goes in as one byte array, so the reader can take it out whole and parse it after
    // the rest has been checked.
    writer << CDataPropertyPack::saveToByteArray() << m_nSavedIndex << m_nIdentificationKey << m_nSampleCount;
    for (const QVector<bool>* flags : {&m_bSelectedList, &m_bVisibleList})
    {
        // The flag count repeats the sample count. Both lists must have exactly that length, or
        // loadFromByteArray refuses the bytes.
        writer << qint32(flags->size());
        for (bool flag : *flags)
            writer << flag;
    }
    // The order series, sub-samples, range ids is fixed: the reader assigns the three lists by
    // position.
    for (const QVector<qint64>* list : {&m_nSeriesIdList, &m_nSubSampleList, &m_nRangeDataIdList})
    {
        writer << qint32(list->size());
        for (qint64 value : *list)
            writer << value;
    }
    writer << qint32(m_rangeList.size());
    for (const QPointF& range : m_rangeList)
        writer << range.x() << range.y();
    return writer.bytes();
}

bool CDataFilter::loadFromByteArray(QByteArray bytes, double version)
{
    // Everything up to the sheet is read into local variables, so an early return leaves the
    // members as they were.
    CByteReader reader(bytes);
    QByteArray sheet;
    qint64 savedIndex = -1;
    qint64 key = 0;
    qint64 sampleCount = 0;
    if (!reader.read(sheet) || !reader.read(savedIndex) || !reader.read(key) || !reader.read(sampleCount) ||
        sampleCount < 0)
        return false;
    QVector<bool> flags[2];
    for (QVector<bool>& list : flags)
    {
        qint32 count = 0;
        // The second argument, here 1 and below 8 and 16, matches the bytes one entry takes in the
        // layout. With 5 samples, a list of 4 flags is refused.
        if (!reader.readCount(count, 1) || count != sampleCount)
            return false;
        list.resize(count);
        for (qint32 i = 0; i < count; ++i)
            if (!reader.read(list[i]))
                return false;
    }
    QVector<qint64> lists[3];
    for (QVector<qint64>& list : lists)
    {
        qint32 count = 0;
        if (!reader.readCount(count, 8))
            return false;
        list.resize(count);
        for (qint32 i = 0; i < count; ++i)
            if (!reader.read(list[i]))
                return false;
    }
    qint32 rangeCount = 0;
    // Ids and ranges are paired by position, so their counts must agree; this also makes the id
    // lookup in the loop below valid.
    if (!reader.readCount(rangeCount, 16) || rangeCount != lists[2].size())
        return false;
    QVector<QPointF> ranges;
    for (qint32 i = 0; i < rangeCount; ++i)
    {
        double minimum = 0;
        double maximum = 0;
        if (!reader.read(minimum) || !reader.read(maximum))
            return false;
        // Stored ranges are finite, hold minimum <= maximum and one per data id.
        if (!std::isfinite(minimum) || !std::isfinite(maximum) || minimum > maximum ||
            lists[2].indexOf(lists[2].at(i)) != i)
            return false;
        ranges.append(QPointF(minimum, maximum));
    }
    // Comes after all other checks because it is the first step that changes this object.
    if (!CDataPropertyPack::loadFromByteArray(sheet, version))
        return false;
    // The number of users is not part of the bytes; it starts again at 0 and grows with
    // addDataSource.
    m_nDataSourceCount = 0;
    m_nSavedIndex = savedIndex;
    m_nIdentificationKey = key;
    m_nSampleCount = sampleCount;
    m_bSelectedList = flags[0];
    m_bVisibleList = flags[1];
    m_nSeriesIdList = lists[0];
    m_nSubSampleList = lists[1];
    m_nRangeDataIdList = lists[2];
    m_rangeList = ranges;
    return true;
}

QByteArray CDataFilter::saveIdentification() const
{
    CByteWriter writer;
    // The kind comes first, so isMatchIdentification can reject a different kind before it reads
    // the key.
    writer << qint64(m_nType) << m_nIdentificationKey;
    return writer.bytes();
}

bool CDataFilter::isMatchIdentification(const QByteArray& bytes) const
{
    CByteReader reader(bytes);
    qint64 type = -1;
    if (!reader.read(type) || type != qint64(m_nType))
        return false;
    qint64 key = -1;
    // Bytes that end before the key do not match; bytes after the key are not looked at.
    return reader.read(key) && key == m_nIdentificationKey;
}

qint64 CDataFilter::getSeriesEntry(int index) const
{
    // QVector::value returns the given default for a negative index as well as for one past the
    // end.
    return m_nSeriesIdList.value(index, 0);
}

void CDataFilter::modifyProperty(QString name)
{
    if (name == "ExcludedSamples")
    {
        // An empty list already keeps all samples, so there is nothing to undo and no need to
        // filter again.
        if (m_nSubSampleList.isEmpty())
            return;
        m_nSubSampleList.clear();
        applyFilter(-1, true);
    }
    else if (name == "RangeFiltering")
    {
        // QPointer turns null when the object is destroyed, which makes it possible to test for
        // that without touching a member.
        QPointer<CDataFilter> self(this);
        CRangeFilterDialog dialog(nullptr);
        dialog.setDataFilterId(int(m_nId));
        const int result = Prompt().dialog(&dialog);
        // The modal loop may have removed the filter.
        if (!self || result != QDialog::Accepted)
            return;
        const QVector<qint64> ids = dialog.getRangeDataIdList();
        const QVector<QPointF> ranges = dialog.getRangeList();
        // Accepting the dialog without changes skips the filter pass and its signals.
        if (rangesDiffer(*this, ids, ranges))
            setRangeFilter(ids, ranges);
    }
}

void CDataFilter::propertyParameterChanged(QString name, QString key)
{
    if (name == "Color")
    {
        const QColor color = getPropertyValueColor("Color", DefaultColor);
        // The colour is read once and written to each linked source; which parameter of the
        // property changed makes no difference.
        for (CDataSource* source : getLinkedDataSourceList())
            source->setPropertyValue("Color", color);
    }
    else if (name == "Name")
        nameLinkedDataSources();
    // Runs for any property, after name and colour have reached the sources, so receivers find
    // them up to date.
    emit SignalPropertyParameterChanged(m_nId, name, key);
}

void CDataFilter::nameLinkedDataSources()
{
    // Takes getName() and not the raw property, so sources of an unnamed filter get the name built
    // from simulation and kind.
    const QString text = getName();
    for (CDataSource* source : getLinkedDataSourceList())
        source->setPropertyValue("Name", text);
}

void CDataFilter::SlotSimulationRenamed(qint64 simulationId)
{
    // Without a name of its own the filter is named after its simulation: its name changed.
    if (simulationId != m_nSimulationId || !getPropertyValueString("Name", QString()).isEmpty())
        return;
    nameLinkedDataSources();
    // The filter's own "Name" property stays empty here, so no sheet change would announce the new
    // name.
    emit SignalPropertyParameterChanged(m_nId, "Name", "Value");
}

void CDataFilter::handleMouseClick(DVector3D point, IVector3D ijk)
{
    Q_UNUSED(ijk);
    // The pending name is copied and cleared before the value is stored, so one pick is used once,
    // even if storing it leads to further calls.
    const QString name = m_sPickPropertyName;
    m_sPickPropertyName.clear();
    if (!name.isEmpty())
    {
        // -1 stores the whole point, 0 to 2 a single coordinate: component 1 of the point (3, 7,
        // 2) stores 7. Other component values store nothing.
        if (m_nPickComponent == -1)
            setPropertyValue(name, point);
        else if (m_nPickComponent >= 0 && m_nPickComponent <= 2)
            setPropertyValue(name, m_nPickComponent == 0 ? point.x : m_nPickComponent == 1 ? point.y : point.z);
    }
    // Sent even when no pick was pending; a null receiver goes to the main window slot connected
    // in the constructor.
    emit SignalMouseClickReceiver(nullptr);
}

QString CDataFilter::getName() const
{
    const QString name = getPropertyValueString("Name", QString());
    if (!name.isEmpty())
        return name;
    // Built on each call and not stored, so it follows a renamed simulation.
    if (ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId))
        return QStringLiteral("%1: %2").arg(simulation->getName(), typeName());
    return QString();
}

void CDataFilter::setName(const QString& name)
{
    setPropertyValue("Name", name);
}

void CDataFilter::addDataSource()
{
    ++m_nDataSourceCount;
}

void CDataFilter::removeDataSource()
{
    // Keeps the count from going below 0, so a surplus call cannot ask for the removal a second
    // time.
    if (m_nDataSourceCount <= 0)
        return;
    // The filter list deletes its filters, so no member may be used after this call.
    if (--m_nDataSourceCount == 0)
        DataFilterManager()->removeDataFilter(m_nId);
}

QVector<CDataSource*> CDataFilter::getLinkedDataSourceList() const
{
    QVector<CDataSource*> list;
    // Searches all analysis items on each call, as the filter keeps only a number of sources and
    // no pointers. An item with two sources on this filter adds both.
    for (CAnalyzeItem* item : AnalyzeItemManager()->getAnalyzeItemList())
        for (qint64 i = 0; i < item->getDataSourceCount(); ++i)
            if (CDataSource* source = item->getDataSourcePointer(i); source->getDataFilterId() == m_nId)
                list.append(source);
    return list;
}

QVector<qint64> CDataFilter::getLinkedItemIdList(AnalyzeItem_e kind) const
{
    QVector<qint64> list;
    // An item is listed once, however many of its data sources use the filter.
    for (CAnalyzeItem* item : AnalyzeItemManager()->getAnalyzeItemList())
        if ((kind == AnalyzeItem_Any || item->getItemType() == kind) && item->getIsLinkedToDataFilter(m_nId))
            list.append(item->getId());
    return list;
}

void CDataFilter::SlotSelectableDeleted(ISelectable* pSelectable)
{
    // An item id of -1 means the filter follows no item, so no deletion concerns it.
    if (m_nItemId == -1 || !pSelectable)
        return;
    // Item ids are compared together with simulation and view, and only the main selectable
    // counts; deleting another selectable of the same item leaves the filter in place.
    if (pSelectable->getSimulationId() == m_nSimulationId && pSelectable->getViewId() == m_nViewId &&
        pSelectable->getItemId() == m_nItemId && pSelectable->getIsMainSelectable())
        DataFilterManager()->removeDataFilter(m_nId);
}

QString CDataFilter::typeName() const
{
    // The kind's number is the position in the name list, so the order of that list must match the
    // enumeration.
    return getDataFilterNameList().value(int(m_nType), QStringLiteral("-"));
}
