#pragma once

#include <QDialog>
#include <QString>

namespace Ui
{
class CRevolveDialog;
}

// The settings of writing a grid revolved about a coordinate axis: the axis,
// the number of revolve points (a multiple of 4) and the output file.
class CRevolveDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CRevolveDialog(QWidget* parent = nullptr);
    ~CRevolveDialog() override;

    // The results, valid after the dialog was accepted: the axis (0 X, 1 Y, 2 Z),
    // the point count and the file name.
    int m_nRevolveAxis = 0;
    qint64 m_nRevolvePoints = 4;
    QString m_sFileName;

private slots:
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();

private:
    Ui::CRevolveDialog* ui;
};
