// Grid imports and runs of a Corvu simulation; the steps are those every block
// solver shares (BlockImport, SolverRun).

#include "modules/corvu/model/CCorvuSimulation.h"

#include "modules/common/BlockImport.h"
#include "modules/common/SolverRun.h"

#include <QDir>

bool CCorvuSimulation::importStarCDFile()
{
    return BlockImport::importStarCDFile(*this);
}

qint64 CCorvuSimulation::createBlock(const QString& inpPath)
{
    return BlockImport::createBlock(*this, BlockImport::starCDVertexFile(inpPath), BlockImport::blockName(inpPath));
}

bool CCorvuSimulation::importFvlayoutRootFile()
{
    const bool result =
        BlockImport::importLayoutFolder(*this, QStringLiteral("-Corvu"), BlockImport::LayoutOrderByStep);
    // The tool tip is the folder once the import read it: the display backup goes beside the run.
    const QString folder = getParameterString("ToolTip", QString());
    if (!folder.isEmpty())
        setParameter("Directory", QDir(folder).absolutePath(), QString());
    return result;
}

qint64 CCorvuSimulation::createBlockFromCGNS(const QString& layoutFile)
{
    return BlockImport::createBlock(*this, layoutFile, BlockImport::blockName(layoutFile));
}

void CCorvuSimulation::DrawBC(const QVector<qint64>& bcIds, qint64 blockId)
{
    BlockImport::drawBC(*this, bcIds, blockId);
}

bool CCorvuSimulation::updateComputationalData(const QStringList& gridFiles, const QString& layoutFile,
                                               qint64 timeStep)
{
    // The imports append their block: the solutions belong to the last one.
    const QVector<qint64> blocks = getItemIdList(0);
    return BlockImport::updateComputationalData(*this, gridFiles, layoutFile, timeStep,
                                                blocks.isEmpty() ? -1 : blocks.last());
}

bool CCorvuSimulation::prepareRun()
{
    return SolverRun::prepare(*this);
}

bool CCorvuSimulation::startRun()
{
    return SolverRun::start(*this);
}
