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

    // --- Grid imports ------------------------------------------------------------
    // Asks for a STAR-CD case file and adds one block with a condition (no type yet) per
    // "RDEF" region; false when cancelled or the file cannot be read.
    bool importStarCDFile();
    // A block named after the case file whose grid is the ".vrt" file beside it; its id, -1 when none.
    qint64 createBlock(const QString& inpPath);
    // Asks for a results folder of layout files (taken by step, then name) and makes the block,
    // its conditions (walls shaded, the others hidden), the time codes and the solutions;
    // false after an error, true otherwise (also when cancelled).
    bool importFvlayoutRootFile();
    // A block whose grid is the layout file; its id, -1 when none.
    qint64 createBlockFromCGNS(const QString& layoutFile);
    // Wall conditions of the block drawn shaded in every view, the other listed ones hidden.
    void DrawBC(const QVector<qint64>& bcIds, qint64 blockId);
    // Registers the coordinates and vertex scalars of one layout file's step as solutions of the
    // last block (none without a block).
    bool updateComputationalData(const QStringList& gridFiles, const QString& layoutFile, qint64 timeStep);

    // --- Runs --------------------------------------------------------------------
    // Makes the working directory ready: "save", "plot", "log", "inputfile" and, for a remote
    // run, "machinefile"; false after a critical box.
    virtual bool prepareRun();
    // Prepares and starts the solver; true when started or already running.
    virtual bool startRun();

protected:
    CItem* makeBlock() const override;
    // "corvu_input".
    QString defaultInputFileName() const override;
    BlockImport::LayoutOrder_e layoutOrder() const override { return BlockImport::LayoutOrderByStep; }

private:
    CCorvuSolver m_Solver;
};
