#pragma once

#include <QPoint>
#include <QPointF>
#include <QSlider>
#include <QVector>

class CRangeHandle;
class CSliderHandle;
class CSliderProxy;

// A slider whose handles carry real values within a range of two reals. Each
// handle keeps its own 16-pixel slot, so handles never pass or cover each
// other; an optional band joins two handles and drags them together. The
// slider's own handle is hidden.
class CMultipleHandleSlider : public QSlider
{
    Q_OBJECT

public:
    // A vertical slider over [0, 100] with handles spread evenly over it.
    CMultipleHandleSlider(qint64 handleCount, QWidget* parent);
    ~CMultipleHandleSlider() override;

    // The handle's value; the minimum below the first index, the maximum past the last.
    double getHandleValue(qint64 index) const;
    // Moves a handle; the first and last handles widen the range unless it is fixed.
    void setHandleValue(qint64 index, double value);
    // Sets the range; ignored unless x < y. Handles are pulled into it silently.
    void setRange(QPointF range);
    // Mirrors the handle positions (on a vertical slider the minimum then lies at the bottom).
    void setIsFlip(bool flip);
    // Integer mode: dragged values are cut to whole numbers.
    void setIsInt(bool isInt);
    // Joins two handles with a band that drags them together.
    void setRangeHandle(qint64 first, qint64 second);
    // Places every handle at its value pulled into the range, and the band.
    void refreshSlider();
    // Narrows the range to the first and last handle's values.
    void shrinkRange();
    // Marks the handle being dragged.
    void activeHandle(qint64 index);
    // Marks the band as being dragged.
    void activeRangeHandle();
    // One drag step of the active handle (or of the band) to the last cursor position.
    void eventHandleMoved();
    // One drag step of the band.
    void eventRangeHandleMoved();
    // Ends a drag: reports the release.
    void mouseReleased();
    // Records the cursor's screen position for the next drag step.
    void setDragPosition(const QPoint& globalPosition) { m_DragPosition = globalPosition; }
    // The cursor's screen position of the last drag step.
    QPoint getDragPosition() const { return m_DragPosition; }

    // Number of handles.
    qint64 getHandleCount() const { return m_HandleList.size(); }
    // Length of the slider along its orientation.
    int getLength() const;
    // Position along the slider of a handle at a value (its slot's start).
    int getHandlePosition(qint64 index, double value) const;

    // No signal is emitted while set; owners set it around programmatic updates.
    bool m_bHoldSignals = false;
    double m_dMin = 0.0;
    double m_dMax = 100.0;
    // The first and last handles do not widen the range, and double clicks do not narrow it.
    bool m_bFixedRange = false;
    bool m_bIsFlip = true;
    bool m_bInteger = false;
    QVector<CSliderHandle*> m_HandleList;
    CRangeHandle* m_pRangeHandle = nullptr;
    CSliderProxy* m_pProxy = nullptr;

signals:
    // A handle took a new value (dragged, or a request that had to be pulled into the range).
    void HandleChanged(qint64 nHandleIndex, double dValue);
    // A drag ended; -1 when the release came through the drag filter.
    void HandleReleased(qint64 nHandleIndex);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QPoint m_DragPosition;
};
