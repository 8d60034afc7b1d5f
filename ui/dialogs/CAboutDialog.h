#pragma once

#include <QDialog>

namespace Ui
{
class CAboutDialog;
}

// The About box: the program's version, the system and OpenGL description of
// the main window's active view, the compatible solver line.
class CAboutDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CAboutDialog(QWidget* parent = nullptr);
    ~CAboutDialog() override;

private slots:
    void on_m_pCloseB_clicked();

private:
    Ui::CAboutDialog* ui;
};
