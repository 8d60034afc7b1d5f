#pragma once

#include <QDialog>

namespace Ui
{
class CCorvuRunDialog;
}

// The "Start Run" dialog of a Corvu simulation: where and how the solver runs.
// Every setting is written into the simulation's pack as its control changes
// (no undoable step); Start checks the settings, asks whether to continue when
// the working directory's "save" folder holds results of the simulation, stores
// that choice and accepts.
class CCorvuRunDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CCorvuRunDialog(QWidget* parent = nullptr);
    ~CCorvuRunDialog() override;

    // Binds the dialog to a simulation and shows its run settings; an unknown id rejects.
    void setSimulationId(qint64 id);

private slots:
    void on_m_pParallelMethodCB_currentIndexChanged(int index);
    void on_m_pProcessCountE_valueChanged(int value);
    void on_m_pServerCB_currentIndexChanged(int index);
    void on_m_pWorkingDirectoryE_editingFinished();
    void on_m_pSolverPathE_editingFinished();
    void on_m_pStartB_clicked();
    void on_m_pCancelB_clicked();

private:
    // A critical box with the dialog as parent.
    void critical(const QString& title, const QString& text);

    Ui::CCorvuRunDialog* ui;
    qint64 m_nSimulationId = -1;
};
