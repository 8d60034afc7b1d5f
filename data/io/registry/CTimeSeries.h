#pragma once

#include <QVector>

// The searches over the sorted time list of one block's series of grids or
// solutions. Time -1 marks a static entry that holds for every time; there is
// at most one entry per time.
class CTimeSeries
{
public:
    // What a time lookup found.
    enum Match_e
    {
        None,   // nothing
        Entry,  // one entry whose inner id the caller may check
        Blend   // entries first (weight w) and second (weight 1 - w), or one entry with weight 1
    };

    // Position at which a time is inserted between lo and hi (bisection).
    static int searchInsertIndex(const QVector<double>& times, double time, int lo, int hi);
    // The first entry between lo and hi whose time is not below the time, or hi; -1 when lo > hi.
    static int searchTimeIndex(const QVector<double>& times, double time, int lo, int hi);
    // Looks a time up: time -1 or a one-entry series give the first entry; exact tries the time,
    // then -1; otherwise the entries around the time are blended, clamping at both ends (a
    // leading static entry takes no part). first, second and weight receive the result;
    // foundTime the time found (the requested time for a blend of two entries).
    static Match_e lookup(const QVector<double>& times, double time, bool exact, int& first, int& second,
                          double& weight, double& foundTime);
    // Inserts a time at its sorted place; gives the insert position and, in replaced, the position
    // (after insertion) of the neighbour with the same time, or -1.
    static int insert(QVector<double>& times, double time, int& replaced);
    // Widens a (minimum, maximum) range by a time; -1 bounds mean empty.
    static void widen(double& minimum, double& maximum, double time);
    // (minimum, maximum) over the times that are not -1; (-1, -1) when none.
    static void range(const QVector<double>& times, double& minimum, double& maximum);
    // Folds the time one of several records found (-1: none; foundSame false: its own parts
    // disagree) into the time they find together: the first found, with same true while all agree,
    // else the first that differs, with same false. True once they disagree (the fold is decided).
    static bool foldTime(double found, bool foundSame, double& result, bool& same);
};
