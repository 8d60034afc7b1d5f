#pragma once

#include "core/IVector3D.h"
#include "modules/pelmo/docks/PelmoSolverTables.h"

#include <QDialog>
#include <QList>
#include <QStringList>
#include <QVector>

class QTreeWidgetItem;

namespace Ui
{
class CPelmoScopeDialog;
}

// The modal choice of the quantities one output, log or table file of a Pelmo
// simulation reports: a check tree of the parameters of each scope (blocks,
// boundary conditions, solve, mean flow, turbulence), per block and boundary
// condition where the scope has them, pre-checked from what the file reports.
// OK hands back the checked names with their scope infos (scope, block id,
// condition id; 999999 where none applies): those the file holds in the order
// it holds them, newly checked ones after them, later leaves first. The dialog
// changes no model data.
class CPelmoScopeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CPelmoScopeDialog(QWidget* parent = nullptr);
    ~CPelmoScopeDialog() override;

    // Fills the tree for the file at the row of the table of the simulation's solver
    // settings. A non-empty scope info list restricts the tree to the scope of its first
    // entry (and to the blocks its entries name). An unknown simulation changes nothing.
    void initializeData(qint64 simulationId, qint64 row, PelmoSolverTables_e table,
                        QVector<IVector3D> scopeInfoList);

    // The names checked at the last OK and their scope infos, in parallel: the file's own in its
    // order, then new ones, later leaves first.
    QStringList getSelectedParameterList() const { return m_SelectedParameterList; }
    QVector<IVector3D> getSelectedScopeInfoList() const { return m_SelectedScopeInfoList; }

private slots:
    void on_m_pCancelB_clicked();
    void on_m_pOKB_clicked();
    void on_m_pDataTree_itemClicked(QTreeWidgetItem* item, int column);
    void on_m_pFilterE_textChanged(const QString& text);
    void on_m_pCheckB_clicked();
    void on_m_pUncheckB_clicked();

private:
    // Gives a group the state its children share, PartiallyChecked when they differ; depth first.
    void updateParentCheckState(QTreeWidgetItem* item);
    // Gives an item and its whole subtree a state.
    void updateChildrenCheckState(QTreeWidgetItem* item, Qt::CheckState state);
    // Hides what neither matches the text nor holds a visible match.
    void applyFilter(QTreeWidgetItem* item, QString text);
    // Gives the selected items and their subtrees a state and recomputes their groups.
    void setSelectedState(Qt::CheckState state);

    // A group node under the parent (top-level for null).
    QTreeWidgetItem* addGroup(QTreeWidgetItem* parent, const QString& text, const QIcon& icon);
    // The parameter leaves of a scope info under the parent, checked where stored.
    void addLeaves(QTreeWidgetItem* parent, const IVector3D& scopeInfo, const QStringList& names,
                   const QStringList& descriptions, const QStringList& stored);

    Ui::CPelmoScopeDialog* m_pUi;
    bool m_bUpdating = false;
    QList<QTreeWidgetItem*> m_LeafList;
    QVector<IVector3D> m_LeafScopeInfoList;
    // What the file holds, in its order.
    QStringList m_StoredParameterList;
    QVector<IVector3D> m_StoredScopeInfoList;
    QStringList m_SelectedParameterList;
    QVector<IVector3D> m_SelectedScopeInfoList;
};
