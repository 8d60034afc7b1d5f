/*
 * Keeps time codes and solver steps in two parallel lists ordered by code, and converts between a
 * level's 1-based index and its code or step. Both directions share two static helpers, which
 * clamp to the first and last level instead of extrapolating. Levels are ordered by code alone, so
 * stepToIndex relies on steps that rise along with the codes.
 */
#include "framework/CTimeLevels.h"

#include <cmath>

void CTimeLevels::add(double timeCode, qint64 timeStep)
{
    if (timeCode == -1.0 || !std::isfinite(timeCode))
        return;
    add(timeCode, timeStep, 0, count() - 1);
}

void CTimeLevels::insert(int position, double timeCode, qint64 timeStep)
{
    m_dCodes.insert(position, timeCode);
    m_nSteps.insert(position, timeStep);
}

void CTimeLevels::add(double timeCode, qint64 timeStep, qint64 first, qint64 last)
{
    if (!std::isfinite(timeCode))
        return;
    // With no levels this leaves first 0 and last -1, which the loop takes as an empty range and
    // inserts at 0.
    first = qBound<qint64>(0, first, count());
    last = qMin<qint64>(last, count() - 1);
    // Iterative form of the bisection: each round halves first..last.
    for (;;) {
        if (last < first) {
            insert(int(first), timeCode, timeStep);
            return;
        }
        if (timeCode == m_dCodes.at(int(first))) {
            m_nSteps[int(first)] = timeStep;
            return;
        }
        if (timeCode == m_dCodes.at(int(last))) {
            m_nSteps[int(last)] = timeStep;
            return;
        }
        if (timeCode < m_dCodes.at(int(first))) {
            insert(int(first), timeCode, timeStep);
            return;
        }
        if (timeCode > m_dCodes.at(int(last))) {
            insert(int(last) + 1, timeCode, timeStep);
            return;
        }
        // The code lies strictly between two neighbours here. Without this exit middle would equal
        // first and the loop could repeat forever. Adding 2.5 to codes 0, 1, 2, 3 moves first to
        // 1, then 2, and inserts at position 3.
        if (last == first + 1) {
            insert(int(last), timeCode, timeStep);
            return;
        }
        const qint64 middle = (first + last) / 2;
        if (m_dCodes.at(int(middle)) >= timeCode)
            last = middle;
        else
            first = middle;
    }
}

void CTimeLevels::clear()
{
    m_dCodes.clear();
    m_nSteps.clear();
}

QVector<double> CTimeLevels::stepValues() const
{
    QVector<double> values;
    values.reserve(m_nSteps.size());
    for (qint64 step : m_nSteps)
        values.append(double(step));
    return values;
}

double CTimeLevels::valueAt(const QVector<double>& values, double index)
{
    if (values.isEmpty() || std::isnan(index))
        return -1.0;
    const double last = double(values.size() - 1);
    const double x = index - 1.0;
    const double lower = qBound(0.0, std::floor(x), last);
    const double upper = qBound(0.0, std::ceil(x), last);
    // Equal for a whole index and for one beyond either end; returning here also avoids dividing
    // by zero below.
    if (lower == upper)
        return values.at(int(lower));
    // Index 2.25 over 10, 20, 30 gives x = 1.25, positions 1 and 2, t = 0.25 and the value 22.5.
    const double t = (x - lower) / (upper - lower);
    return values.at(int(lower)) * (1.0 - t) + t * values.at(int(upper));
}

double CTimeLevels::indexOf(const QVector<double>& values, double value)
{
    const int n = values.size();
    if (n == 0 || !std::isfinite(value))
        return -1.0;
    // A value below the first level maps to the first index, as indexes below 1 map to the first level.
    if (value == -1.0 || value <= values.first() || n == 1)
        return 1.0;
    for (int k = 1; k < n; ++k) {
        if (value == values.at(k))
            return double(k + 1);
        // The inverse of valueAt, where k is the 1-based index of the lower level: 22.5 in 10, 20,
        // 30 gives 2 + 2.5 / 10 = 2.25.
        if (value > values.at(k - 1) && value < values.at(k))
            return k + (value - values.at(k - 1)) / (values.at(k) - values.at(k - 1));
    }
    return double(n);
}

double CTimeLevels::indexToCode(double index) const
{
    return valueAt(m_dCodes, index);
}

double CTimeLevels::indexToStep(double index) const
{
    return valueAt(stepValues(), index);
}

double CTimeLevels::codeToIndex(double timeCode) const
{
    return indexOf(m_dCodes, timeCode);
}

double CTimeLevels::stepToIndex(double timeStep) const
{
    return indexOf(stepValues(), timeStep);
}
