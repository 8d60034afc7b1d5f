#pragma once

#include "core/IVector3D.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QVector>

class QTableWidgetItem;

namespace Ui
{
class CListDialog;
}

// The dialog for choosing entries of a list: a table of one or more columns
// with an optional filter above it, OK and Cancel. The caller fills it, runs
// it modally and reads the chosen rows. Two static helpers use it to choose
// blocks of a grid file.
class CListDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CListDialog(QWidget* parent = nullptr);
    ~CListDialog() override;

    // The header label of a one-column table.
    void setHeadline(const QString& headline);
    // The header labels of all columns.
    void setHeadline(const QStringList& headlines);
    void setColumnCount(qint64 count);
    // Fills one column; with a none row, row 0 reads "None" and the items follow from row 1.
    void setItems(const QStringList& items, qint64 column, bool withNone);
    // Puts the given cells (the table takes them) into one column, one per row.
    void setItems(const QVector<QTableWidgetItem*>& items, qint64 column);
    // Shows or hides the filter and sets whether it compares letter case.
    void enableFilter(bool visible, bool caseSensitive);
    // The icon of a column's header label.
    void setIcon(const QIcon& icon, qint64 column);
    void setSelectionMode(QAbstractItemView::SelectionMode mode);
    // Selects exactly the given rows, whatever the selection mode.
    void setSelectedItems(const QVector<qint64>& rows);
    // The rows chosen when OK was pressed, in the order the table reported them.
    QVector<qint64> getSelectedItems() const { return m_nSelectedItems; }

    // One block of a grid file, of the given dimension unless (0, 0, 0); -1 for none or cancel.
    static qint64 selectGridFromFile(const QString& fileName, const IVector3D& dimension);
    // Blocks of one dimensionality of a grid file, chosen by the user; empty for none or cancel.
    // The list and its messages belong to the parent, which has the window back when they close.
    static QVector<qint64> importGridsFromFile(const QString& fileName, QWidget* parent = nullptr);
    // The number of the block's dimensions that differ from 1.
    static qint64 getDim(const IVector3D& dimension);

private slots:
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();
    void on_m_pFilterE_textChanged(const QString& text);

private:
    QVector<qint64> m_nSelectedItems;
    bool m_bCaseSensitive = false;
    Ui::CListDialog* m_pUi;
};
