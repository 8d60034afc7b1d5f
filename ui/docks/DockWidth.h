#pragma once

class QWidget;

// Makes every scroll area inside the widget at least as wide as its content's
// minimum, and every tool box as wide as its widest page, so a dock laid out at
// its minimum width shows each of its pages without a horizontal scroll bar.
// Inner areas are fitted before the ones around them. The widget keeps fitting
// itself whenever one of its scroll areas' contents lays out anew.
void fitWidthToPages(QWidget* widget);
