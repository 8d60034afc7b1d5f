#pragma once

#include "core/DVector3D.h"

#include <QVector>

// The time series of one block of an item: grid ids, the item's inner id for
// each, and times, sorted by time. Time -1 marks a static entry; a time occurs
// at most once.
class CInnerGrid
{
public:
    virtual ~CInnerGrid() = default;

    // Adds an entry at its sorted place; an entry of the same time is dropped and its grid id
    // given back in replaced (-1 when none).
    void addGrid(qint64 inner, const qint64& gridId, const double& time, qint64& replaced);
    // The time lookup: (first id, second id, weight of the first), (-1, -1, -1) for none.
    // Time -1 or a one-entry series give the first entry; exact tries the time, then -1; otherwise
    // the entries around the time are blended. The inner id (-1: any) counts for single entries
    // only; foundTime receives the time found.
    DVector3D getGridId(qint64 inner, double time, double& foundTime, bool exact) const;
    // Time of the entry with the grid id, -1 when absent.
    double getTime(qint64 gridId) const;
    // Drops every entry of the inner id (-1: all), last first; gives their grid ids.
    QVector<qint64> removeGrid(qint64 inner);
    // Drops the entry of the grid id; false when absent.
    bool removeGridId(qint64 gridId);
    // Recomputes the time range from the entries.
    void updateTimeRange();

    // Number of entries.
    int count() const { return m_GridIds.size(); }
    const QVector<qint64>& gridIds() const { return m_GridIds; }
    const QVector<qint64>& innerIds() const { return m_InnerIds; }
    const QVector<double>& times() const { return m_Times; }
    // (minimum, maximum) time over the entries not static; -1 each when none.
    double getMinimumTime() const { return m_dMinimum; }
    double getMaximumTime() const { return m_dMaximum; }
    // Empties the series.
    void clear();

private:
    QVector<qint64> m_GridIds;
    QVector<qint64> m_InnerIds;
    QVector<double> m_Times;
    double m_dMinimum = -1.0;
    double m_dMaximum = -1.0;
};

// Only implicitly shared containers and numbers: moved as bytes in the records' vectors.
Q_DECLARE_TYPEINFO(CInnerGrid, Q_MOVABLE_TYPE);
