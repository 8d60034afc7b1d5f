#pragma once

#include "view/CAnnotationColormap.h"
#include "view/CColormap.h"

#include <QDialog>
#include <QPointF>
#include <QVector>

class ISelectable;
class QPushButton;

namespace Ui
{
class CColormapDialog;
}

// Edits, with live preview, the colouring of the selected selectables of one
// simulation in one view: the colour table, the value range it is stretched
// over, the number of contour levels and, for a single selectable with a
// legend, every setting of the legend. OK keeps the changes; Cancel, Escape
// and the close box put back what the selectables and the legend held when
// the dialog was bound.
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
    // Shows the "Legend" tab.
    void openInLegend();
    // Keeps a copy of the bound legend (for Cancel) and shows its settings.
    void initializeLegendData();
    // The legend edited on the "Legend" tab; null when none is bound.
    CAnnotationColormap* getLegend() const { return m_pLegend; }

    // Cancel's steps (colormaps, contours and legend put back, selection
    // restored), then closes; also for Escape and the close box.
    void reject() override;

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
    void on_m_pTitleE_textChanged(const QString& text);
    void on_m_pTitleColorB_clicked();
    void on_m_pTitleFontB_clicked();
    void on_m_pTitleVisibleB_clicked();
    void on_m_pSubTitleE_textChanged(const QString& text);
    void on_m_pSubTitleColorB_clicked();
    void on_m_pSubTitleFontB_clicked();
    void on_m_pSubTitleVisibleB_clicked();
    void on_m_pLabelE_valueChanged(int count);
    void on_m_pLabelColorB_clicked();
    void on_m_pLabelFontB_clicked();
    void on_m_pLabelVisibleB_clicked();
    void on_m_pNumericalFormatCB_currentIndexChanged(int index);
    void on_m_pFloatingPointE_valueChanged(int digits);
    void on_m_pColorbarWidthE_valueChanged(int width);
    void on_m_pColorbarHeightE_valueChanged(int height);
    void on_m_pBackgroundCB_currentIndexChanged(int index);
    void on_m_pBackgroundColorB_clicked();
    void on_m_pShowLegendCB_clicked(bool checked);

private:
    // Shows the table's strip beside the slider.
    void showPreview();
    // Sets both handles and both fields to the range.
    void showRange(QPointF range);
    // From now on the fields show the range of the handles (a first range given while none was shown).
    void beginShowingRange();
    // A typed end of the range (0 minimum, 1 maximum).
    void rangeFieldEdited(int handle);
    void redraw() const;
    // Asks for a colour or a font starting at the current one; a choice is stored and the view redrawn.
    void chooseLegendColor(QColor& color);
    void chooseLegendFont(QFont& font);
    // Flips a shown flag of the legend and the button's icon.
    void flipLegendVisible(bool& visible, QPushButton* button);
    // Lays the legend out again and redraws.
    void legendChanged();

    Ui::CColormapDialog* m_pUi;
    qint64 m_nViewId = -1;
    // Redraws reach no view until the dialog is bound.
    bool m_bBound = false;
    bool m_bUpdate = false;
    CColormap m_Colormap;
    QPointF m_GlobalRange = QPointF(0.0, 0.0);
    // Whether the global range was had (not the default of a variable without values).
    bool m_bGlobalRangeHad = false;
    QPointF m_SelectionRange = QPointF(0.0, 0.0);
    // Whether the fields show a range: not while the selection is coloured by a variable none of
    // whose values are shown (hidden, a step without values) or whose range is not had yet; then
    // the fields are empty and no range is applied until one is typed, moved to or taken.
    bool m_bRangeShown = true;
    QVector<ISelectable*> m_Selection;
    // The legend of the single selected selectable, and its settings at binding.
    CAnnotationColormap* m_pLegend = nullptr;
    CAnnotationColormap m_LegendCopy;
    // Set once Cancel's steps ran, so that closing runs them only once.
    bool m_bRestored = false;
};
