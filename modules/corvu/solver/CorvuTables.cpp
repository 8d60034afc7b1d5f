#include "modules/corvu/solver/CorvuTables.h"

#include "modules/common/CResultFilePack.h"

namespace
{
QVector<int> range(int count)
{
    QVector<int> values;
    for (int i = 0; i < count; ++i)
        values << i;
    return values;
}

bool isScope(qint64 scope)
{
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
    return {"Blocks",       "Boundary Condition",     "Solve", "Ablation Energy Eq",
            "Ablation Gas", "Ablation Decomposition", "Ablation Grid Movement"};
}

QStringList getCorvuScopeHeaderList(qint64 scope)
{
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
    return {0, 1, 2, 3};
}

QStringList getCorvuBCTypeNameList()
{
    return {"solid.wall", "axis", "symmetry", "2d"};
}

const QStringList& getCorvuBCTypeDisplayNameList()
{
    static const QStringList list{"Wall", "Axis", "Symmetry", "2D", ""};
    return list;
}

QStringList getCorvuBCSubTypeNameList()
{
    return {"", "temperature", "heat_flux", "convection", "robin", "radiation"};
}

const QStringList& getCorvuBCSubTypeDisplayNameList()
{
    static const QStringList list{"", "Temperature", "Heat Flux", "Convection", "Robin", "Radiation"};
    return list;
}

QVector<int> getCorvuBCSubTypeList(qint64 type)
{
    return type == CorvuBCWall ? QVector<int>{1, 2, 3, 4, 5} : QVector<int>();
}

QVector<int> getCorvuEOSValueList()
{
    return {0};
}

QStringList getCorvuEOSNameList()
{
    return {"eos.ablation"};
}

QStringList getCorvuEOSDisplayNameList()
{
    return {"Ablation"};
}

QVector<int> getCorvuTimeMarchingValueList(bool ablation)
{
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
    return range(4);
}

QStringList getCorvuImplicitMultistageNameList()
{
    return {"", ".rk3.R", ".rk5.R", ".b2"};
}

QStringList getCorvuImplicitMultistageDisplayNameList()
{
    return {"None", "RK3", "RK5", "B2"};
}

QVector<int> getCorvuSpatialOrderValueList()
{
    return range(2);
}

QStringList getCorvuSpatialOrderDisplayNameList()
{
    return {"1st", "2nd"};
}

QVector<int> getCorvuLimiterValueList()
{
    return range(4);
}

QStringList getCorvuLimiterNameList()
{
    return {"mlp.3d", "venka.3d", "mlp.2d", "venka.2d", "1st"};
}

QStringList getCorvuLimiterDisplayNameList()
{
    return {"MLP", "Venka", "MLP (2D)", "Venka (2D)", "1st"};
}

QVector<int> getCorvuConvectionFluxValueList()
{
    return range(4);
}

QStringList getCorvuConvectionFluxNameList()
{
    return {"", "hllc.roe", "ausm", "aufsr+"};
}

QStringList getCorvuConvectionFluxDisplayNameList()
{
    return {"Default", "HLLC.ROE", "AUSM", "AUFSR+"};
}

QVector<int> getCorvuConvectionJacobianValueList()
{
    return range(5);
}

QStringList getCorvuConvectionJacobianNameList()
{
    return {"", "hllc.roe", "van.leer", "rossow.low.mach", "matrix.free"};
}

QStringList getCorvuConvectionJacobianDisplayNameList()
{
    return {"Default", "HLLC.ROE", "VAN.LEER", "ROSSOW Low Mach", "Matrix Free"};
}

QVector<int> getCorvuCellGradientEstimationValueList()
{
    return range(6);
}

QStringList getCorvuCellGradientEstimationNameList()
{
    return {"", "green.gauss.cell", "green.gauss.node", "least.square.1", "least.square.2", "least.square.5"};
}

QStringList getCorvuCellGradientEstimationDisplayNameList()
{
    return {"Default", "Green.Gauss.Cell", "Green.Gauss.Node", "Least Square 1", "Least Square 2", "Least Square 5"};
}

QVector<int> getCorvuFaceGradientEstimationValueList()
{
    return range(4);
}

QStringList getCorvuFaceGradientEstimationNameList()
{
    return {"", "thin.layer", "hasselbacher", "diamond"};
}

QStringList getCorvuFaceGradientEstimationDisplayNameList()
{
    return {"Default", "Thin Layer", "Hasselbacher", "Diamond"};
}

QVector<int> getCorvuTurbModelValueList()
{
    return range(2);
}

QStringList getCorvuTurbModelNameList()
{
    return {"kw-TNT", "kw-SST"};
}

QStringList getCorvuTurbModelDisplayNameList()
{
    return {"KW-TNT", "KW-SST"};
}

QVector<int> getCorvuWallFunctionValueList()
{
    return range(3);
}

QStringList getCorvuWallFunctionNameList()
{
    return {"nichols.wall.function", "automatic.wall.function", "noslip.wall"};
}

QStringList getCorvuWallFunctionDisplayNameList()
{
    return {"Nichols (compressible)", "Automatic (incompressible)", "None (y+ < 1)"};
}

QVector<int> getCorvuTurbOrderValueList()
{
    return range(3);
}

QStringList getCorvuTurbOrderNameList()
{
    return {"", "1st", "mean-flow"};
}

QStringList getCorvuTurbOrderDisplayNameList()
{
    return {"Default", "1st", "Mean Flow"};
}

QStringList getCorvuGrowthMethodNameList()
{
    return {"cfl.linear", "cfl.exponential", "cfl.tangential"};
}
