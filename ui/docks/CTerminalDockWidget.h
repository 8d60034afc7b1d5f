#pragma once

#include "ui/docks/CDockWidget.h"

namespace Ui
{
class CTerminalDockWidget;
}

// Shows the solver output of one simulation, line by line, at the bottom of
// the main window. The lines come from the simulation registry; each change
// appends only the lines not shown yet, and a shorter list (a new run) starts
// the box over. The dock stays open when the window hides its docks.
class CTerminalDockWidget : public CDockWidget
{
    Q_OBJECT

public:
    explicit CTerminalDockWidget(QWidget* parent = nullptr);
    ~CTerminalDockWidget() override;

    // Does nothing: the terminal stays open.
    void hideDock() override;
    // Shows the output of the simulation; the view is not used.
    void setViewSimulationId(qint64 viewId, qint64 simulationId) override;

    // Chooses the simulation whose output is shown; the same id again keeps the box.
    void setSimulationId(qint64 simulationId);
    qint64 getSimulationId() const { return m_nSimulationId; }
    void showTerminal();
    // Refills the box from the registry.
    void updateData();
    void clearData();
    // Forgets the simulation, empties the box and listens to the registry again.
    void initializeData();

public slots:
    void SlotSimulationProcessDataChanged(qint64 nSimulationId);

private:
    // Appends the lines from the shown count on, with the box's updates off.
    void appendLines(const QStringList& lines);

    Ui::CTerminalDockWidget* m_pUi;
    qint64 m_nSimulationId = -1;
    qint64 m_nLineCount = 0;
};
