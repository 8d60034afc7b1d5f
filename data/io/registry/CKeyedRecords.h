#pragma once

#include <QVector>

// Records kept beside the list of their ids, in the same order.

// Position of the id's record, the id appended with a new record when absent.
template <typename T> int recordIndex(QVector<qint64>& ids, QVector<T>& records, qint64 id)
{
    int index = ids.indexOf(id);
    if (index < 0) {
        ids.append(id);
        records.append(T());
        index = ids.size() - 1;
    }
    return index;
}
