#pragma once

#include "modules/common/CBlockSimulation.h"
#include "modules/corvu/solver/CCorvuSolver.h"

// One open case of the Corvu ablation solver: the solver settings and the
// unstructured blocks (CCorvuUnsBlock) of the case.
class CCorvuSimulation : public CBlockSimulation
{
public:
    // An empty case named "Corvu" with the default solver settings.
    CCorvuSimulation();
    ~CCorvuSimulation() override;

    CCorvuSolver& getSolver() { return m_Solver; }
    const CCorvuSolver& getSolver() const { return m_Solver; }
    CResultFilePack& solverPack() override { return m_Solver; }
    const CResultFilePack& solverPack() const override { return m_Solver; }

protected:
    CItem* makeBlock() const override;
    // "corvu_input".
    QString defaultInputFileName() const override;

private:
    CCorvuSolver m_Solver;
};
