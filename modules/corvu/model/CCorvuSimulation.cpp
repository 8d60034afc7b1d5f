/*
 * Sets up a Corvu case: the base class receives the module type, the solver its initial data, and
 * makeBlock hands out CCorvuUnsBlock objects.
 */
#include "modules/corvu/model/CCorvuSimulation.h"

#include "framework/ModuleType.h"
#include "modules/corvu/model/CCorvuUnsBlock.h"

CCorvuSimulation::CCorvuSimulation() : CBlockSimulation(ModuleTypeCorvu)
{
    m_Solver.initializeData();
    setName(QStringLiteral("Corvu"));
}

CCorvuSimulation::~CCorvuSimulation() = default;

CItem* CCorvuSimulation::makeBlock() const
{
    return new CCorvuUnsBlock;
}

QString CCorvuSimulation::defaultInputFileName() const
{
    return QStringLiteral("corvu_input");
}
