#pragma once

#include "view/CSurfaceFrame.h"

#include <QString>

// The faces of one boundary condition of an unstructured block, found by the
// condition's exact name in the block's grid.
class CUnsBCDrawable : public CSurfaceFrame
{
public:
    CUnsBCDrawable(qint64 simulationId, qint64 viewId, qint64 itemId, const QString& bcName);
    ~CUnsBCDrawable() override;

    // The boundary condition's name.
    const QString& getBCName() const { return m_sBCName; }

protected:
    ListKind_e listKind() const override { return ListKind_Boundary; }
    QString m_sBCName;
};
