#pragma once

#include "core/DVector3D.h"

#include <QPointF>
#include <QVector>

// What cached surface integrals were computed for: the segment direction, the
// range of plane positions along it, the number of positions and the pivot of
// the moments. Compared exactly.
struct SIntegralKey
{
    DVector3D direction;
    QPointF range{0.0, 0.0};
    qint64 count = 2;
    DVector3D pivot;

    bool operator==(const SIntegralKey& other) const
    {
        return direction == other.direction && range.x() == other.range.x() && range.y() == other.range.y() &&
               count == other.count && pivot == other.pivot;
    }
    bool operator!=(const SIntegralKey& other) const { return !(*this == other); }
};

// The integrals of the filters that evaluate subjects over time, kept per
// subject and time code: entry k of a subject holds its record at cached time
// code k and whether it may be reused. The records depend on the key; a
// different key drops every entry, so slices of other planes are never mixed.
template <class Record> class CIntegralCache
{
public:
    const QVector<qint64>& getSubjectIdList() const { return m_nSubjectIdList; }
    int indexOf(qint64 subjectId) const { return m_nSubjectIdList.indexOf(subjectId); }

    // Appends a subject with no entries; false when it is listed already.
    bool addSubject(qint64 subjectId)
    {
        if (m_nSubjectIdList.contains(subjectId))
            return false;
        m_nSubjectIdList.append(subjectId);
        m_Entries.append(SEntries());
        return true;
    }
    // Drops a subject with its entries; false when it is not listed.
    bool removeSubject(qint64 subjectId)
    {
        const int index = indexOf(subjectId);
        if (index < 0)
            return false;
        m_nSubjectIdList.remove(index);
        m_Entries.remove(index);
        return true;
    }

    const SIntegralKey& getKey() const { return m_Key; }
    // Stores the key; a different one invalidates every entry. Whether it differed.
    bool setKey(const SIntegralKey& key)
    {
        if (key == m_Key)
            return false;
        m_Key = key;
        invalidateAll();
        return true;
    }
    // No entry of the subject is reused any more.
    void invalidate(qint64 subjectId)
    {
        const int index = indexOf(subjectId);
        if (index >= 0)
            m_Entries[index].valid.fill(false);
    }
    void invalidateAll()
    {
        for (SEntries& entries : m_Entries)
            entries.valid.fill(false);
    }

    // Makes the subject's entries those of the time codes, in their order:
    // a valid entry of an equal time code is reused, any other is computed by
    // compute(timeCode). Entries of other time codes are dropped.
    template <class Compute> void update(int subjectIndex, const QVector<double>& timeCodes, Compute compute)
    {
        SEntries& entries = m_Entries[subjectIndex];
        SEntries next;
        next.times = timeCodes;
        next.valid = QVector<bool>(timeCodes.size(), true);
        next.records.reserve(timeCodes.size());
        for (double timeCode : timeCodes) {
            const int k = entries.times.indexOf(timeCode);
            if (k >= 0 && k < entries.valid.size() && entries.valid.at(k) && k < entries.records.size())
                next.records.append(entries.records.at(k));
            else
                next.records.append(compute(timeCode));
        }
        entries = next;
    }

    // Record t of subject j; null outside the entries.
    const Record* getRecord(int subjectIndex, int timeIndex) const
    {
        if (subjectIndex < 0 || subjectIndex >= m_Entries.size())
            return nullptr;
        const QVector<Record>& records = m_Entries.at(subjectIndex).records;
        return timeIndex >= 0 && timeIndex < records.size() ? &records.at(timeIndex) : nullptr;
    }
    // The time codes of a subject's entries.
    QVector<double> getTimeCodeList(int subjectIndex) const
    {
        return subjectIndex >= 0 && subjectIndex < m_Entries.size() ? m_Entries.at(subjectIndex).times
                                                                    : QVector<double>();
    }

private:
    struct SEntries
    {
        QVector<double> times;
        QVector<bool> valid;
        QVector<Record> records;
    };

    QVector<qint64> m_nSubjectIdList;
    QVector<SEntries> m_Entries;
    SIntegralKey m_Key;
};
