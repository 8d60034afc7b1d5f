#include "view/CUnsBCDrawable.h"

CUnsBCDrawable::CUnsBCDrawable(qint64 simulationId, qint64 viewId, qint64 itemId, const QString& bcName)
    : CSurfaceFrame(simulationId, viewId, itemId)
{
    m_vDisplayTypeList = {DisplayType_Outline, DisplayType_Shaded,  DisplayType_Wireframe, DisplayType_ShadedWireframe,
                          DisplayType_Node,    DisplayType_Contour, DisplayType_Vector};
    m_sBCName = bcName;
}

CUnsBCDrawable::~CUnsBCDrawable() = default;
