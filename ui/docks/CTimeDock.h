#pragma once

#include "core/DVector3D.h"
#include "ui/docks/CDockWidget.h"

#include <QVector>

class CMainWindow;
class ISimulation;
class QTimer;

namespace Ui
{
class CTimeDock;
}

// The kind a time position is given in; also the component of a time triple
// (index, time step, time code) and the position in the frame-skip list.
enum TimeValue_e : qint64
{
    TimeValueIndex = 0,
    TimeValueTimeStep = 1,
    TimeValuePhysicalTime = 2
};

// Moves through the transient results of the active simulation in the active
// view: a range of its time codes shown as time index, time step and
// physical time, the current time code typed, dragged, stepped or played,
// interpolation and transient display switched, and the range recorded as a
// video. Range, skip and interpolation are kept per view and simulation.
class CTimeDock : public CDockWidget
{
    Q_OBJECT

public:
    explicit CTimeDock(QWidget* parent = nullptr);
    ~CTimeDock() override;

    // Shows the pair's range and current time; hidden and disabled without transient results.
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;
    // The window's hiding of docks leaves the time dock alone.
    void hideDock() override {}
    bool getIsSelectableReceiver() const override { return false; }

    // The triple (index, step, time code) of a value of a kind; whole time
    // codes only while interpolation is off; zero without a simulation.
    DVector3D extractData(double value, qint64 kind) const;
    // One step by delta in the dock's kind, wrapping around the range; true
    // when the current time code changed.
    bool advanceTime(double delta);
    // Start, current or end from a text of a kind; anything but one finite number in bounds is ignored.
    void changeMinValue(const QString& text, qint64 kind);
    void changeCurValue(const QString& text, qint64 kind);
    void changeMaxValue(const QString& text, qint64 kind);
    // The same from a value.
    void changeMinValue(double value, qint64 kind);
    void changeCurValue(double value, qint64 kind);
    void changeMaxValue(double value, qint64 kind);

    // The number of frames a recording of the range from start to end takes with the skip (at least 2).
    static qint64 frameCount(double start, double end, double skip);
    // The position of frame j of such a recording.
    static double framePosition(double start, double end, double skip, qint64 j);
    // The movie file filters and their extensions, in the encoder's codec order.
    static QStringList movieFilters(QStringList* extensions);

    qint64 m_nViewId = -1;
    qint64 m_nSimulationId = -1;
    qint64 m_nSkipType = TimeValueIndex;
    double m_dSkipValue = 1.0;
    double m_dIndexMin = 1.0;
    double m_dIndexMax = 999999.0;

public slots:
    void SlotTimerUpdate();
    void SlotSimulationTransientChanged(qint64 simulationId);
    // Shows the time a view shows its simulation at when it is the dock's pair (an undo sets it too).
    void SlotSimulationTimeChanged(qint64 viewId, qint64 simulationId);
    void SlotMinValueChanged(double value);
    void SlotMaxValueChanged(double value);
    void SlotCurValueChanged(double value);
    void SlotHandleReleased(qint64 handle);

private slots:
    void on_m_pIndexMinE_editingFinished();
    void on_m_pStepMinE_editingFinished();
    void on_m_pTimeMinE_editingFinished();
    void on_m_pIndexCurE_editingFinished();
    void on_m_pStepCurE_editingFinished();
    void on_m_pTimeCurE_editingFinished();
    void on_m_pIndexMaxE_editingFinished();
    void on_m_pStepMaxE_editingFinished();
    void on_m_pTimeMaxE_editingFinished();
    void on_m_pBackB_clicked();
    void on_m_pPauseB_clicked();
    void on_m_pPlayB_clicked();
    void on_m_pForwardB_clicked();
    void on_m_pRecordB_clicked();
    void on_m_pSkipE_textChanged(const QString& text);
    void on_m_pSkipCB_currentIndexChanged(int index);
    void on_m_pInterpCB_clicked();
    void on_m_pTransientCB_clicked();

private:
    // Range, skip and interpolation of one view and simulation.
    struct SRecord
    {
        qint64 viewId;
        qint64 simulationId;
        qint64 skipType;
        double skipValue;
        bool interpolation;
        double indexMin;
        double indexMax;
    };

    ISimulation* simulation() const;
    // The record of the current pair (null before the first pair).
    SRecord* record();
    qint64 timeCodeCount() const;
    // Effective start and end index of the range.
    double startIndex() const;
    double endIndex() const;
    // The unrounded triple of an index.
    DVector3D indexTriple(double index) const;
    // The unrounded triple of the current time code.
    DVector3D currentTriple() const;
    double currentTimeCode() const;
    // Writes a triple into the start (0), current (1) or end (2) fields and its slider handle.
    void showTriple(int column, const DVector3D& triple);
    // Slider range of the kind, handles at start, end and current.
    void showSlider();
    // Enables the nine value fields and the slider.
    void enableFields(bool enable);
    // Renders one video frame of exactly width x height into the RGB buffer.
    static void renderFrame(CMainWindow* window, unsigned char* buffer, int width, int height, qint64 background,
                            bool axes, bool annotations, bool scaling, bool activeView);

    Ui::CTimeDock* m_pUi;
    QVector<SRecord> m_RecordList;
    double m_dSliderTimeCode = -1.0;
    QTimer* m_pTimer = nullptr;
    bool m_bIsUpdating = false;
};
