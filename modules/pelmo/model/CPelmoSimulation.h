#pragma once

#include "modules/common/CBlockSimulation.h"
#include "modules/pelmo/solver/CPelmoSolver.h"

// One open case of the Pelmo module: the solver settings and the unstructured
// blocks (CUnsBlock) of the case.
class CPelmoSimulation : public CBlockSimulation
{
public:
    // An empty case named "Pelmo" with the default solver settings.
    CPelmoSimulation();
    ~CPelmoSimulation() override;

    CPelmoSolver& getSolver() { return m_Solver; }
    const CPelmoSolver& getSolver() const { return m_Solver; }
    CResultFilePack& solverPack() override { return m_Solver; }
    const CResultFilePack& solverPack() const override { return m_Solver; }

protected:
    CItem* makeBlock() const override;
    // "pelmo_input".
    QString defaultInputFileName() const override;

private:
    CPelmoSolver m_Solver;
};
