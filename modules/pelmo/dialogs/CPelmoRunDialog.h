#pragma once

#include <QDialog>

namespace Ui
{
class CPelmoRunDialog;
}

// The modal "Start Run" dialog of a Pelmo simulation: shows the run settings the
// simulation keeps ("Run.ProcessCount", "Run.WorkingDirectory", "Run.SolverPath"),
// writes every change straight back, and on Start checks them, asks whether to
// continue when the working directory's "save" folder holds results of the first
// block, records that choice and accepts. It starts nothing itself.
class CPelmoRunDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CPelmoRunDialog(QWidget* parent = nullptr);
    ~CPelmoRunDialog() override;

    // Binds the dialog to a simulation and fills the widgets; rejects for an unknown id.
    void setSimulationId(qint64 simulationId);

private slots:
    void on_m_pProcessCountE_valueChanged(int value);
    void on_m_pWorkingDirectoryE_editingFinished();
    void on_m_pSolverPathE_editingFinished();
    void on_m_pStartB_clicked();
    void on_m_pCancelB_clicked();

private:
    Ui::CPelmoRunDialog* ui;
    qint64 m_nSimulationId = -1;
    bool m_bFilling = false;
};
