#pragma once

#include <QTabBar>
#include <QVector>

// The tab bar of the simulation tabs: records the simulation of each tab,
// renames a simulation on a left double click of its tab and relabels the
// tabs of a simulation whose name changed.
class CTabBar : public QTabBar
{
public:
    explicit CTabBar(QWidget* parent = nullptr);

    // Replaces the simulation ids of the tabs, entry i for tab i.
    void setSimulationIdList(const QVector<qint64>& ids);
    const QVector<qint64>& getSimulationIdList() const { return m_nSimulationIdList; }
    // Gives every tab of the simulation the name as its text.
    void setSimulationName(qint64 simulationId, const QString& name);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QVector<qint64> m_nSimulationIdList;
};
