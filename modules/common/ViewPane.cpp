#include "modules/common/ViewPane.h"

#include "framework/CWidgetManager.h"
#include "framework/IMainWindow.h"
#include "view/COglViewer.h"

COglViewer* findViewPane(qint64 viewId)
{
    auto* window = dynamic_cast<IMainWindow*>(WidgetManager()->getWidget(WidgetMainWindow));
    return window ? qobject_cast<COglViewer*>(window->getViewPane(viewId)) : nullptr;
}
