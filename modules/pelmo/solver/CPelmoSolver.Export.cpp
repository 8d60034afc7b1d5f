// The solver sections of the Pelmo input file: gas model, result files, the
// mean-flow and turbulence systems, the solve section, the Krylov options and
// the momentum source, with the request lines of each scope.

#include "modules/pelmo/solver/CPelmoSolver.h"

#include "core/CAtmosphere.h"
#include "framework/CDebugger.h"
#include "framework/IPrompt.h"
#include "framework/ISimulation.h"
#include "modules/common/CSolverInputFile.h"
#include "modules/common/GasComponents.h"
#include "modules/common/OptionLookup.h"
#include "modules/pelmo/solver/PelmoTables.h"

#include <QCoreApplication>
#include <QTextStream>

namespace
{
// Placeholder for a setting without a value. It is tested with ==, which works because 999999 has
// an exact double representation; a value that went through arithmetic or rounding must not be
// tested this way.
constexpr double NotSet = 999999;

QString num(double value)
{
    return CSolverInputFile::number(value);
}

QString text(const QString& value)
{
    return CSolverInputFile::plainText(value);
}

void banner(QTextStream& stream, const char* title)
{
    CSolverInputFile::writeBanner(stream, QString::fromLatin1(title));
}

QString vectorText(const DVector3D& v)
{
    return num(v.x) + ' ' + num(v.y) + ' ' + num(v.z);
}

// A vector is unset only when all three components hold the placeholder; one real component, as in
// (0.25, 999999, 999999), makes it count as set.
bool isSet(const DVector3D& v)
{
    return !(v.x == NotSet && v.y == NotSet && v.z == NotSet);
}

const char* const KrylovLink = "https://petsc.org/release/manualpages/KSP/KSPType/";
const char* const PreconditionerLink = "https://petsc.org/release/manualpages/PC/PCType/";
// Both option lists are printed twice by exportKrylov, for the plain and the sys_trb_ options.
// Each text brings its own newline, so the next option starts on a fresh line.
const char* const KrylovOptions =
    "\t! available options: cg groppcg pipecg pipecgrr pipelcg pipeprcg pipecg2 cgne nash stcg gltr richardson "
    "chebyshev gmres tcqmr fcg pipefcg bcgs ibcgs fbcgs pipebcgs fbcgsr bcgsl cgs tfqmr cr pipecr lsqr preonly qcg "
    "bicg fgmres pipefgmres minres symmlq lgmres lcd gcr pipegcr pgmres dgmres tsirm cgls fetidp\n";
const char* const PreconditionerOptions =
    "\t! available options: none jacobi pbjacobi vpbjacobi bjacobi sor lu shell mg eisenstat ilu icc cholesky asm "
    "gasm ksp composite redundant nn mat fieldsplit galerkin exotic cp lsc redistribute svd gamg kaczmarz telescope "
    "patch hmg hypre pfmg syspfmg tfs bddc lmvm deflation\n";
}

// Free-stream values computed once before anything is written.
struct CPelmoSolver::SAtmosphere
{
    // T, p and rho describe the free stream, T0 and rho0 the air at height zero; the airspeed
    // conversion in exportSolve needs both sets. atmosphere() replaces all of these initial values
    // before it returns.
    double T = 288;
    double T0 = 288.15;
    double p = 101325;
    double R = 287.04;
    double gamma = 1.4;
    double rho = 0;
    double rho0 = 0;
};

CPelmoSolver::SAtmosphere CPelmoSolver::atmosphere() const
{
    const CAtmosphere standard;
    SAtmosphere air;
    // With UseISA the state follows from the offset and the height, and the entered temperature
    // and pressure are ignored. T0 then carries the same offset at height 0; with entered values
    // it is the standard temperature without an offset.
    if (getParameterBool("Flow.UseISA", false))
    {
        const qint64 offset = getParameterInt("Flow.ISA", 0);
        const double height = getParameterDouble("Flow.Height", 0);
        air.T = standard.getTemperature(offset, height);
        air.T0 = standard.getTemperature(offset, 0);
        air.p = standard.getPressure(offset, height);
    }
    else
    {
        air.T = getParameterDouble("Flow.Temperature", 288);
        air.p = getParameterDouble("Flow.Pressure", 101325);
        air.T0 = standard.getTemperature(0, 0);
    }
    // R and gamma fall back to 287.04 and 1.4 when unset. R has to be settled before the
    // densities, which are computed from it. rho0 takes 101325 in both branches, the same
    // reference pressure exportSolve hands to getTAS.
    const double R = getParameterDouble("Flow.R", NotSet);
    const double gamma = getParameterDouble("Flow.Gamma", NotSet);
    air.R = R == NotSet ? 287.04 : R;
    air.gamma = gamma == NotSet ? 1.4 : gamma;
    air.rho = standard.getDensity(air.p, air.T, air.R);
    air.rho0 = standard.getDensity(101325.0, air.T0, air.R);
    return air;
}

// A stored value outside the list falls back to ideal air, so callers can use the result with
// at(). Only the name list is measured, yet the result also indexes the display names, so both
// lists must keep the same length and order.
qint64 CPelmoSolver::equationOfState() const
{
    return storedIndex("Physical.EOS", PelmoEOSIdealAir, getPelmoEOSNameList().size());
}

// Makes every check before the first write, so a false return leaves the stream as it was. The gas
// check runs only when the file names pass, so the user sees one kind of problem at a time. The
// free-stream state is computed once and shared, which keeps the pressure and temperature of the
// gas model and the solve section equal.
bool CPelmoSolver::exportInputFile(QTextStream& stream) const
{
    const ISimulation* simulation = findSimulation();
    if (!simulation)
        return false;
    QString unsafe = findUnsafeFileName();
    if (unsafe.isEmpty())
        unsafe = findUnsetGasValues();
    if (!unsafe.isEmpty())
    {
        Prompt().message(nullptr, PromptCritical, QCoreApplication::translate("Pelmo", "Input Error"), unsafe,
                         PromptButton::Ok);
        return false;
    }
    const SAtmosphere air = atmosphere();
    exportGasModel(stream, air);
    exportResultFileSections(stream);
    exportMeanFlow(stream);
    // The turbulence system exists only for flow regime 2, which is also the fallback for a
    // missing setting. exportMeanFlow, exportSolve and exportKrylov read the same key with the
    // same fallback; changing one alone would make the sections disagree.
    if (getParameterInt("Physical.FlowRegime", 2) == 2)
        exportTurbulence(stream);
    exportSolve(stream, air);
    if (getParameterInt("Numerical.Method", 0) == PelmoMethodKrylov)
        exportKrylov(stream, *simulation);
    exportMomentumSource(stream);
    return true;
}

void CPelmoSolver::exportGasModel(QTextStream& stream, const SAtmosphere& air) const
{
    const qint64 eos = equationOfState();
    banner(stream, "Equation Of State");
    // The name is the display name without spaces, built by the same expression as -eos in
    // exportSolve; change both together. The equilibrium gas writes eos.table as its type instead
    // of its own list entry.
    stream << "--equation.of.state\n"
           << "\t-name " << QString(getPelmoEOSDisplayNameList().at(int(eos))).remove(' ') << "\n"
           << "\t-type " << (eos == PelmoEOSEquilibriumGas ? QStringLiteral("eos.table")
                                                            : getPelmoEOSNameList().at(int(eos)))
           << "\n";
    // The raw parameters are tested here, not air, because air already holds 287.04 and 1.4 for
    // unset values and can no longer tell whether the user entered anything.
    if (getParameterDouble("Flow.R", NotSet) != NotSet)
        stream << "\t-R " << num(air.R) << "\n";
    if (getParameterDouble("Flow.Gamma", NotSet) != NotSet)
        stream << "\t-gamma " << num(air.gamma) << "\n";
    const double length = getParameterDouble("Ref.Length", NotSet);
    if (length != NotSet)
        stream << "\t-ref.length " << num(length) << "\n";
    stream << "\t-ref.p " << num(air.p) << "\n"
           << "\t-ref.T " << num(air.T) << "\n";

    banner(stream, "Molecular");
    // The composition, the transport settings and the table that follow belong to the equilibrium
    // gas alone; other gases end here.
    if (eos != PelmoEOSEquilibriumGas)
        return;

    banner(stream, "Multi Component Gas");
    stream << "--multi.component.gas\n"
           << "\t-name mcg\n";
    exportComposition(stream);
    stream << "\t-thrm "
           << keyword(getThermodynamicsModelValueNameList(), "Equillibrium.ThermodynamicsModel",
                      getThermodynamicsModelValueList().first())
           << "\n"
           << "\t-trns "
           << keyword(getPelmoTransportModelNameList(), "Equillibrium.TransportModel",
                      getPelmoTransportModelValueList().first())
           << "\n";
    const double schmidt = getParameterDouble("Equillibrium.SchmidtValue", NotSet);
    if (schmidt != NotSet)
        stream << "\t-Sc " << num(schmidt) << "\n";
    const double turbulentSchmidt = getParameterDouble("Equillibrium.TurbSchmidtValue", NotSet);
    if (turbulentSchmidt != NotSet)
        stream << "\t-Sc.trb " << num(turbulentSchmidt) << "\n";
    if (!getTransportDatabase().isEmpty())
        stream << "\t-trns.db " << CSolverInputFile::word(getTransportDatabase()) << "\n";
    if (!getThermoDatabase().isEmpty())
        stream << "\t-thrm.db " << CSolverInputFile::word(getThermoDatabase()) << "\n";
    exportTabulation(stream);
}

// Returns the problems as lines of one message, empty when the gas can be written. Gases other
// than the equilibrium gas have nothing to check. exportInputFile relies on this:
// exportComposition and exportTabulation write what they find without checking that it is
// complete.
QString CPelmoSolver::findUnsetGasValues() const
{
    if (equationOfState() != PelmoEOSEquilibriumGas)
        return QString();
    QStringList problems;
    const QStringList& species = getComponentNameList();
    bool component = false;
    // One id that is a position in the species list is enough. Ids outside the list do not count,
    // since exportComposition skips them and would be left with nothing to write.
    for (long long id : getSubParameterIdList("Equillibrium.Active"))
        component = component || isOptionIndex(id, species.size());
    if (!component)
        problems << QCoreApplication::translate("Pelmo", "The equilibrium gas has no components: the components table "
                                                         "of the Multi Component Gas page is empty (add components or "
                                                         "press Set Default).");
    if (getParameterBool("Equillibrium.CreateTable", false))
    {
        // A limit left at its placeholder ("Default") holds no number the table could be made with.
        const struct
        {
            // The suffix completes a stored key, so "Temperture" must keep this spelling, the same
            // one exportTabulation uses; otherwise the lookup finds nothing and reports a filled
            // limit as missing.
            const char* row;
            const char* suffix;
        } rows[] = {{"Pressure Limits", "Pressure"}, {"Temperature Limits", "Temperture"}};
        const struct
        {
            const char* column;
            const char* key;
        } columns[] = {{"Min", "Min%1"}, {"Max", "Max%1"}, {"Number of Points", "NumberOfPoints%1"}};
        QStringList unset;
        for (const auto& row : rows)
            for (const auto& column : columns)
            {
                // For the pressure row and the Min column, "Min%1" becomes "MinPressure" and the
                // key "Equillibrium.MinPressure".
                const QString key =
                    QStringLiteral("Equillibrium.") + QString::fromLatin1(column.key).arg(QLatin1String(row.suffix));
                const double value = getParameterDouble(key, 0);
                // A missing key reads as 0, so 0 and the placeholder both count as unset. An
                // entered limit of exactly 0 is therefore refused as well.
                if (value == 0 || value == NotSet)
                    unset << QStringLiteral("%1 %2").arg(QLatin1String(row.row), QLatin1String(column.column));
            }
        if (!unset.isEmpty())
            problems << QCoreApplication::translate("Pelmo", "The table to create (Create Table on the Multi Component "
                                                             "Gas page) has no value for %1.")
                            .arg(unset.join(QStringLiteral(", ")));
    }
    return problems.join(QLatin1Char('\n'));
}

// Writes one line of the form "-composition molar A=0.8, B=0.2 composition.end"; the word molar is
// left out when the Molar setting is off. At least one valid component is required, because the
// option name is written together with the first item; findUnsetGasValues makes sure of that
// beforehand.
void CPelmoSolver::exportComposition(QTextStream& stream) const
{
    const QStringList& species = getComponentNameList();
    const QString molar = getParameterBool("Equillibrium.Molar", false) ? QStringLiteral("molar") : QString();
    bool first = true;
    for (long long id : getSubParameterIdList("Equillibrium.Active"))
    {
        // Guards the at() below: an id outside the list is logged and skipped instead of ending
        // the export.
        if (!isOptionIndex(id, species.size()))
        {
            Debugger()->Debug(QStringLiteral("Equillibrium.Active: component %1 is not in the species list").arg(id));
            continue;
        }
        const QString item = text(species.at(int(id))) + '=' + num(getComponentFraction(id));
        if (first)
            stream << "\t-composition " << molar << ' ' << item;
        else
            stream << ", " << item;
        // Cleared only after an item is written, so a skipped id at the front does not cost the
        // line its "-composition" start or put a comma before the first item.
        first = false;
    }
    stream << " composition.end\n";
}

// Either has a table created or has an existing one read. The path goes under -key in both cases
// and is left out when empty; the limits and point counts are written only for a table to create.
void CPelmoSolver::exportTabulation(QTextStream& stream) const
{
    const bool create = getParameterBool("Equillibrium.CreateTable", false);
    banner(stream, "Tabulate");
    stream << "--tabulate\n"
           << "\t-name table\n"
           << "\t-type " << (create ? "create" : "read.pelmo") << "\n";
    if (!getTablePath().isEmpty())
        stream << "\t-key " << CSolverInputFile::word(getTablePath()) << "\n";
    stream << "\t-distribution "
           << keyword(getDistributionTypeNameList(), "Equillibrium.DistributionType",
                      getDistributionTypeValueList().first())
           << "\n";
    if (!create)
        return;
    // Writes one axis of the table from three keys sharing a suffix. The fallback of 0 is not
    // expected in the file, since findUnsetGasValues has already refused a zero or missing value
    // for a table to create.
    const auto range = [this, &stream](const char* name, const char* suffix) {
        stream << "\t< -name " << name << " -n "
               << num(getParameterDouble(QStringLiteral("Equillibrium.NumberOfPoints%1").arg(suffix), 0)) << " -min "
               << num(getParameterDouble(QStringLiteral("Equillibrium.Min%1").arg(suffix), 0)) << " -max "
               << num(getParameterDouble(QStringLiteral("Equillibrium.Max%1").arg(suffix), 0)) << " > \n";
    };
    stream << "\t-pT.chemistry\n";
    range("p", "Pressure");
    range("T", "Temperture");
}

// The mean-flow, turbulence and solve writers call this as their last step, so the request lines
// of a scope land below the options of its own section.
void CPelmoSolver::exportScopeDataToInputFile(const IVector3D& scope, QTextStream& stream) const
{
    exportRequestLines(scope, stream, false);
}

// Builds "initial steps method final" for -time.step. Presets other than 3 start at 1 for the mean
// flow and 5 for turbulence and grow over 200 steps; they differ only in the final value. Preset
// 1, the fallback, ends at 100 for the mean flow and at 500 for turbulence; an unknown preset is
// treated like 2 and ends at 200 or 1000.
QString CPelmoSolver::cflSchedule(bool turbulence) const
{
    const qint64 preset = getParameterInt("CFL.Preset", 1);
    const QStringList growth = getPelmoGrowthMethodNameList();
    double initial = turbulence ? 5 : 1;
    qint64 steps = 200;
    QString method = growth.at(1);
    double final = 0;
    switch (preset)
    {
    case 0:
        final = turbulence ? 250 : 50;
        break;
    case 1:
        final = turbulence ? 500 : 100;
        break;
    // Preset 3 takes all four values from the settings. The prefix selects the set, so the
    // turbulence start is read from "CFL.TurbInitialCFL" and the mean-flow start from
    // "CFL.MFInitialCFL".
    case 3:
    {
        const QString prefix = turbulence ? QStringLiteral("CFL.Turb") : QStringLiteral("CFL.MF");
        initial = getParameterDouble(prefix + "InitialCFL", turbulence ? 5 : 1);
        steps = getParameterInt(prefix + "GrowthSteps", 200);
        method = keyword(growth, prefix + "GrowthMethod", 1);
        final = getParameterDouble(prefix + "FinalCFL", turbulence ? 400 : 100);
        break;
    }
    default:
        final = turbulence ? 1000 : 200;
        break;
    }
    return QStringLiteral("%1 %2 %3 %4").arg(num(initial)).arg(steps).arg(method, num(final));
}

QString CPelmoSolver::cellGradient() const
{
    // The stored default is written as Green-Gauss over nodes.
    const QStringList list = getPelmoCellGradientEstimationNameList();
    // Position 0 is replaced by 2; other positions stand for themselves. A stored value outside
    // the list is read as 0 and so ends at 2 as well. The list must keep at least three entries in
    // this order.
    const qint64 value = storedIndex("Numerical.CellGradientEstimation", 0, list.size());
    return list.at(int(value == 0 ? 2 : value));
}

QString CPelmoSolver::faceGradient() const
{
    // The stored default is written as the diamond scheme.
    const QStringList list = getPelmoFaceGradientEstimationNameList();
    // Works like cellGradient, with position 3 in place of 0: a stored 1 stays 1, while 0 or a
    // value outside the list gives 3.
    const qint64 value = storedIndex("Numerical.FaceGradientEstimation", 0, list.size());
    return list.at(int(value == 0 ? 3 : value));
}

void CPelmoSolver::exportMeanFlow(QTextStream& stream) const
{
    const qint64 regime = getParameterInt("Physical.FlowRegime", 2);
    const bool sst = getParameterInt("Turb.Model", 0) == 1;
    // The turbulence model matters only once regimes 0 and 1 are ruled out. The suffix joins the
    // gas prefix in -type: ideal air in regime 2 with model 1 gives "ideal.gas.mf.sst", and
    // another gas in regime 0 gives "eqb.inviscid".
    const QString flow = regime == 0 ? QStringLiteral("inviscid")
                         : regime == 1 ? QStringLiteral("viscous")
                         : sst         ? QStringLiteral("sst")
                                       : QStringLiteral("tnt");
    const QStringList limiters = getPelmoLimiterNameList();
    const qint64 limiter = storedIndex("Numerical.Limiter", 0, limiters.size());
    const QString limiterName = limiters.at(int(limiter));
    const qint64 parameter = getParameterInt("Numerical.LimiterParameter", NotSetNumber);
    const double relax = getParameterDouble("Numerical.Relaxation", -1);
    const double converge = getParameterDouble("Steps.ResConverge", 6);

    banner(stream, "MF System");
    stream << "--system\n"
           << "\t-name meanflow\n"
           << "\t-type " << (equationOfState() == PelmoEOSIdealAir ? "ideal.gas.mf" : "eqb") << '.' << flow << "\n"
           << "\t-time.step " << cflSchedule(false) << "\n"
           << "\t-cell.gradient " << cellGradient() << "\n"
           << "\t-face.gradient " << faceGradient() << "\n";
    // Limiters belong to second order, which is also the fallback; exportSolve writes
    // -spatial.order 1 for a stored 0. Limiter positions 0 and 2 take their constant as mlp.k, the
    // others as venka.k, so reordering the limiter table would change the option name. An unset
    // constant becomes 5 here but 0.5 for turbulence.
    if (getParameterInt("Numerical.SpatialOrder", 1) == 1)
        stream << "\t-limiter " << limiterName << "\n"
               << "\t-" << (limiter == 0 || limiter == 2 ? "mlp.k" : "venka.k") << ' '
               << (parameter == NotSetNumber ? qint64(5) : parameter) << "\n";
    // Negative means unset and gives 0.6; a stored 0 is written as 0.
    stream << "\t-relax " << num(relax < 0 ? 0.6 : relax) << "\n";
    // The minus sign is part of the text, so the setting is kept positive: the fallback 6 asks for
    // -6. The placeholder leaves the line out.
    if (converge != NotSet)
        stream << "\t-iteration.convergence -" << num(converge) << "\n";
    exportScopeDataToInputFile(IVector3D(PelmoScopeMeanFlow, PelmoAnyScope, PelmoAnyScope), stream);
}

void CPelmoSolver::exportTurbulence(QTextStream& stream) const
{
    const QStringList limiters = getPelmoLimiterNameList();
    // Turbulence follows the limiter chosen for the mean flow only when its own order is 2. In
    // other cases it gets the first-order entry, even if the mean flow runs at second order.
    const qint64 limiter = getParameterInt("Turb.Order", 0) == 2 ? storedIndex("Numerical.Limiter", 0, limiters.size())
                                                                 : qint64(PelmoLimiterFirst);
    const qint64 parameter = getParameterInt("Numerical.LimiterParameter", NotSetNumber);
    const double relax = getParameterDouble("Numerical.Relaxation", -1);
    const double converge = getParameterDouble("Steps.ResConverge", 6);

    banner(stream, "Turbulence System");
    stream << "--system\n"
           << "\t-name trb\n"
           << "\t-type turbulent.kw." << (getParameterInt("Turb.Model", 0) == 1 ? "sst" : "tnt") << "\n"
           << "\t-time.step " << cflSchedule(true) << "\n"
           << "\t-cell.gradient " << cellGradient() << "\n"
           << "\t-face.gradient " << faceGradient() << "\n";
    if (getParameterInt("Numerical.SpatialOrder", 1) == 1)
    {
        stream << "\t-limiter " << limiters.at(int(limiter)) << "\n";
        // The first-order entry takes no constant. For the others the stored constant is an
        // integer while the fallback is 0.5, so both are turned into text before the choice
        // between them.
        if (limiter != PelmoLimiterFirst)
            stream << "\t-" << (limiter == 0 || limiter == 2 ? "mlp.k" : "venka.k") << ' '
                   << (parameter == NotSetNumber ? QStringLiteral("0.5") : QString::number(parameter)) << "\n";
    }
    stream << "\t-relax " << num(relax < 0 ? 0.6 : relax) << "\n";
    if (converge != NotSet)
        stream << "\t-iteration.convergence -" << num(converge) << "\n";
    exportScopeDataToInputFile(IVector3D(PelmoScopeTurbulence, PelmoAnyScope, PelmoAnyScope), stream);
}

// Writes the run itself: free stream, references, time marching, fluxes, step counts and the save
// path. Optional references are left out while they hold the placeholder; most other settings are
// written with their fallback, so the file does not depend on the solver's own defaults for them.
void CPelmoSolver::exportSolve(QTextStream& stream, const SAtmosphere& air) const
{
    const qint64 eos = equationOfState();
    const bool turbulent = getParameterInt("Physical.FlowRegime", 2) == 2;
    banner(stream, "Solve");
    stream << "--solve\n"
           << "\t-eos " << QString(getPelmoEOSDisplayNameList().at(int(eos))).remove(' ') << "\n"
           << "\t-T " << num(air.T) << "\n"
           << "\t-p " << num(air.p) << "\n";

    // Selects how the speed was entered: 0 as Mach number, 1 as velocity, 2 as an airspeed still
    // to be converted, 3 as components. The angles go with 0 to 2 only, because u, v and w already
    // contain the direction. A value outside 0 to 3 writes no speed at all.
    const qint64 entry = getParameterInt("Flow.Entry", 0);
    const double alpha = getParameterDouble("Flow.Alpha", 0);
    const double beta = getParameterDouble("Flow.Beta", 0);
    if (entry == 0)
        stream << "\t-Mach " << num(getParameterDouble("Flow.Mach", 0.4)) << "\n";
    if (entry == 1 || entry == 2)
    {
        double velocity = getParameterDouble("Flow.Velocity", 0);
        // The conversion needs the local and the height-zero state together. 101325 must stay the
        // pressure rho0 was computed with in atmosphere(), or the reference density and pressure
        // would not match.
        if (entry == 2)
            velocity = CAtmosphere().getTAS(velocity, air.gamma, air.R, air.p, 101325.0, air.T, air.T0, air.rho,
                                            air.rho0);
        stream << "\t-velocity.magnitude " << num(velocity) << "\n";
    }
    if (entry >= 0 && entry <= 2)
        stream << "\t-alpha " << num(alpha) << "\n"
               << "\t-beta " << num(beta) << "\n";
    if (entry == 3)
        stream << "\t-u " << num(getParameterDouble("Flow.U", 0)) << "\n"
               << "\t-v " << num(getParameterDouble("Flow.V", 0)) << "\n"
               << "\t-w " << num(getParameterDouble("Flow.W", 0)) << "\n";

    if (turbulent)
    {
        // The setting counts thousandths: 5 is written as 0.005. A negative value means unset and
        // counts as 1, giving 0.001.
        const qint64 intensity = getParameterInt("Turb.Intensity", -1);
        const double ratio = getParameterDouble("Turb.ViscosityRatio", NotSet);
        stream << "\t-trb.intensity " << num((intensity < 0 ? 1 : intensity) * 0.001) << "\n"
               << "\t-trb.mt " << num(ratio == NotSet ? 0.01 : ratio) << "\n";
    }
    const double velocity = getParameterDouble("Ref.Velocity", NotSet);
    if (velocity != NotSet)
    {
        stream << "\t-reference.velocity " << num(velocity) << "\n";
        if (turbulent)
            stream << "\t-reference.velocity.trb " << num(velocity) << "\n";
    }
    const double length = getParameterDouble("Ref.Length", NotSet);
    if (length != NotSet)
        stream << "\t-reference.longitudinal " << num(length) << "\n";
    const double area = getParameterDouble("Ref.Area", NotSet);
    if (area != NotSet)
        stream << "\t-reference.area " << num(area) << "\n";
    if (isSet(getMomentLength()))
        stream << "\t-reference.len " << vectorText(getMomentLength()) << "\n";
    if (isSet(getMomentPoint()))
        stream << "\t-reference.point " << vectorText(getMomentPoint()) << "\n";

    const QStringList methods = getPelmoMethodNameList();
    const qint64 method = storedIndex("Numerical.Method", 0, methods.size());
    if (method == PelmoMethodExplicit)
    {
        const QStringList stages = getPelmoExplicitMultistageNameList();
        const qint64 stage = getParameterInt("Numerical.ExplicitMultiStage", -1);
        // -1 (not set) writes no line, and so does a stored value outside the list.
        if (stage != -1 && storedIndex("Numerical.ExplicitMultiStage", -1, stages.size()) != -1)
            stream << "\t-time.march explicit." << stages.at(int(stage)) << "\n";
    }
    else
    {
        // No separator is added between "implicit", the multistage text and the method name, so
        // any dots have to come from the table entries themselves.
        stream << "\t-time.march implicit" << keyword(getPelmoImplicitMultistageNameList(), "Numerical.ImplicitMultiStage", 0)
               << methods.at(int(method)) << "\n";
    }

    // Flux and Jacobian: positions in the variant of the equation of state; the
    // ideal-air default becomes HLLC.ROE, or its low-Mach form.
    const bool ideal = eos == PelmoEOSIdealAir;
    const bool lowMach = getParameterBool("Physical.IsLowMach", false);
    // Resolves a stored position to a name. Only position 0 with ideal air is redirected: to 1
    // normally, or to the low-Mach position, which is 2 for the flux and 3 for the Jacobian
    // because the two lists are ordered differently. Another gas keeps its own entry 0, and an
    // explicit choice such as 2 is never changed by the low-Mach setting.
    const auto convection = [&](const QStringList& list, const char* key, int lowMachPosition) {
        qint64 position = storedIndex(key, 0, list.size());
        if (position == 0 && ideal)
            position = lowMach ? lowMachPosition : 1;
        return list.at(int(position));
    };
    stream << "\t-convection.flux " << convection(getPelmoConvectionFluxNameList(ideal), "Numerical.ConvectionFlux", 2)
           << "\n"
           << "\t-convection.jacobian "
           << convection(getPelmoConvectionJacobianNameList(ideal), "Numerical.ConvectionJacobian", 3) << "\n"
           << "\t-spatial.order " << (getParameterInt("Numerical.SpatialOrder", 1) == 0 ? "1" : "2") << "\n";

    const qint64 marching = getParameterInt("Numerical.TimeMarching", 0);
    const qint64 iterations = getParameterInt("Steps.IterationCount", 1000);
    const qint64 stepCount = getParameterInt("Steps.StepCount", 1000);
    const double timeStep = getParameterDouble("Steps.TimeStep", 0.1);
    // Marching 0 writes the iteration count alone, 1 adds the number and size of the time steps,
    // and 2 writes the steps without an iteration count.
    if (marching == 0 || marching == 1)
        stream << "\t-iterations " << iterations << "\n";
    if (marching == 1)
        stream << "\t-dual.time " << stepCount << ' ' << num(timeStep) << "\n";
    if (marching == 2)
        stream << "\t-time.accurate.explicit " << stepCount << ' ' << num(timeStep) << "\n"
               << "\t-time.march " << stepCount << " \n";
    // The stored number is doubled: 3 gives 6 sweeps. With 0, PGS still gets 10, while the other
    // methods write no line.
    const qint64 sweeps = getParameterInt("Numerical.Sweeps", 0);
    const qint64 sweepCount = method == PelmoMethodPGS && sweeps == 0 ? 10 : 2 * sweeps;
    if (sweepCount > 0)
        stream << "\t-sweeps " << sweepCount << "\n";
    stream << "\t-save " << getParameterInt("Steps.SaveCheckPointEvery", 200) << "\n";
    const qint64 preset = getParameterInt("CFL.Preset", 1);
    // The stored reduction is used only with preset 3. Preset 0 has a fixed 6 and the remaining
    // presets 4, even if a value from an earlier preset 3 is still stored.
    stream << "\t-time.step.reduction "
           << (preset == 3 ? getParameterInt("CFL.TimeStepReduction", 4) : preset == 0 ? qint64(6) : qint64(4))
           << "\n";
    const QStringList distances = getPelmoWallDistanceEstimationNameList();
    const qint64 distance = storedIndex("Numerical.WallDistanceEstimation", 0, distances.size());
    // Position 0, also the result for a stored value outside the list, writes no line and leaves
    // the choice to the solver.
    if (distance != 0)
        stream << "\t-wall.distance " << distances.at(int(distance)) << "\n";
    const QString save = getSaveDirectory();
    stream << "\t-save.path " << (save.isEmpty() ? QStringLiteral("./save/") : CSolverInputFile::word(save)) << "\n";
    exportScopeDataToInputFile(IVector3D(PelmoScopeSolve, PelmoAnyScope, PelmoAnyScope), stream);
}

void CPelmoSolver::exportKrylov(QTextStream& stream, const ISimulation& simulation) const
{
    // The balance is a setting of the simulation, not of this pack, which is why the simulation is
    // passed in. It trades memory for convergence: 0 gives restart 20 and fill level 0, 1 gives 30
    // and 1, any other value 100 and 2. The turbulence options below use the same two numbers.
    const qint64 balance = simulation.getParameterInt("Run.PerformanceBalance", 1);
    const qint64 restart = balance == 0 ? 20 : balance == 1 ? 30 : 100;
    const qint64 levels = balance == 0 ? 0 : balance == 1 ? 1 : 2;
    banner(stream, "Krylov");
    stream << "--petsc\n"
           << "\t!ksp_view                       ! activate to view internal krylov solver iterations\n"
           << "\t!ksp_monitor_true_residual      ! activate to monitor true (unpreconditioned) residual\n"
           << "\t-ksp_norm_type unpreconditioned ! select type of norm used to determine convergence of krylov "
              "solver <none,preconditioned,unpreconditioned,natural>\n"
           << "\t-ksp_max_it 100\t\t\t! maximum number of krylov solver iterations\n"
           << "\t-ksp_rtol 2e-2\t\t\t! relative tolerance threshold for convergence (reduction in orders of "
              "magnitude)\n"
           << "\t-ksp_atol 1e-30\t\t\t! absolute tolerance threshold for convergence (absolute size of residual, use "
              "when residuals approach machine accuracy)\n"
           << "\t-ksp_type fgmres\t\t! select krylov solver (" << KrylovLink << ")\n"
           << KrylovOptions
           << "\t-ksp_gmres_restart " << restart
           << "\t\t! select gmres restart length (increase to improve convergence on account of memory and cpu "
              "time, default: 30)\n"
           << "\t-pc_type asm \t\t\t! select preconditioner (" << PreconditionerLink << ")\n"
           << PreconditionerOptions
           << "\t-sub_pc_type ilu\t\t! select method used to invert the sub-domains created by the additive "
              "schwartz preconditioner\n"
           << "\t-sub_pc_factor_levels " << levels << " \t! ILU (1)\n"
           << "\t-sub_pc_factor_fill " << levels << "\n"
           << "\t-sub_ksp_type preonly\t\t! disable krylov solver in computing inverse of asm sub-domains\n";
    // The sys_trb_ options address the turbulence system, which exportInputFile writes only for
    // regime 2. They repeat the set above with a tighter relative tolerance, 1e-3 instead of 2e-2.
    if (getParameterInt("Physical.FlowRegime", 2) != 2)
        return;
    stream << "\t!sys_trb_ksp_view                       ! activate to view internal krylov solver iterations\n"
           << "\t!sys_trb_ksp_monitor_true_residual      ! activate to monitor true (unpreconditioned) residual\n"
           << "\t-sys_trb_ksp_norm_type unpreconditioned ! select type of norm used to determine convergence of "
              "krylov solver <none,preconditioned,unpreconditioned,natural>\n"
           << "\t-sys_trb_ksp_max_it 100                  ! maximum number of krylov solver iterations\n"
           << "\t-sys_trb_ksp_rtol 1e-3                  ! relative tolerance threshold for convergence "
              "(reduction in orders of magnitude)\n"
           << "\t-sys_trb_ksp_atol 1e-30                 ! absolute tolerance threshold for convergence (absolute "
              "size of residual, use when residuals approach machine accuracy)\n"
           << "\t-sys_trb_ksp_type fgmres                ! select krylov solver (" << KrylovLink << ")\n"
           << KrylovOptions
           << "\t-sys_trb_ksp_gmres_restart " << restart
           << "           ! select gmres restart length (increase to improve convergence on account of memory and "
              "cpu time, default: 30)\n"
           << "\t-sys_trb_pc_type asm                    ! select preconditioner (" << PreconditionerLink << ")\n"
           << PreconditionerOptions
           << "\t-sys_trb_sub_pc_type ilu                ! select method used to invert the sub-domains created by "
              "the additive schwartz preconditioner\n"
           << "\t-sys_trb_sub_pc_factor_levels " << levels << "         ! ILU (2)\n"
           << "\t-sys_trb_sub_pc_factor_fill " << levels << "\n"
           << "\t-sys_trb_sub_ksp_type preonly           ! disable krylov solver in computing inverse of asm "
              "sub-domains\n";
}

void CPelmoSolver::exportMomentumSource(QTextStream& stream) const
{
    const double x = getParameterDouble("Physical.ExternalAccelerationX", -1);
    const double y = getParameterDouble("Physical.ExternalAccelerationY", -1);
    const double z = getParameterDouble("Physical.ExternalAccelerationZ", -1);
    // The three components share one line, so a single one at the placeholder drops the whole
    // source.
    if (x == NotSet || y == NotSet || z == NotSet)
        return;
    stream << "\n\n-source.mom " << num(x) << ' ' << num(y) << ' ' << num(z);
}
