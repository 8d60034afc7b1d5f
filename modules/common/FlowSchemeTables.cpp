/*
 * Hands out the fixed choice lists of a flow scheme, a new list on each call. The position of an
 * entry is its value, so a keyword list and its display list must keep the same length and order.
 * Moving or inserting an entry changes what a number already stored means.
 */
#include "modules/common/FlowSchemeTables.h"

QStringList flowImplicitMultistageNames()
{
    return {"", ".rk3.R", ".rk5.R", ".b2"};
}

QStringList flowImplicitMultistageDisplayNames()
{
    return {"None", "RK3", "RK5", "B2"};
}

QStringList flowSpatialOrderDisplayNames()
{
    return {"1st", "2nd"};
}

QStringList flowLimiterNames()
{
    // Value 0 is "mlp.3d" and shows as "MLP", value 2 is "mlp.2d" and shows as "MLP (2D)".
    return {"mlp.3d", "venka.3d", "mlp.2d", "venka.2d", "1st"};
}

QStringList flowLimiterDisplayNames()
{
    return {"MLP", "Venka", "MLP (2D)", "Venka (2D)", "1st"};
}

QStringList flowConvectionFluxNames()
{
    return {"", "hllc.roe", "ausm", "aufsr+"};
}

QStringList flowConvectionFluxDisplayNames()
{
    return {"Default", "HLLC.ROE", "AUSM", "AUFSR+"};
}

QStringList flowConvectionJacobianNames()
{
    return {"", "hllc.roe", "van.leer", "rossow.low.mach", "matrix.free"};
}

QStringList flowConvectionJacobianDisplayNames()
{
    return {"Default", "HLLC.ROE", "VAN.LEER", "ROSSOW Low Mach", "Matrix Free"};
}

QStringList flowCellGradientDisplayNames()
{
    return {"Default", "Green.Gauss.Cell", "Green.Gauss.Node", "Least Square 1", "Least Square 2", "Least Square 5"};
}

QStringList flowFaceGradientNames()
{
    return {"", "thin.layer", "hasselbacher", "diamond"};
}

QStringList flowFaceGradientDisplayNames()
{
    return {"Default", "Thin Layer", "Hasselbacher", "Diamond"};
}

QStringList flowTurbModelDisplayNames()
{
    return {"KW-TNT", "KW-SST"};
}

QStringList flowWallFunctionNames()
{
    // Value 1 pairs "automatic.wall.function" here with "Automatic (incompressible)" in the
    // display list.
    return {"nichols.wall.function", "automatic.wall.function", "noslip.wall"};
}

QStringList flowWallFunctionDisplayNames()
{
    return {"Nichols (compressible)", "Automatic (incompressible)", "None (y+ < 1)"};
}

QStringList flowTurbOrderDisplayNames()
{
    return {"Default", "1st", "Mean Flow"};
}

QStringList flowGrowthMethodNames()
{
    return {"cfl.linear", "cfl.exponential", "cfl.tangential"};
}
