/*
 * Edits a text annotation in place, with a full copy kept for Cancel. SetData has to run first to
 * bind the annotation and fill the widgets; without one the edit slots do nothing. Each accepted
 * edit writes the annotation, lays it out again if its extent changed, and redraws the view.
 */
#include "view/CAnnotationTextModify.h"

#include "framework/IPrompt.h"
#include "framework/TavloResources.h"
#include "ui_CAnnotationTextModify.h"
#include "view/AnnotationEditing.h"

CAnnotationTextModify::CAnnotationTextModify(QWidget* parent)
    : QDialog(parent), m_pUi(new Ui::CAnnotationTextModify), m_Backup("Text")
{
    initTavloResources();
    m_pUi->setupUi(this);
}

CAnnotationTextModify::~CAnnotationTextModify()
{
    delete m_pUi;
}

void CAnnotationTextModify::SetData(COpenGLDrawer* view, CAnnotationText* annotation)
{
    m_pView = view;
    m_pAnnotation = annotation;
    // Taken before the selection mark is cleared below, so Cancel brings the mark back too.
    m_Backup = *annotation;
    // Filling the widgets emits their change signals; the flag keeps those slots from writing back
    // to the annotation.
    m_bLoading = true;
    m_pUi->m_pTextE->setText(annotation->m_sText);
    m_pUi->m_pBackgroundCB->setCurrentIndex(AnnotationEditing::backgroundIndex(*annotation));
    annotation->m_bSelected = false;
    AnnotationEditing::redraw(m_pView);
    m_bLoading = false;
}

void CAnnotationTextModify::on_m_pTextE_textChanged(const QString& text)
{
    if (m_bLoading || !m_pAnnotation)
        return;
    m_pAnnotation->m_sText = text;
    m_pAnnotation->UpdateSize();
    AnnotationEditing::redraw(m_pView);
}

void CAnnotationTextModify::on_m_pTextColorB_clicked()
{
    // The choice lands in a local, so a dismissed prompt leaves the annotation's colour alone.
    QColor color;
    if (!m_pAnnotation || !Prompt().color(this, m_pAnnotation->m_TextColor, QString(), false, &color))
        return;
    m_pAnnotation->m_TextColor = color;
    AnnotationEditing::redraw(m_pView);
}

void CAnnotationTextModify::on_m_pTextFontB_clicked()
{
    QFont font;
    if (!m_pAnnotation || !Prompt().font(this, m_pAnnotation->m_Font, QString(), &font))
        return;
    m_pAnnotation->m_Font = font;
    // A new font changes the text's extent, which a new colour does not.
    m_pAnnotation->UpdateSize();
    AnnotationEditing::redraw(m_pView);
}

void CAnnotationTextModify::on_m_pBackgroundCB_currentIndexChanged(int index)
{
    if (m_bLoading || !m_pAnnotation)
        return;
    AnnotationEditing::setBackground(*m_pAnnotation, index);
    AnnotationEditing::redraw(m_pView);
}

void CAnnotationTextModify::on_m_pBackgroundColorB_clicked()
{
    if (m_pAnnotation && AnnotationEditing::chooseBackgroundColor(this, *m_pAnnotation))
        AnnotationEditing::redraw(m_pView);
}

void CAnnotationTextModify::on_m_pOKB_clicked()
{
    if (!m_pAnnotation) {
        accept();
        return;
    }
    // Empty text is allowed while typing and refused only here; the dialog stays open.
    if (m_pAnnotation->m_sText.isEmpty()) {
        Prompt().message(nullptr, PromptCritical, "Input Error", "Please enter the annotation text", PromptButton::Ok);
        return;
    }
    m_pAnnotation->m_bSelected = true;
    AnnotationEditing::redraw(m_pView);
    accept();
}

void CAnnotationTextModify::on_m_pCancelB_clicked()
{
    if (m_pAnnotation) {
        *m_pAnnotation = m_Backup;
        AnnotationEditing::redraw(m_pView);
    }
    reject();
}
