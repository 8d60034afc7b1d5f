#pragma once

#include "modules/common/CBlockBCSelectable.h"

// The scene object of one thermal boundary condition of a Corvu block in one
// view; its type column shows the Corvu type names (empty for a condition
// without a type yet).
class CCorvuBCSelectable : public CBlockBCSelectable
{
    Q_OBJECT

public:
    CCorvuBCSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, qint64 bcId, bool registerNow);
    ~CCorvuBCSelectable() override;

protected:
    QString typeDisplayName(qint64 type) const override;
    CBlockBCSelectable* makeCopy(qint64 viewId, qint64 itemId) const override;
};
