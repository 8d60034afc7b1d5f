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

    // --- Grid imports -----------------------------------------------------------
    // Asks for a STAR-CD ".inp" file and adds its block with one untyped condition per
    // "RDEF" region; true when a file was chosen and read.
    bool importStarCDFile();
    // The block of a STAR-CD ".inp" file (grid: the ".vrt" beside it); its id, -1 when none.
    qint64 createBlock(const QString& inpPath);
    // Asks for a CGNS file and adds its block with one condition per boundary (walls typed
    // and shaded, the others hidden); a simulation still named "Pelmo" is named after the file
    // ("<base name>-Pelmo"), any other name is kept. False, with
    // nothing changed, when cancelled or when the file does not read as a grid (the user is told).
    bool importCgnsFiles();
    // A block on the grid file; its id, -1 when none.
    qint64 createBlockFromCGNS(const QString& path);
    // Wall display for the listed wall conditions of the block, the others hidden.
    void DrawBC(const QVector<qint64>& bcIds, qint64 blockId);
    // Asks for a results folder and loads its layout files (name order) as time steps.
    bool importFvlayoutRootFile();
    // Registers one layout file's variables and solutions at its step; always true.
    bool updateComputationalData(const QStringList& gridFiles, const QString& layoutFile, qint64 timeStep);

    // --- Runs ---------------------------------------------------------------------
    // The working directory ready for a run (directories, input file, host file).
    virtual bool prepareRun();
    // Prepares and starts the solver; true when started or already running.
    virtual bool startRun();

protected:
    CItem* makeBlock() const override;
    // "pelmo_input".
    QString defaultInputFileName() const override;

private:
    CPelmoSolver m_Solver;
};
