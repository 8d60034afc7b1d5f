/*
 * Keeps the solver settings as parameters under dotted text keys and hands them to the exporter
 * and request writer when files are written. Scalar settings are read with a default, often taken
 * from the list of values on offer. Output files, their scopes and log files are numbered entries:
 * callers pass a row, which is translated to the entry's id before a key is built. The owning
 * simulation is known only by its id and is looked up when an export or a change to index ranges
 * needs it. Those range changes and the removal of deleted items edit the same stored entries.
 */
#include "modules/dravo/solver/CSolver.h"

#include "framework/CItem.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "modules/dravo/solver/CSolverExporter.h"
#include "modules/dravo/solver/CSolverRequestWriter.h"
#include "modules/common/GasComponents.h"

namespace
{
// Marks a value the user has not set. It also serves integer fields through a cast; 999999 is
// exact as a double and fits in 32 bits, so comparing with == and converting back both work.
const double NotSet = 999999;
const QString SimulationIdKey = QStringLiteral("#SimulationId");

// Schedule 2 gives "CFL.List2"; the segments of that schedule are stored below this key, so the
// reader and the writer must both build it here.
QString cflKey(qint64 schedule)
{
    return QStringLiteral("CFL.List%1").arg(schedule);
}
}

CSolver::CSolver() = default;
CSolver::~CSolver() = default;

// Supplies the default of most choice settings. An empty list gives 0, so callers needn't check
// for one before asking.
qint64 CSolver::firstOf(const QVector<int>& valueList)
{
    return valueList.isEmpty() ? 0 : valueList.first();
}

qint64 CSolver::lastOf(const QVector<int>& valueList)
{
    return valueList.isEmpty() ? 0 : valueList.last();
}

// Prefers the given value but falls back when the list does not offer it. With the value 2, the
// list {1, 2, 3} gives 2, the list {4, 5} gives 4, and an empty list gives 0.
qint64 CSolver::fixedOr(const QVector<int>& valueList, qint64 value)
{
    return valueList.contains(int(value)) ? value : firstOf(valueList);
}

// --- Life cycle --------------------------------------------------------------

void CSolver::initializeData()
{
    const int n2 = getComponentNameList().indexOf(QStringLiteral("N2"));
    setParameter("Yuvo.DominantComponent", qint64(n2 < 0 ? 0 : n2), qint64(0));
    // Activates the five-species set, so the component list is filled before any user choice.
    setMCGPreset(MCGPresetDunnKang_5sp);

    // The returned row addresses the new entry in the setters that follow. They write nothing for
    // an unknown row, so the entry has to be added first.
    const int cells = addOutputFile(true);
    setOutputFileName(cells, "global_c");
    // Needed because files are written on nodes by default; the "global_n" file below relies on
    // that default and sets nothing.
    setOutputFileWriteOnNodes(cells, false);
    setOutputFileParameterList(cells, {"TAVLO.ERR"});

    const int nodes = addOutputFile(true);
    setOutputFileName(nodes, "global_n");
    setOutputFileParameterList(nodes, {"xyzb"});

    const int log = addLogFile();
    setLogFileName(log, "global");
    setLogFileParameterList(log, {"default", "ITIME", "STIME"});
    // One scope per column of the parameter list above, matched by position. Adding a column here
    // calls for a scope at the same index, since itemIdsDeleted removes the two together.
    setLogFileScopeIdList(log, {ScopeGlobal, ScopeGlobal, ScopeGlobal});
}

bool CSolver::loadFromByteArray(QByteArray array, double version)
{
    return CDataPack::loadFromByteArray(array, version);
}

// The value -1 means that no simulation is linked; findSimulation then returns null, and
// exportInputFile, clampData and applyConvertOnValues stop early.
qint64 CSolver::getSimulationId() const
{
    return getParameterInt(SimulationIdKey, -1);
}

void CSolver::setSimulationId(qint64 id)
{
    setParameter(SimulationIdKey, id, qint64(-1));
}

// --- Flow --------------------------------------------------------------------

double CSolver::getFlowUVW(qint64 component) const
{
    // The component number is part of the key, so component 0 is stored as "Flow.UVW0". A
    // component never set reads as 0.
    return getParameterDouble(QStringLiteral("Flow.UVW%1").arg(component), 0.0);
}

void CSolver::setFlowUVW(qint64 component, double value)
{
    setParameter(QStringLiteral("Flow.UVW%1").arg(component), value, 0.0);
}

void CSolver::setFlowMach(double value)
{
    setParameter("Flow.Mach", value, 0.4);
}

void CSolver::setFlowAlpha(double value)
{
    setParameter("Flow.Alpha", value, 0.0);
}

void CSolver::setFlowBeta(double value)
{
    setParameter("Flow.Beta", value, 0.0);
}

void CSolver::setFlowHeight(double value)
{
    setParameter("Flow.Height", value, 0.0);
}

void CSolver::setFlowUseISA(bool value)
{
    setParameter("Flow.UseISA", value, false);
}

// --- Numerical scheme --------------------------------------------------------

qint64 CSolver::getNumericalPhysicalModel() const
{
    // The default is taken from the value list at the time of the call, not stored. The setter has
    // to use the same expression, or a value treated as the default on writing could read back as
    // another one.
    return getParameterInt("Numerical.PhysicalModel", firstOf(getPhysicalModelValueList()));
}

void CSolver::setNumericalPhysicalModel(qint64 value)
{
    setParameter("Numerical.PhysicalModel", value, firstOf(getPhysicalModelValueList()));
}

qint64 CSolver::getNumericalEquationSet() const
{
    // Unlike the neighbouring choices, this one defaults to the last entry of its list, so
    // appending a value to that list changes the default.
    return getParameterInt("Numerical.EquationSet", lastOf(getEquationSetValueList()));
}

void CSolver::setNumericalEquationSet(qint64 value)
{
    setParameter("Numerical.EquationSet", value, lastOf(getEquationSetValueList()));
}

qint64 CSolver::getNumericalTimeMarching() const
{
    return getParameterInt("Numerical.TimeMarching", firstOf(getTimeMarchingValueList()));
}

void CSolver::setNumericalTimeMarching(qint64 value)
{
    setParameter("Numerical.TimeMarching", value, firstOf(getTimeMarchingValueList()));
}

qint64 CSolver::getNumericalSpatialOrderSubType() const
{
    return getParameterInt("Numerical.SpatialOrderSubType", firstOf(getOrderSubTypeValueList()));
}

void CSolver::setNumericalSpatialOrderSubType(qint64 value)
{
    setParameter("Numerical.SpatialOrderSubType", value, firstOf(getOrderSubTypeValueList()));
}

qint64 CSolver::getNumericalMethod() const
{
    // Implicit is the default wherever the list offers it, whatever its position; otherwise the
    // first method on offer is used.
    return getParameterInt("Numerical.Method", fixedOr(getMethodValueList(), MethodImplicit));
}

void CSolver::setNumericalMethod(qint64 value)
{
    setParameter("Numerical.Method", value, fixedOr(getMethodValueList(), MethodImplicit));
}

qint64 CSolver::getNumericalExplicitNumericalScheme() const
{
    return getParameterInt("Numerical.ExplicitNumericalScheme", firstOf(getExplicitNumericalSchemeValueList()));
}

void CSolver::setNumericalExplicitNumericalScheme(qint64 value)
{
    setParameter("Numerical.ExplicitNumericalScheme", value, firstOf(getExplicitNumericalSchemeValueList()));
}

qint64 CSolver::getNumericalImplicitNumericalScheme() const
{
    return getParameterInt("Numerical.ImplicitNumericalScheme", firstOf(getImplicitNumericalSchemeValueList()));
}

void CSolver::setNumericalImplicitNumericalScheme(qint64 value)
{
    setParameter("Numerical.ImplicitNumericalScheme", value, firstOf(getImplicitNumericalSchemeValueList()));
}

qint64 CSolver::getNumericalLimiter() const
{
    // The default does not depend on where Van Albada stands in the list, so reordering the list
    // leaves it alone.
    return getParameterInt("Numerical.Limiter", fixedOr(getLimiterValueList(), LimiterVanAlbada));
}

void CSolver::setNumericalLimiter(qint64 value)
{
    setParameter("Numerical.Limiter", value, fixedOr(getLimiterValueList(), LimiterVanAlbada));
}

qint64 CSolver::getNumericalConvectionFlux() const
{
    return getParameterInt("Numerical.ConvectionFlux", firstOf(getConvectionFluxValueList()));
}

void CSolver::setNumericalConvectionFlux(qint64 value)
{
    setParameter("Numerical.ConvectionFlux", value, firstOf(getConvectionFluxValueList()));
}

qint64 CSolver::getNumericalConvectionJacobian() const
{
    return getParameterInt("Numerical.ConvectionJacobian", firstOf(getConvectionJacobianValueList()));
}

void CSolver::setNumericalConvectionJacobian(qint64 value)
{
    setParameter("Numerical.ConvectionJacobian", value, firstOf(getConvectionJacobianValueList()));
}

bool CSolver::getNumericalExcludedTimeStepCalculation(qint64 direction) const
{
    // Each direction has a flag of its own under a numbered key, and a direction never set counts
    // as not excluded.
    return getParameterBool(QStringLiteral("Numerical.ExcludedTimeStepCalculation%1").arg(direction), false);
}

void CSolver::setNumericalExcludedTimeStepCalculation(qint64 direction, bool value)
{
    setParameter(QStringLiteral("Numerical.ExcludedTimeStepCalculation%1").arg(direction), value, false);
}

void CSolver::setNumericalHybridSigma0(double value)
{
    // Uses 999999 as the default because 0 is a value a user could enter and must stay distinct
    // from "not set".
    setParameter("Numerical.HybridSigma0", value, NotSet);
}

// --- Turbulence --------------------------------------------------------------

qint64 CSolver::getTurbModel() const
{
    return getParameterInt("Turb.TurbModel", firstOf(getTurbModelValueList()));
}

void CSolver::setTurbModel(qint64 value)
{
    setParameter("Turb.TurbModel", value, firstOf(getTurbModelValueList()));
}

qint64 CSolver::getTurbScheme() const
{
    return getParameterInt("Turb.TurbScheme", firstOf(getTurbSchemeValueList()));
}

void CSolver::setTurbScheme(qint64 value)
{
    setParameter("Turb.TurbScheme", value, firstOf(getTurbSchemeValueList()));
}

qint64 CSolver::getTurbLimiter() const
{
    return getParameterInt("Turb.TurbLimiter", firstOf(getTurbLimiterValueList()));
}

void CSolver::setTurbLimiter(qint64 value)
{
    setParameter("Turb.TurbLimiter", value, firstOf(getTurbLimiterValueList()));
}

double CSolver::getTurbFkValue() const
{
    // Returns 999999 when nothing was set, so a caller has to compare with that number before
    // using the result in a calculation.
    return getParameterDouble("Turb.FkValue", NotSet);
}

double CSolver::getTurbGISWallDistanceValue() const
{
    return getParameterDouble("Turb.GISWallDistanceValue", NotSet);
}

// --- YuVO --------------------------------------------------------------------

qint64 CSolver::getYuvoChemicalKinetics() const
{
    return getParameterInt("Yuvo.ChemicalKinetics", firstOf(getChemicalKineticsValueList()));
}

void CSolver::setYuvoChemicalKinetics(qint64 value)
{
    setParameter("Yuvo.ChemicalKinetics", value, firstOf(getChemicalKineticsValueList()));
}

qint64 CSolver::getYuvoThermalRelaxation() const
{
    // Takes 0 when the list contains it and the first entry otherwise; an empty list also ends at
    // 0.
    return getParameterInt("Yuvo.ThermalRelaxation", fixedOr(getThermalRelaxationValueList(), 0));
}

void CSolver::setYuvoThermalRelaxation(qint64 value)
{
    setParameter("Yuvo.ThermalRelaxation", value, fixedOr(getThermalRelaxationValueList(), 0));
}

qint64 CSolver::getYuvoMassDiffusion() const
{
    return getParameterInt("Yuvo.MassDiffusion", firstOf(getMassDiffusionValueList()));
}

void CSolver::setYuvoMassDiffusion(qint64 value)
{
    setParameter("Yuvo.MassDiffusion", value, firstOf(getMassDiffusionValueList()));
}

qint64 CSolver::getYuvoTransportModel() const
{
    return getParameterInt("Yuvo.TransportModel", firstOf(getTransportModelValueList()));
}

void CSolver::setYuvoTransportModel(qint64 value)
{
    setParameter("Yuvo.TransportModel", value, firstOf(getTransportModelValueList()));
}

qint64 CSolver::getYuvoViscousModel() const
{
    return getParameterInt("Yuvo.ViscousModel", firstOf(getViscousModelValueList()));
}

void CSolver::setYuvoViscousModel(qint64 value)
{
    setParameter("Yuvo.ViscousModel", value, firstOf(getViscousModelValueList()));
}

qint64 CSolver::getYuvoChemicalEquillibrium() const
{
    return getParameterInt("Yuvo.ChemicalEquillibrium", firstOf(getChemicalEquillibriumValueList()));
}

void CSolver::setYuvoChemicalEquillibrium(qint64 value)
{
    setParameter("Yuvo.ChemicalEquillibrium", value, firstOf(getChemicalEquillibriumValueList()));
}

qint64 CSolver::getYuvoNeqLimiter() const
{
    return getParameterInt("Yuvo.NeqLimiter", fixedOr(getNeqLimiterValueList(), NeqLimiterVanAlbada));
}

void CSolver::setYuvoNeqLimiter(qint64 value)
{
    setParameter("Yuvo.NeqLimiter", value, fixedOr(getNeqLimiterValueList(), NeqLimiterVanAlbada));
}

qint64 CSolver::getYuvoNeqScheme() const
{
    return getParameterInt("Yuvo.NeqScheme", fixedOr(getNeqSchemeValueList(), NeqSchemeLGS));
}

void CSolver::setYuvoNeqScheme(qint64 value)
{
    setParameter("Yuvo.NeqScheme", value, fixedOr(getNeqSchemeValueList(), NeqSchemeLGS));
}

QString CSolver::getYuvoReactionFile() const
{
    return getParameterString("Yuvo.ReactionFile", QString());
}

void CSolver::setYuvoReactionFile(const QString& value)
{
    setParameter("Yuvo.ReactionFile", value, QString());
}

QString CSolver::getYuvoCanteraDBFile() const
{
    return getParameterString("Yuvo.CanteraDBFile", QString());
}

void CSolver::setYuvoCanteraDBFile(const QString& value)
{
    setParameter("Yuvo.CanteraDBFile", value, QString());
}

QString CSolver::getYuvoBriscaDBPath() const
{
    return getParameterString("Yuvo.BriscaDBPath", QString());
}

void CSolver::setYuvoBriscaDBPath(const QString& value)
{
    setParameter("Yuvo.BriscaDBPath", value, QString());
}

bool CSolver::getYuvoCreateBrisca() const
{
    return getParameterBool("Yuvo.CreateBrisca", false);
}

qint64 CSolver::getYuvoTabulationResolution() const
{
    return getParameterInt("Yuvo.TabulationResolution", 500);
}

double CSolver::getYuvoTabulationPressureMin() const
{
    return getParameterDouble("Yuvo.TabulationPressureMin", 5000);
}

double CSolver::getYuvoTabulationPressureMax() const
{
    return getParameterDouble("Yuvo.TabulationPressureMax", 5000000);
}

double CSolver::getYuvoTabulationTemperatureMin() const
{
    return getParameterDouble("Yuvo.TabulationTemperatureMin", 50);
}

double CSolver::getYuvoTabulationTemperatureMax() const
{
    return getParameterDouble("Yuvo.TabulationTemperatureMax", 10000);
}

namespace
{
// Gives the getter and the setter of a component's fraction one common default: 22.0 for O2 and
// 0.00001 for the others. The special case goes by name and not by index, so it follows O2 if the
// component list is reordered.
double componentFractionDefault(qint64 component)
{
    const QStringList& names = getComponentNameList();
    // The range is tested before at() is called, which requires a valid index. A component outside
    // the list therefore gets the small default instead of failing.
    const bool oxygen = component >= 0 && component < names.size() && names.at(int(component)) == "O2";
    return oxygen ? 22.0 : 0.00001;
}
}

double CSolver::getYuvoComponentFraction(qint64 component) const
{
    // The trailing ".data" gives each component a sub-entry named after its number, the same
    // layout as the active flags.
    return getParameterDouble(QStringLiteral("Yuvo.ComponentFraction.%1.data").arg(component),
                              componentFractionDefault(component));
}

void CSolver::setYuvoComponentFraction(qint64 component, double value)
{
    setParameter(QStringLiteral("Yuvo.ComponentFraction.%1.data").arg(component), value,
                 componentFractionDefault(component));
}

bool CSolver::getComponentActive(qint64 component) const
{
    return getParameterBool(QStringLiteral("Yuvo.Active.%1.data").arg(component), false);
}

bool CSolver::getYuvoActive(qint64 component) const
{
    return getComponentActive(component);
}

QVector<qint64> CSolver::getYuvoActiveIdList() const
{
    // Returns the component numbers found below "Yuvo.Active". This works as a list of active
    // components because a flag is stored against the default false, so switching one off leaves
    // no entry behind.
    return getSubParameterIdList("Yuvo.Active");
}

// Changes one active flag and keeps the dominant component valid. With 0 and 3 active and 0
// dominant, switching 0 off makes 3 dominant; switching 3 off as well gives -1; switching 5 on
// then makes 5 dominant.
void CSolver::setComponentActive(qint64 component, bool active)
{
    setParameter(QStringLiteral("Yuvo.Active.%1.data").arg(component), active, false);
    // An absent parameter reads as 0, so component 0 is dominant until something else is stored.
    // Only an explicit -1 means that there is none.
    const qint64 dominant = getParameterInt("Yuvo.DominantComponent", 0);
    if (active && dominant == -1)
        setParameter("Yuvo.DominantComponent", component, qint64(0));
    if (!active && component == dominant)
    {
        // Read after the flag was cleared above, so the component just switched off can't be
        // chosen again.
        const QVector<qint64> ids = getYuvoActiveIdList();
        setParameter("Yuvo.DominantComponent", ids.isEmpty() ? qint64(-1) : ids.first(), qint64(0));
    }
}

// Stores the preset and, unless it is one of the three that leave the species to the user,
// replaces the active components with the preset's own. An earlier manual selection is lost in
// that case.
void CSolver::setMCGPreset(qint64 preset)
{
    setParameter("Yuvo.MCGPreset", preset, qint64(MCGPresetDunnKang_5sp));
    // For these presets the method returns before anything is cleared, so the current active
    // components and the dominant one stay as they are.
    if (preset == MCGPresetCustom || preset == MCGPresetCanteraReactions || preset == MCGPresetCanteraSplit)
        return;
    // Must come before the activation loop. It sets the dominant component to -1, which lets the
    // first species activated afterwards take that role.
    clearActiveComponents();
    // Two presets use the list of 11 species; the remaining ones that get this far share the list
    // of 5.
    const bool eleven = preset == MCGPresetPark90_11sp || preset == MCGPresetPark93_11sp;
    const QVector<qint64>& species = eleven ? getComponent11Species() : getComponent5Species();
    // Negative indexes are dropped, as they name no component and would otherwise produce keys
    // such as "Yuvo.Active.-1.data".
    QVector<qint64> known;
    for (qint64 index : species)
        if (index >= 0)
            known << index;
    // The order matters: the first index finds no dominant component and becomes it, while the
    // later ones only set their flags.
    for (qint64 index : known)
        setComponentActive(index, true);
    // With no species list (the species file did not load) no component is dominant.
    if (!known.isEmpty() && !known.contains(getParameterInt("Yuvo.DominantComponent", 0)))
        setParameter("Yuvo.DominantComponent", known.first(), qint64(0));
}

// Clears the flags in one step without going through setComponentActive, so the dominant component
// has to be reset here too. Otherwise it would still point to a component that is no longer
// active.
void CSolver::clearActiveComponents()
{
    clearSubParameter("Yuvo.Active");
    // The default passed is 0 and not -1, so that "none" is kept as a real value and does not read
    // back as component 0.
    setParameter("Yuvo.DominantComponent", qint64(-1), qint64(0));
}

// --- Cutoffs and reference values --------------------------------------------

QPointF CSolver::getCutoff(DRAVO_CutoffParameter_e parameter) const
{
    // The numeric value of the enumerator is part of the key. Renumbering the enumeration would
    // make stored cutoffs turn up under other parameters.
    return getParameterQPointF(QStringLiteral("Cutoff.%1").arg(int(parameter)), QPointF(NotSet, NotSet));
}

void CSolver::setCutoff(DRAVO_CutoffParameter_e parameter, const QPointF& value)
{
    setParameter(QStringLiteral("Cutoff.%1").arg(int(parameter)), value, QPointF(NotSet, NotSet));
}

DVector3D CSolver::getReferenceRefPoint() const
{
    // All three coordinates carry the marker when the point is unset, which keeps the origin (0,
    // 0, 0) usable as a real reference point.
    return getParameterDVector3D("Reference.RefPoint", DVector3D(NotSet, NotSet, NotSet));
}

void CSolver::setReferenceRefPoint(const DVector3D& value)
{
    setParameter("Reference.RefPoint", value, DVector3D(NotSet, NotSet, NotSet));
}

DVector3D CSolver::getReferenceMomentsLength() const
{
    return getParameterDVector3D("Reference.MomentsLength", DVector3D(NotSet, NotSet, NotSet));
}

void CSolver::setReferenceMomentsLength(const DVector3D& value)
{
    setParameter("Reference.MomentsLength", value, DVector3D(NotSet, NotSet, NotSet));
}

DVector3D CSolver::getReferenceDynamicPressureVelocity() const
{
    return getParameterDVector3D("Reference.DynamicPressureVelocity", DVector3D(NotSet, NotSet, NotSet));
}

void CSolver::setReferenceDynamicPressureVelocity(const DVector3D& value)
{
    setParameter("Reference.DynamicPressureVelocity", value, DVector3D(NotSet, NotSet, NotSet));
}

// --- Chimera -----------------------------------------------------------------

double CSolver::getChimeraSuitabilityValue(qint64 parameter) const
{
    // The maximum diagonal starts at 1.0 and every other suitability value at 0. The setter
    // repeats the same test, and the two must be changed together.
    return getParameterDouble(QStringLiteral("Chimera.SuitabilityValue%1").arg(parameter),
                              parameter == SuitabilityMaxDiagonal ? 1.0 : 0.0);
}

void CSolver::setChimeraSuitabilityValue(qint64 parameter, double value)
{
    setParameter(QStringLiteral("Chimera.SuitabilityValue%1").arg(parameter), value,
                 parameter == SuitabilityMaxDiagonal ? 1.0 : 0.0);
}

QString CSolver::getChimeraWallDistanceSave() const
{
    return getParameterString("Chimera.WallDistanceSave", QString());
}

void CSolver::setChimeraWallDistanceSave(const QString& value)
{
    setParameter("Chimera.WallDistanceSave", value, QString());
}

QString CSolver::getChimeraWallDistanceLoad() const
{
    return getParameterString("Chimera.WallDistanceLoad", QString());
}

void CSolver::setChimeraWallDistanceLoad(const QString& value)
{
    setParameter("Chimera.WallDistanceLoad", value, QString());
}

QString CSolver::getChimeraSave() const
{
    return getParameterString("Chimera.ChimeraSave", QString());
}

void CSolver::setChimeraSave(const QString& value)
{
    setParameter("Chimera.ChimeraSave", value, QString());
}

QString CSolver::getChimeraLoad() const
{
    return getParameterString("Chimera.ChimeraLoad", QString());
}

void CSolver::setChimeraLoad(const QString& value)
{
    setParameter("Chimera.ChimeraLoad", value, QString());
}

// --- CFL -----------------------------------------------------------------------

// Segment fields are written and read with the same default, 999999, so that
// every value (999999 included) reads back as written.
void CSolver::setCFLList(qint64 schedule, const QVector<SCFL>& segments)
{
    const QString prefix = cflKey(schedule);
    // Old segments go first. When a list of three is replaced by one of two, segment 2 would
    // otherwise survive and be read back as a third entry.
    clearSubParameter(prefix);
    for (int k = 0; k < segments.size(); ++k)
    {
        // The position in the list becomes the last part of the key, so the second segment of
        // schedule 1 has its fields below "CFL.List1.1".
        const QString segment = QStringLiteral("%1.%2").arg(prefix).arg(k);
        const SCFL& s = segments.at(k);
        setParameter(segment + ".Growth", qint64(s.growth), qint64(NotSet));
        setParameter(segment + ".Iteration", s.iterations, qint64(NotSet));
        setParameter(segment + ".CFL", s.cfl, NotSet);
        // A segment holding only unset fields would leave an empty pack, which goes.
        if (s.growth == NotSet && s.iterations == NotSet && s.cfl == NotSet)
            setParameter(segment + ".Junk", QStringLiteral("Junk"), QString());
    }
}

// Rebuilds the segments from the entries below the schedule's key. A field with no stored value
// reads as 999999, so a segment that holds only its "Junk" marker comes back with all three fields
// unset. A schedule never written gives an empty list.
QVector<SCFL> CSolver::getCFLList(qint64 schedule) const
{
    const QString prefix = cflKey(schedule);
    QVector<SCFL> segments;
    for (const QString& name : getSubParameterNameList(prefix))
    {
        const QString segment = QStringLiteral("%1.%2").arg(prefix, name);
        SCFL s;
        s.growth = qint32(getParameterInt(segment + ".Growth", qint64(NotSet)));
        s.iterations = getParameterInt(segment + ".Iteration", qint64(NotSet));
        s.cfl = getParameterDouble(segment + ".CFL", NotSet);
        segments << s;
    }
    return segments;
}

double CSolver::getInitialTurbCFL() const
{
    return getParameterDouble("CFL.InitialTurbCFL", 1.0);
}

double CSolver::getInitialNeqCFL() const
{
    return getParameterDouble("CFL.InitialNeqCFL", 1.0);
}

// --- Output files ----------------------------------------------------------------

namespace
{
// Translates a row into an id, and a row outside the list into -1. The add methods depend on this:
// on an empty list they ask for row -1, get -1 and add 1, so the first id is 0.
qint64 idAt(const QVector<long long>& ids, qint64 row)
{
    return row >= 0 && row < ids.size() ? ids.at(int(row)) : -1;
}
}

// Rows shift when entries are removed but ids do not, so the key uses the id. An unknown row gives
// a key below "Output.-1", where a getter finds nothing and returns its default.
QString CSolver::outputKey(qint64 row, const char* name) const
{
    return QStringLiteral("Output.%1.%2").arg(getOutputFileId(row)).arg(QLatin1String(name));
}

// Translates both rows. The first scope of a file with id 3 might give "Output.3.Data.0.ScopeId".
// Each call looks the ids up again, so a key should not be kept across an add or a remove.
QString CSolver::outputDataKey(qint64 row, qint64 dataRow, const char* name) const
{
    return QStringLiteral("Output.%1.Data.%2.%3")
        .arg(getOutputFileId(row))
        .arg(getOutputFileDataId(row, dataRow))
        .arg(QLatin1String(name));
}

QString CSolver::logKey(qint64 row, const char* name) const
{
    return QStringLiteral("Log.%1.%2").arg(getLogFileId(row)).arg(QLatin1String(name));
}

// Setters of list entries write nothing for a row that has no entry.
template <class V, class D> void CSolver::setOutput(qint64 row, const char* name, const V& value, const D& def)
{
    // The default passed here should match the one in the getter, because a value equal to it may
    // not be stored and is then supplied by the getter.
    if (getOutputFileId(row) >= 0)
        setParameter(outputKey(row, name), value, def);
}

template <class V, class D>
void CSolver::setOutputData(qint64 row, qint64 dataRow, const char* name, const V& value, const D& def)
{
    // Both levels are checked, since a valid file may lack the scope row, and writing then would
    // create an entry with the id -1.
    if (getOutputFileId(row) >= 0 && getOutputFileDataId(row, dataRow) >= 0)
        setParameter(outputDataKey(row, dataRow, name), value, def);
}

template <class V, class D> void CSolver::setLog(qint64 row, const char* name, const V& value, const D& def)
{
    if (getLogFileId(row) >= 0)
        setParameter(logKey(row, name), value, def);
}

int CSolver::getOutputFileCount() const
{
    return getSubParameterIdList("Output").size();
}

qint64 CSolver::getOutputFileId(qint64 row) const
{
    return idAt(getSubParameterIdList("Output"), row);
}

// Appends an entry and returns its row. The id is one more than that of the last entry: with ids
// 0, 1 and 4 the new one gets id 5 and row 3. Gaps left by removed files are not filled, so
// existing ids keep their meaning.
int CSolver::addOutputFile(bool withScope)
{
    const int row = getOutputFileCount();
    const qint64 id = getOutputFileId(row - 1) + 1;
    // The marker makes the entry exist while its settings are all at their defaults; without it
    // the file would not be counted and its row would lead to no id.
    setParameter(QStringLiteral("Output.%1.Junk").arg(id), QStringLiteral("Junk"), QString());
    // Comes after the marker, because addOutputFileData refuses a row that has no entry yet.
    if (withScope)
        addOutputFileData(row);
    return row;
}

// Removes the entry with its scopes. Ids of the other files stay, but later rows move up by one:
// with ids 0, 1 and 2, removing row 1 makes id 2 the new row 1. A loop that removes by row should
// therefore run from the end. An unknown row is ignored.
void CSolver::removeOutputFile(qint64 row)
{
    const qint64 id = getOutputFileId(row);
    if (id >= 0)
        clearSubParameter(QStringLiteral("Output.%1").arg(id));
}

QString CSolver::getOutputFileName(qint64 row) const
{
    return getParameterString(outputKey(row, "Name"), QStringLiteral("NONAME"));
}

void CSolver::setOutputFileName(qint64 row, const QString& value)
{
    setOutput(row, "Name", value, QString());
}

qint64 CSolver::getOutputFileType(qint64 row) const
{
    return getParameterInt(outputKey(row, "Type"), 0);
}

void CSolver::setOutputFileType(qint64 row, qint64 value)
{
    setOutput(row, "Type", value, qint64(0));
}

bool CSolver::getOutputFileWriteOnNodes(qint64 row) const
{
    return getParameterBool(outputKey(row, "WriteOnNodes"), true);
}

void CSolver::setOutputFileWriteOnNodes(qint64 row, bool value)
{
    setOutput(row, "WriteOnNodes", value, true);
}

qint64 CSolver::getOutputFileWriteEvery(qint64 row) const
{
    return getParameterInt(outputKey(row, "WriteEvery"), 1);
}

void CSolver::setOutputFileWriteEvery(qint64 row, qint64 value)
{
    setOutput(row, "WriteEvery", value, qint64(1));
}

qint64 CSolver::getOutputFileWriteEveryAmount(qint64 row) const
{
    return getParameterInt(outputKey(row, "WriteEveryAmount"), 1);
}

void CSolver::setOutputFileWriteEveryAmount(qint64 row, qint64 value)
{
    setOutput(row, "WriteEveryAmount", value, qint64(1));
}

qint64 CSolver::getOutputFileOverwrite(qint64 row) const
{
    return getParameterInt(outputKey(row, "Overwrite"), 0);
}

void CSolver::setOutputFileOverwrite(qint64 row, qint64 value)
{
    setOutput(row, "Overwrite", value, qint64(0));
}

QStringList CSolver::getOutputFileParameterList(qint64 row) const
{
    return getParameterStringList(outputKey(row, "ParameterList"), QStringList());
}

void CSolver::setOutputFileParameterList(qint64 row, const QStringList& value)
{
    setOutput(row, "ParameterList", value, QStringList());
}

bool CSolver::getOutputFileIsCombined(qint64 row) const
{
    return getParameterBool(outputKey(row, "IsCombined"), true);
}

void CSolver::setOutputFileIsCombined(qint64 row, bool value)
{
    setOutput(row, "IsCombined", value, true);
}

// --- Output scopes -------------------------------------------------------------

int CSolver::getOutputFileDataCount(qint64 row) const
{
    // Gives 0 for a row without a file, because no scopes are stored below the id -1.
    return getSubParameterIdList(QStringLiteral("Output.%1.Data").arg(getOutputFileId(row))).size();
}

qint64 CSolver::getOutputFileDataId(qint64 row, qint64 dataRow) const
{
    return idAt(getSubParameterIdList(QStringLiteral("Output.%1.Data").arg(getOutputFileId(row))), dataRow);
}

int CSolver::addOutputFileData(qint64 row)
{
    // A row without an entry would otherwise create the bogus entry "Output.-1".
    if (getOutputFileId(row) < 0)
        return -1;
    // Uses the same numbering as addOutputFile, but separately for each file, so scope ids are
    // unique only within their file.
    const int dataRow = getOutputFileDataCount(row);
    const qint64 id = getOutputFileDataId(row, dataRow - 1) + 1;
    setParameter(QStringLiteral("Output.%1.Data.%2.Junk").arg(getOutputFileId(row)).arg(id), QStringLiteral("Junk"),
                 QString());
    return dataRow;
}

// Later scope rows of this file move up after a removal, while the file itself remains even when
// its last scope is gone.
void CSolver::removeOutputFileData(qint64 row, qint64 dataRow)
{
    const qint64 id = getOutputFileId(row);
    const qint64 dataId = getOutputFileDataId(row, dataRow);
    if (id >= 0 && dataId >= 0)
        clearSubParameter(QStringLiteral("Output.%1.Data.%2").arg(id).arg(dataId));
}

qint64 CSolver::getOutputFileDataScopeId(qint64 row, qint64 dataRow) const
{
    // Ids from 0 upwards are looked up as items of the simulation by clampData and
    // applyConvertOnValues, which skip negative ones.
    return getParameterInt(outputDataKey(row, dataRow, "ScopeId"), ScopeGlobal);
}

void CSolver::setOutputFileDataScopeId(qint64 row, qint64 dataRow, qint64 value)
{
    setOutputData(row, dataRow, "ScopeId", value, qint64(ScopeGlobal));
}

qint64 CSolver::getOutputFileDataType(qint64 row, qint64 dataRow) const
{
    return getParameterInt(outputDataKey(row, dataRow, "Type"), 0);
}

void CSolver::setOutputFileDataType(qint64 row, qint64 dataRow, qint64 value)
{
    setOutputData(row, dataRow, "Type", value, qint64(0));
}

qint64 CSolver::getOutputFileDataBCType(qint64 row, qint64 dataRow) const
{
    return getParameterInt(outputDataKey(row, dataRow, "BCType"), 0);
}

void CSolver::setOutputFileDataBCType(qint64 row, qint64 dataRow, qint64 value)
{
    setOutputData(row, dataRow, "BCType", value, qint64(0));
}

IVector3D CSolver::getOutputFileDataIJKMin(qint64 row, qint64 dataRow) const
{
    // Indexes count from 1 and both ends belong to the range, so the default minimum and maximum
    // of (1, 1, 1) describe a single point and not an empty range.
    return getParameterIVector3D(outputDataKey(row, dataRow, "IJKMin"), IVector3D(1, 1, 1));
}

void CSolver::setOutputFileDataIJKMin(qint64 row, qint64 dataRow, const IVector3D& value)
{
    setOutputData(row, dataRow, "IJKMin", value, IVector3D(1, 1, 1));
}

IVector3D CSolver::getOutputFileDataIJKMax(qint64 row, qint64 dataRow) const
{
    return getParameterIVector3D(outputDataKey(row, dataRow, "IJKMax"), IVector3D(1, 1, 1));
}

void CSolver::setOutputFileDataIJKMax(qint64 row, qint64 dataRow, const IVector3D& value)
{
    setOutputData(row, dataRow, "IJKMax", value, IVector3D(1, 1, 1));
}

// --- Log files -------------------------------------------------------------------

int CSolver::getLogFileCount() const
{
    return getSubParameterIdList("Log").size();
}

qint64 CSolver::getLogFileId(qint64 row) const
{
    return idAt(getSubParameterIdList("Log"), row);
}

// Numbers entries the way addOutputFile does, including the marker that keeps an otherwise default
// entry alive. A log file has no scope entries; its scopes are a list stored beside its columns.
int CSolver::addLogFile()
{
    const int row = getLogFileCount();
    const qint64 id = getLogFileId(row - 1) + 1;
    setParameter(QStringLiteral("Log.%1.Junk").arg(id), QStringLiteral("Junk"), QString());
    return row;
}

void CSolver::removeLogFile(qint64 row)
{
    const qint64 id = getLogFileId(row);
    if (id >= 0)
        clearSubParameter(QStringLiteral("Log.%1").arg(id));
}

QString CSolver::getLogFileName(qint64 row) const
{
    return getParameterString(logKey(row, "Name"), QString());
}

void CSolver::setLogFileName(qint64 row, const QString& value)
{
    setLog(row, "Name", value, QString());
}

qint64 CSolver::getLogFileWriteEvery(qint64 row) const
{
    return getParameterInt(logKey(row, "WriteEvery"), LogEveryIteration);
}

void CSolver::setLogFileWriteEvery(qint64 row, qint64 value)
{
    setLog(row, "WriteEvery", value, qint64(LogEveryIteration));
}

QStringList CSolver::getLogFileParameterList(qint64 row) const
{
    return getParameterStringList(logKey(row, "ParameterList"), QStringList());
}

void CSolver::setLogFileParameterList(qint64 row, const QStringList& value)
{
    setLog(row, "ParameterList", value, QStringList());
}

QVector<qint64> CSolver::getLogFileScopeIdList(qint64 row) const
{
    // The scope at index k belongs to the column at index k of the parameter list. Code that
    // inserts or removes in one list has to do the same in the other.
    return getParameterIntList(logKey(row, "ScopeIdList"), QVector<long long>());
}

void CSolver::setLogFileScopeIdList(qint64 row, const QVector<qint64>& value)
{
    setLog(row, "ScopeIdList", value, QVector<long long>());
}

void CSolver::itemIdDeleted(qint64 itemId)
{
    itemIdsDeleted({itemId});
}

// Drops whatever refers to the deleted items: whole scope entries in output files, and single
// columns with their scopes in log files. The files themselves stay, even when nothing is left in
// them.
void CSolver::itemIdsDeleted(const QSet<qint64>& itemIds)
{
    if (itemIds.isEmpty())
        return;
    // Scope rows are visited from the last to the first, because removing one shifts those after
    // it; counting upwards would skip the entry that moves into the freed row.
    for (int row = 0; row < getOutputFileCount(); ++row)
        for (int dataRow = getOutputFileDataCount(row) - 1; dataRow >= 0; --dataRow)
            if (itemIds.contains(getOutputFileDataScopeId(row, dataRow)))
                removeOutputFileData(row, dataRow);

    for (int row = 0; row < getLogFileCount(); ++row)
    {
        QVector<qint64> scopes = getLogFileScopeIdList(row);
        QStringList columns = getLogFileParameterList(row);
        // Runs backwards so that the indexes still to be visited stay valid. With scopes {7, 9, 7}
        // and columns {a, b, c}, deleting item 7 removes index 2, then index 0, and leaves {9} and
        // {b}.
        for (int k = scopes.size() - 1; k >= 0; --k)
        {
            if (!itemIds.contains(scopes.at(k)))
                continue;
            scopes.removeAt(k);
            // The two lists are stored separately and may differ in length, so a scope without a
            // column is removed alone.
            if (k < columns.size())
                columns.removeAt(k);
        }
        setLogFileScopeIdList(row, scopes);
        setLogFileParameterList(row, columns);
    }
}

// --- Links to the owning simulation ---------------------------------------------

namespace
{
// The simulation registered under the id, or null.
ISimulation* findSimulation(qint64 id)
{
    // Negative ids mean "not linked" and are answered without asking the manager.
    return id < 0 ? nullptr : SimulationManager()->getSimulation(id);
}
}

bool CSolver::exportInputFile(QTextStream& stream, const QString& directory, const QVector<qint64>& excludedIds,
                              InputFileMode_e mode) const
{
    Q_UNUSED(directory); // no block refers to the file's folder
    // Tested before the exporter is created, so nothing reaches the stream when the solver has no
    // registered simulation.
    if (!findSimulation(getSimulationId()))
        return false;
    return CSolverExporter(*this).write(stream, excludedIds, mode);
}

void CSolver::exportOutputFile(qint64 row, QTextStream& stream, const QVector<qint64>& excludedIds) const
{
    // The lookup result is passed on as it is. With no linked simulation the writer receives null,
    // and this method reports nothing to its caller, unlike exportInputFile.
    CSolverRequestWriter(*this, findSimulation(getSimulationId())).writeOutputFile(row, stream, excludedIds);
}

void CSolver::exportLogFile(qint64 row, QTextStream& stream, const QVector<qint64>& excludedIds) const
{
    CSolverRequestWriter(*this, findSimulation(getSimulationId())).writeLogFile(row, stream, excludedIds);
}

// Fits the stored index ranges to the current grid size of their items. Passing -1 handles the
// scopes of all items; any other id handles only the scopes of that item.
void CSolver::clampData(qint64 itemId)
{
    const ISimulation* simulation = findSimulation(getSimulationId());
    if (!simulation)
        return;
    for (int row = 0; row < getOutputFileCount(); ++row)
        for (int dataRow = getOutputFileDataCount(row) - 1; dataRow >= 0; --dataRow)
        {
            const qint64 scope = getOutputFileDataScopeId(row, dataRow);
            // A negative scope is no single item and so has no grid dimension to compare with.
            if (scope < 0 || (itemId != -1 && itemId != scope))
                continue;
            const CItem* item = simulation->getItem(scope, -1);
            // An item the simulation can't find leaves its range untouched; removing such scopes
            // is the task of itemIdsDeleted.
            if (!item)
                continue;
            const IVector3D one(1, 1, 1);
            const IVector3D dimension = item->getGridDimension();
            // The limits are 1 and the grid dimension, taken for each direction. The last argument
            // repeats the default that the IJK getters use for a range never set.
            clampParameter(outputDataKey(row, dataRow, "IJKMin"), one, dimension, one);
            clampParameter(outputDataKey(row, dataRow, "IJKMax"), one, dimension, one);
        }
}

// Mirrors the index ranges of one item along one direction, as needed when its grid numbering is
// reversed. With 33 points the range 5 to 10 becomes 24 to 29, while 1 to 33 stays the same.
// Applying it twice restores the old range, and the other two directions are not changed.
void CSolver::applyConvertOnValues(qint64 itemId, qint64 direction)
{
    const ISimulation* simulation = findSimulation(getSimulationId());
    // Directions 0, 1 and 2 stand for i, j and k. Others are rejected here because the selection
    // below would treat them as k.
    if (!simulation || direction < 0 || direction > 2)
        return;
    // Returns a reference to the chosen field, so the same helper reads and assigns. It needs a
    // modifiable vector, which is why the dimension is copied into a non-const variable further
    // down.
    const auto component = [direction](IVector3D& v) -> qint64& {
        return direction == 0 ? v.i : direction == 1 ? v.j : v.k;
    };
    for (int row = 0; row < getOutputFileCount(); ++row)
        for (int dataRow = getOutputFileDataCount(row) - 1; dataRow >= 0; --dataRow)
        {
            const qint64 scope = getOutputFileDataScopeId(row, dataRow);
            // The item has to match exactly. Passing -1 changes nothing here, whereas in clampData
            // it selects all items.
            if (scope < 0 || scope != itemId)
                continue;
            const CItem* item = simulation->getItem(scope, -1);
            if (!item)
                continue;
            IVector3D dimension = item->getGridDimension();
            const qint64 n = component(dimension);
            IVector3D first = getOutputFileDataIJKMin(row, dataRow);
            IVector3D last = getOutputFileDataIJKMax(row, dataRow);
            // Saved because the next line overwrites the minimum, while the new maximum still has
            // to be computed from the old one.
            const qint64 oldFirst = component(first);
            // The old maximum gives the new minimum and the old minimum the new maximum. This
            // exchange keeps an ordered range ordered: 10 becomes 33 - 10 + 1 = 24, and 5 becomes
            // 33 - 5 + 1 = 29.
            component(first) = n - component(last) + 1;
            component(last) = n - oldFirst + 1;
            // Both ends are stored only after both were computed, and the row numbers stay valid
            // because no entry is added or removed in this loop.
            setOutputFileDataIJKMin(row, dataRow, first);
            setOutputFileDataIJKMax(row, dataRow, last);
        }
}
