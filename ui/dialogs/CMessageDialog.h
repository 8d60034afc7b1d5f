#pragma once

#include <QDialog>

namespace Ui
{
class CMessageDialog;
}

// A fixed-size window with a one-line message and a Close button.
class CMessageDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CMessageDialog(QWidget* parent = nullptr);
    ~CMessageDialog() override;

    // The message shown.
    void changeText(const QString& text);

private slots:
    void on_m_pCloseB_clicked();

private:
    Ui::CMessageDialog* m_pUi;
};
