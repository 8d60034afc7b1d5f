#pragma once

#include <QTabWidget>
#include <QVector>

class CTabBar;

// The simulation tabs of the items dock, one per simulation of the active view.
class CTabWidget : public QTabWidget
{
public:
    // Installs a CTabBar.
    explicit CTabWidget(QWidget* parent = nullptr);

    // Tells the tab bar the simulation id of each tab.
    void setSimulationIdList(const QVector<qint64>& ids);
    CTabBar* getTabBar() const { return m_pTabBar; }

private:
    CTabBar* m_pTabBar;
};
