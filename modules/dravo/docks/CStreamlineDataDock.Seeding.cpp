// The segment, tube and rectangle seeding of the streamline dock: their
// previews, seeds and, for the rectangle, the ranges measured over the zones.

#include "modules/dravo/docks/CStreamlineDataDock.h"

#include "ui_CStreamlineDataDock.h"

#include "framework/CSelectableManager.h"
#include "modules/dravo/docks/StreamlineSeeding.h"
#include "modules/dravo/module/DravoMasks.h"
#include "selection/CPlaneIntersector.h"
#include "ui/postdocks/CUpdateGuard.h"
#include "view/CCurveDrawable.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

using namespace StreamlineSeeding;

namespace
{
// The unit axes of X, Y and Z.
const DVector3D Axes[] = {DVector3D(1, 0, 0), DVector3D(0, 1, 0), DVector3D(0, 0, 1)};
// Per plane (XY, XZ, YZ) the axes of M, N and the constant direction.
const int PlaneAxes[3][3] = {{0, 1, 2}, {0, 2, 1}, {1, 2, 0}};
// Shares its numbering with Axes, so a PlaneAxes entry picks both a direction and its label. Plane
// 1 (XZ) has the entries 0, 2, 1: M is X, N is Z and the constant direction is Y.
const char* const AxisNames[] = {"X", "Y", "Z"};
} // namespace

// ---------------------------------------------------------------- segment

void CStreamlineDataDock::segmentEnds(DVector3D* start, DVector3D* end) const
{
    *start = DVector3D(readNumber(m_pUi->m_pXStartE->text()), readNumber(m_pUi->m_pYStartE->text()),
                       readNumber(m_pUi->m_pZStartE->text()));
    *end = DVector3D(readNumber(m_pUi->m_pXEndE->text()), readNumber(m_pUi->m_pYEndE->text()),
                     readNumber(m_pUi->m_pZEndE->text()));
}

// Reads the six fields without testing m_bIsUpdating, because updateData draws the preview while
// that flag is set. The curve's visibility is left alone here; updateData decides it from the
// chosen method.
void CStreamlineDataDock::drawSegment()
{
    DVector3D start, end;
    segmentEnds(&start, &end);
    m_pCurveDrawable->setXYZList({start, end});
    refreshViews();
}

QVector<DVector3D> CStreamlineDataDock::segmentSeedList() const
{
    // While the dock writes its own widgets the fields may be half filled, so no seeds are taken
    // from them.
    if (m_bIsUpdating)
        return {};
    DVector3D start, end;
    segmentEnds(&start, &end);
    // Read as a real and cut toward zero; bounded so that the cut is defined.
    const double count = std::trunc(std::max(-1e9, std::min(1e9, readNumber(m_pUi->m_pSegment_SeedingCountE->text()))));
    // A typed 3.9 gives a count of 3 and -0.5 gives 0. The bound of 1e9 lies well inside qint64,
    // so the conversion cannot overflow.
    return segmentSeeds(start, end, qint64(count));
}

// Found by its name in setupUi, so it is connected before the constructor links the same button to
// switchWidget. Qt runs slots in the order of connection, so the fields are read before the page
// changes.
void CStreamlineDataDock::on_m_pSegmentAddSeeds_clicked()
{
    addSeeds(segmentSeedList());
}

// Runs on Return and when the field loses the focus. Like its five siblings it redraws from all
// six fields, so no end point has to be kept between the edits.
void CStreamlineDataDock::on_m_pXStartE_editingFinished()
{
    drawSegment();
}

void CStreamlineDataDock::on_m_pYStartE_editingFinished()
{
    drawSegment();
}

void CStreamlineDataDock::on_m_pZStartE_editingFinished()
{
    drawSegment();
}

void CStreamlineDataDock::on_m_pXEndE_editingFinished()
{
    drawSegment();
}

void CStreamlineDataDock::on_m_pYEndE_editingFinished()
{
    drawSegment();
}

void CStreamlineDataDock::on_m_pZEndE_editingFinished()
{
    drawSegment();
}

// ---------------------------------------------------------------- tube

void CStreamlineDataDock::drawTube()
{
    DVector3D normal, centre;
    // Text that gives no point for the normal or the centre ends the call before the curve is
    // touched, so the last good circle stays in the view while the user corrects the field.
    if (!readPoint(m_pUi->m_pTubePlaneNormalE->text(), &normal) ||
        !readPoint(m_pUi->m_pTubeCenterPointE->text(), &centre))
        return;
    const QVector<DVector3D> circle = tubeCircle(normal, centre, readNumber(m_pUi->m_pTubeRadiusE->text()));
    // tubeCircle answers with an empty list when it can make no circle of these values. The
    // earlier preview is then kept and not replaced by an empty curve.
    if (circle.isEmpty())
        return;
    m_pCurveDrawable->setXYZList(circle);
    refreshViews();
}

QVector<DVector3D> CStreamlineDataDock::tubeSeedList() const
{
    DVector3D normal, centre;
    // The tests run from left to right, so neither field is parsed during an update. Both points
    // must be readable, since a tube without a normal or a centre gives no seeds.
    if (m_bIsUpdating || !readPoint(m_pUi->m_pTubePlaneNormalE->text(), &normal) ||
        !readPoint(m_pUi->m_pTubeCenterPointE->text(), &centre))
        return {};
    return tubeSeeds(normal, centre, readNumber(m_pUi->m_pTubeRadiusE->text()),
                     readCount(m_pUi->m_pTubeSubTubesE->text()), readCount(m_pUi->m_pSeedsPerTubeE->text()));
}

void CStreamlineDataDock::on_m_pTubeAddSeedsB_clicked()
{
    addSeeds(tubeSeedList());
}

void CStreamlineDataDock::on_m_pTubePlaneNormalE_editingFinished()
{
    drawTube();
}

void CStreamlineDataDock::on_m_pTubeCenterPointE_editingFinished()
{
    drawTube();
}

void CStreamlineDataDock::on_m_pTubeRadiusE_editingFinished()
{
    drawTube();
}

// The preview depends on the normal, the centre and the radius alone, so a new number of sub-tubes
// or of seeds per tube draws the same circle again.
void CStreamlineDataDock::on_m_pTubeSubTubesE_editingFinished()
{
    drawTube();
}

void CStreamlineDataDock::on_m_pSeedsPerTubeE_editingFinished()
{
    drawTube();
}

// ---------------------------------------------------------------- rectangle

int CStreamlineDataDock::rectanglePlane() const
{
    // A combo box without a choice reports -1. An index above 2 is turned into -1 as well, so
    // callers can use a result other than -1 as an index into PlaneAxes.
    const int plane = m_pUi->m_pChoosePlaneCB->currentIndex();
    return plane >= 0 && plane <= 2 ? plane : -1;
}

void CStreamlineDataDock::refreshPlaneLabels(int plane)
{
    // The combo box index arrives here directly and not through rectanglePlane, so the bound is
    // tested again before the table is read. Plane 2 (YZ) labels M as Y, N as Z and the constant
    // as X.
    if (plane < 0 || plane > 2)
        return;
    m_pUi->m_pMDirectionT_2->setText(AxisNames[PlaneAxes[plane][0]]);
    m_pUi->m_pNDirectionT_2->setText(AxisNames[PlaneAxes[plane][1]]);
    m_pUi->m_pRectConstantT->setText(AxisNames[PlaneAxes[plane][2]]);
}

// Runs each time the rectangle page is chosen and each time a plane is picked. It must therefore
// be repeatable, and the unique connections below keep one handle move from calling its slot
// several times.
void CStreamlineDataDock::initializeRectangle()
{
    for (CMultipleHandleSlider* slider :
         {static_cast<CMultipleHandleSlider*>(m_pUi->m_pMDirectionRSlider),
          static_cast<CMultipleHandleSlider*>(m_pUi->m_pNDirectionRSlider),
          static_cast<CMultipleHandleSlider*>(m_pUi->m_pRectConstRSlider)})
        slider->setIsFlip(false);
    m_pUi->m_pMDirectionRSlider->m_bFixedRange = true;
    m_pUi->m_pNDirectionRSlider->m_bFixedRange = true;
    connect(m_pUi->m_pMDirectionRSlider, &CRangeSlider::MinValueChanged, this, &CStreamlineDataDock::SlotMMinChanged,
            Qt::UniqueConnection);
    connect(m_pUi->m_pMDirectionRSlider, &CRangeSlider::MaxValueChanged, this, &CStreamlineDataDock::SlotMMaxChanged,
            Qt::UniqueConnection);
    connect(m_pUi->m_pNDirectionRSlider, &CRangeSlider::MinValueChanged, this, &CStreamlineDataDock::SlotNMinChanged,
            Qt::UniqueConnection);
    connect(m_pUi->m_pNDirectionRSlider, &CRangeSlider::MaxValueChanged, this, &CStreamlineDataDock::SlotNMaxChanged,
            Qt::UniqueConnection);
    connect(m_pUi->m_pRectConstRSlider, &CSingleSlider::Changed, this, &CStreamlineDataDock::SlotValueChanged,
            Qt::UniqueConnection);
}

// Stores the three extents in the members as well as returning them. The members later serve as
// the outer bounds of the typed fields, so this has to run again whenever the plane or the zones
// change.
QVector<QPointF> CStreamlineDataDock::choosePlaneNormal()
{
    const int plane = rectanglePlane();
    // Cleared first, so that without a plane or a simulation all three directions come out as (0,
    // 0), which checkRangeZero treats as having no extent.
    m_mDirectionRange = m_nDirectionRange = m_constDirectionRange = QPointF(0, 0);
    if (plane != -1 && m_nSimulationId != -1) {
        // The zones' extent, measured by a cut of the dock's own: the streamline owns none.
        const QVector<qint64> zones = SelectableManager()->convertSelectableToId(
            SelectableManager()->getSelectableList(m_nViewId, m_nSimulationId, DravoMask::Zones, false));
        CPlaneIntersector cutter(m_nSimulationId, m_nViewId, -1);
        cutter.setSubjectIdList(zones);
        // The table turns the plane into three measured directions. For plane 2 (YZ), M is
        // measured along Y, N along Z and the constant along X.
        m_mDirectionRange = cutter.calculatePlaneRange(Axes[PlaneAxes[plane][0]]);
        m_nDirectionRange = cutter.calculatePlaneRange(Axes[PlaneAxes[plane][1]]);
        m_constDirectionRange = cutter.calculatePlaneRange(Axes[PlaneAxes[plane][2]]);
    }
    return {m_mDirectionRange, m_nDirectionRange, m_constDirectionRange};
}

QVector<QPointF> CStreamlineDataDock::partialRange()
{
    // This call also refreshes the three range members, and refreshRange relies on that. The
    // constant is returned as a point with two equal coordinates, so that all three results fit
    // one list.
    const QVector<QPointF> full = choosePlaneNormal();
    const double value = defaultValue(full.at(2));
    return {defaultRange(full.at(0)), defaultRange(full.at(1)), QPointF(value, value)};
}

void CStreamlineDataDock::refreshRange()
{
    // Setting ranges and handles can make the sliders report changes. With the flag set
    // writeHandle ignores them, so the texts written below are not replaced by versions with two
    // decimals.
    const CUpdateGuard guard(&m_bIsUpdating);
    const QVector<QPointF> part = partialRange();
    // Must follow partialRange, which measures the members copied here. Taken earlier, they would
    // still describe the previous plane or streamline.
    const QVector<QPointF> full{m_mDirectionRange, m_nDirectionRange, m_constDirectionRange};
    // Six significant digits: 1234.5678 becomes 1234.57 and 0.000012345678 becomes 1.23457e-05.
    const auto number = [](double value) { return QString::number(value, 'g', 6); };
    m_pUi->m_pMDirectionStartE_2->setText(number(part.at(0).x()));
    m_pUi->m_pMDirectionEndE_2->setText(number(part.at(0).y()));
    m_pUi->m_pNDirectionStartE_2->setText(number(part.at(1).x()));
    m_pUi->m_pNDirectionEndE_2->setText(number(part.at(1).y()));
    m_pUi->m_pConstDirectionStartE->setText(number(full.at(2).x()));
    m_pUi->m_pConstDirectionEndE->setText(number(full.at(2).y()));
    m_pUi->m_pConstantDirE->setText(number(part.at(2).x()));
    // An earlier checkRangeZero may have disabled some of these. All are enabled first, and the
    // call at the end disables again what has no extent now.
    for (QWidget* widget :
         {static_cast<QWidget*>(m_pUi->m_pMDirectionRSlider), static_cast<QWidget*>(m_pUi->m_pNDirectionRSlider),
          static_cast<QWidget*>(m_pUi->m_pRectConstRSlider), static_cast<QWidget*>(m_pUi->m_pMDirectionStartE_2),
          static_cast<QWidget*>(m_pUi->m_pMDirectionEndE_2), static_cast<QWidget*>(m_pUi->m_pNDirectionStartE_2),
          static_cast<QWidget*>(m_pUi->m_pNDirectionEndE_2), static_cast<QWidget*>(m_pUi->m_pConstDirectionStartE),
          static_cast<QWidget*>(m_pUi->m_pConstDirectionEndE)})
        widget->setEnabled(true);
    // The ranges go in before the handles, since the handle values belong to the new extents and
    // not to the ones the sliders held before.
    m_pUi->m_pMDirectionRSlider->setRange(full.at(0));
    m_pUi->m_pNDirectionRSlider->setRange(full.at(1));
    m_pUi->m_pRectConstRSlider->setRange(full.at(2));
    // The handles are set from the text and not from the measured values, so slider and field
    // agree on the rounded number. With 1234.5678 both hold 1234.57.
    m_pUi->m_pMDirectionRSlider->setHandleValue(0, readNumber(m_pUi->m_pMDirectionStartE_2->text()));
    m_pUi->m_pMDirectionRSlider->setHandleValue(1, readNumber(m_pUi->m_pMDirectionEndE_2->text()));
    m_pUi->m_pNDirectionRSlider->setHandleValue(0, readNumber(m_pUi->m_pNDirectionStartE_2->text()));
    m_pUi->m_pNDirectionRSlider->setHandleValue(1, readNumber(m_pUi->m_pNDirectionEndE_2->text()));
    m_pUi->m_pRectConstRSlider->setHandleValue(0, readNumber(m_pUi->m_pConstantDirE->text()));
    checkRangeZero(full.at(0), full.at(1), full.at(2));
}

// Works in two passes. The first disables the text fields of one direction at most, the second
// resets and disables the slider of each direction without extent. If M and the constant are both
// flat, both sliders are disabled but only the constant's fields are.
void CStreamlineDataDock::checkRangeZero(QPointF mRange, QPointF nRange, QPointF constantRange)
{
    struct SDirection
    {
        QPointF range;
        CMultipleHandleSlider* slider;
        QLineEdit* start;
        QLineEdit* end;
    };
    const SDirection directions[] = {
        {mRange, m_pUi->m_pMDirectionRSlider, m_pUi->m_pMDirectionStartE_2, m_pUi->m_pMDirectionEndE_2},
        {nRange, m_pUi->m_pNDirectionRSlider, m_pUi->m_pNDirectionStartE_2, m_pUi->m_pNDirectionEndE_2},
        {constantRange, m_pUi->m_pRectConstRSlider, m_pUi->m_pConstDirectionStartE, m_pUi->m_pConstDirectionEndE}};
    // The first direction without extent, constant first, loses its fields.
    for (int d : {2, 1, 0}) {
        // The comparison is exact: a direction counts as flat only if both ends are the same
        // number, which includes the (0, 0) left when nothing was measured. A very thin zone still
        // has an extent.
        if (directions[d].range.x() == directions[d].range.y()) {
            directions[d].slider->setEnabled(false);
            directions[d].start->setEnabled(false);
            directions[d].end->setEnabled(false);
            break;
        }
    }
    const CUpdateGuard guard(&m_bIsUpdating);
    for (const SDirection& direction : directions) {
        if (direction.range.x() != direction.range.y())
            continue;
        qDebug() << "range should be 0";
        direction.slider->setRange(QPointF(0, 0));
        direction.start->setText(QString::number(double(direction.slider->minimum()), 'f', 2));
        direction.end->setText(QString::number(double(direction.slider->maximum()), 'f', 2));
        direction.slider->setEnabled(false);
    }
}

void CStreamlineDataDock::drawRectangle()
{
    const int plane = rectanglePlane();
    // Without a plane there are no corners, so the curve is emptied and the views redrawn;
    // otherwise the rectangle of the last plane would stay visible.
    if (plane == -1) {
        m_pCurveDrawable->setXYZList({});
        refreshViews();
        return;
    }
    // The corners come from the slider handles, while rectangleSeedList reads the text fields.
    // Code that changes a field must therefore move the handle before it calls this, as
    // clampRectangleField does.
    m_pCurveDrawable->setXYZList(rectangleCorners(
        plane, m_pUi->m_pMDirectionRSlider->getHandleValue(0), m_pUi->m_pMDirectionRSlider->getHandleValue(1),
        m_pUi->m_pNDirectionRSlider->getHandleValue(0), m_pUi->m_pNDirectionRSlider->getHandleValue(1),
        m_pUi->m_pRectConstRSlider->getHandleValue(0)));
    refreshViews();
}

void CStreamlineDataDock::writeHandle(QLineEdit* field, double value)
{
    // Handle changes that the dock makes itself end here. Only a move made outside an update is
    // written into the field and drawn.
    if (m_bIsUpdating)
        return;
    {
        const CUpdateGuard guard(&m_bIsUpdating);
        // The field keeps two decimals and the handle its full value. A handle at 3.14159 draws
        // the rectangle at 3.14159 and puts 3.14 in the field, which is the value the seeds then
        // use.
        field->setText(QString::number(value, 'f', 2));
    }
    drawRectangle();
}

void CStreamlineDataDock::SlotMMinChanged(double dValue)
{
    writeHandle(m_pUi->m_pMDirectionStartE_2, dValue);
}

void CStreamlineDataDock::SlotMMaxChanged(double dValue)
{
    writeHandle(m_pUi->m_pMDirectionEndE_2, dValue);
}

void CStreamlineDataDock::SlotNMinChanged(double dValue)
{
    writeHandle(m_pUi->m_pNDirectionStartE_2, dValue);
}

void CStreamlineDataDock::SlotNMaxChanged(double dValue)
{
    writeHandle(m_pUi->m_pNDirectionEndE_2, dValue);
}

void CStreamlineDataDock::SlotValueChanged(double dValue)
{
    writeHandle(m_pUi->m_pConstantDirE, dValue);
}

// Takes the slider as 0 for M, 1 for N and 2 for the constant, and the handle as 0 for the lower
// or single one and 1 for the upper one. These numbers must match the order of the array below.
void CStreamlineDataDock::clampRectangleField(QLineEdit* field, double low, double high, int decimals, int slider,
                                              int handle)
{
    if (m_bIsUpdating)
        return;
    // With bounds 0 and 10 a typed 12 becomes 10 and a typed -3 becomes 0. If low were above high,
    // low would win, because it is applied last.
    const double value = std::max(low, std::min(readNumber(field->text()), high));
    CMultipleHandleSlider* sliders[] = {m_pUi->m_pMDirectionRSlider, m_pUi->m_pNDirectionRSlider,
                                        m_pUi->m_pRectConstRSlider};
    {
        // Keeps a handle signal from reaching writeHandle, which formats with two decimals.
        // Without it a constant of 0.1234, written here with four, could be cut to 0.12.
        const CUpdateGuard guard(&m_bIsUpdating);
        field->setText(QString::number(value, 'f', decimals));
        sliders[slider]->setHandleValue(handle, value);
    }
    drawRectangle();
}

void CStreamlineDataDock::on_m_pMDirectionStartE_2_editingFinished()
{
    // The start may go from the lower end of the extent up to the end handle, and the end field is
    // bounded by the start handle in the same way, so typed values cannot cross.
    clampRectangleField(m_pUi->m_pMDirectionStartE_2, m_mDirectionRange.x(),
                        m_pUi->m_pMDirectionRSlider->getHandleValue(1), 2, 0, 0);
}

void CStreamlineDataDock::on_m_pMDirectionEndE_2_editingFinished()
{
    clampRectangleField(m_pUi->m_pMDirectionEndE_2, m_pUi->m_pMDirectionRSlider->getHandleValue(0),
                        m_mDirectionRange.y(), 2, 0, 1);
}

void CStreamlineDataDock::on_m_pNDirectionStartE_2_editingFinished()
{
    clampRectangleField(m_pUi->m_pNDirectionStartE_2, m_nDirectionRange.x(),
                        m_pUi->m_pNDirectionRSlider->getHandleValue(1), 2, 1, 0);
}

void CStreamlineDataDock::on_m_pNDirectionEndE_2_editingFinished()
{
    clampRectangleField(m_pUi->m_pNDirectionEndE_2, m_pUi->m_pNDirectionRSlider->getHandleValue(0),
                        m_nDirectionRange.y(), 2, 1, 1);
}

void CStreamlineDataDock::on_m_pConstantDirE_editingFinished()
{
    // A single handle has no partner to respect, so the whole extent is allowed.
    clampRectangleField(m_pUi->m_pConstantDirE, m_constDirectionRange.x(), m_constDirectionRange.y(), 4, 2, 0);
}

QVector<DVector3D> CStreamlineDataDock::rectangleSeedList() const
{
    const int plane = rectanglePlane();
    if (plane == -1)
        return {};
    // Uses the texts as they stand, including one just typed, and does not test m_bIsUpdating as
    // the segment and tube lists do. Starts come before ends, M before N, then the constant, rows
    // and columns.
    return rectangleSeeds(plane, readNumber(m_pUi->m_pMDirectionStartE_2->text()),
                            readNumber(m_pUi->m_pMDirectionEndE_2->text()),
                            readNumber(m_pUi->m_pNDirectionStartE_2->text()),
                            readNumber(m_pUi->m_pNDirectionEndE_2->text()),
                            readNumber(m_pUi->m_pConstantDirE->text()), readCount(m_pUi->m_pRectangleNRowsE->text()),
                            readCount(m_pUi->m_pRectangleNColsE->text()));
}

void CStreamlineDataDock::on_m_pRectangeAddSeedsB_clicked()
{
    addSeeds(rectangleSeedList());
}
