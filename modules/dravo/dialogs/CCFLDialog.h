#pragma once

#include "modules/dravo/solver/DravoTables.h"

#include <QDialog>

namespace Ui
{
class CCFLDialog;
}

// One segment of a CFL schedule: growth law, iterations and final CFL. The
// caller reads the three results after an accepted exec.
class CCFLDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CCFLDialog(QWidget* parent = nullptr);
    ~CCFLDialog() override;

    // Presets the fields.
    void setGrowth(Growth_e growth);
    void setIterations(long long iterations);
    // Shows the value in the shortest form with 6 significant digits.
    void setFinalCFL(double cfl);

    // The results of the last confirmation.
    Growth_e getGrowth() const { return m_eGrowth; }
    qint64 getIterations() const { return m_nIterations; }
    double getFinalCFL() const { return m_dFinalCFL; }

private slots:
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();

private:
    Ui::CCFLDialog* ui;
    Growth_e m_eGrowth = GrowthLinear;
    qint64 m_nIterations = 100;
    double m_dFinalCFL = 1;
};
