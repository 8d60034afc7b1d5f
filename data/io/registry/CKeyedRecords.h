#pragma once

#include "data/io/registry/CTimeSeries.h"

#include <QHash>
#include <QVector>

#include <algorithm>
#include <utility>

// Records kept by id in the order their ids came (the simulations of a
// registry, the items of a simulation, the variables of an item), with the
// walks the grid and solution records share. In a walk, id -1 stands for
// every record. An id has one record, found by the number it was given when it
// came: numbers only grow along the records, so a removal renumbers nothing.
template <typename Record>
class CKeyedRecords
{
public:
    // Position of the id's record, -1 when absent.
    int indexOf(qint64 id) const
    {
        compact();
        return rawIndexOf(id);
    }
    // The id's record, or null.
    Record* find(qint64 id)
    {
        const int index = rawIndexOf(id);
        return index < 0 ? nullptr : &m_Records[index];
    }
    const Record* find(qint64 id) const
    {
        const int index = rawIndexOf(id);
        return index < 0 ? nullptr : &m_Records.at(index);
    }
    // The id's record, appended when absent.
    Record& get(qint64 id)
    {
        int index = rawIndexOf(id);
        if (index < 0) {
            // Room of dropped records is given back once they outnumber the kept ones.
            if (m_nDropped > m_Numbers.size())
                compact();
            m_Numbers.insert(id, m_nNext);
            m_Order.append(m_nNext++);
            m_Ids.append(id);
            m_Records.append(Record());
            index = m_Ids.size() - 1;
        }
        return m_Records[index];
    }
    // Drops the record at a position (kept as an empty slot until the records are next walked by
    // position, so that dropping many one by one costs no shifting); the last one gone, the lists
    // give their room back.
    void removeAt(int position)
    {
        m_Numbers.remove(m_Ids.at(position));
        if (m_Numbers.isEmpty()) {
            clear();
            return;
        }
        m_Records[position] = Record();
        ++m_nDropped;
    }
    // Drops every record and gives the lists' room back.
    void clear()
    {
        m_Numbers = QHash<qint64, quint64>();
        m_Order = QVector<quint64>();
        m_Ids = QVector<qint64>();
        m_Records = QVector<Record>();
        m_nDropped = 0;
    }

    int size() const { return m_Numbers.size(); }
    const QVector<qint64>& ids() const
    {
        compact();
        return m_Ids;
    }
    QVector<Record>& records()
    {
        compact();
        return m_Records;
    }
    const QVector<Record>& records() const
    {
        compact();
        return m_Records;
    }

    // The time the records of the id find together for a time: each finds
    // its own with find(record, same), folded as CTimeSeries::foldTime; -1
    // when none answers.
    template <typename Find> double findTime(qint64 id, bool& same, Find find) const
    {
        same = true;
        double result = -1.0;
        if (id == -1)
            compact();
        const int only = id == -1 ? -1 : rawIndexOf(id);
        if (id != -1 && only < 0)
            return result;
        const int first = id == -1 ? 0 : only;
        const int end = id == -1 ? m_Records.size() : only + 1;
        for (int i = first; i < end; ++i) {
            bool recordSame = true;
            const double found = find(m_Records.at(i), recordSame);
            if (CTimeSeries::foldTime(found, recordSame, result, same))
                break;
        }
        return result;
    }

    // Takes entries out of the records of the id, last record first:
    // take(record) gives the ids it took; a record that keep(record) no
    // longer accepts is dropped. Gives every id taken.
    template <typename Take, typename Keep> QVector<qint64> takeFrom(qint64 id, Take take, Keep keep)
    {
        QVector<qint64> taken;
        if (id == -1)
            compact();
        const int only = id == -1 ? -1 : rawIndexOf(id);
        if (id != -1 && only < 0)
            return taken;
        const int last = id == -1 ? m_Records.size() - 1 : only;
        const int first = id == -1 ? 0 : only;
        for (int i = last; i >= first; --i) {
            taken += take(m_Records[i]);
            if (!keep(m_Records.at(i)))
                removeAt(i);
        }
        return taken;
    }

    // Takes an entry out of the first record, in order, whose take(record)
    // succeeds, and drops that record when keep(record) no longer accepts
    // it; false when no record took it.
    template <typename Take, typename Keep> bool takeFirst(Take take, Keep keep)
    {
        compact();
        for (int i = 0; i < m_Records.size(); ++i) {
            if (!take(m_Records[i]))
                continue;
            if (!keep(m_Records.at(i)))
                removeAt(i);
            return true;
        }
        return false;
    }

private:
    // Position of the id's record among the slots, dropped ones included.
    int rawIndexOf(qint64 id) const
    {
        const auto number = m_Numbers.constFind(id);
        if (number == m_Numbers.constEnd())
            return -1;
        const auto at = std::lower_bound(m_Order.constBegin(), m_Order.constEnd(), number.value());
        return at == m_Order.constEnd() || *at != number.value() ? -1 : int(at - m_Order.constBegin());
    }
    // Closes the slots of dropped records, keeping the order of the others. A slot is kept while
    // its id still has its number (an id dropped and given again has a later one).
    void compact() const
    {
        if (m_nDropped == 0)
            return;
        int to = 0;
        for (int from = 0; from < m_Ids.size(); ++from) {
            const auto number = m_Numbers.constFind(m_Ids.at(from));
            if (number == m_Numbers.constEnd() || number.value() != m_Order.at(from))
                continue;
            if (to != from) {
                m_Order[to] = m_Order.at(from);
                m_Ids[to] = m_Ids.at(from);
                m_Records[to] = std::move(m_Records[from]);
            }
            ++to;
        }
        m_Order.resize(to);
        m_Ids.resize(to);
        m_Records.resize(to);
        m_nDropped = 0;
    }

    // The number each id was given, and the numbers in the slots' order (ascending). Slots of
    // dropped records stay in the lists (empty records) until compact() closes them; those
    // lists change in const calls too, so the registries guard every call with their lock.
    QHash<qint64, quint64> m_Numbers;
    mutable QVector<quint64> m_Order;
    quint64 m_nNext = 0;
    mutable QVector<qint64> m_Ids;
    mutable QVector<Record> m_Records;
    mutable int m_nDropped = 0;
};
