#pragma once

#include <QDialog>
#include <QStringList>

namespace Ui
{
class CInstructionDialog;
}

// Composes run instructions for a running solver: constant CFL, turbulence
// CFL or time step, iterations, steps and a PLOT3D dump.
class CInstructionDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CInstructionDialog(QWidget* parent = nullptr);
    ~CInstructionDialog() override;

    // The instruction lines built by the last OK, in file order.
    const QStringList& getInstructionList() const { return m_sInstructionList; }
    // The text of a real-number field as it is written: trimmed, one finite number that
    // is not negative; empty when the text is not such a number.
    static QString validValueText(const QString& text);

private slots:
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();

private:
    Ui::CInstructionDialog* ui;
    QStringList m_sInstructionList;
};
