// The computational line filter: construction, property sheet, sampling, filtering and bytes.

#include "analysis/filter/CCoordinateLineDataFilter.h"

#include "analysis/filter/CDataFilterManager.h"
#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/solution/IStructredSolution.h"
#include "data/solution/SolutionValues.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CDisposer.h"
#include "framework/CItem.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "selection/CSurfaceSelectable.h"

#include <QHash>

namespace
{
// Samples a structured block at grid points for a set of time codes, filters the samples and saves
// or restores the filter. The constructors set the block's ids, then the properties, the signals
// and, for a surface, a starting line. Edits, loaded bytes, time changes and moved points lead to
// updateBaseSamples, which rebuilds the parallel sample lists from the properties, carries the
// selection over, runs the filter rule, updates the drawing and tells listeners. The ids must come
// before the properties, whose ranges depend on the block's dimension. Updates can be suspended
// while several properties are set together.
const QString SourceCategory = QStringLiteral("Sample Source");
const QString TimeCategory = QStringLiteral("Sample Time");
const char* const Letters[3] = {"I", "J", "K"};

// The key of a property of direction d ("%1Value" and the like).
QString directionKey(const char* pattern, int d)
{
    return QString::fromLatin1(pattern).arg(QLatin1String(Letters[d]));
}

// A sample position and time code as a hash key.
struct SSampleKey
{
    IVector3D position;
    double timeCode = 0;
    bool operator==(const SSampleKey& other) const { return position == other.position && timeCode == other.timeCode; }
};

// The leading :: reaches Qt's overloads, which this function's own name would hide. Equal keys
// give equal hashes; different keys that share one, such as (2, 3, 1) and (3, 2, 1) with seed 0,
// are told apart by operator==.
uint qHash(const SSampleKey& key, uint seed = 0)
{
    return ::qHash(key.position.i, seed) ^ ::qHash(key.position.j, seed << 1) ^ ::qHash(key.position.k, seed << 2) ^
           ::qHash(key.timeCode, seed);
}
} // namespace

// Copies the block's ids before anything else, since the property sheet and the first sampling
// look the block up by them. The surface seeding comes last because it overwrites properties that
// must already exist.
CCoordinateLineDataFilter::CCoordinateLineDataFilter(qint64 selectableId, bool addToManager)
    : CDataFilter(DataFilterType_ComputationalLine, 0, true)
{
    // The analysis items pass existing selectables; without one the filter has no block.
    if (const ISelectable* selectable = SelectableManager()->getSelectable(-1, -1, selectableId)) {
        m_nViewId = selectable->getViewId();
        m_nSimulationId = selectable->getSimulationId();
        m_nItemId = selectable->getItemId();
    } else {
        m_nSimulationId = -1;
    }
    initialize(addToManager);
    seedFromSurface(selectableId);
}

CCoordinateLineDataFilter::CCoordinateLineDataFilter(qint64 viewId, qint64 simulationId, qint64 itemId,
                                                     bool addToManager)
    : CDataFilter(DataFilterType_ComputationalLine, 0, true)
{
    m_nViewId = viewId;
    m_nSimulationId = simulationId;
    m_nItemId = itemId;
    initialize(addToManager);
}

void CCoordinateLineDataFilter::initialize(bool addToManager)
{
    // The first sampling happens inside initializeProperties and may create the point cloud, so
    // the cloud id and the lists must be reset before it, not after.
    m_nDisplaySelectableId = -1;
    m_TimeCodeList.clear();
    m_SamplePositionList.clear();
    m_SampleTimeCodeList.clear();
    m_bUpdatesSuspended = false;
    CCoordinateLineDataFilter::initializeProperties();
    connect(SimulationManager(), &CSimulationManager::SignalSimulationTimeChanged, this,
            &CCoordinateLineDataFilter::SlotSimulationTimeChanged);
    connect(SimulationManager(), &CSimulationManager::SignalSimulationNameChanged, this,
            &CCoordinateLineDataFilter::SlotSimulationNameChanged);
    connect(SelectableManager(), &CSelectableManager::SignalUpdateSelectable, this,
            &CCoordinateLineDataFilter::SlotSelectableUpdated);
    if (addToManager)
        DataFilterManager()->addDataFilter(this);
}

void CCoordinateLineDataFilter::seedFromSurface(qint64 selectableId)
{
    auto* surface = dynamic_cast<CSurfaceSelectable*>(SelectableManager()->getSelectable(-1, -1, selectableId));
    if (!surface || surface->getBaseMask() != 1)
        return;
    const IVector3D minimum = surface->getIJKMin();
    const IVector3D maximum = surface->getIJKMax();
    const int c = qBound(0, int(surface->getConstantDirection()), 2);
    const int a = (c + 1) % 3;
    const int b = (c + 2) % 3;
    const int line = maximum[a] - minimum[a] > maximum[b] - minimum[b] ? a : b;
    const int other = line == a ? b : a;

    // Each assignment may come back through propertyParameterChanged. Holding updates avoids
    // sampling half-set combinations, and the one call at the end samples the finished set.
    m_bUpdatesSuspended = true;
    setPropertyValue("DataPosition", surface->getDisplayOnNodes() ? 0 : 1);
    setPropertyValue("LineDirection", line);
    setPropertyValue("RangeDirection", c);
    setPropertyValue(directionKey("%1Value", c), surface->getConstantValue(Direction_e(c)));
    setPropertyValue(directionKey("%1Value", line), minimum[line]);
    setPropertyValue(directionKey("%1Value", other), (minimum[other] + maximum[other]) / 2);
    // Both in-surface directions get their extent, so turning the line later starts from the
    // surface's limits too.
    for (int d : {a, b}) {
        const QPointF range(double(minimum[d]), double(maximum[d]));
        setPropertyValue(directionKey("%1RangeSpin", d), range);
        setPropertyValue(directionKey("%1RangeSlider", d), range);
    }
    m_bUpdatesSuspended = false;
    updateBaseSamples();
}

CCoordinateLineDataFilter::~CCoordinateLineDataFilter()
{
    if (m_nDisplaySelectableId == -1)
        return;
    // Looked up by id because the manager may have dropped the cloud already.
    if (ISelectable* selectable = SelectableManager()->getSelectable(-1, -1, m_nDisplaySelectableId))
        SelectableManager()->removeSelectable(selectable, true);
    m_nDisplaySelectableId = -1;
}

void CCoordinateLineDataFilter::initializeProperties()
{
    QString simulationName;
    QString itemName;
    // With no block found, each direction has one index and there is one time code, so the ranges
    // below become 1 to 1.
    IVector3D dimension(1, 1, 1);
    qint64 timeCodes = 1;
    if (const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId)) {
        simulationName = simulation->getName();
        timeCodes = simulation->getTimeCodeCount();
        if (const CItem* item = simulation->getItem(m_nItemId, -1)) {
            itemName = item->getFullName();
            dimension = item->getGridDimension();
        }
    }

    setCategoryIcon(SourceCategory, ":/Icons/surface.png");
    setDataProperty(CDataProperty::TextProperty(SourceCategory, "SimulationName", "Simulation", true, "Not Set",
                                                simulationName, 0));
    setDataProperty(CDataProperty::TextProperty(SourceCategory, "ItemName", "Item", true, "Not Set", itemName, 0));
    setDataProperty(CDataProperty::ComboBoxProperty(SourceCategory, "DataPosition", "Data Position",
                                                    {"Nodes", "Cell Center"}, "0"));
    setDataProperty(CDataProperty::ComboBoxProperty(SourceCategory, "SampleOn", "Sample On", {"Point", "Line"}, "1"));
    getDataProperty("SampleOn").setParameter("IsVisible", false, true);
    setDataProperty(
        CDataProperty::ComboBoxProperty(SourceCategory, "LineDirection", "Line Direction", {"I", "J", "K"}, "0"));
    setDataProperty(
        CDataProperty::ComboBoxProperty(SourceCategory, "RangeDirection", "Constant Direction", {"I", "J", "K"}, "0"));
    for (int d = 0; d < 3; ++d)
        setDataProperty(CDataProperty::SpinBoxProperty(SourceCategory, directionKey("%1Value", d),
                                                       directionKey("%1 Value", d), QPoint(1, int(dimension[d])),
                                                       QString(), "1", true));
    for (int d = 0; d < 3; ++d) {
        // Serves as both the limits and the first value, so a new filter covers the whole
        // direction: 1 to 33, labelled "I [33]", for a dimension of 33.
        const QPointF range(1, double(dimension[d]));
        setDataProperty(CDataProperty::DoubleRangeProperty(
            SourceCategory, directionKey("%1RangeSpin", d),
            QStringLiteral("%1 [%2]").arg(QLatin1String(Letters[d])).arg(dimension[d]), range, range, true, true));
        setDataProperty(CDataProperty::DoubleRangeProperty(SourceCategory, directionKey("%1RangeSlider", d), " ", range,
                                                           range, true, false));
        setDataProperty(CDataProperty::SpinBoxProperty(SourceCategory, directionKey("%1SkipValue", d),
                                                       directionKey("%1 Skip", d), QPoint(1, int(dimension[d])),
                                                       QString(), "1", false));
    }
    setDataProperty(CDataProperty(SourceCategory, "IgnoreHoles", "Ignore Holes", PropertyCheckBox, "1"));

    // The layout of a line along I.
    setPropertyVisible("RangeDirection", false);
    setPropertyVisible("IValue", false);
    for (int d = 0; d < 3; ++d)
        for (const char* pattern : {"%1RangeSpin", "%1RangeSlider", "%1SkipValue"})
            setPropertyVisible(directionKey(pattern, d), d == 0);

    setCategoryIcon(TimeCategory, ":/Icons/time.png");
    setDataProperty(CDataProperty(TimeCategory, "BindToCurrentTime", "Current Time Step", PropertyCheckBox, "1"));
    setDataProperty(CDataProperty::SpinBoxProperty(TimeCategory, "TimeIndexMin", "Start Index",
                                                   QPoint(1, int(timeCodes)), QString(), "1", false));
    setDataProperty(CDataProperty::SpinBoxProperty(TimeCategory, "TimeIndexMax", "End Index", QPoint(1, int(timeCodes)),
                                                   QString(), QString::number(timeCodes), false));
    for (const char* name : {"BindToCurrentTime", "TimeIndexMin", "TimeIndexMax"})
        getDataProperty(name).setParameter("IsHiddenData", timeCodes < 2, false);
    setPropertyVisible("TimeIndexMin", false);
    setPropertyVisible("TimeIndexMax", false);

    // Must stay last, because sampling reads the positions, ranges, skips and time properties set
    // up above.
    updateBaseSamples();
}

// Works in four steps: read a start and end index per direction, clamp them to the block, index
// the old samples by key, then build and publish the new lists. If updates are suspended or the
// block is not found, it returns early and the old samples remain.
void CCoordinateLineDataFilter::updateBaseSamples()
{
    if (m_bUpdatesSuspended)
        return;
    const ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    const CItem* item = simulation ? simulation->getItem(m_nItemId, -1) : nullptr;
    if (!item)
        return;
    const IVector3D dimension = item->getGridDimension();

    IVector3D start;
    IVector3D end;
    const qint64 mode = getPropertyValueInt("SampleOn", 999999);
    const qint64 line = getPropertyValueInt("LineDirection", 999999);
    for (int d = 0; d < 3; ++d) {
        if (mode == 1 && d == line) {
            const QPointF range = getPropertyValueQPointF(directionKey("%1RangeSlider", d), QPointF(999999, 999999));
            // The cast drops the fraction, so a slider position of 4.7 samples from index 4.
            start[d] = qint64(range.x());
            end[d] = qint64(range.y());
        } else {
            // Stored values below the first index read as the first index.
            start[d] = end[d] = qMax<qint64>(1, getPropertyValueInt(directionKey("%1Value", d), 999999));
        }
    }
    IVector3D skip;
    qint64 counts[3] = {0, 0, 0};
    for (int d = 0; d < 3; ++d) {
        // The end is clamped first because the start is then clamped against it. With a range of 3
        // to 40, dimension 33 and skip 5, the end becomes 33 and the count (33 - 3) / 5 + 1 = 7:
        // 3, 8, 13, 18, 23, 28, 33. A start above the end is pulled down to it and leaves one
        // sample.
        end[d] = qMin(end[d], dimension[d]);
        start[d] = qMax<qint64>(1, qMin(start[d], end[d]));
        // A skip below 1 would never advance.
        skip[d] = qMax<qint64>(1, getPropertyValueInt(directionKey("%1SkipValue", d), 1));
        // A fixed direction gives 0 / skip + 1 = 1 whatever its skip. The count is 0 when the end
        // lies below 1.
        counts[d] = end[d] >= start[d] ? (end[d] - start[d]) / skip[d] + 1 : 0;
    }

    m_TimeCodeList = buildTimeCodeList();
    QHash<SSampleKey, qint64> previous;
    // Walks backwards because insert replaces an equal key, so the first of several equal samples
    // wins, as in getSampleIndex. This must run before the lists are overwritten below.
    for (int n = m_SamplePositionList.size() - 1; n >= 0; --n)
        previous.insert({m_SamplePositionList.at(n), m_SampleTimeCodeList.value(n, -1)}, n);

    const qint64 total = counts[0] * counts[1] * counts[2] * m_TimeCodeList.size();
    QVector<IVector3D> positions;
    QVector<double> timeCodes;
    QVector<bool> selected;
    positions.reserve(int(total));
    timeCodes.reserve(int(total));
    selected.reserve(int(total));
    // The nesting fixes the sample index. With counts of 2, 3 and 4, the second time code, second
    // i, third j and first k give ((1 * 2 + 1) * 3 + 2) * 4 + 0 = 44.
    for (double timeCode : qAsConst(m_TimeCodeList))
        for (qint64 i = start.i; i <= end.i && counts[0] > 0; i += skip.i)
            for (qint64 j = start.j; j <= end.j && counts[1] > 0; j += skip.j)
                for (qint64 k = start.k; k <= end.k && counts[2] > 0; k += skip.k) {
                    const IVector3D position(i, j, k);
                    const qint64 before = previous.value({position, timeCode}, -1);
                    positions.append(position);
                    timeCodes.append(timeCode);
                    // A point that was not sampled before starts unselected.
                    selected.append(before >= 0 && before < m_bSelectedList.size() && m_bSelectedList.at(before));
                }

    m_SamplePositionList = positions;
    m_SampleTimeCodeList = timeCodes;
    // Works on the new positions, so it follows their assignment. The result is the baseline that
    // SlotSelectableUpdated compares against.
    m_SamplePointList = samplePoints();
    m_bVisibleList.resize(positions.size());
    m_bSelectedList = selected;
    m_nSampleCount = positions.size();
    m_nSubSampleList.clear();

    // Filtering comes before the signal so that listeners find the flags and the drawing up to
    // date.
    applyFilter(0, true);
    emit SignalSampleDataChanged(m_nId);
}

qint64 CCoordinateLineDataFilter::getSampleIndex(const IVector3D& position, double timeCode) const
{
    for (int n = 0; n < m_SamplePositionList.size(); ++n)
        if (m_SamplePositionList.at(n) == position && m_SampleTimeCodeList.value(n, -1) == timeCode)
            return n;
    return -1;
}

void CCoordinateLineDataFilter::applyFilter(qint64 reportLimit, bool notify)
{
    if (m_bUpdatesSuspended)
        return;
    // The flags must be settled first, since the drawing takes only the visible samples.
    applyFilterRule(reportLimit, notify);
    // Also after a sampling that left no samples, so the drawing does not keep old points.
    update3DDisplay();
}

bool CCoordinateLineDataFilter::cellCentred() const
{
    return getPropertyValueInt("DataPosition", 0) != 0;
}

void CCoordinateLineDataFilter::excludeCandidates(QVector<qint64>& candidates) const
{
    if (!getPropertyValueBool("IgnoreHoles", true))
        return;
    const IVariable* hole = VariableManager()->getHoleVariable(
        m_nSimulationId, cellCentred() ? VariablePosition_CellCentres : VariablePosition_Nodes);
    const qint64 holeId = hole ? hole->getVariableId() : -1;
    CDisposer disposer;
    QVector<const IStructredSolution*> solutions;
    // Fetches the hole values once per time code. The entries run parallel to m_TimeCodeList, so a
    // null is appended where values are missing instead of skipping the entry.
    for (double timeCode : m_TimeCodeList) {
        ISolution* solution = SolutionManager()->getSolution(holeId, m_nSimulationId, m_nItemId, timeCode,
                                                             IVector3D(1, 1, 1), IVector3D(32000, 32000, 32000));
        disposer.append(solution);
        // Hole values that cannot be had mark no point a hole.
        solutions.append(solutionLacksValues(solution) ? nullptr : dynamic_cast<const IStructredSolution*>(solution));
    }
    // Runs backwards, because a removal then shifts only entries that were already checked.
    for (int c = candidates.size() - 1; c >= 0; --c) {
        const qint64 sample = candidates.at(c);
        const int t = m_TimeCodeList.indexOf(m_SampleTimeCodeList.value(int(sample), -1));
        const IStructredSolution* solution = t >= 0 ? solutions.at(t) : nullptr;
        if (!solution)
            continue;
        // A point the hole values do not cover is not known to be a hole.
        const IVector3D p = m_SamplePositionList.at(int(sample));
        // A hole value of exactly 1.0 keeps the point; any other value drops it.
        if (solution->getIsInsideRange(p.i, p.j, p.k) && solution->getScalar(p) != 1.0)
            candidates.remove(c);
    }
}

// Layout: the base bytes as one byte array, then one byte array per range
// filter of the base holding its data-id description (no count).
QByteArray CCoordinateLineDataFilter::saveToByteArray() const
{
    CByteWriter writer;
    writer << CDataFilter::saveToByteArray();
    // The order matters: loading pairs each description with a range filter by position.
    for (qint64 dataId : m_nRangeDataIdList)
        writer << convertDataIdToByteArray(dataId);
    return writer.bytes();
}

bool CCoordinateLineDataFilter::loadFromByteArray(QByteArray bytes, double version)
{
    CByteReader reader(bytes);
    QByteArray base;
    if (!reader.read(base))
        return false;
    QVector<QByteArray> descriptions;
    // Nothing gives the number of descriptions, so reading goes on to the end. An unreadable one
    // ends the list and leaves the remaining range filters without a description.
    while (!reader.atEnd()) {
        QByteArray description;
        if (!reader.read(description))
            break;
        descriptions.append(description);
    }
    if (!CDataFilter::loadFromByteArray(base, version))
        return false;
    // A range filter without a description, or on a variable not found again, goes.
    for (int r = m_nRangeDataIdList.size() - 1; r >= 0; --r) {
        // With three range filters and two descriptions, r = 2 yields -1 and goes. Id and range
        // are removed at the same place to keep the two lists parallel, and going backwards keeps
        // the positions still to be checked in line with their descriptions.
        const qint64 dataId = r < descriptions.size() ? convertByteArrayToDataId(descriptions.at(r)) : -1;
        if (dataId == -1) {
            m_nRangeDataIdList.remove(r);
            m_rangeList.remove(r);
        } else {
            m_nRangeDataIdList[r] = dataId;
        }
    }
    updateBaseSamples();
    return true;
}

// The number alone may name another variable on loading, so a variable also saves an
// identification to search by. Negative ids and the filter type are written without one.
QByteArray CCoordinateLineDataFilter::convertDataIdToByteArray(qint64 dataId) const
{
    QByteArray identification;
    if (dataId >= 0 && dataId != DataId_FilterType)
        if (const IVariable* variable = VariableManager()->getVariable(dataId))
            identification = variable->saveIdentification();
    CByteWriter writer;
    writer << dataId << identification;
    return writer.bytes();
}

qint64 CCoordinateLineDataFilter::convertByteArrayToDataId(const QByteArray& bytes) const
{
    CByteReader reader(bytes);
    qint64 dataId = -1;
    QByteArray identification;
    // Bytes that cannot be read give -1, which loadFromByteArray treats like a variable not found
    // and drops.
    if (!reader.read(dataId) || !reader.read(identification))
        return -1;
    // The fixed ids stay; the filter-type id names no variable.
    if (dataId < 0 || dataId == DataId_FilterType)
        return dataId;
    // The id found may differ from the stored one, which is why loading writes it back into the
    // list.
    return VariableManager()->searchVariable(identification);
}

void CCoordinateLineDataFilter::SlotSimulationTimeChanged(qint64 viewId, qint64 simulationId)
{
    if (viewId == m_nViewId && simulationId == m_nSimulationId && getPropertyValueBool("BindToCurrentTime", true))
        updateBaseSamples();
}

void CCoordinateLineDataFilter::SlotSelectableUpdated(ISelectable* selectable)
{
    // The filter's own cloud is left out because updating it may raise the same signal, and
    // reacting to that could start another round of sampling.
    if (m_bUpdatesSuspended || !selectable || selectable->getSimulationId() != m_nSimulationId ||
        selectable->getItemId() != m_nItemId || selectable->getSelectableId() == m_nDisplaySelectableId)
        return;
    // Colours, variables and the like leave the points, and the chart's zoom, as they are.
    if (samplePoints() != m_SamplePointList)
        updateBaseSamples();
}

void CCoordinateLineDataFilter::SlotSimulationNameChanged(qint64 simulationId)
{
    if (simulationId != m_nSimulationId)
        return;
    if (const ISimulation* simulation = SimulationManager()->getSimulation(simulationId))
        setPropertyValue("SimulationName", simulation->getName());
}
