#pragma once

#include <QtGlobal>

// Prepares the arrays of the drawables of a view's simulations as the view's paint does before
// drawing: those that refresh their data whatever their visibility, and the visible ones that
// are out of date; then gives awaited colour ranges the values now shown (see
// takeAwaitedColormapRanges). The view's OpenGL context must be current. True when nothing is
// left to prepare and nothing waits (no data to refresh, no colour range awaited).
bool prepareViewDrawables(qint64 viewId);

// Gives the drawables of the view whose colour range is awaited (their variable chosen while none
// of them shown had values) the range of the values their group's visible drawables show now, as
// if the variable had been chosen now; a group none of whose drawables shows values keeps waiting.
void takeAwaitedColormapRanges(qint64 viewId);
