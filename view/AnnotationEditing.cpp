/*
 * Maps annotation settings to editor choices and back, asks for colours and fonts through the
 * prompt, and repaints views through a replaceable function. A cancelled prompt leaves the
 * caller's value unchanged.
 */
#include "view/AnnotationEditing.h"

#include "framework/IPrompt.h"
#include "view/CAnnotation.h"
#include "view/COpenGLDrawer.h"

#include <QColor>
#include <QFont>

namespace AnnotationEditing
{
namespace
{
// Returned by reference so that setViewRedraw can replace the stored function.
ViewRedraw& viewRedraw()
{
    static ViewRedraw redraw = [](COpenGLDrawer* view) { view->Redraw(true); };
    return redraw;
}
} // namespace

void setViewRedraw(ViewRedraw redraw)
{
    viewRedraw() = std::move(redraw);
}

void redraw(COpenGLDrawer* view)
{
    // Calling an empty std::function throws, so it is tested like the view.
    if (view && viewRedraw())
        viewRedraw()(view);
}

int backgroundIndex(const CAnnotation& annotation)
{
    // Filling wins when both flags are set; writing that 1 back through setBackground then clears
    // the frame.
    if (annotation.m_bBackground)
        return 1;
    return annotation.m_bFrame ? 2 : 0;
}

void setBackground(CAnnotation& annotation, int index)
{
    annotation.m_bBackground = index == 1;
    annotation.m_bFrame = index == 2;
}

bool chooseBackgroundColor(QWidget* parent, CAnnotation& annotation)
{
    QColor color;
    if (!Prompt().color(parent, annotation.m_Brush.color(), QString(), false, &color))
        return false;
    QBrush brush(annotation.m_Brush);
    brush.setColor(color);
    annotation.m_Brush = brush;
    return true;
}

bool chooseColor(QWidget* parent, QColor& color)
{
    QColor chosen;
    if (!Prompt().color(parent, color, QString(), false, &chosen) || !chosen.isValid())
        return false;
    color = chosen;
    return true;
}

bool chooseFont(QWidget* parent, QFont& font)
{
    QFont chosen;
    if (!Prompt().font(parent, font, QString(), &chosen))
        return false;
    font = chosen;
    return true;
}
} // namespace AnnotationEditing
