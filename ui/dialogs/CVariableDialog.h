#pragma once

#include <QDialog>
#include <QVector>

class QTreeWidgetItem;

namespace Ui
{
class CVariableDialog;
}

// Lists the variables of one simulation (its own first, then under "Compare"
// those shared with others or with none), narrows them by a filter text and
// lets the user pick one, create and edit formula variables and delete
// variables not read from files; also turns a typed name into a variable id
// without being shown.
class CVariableDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CVariableDialog(QWidget* parent = nullptr);
    ~CVariableDialog() override;

    // Lists the variables of the simulation that pass the type filter.
    void setSimulationId(qint64 simulationId);
    // Rebuilds the list from the variable manager.
    void refreshVariableList();
    // True: a Close button; false (pick mode): Cancel and OK.
    void setEditMode(bool edit);
    // Chooses the first listed variable whose name equals the row's column-0 text, ignoring case;
    // keeps the choice when none does.
    void setVariableId(QTreeWidgetItem* item);
    // Whether the text contains the filter, ignoring case; an empty filter passes everything.
    static bool isPassFilter(const QString& filter, const QString& text);
    // Opens the expression dialog on a formula variable, or on a new one for -1
    // (its position chosen from a menu); the list is rebuilt after OK. Any
    // other kind of variable is left alone.
    void editVariable(long long id);

    // The chosen variable, -1 for none.
    qint64 m_nVariableId = -1;
    // -1 every variable, 0 scalars only, 1 vectors only; set before setSimulationId.
    qint64 m_nVariableType = -1;

private slots:
    void on_m_pDeleteB_clicked();
    void on_m_pEditB_clicked();
    void on_m_pCreateB_clicked();
    void on_m_pCancelB_clicked();
    void on_m_pOKB_clicked();
    void on_m_pCloseB_clicked();
    void on_m_pFilterE_textChanged(const QString& text);
    void on_m_pVariableTree_itemDoubleClicked(QTreeWidgetItem* item, int column);
    // Return on a row makes it the one OK takes (the key then reaches the dialog's OK).
    void on_m_pVariableTree_itemActivated(QTreeWidgetItem* item, int column);

private:
    // Position of the single selected variable row in the lists, -1 otherwise.
    int selectedIndex() const;

    Ui::CVariableDialog* m_pUi;
    qint64 m_nSimulationId = -1;
    QVector<qint64> m_VariableIdList;
    QVector<QTreeWidgetItem*> m_ItemList;
};
