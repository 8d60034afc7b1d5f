/*
 * Finds a view's 3-D pane through the main window, and zooms that pane to fit at the end of an
 * import if it showed no drawables at the start.
 */
#include "modules/common/ViewPane.h"

#include "framework/CWidgetManager.h"
#include "framework/IMainWindow.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"

COglViewer* findViewPane(qint64 viewId)
{
    auto* window = dynamic_cast<IMainWindow*>(WidgetManager()->getWidget(WidgetMainWindow));
    return window ? qobject_cast<COglViewer*>(window->getViewPane(viewId)) : nullptr;
}

namespace
{
bool showsDrawables(qint64 viewId)
{
    const COglViewer* pane = findViewPane(viewId);
    return pane && pane->getOpenGLDrawer() && pane->getOpenGLDrawer()->showsDrawables();
}
} // namespace

// A view without a pane or drawer counts as empty, so a pane opened during the import is fitted
// too.
CImportViewFit::CImportViewFit(qint64 viewId) : m_nViewId(viewId), m_bWasEmpty(!showsDrawables(viewId))
{
}

CImportViewFit::~CImportViewFit()
{
    if (!m_bWasEmpty)
        return;
    // The import may have closed the window's pane meanwhile: look it up again.
    if (COglViewer* pane = findViewPane(m_nViewId))
        emit pane->SignalCameraChangeIn(CameraZoomToFit, SCameraOperator());
}
