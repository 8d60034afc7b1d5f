#pragma once

#include "modules/common/CUnstructuredBlock.h"

// The unstructured block of a Corvu simulation: its conditions are thermal
// conditions (CorvuBCType_e types and named parameters "Temperature",
// "Pressure", "Qs", "RadEq", "TInf", "Conv", "Hr", "Lambda", "NodeX", "NodeY",
// "NodeZ", "Robin_A", "Robin_G").
class CCorvuUnsBlock : public CUnstructuredBlock
{
public:
    CCorvuUnsBlock();
    ~CCorvuUnsBlock() override;

    // The condition's "--bc" section: its type keyword and every set parameter.
    void exportBCInputFile(qint64 id, QTextStream& stream) const override;

protected:
    ISelectable* makeBCSelectable(qint64 viewId, qint64 id) const override;
};
