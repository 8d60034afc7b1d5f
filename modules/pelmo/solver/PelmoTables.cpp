/*
 * Supplies the fixed lists that turn a stored option number into an input-file keyword or a shown
 * text. The lists come from three places: literals here, the flow tables shared through
 * FlowSchemeTables.h, and CResultFilePack. The values, keywords and texts of one option can come
 * from different places, so a value added or moved in one list has to be matched in the others.
 * Functions that return a reference keep a static list built on the first call; the others return
 * by value.
 */
#include "modules/pelmo/solver/PelmoTables.h"

#include "modules/common/CResultFilePack.h"
#include "modules/common/FlowSchemeTables.h"

namespace
{
// Counts up from zero: range(4) gives 0, 1, 2, 3. A count of zero or less gives an empty list.
QVector<int> range(int count)
{
    QVector<int> values;
    for (int i = 0; i < count; ++i)
        values << i;
    return values;
}
}

// The section lookup of the help lists compares these names whole and takes the first scope that
// holds one, so a name belongs in one scope only. Several sections may feed one scope:
// "turbulent.kw.tnt" and "turbulent.kw.sst" both lead to scope 4.
QStringList getPelmoScopeHeaderList(qint64 scope)
{
    switch (scope)
    {
    case PelmoScopeBlocks:
        return {"--uns"};
    case PelmoScopeBoundaryCondition:
        return {"--bc"};
    case PelmoScopeSolve:
        return {"--solve"};
    case PelmoScopeMeanFlow:
        return {"ideal.gas.mf.inviscid", "ideal.gas.mf.viscous", "ideal.gas.mf.tnt", "ideal.gas.mf.sst"};
    case PelmoScopeTurbulence:
        return {"turbulent.kw.tnt", "turbulent.kw.sst"};
    default:
        return {};
    }
}

QIcon getPelmoScopeIcon(qint64 scope)
{
    // Paths stand in scope order. The array is sized by PelmoScopeCount, so raising the count
    // without adding a path would leave a null pointer here.
    static const char* const icons[PelmoScopeCount] = {":/Icons/zone.ico", ":/Icons/boundary.ico",
                                                       ":/Icons/solver.png", ":/Icons/flow.png",
                                                       ":/Icons/turbulence.png"};
    // The scope is checked before it is used as an array index, which also catches the value 5
    // that stands for no scope.
    if (scope < 0 || scope >= PelmoScopeCount)
        return QIcon();
    return QIcon(QString::fromLatin1(icons[scope]));
}

QStringList getPelmoScopeNameList()
{
    return {"Blocks", "Boundary Condition", "Solve", "Mean-Flow", "Turbulence"};
}

// PelmoBCNone (4) is left out because it cannot be chosen; the empty fifth display text still
// gives it something to show.
QVector<int> getPelmoBCTypeValueList()
{
    return {0, 1, 2, 3};
}

const QStringList& getPelmoBCTypeDisplayNameList()
{
    static const QStringList list{"Wall", "Farfield", "Symmetry", "2D", ""};
    return list;
}

// Wall and farfield have empty entries here; keywords for their variants are in the sub-type list.
// There is no entry for PelmoBCNone, so 4 must not be used as an index.
QStringList getPelmoBCTypeNameList()
{
    return {"", "", "symmetry", "2d"};
}

const QStringList& getPelmoBCSubTypeDisplayNameList()
{
    static const QStringList list{"",
                                  "Default",
                                  "Impermeable",
                                  "No Slip (Fully Resolved)",
                                  "No Slip (Wall Function)",
                                  "Riemann",
                                  "Riemann-Outlet",
                                  "Riemann-Inlet",
                                  "Turkel",
                                  "Turkel-Outlet",
                                  "Turkel-Inlet",
                                  "In-Out",
                                  "Outlet",
                                  "Inlet",
                                  "Extrap",
                                  "Fixed",
                                  "Stagnation-Inlet"};
    return list;
}

// Runs position by position with the display list: 12, PelmoBCSubTypeOutlet, gives "outlet" and
// "Outlet". The entries 0, 1 and 4 are empty (none, default and wall function), and they must stay
// in place or all later sub-types would shift.
QStringList getPelmoBCSubTypeNameList()
{
    return {"",           "",           "impermeable.wall", "noslip.wall",  "",       "riemann",
            "riemann.outlet", "riemann.inlet", "turkel",       "turkel.outlet", "turkel.inlet", "inout",
            "outlet",     "inlet",      "extrap",           "fixed",        "Stagnation-Inlet"};
}

// Both lists open with 1, the default sub-type. Beyond that they share nothing: 2 to 4 belong to
// walls and 5 to 16 to farfields, so a sub-type kept after a change of type may no longer be
// allowed.
QVector<int> getPelmoBCSubTypeList(qint64 type)
{
    if (type == PelmoBCWall)
        return {1, 2, 3, 4};
    if (type == PelmoBCFarfield)
        return {1, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    return {};
}

QVector<int> getPelmoEOSValueList()
{
    return {0, 1};
}

QStringList getPelmoEOSNameList()
{
    return {"eos.ideal.gas", "eos.equilibrium.gas"};
}

QStringList getPelmoEOSDisplayNameList()
{
    return {"Ideal Air", "Equilibrium Gas"};
}

QVector<int> getPelmoTimeMarchingValueList()
{
    return {0, 1, 2};
}

QStringList getPelmoTimeMarchingDisplayNameList()
{
    return {"Steady State", "Dual Time", "Explicit Unsteady"};
}

QVector<int> getPelmoMethodValueList()
{
    return {0, 1, 2};
}

// The leading dot is part of each keyword.
QStringList getPelmoMethodNameList()
{
    return {".petsc", ".pgs", ".euler"};
}

QStringList getPelmoMethodDisplayNameList()
{
    return {"Implicit (Krylov)", "Implicit (PGS)", "Explicit"};
}

QVector<int> getPelmoImplicitMultistageValueList()
{
    return {0, 1, 2, 3};
}

QStringList getPelmoImplicitMultistageNameList()
{
    return flowImplicitMultistageNames();
}

QStringList getPelmoImplicitMultistageDisplayNameList()
{
    return flowImplicitMultistageDisplayNames();
}

// The menu position is one ahead of the value: position 1 holds value 0, which is "euler". The
// value -1 has no keyword or display text and must be caught before either list is indexed.
QVector<int> getPelmoExplicitMultistageValueList()
{
    return {-1, 0, 1};
}

QStringList getPelmoExplicitMultistageNameList()
{
    return {"euler", "rk3"};
}

QStringList getPelmoExplicitMultistageDisplayNameList()
{
    return {"Euler", "rk3-tvd"};
}

QVector<int> getPelmoSpatialOrderValueList()
{
    return {0, 1};
}

QStringList getPelmoSpatialOrderDisplayNameList()
{
    return flowSpatialOrderDisplayNames();
}

QVector<int> getPelmoLimiterValueList()
{
    return {0, 1, 2, 3};
}

QStringList getPelmoLimiterNameList()
{
    return flowLimiterNames();
}

QStringList getPelmoLimiterDisplayNameList()
{
    return flowLimiterDisplayNames();
}

// The equilibrium values 2, 4, 5 are not positions. To get a keyword, find the value in this list
// and use its place: 4 is at place 1, which gives "ausm.dv". Of the ideal-gas values only 2 is
// also offered for the equilibrium gas.
QVector<int> getPelmoConvectionFluxValueList(bool idealGas)
{
    return idealGas ? QVector<int>{0, 1, 2, 3} : QVector<int>{2, 4, 5};
}

QStringList getPelmoConvectionFluxNameList(bool idealGas)
{
    return idealGas ? flowConvectionFluxNames() : QStringList{"ausm", "ausm.dv", "steger"};
}

QStringList getPelmoConvectionFluxDisplayNameList(bool idealGas)
{
    return idealGas ? flowConvectionFluxDisplayNames() : QStringList{"AUSM", "AUSM_DV", "STEGER"};
}

// The two variants have no value in common, so a Jacobian chosen for one gas model is not in the
// other's list. The equilibrium value 5 sits at place 0, "steger".
QVector<int> getPelmoConvectionJacobianValueList(bool idealGas)
{
    return idealGas ? QVector<int>{0, 1, 2, 3, 4} : QVector<int>{5};
}

QStringList getPelmoConvectionJacobianNameList(bool idealGas)
{
    return idealGas ? flowConvectionJacobianNames() : QStringList{"steger"};
}

QStringList getPelmoConvectionJacobianDisplayNameList(bool idealGas)
{
    return idealGas ? flowConvectionJacobianDisplayNames() : QStringList{"Steger"};
}

// The keywords are listed here but the display texts come from the shared flow tables, which
// therefore need an entry for each of the six values.
QVector<int> getPelmoCellGradientEstimationValueList()
{
    return range(6);
}

QStringList getPelmoCellGradientEstimationNameList()
{
    return {"", "green.gauss.cell", "green.gauss.node", "least.square.1", "least.square.2", "lease.square.5"};
}

QStringList getPelmoCellGradientEstimationDisplayNameList()
{
    return flowCellGradientDisplayNames();
}

QVector<int> getPelmoFaceGradientEstimationValueList()
{
    return range(4);
}

QStringList getPelmoFaceGradientEstimationNameList()
{
    return flowFaceGradientNames();
}

QStringList getPelmoFaceGradientEstimationDisplayNameList()
{
    return flowFaceGradientDisplayNames();
}

// Value 0 has an empty keyword but is shown as "Default".
QVector<int> getPelmoWallDistanceEstimationValueList()
{
    return range(4);
}

QStringList getPelmoWallDistanceEstimationNameList()
{
    return {"", "quick", "exact", "exact.hiorder"};
}

QStringList getPelmoWallDistanceEstimationDisplayNameList()
{
    return {"Default", "Quick", "Exact", "Exact High Order"};
}

QVector<int> getPelmoTurbModelValueList()
{
    return {0, 1};
}

QStringList getPelmoTurbModelDisplayNameList()
{
    return flowTurbModelDisplayNames();
}

QVector<int> getPelmoWallFunctionValueList()
{
    return {0, 1, 2};
}

QStringList getPelmoWallFunctionNameList()
{
    return flowWallFunctionNames();
}

QStringList getPelmoWallFunctionDisplayNameList()
{
    return flowWallFunctionDisplayNames();
}

QVector<int> getPelmoTurbOrderValueList()
{
    return {0, 1, 2};
}

QStringList getPelmoTurbOrderDisplayNameList()
{
    return flowTurbOrderDisplayNames();
}

QStringList getPelmoGrowthMethodNameList()
{
    return flowGrowthMethodNames();
}

const QVector<int>& getThermodynamicsModelValueList()
{
    static const QVector<int> list{0, 1};
    return list;
}

const QStringList& getThermodynamicsModelValueNameList()
{
    static const QStringList list{"nasa", "cantera"};
    return list;
}

const QVector<int>& getPelmoTransportModelValueList()
{
    static const QVector<int> list{0, 1};
    return list;
}

const QStringList& getPelmoTransportModelNameList()
{
    static const QStringList list{"wilke", "cantera"};
    return list;
}

QStringList getPositionStampNameList()
{
    return CResultFilePack::positionStampNames();
}

// Shown texts are set here while the keywords come from CResultFilePack, so its order must agree:
// 0 is shown as "CGNS", 1 as "TAVLO".
QVector<int> getPelmoFileFormatValueList()
{
    return {0, 1};
}

QStringList getPelmoFileFormatNameList()
{
    return CResultFilePack::fileFormatNames();
}

QStringList getPelmoFileFormatDisplayNameList()
{
    return {"CGNS", "TAVLO"};
}

QStringList getPelmoLogIntervalNameList()
{
    return CResultFilePack::logIntervalNames();
}

QStringList getPelmoTableShapeNameList()
{
    return CResultFilePack::tableShapeNames();
}

// Values and keywords are both taken from CResultFilePack, so the two change together there.
QVector<int> getPelmoTableTypeValueList()
{
    return CResultFilePack::tableTypeValues();
}

QStringList getPelmoTableTypeNameList()
{
    return CResultFilePack::tableTypeNames();
}

// These values index the name list below: 1 gives "linear" and 2 gives "log".
const QVector<int>& getDistributionTypeValueList()
{
    static const QVector<int> list{0, 1, 2};
    return list;
}

const QStringList& getDistributionTypeNameList()
{
    static const QStringList list{"tahn", "linear", "log"};
    return list;
}
