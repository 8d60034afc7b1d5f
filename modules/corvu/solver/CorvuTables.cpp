/*
 * Supplies the fixed vocabulary that the Corvu settings, export and selection code share. The
 * functions depend on their arguments alone and keep no changeable state. An option is stored as a
 * number, which the value lists offer and the keyword and display lists translate by index.
 * Entries must therefore keep their positions: moving one changes the meaning of settings already
 * stored. Part of the texts is defined here and part is taken from the common result-file and
 * flow-scheme tables.
 */
#include "modules/corvu/solver/CorvuTables.h"

#include "modules/common/CResultFilePack.h"
#include "modules/common/FlowSchemeTables.h"

namespace
{
// The values 0 to count - 1, for options whose stored value equals its menu position: 4 gives 0,
// 1, 2, 3.
QVector<int> range(int count)
{
    QVector<int> values;
    for (int i = 0; i < count; ++i)
        values << i;
    return values;
}

bool isScope(qint64 scope)
{
    // Guards the header and icon arrays, which are indexed directly by scope.
    return scope >= 0 && scope < CorvuScopeCount;
}

const QStringList& itemNames()
{
    static const QStringList list{"Blocks", "All"};
    return list;
}

const QStringList& itemSingleNames()
{
    static const QStringList list{"Block", "All"};
    return list;
}
}

QStringList getCorvuScopeNameList()
{
    // In the order of CorvuScope_e, so a scope value is the index of its name.
    return {"Blocks",       "Boundary Condition",     "Solve", "Ablation Energy Eq",
            "Ablation Gas", "Ablation Decomposition", "Ablation Grid Movement"};
}

QStringList getCorvuScopeHeaderList(qint64 scope)
{
    // scopeOfHeader searches these texts to assign a help section to its scope. The four ablation
    // headers are also the "-type" words that exportSystems writes.
    static const char* const headers[CorvuScopeCount] = {"--uns",        "--bc",
                                                         "--solve",      "ablation.energy.eq",
                                                         "ablation.gas", "ablation.decomposition",
                                                         "ablation.grid.movement"};
    return isScope(scope) ? QStringList{QString::fromLatin1(headers[scope])} : QStringList();
}

QIcon getCorvuScopeIcon(qint64 scope)
{
    static const char* const icons[CorvuScopeCount] = {":/Icons/zone.ico", ":/Icons/boundary.ico",
                                                       ":/Icons/solver.png", ":/Icons/flow.png",
                                                       ":/Icons/flow.png",   ":/Icons/flow.png",
                                                       ":/Icons/flow.png"};
    return isScope(scope) ? QIcon(QString::fromLatin1(icons[scope])) : QIcon();
}

QString getCorvuItemTypeName(qint64 type)
{
    // Type 1 gives "All"; 2 or a negative type gives an empty string instead of reading past the
    // list.
    return type >= 0 && type < itemNames().size() ? itemNames().at(int(type)) : QString();
}

QString getCorvuItemTypeSingleName(qint64 type)
{
    return type >= 0 && type < itemSingleNames().size() ? itemSingleNames().at(int(type)) : QString();
}

QIcon getCorvuItemTypeIcon(qint64 type)
{
    return type == CorvuItemTypeBlock ? QIcon(QStringLiteral(":/Icons/zone.ico")) : QIcon();
}

QVector<int> getCorvuBCTypeValueList()
{
    // CorvuBCNone (4) is left out, so an import can give it but a menu built from this list does
    // not offer it.
    return {0, 1, 2, 3};
}

QStringList getCorvuBCTypeNameList()
{
    // Four keywords for the values 0 to 3. Type 4 has none, so check the type before indexing this
    // list.
    return {"solid.wall", "axis", "symmetry", "2d"};
}

const QStringList& getCorvuBCTypeDisplayNameList()
{
    // The empty fifth entry makes type 4 a valid index with a blank text. The list is static
    // because callers receive a reference, as typeDisplayName does.
    static const QStringList list{"Wall", "Axis", "Symmetry", "2D", ""};
    return list;
}

QStringList getCorvuBCSubTypeNameList()
{
    // Indexed by subtype; 0 means no subtype and has an empty keyword.
    return {"", "temperature", "heat_flux", "convection", "robin", "radiation"};
}

const QStringList& getCorvuBCSubTypeDisplayNameList()
{
    static const QStringList list{"", "Temperature", "Heat Flux", "Convection", "Robin", "Radiation"};
    return list;
}

QVector<int> getCorvuBCSubTypeList(qint64 type)
{
    // Walls must choose a real subtype, so 0 is not offered to them.
    return type == CorvuBCWall ? QVector<int>{1, 2, 3, 4, 5} : QVector<int>();
}

QVector<int> getCorvuEOSValueList()
{
    return {0};
}

QStringList getCorvuEOSNameList()
{
    // With a single entry, 0 is the only valid index, and it is also the default the export falls
    // back on.
    return {"eos.ablation"};
}

QStringList getCorvuEOSDisplayNameList()
{
    // Not only a menu text: the export writes it, without spaces, as the name of the equation of
    // state.
    return {"Ablation"};
}

QVector<int> getCorvuTimeMarchingValueList(bool ablation)
{
    // For ablation the only menu row, 0, stands for the stored value 1. Translate a row through
    // this list rather than storing it directly, or an ablation case would be saved as steady.
    return ablation ? QVector<int>{1} : QVector<int>{0, 1};
}

QStringList getCorvuTimeMarchingDisplayNameList(bool ablation)
{
    return ablation ? QStringList{"Unsteady"} : QStringList{"Steady State", "Unsteady"};
}

QVector<int> getCorvuMethodValueList()
{
    return {0, 1};
}

QStringList getCorvuMethodNameList()
{
    // The leading dots are needed, since exportSolve appends these to "implicit" or "explicit".
    return {".petsc", ".euler"};
}

QStringList getCorvuMethodDisplayNameList()
{
    return {"Implicit (Krylov)", "Explicit"};
}

QVector<int> getCorvuFileFormatValueList()
{
    return {0, 1};
}

QStringList getCorvuFileFormatNameList()
{
    // Taken from the base class that also holds the file requests, so the keywords are kept in one
    // place.
    return CResultFilePack::fileFormatNames();
}

QStringList getCorvuFileFormatDisplayNameList()
{
    return {"CGNS", "TAVLO"};
}

QStringList getPositionStampNameOfCorvuList()
{
    return CResultFilePack::positionStampNames();
}

QStringList getCorvuLogIntervalNameList()
{
    return CResultFilePack::logIntervalNames();
}

QStringList getCorvuTableShapeNameList()
{
    return CResultFilePack::tableShapeNames();
}

QVector<int> getCorvuTableTypeValueList()
{
    return CResultFilePack::tableTypeValues();
}

QStringList getCorvuTableTypeNameList()
{
    return CResultFilePack::tableTypeNames();
}

QVector<int> getCorvuImplicitMultistageValueList()
{
    // The count is fixed here while the texts come from the common flow tables. If entries are
    // added or removed there, check this number; the same holds for the other lists built this
    // way.
    return range(4);
}

QStringList getCorvuImplicitMultistageNameList()
{
    return flowImplicitMultistageNames();
}

QStringList getCorvuImplicitMultistageDisplayNameList()
{
    return flowImplicitMultistageDisplayNames();
}

QVector<int> getCorvuSpatialOrderValueList()
{
    // This option has values and display texts but no keyword list.
    return range(2);
}

QStringList getCorvuSpatialOrderDisplayNameList()
{
    return flowSpatialOrderDisplayNames();
}

QVector<int> getCorvuLimiterValueList()
{
    return range(4);
}

QStringList getCorvuLimiterNameList()
{
    return flowLimiterNames();
}

QStringList getCorvuLimiterDisplayNameList()
{
    return flowLimiterDisplayNames();
}

QVector<int> getCorvuConvectionFluxValueList()
{
    return range(4);
}

QStringList getCorvuConvectionFluxNameList()
{
    return flowConvectionFluxNames();
}

QStringList getCorvuConvectionFluxDisplayNameList()
{
    return flowConvectionFluxDisplayNames();
}

QVector<int> getCorvuConvectionJacobianValueList()
{
    return range(5);
}

QStringList getCorvuConvectionJacobianNameList()
{
    return flowConvectionJacobianNames();
}

QStringList getCorvuConvectionJacobianDisplayNameList()
{
    return flowConvectionJacobianDisplayNames();
}

QVector<int> getCorvuCellGradientEstimationValueList()
{
    return range(6);
}

QStringList getCorvuCellGradientEstimationNameList()
{
    // Six keywords for the values 0 to 5, with an empty one for 0. They are spelled out here,
    // while the display texts come from the common table and must follow the same order.
    return {"", "green.gauss.cell", "green.gauss.node", "least.square.1", "least.square.2", "least.square.5"};
}

QStringList getCorvuCellGradientEstimationDisplayNameList()
{
    return flowCellGradientDisplayNames();
}

QVector<int> getCorvuFaceGradientEstimationValueList()
{
    return range(4);
}

QStringList getCorvuFaceGradientEstimationNameList()
{
    return flowFaceGradientNames();
}

QStringList getCorvuFaceGradientEstimationDisplayNameList()
{
    return flowFaceGradientDisplayNames();
}

QVector<int> getCorvuTurbModelValueList()
{
    return range(2);
}

QStringList getCorvuTurbModelNameList()
{
    // Own keywords beside shared display texts: position 0 is "kw-TNT" and 1 is "kw-SST", so the
    // common list has to start with the same two models.
    return {"kw-TNT", "kw-SST"};
}

QStringList getCorvuTurbModelDisplayNameList()
{
    return flowTurbModelDisplayNames();
}

QVector<int> getCorvuWallFunctionValueList()
{
    return range(3);
}

QStringList getCorvuWallFunctionNameList()
{
    return flowWallFunctionNames();
}

QStringList getCorvuWallFunctionDisplayNameList()
{
    return flowWallFunctionDisplayNames();
}

QVector<int> getCorvuTurbOrderValueList()
{
    return range(3);
}

QStringList getCorvuTurbOrderNameList()
{
    // Value 0 has an empty keyword, 1 is "1st" and 2 is "mean-flow".
    return {"", "1st", "mean-flow"};
}

QStringList getCorvuTurbOrderDisplayNameList()
{
    return flowTurbOrderDisplayNames();
}

QStringList getCorvuGrowthMethodNameList()
{
    // Only keywords exist for this option; it has no value or display list here.
    return flowGrowthMethodNames();
}
