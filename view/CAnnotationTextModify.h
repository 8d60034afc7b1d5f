#pragma once

#include "view/CAnnotationText.h"

#include <QDialog>

class COpenGLDrawer;

namespace Ui
{
class CAnnotationTextModify;
}

// Modal editor of a text annotation: every edit goes to the annotation at
// once and the view repaints; Cancel puts the annotation back as it was.
class CAnnotationTextModify : public QDialog
{
    Q_OBJECT

public:
    explicit CAnnotationTextModify(QWidget* parent);
    ~CAnnotationTextModify() override;

    // Binds the dialog to a view (may be null: nothing repaints) and an annotation, and fills the widgets.
    void SetData(COpenGLDrawer* view, CAnnotationText* annotation);

private slots:
    void on_m_pTextE_textChanged(const QString& text);
    void on_m_pTextColorB_clicked();
    void on_m_pTextFontB_clicked();
    void on_m_pBackgroundCB_currentIndexChanged(int index);
    void on_m_pBackgroundColorB_clicked();
    void on_m_pOKB_clicked();
    void on_m_pCancelB_clicked();

private:
    Ui::CAnnotationTextModify* m_pUi;
    bool m_bLoading = false;
    COpenGLDrawer* m_pView = nullptr;
    CAnnotationText* m_pAnnotation = nullptr;
    CAnnotationText m_Backup;
};
