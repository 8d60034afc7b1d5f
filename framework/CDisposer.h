#pragma once

#include <QVector>

class IDisposable;

// Collects the grids and solutions a scope obtains and gives them all back
// when the scope ends (or earlier with disposeSelf()).
class CDisposer
{
public:
    CDisposer() = default;
    ~CDisposer();
    CDisposer(const CDisposer&) = delete;
    CDisposer& operator=(const CDisposer&) = delete;

    // Appends an object to give back later; null is allowed and skipped.
    void append(IDisposable* object) { m_pList.append(object); }
    // The object appended last (the list must not be empty).
    IDisposable* last() const { return m_pList.last(); }
    // The object at a position.
    IDisposable* at(int index) const { return m_pList.at(index); }
    // Number of objects collected.
    int size() const { return m_pList.size(); }
    // Whether nothing is collected.
    bool isEmpty() const { return m_pList.isEmpty(); }
    // Iteration over the collected objects, in order of appending.
    QVector<IDisposable*>::const_iterator begin() const { return m_pList.cbegin(); }
    QVector<IDisposable*>::const_iterator end() const { return m_pList.cend(); }

    // Gives back everything collected, including what Dispose() calls append
    // meanwhile, and leaves the disposer empty and ready to collect again.
    void disposeSelf();

private:
    QVector<IDisposable*> m_pList;
};
