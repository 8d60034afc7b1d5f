#pragma once

#include "view/CColormap.h"

#include <QDialog>
#include <QPointF>
#include <QVector>

class ISelectable;

namespace Ui
{
class CColormapDialog;
}

// Edits, with live preview, the colouring of the selected selectables of one
// simulation in one view: the colour table, the value range it is stretched
// over and the number of contour levels. OK keeps the changes; Cancel puts
// back what the selectables held when the dialog was bound.
class CColormapDialog : public QDialog
{
    Q_OBJECT

public:
    explicit CColormapDialog(QWidget* parent = nullptr);
    ~CColormapDialog() override;

    // Starts from a colormap: its table (applied at once) and the range it colours by in the fields.
    void setColormap(const CColormap& colormap);
    // Binds the dialog to the selection of the view and simulation; deselects it when asked.
    void setViewSimulationId(qint64 viewId, qint64 simulationId, bool deselect);
    // Applies the range of the slider's two handles.
    void updateSelectableColormap();
    // Gives every selected selectable the dialog's table with the range, unbound from its local range.
    void updateSelectableColormap(QPointF range);

public slots:
    void SlotMinValueChanged(double value);
    void SlotMaxValueChanged(double value);

private slots:
    void on_m_pColormapCB_currentIndexChanged(int index);
    void on_m_pRangeCB_activated(int index);
    void on_m_pMinE_editingFinished();
    void on_m_pMaxE_editingFinished();
    void on_m_pContourAmountE_valueChanged(int count);
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();

private:
    // Shows the table's strip beside the slider.
    void showPreview();
    // Sets both handles and both fields to the range.
    void showRange(QPointF range);
    // A typed end of the range (0 minimum, 1 maximum).
    void rangeFieldEdited(int handle);
    void redraw() const;

    Ui::CColormapDialog* m_pUi;
    qint64 m_nViewId = -1;
    // Redraws reach no view until the dialog is bound.
    bool m_bBound = false;
    bool m_bUpdate = false;
    CColormap m_Colormap;
    QPointF m_GlobalRange = QPointF(0.0, 0.0);
    QPointF m_SelectionRange = QPointF(0.0, 0.0);
    QVector<ISelectable*> m_Selection;
};
