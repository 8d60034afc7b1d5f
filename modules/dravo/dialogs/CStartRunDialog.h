#pragma once

#include <QDialog>

namespace Ui
{
class CStartRunDialog;
}

// Edits the run settings of a Dravo simulation before a run and asks whether
// the run continues from existing restart files. Accepted only by Start, with
// the settings stored in the simulation; it never starts the solver itself.
class CStartRunDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CStartRunDialog(QWidget* parent = nullptr);
    ~CStartRunDialog() override;

    // Loads the dialog from a simulation; rejects it when there is none.
    void setSimulationId(qint64 simulationId);

private slots:
    void on_m_pSolverPathB_clicked();
    void on_m_pWorkingDirectoryB_clicked();
    void on_m_pCropMethodCB_currentIndexChanged(int index);
    void on_m_pStartB_clicked();
    void on_m_pCancelB_clicked();

private:
    // Shows the maximum-points and points rows only for cropping by size.
    void showSizeRows(bool show);

    Ui::CStartRunDialog* ui;
    qint64 m_nSimulationId = -1;
};
