#pragma once

#include "modules/common/CBlockBCSelectable.h"

// The scene object of one flow boundary condition of a Pelmo block in one
// view; its type column shows the Pelmo type names ("Wall", "Farfield",
// "Symmetry", "2D"; empty for a condition without a type yet).
class CPelmoBCSelectable : public CBlockBCSelectable
{
    Q_OBJECT

public:
    CPelmoBCSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, qint64 bcId, bool registerNow);
    ~CPelmoBCSelectable() override;

protected:
    QString typeDisplayName(qint64 type) const override;
    CBlockBCSelectable* makeCopy(qint64 viewId, qint64 itemId) const override;
};
