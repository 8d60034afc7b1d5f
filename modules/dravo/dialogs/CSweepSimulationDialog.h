#pragma once

#include <QDialog>
#include <QStringList>
#include <QVector>

namespace Ui
{
class CSweepSimulationDialog;
}

// What a sweep does with the standard-atmosphere switch "Flow.UseISA".
enum Check_e : int
{
    CheckFalse = 0,
    CheckTrue = 1,
    CheckUnchanged = 2
};

// Writes one case directory per value of a free-stream parameter spread evenly
// between a minimum and a maximum, each with its simulation file and a prepared
// run; the open simulation is left as it was.
class CSweepSimulationDialog : public QDialog
{
    Q_OBJECT

public:
    CSweepSimulationDialog(qint64 simulationId, QWidget* parent = nullptr);
    ~CSweepSimulationDialog() override;

    // The parameters offered, index by index: display names, solver-settings keys, the
    // defaults passed when storing, the "Flow.UseISA" rule and the "Flow.Entry" value (-1: leave).
    void setParameterList(const QStringList& names, const QStringList& keys, const QVector<double>& defaults,
                          const QVector<Check_e>& checks, const QVector<qint64>& entries);

private slots:
    void on_m_pCreateB_2_clicked();
    void on_m_pCancelB_2_clicked();

private:
    Ui::CSweepSimulationDialog* ui;
    qint64 m_nSimulationId;
    QStringList m_sKeyList;
    QVector<double> m_dDefaultList;
    QVector<Check_e> m_eCheckList;
    QVector<qint64> m_nEntryList;
};
