/*
 * Swaps the stock tab bar for a CTabBar and forwards simulation ids to it.
 */
#include "ui/widgets/CTabWidget.h"

#include "ui/widgets/CTabBar.h"

CTabWidget::CTabWidget(QWidget* parent) : QTabWidget(parent), m_pTabBar(new CTabBar)
{
    setTabBar(m_pTabBar);
}

void CTabWidget::setSimulationIdList(const QVector<qint64>& ids)
{
    m_pTabBar->setSimulationIdList(ids);
}
