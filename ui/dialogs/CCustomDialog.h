#pragma once

#include <QDialog>

namespace Ui
{
class CCustomDialog;
}

// An empty frame showing one widget the caller gives; it closes only through
// the window frame.
class CCustomDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CCustomDialog(QWidget* parent = nullptr);
    ~CCustomDialog() override;

    // Shows the widget; the dialog takes ownership (the first widget given stays shown).
    void setWidget(QWidget* widget);

private:
    Ui::CCustomDialog* ui;
};
