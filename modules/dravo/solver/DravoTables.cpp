/*
 * Holds the choices of the solver settings as fixed tables, plus small lookups that turn a stored
 * value into a label, a keyword or a bit position. For an option, the value list gives the allowed
 * values in display order, while its name lists are indexed by the value itself, with screen
 * labels and input-file words in parallel lists. A value list may therefore be reordered freely
 * apart from its first entry, which is the fallback of getValidValue, but moving a name changes
 * what stored values mean. An empty input-file word belongs to a choice without a keyword of its
 * own.
 */
#include "modules/dravo/solver/DravoTables.h"

#include "framework/TavloResources.h"

#include <QIcon>


// Returns the value if the list holds it, otherwise the first entry, which need not be the
// smallest: in {1, 0, 2} a stored 7 becomes 1. The comparison is done in 64 bits, so a huge value
// can't wrap round into a match. An empty list gives 0.
int getValidValue(const QVector<int>& valueList, qint64 value)
{
    for (int v : valueList)
        if (v == value)
            return v;
    return valueList.isEmpty() ? 0 : valueList.first();
}

// --- Physical model --------------------------------------------------------

const QVector<int>& getPhysicalModelValueList()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The other static tables below work the same way.
    static const QVector<int> list{0, 1, 2, 3, 4};
    return list;
}

const QStringList& getPhysicalModelNameList()
{
    static const QStringList list{"Ideal Air", "MPG", "GEOS", "Tait", "MCG"};
    return list;
}

const QStringList& getPhysicalModelPrefix()
{
    static const QStringList list{"spg.", "mp.", "geos.", "tait.", "mcg."};
    return list;
}

// --- Numerical scheme ------------------------------------------------------

const QVector<int>& getEquationSetValueList()
{
    static const QVector<int> list{0, 1, 2};
    return list;
}

// Inviscid stands first in the value list as well, so a stored equation set of 9 is taken as
// inviscid when exportBCInputFile passes it through getValidValue.
const QStringList& getEquationSetNameList()
{
    static const QStringList list{"Inviscid", "Laminar", "Turbulent"};
    return list;
}

const QVector<int>& getTimeMarchingValueList()
{
    static const QVector<int> list{0, 1, 2};
    return list;
}

const QStringList& getTimeMarchingNameList()
{
    static const QStringList list{"Steady State", "Dual Time", "Unsteady"};
    return list;
}

// Display order differs from the numbering: 1 comes first, so the choices read 1st, 2nd, Blend,
// and 1st is also what getValidValue falls back to.
const QVector<int>& getTemporalOrderValueList()
{
    static const QVector<int> list{1, 0, 2};
    return list;
}

const QStringList& getTemporalOrderDisplayNameList()
{
    static const QStringList list{"2nd", "1st", "Blend"};
    return list;
}

const QStringList& getTemporalOrderNameList()
{
    static const QStringList list{"", ".1st", ".blend"};
    return list;
}

// Value 3, the default, is moved to the end, after MP4, MP5 and WENO5, without renumbering
// anything.
const QVector<int>& getSpatialOrderValueList()
{
    static const QVector<int> list{0, 1, 2, 4, 5, 6, 3};
    return list;
}

const QStringList& getSpatialOrderNameList()
{
    static const QStringList list{"1st", "Upwind 2", "Upwind 3 Biased", "Default", "MP4", "MP5", "WENO5"};
    return list;
}

const QStringList& getSpatialOrderNameInFileList()
{
    static const QStringList list{"1st", "uw2", "uw3", "", "mp4", "mp5", "weno5"};
    return list;
}

// Ranks the spatial orders by value: WENO5 at position 6 scores 5, the same as MP5. Default has no
// order of its own and carries -1, which compares below 1st, so code that ranks choices must treat
// it apart.
const QVector<qint64>& getSpatialOrderScoreList()
{
    static const QVector<qint64> list{1, 2, 3, -1, 4, 5, 5};
    return list;
}

const QVector<int>& getOrderSubTypeValueList()
{
    static const QVector<int> list{2, 0, 1, 3};
    return list;
}

const QStringList& getOrderSubTypeNameList()
{
    static const QStringList list{"Cons", "Prim", "Char", "Default"};
    return list;
}

const QStringList& getOrderSubTypeNameInfFileList()
{
    static const QStringList list{"cons", "prim", "char", ""};
    return list;
}

const QVector<int>& getMethodValueList()
{
    static const QVector<int> list{0, 1, 2};
    return list;
}

const QStringList& getMethodCBNameList()
{
    static const QStringList list{"Explicit", "Implicit", "Implicit With B2"};
    return list;
}

const QVector<int>& getExplicitNumericalSchemeValueList()
{
    static const QVector<int> list{0, 1, 3, 2};
    return list;
}

const QStringList& getExplicitNumericalSchemeNameList()
{
    static const QStringList list{"EXP", "RK3", "RK4", "RK3.TVD"};
    return list;
}

// LGS, value 1, comes before PGS, value 0, and is therefore the choice an unlisted value falls
// back to through getValidValue.
const QVector<int>& getImplicitNumericalSchemeValueList()
{
    static const QVector<int> list{1, 0, 2, 3, 4};
    return list;
}

const QStringList& getImplicitNumericalSchemeNameList()
{
    static const QStringList list{"PGS", "LGS", "ADI", "DDADI", "DDADII"};
    return list;
}

const QVector<int>& getLimiterValueList()
{
    static const QVector<int> list{0, 1, 2, 3, 4, 5, 6, 7};
    return list;
}

const QStringList& getLimiterNameList()
{
    static const QStringList list{"None", "1st", "Koren", "Minmod", "Vanalbada", "Vanalbada.P", "Vanalbada.P.All",
                                  "MLP"};
    return list;
}

// These numbers don't agree with getLimiterNameList: 3 is Vanalbada here and Minmod there, and
// None is 4 here and 0 there. A value must not be carried from one option to the other.
const QVector<int>& getTurbLimiterValueList()
{
    static const QVector<int> list{0, 1, 2, 3, 5, 4};
    return list;
}

const QStringList& getTurbLimiterNameList()
{
    static const QStringList list{"Mean Flow", "1st", "Koren", "Vanalbada", "None", "MLP"};
    return list;
}

// Groups related schemes for display. Values 2, 14, 12 and 4 bring the four AUSM variants
// together, although their names sit far apart in the lists below.
const QVector<int>& getConvectionFluxValueList()
{
    static const QVector<int> list{0, 1, 2, 14, 12, 4, 3, 5, 6, 7, 8, 9, 10, 11, 13};
    return list;
}

const QStringList& getConvectionFluxCBNameList()
{
    static const QStringList list{"HLLC.D",   "HLLC.R", "AUSM.UP", "MAPS",  "AUSM.JCAM13",  "LDFSS.01",
                                  "LDFSS.JCAM13", "SLAU", "AUFS", "AUFSR", "AUFSR+", "AUFSR.JCAM13",
                                  "AUSM.DV", "STEGER", "AUSM.PW"};
    return list;
}

const QStringList& getConvectionFluxNameList()
{
    static const QStringList list{"hllc.davis",   "hllc.roe", "ausm.up", "maps",  "ausm.jcam13",   "ldfss.01",
                                  "ldfss.jcam13", "slau",     "aufs",    "aufsr", "aufsr+", "aufsr+.jcam13",
                                  "ausm.dv",      "steger",   "ausm.pw"};
    return list;
}

const QVector<int>& getConvectionJacobianValueList()
{
    static const QVector<int> list{0, 1, 2, 7, 3, 4, 5, 6, 8};
    return list;
}

const QStringList& getConvectionJacobianCBNameList()
{
    static const QStringList list{"HLLC", "Vanleer", "Rossow", "Rossow Low Mach [Old]", "MAPS", "Roe",
                                  "Steger-Warming", "Rossow Low Mach", "Analytical"};
    return list;
}

const QStringList& getConvectionJacobianNameList()
{
    static const QStringList list{"hllc", "vanleer", "rossow", "rossow.lowmach.old", "maps", "roe",
                                  "steger", "rossow.lowmach", "analytic"};
    return list;
}

const QVector<int>& getTurbConvectionJacobianValueList()
{
    static const QVector<int> list{1, 0};
    return list;
}

const QStringList& getTurbConvectionJacobianCBNameList()
{
    static const QStringList list{"2021", "Default"};
    return list;
}

const QStringList& getTurbConvectionJacobianNameList()
{
    static const QStringList list{"2021", ""};
    return list;
}

// --- Turbulence ------------------------------------------------------------

QVector<int> getWallFunctionValueList()
{
    return {2, 1, 3, 0};
}

QStringList getWallFunctionDisplayNameList()
{
    return {"None", "Automatic", "Default", "Nichols"};
}

// The leading space belongs to the word, since exportBCInputFile appends it directly to "noslip".
// None and Default are both empty, so the text can't tell them apart; the export swaps Default for
// the solver's setting before it looks up the word.
QStringList getWallFunctionNameList()
{
    return {"", " automatic.wall.func.incompressible", "", " nichols.wall.func"};
}

const QVector<int>& getTurbModelValueList()
{
    static const QVector<int> list{0, 2, 1, 3, 4, 5};
    return list;
}

const QStringList& getTurbModelDisplayNameList()
{
    // Non-ASCII text is spelled as UTF-8 bytes and decoded by fromUtf8, so the label doesn't
    // depend on the encoding of the source. The escape ends at R because R isn't a hex digit; a
    // letter from A to F there would be read into it.
    static const QStringList list{"TNT", QString::fromUtf8("SST \xC6\x94RT"), "SST", "SA", "RSM", "EARSM"};
    return list;
}

const QStringList& getTurbModelNameList()
{
    static const QStringList list{"tnt", "sst.gammaRt", "sst", "sa", "rsm", "earsm"};
    return list;
}

// Offers the hybrid models that go with a turbulence model: XLES for TNT, DDES, IDDES and PANS for
// SST, and nothing but None for the rest. None stands first, so after a change of turbulence model
// getValidValue turns a choice that no longer fits, such as DDES under TNT, into None.
QVector<int> getHybridModelValueList(TurbulenceModel_e model)
{
    QVector<int> list{HybridModelNone};
    if (model == TurbModelTNT)
        list << HybridModelXLES;
    else if (model == TurbModelSST)
        list << HybridModelDDES << HybridModelIDDES << HybridModelPANS;
    return list;
}

// Look names up by value, not by position in the filtered list above: for SST the second offered
// entry is DDES, while position 1 here is XLES.
const QStringList& getHybridModelDisplayNameList()
{
    static const QStringList list{"None", "XLES", "DDES", "IDDES", "PANS"};
    return list;
}

const QStringList& getHybridModelNameList()
{
    static const QStringList list{"", "xles", "ddes", "iddes", "pans"};
    return list;
}

const QVector<int>& getFkMethodValueList()
{
    static const QVector<int> list{0, 1, 2, 3};
    return list;
}

const QStringList& getFkMethodDisplayNameList()
{
    static const QStringList list{"Const", "G & H", "F & Y", "Default"};
    return list;
}

const QStringList& getFkMethodNameList()
{
    static const QStringList list{"fk.const", "fk.gah", "fk.fay", ""};
    return list;
}

const QVector<int>& getSGSLengthValueList()
{
    static const QVector<int> list{4, 2, 3, 0, 1, 5};
    return list;
}

const QStringList& getSGSLengthDisplayNameList()
{
    static const QStringList list{"Max", "Volume", "LSQ", "Omega", "SLA", "Default"};
    return list;
}

const QStringList& getSGSLengthNameList()
{
    static const QStringList list{"sg.delta.max", "sg.delta.volume", "sg.delta.lsq", "sg.delta.omega",
                                  "sg.delta.sla", ""};
    return list;
}

const QVector<int>& getZonalTurbulenceValueList()
{
    static const QVector<int> list{0, 1, 2, 3};
    return list;
}

// Inviscid is value 0 and Default is 3, so a setting of zero means inviscid rather than no choice.
const QStringList& getZonalTurbulenceDisplayNameList()
{
    static const QStringList list{"Inviscid", "No Source", "Baldwin-Lomax", "Default"};
    return list;
}

const QStringList& getZonalTurbulenceNameList()
{
    static const QStringList list{"inviscid", "no.source", "baldwin.lomax", ""};
    return list;
}

const QVector<int>& getGridLengthScaleValueList()
{
    static const QVector<int> list{0, 1, 2};
    return list;
}

const QStringList& getGridLengthScaleDisplayNameList()
{
    static const QStringList list{"Volume", "Face Surface", "Default"};
    return list;
}

const QStringList& getGridLengthScaleNameList()
{
    static const QStringList list{"gl.delta.volume", "gl.delta.max", ""};
    return list;
}

const QVector<int>& getGISShieldValueList()
{
    static const QVector<int> list{0, 1, 2, 3, 4};
    return list;
}

const QStringList& getGISShieldDisplayNameList()
{
    static const QStringList list{"None", "Upwind-Central", "RANS-LES", "All", "Default"};
    return list;
}

// None, All and Default share an empty word, so code that writes this option has to look at the
// value to tell them apart.
const QStringList& getGISShieldNameList()
{
    static const QStringList list{"", "central.upwind", "subgrid.scale.filter", "", ""};
    return list;
}

// Starts at 1, so None is a name without an offered value; a stored 0 run through getValidValue
// becomes 1, By Volume.
const QVector<int>& getTurbFilterValueList()
{
    static const QVector<int> list{1, 2, 3};
    return list;
}

const QStringList& getTurbFilterNameList()
{
    static const QStringList list{"None", "By Volume", "By Length", "Default"};
    return list;
}

const QVector<int>& getTurbOrderValueList()
{
    static const QVector<int> list{0, 1, 2, 3, 4};
    return list;
}

const QStringList& getTurbOrderNameList()
{
    static const QStringList list{"1st", "2nd", "MP4", "MP5", "WENO5"};
    return list;
}

// First order adds no suffix here, whereas the spatial list spells out "1st". The numbering
// differs too: MP4 is 2 here and 4 among the spatial orders.
const QStringList& getTurbOrderNameInFileList()
{
    static const QStringList list{"", ".2nd", ".mp4", ".mp5", ".weno5"};
    return list;
}

const QVector<int>& getTurbSchemeValueList()
{
    static const QVector<int> list{0, 1, 2, 3, 4};
    return list;
}

const QStringList& getTurbSchemeNameList()
{
    static const QStringList list{"Mean Flow", "PGS", "LGS", "DDADI", "DDADII"};
    return list;
}

const QVector<int>& getHybridBlendValueList()
{
    static const QVector<int> list{0, 1, 2, 3, 4, 5, 6};
    return list;
}

const QStringList& getHybridBlendDisplayNameList()
{
    static const QStringList list{"None", "DES", "DUCROS", "LARSSON", "TRAVIN", "FSM", "Default"};
    return list;
}

// None has a word of its own, and Default is the empty one: switching the blend off is something
// written out, not left out.
const QStringList& getHybridBlendNameList()
{
    static const QStringList list{"none", "des", "ducros", "larsson", "travin", "fsm", ""};
    return list;
}

const QVector<int>& getHybridCentralOrderValueList()
{
    static const QVector<int> list{0, 1};
    return list;
}

const QStringList& getHybridCentralOrderNameList()
{
    static const QStringList list{"2nd", "4th"};
    return list;
}

const QVector<int>& getRealizeRSMValueList()
{
    static const QVector<int> list{0, 1, 2};
    return list;
}

const QStringList& getRealizeRSMNameList()
{
    static const QStringList list{"OMIN", "Simple", "Eig"};
    return list;
}

// --- Chimera ---------------------------------------------------------------

const QVector<int>& getSurfaceCutValueList()
{
    static const QVector<int> list{0, 1, 2, 3, 4};
    return list;
}

const QStringList& getSurfaceCutDisplayNameList()
{
    static const QStringList list{"None", "Far", "Near", "Tight", ""};
    return list;
}

const QStringList& getSurfaceCutNameList()
{
    static const QStringList list{"no", "far", "near", "tight", ""};
    return list;
}

const QStringList& getOverlapMethodNameList()
{
    static const QStringList list{"None", "Overlap", "Project", "Seek"};
    return list;
}

// None still has a word, "forcing", so value 0 can't be detected by an empty string as with some
// other options.
const QStringList& getOverlapMethodNameInFileList()
{
    static const QStringList list{"forcing", "force.overlap", "force.project", "force.seek"};
    return list;
}

const QVector<int>& getChimeraModeValueList()
{
    static const QVector<int> list{0, 1, 2};
    return list;
}

const QStringList& getChimeraModeDisplayNameList()
{
    static const QStringList list{"Automatic", "Manual", "Default"};
    return list;
}

const QStringList& getChimeraModeNameList()
{
    static const QStringList list{"auto", "manual", ""};
    return list;
}

const QStringList& getCuttingAlgorithmDisplayNameList()
{
    static const QStringList list{"Global", "Front", "Front Tree"};
    return list;
}

const QStringList& getCuttingAlgorithmNameList()
{
    static const QStringList list{"auto.alg.global", "auto.alg.front", "auto.alg.front.tree"};
    return list;
}

const QVector<int>& getInterpolationValueList()
{
    static const QVector<int> list{0, 1, 2, 3};
    return list;
}

const QStringList& getInterpolationNameList()
{
    static const QStringList list{"Shepard1", "Shepard2", "Microsphere1", "Microsphere2"};
    return list;
}

const QStringList& getTrilinearDisplayNameList()
{
    static const QStringList list{"None", "Trilinear Only", "Trilinear & Logi"};
    return list;
}

const QStringList& getTrilinearNameList()
{
    static const QStringList list{"", "tri.linear", "tri.linear.or.logical"};
    return list;
}

const QStringList& getAutoEnclaveDisplayNameList()
{
    static const QStringList list{"None", "Match", "Differ", "All"};
    return list;
}

const QStringList& getAutoEnclaveNameList()
{
    static const QStringList list{"", "auto.enclave.match", "auto.enclave.differ", ""};
    return list;
}

const QStringList& getSuitabilityDisplayNameList()
{
    static const QStringList list{"Wall Distance", "Cell Volume", "Max Diagonal", "Min Diagonal", "Live",
                                  "Constant"};
    return list;
}

const QStringList& getSuitabilityNameList()
{
    static const QStringList list{"auto.suitability.distance", "auto.suitability.volume",
                                  "auto.suitability.max.diag", "auto.suitability.min.diag",
                                  "auto.suitability.live",     "auto.suitability.constant"};
    return list;
}

const QStringList& getMinimizationPriorityNameList()
{
    static const QStringList list{"Highest", "High", "Normal", "Low", "Lowest", "Custom", "Default"};
    return list;
}

const QVector<int>& getSurfacePriorityValueList()
{
    static const QVector<int> list{0, 1, 2, 3, 4};
    return list;
}

// More than labels: exportBCInputFile lower-cases an entry to build its keyword, so position 1
// becomes auto.force.surface. Rewording an entry changes the solver input.
const QStringList& getSurfacePriorityNameList()
{
    static const QStringList list{"Distance", "Surface", "Index", "Priority", "Default"};
    return list;
}

// Only the max-diagonal criterion has preset weights, from 0.1 for Highest up to 1e10 for Lowest.
// Other criteria, and the Custom and Default priorities, give 0.0, which therefore means that no
// preset applies.
double getMinimizationPriorityValue(MinimizationPriority_e priority, SuitabilityParameter_e parameter)
{
    if (parameter != SuitabilityMaxDiagonal)
        return 0.0;
    switch (priority)
    {
    case MinimizationPriorityHighest: return 0.1;
    case MinimizationPriorityHigh: return 0.5;
    case MinimizationPriorityNormal: return 1.0;
    case MinimizationPriorityLow: return 1.5;
    case MinimizationPriorityLowest: return 1e10;
    default: return 0.0;
    }
}

// --- Boundary conditions ---------------------------------------------------

const QStringList& getBCTypeNameList()
{
    // The export writes Axis, Intake, Periodic and Omesh into the solver input as the lower-cased
    // entry, so these labels are keywords as well. Positions must match DravoBCType_e, which is
    // used as the index.
    static const QStringList list{"Wall",    "Farfield", "Symmetry", "Axis", "Periodic",
                                  "Omesh",   "Emesh",    "Intake",   "None"};
    return list;
}

// A second set of words for the same types. Some differ from those of the boundary-condition
// export, such as "walls" and "far.field", so the two lists can't stand in for each other.
const QStringList& getBCOutputNameList()
{
    static const QStringList list{"walls", "far.field", "symmetry", "axis", "periodic",
                                  "omesh", "emesh",     "intake",   "none"};
    return list;
}

// Position ties a name to its word in getBCParameterFileNameList, and both conversions below rely
// on it. A new entry has to go into the two lists at the same place.
const QStringList& getBCParameterNameList()
{
    static const QStringList list{"Vx",       "Vy",      "Vz",            "Temperature", "Pressure",
                                  "Flux",     "GasFraction", "VaporFraction", "VibTemperature", "VibFlux",
                                  "TurbIntensity", "MuT", "RhoQ",         "Emissivity"};
    return list;
}

const QStringList& getBCParameterFileNameList()
{
    static const QStringList list{"u", "v", "w", "T", "p", "q", "pg", "vp", "Tv", "qv", "ti", "mt", "rq", "rad.eq"};
    return list;
}

// Emissivity is found at position 13 and gives "rad.eq". An unknown name gives an empty string,
// which exportBCInputFile relies on to skip stored settings such as UseFlux that have no line of
// their own.
QString getBCParameterNameInFile(const QString& name)
{
    const int position = getBCParameterNameList().indexOf(name);
    return position < 0 ? QString() : getBCParameterFileNameList().at(position);
}

// The reverse lookup, which works because no word occurs twice. Letter case counts: "T" gives
// Temperature, "t" gives an empty string.
QString getBCParameterName(const QString& nameInFile)
{
    const int position = getBCParameterFileNameList().indexOf(nameInFile);
    return position < 0 ? QString() : getBCParameterNameList().at(position);
}

QStringList getBCSubTypeNameList(DravoBCType_e type, Face_e face)
{
    switch (type)
    {
    case DravoBCWall: return {"Impermeable", "No Slip", "Default"};
    case DravoBCFarfield:
        return {"Riemann",       "Turkel",         "Fixed",        "Extrapolation", "Riemann Inlet", "Riemann Outlet",
                "Turkel Inlet",  "Turkel Outlet",  "Inlet / Outlet", "Inlet",       "Outlet"};
    case DravoBCEmesh:
        switch (face)
        {
        case Face_Imin:
        case Face_Imax: return {"Emesh.J", "Emesh.K"};
        case Face_Jmin:
        case Face_Jmax: return {"Emesh.K", "Emesh.I"};
        case Face_Kmin:
        case Face_Kmax: return {"Emesh.I", "Emesh.J"};
        default: return {};
        }
    default: return {};
    }
}

// Counts the names instead of keeping a second table, so the values run from 0: a wall gives 0, 1,
// 2. A type without sub-types gives an empty list, for which getValidValue returns 0.
QVector<int> getBCSubTypeValueList(DravoBCType_e type, Face_e face)
{
    QVector<int> values;
    const int count = getBCSubTypeNameList(type, face).size();
    for (int i = 0; i < count; ++i)
        values << i;
    return values;
}

const QStringList& getBCDetectNameList()
{
    static const QStringList list{"Default", "No Slip", "Impermeable", "Disable"};
    return list;
}

// Shown as Default, Impermeable, No Slip, Disable. These numbers aren't wall sub-types:
// Impermeable is 2 here and 0 there.
const QVector<int>& getBCDetectValueList()
{
    static const QVector<int> list{0, 2, 1, 3};
    return list;
}

// --- Integrators, item types, status fields, export versions ---------------

QStringList getIntegratorNameList()
{
    return {"force", "mass.flow", "heat.flux"};
}

QStringList getIntegratorDisplayNameList()
{
    return {"Force", "Mass Flow", "Heat Flux"};
}

QIcon getItemTypeIcon(ItemType_e type)
{
    // Paths starting with ":/" name Qt resources compiled into a program or library, so the
    // resource set-up runs before the first icon is asked for. A type without an entry gets an
    // empty QIcon.
    initTavloResources();
    switch (type)
    {
    case ItemTypeZone: return QIcon(":/Icons/zone.ico");
    case ItemTypeBody: return QIcon(":/Icons/body.ico");
    case ItemTypeCollar: return QIcon(":/Icons/collarzone.png");
    case ItemTypePhantom: return QIcon(":/Icons/phantom.png");
    case ItemTypeFormation: return QIcon(":/Icons/formation.ico");
    case ItemTypeLog: return QIcon(":/Icons/log.png");
    case ItemTypeIntegrator: return QIcon(":/Icons/integrator.png");
    case ItemTypeVertex: return QIcon(":/Icons/vertex.png");
    default: return QIcon();
    }
}

namespace
{
// The item-type name lists have no forcing entry, so from 5 on their positions
// lag one behind ItemType_e; they are kept as stored files and peers know them.
const QStringList& itemTypeNames()
{
    static const QStringList list{"Zones", "Bodies", "Collars", "Phantoms", "Formations",
                                  "Logs",  "Integrators", "Vertices", "All"};
    return list;
}

const QStringList& itemTypeSingleNames()
{
    static const QStringList list{"zone", "body", "collar", "phantom", "formation",
                                  "logs", "integrators", "vertexs", "all"};
    return list;
}

QString entryAt(const QStringList& list, qint64 position)
{
    return position < 0 || position >= list.size() ? QString() : list.at(int(position));
}

const QVector<qint64>& dravoVariableBitStart()
{
    // First bit of each packed field, with 31 as a closing mark: 21 entries describe 20 fields.
    // The first field spans bits 0 to 11 and each later one a single bit.
    static const QVector<qint64> list{0,  12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
                                      22, 23, 24, 25, 26, 27, 28, 29, 30, 31};
    return list;
}
}

QString getItemTypeName(ItemType_e type)
{
    return entryAt(itemTypeNames(), type);
}

QString getItemTypeSingleName(ItemType_e type)
{
    return entryAt(itemTypeSingleNames(), type);
}

const QStringList& getDravoVariableNameList()
{
    static const QStringList list{"Main Donor Zone",
                                  "Unwise Cells",
                                  "Negative Jacobina",
                                  "No Interpolation",
                                  "No Logical",
                                  "No Trilinear",
                                  "Inner Interpolation",
                                  "Freestream Interpolation",
                                  "Geometric Interpolation",
                                  "Logical Interpolation",
                                  "Trilinear Interpolation",
                                  "MB Interpolation",
                                  "AMR Interpolation",
                                  "Multiple-Zone Interpolation",
                                  "Multi-Formation Interpolation",
                                  "Layers",
                                  "Layers",
                                  "Unhandled Interpolation",
                                  "1st Order",
                                  "Insufficient Interpolation"};
    return list;
}

const QVector<bool>& getDravoVariableVisible()
{
    static const QVector<bool> list{true,  false, false, false, false, false, false, false, true,
                                    true,  true,  true,  true,  true,  true,  true,  true,  true};
    return list;
}

// An unknown field gets bit 31 as its start, while getDravoVariableBitAmount gives it a width of
// 0, so the two together describe an empty field.
qint64 getDravoVariableBitStart(DRAVOVariable_e variable)
{
    const QVector<qint64>& start = dravoVariableBitStart();
    return variable < 0 || variable >= start.size() ? start.last() : start.at(variable);
}

// The width is the distance to the next start: 12 - 0 = 12 for field 0, 31 - 30 = 1 for field 19.
// Position 20 is the closing mark with no next entry and gives 0.
qint64 getDravoVariableBitAmount(DRAVOVariable_e variable)
{
    const QVector<qint64>& start = dravoVariableBitStart();
    if (variable < 0 || variable + 1 >= start.size())
        return 0;
    return start.at(variable + 1) - start.at(variable);
}

const QVector<double>& getExportVersionList()
{
    static const QVector<double> list{2.8, 2.3, 2.2, 2.1, 1.9, 1.8, 1.7, 1.6, 1.5, 1.4};
    return list;
}

QStringList getExportVersionMissing(double version)
{
    struct SRow
    {
        // Lowest version for which the row no longer counts as missing. The test is a strict
        // comparison of doubles, so pass a version as listed in getExportVersionList; a computed
        // value a hair under 2.1 would pull in that row too.
        double below;
        QStringList features;
    };
    static const QVector<SRow> rows{
        {2.3,
         {"Hybrid Blend Function", "Hybrid Central Differences Order & Sigma0", "Multigrid options", "Hybrid Models",
          "SGS Length", "GIS Shield"}},
        {2.2, {"Automatic Crop Options"}},
        {2.1,
         {"High spatial order (mp4, mp5, weno5) and sub-type",
          "XLES filter type and cutoff (for both zone and solver)", "High turbulence order", "Exact wall distance",
          "Steger convection flux", "Compressebility Correction", "Automated Chimera Options"}},
        {1.9, {"Dynamic velocity pressure in vector form"}},
        {1.8, {"Zone Inner Interpolation", "Zone FreeStreem Interpolation"}},
        {1.7,
         {"Zone Excluded Interpolation", "Zone Surface Cut", "Zone Excluded Surface Cut", "Load Thread Limit",
          QString::fromUtf8("\xCE\x94Q option")}},
        {1.6, {"Chimera Tolerance"}},
        {1.5, {"Solver Surface Cut", "Automatic Hole Cutting Options"}},
        {1.4, {"Uniform DT"}}};
    QStringList missing;
    for (const SRow& row : rows)
        if (version < row.below)
            missing << row.features;
    return missing;
}

// --- YuVO ------------------------------------------------------------------

const QVector<int>& getMCGPresetValueList()
{
    static const QVector<int> list{0, 6, 7, 1, 2, 3, 4, 5};
    return list;
}

const QStringList& getMCGPresetNameList()
{
    static const QStringList list{"Custom",      "Park90 5sp",  "Park93 5sp",          "Dunn Kang 5sp",
                                  "Park90 11sp", "Park93 11sp", "Cantera [Reactions]", "Cantera [Split]"};
    return list;
}

const QVector<int>& getMassDiffusionValueList()
{
    static const QVector<int> list{3, 0, 1, 2};
    return list;
}

const QStringList& getMassDiffusionNameList()
{
    static const QStringList list{"massdiff.lewis", "massdiff.schmidt", "massdiff.cantera", ""};
    return list;
}

const QStringList& getMassDiffusionValueNameList()
{
    static const QStringList list{"Le.num", "Sc.num", "", ""};
    return list;
}

const QStringList& getMassDiffusionDisplayNameList()
{
    static const QStringList list{"Lewis Number", "Schmidt Number", "Cantera", "Default"};
    return list;
}

const QVector<int>& getChemicalKineticsValueList()
{
    static const QVector<int> list{0, 1, 2};
    return list;
}

const QStringList& getChemicalKineticsNameList()
{
    static const QStringList list{"eq", "neq", "frozen"};
    return list;
}

const QStringList& getChemicalKineticsDisplayNameList()
{
    static const QStringList list{"Equillibrium", "Non-Equillibrium", "Frozen"};
    return list;
}

const QVector<int>& getThermalRelaxationValueList()
{
    static const QVector<int> list{0, 1};
    return list;
}

// Shares "eq" and "neq" with the chemical kinetics but has no frozen state, so a 2 from there
// isn't valid here and getValidValue would make it 0.
const QStringList& getThermalRelaxationNameList()
{
    static const QStringList list{"eq", "neq"};
    return list;
}

const QStringList& getThermalRelaxationDisplayNameList()
{
    static const QStringList list{"Equillibrium", "Non-Equillibrium"};
    return list;
}

const QVector<int>& getTransportModelValueList()
{
    static const QVector<int> list{1, 0, 2, 3};
    return list;
}

const QStringList& getTransportModelNameList()
{
    static const QStringList list{"sutherland", "wilke", "cantera", "gupta"};
    return list;
}

const QStringList& getTransportModelDisplayNameList()
{
    static const QStringList list{"Sutherland", "Wilke", "Cantera", "Gupta"};
    return list;
}

const QVector<int>& getViscousModelValueList()
{
    static const QVector<int> list{0, 1, 2};
    return list;
}

const QStringList& getViscousModelNameList()
{
    static const QStringList list{"nasa", "blottner", "collision"};
    return list;
}

const QStringList& getViscousModelDisplayNameList()
{
    static const QStringList list{"NASA", "Blottner", "Collision"};
    return list;
}

const QVector<int>& getChemicalEquillibriumValueList()
{
    static const QVector<int> list{0, 1, 2, 3};
    return list;
}

const QStringList& getChemicalEquillibriumNameList()
{
    static const QStringList list{"arrhenius", "park90", "analytic", "gupta"};
    return list;
}

const QStringList& getChemicalEquillibriumDisplayNameList()
{
    static const QStringList list{"Arrhenius", "Park 90", "Gibbs", "Gupta"};
    return list;
}

const QVector<int>& getNeqLimiterValueList()
{
    static const QVector<int> list{0, 1, 2, 3, 4, 5};
    return list;
}

const QStringList& getNeqLimiterNameList()
{
    static const QStringList list{"None", "1st", "Koren", "Minmod", "Vanalbada", "MLP"};
    return list;
}

// Shows Explicit, value 6, and RK4, value 3, before PGS and the rest. The numbers aren't those of
// getTurbSchemeNameList, where 3 is DDADI.
const QVector<int>& getNeqSchemeValueList()
{
    static const QVector<int> list{0, 6, 3, 1, 2, 4, 5};
    return list;
}

const QStringList& getNeqSchemeNameList()
{
    static const QStringList list{"Mean Flow", "PGS", "LGS", "RK4", "DDADI", "DDADII", "EXP"};
    return list;
}

const QStringList& getNeqSchemeDisplayNameList()
{
    static const QStringList list{"Mean Flow", "PGS", "LGS", "RK4", "DDADI", "DDADII", "Explicit"};
    return list;
}

// --- Cutoffs, CFL growth, requests, modes ----------------------------------

const QVector<int>& getCutoffValueList()
{
    static const QVector<int> list{0, 1, 2, 3, 4, 5};
    return list;
}

const QStringList& getCutoffNameInFileList()
{
    static const QStringList list{"p", "T", "r", "pg", "pv", "cY"};
    return list;
}

const QStringList& getGrowthNameList()
{
    static const QStringList list{"Linear", "Exponential", "TanH"};
    return list;
}

// Anything but linear or exponential, including a value outside the list, is written as
// "tangential", the word for TanH.
QString getGrowthNameInFile(qint64 growth)
{
    if (growth == GrowthLinear)
        return QStringLiteral("linear");
    if (growth == GrowthExponential)
        return QStringLiteral("exponential");
    return QStringLiteral("tangential");
}

const QStringList& getDravoOutputOverwriteNameList()
{
    static const QStringList list{"do", "do.overwrite", "do.solution", "do.all"};
    return list;
}

// An unknown scope gives an empty string, so the caller has to handle that before using the result
// as a keyword.
QString getScopeName(qint64 scope)
{
    switch (scope)
    {
    case ScopeGlobal: return QStringLiteral("global");
    case ScopeAllZones: return QStringLiteral("all.zones");
    case ScopeAllBodies: return QStringLiteral("all.bodies");
    case ScopeAllFormations: return QStringLiteral("all.formations");
    case ScopeAllForces: return QStringLiteral("all.forces");
    default: return QString();
    }
}

const QStringList& getInputFileModeName()
{
    static const QStringList list{"input_file", "geometry_input", "solver_input"};
    return list;
}
