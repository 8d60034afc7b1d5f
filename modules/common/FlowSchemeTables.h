#pragma once

// The flow-scheme choices the Pelmo and Corvu vocabularies both name, in value
// order: input-file keywords and display names. Each module's tables hand them out.

#include <QStringList>

QStringList flowImplicitMultistageNames();
QStringList flowImplicitMultistageDisplayNames();
QStringList flowSpatialOrderDisplayNames();
// Five entries: four offered limiters and the first-order one.
QStringList flowLimiterNames();
QStringList flowLimiterDisplayNames();
// The ideal-gas variants.
QStringList flowConvectionFluxNames();
QStringList flowConvectionFluxDisplayNames();
QStringList flowConvectionJacobianNames();
QStringList flowConvectionJacobianDisplayNames();
QStringList flowCellGradientDisplayNames();
QStringList flowFaceGradientNames();
QStringList flowFaceGradientDisplayNames();
QStringList flowTurbModelDisplayNames();
QStringList flowWallFunctionNames();
QStringList flowWallFunctionDisplayNames();
QStringList flowTurbOrderDisplayNames();
QStringList flowGrowthMethodNames();
