#pragma once

#include <QDialog>
#include <QPointF>
#include <QVector>

namespace Ui
{
class CRangeFilterDialog;
}

// "Set Range Filter": edits the range filters of one data filter, a list of
// number data ids each with a minimum and a maximum. The dialog never changes
// the filter; after acceptance the caller reads both lists and applies them.
class CRangeFilterDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CRangeFilterDialog(QWidget* parent = nullptr);
    ~CRangeFilterDialog() override;

    // Takes the range filters of the filter; rejects the dialog for an unknown filter.
    void setDataFilterId(int id);
    // Rebuilds the table from the lists (unconfirmed cell edits are lost).
    void updateRangeTable();
    // The range-filtered data ids, in row order.
    QVector<long long> getRangeDataIdList() const { return m_nDataIdList; }
    // The range of each of them.
    QVector<QPointF> getRangeList() const { return m_rangeList; }

private slots:
    void on_m_pAddB_clicked();
    void on_m_pRemoveB_clicked();
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();

private:
    Ui::CRangeFilterDialog* ui;
    int m_nDataFilterId = -1;
    QVector<qint64> m_nDataIdList;
    QVector<QPointF> m_rangeList;
};
