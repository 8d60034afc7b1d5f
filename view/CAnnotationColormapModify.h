#pragma once

#include "view/CAnnotationColormap.h"

#include <QDialog>

class COpenGLDrawer;
class QPushButton;

namespace Ui
{
class CAnnotationColormapModify;
}

// Compact modal editor of a colour legend: every edit goes to the legend at
// once, which is laid out again, and the view repaints; Cancel puts the
// legend back as it was.
class CAnnotationColormapModify : public QDialog
{
    Q_OBJECT

public:
    explicit CAnnotationColormapModify(QWidget* parent);
    ~CAnnotationColormapModify() override;

    // Binds the dialog to a view (may be null: nothing repaints) and a legend, and fills the widgets.
    void SetData(COpenGLDrawer* view, CAnnotationColormap* legend);

private slots:
    void on_m_pTextE_textChanged(const QString& text);
    void on_m_pTextColorB_clicked();
    void on_m_pLabelColorB_clicked();
    void on_m_pTextFontB_clicked();
    void on_m_pLabelFontB_clicked();
    void on_m_pHeadlineVisibleB_clicked();
    void on_m_pLabelVisibleB_clicked();
    void on_m_pLabelE_valueChanged(int value);
    void on_m_pNumericalFormatCB_currentIndexChanged(int index);
    void on_m_pFloatingPointE_valueChanged(int value);
    void on_m_pColorbarWidthE_valueChanged(int value);
    void on_m_pColorbarHeightE_valueChanged(int value);
    void on_m_pBackgroundCB_currentIndexChanged(int index);
    void on_m_pBackgroundColorB_clicked();
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();

private:
    // Asks for a colour and stores it when accepted.
    void chooseColor(QColor& color);
    // Asks for a font and stores it when accepted; the legend is laid out again.
    void chooseFont(QFont& font);
    // Flips a visibility, lays the legend out and shows the button's icon for the new state.
    void flipVisible(bool& visible, QPushButton* button);
    // Lays the legend out again and repaints, unless the widgets are being filled.
    void applied();

    Ui::CAnnotationColormapModify* m_pUi;
    bool m_bLoading = false;
    COpenGLDrawer* m_pView = nullptr;
    CAnnotationColormap* m_pLegend = nullptr;
    CAnnotationColormap m_Backup;
};
