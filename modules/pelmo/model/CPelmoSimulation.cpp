// The Pelmo simulation: its settings, blocks and the operations the display
// and editing of a later stage fill in.

#include "modules/pelmo/model/CPelmoSimulation.h"

#include "framework/ModuleType.h"
#include "modules/pelmo/model/CUnsBlock.h"
#include "modules/pelmo/solver/PelmoTables.h"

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

QByteArray CPelmoSimulation::saveDispToByteArray(qint64) const
{
    return QByteArray();
}

bool CPelmoSimulation::loadDispFromByteArray(const QByteArray&, qint64, double)
{
    return true;
}

void CPelmoSimulation::backupDisplayToFile(qint64) const
{
}

bool CPelmoSimulation::restoreDisplayFromFile(qint64)
{
    return false;
}

void CPelmoSimulation::selectAdjacent(qint64)
{
}

void CPelmoSimulation::editSelected(qint64)
{
}

void CPelmoSimulation::deleteSelected(qint64)
{
}

void CPelmoSimulation::duplicateSelected(qint64)
{
}

void CPelmoSimulation::transformSelected(const QVector<ISelectable*>&, const CTransform&, bool)
{
}

bool CPelmoSimulation::canEditSelected(qint64)
{
    return false;
}

bool CPelmoSimulation::canDeleteSelected(qint64)
{
    return false;
}

bool CPelmoSimulation::canDuplicateSelected(qint64)
{
    return false;
}

bool CPelmoSimulation::canTransformSelected(qint64)
{
    return false;
}

QVector<CItem*> CPelmoSimulation::getItemListSorted() const
{
    return getItemList(PelmoItemTypeBlock);
}
