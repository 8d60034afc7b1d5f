#pragma once

#include <QDialog>
#include <QStringList>
#include <QVector>

class CItem;
class ISimulation;
class IVector3D;

namespace Ui
{
class CIssuesDialog;
}

// Walks the user through the grid issues of a loaded simulation, one grid
// file (or, on request, one item) at a time: grids that were not found come
// first, then blocks whose dimensions differ from the items'. For each issue
// the user can update the dimensions, browse for another file, discard the
// items or, where the caller allows it, go on without their grids. The dialog
// accepts itself when no issue is left.
class CIssuesDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CIssuesDialog(QWidget* parent = nullptr);
    ~CIssuesDialog() override;

    // Shows the first issue of a simulation's items whose ids are above afterItemId (0: all
    // items), as a load that adds items asks about those alone.
    void setSimulationId(qint64 simulationId, qint64 afterItemId = 0);
    // Offers "Continue without grids display".
    void enableDiscardDisplay();
    // The grid files of the issues of a kind (0 not found, 1 mismatch, -1 both), in item order.
    QStringList getIssuedFileList(qint64 kind) const;
    // The items of one issue, in item order.
    QVector<qint64> getIssuedItemIdList(const QString& fileName, qint64 kind) const;
    // Why a not-found issue's grid file, which is there, gives no block for its items; empty when
    // the file is missing or gives blocks.
    QString getUnreadableReason(const QString& fileName) const;
    // Moves to the first issue left, accepting when there is none.
    void updateIssueData();
    // Fills the table of the issue's items.
    void updateDetailTable();
    // Fills the labels of the issue's single item.
    void updateDetailInfo();

private slots:
    void on_m_pDetailsCB_clicked(bool checked);
    void on_m_pUpdateDimensionsB_clicked();
    void on_m_pBrowseB_clicked();
    void on_m_pDiscardB_clicked();
    void on_m_pDecideB_clicked();
    void on_m_pDiscardDisplayB_clicked();

private:
    ISimulation* simulation() const;
    // The simulation's items whose issues the dialog walks, in item order.
    QVector<const CItem*> walkedItems() const;
    // The stored items that still exist.
    QVector<CItem*> issuedItems() const;
    // "(i x j x k)" for structured items, "(n Points)" otherwise.
    static QString dimensionText(const CItem* item, const IVector3D& dimension);
    // The item's block in the file's block list; (0, 0, 0) outside it.
    static IVector3D fileDimension(const CItem* item, const QVector<IVector3D>& blocks);

    Ui::CIssuesDialog* m_pUi;
    qint64 m_nSimulationId = -1;
    // Only items with greater ids have issues here.
    qint64 m_nAfterItemId = 0;
    qint64 m_nIssueKind = 0;
    QString m_sGridFile;
    QVector<qint64> m_nItemIdList;
    bool m_bDecidePerItem = false;
};
