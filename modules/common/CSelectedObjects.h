#pragma once

#include "framework/ISelectable.h"

#include <QSet>
#include <QVector>

// What a dock's kind of object the selection of the active view holds: the
// simulation of the selection and its objects of that kind, each once, in
// selection order, and whether the selection holds nothing else. An open dock
// follows a single one (or, where it edits several at once, a selection of
// its kind alone) and marks its title while it edits others. Objects are
// found by hash (qHash of the object), so a selection of thousands costs a
// pass over it.
template <typename Object>
class CSelectedObjects
{
public:
    // Takes a selection; objectOf(selectable, &object) gives the object of a selectable of the
    // dock's kind and is false for any other.
    template <typename ObjectOf>
    void take(const QVector<ISelectable*>& selection, ObjectOf objectOf)
    {
        m_nSimulationId = selection.isEmpty() || !selection.first() ? -1 : selection.first()->getSimulationId();
        m_Objects.clear();
        m_Set.clear();
        m_bOnlyOfKind = true;
        for (const ISelectable* selectable : selection) {
            Object object;
            if (!selectable || !objectOf(selectable, &object)) {
                m_bOnlyOfKind = false;
                continue;
            }
            if (!m_Set.contains(object)) {
                m_Set.insert(object);
                m_Objects.append(object);
            }
        }
    }

    qint64 getSimulationId() const { return m_nSimulationId; }
    const QVector<Object>& getObjects() const { return m_Objects; }
    bool isSingle() const { return m_Objects.size() == 1; }
    // Whether the selection holds objects of the kind and nothing else.
    bool isOnlyOfKind() const { return m_bOnlyOfKind && !m_Objects.isEmpty(); }

    // Whether objects of the kind are selected while a dock edits others in the simulation.
    bool differFrom(qint64 simulationId, const QVector<Object>& edited) const
    {
        if (m_Objects.isEmpty() || edited.isEmpty())
            return false;
        if (simulationId != m_nSimulationId || edited.size() != m_Objects.size())
            return true;
        for (const Object& object : edited)
            if (!m_Set.contains(object))
                return true;
        return false;
    }

private:
    qint64 m_nSimulationId = -1;
    QVector<Object> m_Objects;
    QSet<Object> m_Set;
    bool m_bOnlyOfKind = false;
};
