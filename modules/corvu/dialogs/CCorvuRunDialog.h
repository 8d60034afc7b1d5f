#pragma once

#include "modules/common/RunDialogSteps.h"

#include <QDialog>
#include <QPoint>

namespace Ui
{
class CCorvuRunDialog;
}

// The modal "Start Run" dialog of a Corvu simulation: local or remote run,
// parallel settings, working directory, solver and, for a remote run, the
// blocks' grid files on the remote computer. Every change is written straight
// into the simulation (no undo step, kept on Cancel); Start checks the
// settings, asks whether to continue from saved results, records that choice
// and accepts. It starts nothing itself.
class CCorvuRunDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CCorvuRunDialog(QWidget* parent = nullptr);
    ~CCorvuRunDialog() override;

    // Binds the dialog to a simulation and shows its settings without writing; rejects for an unknown id.
    void setSimulationId(qint64 simulationId);
    // Rebuilds the grid table from the simulation's blocks.
    void updateGridTable();

public slots:
    // While a remote operation is waited for, cancels it first: the dialog closes once it returned.
    void reject() override;

private slots:
    void on_m_pParallelMethodCB_currentIndexChanged(int index);
    void on_m_pProcessCountE_valueChanged(int value);
    void on_m_pThreadE_valueChanged(int value);
    void on_m_pPerformanceBalanceCB_currentIndexChanged(int index);
    void on_m_pServerCB_currentIndexChanged(int index);
    void on_m_pServerB_clicked();
    void on_m_pWorkingDirectoryE_editingFinished();
    void on_m_pWorkingDirectoryB_clicked();
    void on_m_pSolverPathE_editingFinished();
    void on_m_pSolverPathB_clicked();
    void on_m_pStartB_clicked();
    void on_m_pCancelB_clicked();
    void SlotCustomPushButtonClicked(QPoint cell, qint64 button);

private:
    Ui::CCorvuRunDialog* ui;
    CRunDialogSteps m_Steps;
};
