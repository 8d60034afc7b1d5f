#pragma once

#include <QDialog>
#include <QStringList>

class QTableWidgetItem;

namespace Ui
{
class CMultipleRenamingDialog;
}

// An editable one-column list of names that must all differ when OK is
// pressed; a name can be changed but never emptied.
class CMultipleRenamingDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CMultipleRenamingDialog(QWidget* parent = nullptr);
    ~CMultipleRenamingDialog() override;

    // Shows the names, one per row.
    void setNameList(const QStringList& names);
    // The headline above the list.
    void setHeadline(const QString& headline);
    // The names as edited; final once the dialog was accepted.
    QStringList getNameList() const { return m_NameList; }

private slots:
    void on_m_pTable_itemChanged(QTableWidgetItem* item);
    void on_m_pOKB_clicked();

private:
    Ui::CMultipleRenamingDialog* m_pUi;
    bool m_bFilling = false;
    QStringList m_NameList;
};
