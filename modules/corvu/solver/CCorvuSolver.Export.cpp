// The solver sections of the Corvu input file: equation of state, result
// files, the four systems of the ablation model, the solve section and the
// Krylov options, with the request lines of each scope.

#include "modules/corvu/solver/CCorvuSolver.h"

#include "core/CAtmosphere.h"
#include "framework/IPrompt.h"
#include "modules/common/CSolverInputFile.h"
#include "modules/common/OptionLookup.h"
#include "modules/corvu/solver/CorvuTables.h"

#include <QCoreApplication>
#include <QTextStream>

namespace
{
// Marks a setting that has no value. It is passed as the default on reading, so a missing key and
// a stored 999999 look the same. The number is a whole one that a double holds exactly, so
// comparing with == and != is reliable.
constexpr double NotSet = 999999;

QString num(double value)
{
    return CSolverInputFile::number(value);
}

QString text(const QString& value)
{
    return CSolverInputFile::plainText(value);
}

bool isSet(const DVector3D& v)
{
    // One component that differs is enough to count as set: (0, 999999, 999999) is set and is
    // written with all three numbers, while only three times 999999 counts as not given.
    return !(v.x == NotSet && v.y == NotSet && v.z == NotSet);
}

// The four linear systems in the order of the Krylov section.
struct SSystem
{
    // The key is the settings prefix, to which exportKrylov appends ".KspTyp", ".PcType", ".Rtol"
    // and ".MaxIter". The option is the prefix of the written PETSc options. The flag marks the
    // system that gets its absolute tolerance line in non-ablation cases too.
    const char* key;
    const char* option;
    bool always;
};
const SSystem Systems[] = {{"Numerical.Ablation_decomposition", "sys_ablation_decomposition", false},
                           {"Numerical.Ablation_energy_eq", "sys_ablation_energy_eq", true},
                           {"Numerical.Ablation_gas_typeI", "sys_ablation_gas_typeI", false},
                           {"Numerical.Ablation_grid_movement", "sys_ablation_grid_movement", false}};
}

void CCorvuSolver::exportScopeDataToInputFile(const IVector3D& scope, QTextStream& stream) const
{
    exportRequestLines(scope, stream, true);
}

bool CCorvuSolver::isAblation() const
{
    // Only the stored value 1 means ablation; a pack without the key reads as 0 and gets the
    // energy equation as its sole system.
    return getParameterInt("Physical.SimulationType", 0) == 1;
}

qint64 CCorvuSolver::method() const
{
    // The size of the name list is the bound, so exportSolve can index that list with the result
    // without a check of its own.
    return storedIndex("Numerical.Method", 0, getCorvuMethodNameList().size());
}

void CCorvuSolver::writeReal(QTextStream& stream, const char* option, const QString& key) const
{
    // Zero is an ordinary value here and is written; only 999999 or a missing key leaves the line
    // out.
    const double value = getParameterDouble(key, NotSet);
    if (value != NotSet)
        stream << "\t-" << option << ' ' << num(value) << "\n";
}

void CCorvuSolver::writeText(QTextStream& stream, const char* option, const QString& key) const
{
    const QString value = getParameterString(key, QString());
    if (!value.isEmpty())
        stream << "\t-" << option << ' ' << CSolverInputFile::word(value) << "\n";
}

bool CCorvuSolver::exportInputFile(QTextStream& stream) const
{
    if (!findSimulation())
        return false;
    // Both refusals come before the first write, so a failed export leaves the stream as it was.
    // Any new check that can fail belongs above the first banner.
    const QString unsafe = findUnsafeFileName();
    if (!unsafe.isEmpty())
    {
        Prompt().message(nullptr, PromptCritical, QCoreApplication::translate("Corvu", "Input Error"), unsafe,
                         PromptButton::Ok);
        return false;
    }
    const CAtmosphere standard;
    double temperature = getParameterDouble("Flow.Temperature", 288.0);
    double pressure = getParameterDouble("Flow.Pressure", 101325.0);
    // With the switch on, the stored temperature and pressure are ignored and both are computed
    // from the same offset and height, so they stay consistent. The results go to exportSolve as
    // arguments because the pack itself is not changed by an export.
    if (getParameterBool("Flow.UseISA", false))
    {
        const qint64 offset = getParameterInt("Flow.ISA", 0);
        const double height = getParameterDouble("Flow.Height", 0);
        temperature = standard.getTemperature(offset, height);
        pressure = standard.getPressure(offset, height);
    }

    // The index is limited to the keyword list but also used on the display list, so both lists
    // need the same length. The display name without its spaces becomes the -name here and the
    // -eos in exportSolve; the two expressions must stay alike, and changing the display text
    // changes the input file.
    const qint64 eos = storedIndex("Physical.EOS", 0, getCorvuEOSNameList().size());
    CSolverInputFile::writeBanner(stream, QStringLiteral("Equation Of State"));
    stream << "--equation.of.state\n"
           << "\t-name " << QString(getCorvuEOSDisplayNameList().at(int(eos))).remove(' ') << "\n"
           << "\t-type " << getCorvuEOSNameList().at(int(eos)) << "\n";
    exportResultFileSections(stream);
    exportSystems(stream);
    exportSolve(stream, temperature, pressure);
    // Method 0 is the ".petsc" one, the only method whose linear solver options are written.
    if (method() == 0)
        exportKrylov(stream);
    return true;
}

void CCorvuSolver::exportRelaxation(QTextStream& stream, bool relax) const
{
    if (relax)
        writeReal(stream, "relax", "Numerical.Relaxation");
    // The default is 6, so the line appears even when the user never set it; only a stored 999999
    // drops it. The minus sign is added here: a stored 6 goes out as -6.
    const double converge = getParameterDouble("Steps.ResConverge", 6.0);
    if (converge != NotSet)
        stream << "\t-iteration.convergence -" << num(converge) << "\n";
}

void CCorvuSolver::exportSystems(QTextStream& stream) const
{
    const qint64 any = AnyScope;
    const QString title = QStringLiteral("Ablation System");

    CSolverInputFile::writeBanner(stream, title, 11);
    stream << "--system\n"
           << "\t-name energy.eq\n"
           << "\t-type ablation.energy.eq\n";
    exportScopeDataToInputFile(IVector3D(CorvuScopeAblationEnergyEq, any, any), stream);
    // These three are read as integers, so they cannot go through writeReal; each is left out when
    // it equals the integer not-set mark.
    for (const auto& option : {std::make_pair("kappa", "HeatTransfer.Kappa"), std::make_pair("rcp", "HeatTransfer.Rcp"),
                               std::make_pair("vol.source", "HeatTransfer.VolSource")})
    {
        const qint64 value = getParameterInt(option.second, NotSetNumber);
        if (value != NotSetNumber)
            stream << "\t-" << option.first << ' ' << value << "\n";
    }
    writeText(stream, "Btable", "Ablation.BTable");
    exportRelaxation(stream, true);
    // The energy equation above is solved in every case. The systems that follow belong to the
    // ablation model and end the function early for other simulation types.
    if (!isAblation())
        return;

    CSolverInputFile::writeBanner(stream, title, 19);
    stream << "--system\n"
           << "\t-name composition\n"
           << "\t-type ablation.decomposition\n";
    exportComponents(stream);
    exportScopeDataToInputFile(IVector3D(CorvuScopeAblationDecomposition, any, any), stream);
    writeText(stream, "virgin", "Ablation.VirginTable");
    writeText(stream, "char", "Ablation.CharTable");
    exportRelaxation(stream, true);
    writeReal(stream, "perm.v", "HeatTransfer.PermV");
    writeReal(stream, "perm.c", "HeatTransfer.PermC");

    CSolverInputFile::writeBanner(stream, title, 19);
    stream << "--system\n"
           << "\t-name gas.eq\n"
           << "\t-type ablation.gas\n";
    exportScopeDataToInputFile(IVector3D(CorvuScopeAblationGas, any, any), stream);
    writeText(stream, "gas", "Ablation.GasTable");
    exportRelaxation(stream, true);

    // Same key and same default as in exportSolve: the grid movement system is missing exactly
    // when "-no.recession" is written there. Change both conditions together.
    if (!getParameterBool("Physical.SurfaceRecession", true))
        return;
    CSolverInputFile::writeBanner(stream, title, 19);
    stream << "--system\n"
           << "\t-name grid.movement\n"
           << "\t-type ablation.grid.movement\n";
    exportScopeDataToInputFile(IVector3D(CorvuScopeAblationGridMovement, any, any), stream);
    // Grid movement gets the convergence line but no relaxation factor.
    exportRelaxation(stream, false);
}

void CCorvuSolver::exportComponents(QTextStream& stream) const
{
    // The position of a text decides its name, so empty texts are skipped without shifting the
    // others: the list "1", "", "3" gives "rv 1 A 3" between "-component" and "component.end".
    static const char* const names[7] = {"rv", "rc", "A", "T", "psi", "T.react", "gamma"};
    for (const QStringList& texts : getAblationFileParameterLists())
    {
        if (texts.isEmpty())
            continue;
        // A list of fewer than seven texts gives the values it has.
        stream << "\t-component ";
        for (int i = 0; i < 7 && i < texts.size(); ++i)
            if (!texts.at(i).isEmpty())
                stream << names[i] << ' ' << text(texts.at(i)) << ' ';
        stream << "component.end\n";
    }
}

void CCorvuSolver::exportSolve(QTextStream& stream, double temperature, double pressure) const
{
    const qint64 eos = storedIndex("Physical.EOS", 0, getCorvuEOSNameList().size());
    CSolverInputFile::writeBanner(stream, QStringLiteral("Solve"));
    stream << "--solve\n"
           << "\t-eos " << QString(getCorvuEOSDisplayNameList().at(int(eos))).remove(' ') << "\n"
           << "\t-Ts " << num(temperature) << "\n"
           << "\t-Pg " << num(pressure) << "\n";
    writeReal(stream, "reference.velocity", "Ref.Velocity");
    writeReal(stream, "reference.longitudinal", "Ref.Length");
    writeReal(stream, "reference.area", "Ref.Area");
    if (isSet(getMomentLength()))
        stream << "\t-reference.len " << getMomentLength().toString(" ") << "\n";
    if (isSet(getMomentPoint()))
        stream << "\t-reference.point " << getMomentPoint().toString(" ") << "\n";
    // The keywords begin with a dot and are joined to the word before them: 0 gives
    // "implicit.petsc" and 1 gives "explicit.euler".
    const qint64 methodValue = method();
    stream << "\t-time.march " << (methodValue == 1 ? "explicit" : "implicit")
           << getCorvuMethodNameList().at(int(methodValue)) << "\n";
    // Steady cases (0) write only the iteration count. Unsteady ones (1) write it too, followed by
    // the step count and the time step on one line. Another stored value writes neither line.
    const qint64 marching = getParameterInt("Numerical.TimeMarching", 0);
    if (marching == 0 || marching == 1)
        stream << "\t-iterations " << getParameterInt("Steps.IterationCount", 1000) << "\n";
    if (marching == 1)
        stream << "\t-unsteady " << getParameterInt("Steps.StepCount", 1000) << ' '
               << num(getParameterDouble("Steps.TimeStep", 0.1)) << "\n";
    writeReal(stream, "porosity", "HeatTransfer.Porosity");
    stream << "\t-save " << getParameterInt("Steps.SaveCheckPointEvery", 200) << "\n";
    const QString save = getSaveDirectory();
    // An empty directory falls back to "./save/", so the option is present in every file.
    stream << "\t-save.path " << (save.isEmpty() ? QStringLiteral("./save/") : CSolverInputFile::word(save)) << "\n";
    if (!isAblation() || !getParameterBool("Physical.SurfaceRecession", true))
        stream << "\t-no.recession\n";
    exportScopeDataToInputFile(IVector3D(CorvuScopeSolve, AnyScope, AnyScope), stream);
}

void CCorvuSolver::exportKrylov(QTextStream& stream) const
{
    const bool ablation = isAblation();
    CSolverInputFile::writeBanner(stream, QStringLiteral("Krylov"));
    stream << "--petsc\n";
    for (const SSystem& system : Systems)
    {
        // The joined keys must match those of the text accessors in CCorvuSolver.cpp, for example
        // "Numerical.Ablation_energy_eq.KspTyp", spelled without a final e.
        const QString key = QString::fromLatin1(system.key);
        const QString option = QString::fromLatin1(system.option);
        const QString ksp = getParameterString(key + ".KspTyp", QString());
        if (!ksp.isEmpty())
            stream << "\t-" << option << "_ksp_type " << text(ksp) << "\n";
        const QString pc = getParameterString(key + ".PcType", QString());
        if (!pc.isEmpty())
            stream << "\t-" << option << "_pc_type " << text(pc) << "\n";
        const double rtol = getParameterDouble(key + ".Rtol", NotSet);
        if (rtol != NotSet)
            stream << "\t-" << option << "_ksp_rtol " << num(rtol) << "\n";
        const double maxIter = getParameterDouble(key + ".MaxIter", NotSet);
        if (maxIter != NotSet)
            stream << "\t-" << option << "_ksp_max_it " << num(maxIter) << "\n";
        // An absolute tolerance this small practically never ends a PETSc solve, which leaves the
        // decision to the relative tolerance and the iteration limit. The other options depend on
        // stored values alone, whereas this line depends on the simulation type.
        if (system.always || ablation)
            stream << "\t-" << option << "_ksp_atol 1e-100\n";
    }
}
