#pragma once

#include "framework/ISelectable.h"

#include <QVector>

// What a dock's kind of object the selection of the active view holds: the
// simulation of the selection and its objects of that kind, each once, in
// selection order. An open dock follows a single one and marks its title
// while it edits others.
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
        for (const ISelectable* selectable : selection) {
            Object object;
            if (selectable && objectOf(selectable, &object) && !m_Objects.contains(object))
                m_Objects.append(object);
        }
    }

    qint64 getSimulationId() const { return m_nSimulationId; }
    const QVector<Object>& getObjects() const { return m_Objects; }
    bool isSingle() const { return m_Objects.size() == 1; }

    // Whether objects of the kind are selected while a dock edits others in the simulation.
    bool differFrom(qint64 simulationId, const QVector<Object>& edited) const
    {
        if (m_Objects.isEmpty() || edited.isEmpty())
            return false;
        if (simulationId != m_nSimulationId || edited.size() != m_Objects.size())
            return true;
        for (const Object& object : edited)
            if (!m_Objects.contains(object))
                return true;
        return false;
    }

private:
    qint64 m_nSimulationId = -1;
    QVector<Object> m_Objects;
};
