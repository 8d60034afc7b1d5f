#pragma once

#include <QPointF>

#include <functional>

class CSingleSlider;
class QLineEdit;

// The slider and the Minimum, Current and Maximum fields of a value that
// moves inside a range (a coordinate surface's plane value, an iso value).
// The owner's guard flag is set while the widgets are written; the handlers
// do nothing while it is set. A typed current value is not bounded: the
// slider widens its range to it and the end fields show the widened range.
class CValueRangeEditor
{
public:
    // Sets the value on the current object and redraws; false when there is no current object.
    using Apply = std::function<bool(double value)>;

    CValueRangeEditor(CSingleSlider* slider, QLineEdit* minimum, QLineEdit* current, QLineEdit* maximum,
                      bool* guard, Apply apply);

    // The value bounded into the range: first from above, then from below (an empty range gives its start).
    static double bounded(double value, const QPointF& range);

    // Shows the range (the slider ignores one that is empty; the end fields of the unset range, of
    // no values, stay empty) and the value (none for NaN: a value not had).
    void show(const QPointF& range, double value);
    // Shows another range of the same object (the values of another step): the slider's limits
    // are the range, a value outside it shows in its field with the handle at the nearer end.
    void showRange(const QPointF& range, double value);
    // Asks the slider for an empty range and shows "0", nothing and "0".
    void clear();

    // The slider's handle moved to the value.
    void sliderMoved(double value);
    // Editing of the Current field finished.
    void currentEdited();
    // Editing of the Minimum or Maximum field finished: narrows or widens the slider's range.
    void minimumEdited();
    void maximumEdited();

private:
    // Shows the range and the value; widen: the slider widens its range to a value outside it.
    void show(const QPointF& range, double value, bool widen);
    // Moves one end of the slider's range and pulls the value along when it falls outside.
    void endEdited(bool minimum);

    CSingleSlider* m_pSlider;
    QLineEdit* m_pMinimumE;
    QLineEdit* m_pCurrentE;
    QLineEdit* m_pMaximumE;
    bool* m_pGuard;
    Apply m_Apply;
};
