/*
 * Writes a boundary condition of an unstructured block as a "--bc" section of the solver's input
 * file. The keyword and the default subtypes depend on the solver settings of the simulation,
 * which are looked up at each call and not kept in the block. getBCKeyword decides whether there
 * is a section at all, since an empty keyword writes nothing. It shares resolvedSubType with the
 * export, so the keyword and the mass-flow line go by the same subtype.
 */
#include "modules/pelmo/model/CUnsBlock.h"

#include "framework/ISimulation.h"
#include "modules/common/CSolverInputFile.h"
#include "modules/pelmo/model/CPelmoSimulation.h"
#include "modules/pelmo/selection/CPelmoBCSelectable.h"
#include "modules/pelmo/solver/PelmoTables.h"

#include <QTextStream>

namespace
{
// Marks a value that is not set; the export compares with it exactly and leaves out the line.
constexpr double NotSet = 999999;

// An index outside the list gives an empty string, which ends up as "no keyword" in getBCKeyword.
QString at(const QStringList& list, qint64 index)
{
    return index >= 0 && index < list.size() ? list.at(int(index)) : QString();
}
}

CUnsBlock::CUnsBlock() = default;

CUnsBlock::~CUnsBlock() = default;

ISelectable* CUnsBlock::makeBCSelectable(qint64 viewId, qint64 id) const
{
    return new CPelmoBCSelectable(2, getSimulationId(), viewId, getId(), id, true);
}

const CPelmoSolver* CUnsBlock::solver() const
{
    // The cast gives null both for a block without a simulation and for a simulation of another
    // class.
    const auto* pelmo = dynamic_cast<const CPelmoSimulation*>(simulation());
    return pelmo ? &pelmo->getSolver() : nullptr;
}

qint64 CUnsBlock::resolvedSubType(qint64 id, const CPelmoSolver& settings) const
{
    const qint64 type = getBCType(id);
    qint64 subType = getBCSubType(id);
    if (type == PelmoBCWall && subType == PelmoBCSubTypeDefault)
    {
        const qint64 regime = settings.getParameterInt("Physical.FlowRegime", 2);
        // Regime 0 gives an impermeable wall, 1 a no-slip wall and any other value a wall
        // function.
        subType = regime == 0 ? PelmoBCSubTypeImpermeable
                  : regime == 1 ? PelmoBCSubTypeNoSlip
                                : PelmoBCSubTypeWallFunction;
    }
    if (type == PelmoBCFarfield && subType == PelmoBCSubTypeDefault)
        subType = PelmoBCSubTypeRiemann;
    return subType;
}

QString CUnsBlock::getBCKeyword(qint64 id) const
{
    const CPelmoSolver* settings = solver();
    if (!settings)
        return QString();
    // The type's own keyword comes first: a symmetry or 2D condition keeps its
    // keyword whatever subtype a former wall setting left behind.
    const QString typeKeyword = at(getPelmoBCTypeNameList(), getBCType(id));
    if (!typeKeyword.isEmpty())
        return typeKeyword;
    const qint64 subType = resolvedSubType(id, *settings);
    if (subType == PelmoBCSubTypeWallFunction)
        return at(getPelmoWallFunctionNameList(), settings->getParameterInt("Turb.WallFunction", 0));
    return at(getPelmoBCSubTypeNameList(), subType);
}

void CUnsBlock::exportBCInputFile(qint64 id, QTextStream& stream) const
{
    const CPelmoSolver* settings = solver();
    const QString keyword = getBCKeyword(id);
    if (!settings || keyword.isEmpty())
        return;
    stream << "--bc\n"
           << "\t-name " << CSolverInputFile::word(getBCName(id)) << "\n"
           << "\t-type " << keyword << "\n";
    // For a wall, 0 writes "-no.wall.distance", 2 writes no line and any other value writes
    // "-wall.distance".
    if (getBCType(id) == PelmoBCWall && getBCIsDistance(id) != 2)
        stream << "\t-" << (getBCIsDistance(id) == 0 ? "no." : "") << "wall.distance\n";

    const double entryValue = getBCParameter(id, QStringLiteral("FlowConditionEntry"));
    // An unset entry counts as 0, the Mach form. With entry 3, Vx = 50, Vy unset and Vz = 0, the
    // section gets a "-u" and a "-w" line but no "-v" line. An entry outside 0 to 3 writes no flow
    // values.
    const qint64 entry = entryValue == NotSet ? 0 : qint64(entryValue);
    QVector<QPair<const char*, const char*>> flow;
    if (entry == 0)
        flow = {{"Mach", "mach"}, {"Alpha", "alpha"}, {"Beta", "beta"}};
    else if (entry == 1 || entry == 2)
        flow = {{"Velocity", "velocity.magnitude"}, {"Alpha", "alpha"}, {"Beta", "beta"}};
    else if (entry == 3)
        flow = {{"Vx", "u"}, {"Vy", "v"}, {"Vz", "w"}};
    for (const auto& value : flow)
    {
        const double number = getBCParameter(id, QString::fromLatin1(value.first));
        if (number != NotSet)
            stream << "\t-" << value.second << ' ' << CSolverInputFile::number(number) << "\n";
    }
    const double massFlow = getBCParameter(id, QStringLiteral("MassFlowRate"));
    // The subtype is tested too, so a mass flow left from an earlier outlet setting stays out of
    // the section.
    if (resolvedSubType(id, *settings) == PelmoBCSubTypeOutlet && massFlow != NotSet)
        stream << "\t-mass.flow " << CSolverInputFile::number(massFlow) << " \n";
    settings->exportScopeDataToInputFile(IVector3D(PelmoScopeBoundaryCondition, getId(), id), stream);
}
