#pragma once

#include <QDialog>

namespace Ui
{
class COutputDataTypeDialog;
}

// Where a new output-data entry applies: the entire grid, or the boundaries of
// one boundary-condition type.
class COutputDataTypeDialog : public QDialog
{
    Q_OBJECT

public:
    explicit COutputDataTypeDialog(QWidget* parent = nullptr);
    ~COutputDataTypeDialog() override;

    // 0 the entire grid, 1 a boundary (last confirmation).
    qint32 getDataType() const { return m_nDataType; }
    // The boundary-condition type chosen (last confirmation).
    qint32 getBCType() const { return m_nBCType; }

private slots:
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();

private:
    Ui::COutputDataTypeDialog* ui;
    qint32 m_nDataType = 0;
    qint32 m_nBCType = 0;
};
