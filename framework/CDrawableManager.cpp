#include "framework/CDrawableManager.h"

#include "framework/IDrawable.h"

CDrawableManager* DrawableManager()
{
    static CDrawableManager manager;
    return &manager;
}

int CDrawableManager::viewIndex(qint64 nViewId) const
{
    return m_nViewIdList.indexOf(nViewId);
}

int CDrawableManager::simulationIndex(int view, qint64 nSimulationId) const
{
    return view < 0 ? -1 : m_nViewSimulationIdList.at(view).indexOf(nSimulationId);
}

void CDrawableManager::addDrawable(qint64 nViewId, qint64 nSimulationId, IDrawable* pDrawable)
{
    if (!pDrawable)
        return;
    int view = viewIndex(nViewId);
    if (view < 0) {
        view = m_nViewIdList.size();
        m_nViewIdList.append(nViewId);
        m_pViewDrawableList.append(QVector<IDrawable*>());
        m_nViewSimulationIdList.append(QVector<qint64>());
        m_pSimulationDrawableList.append(QVector<QVector<IDrawable*>>());
        m_nSimulationDrawableIdList.append(QVector<QVector<qint64>>());
    }
    if (!m_pViewDrawableList.at(view).contains(pDrawable))
        m_pViewDrawableList[view].append(pDrawable);
    int simulation = simulationIndex(view, nSimulationId);
    if (simulation < 0) {
        simulation = m_nViewSimulationIdList.at(view).size();
        m_nViewSimulationIdList[view].append(nSimulationId);
        m_pSimulationDrawableList[view].append(QVector<IDrawable*>());
        m_nSimulationDrawableIdList[view].append(QVector<qint64>());
    }
    const qint64 id = pDrawable->getDrawableId();
    m_pSimulationDrawableList[view][simulation].append(pDrawable);
    m_nSimulationDrawableIdList[view][simulation].append(id);
    m_pDrawableList.append(pDrawable);
    m_nDrawableIdList.append(id);
}

void CDrawableManager::removeDrawable(IDrawable* pDrawable)
{
    const int viewCount = m_nViewIdList.size();
    for (int view = 0; view < viewCount; ++view) {
        const int position = m_pViewDrawableList.at(view).indexOf(pDrawable);
        if (position < 0)
            continue;
        m_pViewDrawableList[view].remove(position);
        for (int simulation = m_nViewSimulationIdList.at(view).size() - 1; simulation >= 0; --simulation) {
            QVector<IDrawable*>& drawables = m_pSimulationDrawableList[view][simulation];
            const int at = drawables.indexOf(pDrawable);
            if (at < 0)
                continue;
            drawables.remove(at);
            m_nSimulationDrawableIdList[view][simulation].remove(at);
            if (drawables.isEmpty()) {
                m_nViewSimulationIdList[view].remove(simulation);
                m_pSimulationDrawableList[view].remove(simulation);
                m_nSimulationDrawableIdList[view].remove(simulation);
            }
            break;
        }
    }
    const int position = m_pDrawableList.indexOf(pDrawable);
    if (position >= 0) {
        m_pDrawableList.remove(position);
        m_nDrawableIdList.remove(position);
    }
}

void CDrawableManager::moveDrawable(IDrawable* pDrawable, qint64 nViewId)
{
    if (!pDrawable)
        return;
    removeDrawable(pDrawable);
    pDrawable->setViewId(nViewId);
    addDrawable(nViewId, pDrawable->getSimulationId(), pDrawable);
}

const QVector<IDrawable*>& CDrawableManager::getDrawableItems(qint64 nViewId, qint64 nSimulationId) const
{
    const int view = viewIndex(nViewId);
    if (view < 0)
        return m_pEmptyDrawableList;
    if (nSimulationId == -1)
        return m_pViewDrawableList.at(view);
    const int simulation = simulationIndex(view, nSimulationId);
    return simulation < 0 ? m_pEmptyDrawableList : m_pSimulationDrawableList.at(view).at(simulation);
}

const QVector<qint64>& CDrawableManager::getDrawableItemsId(qint64 nViewId, qint64 nSimulationId) const
{
    if (nSimulationId == -1)
        return m_nEmptyIdList;
    const int view = viewIndex(nViewId);
    const int simulation = simulationIndex(view, nSimulationId);
    return simulation < 0 ? m_nEmptyIdList : m_nSimulationDrawableIdList.at(view).at(simulation);
}

IDrawable* CDrawableManager::getDrawable(qint64 nViewId, qint64 nSimulationId, qint64 nDrawableId) const
{
    if (nSimulationId == -1)
        return nullptr;
    const int view = viewIndex(nViewId);
    const int simulation = simulationIndex(view, nSimulationId);
    if (simulation < 0)
        return nullptr;
    const int at = m_nSimulationDrawableIdList.at(view).at(simulation).indexOf(nDrawableId);
    return at < 0 ? nullptr : m_pSimulationDrawableList.at(view).at(simulation).at(at);
}

IDrawable* CDrawableManager::getDrawable(qint64 nDrawableId) const
{
    const int at = m_nDrawableIdList.indexOf(nDrawableId);
    return at < 0 ? nullptr : m_pDrawableList.at(at);
}

QVector<IDrawable*> CDrawableManager::getVariableDrawables(qint64 nVariableId) const
{
    QVector<IDrawable*> result;
    for (const QVector<IDrawable*>& drawables : m_pViewDrawableList)
        for (IDrawable* drawable : drawables)
            if (drawable->getScalarVariable() == nVariableId || drawable->getVectorVariable() == nVariableId)
                result.append(drawable);
    return result;
}

QVector<IDrawable*> CDrawableManager::getSimulationDrawables(qint64 nSimulationId) const
{
    QVector<IDrawable*> result;
    for (const QVector<IDrawable*>& drawables : m_pViewDrawableList)
        for (IDrawable* drawable : drawables)
            if (drawable->getSimulationId() == nSimulationId)
                result.append(drawable);
    return result;
}

void CDrawableManager::refreshDrawables(qint64 nViewId)
{
    for (int view = 0; view < m_nViewIdList.size(); ++view) {
        if (nViewId != -1 && m_nViewIdList.at(view) != nViewId)
            continue;
        // Copy: a drawable may change the manager while it is marked.
        const QVector<IDrawable*> drawables = m_pViewDrawableList.at(view);
        for (IDrawable* drawable : drawables)
            drawable->setAllOutdated();
    }
}

void CDrawableManager::reset()
{
    m_nViewIdList.clear();
    m_pViewDrawableList.clear();
    m_nViewSimulationIdList.clear();
    m_pSimulationDrawableList.clear();
    m_nSimulationDrawableIdList.clear();
    m_nDrawableIdList.clear();
    m_pDrawableList.clear();
}
