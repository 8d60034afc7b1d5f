#pragma once

#include <QVector>

class ISelectable;

// The object a post-processing dock edits, by ids only, and the one it last
// opened per (view, simulation) pair. The object is looked up afresh on every
// use, so a deleted object is never touched.
class CDockObjectMemory
{
public:
    // Forgets every pair and the current object.
    void clear();
    // Makes the object current and remembers it for its pair, replacing an earlier one.
    void open(qint64 viewId, qint64 simulationId, qint64 selectableId);
    // Whether the object is the current one.
    bool isCurrent(qint64 viewId, qint64 simulationId, qint64 selectableId) const;
    // Makes the object remembered for the pair current; none (all -1) when the pair is unknown.
    void switchTo(qint64 viewId, qint64 simulationId);
    // Forgets the current pair's object; the view stays, the simulation and the object become -1.
    void close();
    // Forgets the pair when it remembers that object; true when the object was current (then none is).
    bool forget(qint64 viewId, qint64 simulationId, qint64 selectableId);
    // The object remembered for the pair, -1 for none.
    qint64 stored(qint64 viewId, qint64 simulationId) const;

    // The current object as registered now, null when there is none.
    ISelectable* current() const;
    qint64 viewId() const { return m_nViewId; }
    qint64 simulationId() const { return m_nSimulationId; }
    qint64 selectableId() const { return m_nSelectableId; }

private:
    struct SEntry
    {
        qint64 viewId;
        qint64 simulationId;
        qint64 selectableId;
    };
    int indexOf(qint64 viewId, qint64 simulationId) const;

    QVector<SEntry> m_Entries;
    qint64 m_nViewId = -1;
    qint64 m_nSimulationId = -1;
    qint64 m_nSelectableId = -1;
};
