/*
 * Forwards the events of a run dialog's widgets to the step object m_Steps, which does the work
 * behind them; the dialog itself keeps no run logic. A caller passes a simulation id through
 * setSimulationId, after which edits, path choices and the start button each reach m_Steps by one
 * call.
 */
#include "modules/pelmo/dialogs/CPelmoRunDialog.h"
#include "ui_CPelmoRunDialog.h"

#include "framework/ModuleType.h"
#include "framework/TavloResources.h"

// The comma expressions fix the order: resources are initialised before the form exists, and
// setupUi fills the widget pointers before runDialogForm reads them. This relies on ui being
// declared ahead of m_Steps.
CPelmoRunDialog::CPelmoRunDialog(QWidget* parent)
    : QDialog(parent),
      ui((initTavloResources(), new Ui::CPelmoRunDialog)),
      m_Steps(this, (ui->setupUi(this), runDialogForm(*ui)), ModuleTypePelmo, tr("Select Pelmo Solver Path"))
{
}

CPelmoRunDialog::~CPelmoRunDialog()
{
    delete ui;
}

void CPelmoRunDialog::setSimulationId(qint64 simulationId)
{
    m_Steps.setSimulationId(simulationId);
}

void CPelmoRunDialog::updateGridTable()
{
    m_Steps.updateGridTable();
}

// The dialog closes only when cancel() returns false. The Cancel button and the Escape key both
// arrive here.
void CPelmoRunDialog::reject()
{
    if (!m_Steps.cancel())
        QDialog::reject();
}

void CPelmoRunDialog::on_m_pParallelMethodCB_currentIndexChanged(int index)
{
    m_Steps.parallelMethodChanged(index);
}

void CPelmoRunDialog::on_m_pProcessCountE_valueChanged(int value)
{
    m_Steps.processCountChanged(value);
}

void CPelmoRunDialog::on_m_pThreadE_valueChanged(int value)
{
    m_Steps.threadChanged(value);
}

void CPelmoRunDialog::on_m_pPerformanceBalanceCB_currentIndexChanged(int index)
{
    m_Steps.performanceBalanceChanged(index);
}

void CPelmoRunDialog::on_m_pServerCB_currentIndexChanged(int index)
{
    m_Steps.serverChanged(index);
}

void CPelmoRunDialog::on_m_pServerB_clicked()
{
    m_Steps.chooseServers();
}

void CPelmoRunDialog::on_m_pWorkingDirectoryE_editingFinished()
{
    m_Steps.workingDirectoryEdited();
}

void CPelmoRunDialog::on_m_pWorkingDirectoryB_clicked()
{
    m_Steps.chooseWorkingDirectory();
}

void CPelmoRunDialog::on_m_pSolverPathE_editingFinished()
{
    m_Steps.solverPathEdited();
}

void CPelmoRunDialog::on_m_pSolverPathB_clicked()
{
    m_Steps.chooseSolverPath();
}

void CPelmoRunDialog::on_m_pStartB_clicked()
{
    m_Steps.start();
}

void CPelmoRunDialog::on_m_pCancelB_clicked()
{
    reject();
}

void CPelmoRunDialog::SlotCustomPushButtonClicked(QPoint cell, qint64)
{
    m_Steps.gridButtonClicked(cell);
}
