/*
 * Turns typed text, slider drags, step buttons and a playback timer into the current time code of
 * one view and simulation. A value given as index, step or physical time is converted to an index,
 * expanded to a triple, checked against the range and passed to the simulation manager as a time
 * code; the manager's change signal refreshes the current column. Range, skip and interpolation
 * are kept in a record per pair, and all but interpolation are copied into members when the pair
 * is set. While the dock writes its own widgets, m_bIsUpdating keeps their signals from being
 * taken as input.
 */
#include "ui/docks/CTimeDock.h"

#include "ui_CTimeDock.h"

#include "framework/CPreferences.h"
#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/ISimulation.h"
#include "ui/postdocks/CUpdateGuard.h"
#include "ui/widgets/FiniteNumber.h"

#include <QCoreApplication>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace
{
// The playback interval in milliseconds.
constexpr int PlaybackInterval = 200;
// An end index that follows the last time code.
constexpr double LastIndex = 999999.0;
// Plain steps tried before the summing jumps ahead.
constexpr int PlainSteps = 64;

double component(const DVector3D& triple, qint64 kind)
{
    return kind == TimeValueIndex ? triple.x : kind == TimeValueTimeStep ? triple.y : triple.z;
}

QString numberText(double value)
{
    // Six significant digits: 0.12345678 is shown as 0.123457, so a field holds a rounded text and
    // not the exact value.
    return QString::number(value, 'g', 6);
}

// The text's one finite number; false for anything else.
bool readNumber(const QString& text, double* value)
{
    return readFiniteNumber(text, value) == FiniteTextNumber;
}
} // namespace

CTimeDock::CTimeDock(QWidget* parent) : CDockWidget(parent), m_pUi(new Ui::CTimeDock)
{
    // setupUi also connects the on_..._... slots by their names; renaming such a slot loses its
    // connection without a build error.
    m_pUi->setupUi(this);
    setDockArea(Qt::RightDockWidgetArea);
    setIsBatchMode(false);
    setIsAvailable(true);
    // Closable is left out, so the dock has no close button.
    setFeatures(QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    Preferences()->updateFont(static_cast<QWidget*>(this), false);
    m_pUi->m_pTimeSlider->setIsFlip(false);
    m_pUi->m_pTimeSlider->setIsInt(true);
    connect(m_pUi->m_pTimeSlider, &CRangeCurrentSlider::MinValueChanged, this, &CTimeDock::SlotMinValueChanged);
    connect(m_pUi->m_pTimeSlider, &CRangeCurrentSlider::MaxValueChanged, this, &CTimeDock::SlotMaxValueChanged);
    connect(m_pUi->m_pTimeSlider, &CRangeCurrentSlider::CurValueChanged, this, &CTimeDock::SlotCurValueChanged);
    connect(m_pUi->m_pTimeSlider, &CMultipleHandleSlider::HandleReleased, this, &CTimeDock::SlotHandleReleased);
    connect(SimulationManager(), &CSimulationManager::SignalSimulationTransientChanged, this,
            &CTimeDock::SlotSimulationTransientChanged);
    connect(SimulationManager(), &CSimulationManager::SignalSimulationTimeChanged, this,
            &CTimeDock::SlotSimulationTimeChanged);
    m_pTimer = new QTimer(this);
    connect(m_pTimer, &QTimer::timeout, this, &CTimeDock::SlotTimerUpdate);
}

CTimeDock::~CTimeDock()
{
    // The timer is a child of the dock and is deleted with it; the Ui object has no parent and
    // must be deleted here.
    m_pTimer->stop();
    delete m_pUi;
}

// ---------------------------------------------------------------- the pair and its range

ISimulation* CTimeDock::simulation() const
{
    // Looked up on each call, so no pointer to a simulation is held between events. Callers must
    // expect null.
    return m_nSimulationId == -1 ? nullptr : SimulationManager()->getSimulation(m_nSimulationId);
}

CTimeDock::SRecord* CTimeDock::record()
{
    // The result points into the vector, so it must not be kept across an append, which can move
    // the entries.
    for (SRecord& entry : m_RecordList)
    {
        if (entry.viewId == m_nViewId && entry.simulationId == m_nSimulationId)
            return &entry;
    }
    return nullptr;
}

qint64 CTimeDock::timeCodeCount() const
{
    const ISimulation* run = simulation();
    return run ? run->getTimeCodeCount() : 0;
}

double CTimeDock::startIndex() const
{
    return std::max(m_dIndexMin, 1.0);
}

double CTimeDock::endIndex() const
{
    // The stored maximum is cut to the existing time codes. With 999999 stored, 20 codes give 20,
    // and 25 give 25 once the run has grown; a stored 12 stays 12.
    return std::min(double(timeCodeCount()), m_dIndexMax);
}

DVector3D CTimeDock::indexTriple(double index) const
{
    const ISimulation* run = simulation();
    if (!run)
        return DVector3D();
    return DVector3D(index, run->TimeIndexToTimeStep(index), run->TimeIndexToTimeCode(index));
}

double CTimeDock::currentTimeCode() const
{
    return SimulationManager()->getSimulationTimeCode(m_nViewId, m_nSimulationId, true);
}

DVector3D CTimeDock::currentTriple() const
{
    const ISimulation* run = simulation();
    if (!run)
        return DVector3D();
    const double code = currentTimeCode();
    const double index = run->TimeCodeToTimeIndex(code);
    // A pane never given a time (-1) shows the first step: its time is that step's.
    return DVector3D(index, run->TimeIndexToTimeStep(index), code == -1.0 ? run->TimeIndexToTimeCode(index) : code);
}

DVector3D CTimeDock::extractData(double value, qint64 kind) const
{
    const ISimulation* run = simulation();
    if (!run)
        return DVector3D();
    // Each kind goes through the index, and the triple is built from it again, so its three parts
    // agree after rounding. With interpolation off, 3.7 becomes 3, while 2.9999999999 becomes 3
    // because the tolerance lifts it over the whole number.
    double index = value;
    if (kind == TimeValueTimeStep)
        index = run->TimeStepToTimeIndex(value);
    else if (kind == TimeValuePhysicalTime)
        index = run->TimeCodeToTimeIndex(value);
    // Whole time codes: the index is rounded down, forgiving the last bits of a conversion.
    if (!m_pUi->m_pInterpCB->isChecked())
        index = std::floor(index + 1e-9 * std::max(1.0, std::fabs(index)));
    return DVector3D(index, run->TimeIndexToTimeStep(index), run->TimeIndexToTimeCode(index));
}

void CTimeDock::setViewSimulationId(qint64 viewId, qint64 simulationId)
{
    m_nViewId = viewId;
    m_nSimulationId = simulationId;
    SRecord* entry = record();
    if (!entry)
    {
        // A new pair starts with the full range, a skip of one index and no interpolation.
        m_RecordList.append({viewId, simulationId, TimeValueIndex, 1.0, false, 1.0, LastIndex});
        // Taken after the append, since the append may have moved the entries.
        entry = &m_RecordList.last();
    }
    // The skip kind must be loaded before the widgets are filled, because showTriple and
    // showSlider pick the slider's values by it. The members are set even if the dock is then
    // hidden.
    m_nSkipType = entry->skipType;
    m_dSkipValue = entry->skipValue;
    m_dIndexMin = entry->indexMin;
    m_dIndexMax = entry->indexMax;
    const bool interpolation = entry->interpolation;

    const ISimulation* run = simulation();
    if (!run)
    {
        setEnabled(false);
        hide();
        return;
    }
    const qint64 count = run->getTimeCodeCount();
    // A single time code leaves nothing to move through.
    setEnabled(count >= 2);
    if (count < 2)
    {
        hide();
        return;
    }
    show();

    const CUpdateGuard guard(&m_bIsUpdating);
    m_pUi->m_pInterpCB->setChecked(interpolation);
    const double s = startIndex();
    const double e = endIndex();
    showTriple(0, indexTriple(s));
    showTriple(1, currentTriple());
    showTriple(2, indexTriple(e));
    // The showTriple calls set the handles while the slider still has its former range; this sets
    // the new range and places the handles again.
    showSlider();
    m_pUi->m_pSkipE->setText(numberText(m_dSkipValue));
    m_pUi->m_pSkipCB->setCurrentIndex(int(m_nSkipType));
    // The box and the fields follow the stored flag; only the user's click writes it.
    const bool transient = SimulationManager()->getSimulationEnableTransient(m_nViewId, m_nSimulationId);
    // The box is the inverse of the flag: checked means that transient display is off, and the
    // value fields are then disabled.
    m_pUi->m_pTransientCB->setChecked(!transient);
    enableFields(transient);
}

void CTimeDock::showTriple(int column, const DVector3D& triple)
{
    const CUpdateGuard guard(&m_bIsUpdating);
    CLineEdit* index[3] = {m_pUi->m_pIndexMinE, m_pUi->m_pIndexCurE, m_pUi->m_pIndexMaxE};
    CLineEdit* step[3] = {m_pUi->m_pStepMinE, m_pUi->m_pStepCurE, m_pUi->m_pStepMaxE};
    CLineEdit* time[3] = {m_pUi->m_pTimeMinE, m_pUi->m_pTimeCurE, m_pUi->m_pTimeMaxE};
    index[column]->setText(numberText(triple.x));
    step[column]->setText(numberText(triple.y));
    time[column]->setText(numberText(triple.z));
    const qint64 handle = column == 0 ? 0 : column == 1 ? 1 : 2;
    // The slider works in one unit, that of the skip kind, while the fields show all three.
    m_pUi->m_pTimeSlider->setHandleValue(handle, component(triple, m_nSkipType));
}

void CTimeDock::showSlider()
{
    const CUpdateGuard guard(&m_bIsUpdating);
    const qint64 k = m_nSkipType;
    // The track spans all time codes, from index 1 to the last; the chosen start and end are only
    // handles on it.
    m_pUi->m_pTimeSlider->setRange(
        QPointF(component(indexTriple(1.0), k), component(indexTriple(double(timeCodeCount())), k)));
    m_pUi->m_pTimeSlider->setHandleValue(0, component(indexTriple(startIndex()), k));
    m_pUi->m_pTimeSlider->setHandleValue(2, component(indexTriple(endIndex()), k));
    m_pUi->m_pTimeSlider->setHandleValue(1, component(currentTriple(), k));
}

void CTimeDock::enableFields(bool enable)
{
    // The casts give the list one element type, as it mixes line edits with the slider.
    for (QWidget* widget : {static_cast<QWidget*>(m_pUi->m_pIndexMinE), static_cast<QWidget*>(m_pUi->m_pIndexCurE),
                            static_cast<QWidget*>(m_pUi->m_pIndexMaxE), static_cast<QWidget*>(m_pUi->m_pStepMinE),
                            static_cast<QWidget*>(m_pUi->m_pStepCurE), static_cast<QWidget*>(m_pUi->m_pStepMaxE),
                            static_cast<QWidget*>(m_pUi->m_pTimeMinE), static_cast<QWidget*>(m_pUi->m_pTimeCurE),
                            static_cast<QWidget*>(m_pUi->m_pTimeMaxE), static_cast<QWidget*>(m_pUi->m_pTimeSlider)})
        widget->setEnabled(enable);
}

// ---------------------------------------------------------------- stepping

bool CTimeDock::advanceTime(double delta)
{
    const ISimulation* run = simulation();
    if (!std::isfinite(delta) || delta == 0.0 || !run ||
        !SimulationManager()->getSimulationEnableTransient(m_nViewId, m_nSimulationId))
        return false;
    const qint64 k = m_nSkipType;
    // The step is made in the unit of the skip kind, so the ends and the current position are
    // taken in that unit too.
    const double first = component(indexTriple(startIndex()), k);
    const double last = component(indexTriple(endIndex()), k);
    if (first == last)
        return false;
    const DVector3D current = currentTriple();
    const double from = component(current, k);
    // The sum runs on while the shown position stays fixed as the value to compare with.
    double a = from;
    DVector3D next = current;
    bool moved = false;
    // Small skips are summed until the shown position moves; the sum is bounded:
    // after a number of plain steps it jumps to just before the next stored
    // position, and a step that no longer changes the sum ends it.
    for (int round = 0; round < 2 && !moved; ++round)
    {
        for (int i = 0; i < PlainSteps; ++i)
        {
            // With whole time codes, index 3 and a skip of 0.25, the sums 3.25, 3.5 and 3.75 all
            // round down to 3; the fourth, 4.0, moves to index 4.
            const double sum = a + delta;
            // A skip too small for the precision of the sum would never get anywhere.
            if (sum == a)
                return false;
            a = sum;
            double value = a;
            bool wrapped = false;
            // A step past an end stops at that end first; from the end itself it wraps around.
            if (delta > 0 && a > last)
            {
                // In a range of 1 to 10 with a skip of 4, a step from 9 gives 13 and stops at 10;
                // the next gives 14 and goes to 1.
                value = from < last ? last : first;
                wrapped = true;
            }
            else if (delta < 0 && a < first)
            {
                value = from > first ? first : last;
                wrapped = true;
            }
            next = extractData(value, k);
            // A step cut at an end finishes the search even if rounding brings it back to the
            // shown position; the test after the loops then reports no move.
            if (component(next, k) != from || wrapped)
            {
                moved = true;
                break;
            }
        }
        if (moved || round > 0)
            break;
        // The nearest stored position beyond the sum, or the range's end.
        double target = delta > 0 ? last : first;
        // Scans the stored positions for the one closest to the sum in the direction of travel,
        // but not beyond the range's end.
        for (qint64 index = 1; index <= run->getTimeCodeCount(); ++index)
        {
            const double position = component(indexTriple(double(index)), k);
            if (delta > 0 && position > a && position < target)
                target = position;
            else if (delta < 0 && position < a && position > target)
                target = position;
        }
        // Target minus sum has the sign of the skip, so the quotient counts forward steps either
        // way. From index 1 with a skip of 0.001, 64 steps reach 1.064; index 2 is about 936 steps
        // off, so the sum jumps to about 1.999 and the second round crosses 2. Stopping one step
        // short leaves the crossing to the plain steps and their end handling.
        const double steps = std::floor((target - a) / delta);
        if (steps > 1.0)
            a += (steps - 1.0) * delta;
    }
    if (!moved || component(next, k) == from)
        return false;
    {
        // The guard covers only the writing of the widgets and ends before events are processed.
        const CUpdateGuard guard(&m_bIsUpdating);
        showTriple(1, next);
    }
    // Lets the new numbers be painted before the manager gets the time code.
    QCoreApplication::processEvents();
    SimulationManager()->setSimulationTimeCode(m_nViewId, m_nSimulationId, next.z);
    return true;
}

// ---------------------------------------------------------------- typed and dragged values

void CTimeDock::changeCurValue(const QString& text, qint64 kind)
{
    // The text forms only parse; the bounds are tested in the forms that take a number.
    double value = 0.0;
    if (!m_bIsUpdating && readNumber(text, &value))
        changeCurValue(value, kind);
}

void CTimeDock::changeMinValue(const QString& text, qint64 kind)
{
    double value = 0.0;
    if (!m_bIsUpdating && readNumber(text, &value))
        changeMinValue(value, kind);
}

void CTimeDock::changeMaxValue(const QString& text, qint64 kind)
{
    double value = 0.0;
    if (!m_bIsUpdating && readNumber(text, &value))
        changeMaxValue(value, kind);
}

void CTimeDock::changeCurValue(double value, qint64 kind)
{
    if (m_bIsUpdating || !simulation() || !std::isfinite(value))
        return;
    const double lower = component(extractData(startIndex(), TimeValueIndex), kind);
    const double upper = component(extractData(endIndex(), TimeValueIndex), kind);
    // A value outside the range is ignored, not moved to the nearest end.
    if (value < lower || value > upper)
        return;
    // Rounding to a whole time code can shift the value, so the result is tested against the
    // bounds as well.
    const DVector3D next = extractData(value, kind);
    if (component(next, kind) < lower || component(next, kind) > upper)
        return;
    const CUpdateGuard guard(&m_bIsUpdating);
    showTriple(1, next);
    SimulationManager()->setSimulationTimeCode(m_nViewId, m_nSimulationId, next.z);
}

void CTimeDock::changeMinValue(double value, qint64 kind)
{
    if (m_bIsUpdating || !simulation() || !std::isfinite(value))
        return;
    // The start may lie anywhere from the first time code to the chosen end, not just inside the
    // present range.
    const double lower = component(indexTriple(1.0), kind);
    const double upper = component(extractData(endIndex(), TimeValueIndex), kind);
    if (value < lower || value > upper)
        return;
    const DVector3D start = extractData(value, kind);
    if (component(start, kind) < lower || component(start, kind) > upper)
        return;
    // A start beyond the current time takes the current time along: in a range of 1 to 10 at 3, a
    // new start of 5 moves it to 5. This must come before the guard, since changeCurValue returns
    // while the flag is set, and before the new start is stored, so that the old bounds still
    // apply.
    if (component(start, kind) > component(extractData(currentTimeCode(), TimeValuePhysicalTime), kind))
        changeCurValue(component(start, kind), kind);
    const CUpdateGuard guard(&m_bIsUpdating);
    showTriple(0, start);
    // Stored as an index whatever kind was typed, so the range survives a change of the skip kind.
    m_dIndexMin = start.x;
    if (SRecord* entry = record())
        entry->indexMin = m_dIndexMin;
}

void CTimeDock::changeMaxValue(double value, qint64 kind)
{
    if (m_bIsUpdating || !simulation() || !std::isfinite(value))
        return;
    const qint64 count = timeCodeCount();
    const double lower = component(extractData(startIndex(), TimeValueIndex), kind);
    const double upper = component(indexTriple(double(count)), kind);
    if (value < lower || value > upper)
        return;
    const DVector3D end = extractData(value, kind);
    if (component(end, kind) < lower || component(end, kind) > upper)
        return;
    // The mirror of the start: an end before the current time pulls it back, again ahead of the
    // guard and while the old end is still in force.
    if (component(end, kind) < component(extractData(currentTimeCode(), TimeValuePhysicalTime), kind))
        changeCurValue(component(end, kind), kind);
    const CUpdateGuard guard(&m_bIsUpdating);
    showTriple(2, end);
    // Choosing the last time code stores the following end instead of a number: with 20 codes, 20
    // is kept as 999999 and grows with the run, while 12 is kept as 12.
    m_dIndexMax = end.x == double(count) ? LastIndex : end.x;
    if (SRecord* entry = record())
        entry->indexMax = m_dIndexMax;
}

void CTimeDock::on_m_pIndexMinE_editingFinished()
{
    changeMinValue(m_pUi->m_pIndexMinE->text(), TimeValueIndex);
}

void CTimeDock::on_m_pStepMinE_editingFinished()
{
    changeMinValue(m_pUi->m_pStepMinE->text(), TimeValueTimeStep);
}

void CTimeDock::on_m_pTimeMinE_editingFinished()
{
    changeMinValue(m_pUi->m_pTimeMinE->text(), TimeValuePhysicalTime);
}

void CTimeDock::on_m_pIndexCurE_editingFinished()
{
    changeCurValue(m_pUi->m_pIndexCurE->text(), TimeValueIndex);
}

void CTimeDock::on_m_pStepCurE_editingFinished()
{
    changeCurValue(m_pUi->m_pStepCurE->text(), TimeValueTimeStep);
}

void CTimeDock::on_m_pTimeCurE_editingFinished()
{
    changeCurValue(m_pUi->m_pTimeCurE->text(), TimeValuePhysicalTime);
}

void CTimeDock::on_m_pIndexMaxE_editingFinished()
{
    changeMaxValue(m_pUi->m_pIndexMaxE->text(), TimeValueIndex);
}

void CTimeDock::on_m_pStepMaxE_editingFinished()
{
    changeMaxValue(m_pUi->m_pStepMaxE->text(), TimeValueTimeStep);
}

void CTimeDock::on_m_pTimeMaxE_editingFinished()
{
    changeMaxValue(m_pUi->m_pTimeMaxE->text(), TimeValuePhysicalTime);
}

void CTimeDock::SlotMinValueChanged(double value)
{
    // The slider reports in the unit of the skip kind, the same one showSlider gave it.
    changeMinValue(value, m_nSkipType);
}

void CTimeDock::SlotMaxValueChanged(double value)
{
    changeMaxValue(value, m_nSkipType);
}

void CTimeDock::SlotCurValueChanged(double value)
{
    // While the handle is dragged only the three fields change; the time code is held back and
    // reaches the manager in SlotHandleReleased. The fields are written here and not through
    // showTriple, which would also set the handle being dragged.
    if (m_bIsUpdating || !simulation())
        return;
    const DVector3D next = extractData(value, m_nSkipType);
    {
        const CUpdateGuard guard(&m_bIsUpdating);
        CLineEdit* fields[3] = {m_pUi->m_pIndexCurE, m_pUi->m_pStepCurE, m_pUi->m_pTimeCurE};
        fields[0]->setText(numberText(next.x));
        fields[1]->setText(numberText(next.y));
        fields[2]->setText(numberText(next.z));
        m_dSliderTimeCode = next.z;
    }
    QCoreApplication::processEvents();
}

void CTimeDock::SlotHandleReleased(qint64 handle)
{
    Q_UNUSED(handle)
    if (m_dSliderTimeCode != -1.0)
        SimulationManager()->setSimulationTimeCode(m_nViewId, m_nSimulationId, m_dSliderTimeCode);
    // -1 means that no dragged time is waiting. Without this reset, releasing the start or end
    // handle later would set the old time again.
    m_dSliderTimeCode = -1.0;
}

// ---------------------------------------------------------------- buttons and options

void CTimeDock::on_m_pBackB_clicked()
{
    advanceTime(-m_dSkipValue);
}

void CTimeDock::on_m_pForwardB_clicked()
{
    advanceTime(m_dSkipValue);
}

void CTimeDock::on_m_pPlayB_clicked()
{
    // Starting an active QTimer restarts its interval, so clicks during playback would put off the
    // next step.
    if (!m_pTimer->isActive())
        m_pTimer->start(PlaybackInterval);
}

void CTimeDock::on_m_pPauseB_clicked()
{
    m_pTimer->stop();
}

void CTimeDock::SlotTimerUpdate()
{
    if (m_nViewId == -1 || m_nSimulationId == -1 || isHidden())
    {
        m_pTimer->stop();
        return;
    }
    // Steps wrap around the range, so playback repeats until it is paused or a step can't move,
    // for example when transient display is off.
    if (!advanceTime(m_dSkipValue))
        m_pTimer->stop();
    else if (m_pTimer->interval() != PlaybackInterval)
        m_pTimer->setInterval(PlaybackInterval);
}

void CTimeDock::SlotSimulationTransientChanged(qint64 simulationId)
{
    // The signal names no view, so the active one is taken. This loads the whole pair again, which
    // also hides the dock if there are fewer than two time codes.
    setViewSimulationId(WidgetManager()->getActiveViewId(), simulationId);
}

void CTimeDock::SlotSimulationTimeChanged(qint64 viewId, qint64 simulationId)
{
    if (viewId == m_nViewId && simulationId == m_nSimulationId && simulation() && timeCodeCount() >= 2)
        showTriple(1, currentTriple());
}

void CTimeDock::on_m_pSkipE_textChanged(const QString& text)
{
    double value = 0.0;
    // Half-typed, zero or negative text leaves the last usable skip in force. The skip stays
    // positive; the Back button supplies the sign.
    if (!readNumber(text, &value) || value <= 0.0)
        return;
    m_dSkipValue = value;
    if (SRecord* entry = record())
        entry->skipValue = value;
}

void CTimeDock::on_m_pSkipCB_currentIndexChanged(int index)
{
    if (m_bIsUpdating || index < 0 || index > 2)
        return;
    const CUpdateGuard guard(&m_bIsUpdating);
    // The number of the skip is not converted: 1 stays 1 and now means one of the new unit. The
    // range is held as indexes, so only the slider needs rebuilding.
    m_nSkipType = index;
    if (SRecord* entry = record())
        entry->skipType = index;
    showSlider();
}

void CTimeDock::on_m_pInterpCB_clicked()
{
    const qint64 k = m_nSkipType;
    // The box already has its new state here, so switching interpolation off rounds these values:
    // a current index of 3.6 becomes 3. All three are read before the first change, because moving
    // the start or end can move the current time.
    const DVector3D current = extractData(currentTimeCode(), TimeValuePhysicalTime);
    const DVector3D start = extractData(startIndex(), TimeValueIndex);
    const DVector3D end = extractData(endIndex(), TimeValueIndex);
    changeMinValue(component(start, k), k);
    changeMaxValue(component(end, k), k);
    changeCurValue(component(current, k), k);
    if (SRecord* entry = record())
        entry->interpolation = m_pUi->m_pInterpCB->isChecked();
}

void CTimeDock::on_m_pTransientCB_clicked()
{
    const bool transient = !m_pUi->m_pTransientCB->isChecked();
    SimulationManager()->setSimulationEnableTransient(m_nViewId, m_nSimulationId, transient);
    enableFields(transient);
}
