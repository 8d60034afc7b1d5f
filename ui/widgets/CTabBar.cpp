/*
 * Ties tabs to simulations by position: entry i of the id list belongs to tab i, so the list must
 * be set anew when tabs are added, removed or moved.
 */
#include "ui/widgets/CTabBar.h"

#include "framework/CSimulationManager.h"
#include "framework/IPrompt.h"
#include "framework/ISimulation.h"

#include <QMouseEvent>

CTabBar::CTabBar(QWidget* parent) : QTabBar(parent) {}

void CTabBar::setSimulationIdList(const QVector<qint64>& ids)
{
    m_nSimulationIdList = ids;
}

void CTabBar::setSimulationName(qint64 simulationId, const QString& name)
{
    for (int i = 0; i < m_nSimulationIdList.size(); ++i)
    {
        // The loop runs on after a match, as several tabs may carry one simulation.
        if (m_nSimulationIdList.at(i) == simulationId)
            setTabText(i, name);
    }
}

void CTabBar::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
    {
        QTabBar::mouseDoubleClickEvent(event);
        return;
    }
    const int index = currentIndex();
    const qint64 simulationId = index >= 0 && index < m_nSimulationIdList.size() ? m_nSimulationIdList.at(index) : -1;
    ISimulation* simulation = SimulationManager()->getSimulation(simulationId);
    if (!simulation)
        return;
    QString name;
    // A cancelled prompt or an empty name changes nothing; the tab text is not set here.
    if (Prompt().text(this, "Rename Simulation", "Name", tabText(index), &name) && !name.isEmpty())
        simulation->setName(name);
}
