#pragma once

#include <QDialog>

namespace Ui
{
class CExportVersionDialog;
}

// Picks an older input-file version and lists the data such a file cannot carry.
class CExportVersionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CExportVersionDialog(QWidget* parent = nullptr);
    ~CExportVersionDialog() override;

    // Fills the versions, selects the newest and lists its missing data.
    void initializeData();
    // The version chosen by the last confirmation (0 for none).
    double getVersion() const { return m_dVersion; }

private slots:
    void on_m_pVersionCB_currentIndexChanged(int index);
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();

private:
    Ui::CExportVersionDialog* ui;
    double m_dVersion = 0;
};
