// The computational-plane seeding of the streamline dock: the zones of the
// view, the constant direction and value, the preview's limits and the seeds
// on the grid nodes of the plane. A zone is taken through its selectable's
// own item, whose grid gives the nodes.

#include "modules/dravo/docks/CStreamlineDataDock.h"

#include "ui_CStreamlineDataDock.h"

#include "data/grid/IGrid.h"
#include "data/io/registry/CGridManager.h"
#include "framework/CDisposer.h"
#include "framework/CItem.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "modules/dravo/docks/StreamlineSeeding.h"
#include "modules/dravo/module/DravoMasks.h"
#include "selection/CSelectable.h"
#include "ui/postdocks/CUpdateGuard.h"
#include "view/CSurfaceDrawable.h"

#include <QSignalBlocker>

#include <algorithm>
#include <cmath>

namespace
{
// Per constant direction (I, J, K) its two free directions.
const int FreeDirections[3][2] = {{1, 2}, {0, 2}, {0, 1}};
// The position of a name is the direction number used throughout: row in FreeDirections and
// component of an IVector3D. The constant direction box must show exactly these texts, because
// directionOf compares them as they are.
const char* const DirectionNames[] = {"I", "J", "K"};

// The constant direction a text names, -1 for none.
int directionOf(const QString& text)
{
    for (int d = 0; d < 3; ++d)
        if (text == DirectionNames[d])
            return d;
    return -1;
}
} // namespace

// Runs on each refill of the zone list and each zone change, so it has to be repeatable: the
// slider settings may be applied again, the connections below may not.
void CStreamlineDataDock::computationalPlanePageInit()
{
    if (m_bIsUpdating)
        return;
    for (CRangeSlider* slider : {m_pUi->m_pCPLimitOneRS, m_pUi->m_pCPLimitTwoRS}) {
        slider->setIsFlip(false);
        slider->setIsInt(true);
        slider->m_bFixedRange = true;
        slider->setEnabled(true);
    }
    // A second pass would connect the same signals again and run each slot once more per change.
    if (m_bPlaneConnected)
        return;
    m_bPlaneConnected = true;
    // The box and the slider drive each other. The loop ends because Qt emits valueChanged only
    // when the value really changes.
    connect(m_pUi->m_pCPConstantValueSB, QOverload<int>::of(&QSpinBox::valueChanged), m_pUi->m_pCPConstantValueS,
            &QSlider::setValue);
    connect(m_pUi->m_pCPConstantValueS, &QSlider::valueChanged, m_pUi->m_pCPConstantValueSB, &QSpinBox::setValue);
    connect(m_pUi->m_pCPLimitOneRS, &CRangeSlider::MinValueChanged, this, &CStreamlineDataDock::SlotOneMinLimitChanged);
    connect(m_pUi->m_pCPLimitOneRS, &CRangeSlider::MaxValueChanged, this, &CStreamlineDataDock::SlotOneMaxLimitChanged);
    connect(m_pUi->m_pCPLimitTwoRS, &CRangeSlider::MinValueChanged, this, &CStreamlineDataDock::SlotTwoMinLimitChanged);
    connect(m_pUi->m_pCPLimitTwoRS, &CRangeSlider::MaxValueChanged, this, &CStreamlineDataDock::SlotTwoMaxLimitChanged);
}

void CStreamlineDataDock::compPSurafaceCB(QComboBox* box)
{
    // The zones are listed by their selectable ids; the zone shown stays chosen when it is still listed.
    const qint64 chosen = box->currentIndex() < 0 ? -1 : box->currentData().toLongLong();
    {
        // Clearing and filling would otherwise report index changes for a half-filled list. It
        // also means that the final choice of row is silent, so the limits and the preview are not
        // set up from here.
        const QSignalBlocker blocker(box);
        box->clear();
        const QVector<ISelectable*> zones =
            SelectableManager()->getSelectableList(m_nViewId, m_nSimulationId, DravoMask::Zones, false);
        for (const ISelectable* zone : zones) {
            const auto* shown = dynamic_cast<const CSelectable*>(zone);
            if (shown)
                box->addItem(shown->getLabel(), QVariant(zone->getSelectableId()));
        }
        // findData gives -1 for a zone that is gone, which max turns into the first row. In an
        // empty box, row 0 does not exist and the index stays -1.
        box->setCurrentIndex(std::max(0, box->findData(QVariant(chosen))));
    }
    computationalPlanePageInit();
}

// Goes from the row to the stored selectable id, from there to the selectable and then to its
// item. Gives null when a step fails, so callers must test the result; row -1 of an empty box is
// covered by the range check.
CItem* CStreamlineDataDock::zoneItem(int row) const
{
    if (row < 0 || row >= m_pUi->m_pCPZoneCB->count())
        return nullptr;
    const auto* zone = dynamic_cast<const CSelectable*>(SelectableManager()->getSelectable(
        m_nViewId, m_nSimulationId, m_pUi->m_pCPZoneCB->itemData(row).toLongLong()));
    ISimulation* simulation = SimulationManager()->getSimulation(m_nSimulationId);
    return zone && simulation ? simulation->getItem(zone->getItemId(), -1) : nullptr;
}

// Writes the outputs only on success. On false they keep what the caller put there, and the caller
// must stop.
bool CStreamlineDataDock::currentZone(qint64* itemId, IVector3D* nodes) const
{
    const CItem* item = zoneItem(m_pUi->m_pCPZoneCB->currentIndex());
    if (!item)
        return false;
    *itemId = item->getId();
    *nodes = item->getGridDimension();
    return true;
}

// Resets the limits to the whole zone and drops any narrower ones that were set. The widgets come
// first because drawSurface reads the constant value and the limits back from them.
void CStreamlineDataDock::setUpZone(int row)
{
    const CItem* item = zoneItem(row);
    if (!item)
        return;
    // Node indices start at 1, so the node count is itself the last index: 21 nodes give the range
    // 1 to 21.
    zoneDirectionInitialize(m_pUi->m_pCPConstantDirectionCB->currentText(), item->getGridDimension(),
                            IVector3D(1, 1, 1));
    drawSurface();
    repaint();
}

void CStreamlineDataDock::on_m_pCPZoneCB_currentIndexChanged(int index)
{
    computationalPlanePageInit();
    setUpZone(index);
}

void CStreamlineDataDock::on_m_pCPConstantDirectionCB_currentIndexChanged(int)
{
    if (!m_bIsUpdating)
        setUpZone(m_pUi->m_pCPZoneCB->currentIndex());
}

void CStreamlineDataDock::zoneDirectionInitialize(const QString& direction, IVector3D maximum, IVector3D minimum)
{
    // Each setRange and setValue below can fire a handler. With the flag set these return at once,
    // instead of clamping against or drawing limits that are only half replaced.
    const CUpdateGuard guard(&m_bIsUpdating);
    m_ijkMin = minimum;
    m_ijkMax = maximum;
    m_pUi->m_pCPLimitOneRS->setEnabled(true);
    m_pUi->m_pCPLimitTwoRS->setEnabled(true);
    const int d = directionOf(direction);
    // Without a known direction only the stored extent has changed; the boxes and labels keep
    // their former contents.
    if (d == -1) {
        repaint();
        return;
    }
    const int a = FreeDirections[d][0];
    const int b = FreeDirections[d][1];
    m_pUi->m_pCPConstantValueSB->setRange(int(minimum[d]), int(maximum[d]));
    m_pUi->m_pCPConstantValueS->setRange(int(minimum[d]), int(maximum[d]));
    // Rounds down for an even count: 1 to 20 gives 10, while 1 to 21 gives 11.
    const int middle = int((minimum[d] + maximum[d]) / 2);
    m_pUi->m_pCPConstantValueSB->setValue(middle);
    m_pUi->m_pCPConstantValueS->setValue(middle);
    m_pUi->m_pCPIncrementOneT->setText(QString("Increment %1").arg(DirectionNames[a]));
    m_pUi->m_pCPIncrementTwoT->setText(QString("Increment %1").arg(DirectionNames[b]));
    m_pUi->m_pCPLimitOneT->setText(QString("Limit %1").arg(DirectionNames[a]));
    m_pUi->m_pCPLimitTwoT->setText(QString("Limit %1").arg(DirectionNames[b]));
    const struct
    {
        int direction;
        QSpinBox* lower;
        QSpinBox* upper;
        CRangeSlider* slider;
        QSpinBox* increment;
    } limits[] = {{a, m_pUi->m_pCPLimitOneLowerSB, m_pUi->m_pCPLimitOneUpperSB, m_pUi->m_pCPLimitOneRS,
                   m_pUi->m_pCPIncrementOneSB},
                  {b, m_pUi->m_pCPLimitTwoLowerSB, m_pUi->m_pCPLimitTwoUpperSB, m_pUi->m_pCPLimitTwoRS,
                   m_pUi->m_pCPIncrementTwoSB}};
    for (const auto& limit : limits) {
        const int low = int(minimum[limit.direction]);
        const int high = int(maximum[limit.direction]);
        // The ranges go before the values, since a spin box forces a value into the range it has
        // at that moment.
        limit.lower->setRange(low, high);
        limit.upper->setRange(low, high);
        limit.lower->setValue(low);
        limit.upper->setValue(high);
        limit.slider->setRange(QPointF(low, high));
        limit.slider->setHandleValue(0, low);
        limit.slider->setHandleValue(1, high);
        // Both ends count, so 1 to 21 makes 21 nodes. This is the largest increment as well as the
        // starting one.
        const int nodes = high - low + 1;
        limit.increment->setRange(1, nodes);
        limit.increment->setValue(nodes);
    }
    // Only the two free components are filled; the constant direction keeps the value of a
    // default-made vector.
    IVector3D increments;
    increments[a] = m_pUi->m_pCPIncrementOneSB->value();
    increments[b] = m_pUi->m_pCPIncrementTwoSB->value();
    m_nIncrementI = increments.i;
    m_nIncrementJ = increments.j;
    m_nIncrementK = increments.k;
    repaint();
}

// Brings the stored increments up to date with the boxes. Needed before seeding, as the members
// otherwise hold what the last zone or direction setup left in them.
void CStreamlineDataDock::checkIncrements()
{
    const int d = directionOf(m_pUi->m_pCPConstantDirectionCB->currentText());
    if (d == -1)
        return;
    IVector3D increments;
    increments[FreeDirections[d][0]] = m_pUi->m_pCPIncrementOneSB->value();
    increments[FreeDirections[d][1]] = m_pUi->m_pCPIncrementTwoSB->value();
    m_nIncrementI = increments.i;
    m_nIncrementJ = increments.j;
    m_nIncrementK = increments.k;
}

void CStreamlineDataDock::getIJKMinMax()
{
    const int d = directionOf(m_pUi->m_pCPConstantDirectionCB->currentText());
    if (d == -1)
        return;
    const qint64 value = m_pUi->m_pCPConstantValueSB->value();
    IVector3D low, high;
    low[d] = high[d] = value;
    low[FreeDirections[d][0]] = m_pUi->m_pCPLimitOneLowerSB->value();
    high[FreeDirections[d][0]] = m_pUi->m_pCPLimitOneUpperSB->value();
    low[FreeDirections[d][1]] = m_pUi->m_pCPLimitTwoLowerSB->value();
    high[FreeDirections[d][1]] = m_pUi->m_pCPLimitTwoUpperSB->value();
    m_ijkMin = low;
    m_ijkMax = high;
}

void CStreamlineDataDock::drawSurface()
{
    qint64 itemId = -1;
    IVector3D nodes;
    // With no usable zone the drawable is left as it was and the views are not refreshed.
    if (!currentZone(&itemId, &nodes))
        return;
    // Here the direction is the row of the box, elsewhere it is found by text. Both agree only
    // while the rows stand in the order I, J, K. No selection, -1, counts as row 0.
    const int d = std::max(0, m_pUi->m_pCPConstantDirectionCB->currentIndex());
    m_pSurfaceDrawable->setViewId(m_nViewId);
    m_pSurfaceDrawable->setDrawWireframe(true);
    m_pSurfaceDrawable->setDrawOutline(false);
    m_pSurfaceDrawable->changeData(itemId, IVector3D(1, 1, 1), IVector3D(1, 1, 1), nodes);
    m_pSurfaceDrawable->setConstantDirection(Direction_e(d));
    m_pSurfaceDrawable->setConstantValue(Direction_e(d), m_pUi->m_pCPConstantValueSB->value());
    // Must run before the two calls below, which pass on the members it fills.
    getIJKMinMax();
    m_pSurfaceDrawable->setIJKMax(m_ijkMax);
    m_pSurfaceDrawable->setIJKMin(m_ijkMin);
    refreshViews();
}

// The caller passes null for the widget that reported the change, so only its partner is written.
void CStreamlineDataDock::copyConstantValue(QAbstractSlider* slider, QSpinBox* box, int value)
{
    if (m_bIsUpdating)
        return;
    {
        // The partner's own handler sees the flag and returns, rather than copying the value back
        // and drawing too. The guard's block ends before the redraw.
        const CUpdateGuard guard(&m_bIsUpdating);
        if (slider)
            slider->setValue(value);
        if (box)
            box->setValue(value);
    }
    drawSurface();
}

void CStreamlineDataDock::on_m_pCPConstantValueSB_valueChanged(int value)
{
    copyConstantValue(m_pUi->m_pCPConstantValueS, nullptr, value);
}

void CStreamlineDataDock::on_m_pCPConstantValueS_valueChanged(int value)
{
    copyConstantValue(nullptr, m_pUi->m_pCPConstantValueSB, value);
}

// All four limit boxes end up here. Keeps lower and upper in order by stopping the edited one at
// the other, which does not move.
void CStreamlineDataDock::clampLimit(bool first, bool lower, int value)
{
    if (m_bIsUpdating)
        return;
    // Held to the end: correcting the box or moving the handle can signal again, and those calls
    // then return early.
    const CUpdateGuard guard(&m_bIsUpdating);
    QSpinBox* low = first ? m_pUi->m_pCPLimitOneLowerSB : m_pUi->m_pCPLimitTwoLowerSB;
    QSpinBox* high = first ? m_pUi->m_pCPLimitOneUpperSB : m_pUi->m_pCPLimitTwoUpperSB;
    CRangeSlider* slider = first ? m_pUi->m_pCPLimitOneRS : m_pUi->m_pCPLimitTwoRS;
    // With limits 5 and 10, a lower value of 15 becomes 10, and an upper value of 3 becomes 5.
    const int clamped = lower ? std::max(1, std::min(value, high->value()))
                              : std::max(low->value(), std::min(value, high->maximum()));
    QSpinBox* box = lower ? low : high;
    if (box->value() != clamped)
        box->setValue(clamped);
    // Handle 0 is the lower end, handle 1 the upper.
    slider->setHandleValue(lower ? 0 : 1, clamped);
    drawSurface();
}

void CStreamlineDataDock::on_m_pCPLimitOneLowerSB_valueChanged(int value)
{
    clampLimit(true, true, value);
}

void CStreamlineDataDock::on_m_pCPLimitOneUpperSB_valueChanged(int value)
{
    clampLimit(true, false, value);
}

void CStreamlineDataDock::on_m_pCPLimitTwoLowerSB_valueChanged(int value)
{
    clampLimit(false, true, value);
}

void CStreamlineDataDock::on_m_pCPLimitTwoUpperSB_valueChanged(int value)
{
    clampLimit(false, false, value);
}

// The slider reports doubles while the boxes hold node indices, so 7.9 becomes 7. The flag test
// stops a handle moved by clampLimit from writing back to its box.
void CStreamlineDataDock::setLimitBox(QSpinBox* box, double value)
{
    // The box's own handler clamps the value, moves the handle and redraws.
    if (!m_bIsUpdating)
        box->setValue(int(std::trunc(value)));
}

// A dragged handle takes the long way round: this slot sets the box, the box's handler calls
// clampLimit, and that puts the handle on the clamped whole number.
void CStreamlineDataDock::SlotOneMinLimitChanged(double dValue)
{
    setLimitBox(m_pUi->m_pCPLimitOneLowerSB, dValue);
}

void CStreamlineDataDock::SlotOneMaxLimitChanged(double dValue)
{
    setLimitBox(m_pUi->m_pCPLimitOneUpperSB, dValue);
}

void CStreamlineDataDock::SlotTwoMinLimitChanged(double dValue)
{
    setLimitBox(m_pUi->m_pCPLimitTwoLowerSB, dValue);
}

void CStreamlineDataDock::SlotTwoMaxLimitChanged(double dValue)
{
    setLimitBox(m_pUi->m_pCPLimitTwoUpperSB, dValue);
}

void CStreamlineDataDock::on_m_pCPAddSeedB_clicked()
{
    qint64 itemId = -1;
    IVector3D nodes;
    if (!currentZone(&itemId, &nodes))
        return;
    CDisposer disposer;
    IGrid* grid = GridManager()->getGrid(m_nSimulationId, itemId, -1, -1.0);
    // Handed over before the null test and kept until the function ends, because the loop below
    // still reads positions from the grid.
    disposer.append(grid);
    if (!grid)
        return;
    // Only nodes inside both the zone's counts and the grid are seeded.
    const IVector3D gridNodes = grid->getDimension();
    // Has to precede the loop, whose increments come from the members this call refreshes.
    checkIncrements();
    QVector<DVector3D> seeds;
    // The limits are not passed on: they shape the preview, while the seeds follow from the zone's
    // counts, the increments and the constant value.
    for (const IVector3D& node :
         StreamlineSeeding::planeSeedIndices(nodes, IVector3D(m_nIncrementI, m_nIncrementJ, m_nIncrementK),
                                             m_pUi->m_pCPConstantValueSB->value())) {
        // All three indices must pass. If the zone counts 21 nodes in a direction and the grid 11,
        // index 15 is dropped, which keeps getP from being asked for a node outside the grid.
        bool inside = true;
        for (int d = 0; d < 3; ++d)
            inside = inside && node[d] >= 1 && node[d] <= std::min(nodes[d], gridNodes[d]);
        if (inside)
            seeds.append(grid->getP(node.i, node.j, node.k));
    }
    addSeeds(seeds);
}
