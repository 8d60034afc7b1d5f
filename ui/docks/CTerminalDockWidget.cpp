/*
 * Keeps a text box in step with one simulation's output by counting the lines already shown. A
 * change signal for the chosen id fetches the whole list and appends what lies past the count;
 * choosing another id empties the box and fills it again. The box and the count must change
 * together, so clearing resets both.
 */
#include "ui/docks/CTerminalDockWidget.h"

#include "ui_CTerminalDockWidget.h"

#include "framework/CPreferences.h"
#include "framework/CSimulationManager.h"

#include <QFontDatabase>

CTerminalDockWidget::CTerminalDockWidget(QWidget* parent) : CDockWidget(parent), m_pUi(new Ui::CTerminalDockWidget)
{
    m_pUi->setupUi(this);
    Preferences()->updateFont(static_cast<QWidget*>(this), false);
    m_pUi->m_pTextBox->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    initializeData();
}

CTerminalDockWidget::~CTerminalDockWidget()
{
    delete m_pUi;
}

void CTerminalDockWidget::initializeData()
{
    m_nSimulationId = -1;
    setDockArea(Qt::BottomDockWidgetArea);
    clearData();
    // This method can run again after construction; the unique connection keeps one change from
    // calling the slot several times.
    connect(SimulationManager(), &CSimulationManager::SignalSimulationProcessDataChanged, this,
            &CTerminalDockWidget::SlotSimulationProcessDataChanged, Qt::UniqueConnection);
}

void CTerminalDockWidget::hideDock() {}

void CTerminalDockWidget::setViewSimulationId(qint64, qint64 simulationId)
{
    setSimulationId(simulationId);
}

void CTerminalDockWidget::setSimulationId(qint64 simulationId)
{
    if (simulationId == m_nSimulationId)
        return;
    m_nSimulationId = simulationId;
    updateData();
}

void CTerminalDockWidget::showTerminal()
{
    show();
}

void CTerminalDockWidget::clearData()
{
    m_pUi->m_pTextBox->clear();
    m_nLineCount = 0;
}

void CTerminalDockWidget::updateData()
{
    clearData();
    appendLines(SimulationManager()->getSimulationProcessOutput(m_nSimulationId));
}

void CTerminalDockWidget::SlotSimulationProcessDataChanged(qint64 nSimulationId)
{
    if (nSimulationId != m_nSimulationId)
        return;
    const QStringList lines = SimulationManager()->getSimulationProcessOutput(nSimulationId);
    // With 10 lines shown and a list of 4, the count returns to 0 and all 4 are appended;
    // otherwise appendLines would see nothing new.
    if (lines.size() < m_nLineCount)
        clearData();
    appendLines(lines);
}

void CTerminalDockWidget::appendLines(const QStringList& lines)
{
    if (m_nLineCount >= lines.size())
        return;
    QPlainTextEdit* box = m_pUi->m_pTextBox;
    box->setUpdatesEnabled(false);
    for (qint64 i = m_nLineCount; i < lines.size(); ++i)
        box->appendPlainText(lines.at(int(i)));
    // Set only after the loop, which starts at the old count.
    m_nLineCount = lines.size();
    box->setUpdatesEnabled(true);
}
