/*
 * Edits a colour legend live: a change made in a control goes straight into the legend and the
 * view is redrawn, so the user sees the result while the dialog is open. SetData must come first,
 * as it stores the view and legend, keeps a copy of the legend and fills the controls. Changes
 * that affect the legend's size lay it out again before the redraw, while colours and the
 * background only redraw. OK keeps what is already in the legend, and Cancel puts the copy back.
 */
#include "view/CAnnotationColormapModify.h"

#include "framework/TavloResources.h"
#include "ui_CAnnotationColormapModify.h"
#include "view/AnnotationEditing.h"

#include <QIcon>

namespace
{
// The icon of a visibility button for the element's state.
QIcon visibilityIcon(bool visible)
{
    return QIcon(visible ? ":/Icons/visible.png" : ":/Icons/novisible.ico");
}
} // namespace

CAnnotationColormapModify::CAnnotationColormapModify(QWidget* parent)
    : QDialog(parent), m_pUi(new Ui::CAnnotationColormapModify)
{
    initTavloResources();
    // Besides building the widgets, setupUi connects signals to slots by name, so renaming a slot
    // or its widget alone breaks the link without a compile error.
    m_pUi->setupUi(this);
}

CAnnotationColormapModify::~CAnnotationColormapModify()
{
    // Frees only the struct of widget pointers; the widgets are children of the dialog and go with
    // it.
    delete m_pUi;
}

void CAnnotationColormapModify::SetData(COpenGLDrawer* view, CAnnotationColormap* legend)
{
    m_pView = view;
    m_pLegend = legend;
    // Must be taken before any edit, since Cancel restores exactly this state.
    m_Backup = *legend;
    // Filling the controls emits their change signals. While this flag is set the slots return
    // early, so a value a control clamps to its range is not written back to the legend.
    m_bLoading = true;
    m_pUi->m_pTextE->setText(legend->m_sTitle);
    m_pUi->m_pHeadlineVisibleB->setIcon(visibilityIcon(legend->m_bTitleVisible));
    m_pUi->m_pLabelE->setValue(int(legend->m_nLabelCount));
    m_pUi->m_pLabelVisibleB->setIcon(visibilityIcon(legend->m_bLabelVisible));
    // Any format but 0 shows as the second entry: a stored 2 selects index 1, yet stays 2 in the
    // legend until the user picks another entry.
    m_pUi->m_pNumericalFormatCB->setCurrentIndex(legend->m_nNumericalFormat == 0 ? 0 : 1);
    m_pUi->m_pFloatingPointE->setValue(int(legend->m_nFloatingPoint));
    m_pUi->m_pColorbarWidthE->setValue(legend->m_ColorbarSize.width());
    m_pUi->m_pColorbarHeightE->setValue(legend->m_ColorbarSize.height());
    m_pUi->m_pBackgroundCB->setCurrentIndex(AnnotationEditing::backgroundIndex(*legend));
    AnnotationEditing::redraw(m_pView);
    m_bLoading = false;
}

void CAnnotationColormapModify::applied()
{
    m_pLegend->UpdateSize();
    AnnotationEditing::redraw(m_pView);
}

void CAnnotationColormapModify::on_m_pTextE_textChanged(const QString& text)
{
    if (m_bLoading || !m_pLegend)
        return;
    m_pLegend->m_sTitle = text;
    applied();
}

void CAnnotationColormapModify::chooseColor(QColor& color)
{
    if (AnnotationEditing::chooseColor(this, color))
        AnnotationEditing::redraw(m_pView);
}

void CAnnotationColormapModify::chooseFont(QFont& font)
{
    if (AnnotationEditing::chooseFont(this, font))
        applied();
}

// The reference is to a flag inside the legend itself, so it has to be flipped before UpdateSize
// for the layout to use the new state.
void CAnnotationColormapModify::flipVisible(bool& visible, QPushButton* button)
{
    visible = !visible;
    m_pLegend->UpdateSize();
    button->setIcon(visibilityIcon(visible));
    AnnotationEditing::redraw(m_pView);
}

void CAnnotationColormapModify::on_m_pTextColorB_clicked()
{
    if (m_pLegend)
        chooseColor(m_pLegend->m_TitleColor);
}

void CAnnotationColormapModify::on_m_pLabelColorB_clicked()
{
    if (m_pLegend)
        chooseColor(m_pLegend->m_LabelColor);
}

void CAnnotationColormapModify::on_m_pTextFontB_clicked()
{
    if (m_pLegend)
        chooseFont(m_pLegend->m_TitleFont);
}

void CAnnotationColormapModify::on_m_pLabelFontB_clicked()
{
    if (m_pLegend)
        chooseFont(m_pLegend->m_LabelFont);
}

void CAnnotationColormapModify::on_m_pHeadlineVisibleB_clicked()
{
    if (m_pLegend)
        flipVisible(m_pLegend->m_bTitleVisible, m_pUi->m_pHeadlineVisibleB);
}

void CAnnotationColormapModify::on_m_pLabelVisibleB_clicked()
{
    if (m_pLegend)
        flipVisible(m_pLegend->m_bLabelVisible, m_pUi->m_pLabelVisibleB);
}

void CAnnotationColormapModify::on_m_pLabelE_valueChanged(int value)
{
    if (m_bLoading || !m_pLegend)
        return;
    m_pLegend->m_nLabelCount = value;
    applied();
}

void CAnnotationColormapModify::on_m_pNumericalFormatCB_currentIndexChanged(int index)
{
    if (m_bLoading || !m_pLegend)
        return;
    m_pLegend->m_nNumericalFormat = index;
    applied();
}

void CAnnotationColormapModify::on_m_pFloatingPointE_valueChanged(int value)
{
    if (m_bLoading || !m_pLegend)
        return;
    m_pLegend->m_nFloatingPoint = value;
    applied();
}

void CAnnotationColormapModify::on_m_pColorbarWidthE_valueChanged(int value)
{
    if (m_bLoading || !m_pLegend)
        return;
    m_pLegend->m_ColorbarSize.setWidth(value);
    applied();
}

void CAnnotationColormapModify::on_m_pColorbarHeightE_valueChanged(int value)
{
    if (m_bLoading || !m_pLegend)
        return;
    m_pLegend->m_ColorbarSize.setHeight(value);
    applied();
}

void CAnnotationColormapModify::on_m_pBackgroundCB_currentIndexChanged(int index)
{
    if (m_bLoading || !m_pLegend)
        return;
    AnnotationEditing::setBackground(*m_pLegend, index);
    AnnotationEditing::redraw(m_pView);
}

void CAnnotationColormapModify::on_m_pBackgroundColorB_clicked()
{
    if (m_pLegend && AnnotationEditing::chooseBackgroundColor(this, *m_pLegend))
        AnnotationEditing::redraw(m_pView);
}

void CAnnotationColormapModify::on_m_pOKB_clicked()
{
    AnnotationEditing::redraw(m_pView);
    accept();
}

void CAnnotationColormapModify::on_m_pCancelB_clicked()
{
    if (m_pLegend) {
        *m_pLegend = m_Backup;
        AnnotationEditing::redraw(m_pView);
    }
    reject();
}
