#pragma once

#include <QDialog>

namespace Ui
{
class CAngleLimitDialog;
}

// Edits the angle limit of adjacent selection: shown in degrees, stored in
// radians as the preference "Data.AngleLimit".
class CAngleLimitDialog : public QDialog
{
    Q_OBJECT

public:
    // The dialog showing the stored limit.
    explicit CAngleLimitDialog(QWidget* parent = nullptr);
    ~CAngleLimitDialog() override;

private slots:
    void on_m_pApplyB_clicked();
    void on_m_pCancelB_clicked();

private:
    Ui::CAngleLimitDialog* ui;
};
