#pragma once

// Option tables of the Dravo solver. Every enumerated option has a value list
// in menu order (menu position i shows and stores the i-th value) and name
// lists indexed by the value itself, not by the menu position. The tables are
// built on first use and never change afterwards.

#include "data/grid/GridEnums.h"

#include <QStringList>
#include <QVector>
#include <QtGlobal>

class QIcon;

// ---------------------------------------------------------------------------
// Enumerations
// ---------------------------------------------------------------------------

enum DRAVO_PhysicalModel_e : int
{
    PhysicalModelIdealAir = 0,
    PhysicalModelMPG = 1,
    PhysicalModelGEOS = 2,
    PhysicalModelTait = 3,
    PhysicalModelMCG = 4
};

enum EquationSet_e : int
{
    EquationSetInviscid = 0,
    EquationSetLaminar = 1,
    EquationSetTurbulent = 2
};

enum TimeMarching_e : int
{
    TimeMarchingSteadyState = 0,
    TimeMarchingDualTime = 1,
    TimeMarchingUnsteady = 2
};

enum TemporalOrder_e : int
{
    TemporalOrderSecond = 0,
    TemporalOrderFirst = 1,
    TemporalOrderBlend = 2
};

enum SpatialOrder_e : int
{
    SpatialOrderFirst = 0,
    SpatialOrderUpwind2 = 1,
    SpatialOrderUpwind3Biased = 2,
    SpatialOrderDefault = 3,
    SpatialOrderMP4 = 4,
    SpatialOrderMP5 = 5,
    SpatialOrderWENO5 = 6
};

enum SpatialOrderSubType_e : int
{
    SpatialOrderSubTypeConservative = 0,
    SpatialOrderSubTypePrimitive = 1,
    SpatialOrderSubTypeCharacteristic = 2,
    SpatialOrderSubTypeDefault = 3
};

enum Method_e : int
{
    MethodExplicit = 0,
    MethodImplicit = 1,
    MethodImplicitB2 = 2
};

enum ExplicitNumericalScheme_e : int
{
    ExplicitSchemeEXP = 0,
    ExplicitSchemeRK3 = 1,
    ExplicitSchemeRK4 = 2,
    ExplicitSchemeRK3TVD = 3
};

enum ImplicitNumericalScheme_e : int
{
    ImplicitSchemePGS = 0,
    ImplicitSchemeLGS = 1,
    ImplicitSchemeADI = 2,
    ImplicitSchemeDDADI = 3,
    ImplicitSchemeDDADII = 4
};

enum Limiter_e : int
{
    LimiterNone = 0,
    LimiterFirstOrder = 1,
    LimiterKoren = 2,
    LimiterMinmod = 3,
    LimiterVanAlbada = 4,
    LimiterVanAlbadaP = 5,
    LimiterVanAlbadaPAll = 6,
    LimiterMLP = 7
};

enum TurbLimiter_e : int
{
    TurbLimiterMeanFlow = 0,
    TurbLimiterFirstOrder = 1,
    TurbLimiterKoren = 2,
    TurbLimiterVanAlbada = 3,
    TurbLimiterNone = 4,
    TurbLimiterMLP = 5
};

enum ConvectionFlux_e : int
{
    ConvectionFluxHLLCDavis = 0,
    ConvectionFluxHLLCRoe = 1,
    ConvectionFluxAUSMUP = 2,
    ConvectionFluxMAPS = 3,
    ConvectionFluxAUSMJCAM13 = 4,
    ConvectionFluxLDFSS01 = 5,
    ConvectionFluxLDFSSJCAM13 = 6,
    ConvectionFluxSLAU = 7,
    ConvectionFluxAUFS = 8,
    ConvectionFluxAUFSR = 9,
    ConvectionFluxAUFSRPlus = 10,
    ConvectionFluxAUFSRJCAM13 = 11,
    ConvectionFluxAUSMDV = 12,
    ConvectionFluxSteger = 13,
    ConvectionFluxAUSMPW = 14
};

enum ConvectionJacobian_e : int
{
    ConvectionJacobianHLLC = 0,
    ConvectionJacobianVanleer = 1,
    ConvectionJacobianRossow = 2,
    ConvectionJacobianRossowLowMachOld = 3,
    ConvectionJacobianMAPS = 4,
    ConvectionJacobianRoe = 5,
    ConvectionJacobianStegerWarming = 6,
    ConvectionJacobianRossowLowMach = 7,
    ConvectionJacobianAnalytical = 8
};

enum TurbConvectionJacobian_e : int
{
    TurbConvectionJacobian2021 = 0,
    TurbConvectionJacobianDefault = 1
};

enum WallFunction_e : int
{
    WallFunctionNone = 0,
    WallFunctionAutomatic = 1,
    WallFunctionDefault = 2,
    WallFunctionNichols = 3
};

enum TurbulenceModel_e : int
{
    TurbModelTNT = 0,
    TurbModelSSTGammaRt = 1,
    TurbModelSST = 2,
    TurbModelSA = 3,
    TurbModelRSM = 4,
    TurbModelEARSM = 5
};

enum HybridModel_e : int
{
    HybridModelNone = 0,
    HybridModelXLES = 1,
    HybridModelDDES = 2,
    HybridModelIDDES = 3,
    HybridModelPANS = 4
};

enum FkMethod_e : int
{
    FkMethodConst = 0,
    FkMethodGH = 1,
    FkMethodFY = 2,
    FkMethodDefault = 3
};

enum SGSLength_e : int
{
    SGSLengthMax = 0,
    SGSLengthVolume = 1,
    SGSLengthLSQ = 2,
    SGSLengthOmega = 3,
    SGSLengthSLA = 4,
    SGSLengthDefault = 5
};

enum ZonalTurbulence_e : int
{
    ZonalTurbulenceInviscid = 0,
    ZonalTurbulenceNoSource = 1,
    ZonalTurbulenceBaldwinLomax = 2,
    ZonalTurbulenceDefault = 3
};

enum GridLengthScale_e : int
{
    GridLengthScaleVolume = 0,
    GridLengthScaleFaceSurface = 1,
    GridLengthScaleDefault = 2
};

enum GISShield_e : int
{
    GISShieldNone = 0,
    GISShieldUpwindCentral = 1,
    GISShieldRANSLES = 2,
    GISShieldAll = 3,
    GISShieldDefault = 4
};

enum TurbFilter_e : int
{
    TurbFilterByVolume = 1,
    TurbFilterByLength = 2,
    TurbFilterDefault = 3
};

enum TurbOrder_e : int
{
    TurbOrderFirst = 0,
    TurbOrderSecond = 1,
    TurbOrderMP4 = 2,
    TurbOrderMP5 = 3,
    TurbOrderWENO5 = 4
};

enum TurbScheme_e : int
{
    TurbSchemeMeanFlow = 0,
    TurbSchemePGS = 1,
    TurbSchemeLGS = 2,
    TurbSchemeDDADI = 3,
    TurbSchemeDDADII = 4
};

enum HybridBlend_e : int
{
    HybridBlendNone = 0,
    HybridBlendDES = 1,
    HybridBlendDucros = 2,
    HybridBlendLarsson = 3,
    HybridBlendTravin = 4,
    HybridBlendFSM = 5,
    HybridBlendDefault = 6
};

enum HybridCentralOrder_e : int
{
    HybridCentralOrderSecond = 0,
    HybridCentralOrderFourth = 1
};

enum RealizeRSM_e : int
{
    RealizeRSMOmin = 0,
    RealizeRSMSimple = 1,
    RealizeRSMEig = 2
};

enum SurfaceCut_e : int
{
    SurfaceCutNone = 0,
    SurfaceCutFar = 1,
    SurfaceCutNear = 2,
    SurfaceCutTight = 3,
    SurfaceCutDefault = 4
};

// What an envelope box does in the zone's hole cutting.
enum EnvelopeUsage_e : int
{
    EnvelopeUsagePlain = 0,
    EnvelopeUsageKill = 1,
    EnvelopeUsageRevive = 2
};

enum DRAVO_OverlapMethod_e : int
{
    OverlapMethodNone = 0,
    OverlapMethodOverlap = 1,
    OverlapMethodProject = 2,
    OverlapMethodSeek = 3
};

// Which side of a suggested force overlap keeps the patch with more points.
enum SurfaceResolution_e : int
{
    SurfaceResolutionKeepLarger = 0, // side 0 gets the larger patch
    SurfaceResolutionKeepSmaller = 1 // side 0 gets the smaller patch
};

enum ChimeraMode_e : int
{
    ChimeraModeAutomatic = 0,
    ChimeraModeManual = 1,
    ChimeraModeDefault = 2
};

enum CuttingAlgorithm_e : int
{
    CuttingAlgorithmGlobal = 0,
    CuttingAlgorithmFront = 1,
    CuttingAlgorithmFrontTree = 2
};

enum Interpolation_e : int
{
    InterpolationShepard1 = 0,
    InterpolationShepard2 = 1,
    InterpolationMicrosphere1 = 2,
    InterpolationMicrosphere2 = 3
};

enum Trilinear_e : int
{
    TrilinearNone = 0,
    TrilinearOnly = 1,
    TrilinearOrLogical = 2
};

enum AutoEnclave_e : int
{
    AutoEnclaveNone = 0,
    AutoEnclaveMatch = 1,
    AutoEnclaveDiffer = 2,
    AutoEnclaveAll = 3
};

enum SuitabilityParameter_e : int
{
    SuitabilityWallDistance = 0,
    SuitabilityCellVolume = 1,
    SuitabilityMaxDiagonal = 2,
    SuitabilityMinDiagonal = 3,
    SuitabilityLive = 4,
    SuitabilityConstant = 5
};

enum MinimizationPriority_e : int
{
    MinimizationPriorityHighest = 0,
    MinimizationPriorityHigh = 1,
    MinimizationPriorityNormal = 2,
    MinimizationPriorityLow = 3,
    MinimizationPriorityLowest = 4,
    MinimizationPriorityCustom = 5,
    MinimizationPriorityDefault = 6
};

enum SurfacePriority_e : int
{
    SurfacePriorityDistance = 0,
    SurfacePrioritySurface = 1,
    SurfacePriorityIndex = 2,
    SurfacePriorityPriority = 3,
    SurfacePriorityDefault = 4
};

enum DravoBCType_e : int
{
    DravoBCWall = 0,
    DravoBCFarfield = 1,
    DravoBCSymmetry = 2,
    DravoBCAxis = 3,
    DravoBCPeriodic = 4,
    DravoBCOmesh = 5,
    DravoBCEmesh = 6,
    DravoBCIntake = 7,
    DravoBCNone = 8
};

enum BCDetect_e : int
{
    BCDetectDefault = 0,
    BCDetectNoSlip = 1,
    BCDetectImpermeable = 2,
    BCDetectDisable = 3
};

enum ItemType_e : int
{
    ItemTypeZone = 0,
    ItemTypeBody = 1,
    ItemTypeCollar = 2,
    ItemTypePhantom = 3,
    ItemTypeFormation = 4,
    ItemTypeForcing = 5,
    ItemTypeLog = 6,
    ItemTypeIntegrator = 7,
    ItemTypeVertex = 8
};

// Fields of the per-cell status word the solver writes with its results.
enum DRAVOVariable_e : int
{
    DravoVariableMainDonorZone = 0,
    DravoVariableUnwiseCells = 1,
    DravoVariableNegativeJacobian = 2,
    DravoVariableNoInterpolation = 3,
    DravoVariableNoLogical = 4,
    DravoVariableNoTrilinear = 5,
    DravoVariableInnerInterpolation = 6,
    DravoVariableFreestreamInterpolation = 7,
    DravoVariableGeometricInterpolation = 8,
    DravoVariableLogicalInterpolation = 9,
    DravoVariableTrilinearInterpolation = 10,
    DravoVariableMBInterpolation = 11,
    DravoVariableAMRInterpolation = 12,
    DravoVariableMultipleZoneInterpolation = 13,
    DravoVariableMultiFormationInterpolation = 14,
    DravoVariableLayers1 = 15,
    DravoVariableLayers2 = 16,
    DravoVariableUnhandledInterpolation = 17,
    DravoVariableFirstOrder = 18,
    DravoVariableInsufficientInterpolation = 19
};

enum MCGPreset_e : int
{
    MCGPresetCustom = 0,
    MCGPresetPark90_5sp = 1,
    MCGPresetPark93_5sp = 2,
    MCGPresetDunnKang_5sp = 3,
    MCGPresetPark90_11sp = 4,
    MCGPresetPark93_11sp = 5,
    MCGPresetCanteraReactions = 6,
    MCGPresetCanteraSplit = 7
};

enum MassDiffusion_e : int
{
    MassDiffusionLewis = 0,
    MassDiffusionSchmidt = 1,
    MassDiffusionCantera = 2,
    MassDiffusionDefault = 3
};

enum ChemicalKinetics_e : int
{
    ChemicalKineticsEquilibrium = 0,
    ChemicalKineticsNonEquilibrium = 1,
    ChemicalKineticsFrozen = 2
};

enum ThermalRelaxation_e : int
{
    ThermalRelaxationEquilibrium = 0,
    ThermalRelaxationNonEquilibrium = 1
};

enum TransportModel_e : int
{
    TransportModelSutherland = 0,
    TransportModelWilke = 1,
    TransportModelCantera = 2,
    TransportModelGupta = 3
};

enum ViscousModel_e : int
{
    ViscousModelNASA = 0,
    ViscousModelBlottner = 1,
    ViscousModelCollision = 2
};

enum ChemicalEquillibrium_e : int
{
    ChemicalEquillibriumArrhenius = 0,
    ChemicalEquillibriumPark90 = 1,
    ChemicalEquillibriumGibbs = 2,
    ChemicalEquillibriumGupta = 3
};

enum NeqLimiter_e : int
{
    NeqLimiterNone = 0,
    NeqLimiterFirstOrder = 1,
    NeqLimiterKoren = 2,
    NeqLimiterMinmod = 3,
    NeqLimiterVanAlbada = 4,
    NeqLimiterMLP = 5
};

enum NeqScheme_e : int
{
    NeqSchemeMeanFlow = 0,
    NeqSchemePGS = 1,
    NeqSchemeLGS = 2,
    NeqSchemeRK4 = 3,
    NeqSchemeDDADI = 4,
    NeqSchemeDDADII = 5,
    NeqSchemeExplicit = 6
};

// Flow quantities that can be cut off.
enum DRAVO_CutoffParameter_e : int
{
    CutoffPressure = 0,
    CutoffTemperature = 1,
    CutoffDensity = 2,
    CutoffGasFraction = 3,
    CutoffVaporFraction = 4,
    CutoffMassFraction = 5
};

// Growth law of a CFL segment.
enum Growth_e : int
{
    GrowthLinear = 0,
    GrowthExponential = 1,
    GrowthTanH = 2
};

// Which part of the input file an export writes.
enum InputFileMode_e : int
{
    InputFileModeAll = 0,
    InputFileModeGeometry = 1,
    InputFileModeSolver = 2
};

// How a Dravo simulation was opened: an editable case, or a run loaded for
// analysis (every value but 0 is read as an analysed run).
enum OpenSimulation_e : qint64
{
    OpenSimulationEdit = 0,
    OpenSimulationAnalyze = 2
};

// How a simulation file was opened: interactively, or in batch mode (no display state).
enum DravoLoadSimulationLevel_e : qint64
{
    DravoLoadSimulationInteractive = 0,
    DravoLoadSimulationBatch = 1
};

// Which help-text lists apply: the main solver, its reacting-gas mode, a Vesko run.
enum MORVEKSolver_e : int
{
    MORVEKSolverDravo = 0,
    MORVEKSolverYuvo = 1,
    MORVEKSolverVesko = 2
};

// When a log file writes a line.
enum LogEvery_e : int
{
    LogEveryIteration = 0,
    LogEveryStep = 1,
    LogEveryCycle = 2
};

// Scope constants of output and log requests; 0 and up are item ids.
enum Scope_e : int
{
    ScopeGlobal = -1,
    ScopeAllZones = -2,
    ScopeAllBodies = -3,
    ScopeAllFormations = -4,
    ScopeAllForces = -5
};

// ---------------------------------------------------------------------------
// Validation
// ---------------------------------------------------------------------------

// The value when the value list holds it, else the list's first value (0 for an empty list).
int getValidValue(const QVector<int>& valueList, qint64 value);

// ---------------------------------------------------------------------------
// Physical (gas) model
// ---------------------------------------------------------------------------

// Physical-model values in menu order.
const QVector<int>& getPhysicalModelValueList();
// Physical-model menu texts by value.
const QStringList& getPhysicalModelNameList();
// Equation-set keyword prefixes by physical model.
const QStringList& getPhysicalModelPrefix();

// ---------------------------------------------------------------------------
// Numerical scheme
// ---------------------------------------------------------------------------

// Equation-set values in menu order.
const QVector<int>& getEquationSetValueList();
// Equation-set menu texts by value.
const QStringList& getEquationSetNameList();
// Time-marching values in menu order.
const QVector<int>& getTimeMarchingValueList();
// Time-marching menu texts by value.
const QStringList& getTimeMarchingNameList();
// Temporal-order values in menu order.
const QVector<int>& getTemporalOrderValueList();
// Temporal-order menu texts by value.
const QStringList& getTemporalOrderDisplayNameList();
// Temporal-order keyword suffixes by value.
const QStringList& getTemporalOrderNameList();
// Spatial-order values in menu order ("Default" last).
const QVector<int>& getSpatialOrderValueList();
// Spatial-order menu texts by value.
const QStringList& getSpatialOrderNameList();
// Spatial-order keywords by value.
const QStringList& getSpatialOrderNameInFileList();
// Spatial-order accuracy scores by value ("Default" -1).
const QVector<qint64>& getSpatialOrderScoreList();
// Spatial-order sub-type values in menu order ("Default" last).
const QVector<int>& getOrderSubTypeValueList();
// Sub-type menu texts by value.
const QStringList& getOrderSubTypeNameList();
// Sub-type keywords by value.
const QStringList& getOrderSubTypeNameInfFileList();
// Method values in menu order.
const QVector<int>& getMethodValueList();
// Method menu texts by value.
const QStringList& getMethodCBNameList();
// Explicit-scheme values in menu order.
const QVector<int>& getExplicitNumericalSchemeValueList();
// Explicit-scheme names by value (the keyword is the name in lower case).
const QStringList& getExplicitNumericalSchemeNameList();
// Implicit-scheme values in menu order.
const QVector<int>& getImplicitNumericalSchemeValueList();
// Implicit-scheme names by value (the keyword is the name in lower case).
const QStringList& getImplicitNumericalSchemeNameList();
// Limiter values in menu order.
const QVector<int>& getLimiterValueList();
// Limiter names by value (the keyword is the name in lower case).
const QStringList& getLimiterNameList();
// Turbulence-limiter values in menu order.
const QVector<int>& getTurbLimiterValueList();
// Turbulence-limiter names by value (the keyword is the name in lower case).
const QStringList& getTurbLimiterNameList();
// Convection-flux values in menu order.
const QVector<int>& getConvectionFluxValueList();
// Convection-flux menu texts by value.
const QStringList& getConvectionFluxCBNameList();
// Convection-flux keywords by value.
const QStringList& getConvectionFluxNameList();
// Convection-Jacobian values in menu order.
const QVector<int>& getConvectionJacobianValueList();
// Convection-Jacobian menu texts by value.
const QStringList& getConvectionJacobianCBNameList();
// Convection-Jacobian keywords by value.
const QStringList& getConvectionJacobianNameList();
// Turbulence convection-Jacobian values in menu order.
const QVector<int>& getTurbConvectionJacobianValueList();
// Turbulence convection-Jacobian menu texts by value.
const QStringList& getTurbConvectionJacobianCBNameList();
// Turbulence convection-Jacobian keywords by value.
const QStringList& getTurbConvectionJacobianNameList();

// ---------------------------------------------------------------------------
// Turbulence
// ---------------------------------------------------------------------------

// Wall-function values in menu order (a copy).
QVector<int> getWallFunctionValueList();
// Wall-function menu texts by value (a copy).
QStringList getWallFunctionDisplayNameList();
// Wall-function keywords by value, each non-empty one with a leading blank (a copy).
QStringList getWallFunctionNameList();
// Turbulence-model values in menu order.
const QVector<int>& getTurbModelValueList();
// Turbulence-model menu texts by value.
const QStringList& getTurbModelDisplayNameList();
// Turbulence-model keywords by value.
const QStringList& getTurbModelNameList();
// Hybrid RANS/LES values allowed for a turbulence model, in menu order.
QVector<int> getHybridModelValueList(TurbulenceModel_e model);
// Hybrid-model menu texts by value.
const QStringList& getHybridModelDisplayNameList();
// Hybrid-model keywords by value.
const QStringList& getHybridModelNameList();
// PANS fk-method values in menu order.
const QVector<int>& getFkMethodValueList();
// fk-method menu texts by value.
const QStringList& getFkMethodDisplayNameList();
// fk-method keywords by value.
const QStringList& getFkMethodNameList();
// Sub-grid-scale length values in menu order.
const QVector<int>& getSGSLengthValueList();
// SGS-length menu texts by value.
const QStringList& getSGSLengthDisplayNameList();
// SGS-length keywords by value.
const QStringList& getSGSLengthNameList();
// Zonal turbulence values in menu order.
const QVector<int>& getZonalTurbulenceValueList();
// Zonal turbulence menu texts by value.
const QStringList& getZonalTurbulenceDisplayNameList();
// Zonal turbulence keywords by value.
const QStringList& getZonalTurbulenceNameList();
// Grid length-scale values in menu order.
const QVector<int>& getGridLengthScaleValueList();
// Grid length-scale menu texts by value.
const QStringList& getGridLengthScaleDisplayNameList();
// Grid length-scale keywords by value.
const QStringList& getGridLengthScaleNameList();
// GIS-shield values in menu order.
const QVector<int>& getGISShieldValueList();
// GIS-shield menu texts by value.
const QStringList& getGISShieldDisplayNameList();
// GIS-shield keywords by value.
const QStringList& getGISShieldNameList();
// XLES filter values in menu order (1, 2, 3).
const QVector<int>& getTurbFilterValueList();
// XLES filter texts by value; entry 0 ("None") belongs to no value.
const QStringList& getTurbFilterNameList();
// Turbulence-order values in menu order.
const QVector<int>& getTurbOrderValueList();
// Turbulence-order menu texts by value.
const QStringList& getTurbOrderNameList();
// Turbulence-order keyword suffixes by value.
const QStringList& getTurbOrderNameInFileList();
// Turbulence-scheme values in menu order.
const QVector<int>& getTurbSchemeValueList();
// Turbulence-scheme names by value (the keyword is the name in lower case).
const QStringList& getTurbSchemeNameList();
// Hybrid central/upwind blending values in menu order.
const QVector<int>& getHybridBlendValueList();
// Blending menu texts by value.
const QStringList& getHybridBlendDisplayNameList();
// Blending keywords by value.
const QStringList& getHybridBlendNameList();
// Hybrid central-order values in menu order.
const QVector<int>& getHybridCentralOrderValueList();
// Central-order texts by value (menu text and keyword piece).
const QStringList& getHybridCentralOrderNameList();
// RSM realizability values in menu order.
const QVector<int>& getRealizeRSMValueList();
// RSM realizability menu texts by value.
const QStringList& getRealizeRSMNameList();

// ---------------------------------------------------------------------------
// Chimera
// ---------------------------------------------------------------------------

// Surface-cut values in menu order (4 follows the solver-wide setting).
const QVector<int>& getSurfaceCutValueList();
// Surface-cut menu texts by value.
const QStringList& getSurfaceCutDisplayNameList();
// Surface-cut keywords by value.
const QStringList& getSurfaceCutNameList();
// Force-overlap method menu texts by value.
const QStringList& getOverlapMethodNameList();
// Force-overlap method keywords by value.
const QStringList& getOverlapMethodNameInFileList();
// Zone chimera-mode values in menu order.
const QVector<int>& getChimeraModeValueList();
// Chimera-mode menu texts by value.
const QStringList& getChimeraModeDisplayNameList();
// Chimera-mode keywords by value.
const QStringList& getChimeraModeNameList();
// Cutting-algorithm menu texts by value.
const QStringList& getCuttingAlgorithmDisplayNameList();
// Cutting-algorithm keywords by value.
const QStringList& getCuttingAlgorithmNameList();
// Value-interpolation values in menu order.
const QVector<int>& getInterpolationValueList();
// Interpolation names by value (the keyword is the name in lower case).
const QStringList& getInterpolationNameList();
// Trilinear-option menu texts by value.
const QStringList& getTrilinearDisplayNameList();
// Trilinear-option keywords by value.
const QStringList& getTrilinearNameList();
// Automatic-enclave menu texts by value.
const QStringList& getAutoEnclaveDisplayNameList();
// Automatic-enclave keywords by value.
const QStringList& getAutoEnclaveNameList();
// Suitability-parameter menu texts by value.
const QStringList& getSuitabilityDisplayNameList();
// Suitability-parameter keywords by value.
const QStringList& getSuitabilityNameList();
// Minimisation-priority menu texts by value.
const QStringList& getMinimizationPriorityNameList();
// Surface-priority values in menu order.
const QVector<int>& getSurfacePriorityValueList();
// Surface-priority names by value (in lower case, the suffix after "auto.force.").
const QStringList& getSurfacePriorityNameList();
// Weight that a fixed minimisation priority gives one suitability parameter.
double getMinimizationPriorityValue(MinimizationPriority_e priority, SuitabilityParameter_e parameter);

// ---------------------------------------------------------------------------
// Boundary conditions
// ---------------------------------------------------------------------------

// Boundary-condition type names by value.
const QStringList& getBCTypeNameList();
// Output-scope keywords of the boundary-condition types by value.
const QStringList& getBCOutputNameList();
// Boundary-condition parameter names used inside the program.
const QStringList& getBCParameterNameList();
// Input-file keywords of the parameters, parallel to the names.
const QStringList& getBCParameterFileNameList();
// Input-file keyword of a parameter name; empty when the name is unknown.
QString getBCParameterNameInFile(const QString& name);
// Parameter name of an input-file keyword; empty when the keyword is unknown.
QString getBCParameterName(const QString& nameInFile);
// Sub-type names of a type on a face; empty when it has none.
QStringList getBCSubTypeNameList(DravoBCType_e type, Face_e face);
// Sub-type values (their positions) of a type on a face.
QVector<int> getBCSubTypeValueList(DravoBCType_e type, Face_e face);
// Boundary-detection names by value.
const QStringList& getBCDetectNameList();
// Boundary-detection values in menu order.
const QVector<int>& getBCDetectValueList();

// ---------------------------------------------------------------------------
// Integrators, item types, status fields, export versions
// ---------------------------------------------------------------------------

// Integrator keywords by integrator type (a copy).
QStringList getIntegratorNameList();
// Integrator menu texts by integrator type (a copy).
QStringList getIntegratorDisplayNameList();
// Icon of an item type; an empty icon for the forcing type and unknown values.
QIcon getItemTypeIcon(ItemType_e type);
// Plural item-type name at the value's position; empty outside the list.
QString getItemTypeName(ItemType_e type);
// Singular item-type keyword at the value's position; empty outside the list.
QString getItemTypeSingleName(ItemType_e type);
// Display names of the status-word fields by value.
const QStringList& getDravoVariableNameList();
// Which of the first 18 status-word fields are listed for display.
const QVector<bool>& getDravoVariableVisible();
// First bit of a status-word field (0..19); 20 gives 31, the end; 31 outside.
qint64 getDravoVariableBitStart(DRAVOVariable_e variable);
// Number of bits of a status-word field (0..19); 0 outside.
qint64 getDravoVariableBitAmount(DRAVOVariable_e variable);
// Input-file versions an export can target, newest first.
const QVector<double>& getExportVersionList();
// Features that an input file of the given version cannot carry.
QStringList getExportVersionMissing(double version);

// ---------------------------------------------------------------------------
// YuVO (multi-component gas)
// ---------------------------------------------------------------------------

// MCG preset values in menu order.
const QVector<int>& getMCGPresetValueList();
// MCG preset menu texts by value.
const QStringList& getMCGPresetNameList();
// Mass-diffusion values in menu order.
const QVector<int>& getMassDiffusionValueList();
// Mass-diffusion keywords by value.
const QStringList& getMassDiffusionNameList();
// Keywords of the number that goes with each mass-diffusion model.
const QStringList& getMassDiffusionValueNameList();
// Mass-diffusion menu texts by value.
const QStringList& getMassDiffusionDisplayNameList();
// Chemical-kinetics values in menu order.
const QVector<int>& getChemicalKineticsValueList();
// Chemical-kinetics keywords by value.
const QStringList& getChemicalKineticsNameList();
// Chemical-kinetics menu texts by value.
const QStringList& getChemicalKineticsDisplayNameList();
// Thermal-relaxation values in menu order.
const QVector<int>& getThermalRelaxationValueList();
// Thermal-relaxation keywords by value.
const QStringList& getThermalRelaxationNameList();
// Thermal-relaxation menu texts by value.
const QStringList& getThermalRelaxationDisplayNameList();
// Transport-model values in menu order.
const QVector<int>& getTransportModelValueList();
// Transport-model keywords by value.
const QStringList& getTransportModelNameList();
// Transport-model menu texts by value.
const QStringList& getTransportModelDisplayNameList();
// Viscous-model values in menu order.
const QVector<int>& getViscousModelValueList();
// Viscous-model keywords by value.
const QStringList& getViscousModelNameList();
// Viscous-model menu texts by value.
const QStringList& getViscousModelDisplayNameList();
// Equilibrium-constant values in menu order.
const QVector<int>& getChemicalEquillibriumValueList();
// Equilibrium-constant keywords by value.
const QStringList& getChemicalEquillibriumNameList();
// Equilibrium-constant menu texts by value.
const QStringList& getChemicalEquillibriumDisplayNameList();
// Non-equilibrium limiter values in menu order.
const QVector<int>& getNeqLimiterValueList();
// Non-equilibrium limiter names by value (the keyword is the name in lower case).
const QStringList& getNeqLimiterNameList();
// Non-equilibrium scheme values in menu order.
const QVector<int>& getNeqSchemeValueList();
// Non-equilibrium scheme keywords by value.
const QStringList& getNeqSchemeNameList();
// Non-equilibrium scheme menu texts by value.
const QStringList& getNeqSchemeDisplayNameList();

// ---------------------------------------------------------------------------
// Cutoffs, CFL growth, output and log requests, input-file modes
// ---------------------------------------------------------------------------

// Cutoff quantities in menu order.
const QVector<int>& getCutoffValueList();
// Input-file names of the cutoff quantities by value.
const QStringList& getCutoffNameInFileList();
// Growth-law display names by value.
const QStringList& getGrowthNameList();
// Input-file keyword of a growth law ("tangential" for every value but 0 and 1).
QString getGrowthNameInFile(qint64 growth);
// Overwrite keywords of output requests by value.
const QStringList& getDravoOutputOverwriteNameList();
// Keyword of a scope constant (-1 .. -5); empty for item ids and other values.
QString getScopeName(qint64 scope);
// Input-file mode names by value ("input_file", "geometry_input", "solver_input").
const QStringList& getInputFileModeName();
