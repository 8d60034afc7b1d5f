#pragma once

class QDockWidget;
class QWidget;

// Fits a dock to its pages and to the window it shows in. Every scroll area
// inside the dock becomes at least as wide as its content's minimum and every
// tool box as wide as its widest page, so a page shows without a horizontal
// scroll bar; a tool box only as far as the dock's share allows and never
// narrower than its current page, so a page the share holds shows whole. The dock's contents sit in a scroll area of their own whose
// minimum is the contents' as long as that fits the dock's share of the
// window: docks beside the central widget leave it at least a third of the
// window's width, docks in one column share the column's height, and neither
// makes the window larger than the screen's available area; past that share
// the contents scroll, and a minimum the dock was made with gives way. Along
// its column (or row) a docked dock keeps no minimum of its contents, so that
// the window can always be made smaller; its page scrolls there. The
// dock keeps fitting itself whenever its contents lay out anew, keeping the
// width it has (one the user dragged it to included), and the window's docks
// are fitted again whenever the window changes size, a dock left wider than
// its share narrowed to it, and a dock beside the central widget that a
// narrower window squeezed grown back, as the window grows again, to the width
// it had, as far as its share allows; a dock narrower than its page grows to
// it on a new window size as far as its share allows. A choice box is never
// narrower than its longest entry, and a change of its entries fits the dock
// again. A dock about to show (showing) is fitted before its
// window lays it out and narrowed to its share once laid out, as is every dock
// then wider than its share.
void fitDockToPages(QDockWidget* dock, bool showing = false);

// The dock's contents: the widget inside the scroll area the dock's page sits in,
// else the dock's widget.
QWidget* dockContents(const QDockWidget* dock);
