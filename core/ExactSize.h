#pragma once

#include <QVector>

// Gives a list n entries, to be written, in room for about n: a QVector that grows to n takes the
// next power of two of its bytes, up to twice what it holds. Room the list has for a little more is
// kept, so a list refilled about as long is not made anew (its entries then keep their values).
template <typename T> void resizeExactly(QVector<T>& list, int n)
{
    if (list.capacity() < n || list.capacity() > n + n / 4) {
        list = QVector<T>();
        list.reserve(n);
    }
    list.resize(n);
}
