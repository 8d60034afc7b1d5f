#pragma once

// The drawable base alone: draws nothing, answers nothing of its own, and
// lets tests reach the protected fields and the picking stream.

#include "view/CDrawable.h"

class CBareDrawable : public CDrawable
{
public:
    CBareDrawable(qint64 simulationId = 1, qint64 viewId = 1, qint64 itemId = -1)
        : CDrawable(Shader_Surface, simulationId, viewId, itemId)
    {}

    void Draw(bool) override {}
    void getDrawLimits(double*, double*, const QMatrix4x4&) const override {}
    void getGLIdPoint(CGLPoint*, DVector3D&, IVector3D&, QString&, double&, QString&) override {}

    using CDrawable::m_dMaximumValue;
    using CDrawable::m_dMinimumValue;
    using CDrawable::m_dTimeCode;
    using CDrawable::m_MaximumLocation;
    using CDrawable::m_MinimumLocation;
    using CDrawable::m_nUpdateCount;
    using CDrawable::addValueDisplayTypes;
    using CDrawable::m_vDisplayTypeList;
};

// Every item of a drawable's picking tree.
inline QVector<CGLItem*> pickingItems(CDrawable& drawable)
{
    QVector<CGLItem*> items;
    qint64 used = 0, size = 0;
    drawable.getGLNodeTree()->appendAllItems(items, used, size, -1, true);
    items.resize(int(used));
    return items;
}
