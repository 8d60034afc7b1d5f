/*
 * Ties a phantom selectable to its single drawable, registers it and completes its copies.
 */
#include "modules/dravo/selection/CPhantomSelectable.h"

#include "framework/CSelectableManager.h"
#include "view/CDrawable.h"

CPhantomSelectable::CPhantomSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, bool defaultForm)
    : CItemSelectable(mask, simulationId, viewId, itemId, false)
{
    if (defaultForm)
        setUnifyType(0);
}

CPhantomSelectable::~CPhantomSelectable() = default;

void CPhantomSelectable::attachDrawable(CDrawable* drawable)
{
    drawable->setSelectable(this);
    m_pDrawableList.append(drawable);
    // Registration comes last, so the manager receives a selectable that already has its drawable.
    // The derived constructors have not run their bodies yet.
    SelectableManager()->addSelectable(this);
}

ISelectable* CPhantomSelectable::finishDuplicate(CPhantomSelectable* duplicate)
{
    duplicate->copySelectableData(this);
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}
