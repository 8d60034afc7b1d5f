#pragma once

// Option tables of the Pelmo solver. An option has a value list (the values a
// menu offers, in menu order), a keyword list (the input-file text of each
// value) and a display list (the text shown), both indexed by value; where an
// option has no value list its values are the keyword positions. The only
// lists not indexed by value are the equilibrium-gas variants of the
// convection flux and Jacobian, whose three lists run in parallel. Empty
// keywords are real entries: the writers decide what they mean.

#include <QIcon>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

enum PelmoScope_e : int
{
    PelmoScopeBlocks = 0,
    PelmoScopeBoundaryCondition = 1,
    PelmoScopeSolve = 2,
    PelmoScopeMeanFlow = 3,
    PelmoScopeTurbulence = 4
};
// Number of scopes (the scope value 5 stands for none).
constexpr int PelmoScopeCount = 5;

enum PelmoItemType_e : int
{
    PelmoItemTypeBlock = 0,
    PelmoItemTypeAll = 1
};

enum PelmoBCType_e : int
{
    PelmoBCWall = 0,
    PelmoBCFarfield = 1,
    PelmoBCSymmetry = 2,
    PelmoBC2D = 3,
    // No type chosen yet.
    PelmoBCNone = 4
};

enum PelmoBCSubType_e : int
{
    PelmoBCSubTypeNone = 0,
    PelmoBCSubTypeDefault = 1,
    PelmoBCSubTypeImpermeable = 2,
    PelmoBCSubTypeNoSlip = 3,
    PelmoBCSubTypeWallFunction = 4,
    PelmoBCSubTypeRiemann = 5,
    PelmoBCSubTypeOutlet = 12
};

enum PelmoEOS_e : int
{
    PelmoEOSIdealAir = 0,
    PelmoEOSEquilibriumGas = 1
};

enum PelmoTimeMarching_e : int
{
    PelmoTimeMarchingSteadyState = 0,
    PelmoTimeMarchingDualTime = 1,
    PelmoTimeMarchingExplicitUnsteady = 2
};

enum PelmoMethod_e : int
{
    PelmoMethodKrylov = 0,
    PelmoMethodPGS = 1,
    PelmoMethodExplicit = 2
};

enum PelmoLimiter_e : int
{
    PelmoLimiterMLP = 0,
    PelmoLimiterVenka = 1,
    PelmoLimiterMLP2D = 2,
    PelmoLimiterVenka2D = 3,
    PelmoLimiterFirst = 4
};

// The scope key component that matches any value (CResultFilePack::AnyScope).
constexpr qint64 PelmoAnyScope = 999999;

// --- Scopes -----------------------------------------------------------------
// Help-text section headers of a scope; empty for other values.
QStringList getPelmoScopeHeaderList(qint64 scope);
// Icon of a scope; an empty icon for other values.
QIcon getPelmoScopeIcon(qint64 scope);
// The five scope names in value order.
QStringList getPelmoScopeNameList();

// --- Boundary conditions ------------------------------------------------------
QVector<int> getPelmoBCTypeValueList();
// "Wall", "Farfield", "Symmetry", "2D" and an empty fifth entry.
const QStringList& getPelmoBCTypeDisplayNameList();
QStringList getPelmoBCTypeNameList();
// The 17 sub-type texts, by sub-type.
const QStringList& getPelmoBCSubTypeDisplayNameList();
QStringList getPelmoBCSubTypeNameList();
// The sub-types allowed for a BC type (empty for types without sub-types).
QVector<int> getPelmoBCSubTypeList(qint64 type);

// --- Numerical and model options ----------------------------------------------
QVector<int> getPelmoEOSValueList();
QStringList getPelmoEOSNameList();
QStringList getPelmoEOSDisplayNameList();
QVector<int> getPelmoTimeMarchingValueList();
QStringList getPelmoTimeMarchingDisplayNameList();
QVector<int> getPelmoMethodValueList();
QStringList getPelmoMethodNameList();
QStringList getPelmoMethodDisplayNameList();
QVector<int> getPelmoImplicitMultistageValueList();
QStringList getPelmoImplicitMultistageNameList();
QStringList getPelmoImplicitMultistageDisplayNameList();
// -1 (not set), 0, 1; the keyword and display lists hold the two set values.
QVector<int> getPelmoExplicitMultistageValueList();
QStringList getPelmoExplicitMultistageNameList();
QStringList getPelmoExplicitMultistageDisplayNameList();
QVector<int> getPelmoSpatialOrderValueList();
QStringList getPelmoSpatialOrderDisplayNameList();
// Four values offered; the fifth keyword ("1st") serves the turbulence system.
QVector<int> getPelmoLimiterValueList();
QStringList getPelmoLimiterNameList();
QStringList getPelmoLimiterDisplayNameList();
// True: the ideal-air variant (position = value); false: the equilibrium-gas variant (parallel lists).
QVector<int> getPelmoConvectionFluxValueList(bool idealGas);
QStringList getPelmoConvectionFluxNameList(bool idealGas);
QStringList getPelmoConvectionFluxDisplayNameList(bool idealGas);
QVector<int> getPelmoConvectionJacobianValueList(bool idealGas);
QStringList getPelmoConvectionJacobianNameList(bool idealGas);
QStringList getPelmoConvectionJacobianDisplayNameList(bool idealGas);
QVector<int> getPelmoCellGradientEstimationValueList();
QStringList getPelmoCellGradientEstimationNameList();
QStringList getPelmoCellGradientEstimationDisplayNameList();
QVector<int> getPelmoFaceGradientEstimationValueList();
QStringList getPelmoFaceGradientEstimationNameList();
QStringList getPelmoFaceGradientEstimationDisplayNameList();
QVector<int> getPelmoWallDistanceEstimationValueList();
QStringList getPelmoWallDistanceEstimationNameList();
QStringList getPelmoWallDistanceEstimationDisplayNameList();
QVector<int> getPelmoTurbModelValueList();
QStringList getPelmoTurbModelDisplayNameList();
QVector<int> getPelmoWallFunctionValueList();
QStringList getPelmoWallFunctionNameList();
QStringList getPelmoWallFunctionDisplayNameList();
QVector<int> getPelmoTurbOrderValueList();
QStringList getPelmoTurbOrderDisplayNameList();
QStringList getPelmoGrowthMethodNameList();
const QVector<int>& getThermodynamicsModelValueList();
const QStringList& getThermodynamicsModelValueNameList();
const QVector<int>& getPelmoTransportModelValueList();
const QStringList& getPelmoTransportModelNameList();
QStringList getPositionStampNameList();
QVector<int> getPelmoFileFormatValueList();
QStringList getPelmoFileFormatNameList();
QStringList getPelmoFileFormatDisplayNameList();
QStringList getPelmoLogIntervalNameList();
QStringList getPelmoTableShapeNameList();
QVector<int> getPelmoTableTypeValueList();
QStringList getPelmoTableTypeNameList();
const QVector<int>& getDistributionTypeValueList();
const QStringList& getDistributionTypeNameList();
