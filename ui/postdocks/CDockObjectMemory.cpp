/*
 * Keeps one selectable id per (view, simulation) pair, beside three ids that name the current
 * object. open writes both, and switchTo copies a remembered id into the current ones. close and
 * forget take entries out, so a later switchTo to that pair finds nothing until open is called
 * again.
 */
#include "ui/postdocks/CDockObjectMemory.h"

#include "framework/CSelectableManager.h"

void CDockObjectMemory::clear()
{
    m_Entries.clear();
    m_nViewId = m_nSimulationId = m_nSelectableId = -1;
}

int CDockObjectMemory::indexOf(qint64 viewId, qint64 simulationId) const
{
    // open replaces the entry of a known pair, so the first match is the only one.
    for (int i = 0; i < m_Entries.size(); ++i)
        if (m_Entries.at(i).viewId == viewId && m_Entries.at(i).simulationId == simulationId)
            return i;
    return -1;
}

void CDockObjectMemory::open(qint64 viewId, qint64 simulationId, qint64 selectableId)
{
    const int index = indexOf(viewId, simulationId);
    if (index >= 0)
        m_Entries[index].selectableId = selectableId;
    else
        m_Entries.append({viewId, simulationId, selectableId});
    m_nViewId = viewId;
    m_nSimulationId = simulationId;
    m_nSelectableId = selectableId;
}

bool CDockObjectMemory::isCurrent(qint64 viewId, qint64 simulationId, qint64 selectableId) const
{
    return m_nViewId == viewId && m_nSimulationId == simulationId && m_nSelectableId == selectableId;
}

void CDockObjectMemory::switchTo(qint64 viewId, qint64 simulationId)
{
    const int index = indexOf(viewId, simulationId);
    if (index < 0) {
        m_nViewId = m_nSimulationId = m_nSelectableId = -1;
        return;
    }
    m_nViewId = viewId;
    m_nSimulationId = simulationId;
    m_nSelectableId = m_Entries.at(index).selectableId;
}

void CDockObjectMemory::close()
{
    const int index = indexOf(m_nViewId, m_nSimulationId);
    if (index >= 0)
        m_Entries.remove(index);
    m_nSimulationId = m_nSelectableId = -1;
}

bool CDockObjectMemory::forget(qint64 viewId, qint64 simulationId, qint64 selectableId)
{
    const int index = indexOf(viewId, simulationId);
    if (index < 0 || m_Entries.at(index).selectableId != selectableId)
        return false;
    m_Entries.remove(index);
    // The entry is gone either way; the result only tells whether the current object went. If pair
    // (1, 2) remembers 5 while (3, 2) is current, forget(1, 2, 5) removes the entry and returns
    // false.
    if (!isCurrent(viewId, simulationId, selectableId))
        return false;
    m_nViewId = m_nSimulationId = m_nSelectableId = -1;
    return true;
}

qint64 CDockObjectMemory::stored(qint64 viewId, qint64 simulationId) const
{
    const int index = indexOf(viewId, simulationId);
    return index < 0 ? -1 : m_Entries.at(index).selectableId;
}

ISelectable* CDockObjectMemory::current() const
{
    // One -1 is enough for none, as close leaves the view id set.
    if (m_nViewId == -1 || m_nSimulationId == -1 || m_nSelectableId == -1)
        return nullptr;
    return SelectableManager()->getSelectable(m_nViewId, m_nSimulationId, m_nSelectableId);
}
