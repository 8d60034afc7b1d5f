#pragma once

#include "modules/common/CUnstructuredBlock.h"

class CPelmoSolver;

// The unstructured block of a Pelmo simulation: its conditions are flow
// conditions (PelmoBCType_e types with subtypes, a wall-distance setting and
// named flow values "FlowConditionEntry", "Mach", "Alpha", "Beta", "Velocity",
// "Vx", "Vy", "Vz", "MassFlowRate") and its sections carry the Pelmo requests.
class CUnsBlock : public CUnstructuredBlock
{
public:
    CUnsBlock();
    ~CUnsBlock() override;

    // The condition's "--bc" section: the type keyword, else the keyword of the
    // resolved subtype (the wall-function keyword for subtype 4), then the
    // wall-distance, flow and mass-flow lines and the condition's requests.
    void exportBCInputFile(qint64 id, QTextStream& stream) const override;
    // The keyword the condition's section carries; empty when it writes none.
    QString getBCKeyword(qint64 id) const;

protected:
    ISelectable* makeBCSelectable(qint64 viewId, qint64 id) const override;

private:
    // The solver settings of the registered Pelmo simulation, or null.
    const CPelmoSolver* solver() const;
    // The condition's subtype with "Default" resolved by the flow regime (walls) or to Riemann (far fields).
    qint64 resolvedSubType(qint64 id, const CPelmoSolver& solver) const;
};
