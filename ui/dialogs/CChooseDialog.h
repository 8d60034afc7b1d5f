#pragma once

#include <QDialog>
#include <QStringList>
#include <QVector>

class QRadioButton;

namespace Ui
{
class CChooseDialog;
}

// A headline over one radio button per option; the caller reads the chosen
// option's index after OK.
class CChooseDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CChooseDialog(QWidget* parent = nullptr);
    ~CChooseDialog() override;

    // Sets the headline.
    void setTitle(const QString& title);
    // Adds one radio button per option, the first one ticked; called once.
    void setOptionList(const QStringList& options);

    // The 0-based index of the chosen option; -1 without options.
    qint64 m_nSelectedIndex = -1;
    // The radio buttons in option order.
    QVector<QRadioButton*> m_vButtons;

public slots:
    // The clicked button becomes the only ticked one and gives the index.
    void SlotOptionClicked(bool checked);

private slots:
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();

private:
    Ui::CChooseDialog* ui;
};
