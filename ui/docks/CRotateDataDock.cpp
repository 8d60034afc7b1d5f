/*
 * Rotates the selected items about the line from a start point to an end point. In axis mode the
 * end point is derived, one unit from the start along X, Y or Z; in two-point mode it can be typed
 * or picked. Edits, picks and mode changes alike update the members and then call showTransform,
 * which lives in the base class along with applyTransform. Code that fills the fields holds a
 * CUpdateGuard on m_bIsUpdating, because the fields' change slots return early while that flag is
 * set.
 */
#include "ui/docks/CRotateDataDock.h"

#include "ui_CRotateDataDock.h"

#include "core/CTransform.h"
#include "framework/CPreferences.h"
#include "framework/CStateSaver.h"
#include "ui/postdocks/CUpdateGuard.h"

#include <QDataStream>

#include <cmath>

namespace
{
// The state saver's key of the rotate dock.
constexpr qint64 RotateStateKey = 1;

// A double needs at most 17 significant digits to survive the way through text, so 20 lose
// nothing.
QString coordinateText(double value)
{
    return QString::number(value, 'g', 20);
}

// Returns a reference, so callers can assign to or add to the chosen coordinate. An axis other
// than 0 or 1 gives z.
double& component(DVector3D& point, int axis)
{
    return axis == 0 ? point.x : axis == 1 ? point.y : point.z;
}
} // namespace

CRotateDataDock::CRotateDataDock(QWidget* parent) : CTransformDataDock(parent), m_pUi(new Ui::CRotateDataDock)
{
    m_pUi->setupUi(this);
    Preferences()->updateFont(static_cast<QWidget*>(this), false);
}

CRotateDataDock::~CRotateDataDock()
{
    delete m_pUi;
}

// Sets the defaults first and then lets loadState replace them; when nothing usable is stored, the
// defaults remain. The inner block ends the guard before loadState starts.
void CRotateDataDock::initializeData()
{
    {
        const CUpdateGuard guard(&m_bIsUpdating);
        m_dAngle = 0.0;
        m_pUi->m_pRotateAngleE->setText("0");
        // setChecked does not emit clicked, so the mode slots do not run and the matching enabled
        // states are set by hand here.
        m_pUi->m_pRotationAxisCB->setChecked(true);
        m_pUi->m_pRotationAxisE->setEnabled(true);
        m_pUi->m_pRotationAxisE->setCurrentIndex(0);
        m_StartPoint = DVector3D(0.0, 0.0, 0.0);
        // One unit along x from the start point, which agrees with the axis index 0 set above.
        m_EndPoint = DVector3D(1.0, 0.0, 0.0);
        showPoint(true);
        showPoint(false);
        m_nPickMode = -1;
        emit SignalMouseClickReceiver(nullptr);
        enableEndPoint(false);
        showTransform(false);
    }
    loadState();
}

// Writes the numbers and the texts of the fields separately, since a field can hold text that was
// not accepted as a number. loadState reads the same values in the same order and types, so both
// must be changed together.
void CRotateDataDock::saveState() const
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << m_dAngle << m_pUi->m_pRotateAngleE->text() << m_pUi->m_pRotationAxisCB->isChecked()
           << m_pUi->m_pRotationAxisE->isEnabled() << qint64(m_pUi->m_pRotationAxisE->currentIndex());
    stream << m_StartPoint.x << m_StartPoint.y << m_StartPoint.z << m_pUi->m_pXStartE->text()
           << m_pUi->m_pYStartE->text() << m_pUi->m_pZStartE->text();
    stream << m_EndPoint.x << m_EndPoint.y << m_EndPoint.z << m_pUi->m_pXEndE->text() << m_pUi->m_pYEndE->text()
           << m_pUi->m_pZEndE->text();
    StateSaver()->Save(RotateStateKey, bytes);
}

void CRotateDataDock::loadState()
{
    QByteArray bytes;
    if (!storedInputs(RotateStateKey, &bytes))
        return;
    QDataStream stream(bytes);
    double angle = 0.0;
    QString angleText;
    bool axisMode = true;
    bool directionEnabled = true;
    qint64 direction = 0;
    DVector3D start;
    DVector3D end;
    QString startTexts[3];
    QString endTexts[3];
    stream >> angle >> angleText >> axisMode >> directionEnabled >> direction;
    stream >> start.x >> start.y >> start.z >> startTexts[0] >> startTexts[1] >> startTexts[2];
    stream >> end.x >> end.y >> end.z >> endTexts[0] >> endTexts[1] >> endTexts[2];
    // Everything is read into locals before this test, so a state that is cut short changes
    // neither members nor fields.
    if (stream.status() != QDataStream::Ok)
        return;
    // Without the guard, setting the axis or a start coordinate would run the change slots, which
    // could derive a new end point and preview a half-restored state.
    const CUpdateGuard guard(&m_bIsUpdating);
    m_dAngle = angle;
    m_pUi->m_pRotateAngleE->setText(angleText);
    // The exclusive pair: the stored mode selects one of the two buttons.
    if (axisMode)
        m_pUi->m_pRotationAxisCB->setChecked(true);
    else
        m_pUi->m_pPointRotationCB->setChecked(true);
    enableEndPoint(!axisMode);
    m_pUi->m_pRotationAxisE->setEnabled(directionEnabled);
    // The stored index is forced into the three axes: -1 becomes 0 and 7 becomes 2.
    m_pUi->m_pRotationAxisE->setCurrentIndex(int(qBound<qint64>(0, direction, 2)));
    m_StartPoint = start;
    m_EndPoint = end;
    m_pUi->m_pXStartE->setText(startTexts[0]);
    m_pUi->m_pYStartE->setText(startTexts[1]);
    m_pUi->m_pZStartE->setText(startTexts[2]);
    m_pUi->m_pXEndE->setText(endTexts[0]);
    m_pUi->m_pYEndE->setText(endTexts[1]);
    m_pUi->m_pZEndE->setText(endTexts[2]);
    showTransform(true);
}

// Moves the start point to the origin, rotates there and moves back; the order matters, as the
// rotation is about a line through the origin. With the start at (1, 0, 0), the axis along z and
// 180 degrees, the point (3, 0, 0) goes to (2, 0, 0), then (-2, 0, 0) and ends at (-1, 0, 0).
CTransform CRotateDataDock::buildTransform() const
{
    DMatrix4x4 matrix;
    matrix.Translate(m_StartPoint * -1.0);
    matrix.Rotate(m_dAngle * M_PI / 180.0, m_EndPoint - m_StartPoint);
    matrix.Translate(m_StartPoint);
    CTransform transform;
    transform.setMatrix(matrix);
    return transform;
}

// Two equal points give no axis and a zero angle gives no turn, so neither counts as a transform.
bool CRotateDataDock::hasTransform() const
{
    return !(m_EndPoint - m_StartPoint == DVector3D(0.0, 0.0, 0.0)) && m_dAngle * M_PI / 180.0 != 0.0;
}

// Takes one point for each press of a pick button: the receiver is released and the mode goes back
// to -1. A click that arrives in another mode is ignored.
void CRotateDataDock::handleMouseClick(DVector3D point, IVector3D ijk)
{
    Q_UNUSED(ijk)
    if (m_nPickMode != 0 && m_nPickMode != 1)
        return;
    const CUpdateGuard guard(&m_bIsUpdating);
    const bool start = m_nPickMode == 0;
    (start ? m_StartPoint : m_EndPoint) = point;
    showPoint(start);
    emit SignalMouseClickReceiver(nullptr);
    // In axis mode the end point has to follow the start point, or the axis would tilt away from
    // the chosen direction.
    if (start && m_pUi->m_pRotationAxisCB->isChecked())
        deriveEndPoint(m_pUi->m_pRotationAxisE->currentIndex());
    m_nPickMode = -1;
    showTransform(true);
}

// Starts from a copy of the start point and adds 1 to one coordinate: the start (5, 2, 0) with
// direction 1 gives the end (5, 3, 0). The direction is bounded, so a combo box without a current
// entry counts as X.
void CRotateDataDock::deriveEndPoint(int direction)
{
    const CUpdateGuard guard(&m_bIsUpdating);
    m_EndPoint = m_StartPoint;
    component(m_EndPoint, qBound(0, direction, 2)) += 1.0;
    showPoint(false);
}

void CRotateDataDock::showPoint(bool start)
{
    const CUpdateGuard guard(&m_bIsUpdating);
    const DVector3D& point = start ? m_StartPoint : m_EndPoint;
    (start ? m_pUi->m_pXStartE : m_pUi->m_pXEndE)->setText(coordinateText(point.x));
    (start ? m_pUi->m_pYStartE : m_pUi->m_pYEndE)->setText(coordinateText(point.y));
    (start ? m_pUi->m_pZStartE : m_pUi->m_pZEndE)->setText(coordinateText(point.z));
}

void CRotateDataDock::enableEndPoint(bool enable)
{
    // The casts give the list a single element type, which the loop needs to deduce it from
    // labels, buttons and edits.
    for (QWidget* widget : {static_cast<QWidget*>(m_pUi->m_pEndPointT), static_cast<QWidget*>(m_pUi->m_pEndPointB),
                            static_cast<QWidget*>(m_pUi->m_pXEndT), static_cast<QWidget*>(m_pUi->m_pYEndT),
                            static_cast<QWidget*>(m_pUi->m_pZEndT), static_cast<QWidget*>(m_pUi->m_pXEndE),
                            static_cast<QWidget*>(m_pUi->m_pYEndE), static_cast<QWidget*>(m_pUi->m_pZEndE)})
        widget->setEnabled(enable);
}

// The common way in for the six coordinate edits. Text that cannot be read leaves the point at its
// last good value, so the preview does not jump while a number is half typed.
void CRotateDataDock::changeCoordinate(bool start, int axis, const QString& text)
{
    if (m_bIsUpdating)
        return;
    double value = 0.0;
    if (!readNumberText(text, 0.0, &value))
        return;
    component(start ? m_StartPoint : m_EndPoint, axis) = value;
    if (start && m_pUi->m_pRotationAxisCB->isChecked())
        deriveEndPoint(m_pUi->m_pRotationAxisE->currentIndex());
    showTransform(true);
}

// Goes back to a derived end point. A pending pick is dropped first, as it may be waiting for the
// end point, whose button is disabled here.
void CRotateDataDock::on_m_pRotationAxisCB_clicked()
{
    if (m_bIsUpdating)
        return;
    m_nPickMode = -1;
    emit SignalMouseClickReceiver(nullptr);
    m_pUi->m_pRotationAxisE->setEnabled(true);
    enableEndPoint(false);
    deriveEndPoint(m_pUi->m_pRotationAxisE->currentIndex());
    showTransform(true);
}

void CRotateDataDock::on_m_pPointRotationCB_clicked()
{
    if (m_bIsUpdating)
        return;
    m_pUi->m_pRotationAxisE->setEnabled(false);
    enableEndPoint(true);
    // Calling the slot directly derives the end point from the current axis and refreshes the
    // preview, so two-point mode begins with a valid axis for the user to change.
    on_m_pRotationAxisE_currentIndexChanged(m_pUi->m_pRotationAxisE->currentIndex());
}

void CRotateDataDock::on_m_pRotationAxisE_currentIndexChanged(int index)
{
    if (m_bIsUpdating)
        return;
    deriveEndPoint(index);
    showTransform(true);
}

// The mode is set before the signal, so a point that arrives afterwards is known to be the start
// point.
void CRotateDataDock::on_m_pStartPointB_clicked()
{
    m_nPickMode = 0;
    emit SignalMouseClickReceiver(this);
}

void CRotateDataDock::on_m_pEndPointB_clicked()
{
    m_nPickMode = 1;
    emit SignalMouseClickReceiver(this);
}

// If the typed fields are not taken, the method stops with the dock open and nothing stored.
// Otherwise the pick is released and the inputs are saved for the next opening before the dock
// hides.
void CRotateDataDock::on_m_pApplyB_clicked()
{
    if (!takeTypedFields())
        return;
    applyTransform();
    emit SignalMouseClickReceiver(nullptr);
    m_nPickMode = -1;
    saveState();
    hideDock();
}

// Hides without saveState, so the inputs stored by the last Apply are the ones kept.
void CRotateDataDock::on_m_pCancelB_clicked()
{
    hideDock();
}

void CRotateDataDock::on_m_pRotateAngleE_textChanged(const QString& text)
{
    if (m_bIsUpdating)
        return;
    double value = 0.0;
    if (!readNumberText(text, 0.0, &value))
        return;
    // The angle is kept in degrees as typed and turned into radians where the matrix is built.
    m_dAngle = value;
    showTransform(true);
}

void CRotateDataDock::on_m_pXStartE_textChanged(const QString& text)
{
    changeCoordinate(true, 0, text);
}

void CRotateDataDock::on_m_pYStartE_textChanged(const QString& text)
{
    changeCoordinate(true, 1, text);
}

void CRotateDataDock::on_m_pZStartE_textChanged(const QString& text)
{
    changeCoordinate(true, 2, text);
}

void CRotateDataDock::on_m_pXEndE_textChanged(const QString& text)
{
    changeCoordinate(false, 0, text);
}

void CRotateDataDock::on_m_pYEndE_textChanged(const QString& text)
{
    changeCoordinate(false, 1, text);
}

void CRotateDataDock::on_m_pZEndE_textChanged(const QString& text)
{
    changeCoordinate(false, 2, text);
}
