#include "modules/pelmo/model/CPelmoSimulation.h"

#include "framework/ModuleType.h"
#include "modules/pelmo/model/CUnsBlock.h"

CPelmoSimulation::CPelmoSimulation() : CBlockSimulation(ModuleTypePelmo)
{
    m_Solver.initializeData();
    setName(QStringLiteral("Pelmo"));
}

CPelmoSimulation::~CPelmoSimulation() = default;

CItem* CPelmoSimulation::makeBlock() const
{
    return new CUnsBlock;
}

QString CPelmoSimulation::defaultInputFileName() const
{
    return QStringLiteral("pelmo_input");
}
