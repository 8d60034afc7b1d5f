#pragma once

#include <QDialog>
#include <QVector>

class QRadioButton;

namespace Ui
{
class CMultiChoiceDialog;
}

// A question with exclusive choices and OK and Cancel; the caller reads the
// chosen index after the dialog closed. Once a choice is clicked the others
// are disabled for the rest of the run.
class CMultiChoiceDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CMultiChoiceDialog(QWidget* parent = nullptr);
    ~CMultiChoiceDialog() override;

    // The question text.
    void setHeadline(const QString& headline);
    // Appends n choices "Choice 1" .. "Choice n", the first of them switched on; nothing for n < 1.
    void setChoiceCount(qint64 count);
    // Gives every choice its text when the list has exactly one text per choice.
    void setChoiceText(const QStringList& texts);
    // The text of one choice; an index out of range is ignored.
    void setChoiceText(qint64 index, const QString& text);
    // Disables one choice; an index out of range is ignored.
    void disableChoice(qint64 index);
    // Enables only the choice of that index (none for an index out of range).
    void setChoiceIndex(qint64 index);
    // The index chosen by OK; -1 after Cancel, or when nothing was switched on.
    qint64 getChoiceIndex() const { return m_nChoiceIndex; }

private slots:
    void SlotChoiceClicked();
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();

private:
    Ui::CMultiChoiceDialog* m_pUi;
    qint64 m_nChoiceIndex = -1;
    QVector<QRadioButton*> m_ChoiceList;
};
