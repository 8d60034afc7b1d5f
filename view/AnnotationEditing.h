#pragma once

#include <functional>

class CAnnotation;
class COpenGLDrawer;
class QColor;
class QComboBox;
class QFont;
class QWidget;

// What the two annotation editors share.
namespace AnnotationEditing
{
// How a view is repainted at once: by default the view's own immediate redraw; tests
// replace it. An empty one repaints nothing.
using ViewRedraw = std::function<void(COpenGLDrawer*)>;
void setViewRedraw(ViewRedraw redraw);
// Repaints the view an editor works on; nothing without a view.
void redraw(COpenGLDrawer* view);
// The background choice shown for an annotation: 1 filled, else 2 outlined, else 0.
int backgroundIndex(const CAnnotation& annotation);
// Applies a background choice: 1 fills, 2 outlines, anything else clears both.
void setBackground(CAnnotation& annotation, int index);
// Asks for the background colour; an accepted colour goes into a copy of the brush
// (keeping its pattern) that is assigned back. True when one was accepted.
bool chooseBackgroundColor(QWidget* parent, CAnnotation& annotation);
// Asks for a colour or a font, preset to the one given, which an accepted answer
// replaces. True when one was accepted.
bool chooseColor(QWidget* parent, QColor& color);
bool chooseFont(QWidget* parent, QFont& font);
} // namespace AnnotationEditing
