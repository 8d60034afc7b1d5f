/*
 * Keeps a slider and three text fields in step with one value and its range. The show methods and
 * clear write the widgets for the owner; the handlers take a change from one widget, pass the
 * value to m_Apply and bring the other widgets into line. Both hold the owner's flag through
 * CUpdateGuard while they write, and the handlers return at once when it is set, so a write does
 * not come back as an edit.
 */
#include "ui/postdocks/CValueRangeEditor.h"

#include "ui/postdocks/CUpdateGuard.h"
#include "ui/postdocks/PostDockSupport.h"
#include "ui/widgets/CSingleSlider.h"
#include "ui/widgets/FiniteNumber.h"

#include <QLineEdit>

#include <algorithm>
#include <cfloat>
#include <cmath>

CValueRangeEditor::CValueRangeEditor(CSingleSlider* slider, QLineEdit* minimum, QLineEdit* current,
                                     QLineEdit* maximum, bool* guard, Apply apply)
    : m_pSlider(slider), m_pMinimumE(minimum), m_pCurrentE(current), m_pMaximumE(maximum), m_pGuard(guard),
      m_Apply(std::move(apply))
{
}

double CValueRangeEditor::bounded(double value, const QPointF& range)
{
    // The order matters when the ends are reversed: for the range 5 to 2 and the value 3, min
    // gives 2 and max then gives 5, the start.
    return std::max(std::min(value, range.y()), range.x());
}

void CValueRangeEditor::show(const QPointF& range, double value)
{
    show(range, value, true);
}

void CValueRangeEditor::showRange(const QPointF& range, double value)
{
    show(range, value, false);
}

void CValueRangeEditor::show(const QPointF& range, double value, bool widen)
{
    const CUpdateGuard guard(m_pGuard);
    m_pSlider->setRange(range);
    // A value not had (awaiting its range) has no place on the slider and no number to show.
    if (std::isnan(value)) {
        m_pCurrentE->clear();
    } else {
        // An empty range is not used for bounding, as that would turn every value into the range's
        // start.
        m_pSlider->setHandleValue(0, widen || !(range.x() < range.y()) ? value : bounded(value, range));
        m_pCurrentE->setText(PostDock::number(value));
    }
    // A range of no values (the unset pair, largest finite double and its negative) has no ends to show.
    const bool unset = !std::isfinite(range.x()) || !std::isfinite(range.y()) || std::fabs(range.x()) == DBL_MAX ||
                       std::fabs(range.y()) == DBL_MAX;
    m_pMinimumE->setText(unset ? QString() : PostDock::number(range.x()));
    m_pMaximumE->setText(unset ? QString() : PostDock::number(range.y()));
}

void CValueRangeEditor::clear()
{
    const CUpdateGuard guard(m_pGuard);
    m_pSlider->setRange(QPointF(0, 0));
    m_pMinimumE->setText("0");
    m_pCurrentE->clear();
    m_pMaximumE->setText("0");
}

void CValueRangeEditor::sliderMoved(double value)
{
    if (*m_pGuard)
        return;
    {
        const CUpdateGuard guard(m_pGuard);
        m_pCurrentE->setText(PostDock::number(value));
    }
    // Runs after the guard's block has ended, so the owner's callback finds the flag as it was
    // before.
    m_Apply(value);
}

void CValueRangeEditor::currentEdited()
{
    if (*m_pGuard)
        return;
    double value = 0.0;
    if (readFiniteNumber(m_pCurrentE->text(), &value) != FiniteTextNumber || !m_Apply(value))
        return;
    const CUpdateGuard guard(m_pGuard);
    m_pSlider->setHandleValue(0, value);
    // The limits are read back because the slider may have widened them to take the value.
    m_pMinimumE->setText(PostDock::number(m_pSlider->m_dMin));
    m_pMaximumE->setText(PostDock::number(m_pSlider->m_dMax));
}

void CValueRangeEditor::minimumEdited()
{
    endEdited(true);
}

void CValueRangeEditor::maximumEdited()
{
    endEdited(false);
}

void CValueRangeEditor::endEdited(bool minimum)
{
    if (*m_pGuard)
        return;
    QLineEdit* field = minimum ? m_pMinimumE : m_pMaximumE;
    double typed = 0.0;
    if (readFiniteNumber(field->text(), &typed) != FiniteTextNumber)
        return;
    const double low = m_pSlider->m_dMin;
    const double high = m_pSlider->m_dMax;
    const double end = minimum ? std::min(high, typed) : std::max(low, typed);
    if (end == (minimum ? low : high))
        return;
    const double handle = m_pSlider->getHandleValue(0);
    // With the range 0 to 10 and the handle at 4, a typed minimum of 6 leaves the handle outside,
    // so it moves to 6 and 6 is applied as the new value.
    const bool outside = minimum ? handle < end : handle > end;
    {
        const CUpdateGuard guard(m_pGuard);
        m_pSlider->setRange(minimum ? QPointF(end, high) : QPointF(low, end));
        if (!outside)
            return;
        m_pSlider->setHandleValue(0, end);
        m_pCurrentE->setText(field->text());
    }
    // Must follow the guarded block: currentEdited does nothing while the flag is set.
    currentEdited();
}
