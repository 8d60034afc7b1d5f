#pragma once

// Option tables of the Corvu ablation solver. An option has a value list (the
// values a settings pack stores, in menu order), a keyword list (the input-file
// text) and a display list, parallel by position. The time-marching lists
// depend on the simulation type; the boundary-condition subtype display list is
// indexed by subtype. The flow-scheme lists are named for completeness only:
// no Corvu setting refers to them.

#include <QIcon>
#include <QStringList>
#include <QVector>
#include <QtGlobal>

enum CorvuScope_e : int
{
    CorvuScopeBlocks = 0,
    CorvuScopeBoundaryCondition = 1,
    CorvuScopeSolve = 2,
    CorvuScopeAblationEnergyEq = 3,
    CorvuScopeAblationGas = 4,
    CorvuScopeAblationDecomposition = 5,
    CorvuScopeAblationGridMovement = 6
};
constexpr int CorvuScopeCount = 7;

enum CorvuItemType_e : int
{
    CorvuItemTypeBlock = 0,
    CorvuItemTypeAll = 1
};

enum CorvuBCType_e : int
{
    CorvuBCWall = 0,
    CorvuBCAxis = 1,
    CorvuBCSymmetry = 2,
    CorvuBC2D = 3,
    // Given by the imports to conditions not taken for walls: no type yet.
    CorvuBCNone = 4
};

enum CorvuBCSubType_e : int
{
    CorvuBCSubTypeNone = 0,
    CorvuBCSubTypeTemperature = 1,
    CorvuBCSubTypeHeatFlux = 2,
    CorvuBCSubTypeConvection = 3,
    CorvuBCSubTypeRobin = 4,
    CorvuBCSubTypeRadiation = 5
};

// --- Scopes and item types ------------------------------------------------------
QStringList getCorvuScopeNameList();
// The one help-text header of a scope; empty outside 0 to 6.
QStringList getCorvuScopeHeaderList(qint64 scope);
// A null icon outside 0 to 6.
QIcon getCorvuScopeIcon(qint64 scope);
// "Blocks", "All"; empty outside the list.
QString getCorvuItemTypeName(qint64 type);
// "Block", "All"; empty outside the list.
QString getCorvuItemTypeSingleName(qint64 type);
// The zone icon for blocks, a null icon otherwise.
QIcon getCorvuItemTypeIcon(qint64 type);

// --- Boundary conditions -----------------------------------------------------------
QVector<int> getCorvuBCTypeValueList();
QStringList getCorvuBCTypeNameList();
// "Wall", "Axis", "Symmetry", "2D" and an empty fifth entry.
const QStringList& getCorvuBCTypeDisplayNameList();
QStringList getCorvuBCSubTypeNameList();
const QStringList& getCorvuBCSubTypeDisplayNameList();
// The subtypes allowed for a BC type (1 to 5 for walls, none otherwise).
QVector<int> getCorvuBCSubTypeList(qint64 type);

// --- Solver options ------------------------------------------------------------------
QVector<int> getCorvuEOSValueList();
QStringList getCorvuEOSNameList();
QStringList getCorvuEOSDisplayNameList();
// The argument is true for an ablation simulation (unsteady only).
QVector<int> getCorvuTimeMarchingValueList(bool ablation);
QStringList getCorvuTimeMarchingDisplayNameList(bool ablation);
QVector<int> getCorvuMethodValueList();
QStringList getCorvuMethodNameList();
QStringList getCorvuMethodDisplayNameList();
QVector<int> getCorvuFileFormatValueList();
QStringList getCorvuFileFormatNameList();
QStringList getCorvuFileFormatDisplayNameList();
QStringList getPositionStampNameOfCorvuList();
QStringList getCorvuLogIntervalNameList();
QStringList getCorvuTableShapeNameList();
QVector<int> getCorvuTableTypeValueList();
QStringList getCorvuTableTypeNameList();

// --- Flow-scheme vocabulary ------------------------------------------------------------
QVector<int> getCorvuImplicitMultistageValueList();
QStringList getCorvuImplicitMultistageNameList();
QStringList getCorvuImplicitMultistageDisplayNameList();
QVector<int> getCorvuSpatialOrderValueList();
QStringList getCorvuSpatialOrderDisplayNameList();
// Four values; the fifth keyword and display pair ("1st") has no value.
QVector<int> getCorvuLimiterValueList();
QStringList getCorvuLimiterNameList();
QStringList getCorvuLimiterDisplayNameList();
QVector<int> getCorvuConvectionFluxValueList();
QStringList getCorvuConvectionFluxNameList();
QStringList getCorvuConvectionFluxDisplayNameList();
QVector<int> getCorvuConvectionJacobianValueList();
QStringList getCorvuConvectionJacobianNameList();
QStringList getCorvuConvectionJacobianDisplayNameList();
QVector<int> getCorvuCellGradientEstimationValueList();
QStringList getCorvuCellGradientEstimationNameList();
QStringList getCorvuCellGradientEstimationDisplayNameList();
QVector<int> getCorvuFaceGradientEstimationValueList();
QStringList getCorvuFaceGradientEstimationNameList();
QStringList getCorvuFaceGradientEstimationDisplayNameList();
QVector<int> getCorvuTurbModelValueList();
QStringList getCorvuTurbModelNameList();
QStringList getCorvuTurbModelDisplayNameList();
QVector<int> getCorvuWallFunctionValueList();
QStringList getCorvuWallFunctionNameList();
QStringList getCorvuWallFunctionDisplayNameList();
QVector<int> getCorvuTurbOrderValueList();
QStringList getCorvuTurbOrderNameList();
QStringList getCorvuTurbOrderDisplayNameList();
QStringList getCorvuGrowthMethodNameList();
