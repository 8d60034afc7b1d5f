#pragma once

#include "core/IVector3D.h"

#include <QDialog>
#include <QStringList>
#include <QVector>

class QTreeWidgetItem;

namespace Ui
{
class CCorvuScopeDialog;
}

// "Select Desired Data": a check tree of the solver parameters of one output,
// log or table file of a Corvu simulation, grouped by scope, block and
// boundary condition, with the file's stored choices checked. OK hands back
// the checked parameters with their scope keys (scope, block id, condition
// id; 999999 where a component does not apply): those the file holds in the
// order it holds them, newly checked ones after them, later leaves first.
class CCorvuScopeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CCorvuScopeDialog(QWidget* parent = nullptr);
    ~CCorvuScopeDialog() override;

    // Fills the tree for the file at a row; the table number says which list asks
    // (1 output, 5 table, any other log). An empty filter shows every scope, otherwise
    // only the scope of its first entry and the blocks it names.
    void initializeData(qint64 simulationId, qint64 row, qint64 table, const QVector<IVector3D>& scopeFilter);

    // Results of OK: the checked names and their scope keys, the file's own in its order first,
    // then new ones, later leaves first.
    QStringList m_lParameterList;
    QVector<IVector3D> m_lScopeInfoList;

private slots:
    void on_m_pCancelB_clicked();
    void on_m_pOKB_clicked();
    void on_m_pDataTree_itemClicked(QTreeWidgetItem* item, int column);
    void on_m_pFilterE_textChanged(const QString& text);
    void on_m_pCheckB_clicked();
    void on_m_pUncheckB_clicked();

private:
    // Gives a group the state its children share (PartiallyChecked when they differ), children first.
    void updateParentCheckState(QTreeWidgetItem* item);
    // Gives an item and all its descendants a state.
    void updateChildrenCheckState(QTreeWidgetItem* item, Qt::CheckState state);
    // Shows an item when it or a descendant holds the text (case ignored); gives whether it is shown.
    bool applyFilter(QTreeWidgetItem* item, const QString& text);
    // Gives the selected items and their descendants a state.
    void setSelectedState(Qt::CheckState state);
    // Adds one leaf per parameter below a parent (the top level for null).
    void addLeaves(QTreeWidgetItem* parent, const QStringList& names, const QStringList& descriptions,
                   const QStringList& stored, const IVector3D& key);
    // A group item below a parent (the top level for null).
    QTreeWidgetItem* addGroup(QTreeWidgetItem* parent, const QString& text, const QIcon& icon);

    Ui::CCorvuScopeDialog* ui;
    bool m_bIsUpdating = false;
    QVector<QTreeWidgetItem*> m_lItemList;
    QVector<IVector3D> m_lItemScopeList;
    // What the file holds, in its order.
    QStringList m_lStoredParameterList;
    QVector<IVector3D> m_lStoredScopeInfoList;
};
