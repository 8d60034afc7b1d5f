#pragma once

#include <QVector>

// The time levels of a transient simulation: ascending, unique time codes
// with the solver step of each level at the same position. Time indexes are
// 1-based and fractional; codes and steps interpolate linearly between levels.
class CTimeLevels
{
public:
    // Number of levels.
    qint64 count() const { return m_dCodes.size(); }
    // Registers a level, or replaces the step of an existing code; -1 and non-finite codes are ignored.
    void add(double timeCode, qint64 timeStep);
    // The insertion step on positions first..last (a bisection keeping the codes ascending and unique).
    void add(double timeCode, qint64 timeStep, qint64 first, qint64 last);
    // Forgets every level.
    void clear();

    // The time code at a fractional index; -1 without levels.
    double indexToCode(double index) const;
    // The time step at a fractional index, interpolated as a real; -1 without levels.
    double indexToStep(double index) const;
    // The fractional index of a time code; -1 without levels.
    double codeToIndex(double timeCode) const;
    // The fractional index of a time step; -1 without levels.
    double stepToIndex(double timeStep) const;

    const QVector<double>& codes() const { return m_dCodes; }
    const QVector<qint64>& steps() const { return m_nSteps; }

private:
    // Value at a fractional index of a list of reals.
    static double valueAt(const QVector<double>& values, double index);
    // Fractional index of a value in an ascending list of reals.
    static double indexOf(const QVector<double>& values, double value);
    // The steps as reals.
    QVector<double> stepValues() const;
    void insert(int position, double timeCode, qint64 timeStep);

    QVector<double> m_dCodes;
    QVector<qint64> m_nSteps;
};
