#pragma once

#include <QtGlobal>

class COglViewer;

// The main window's 3-D pane of a view, null without a window or such a pane.
COglViewer* findViewPane(qint64 viewId);

// Fits a view to what it shows after a grid import into it, when it showed nothing before:
// made before the import, it fits the view's pane when it goes out of scope. An import into
// a view that shows something leaves the camera alone.
class CImportViewFit
{
public:
    explicit CImportViewFit(qint64 viewId);
    ~CImportViewFit();
    CImportViewFit(const CImportViewFit&) = delete;
    CImportViewFit& operator=(const CImportViewFit&) = delete;

private:
    qint64 m_nViewId;
    bool m_bWasEmpty;
};
