#pragma once

#include <QtGlobal>

// Prepares the arrays of the drawables of a view's simulations as the view's paint does before
// drawing: those that refresh their data whatever their visibility, and the visible ones that
// are out of date. The view's OpenGL context must be current.
void prepareViewDrawables(qint64 viewId);
