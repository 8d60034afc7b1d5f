#pragma once

#include <QtGlobal>

class COglViewer;

// The main window's 3-D pane of a view, null without a window or such a pane.
COglViewer* findViewPane(qint64 viewId);
