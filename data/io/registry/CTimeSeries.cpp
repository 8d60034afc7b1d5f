/*
 * Bisects sorted time lists to place a time or find the entries around it. The lookup and the
 * insertion each rest on one of the two searches, while the range and fold helpers build their
 * result up over repeated calls, with -1 standing for nothing yet.
 */
#include "data/io/registry/CTimeSeries.h"

int CTimeSeries::searchInsertIndex(const QVector<double>& times, double time, int lo, int hi)
{
    while (true) {
        if (lo > hi)
            return lo;
        if (time <= times[lo])
            return lo;
        if (time >= times[hi])
            return hi + 1;
        // With two neighbours left, mid would equal lo and the loop would never end.
        if (hi == lo + 1)
            return hi;
        const int mid = (lo + hi) / 2;
        if (time <= times[mid])
            hi = mid;
        else
            lo = mid;
    }
}

int CTimeSeries::searchTimeIndex(const QVector<double>& times, double time, int lo, int hi)
{
    while (true) {
        if (lo > hi)
            return -1;
        if (time <= times[lo])
            return lo;
        if (time >= times[hi] || hi == lo + 1)
            return hi;
        const int mid = (lo + hi) / 2;
        if (times[mid] > time)
            hi = mid;
        else
            lo = mid;
    }
}

CTimeSeries::Match_e CTimeSeries::lookup(const QVector<double>& times, double time, bool exact, int& first,
                                         int& second, double& weight, double& foundTime)
{
    const int count = times.size();
    weight = 1.0;
    if (count == 0)
        return None;
    // Comes before the exact test, so a lone entry answers any time, even in exact mode; foundTime
    // tells the caller which time it got.
    if (time == -1.0 || count == 1) {
        first = second = 0;
        foundTime = times[0];
        return Entry;
    }
    if (exact) {
        for (double candidate : {time, -1.0}) {
            const int i = searchTimeIndex(times, candidate, 0, count - 1);
            if (i != -1 && times[i] == candidate) {
                first = second = i;
                foundTime = candidate;
                return Entry;
            }
        }
        return None;
    }
    const int low = times[0] == -1.0 ? 1 : 0;
    const int high = count - 1;
    const int i = searchTimeIndex(times, time, low, high);
    if (i < 0)
        return None;
    int lo = i - 1;
    if (i == low)
        lo = i;
    else if (i == high && time >= times[high])
        lo = high;
    // Equal times would make the division below divide by zero.
    if (lo == i || times[lo] == times[i]) {
        first = second = lo;
        foundTime = times[lo];
        return Blend;
    }
    foundTime = time;
    // For times 0, 10, 20 and time 12, lo is 1 and i is 2, so the weight is 1 - 2/10 = 0.8 for the
    // entry at 10.
    weight = 1.0 - (time - times[lo]) / (times[i] - times[lo]);
    first = lo;
    second = weight == 1.0 ? lo : i;
    return Blend;
}

int CTimeSeries::insert(QVector<double>& times, double time, int& replaced)
{
    const int p = searchInsertIndex(times, time, 0, times.size() - 1);
    times.insert(p, time);
    replaced = -1;
    // An equal time can end up on either side: inserting 2 into 1, 2, 3 gives position 2 and
    // replaced 1. The old entry stays in the list.
    if (p > 0 && times[p - 1] == time)
        replaced = p - 1;
    if (p + 1 < times.size() && times[p + 1] == time)
        replaced = p + 1;
    return p;
}

void CTimeSeries::widen(double& minimum, double& maximum, double time)
{
    if (time == -1.0)
        return;
    minimum = (minimum != -1.0 && minimum < time) ? minimum : time;
    maximum = (time > maximum || maximum == -1.0) ? time : maximum;
}

void CTimeSeries::range(const QVector<double>& times, double& minimum, double& maximum)
{
    minimum = -1.0;
    maximum = -1.0;
    for (double t : times)
        widen(minimum, maximum, t);
}

// Start with result -1 and same true, and stop at true, since a later call could overwrite the
// result. Finding 5, 5, 7 ends with 7 and same false.
bool CTimeSeries::foldTime(double found, bool foundSame, double& result, bool& same)
{
    if (found == -1.0)
        return false;
    if (result == -1.0 && foundSame) {
        result = found;
        return false;
    }
    if (foundSame && found == result)
        return false;
    result = found;
    same = false;
    return true;
}
