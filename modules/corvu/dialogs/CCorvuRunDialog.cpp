/*
 * Connects the widgets of the run form to CRunDialogSteps, which holds the behaviour: the slots
 * pass their event on to m_Steps and keep no state here.
 */
#include "modules/corvu/dialogs/CCorvuRunDialog.h"
#include "ui_CCorvuRunDialog.h"

#include "framework/ModuleType.h"
#include "framework/TavloResources.h"

// The order matters: resources are initialised before the form is created, and setupUi creates the
// widgets before runDialogForm reads them. This needs ui declared ahead of m_Steps in the class.
CCorvuRunDialog::CCorvuRunDialog(QWidget* parent)
    : QDialog(parent),
      ui((initTavloResources(), new Ui::CCorvuRunDialog)),
      m_Steps(this, (ui->setupUi(this), runDialogForm(*ui)), ModuleTypeCorvu, tr("Select Corvu Solver Path"))
{
}

// The form goes before m_Steps, whose destructor therefore must not touch the widgets.
CCorvuRunDialog::~CCorvuRunDialog()
{
    delete ui;
}

void CCorvuRunDialog::setSimulationId(qint64 simulationId)
{
    m_Steps.setSimulationId(simulationId);
}

void CCorvuRunDialog::updateGridTable()
{
    m_Steps.updateGridTable();
}

void CCorvuRunDialog::reject()
{
    // A true result keeps the dialog open.
    if (!m_Steps.cancel())
        QDialog::reject();
}

// setupUi connects these slots by their names, so renaming a widget or a slot cuts the connection
// without a compile error.
void CCorvuRunDialog::on_m_pParallelMethodCB_currentIndexChanged(int index)
{
    m_Steps.parallelMethodChanged(index);
}

void CCorvuRunDialog::on_m_pProcessCountE_valueChanged(int value)
{
    m_Steps.processCountChanged(value);
}

void CCorvuRunDialog::on_m_pThreadE_valueChanged(int value)
{
    m_Steps.threadChanged(value);
}

void CCorvuRunDialog::on_m_pPerformanceBalanceCB_currentIndexChanged(int index)
{
    m_Steps.performanceBalanceChanged(index);
}

void CCorvuRunDialog::on_m_pServerCB_currentIndexChanged(int index)
{
    m_Steps.serverChanged(index);
}

void CCorvuRunDialog::on_m_pServerB_clicked()
{
    m_Steps.chooseServers();
}

void CCorvuRunDialog::on_m_pWorkingDirectoryE_editingFinished()
{
    m_Steps.workingDirectoryEdited();
}

void CCorvuRunDialog::on_m_pWorkingDirectoryB_clicked()
{
    m_Steps.chooseWorkingDirectory();
}

void CCorvuRunDialog::on_m_pSolverPathE_editingFinished()
{
    m_Steps.solverPathEdited();
}

void CCorvuRunDialog::on_m_pSolverPathB_clicked()
{
    m_Steps.chooseSolverPath();
}

void CCorvuRunDialog::on_m_pStartB_clicked()
{
    m_Steps.start();
}

void CCorvuRunDialog::on_m_pCancelB_clicked()
{
    reject();
}

void CCorvuRunDialog::SlotCustomPushButtonClicked(QPoint cell, qint64)
{
    m_Steps.gridButtonClicked(cell);
}
