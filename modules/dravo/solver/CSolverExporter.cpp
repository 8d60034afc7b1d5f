/*
 * Turns the stored settings of one simulation into the solver section of a Dravo input file, and
 * in the geometry mode into its output and log requests alone. write checks the texts, resolves
 * the equation set, physical model, time marching and Vesko flag that the later blocks branch on,
 * then runs the block writers in file order. A block collects its lines in m_Block and passes its
 * numbers through real, which remembers a value that is not finite. endBlock then either sends the
 * block to the stream or stops the export, so the stream can already hold earlier blocks when
 * write returns false. The output and log requests bypass m_Block and go straight to the stream
 * between the cutoff and the reference block.
 */
#include "modules/dravo/solver/CSolverExporter.h"

#include "core/CAtmosphere.h"
#include "framework/CDebugger.h"
#include "framework/IPrompt.h"
#include "modules/dravo/solver/CSolver.h"
#include "modules/common/CSolverInputFile.h"
#include "modules/common/GasComponents.h"

#include <QCoreApplication>
#include <QPair>
#include <QTextStream>

#include <cmath>
#include <initializer_list>

namespace
{
// Marks a number the user has not set. A double holds 999999 exactly, so the comparisons with ==
// and != are reliable.
const double NotSet = 999999;
const char* const Dashes22 = "#----------------------#";

// Gives 0 to n - 1, so 4 gives 0, 1, 2, 3, and an n of 0 or less gives an empty list. It serves as
// the value list for settings that are positions in a keyword list; passing an enumeration value
// as n leaves that value itself out.
QVector<int> countingList(int n)
{
    QVector<int> list;
    for (int i = 0; i < n; ++i)
        list << i;
    return list;
}

void debug(const QString& name)
{
    Debugger()->Debug(QStringLiteral("Start Exporting Solver Data - %1").arg(name), DebugLevelDetail, true, true);
}

void inputError(const QString& text)
{
    Prompt().message(nullptr, PromptCritical, QCoreApplication::translate("Dravo", "Input Error"), text,
                     PromptButton::Ok);
}

// Folder argument of the wall-distance and chimera commands.
QString folderArgument(QString folder)
{
    // The slash is added before word is applied, so it is part of the argument word receives:
    // "a/b" goes in as "a/b/", and "a/b/" stays as it is. An empty folder would become "/", which
    // is why writeSteps skips empty folders before it calls this.
    if (!folder.endsWith('/'))
        folder += '/';
    return CSolverInputFile::word(folder);
}
}

CSolverExporter::CSolverExporter(const CSolver& solver) : m_Solver(solver)
{
}

// The input file is read line by line, so a line break inside a value would end its command and
// turn the rest into a line of its own. Besides the control characters, tab included, the Unicode
// line and paragraph separators count too, because they have categories of their own.
bool CSolverExporter::hasControlCharacter(const QString& text)
{
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
            || c.category() == QChar::Separator_Paragraph)
            return true;
    return false;
}

// Refuses names that would lead to another folder or name a folder: "a/b", "a\b", "." and ".."
// fail, while "run.dat" and "..dat" pass. An empty name passes as well, so a log file that still
// has its empty default name is not refused here.
bool CSolverExporter::isPlainFileName(const QString& name)
{
    return !name.contains('/') && !name.contains('\\') && name != "." && name != "..";
}

// Gives the message for the first text that cannot be written, or an empty string when there is
// none. It looks only at what the mode will export: folders and database paths unless the mode is
// geometry, request names unless it is solver, and both for the complete file. A new free text
// written by a block belongs in the key list here as well.
QString CSolverExporter::findUnsafeText(InputFileMode_e mode) const
{
    const auto controlMessage = [](const QString& field) {
        return QStringLiteral("The setting \"%1\" holds a line break or another control character").arg(field);
    };
    if (mode != InputFileModeGeometry)
    {
        QStringList keys{"Chimera.WallDistanceSave", "Chimera.WallDistanceLoad", "Chimera.ChimeraSave",
                         "Chimera.ChimeraLoad"};
        // writeMCG writes these paths only for this physical model, so a bad path left over from
        // another choice does not block the export. The model is resolved here because write fills
        // m_nPhysicalModel only after this check.
        if (getValidValue(getPhysicalModelValueList(), m_Solver.getNumericalPhysicalModel()) == PhysicalModelMCG)
            keys << "Yuvo.ReactionFile" << "Yuvo.CanteraDBFile" << "Yuvo.BriscaDBPath";
        for (const QString& key : keys)
            if (hasControlCharacter(m_Solver.getParameterString(key, QString())))
                return controlMessage(key);
    }
    if (mode != InputFileModeSolver)
    {
        // Request names name the solver's output files inside the run directory.
        QVector<QPair<QString, QString>> names;
        // The keys are built from the entry's id and not its row, so that the message names the
        // key under which the setting is stored.
        for (int row = 0; row < m_Solver.getOutputFileCount(); ++row)
            names << qMakePair(QStringLiteral("Output.%1.Name").arg(m_Solver.getOutputFileId(row)),
                               m_Solver.getOutputFileName(row));
        for (int row = 0; row < m_Solver.getLogFileCount(); ++row)
            names << qMakePair(QStringLiteral("Log.%1.Name").arg(m_Solver.getLogFileId(row)),
                               m_Solver.getLogFileName(row));
        for (const auto& [key, name] : names)
        {
            if (hasControlCharacter(name))
                return controlMessage(key);
            if (!isPlainFileName(name))
                return QStringLiteral("The setting \"%1\" is not a plain file name: \"%2\"").arg(key, name);
        }
    }
    return QString();
}

// Reads an enumerated setting and passes it through getValidValue with the values that apply.
// Stored values are unvalidated, and many results are used as positions in keyword lists, so a
// setting should come through here or getValidValue before it is used as an index.
int CSolverExporter::valid(const QString& key, qint64 def, const QVector<int>& valueList) const
{
    return getValidValue(valueList, m_Solver.getParameterInt(key, def));
}

// Adds text to the pending block, not to the stream, so that endBlock can still drop it. The text
// may itself hold a line break, as the angle pair in writeFlowCondition does, and then gives two
// commands.
void CSolverExporter::line(const QString& text)
{
    m_Block += text;
    m_Block += '\n';
}

// Formats with the given number of significant digits, so 101325 with 6 stays "101325" but 1234567
// becomes "1.23457e+06". Only the first value that is infinite or not a number is remembered,
// under the field name the user will see. The text is returned all the same, and the refusal
// follows in endBlock, which keeps the block writers free of error handling.
QString CSolverExporter::real(double value, int precision, const QString& field)
{
    if (!std::isfinite(value) && m_sNotFinite.isEmpty())
        m_sNotFinite = field;
    return QString::number(value, 'g', precision);
}

// Comes first in a block writer, ahead of its early return. A block that does not apply therefore
// stays empty, and endBlock writes nothing for it and reports success.
void CSolverExporter::beginBlock(const QString& debugName)
{
    debug(debugName);
    m_Block.clear();
}

void CSolverExporter::banner(const char* dashes, const char* title)
{
    m_Block += '\n';
    line(QLatin1String(dashes));
    line(QLatin1String(title));
    line(QLatin1String(dashes));
    m_Block += '\n';
}

// Finishes a block and tells whether the export may go on. A value that is not finite drops the
// whole block, while a block that set m_bRefused has shown its own message and the lines it had
// collected still go out. Neither m_sNotFinite nor m_bRefused is cleared here, so after a failure
// later blocks of the same exporter fail too; use a new exporter for a new attempt.
bool CSolverExporter::endBlock(QTextStream& stream)
{
    if (!m_sNotFinite.isEmpty())
    {
        inputError(QStringLiteral("The value of \"%1\" is not a finite number").arg(m_sNotFinite));
        m_Block.clear();
        return false;
    }
    stream << m_Block;
    m_Block.clear();
    return !m_bRefused;
}

// Returns false after the user has been told why. When a text is refused nothing has been written
// yet, but when a block fails the section title and the blocks before it are already in the
// stream, so the caller must not take the stream as a complete section.
bool CSolverExporter::write(QTextStream& stream, const QVector<qint64>& excludedIds, InputFileMode_e mode)
{
    const QString unsafe = findUnsafeText(mode);
    if (!unsafe.isEmpty())
    {
        inputError(unsafe);
        return false;
    }

    // The geometry mode needs none of the resolved members below, because writeRequests reads the
    // solver directly. Block writers must not be called on this path, since those members have not
    // been set for it.
    if (mode == InputFileModeGeometry)
    {
        debug("OUTPUT FILES");
        writeRequests(stream, excludedIds, true);
        return true;
    }

    // These members must be set before the first block runs, because the block writers branch on
    // them and use some as positions in keyword lists. With nothing stored, the equation set
    // defaults to the last value of its list and the other two to the first value of theirs.
    m_nEquationSet = valid("Numerical.EquationSet", CSolver::lastOf(getEquationSetValueList()),
                           getEquationSetValueList());
    m_nPhysicalModel = valid("Numerical.PhysicalModel", CSolver::firstOf(getPhysicalModelValueList()),
                             getPhysicalModelValueList());
    m_nTimeMarching = valid("Numerical.TimeMarching", CSolver::firstOf(getTimeMarchingValueList()),
                            getTimeMarchingValueList());
    m_bVesko = m_Solver.getParameterInt("Numerical.IsRunningVesko", 0) != 0;

    stream << "\n\n"
           << "############################################\n"
           << "#            Solver Section                #\n"
           << "############################################\n"
           << "\n\n";

    // Each block is written only when every block before it was.
    using Block = void (CSolverExporter::*)();
    // Runs the blocks in the order given and ends each one with endBlock, so the blocks themselves
    // cannot forget it. The first failure skips the remaining blocks, which also keeps later
    // values from raising further messages.
    const auto writeBlocks = [&](std::initializer_list<Block> blocks) {
        for (const Block block : blocks)
        {
            (this->*block)();
            if (!endBlock(stream))
                return false;
        }
        return true;
    };
    // The sequence is split in two because the requests belong between the cutoffs and the
    // reference values. At that point endBlock has emptied m_Block, so text sent straight to the
    // stream lands in the right place.
    if (!writeBlocks({&CSolverExporter::writeExecution, &CSolverExporter::writeFlowCondition,
                      &CSolverExporter::writeNumericalScheme, &CSolverExporter::writeTurbulence,
                      &CSolverExporter::writeMCG, &CSolverExporter::writeSteps, &CSolverExporter::writeCFL,
                      &CSolverExporter::writeCutoff}))
        return false;
    debug("Output Files");
    // The solver mode leaves the requests out, which matches findUnsafeText: it skips the request
    // names in exactly that mode.
    if (mode == InputFileModeAll)
        writeRequests(stream, excludedIds, false);
    if (!writeBlocks({&CSolverExporter::writeReference, &CSolverExporter::writeChimera}))
        return false;
    debug("Finished");
    return true;
}

// --- Execution -------------------------------------------------------------------

void CSolverExporter::writeExecution()
{
    beginBlock("EXECUTION");
    banner("#---------------#", "#   Execution   #");

    // This tolerance has a real default, so its line is written unless 999999 is stored, whereas
    // the chimera tolerance is left out until it is set. Both use 20 digits, more than the 17 a
    // double needs to be read back unchanged, so small tolerances do not lose precision.
    const double detect = m_Solver.getParameterDouble("Exec.DetectTolerance", 1e-08);
    if (detect != NotSet)
        line("-sim detect.tolerance " + real(detect, 20, "Exec.DetectTolerance"));
    const double chimera = m_Solver.getParameterDouble("Exec.ChimeraTolerance", NotSet);
    if (chimera != NotSet)
        line("-sim chimera.tolerance " + real(chimera, 20, "Exec.ChimeraTolerance"));

    const QVector<int> wallValues = getWallFunctionValueList();
    const QString wallFunction =
        getWallFunctionNameList().at(valid("Exec.WallFunction", WallFunctionNone, wallValues));
    switch (m_Solver.getParameterInt("Exec.BCDetect", BCDetectDefault))
    {
    // Without an explicit choice the wall type follows the equation set: inviscid flow gets
    // impermeable walls, and laminar or turbulent flow gets no-slip walls with the chosen wall
    // function. The two cases below force one type whatever the equation set is.
    case BCDetectDefault:
        line("-sim detect yes");
        line(m_nEquationSet == EquationSetInviscid ? QStringLiteral("-sim bc impermeable")
                                                   : "-sim bc noslip" + wallFunction);
        break;
    case BCDetectNoSlip:
        line("-sim detect yes");
        line("-sim bc noslip" + wallFunction);
        break;
    case BCDetectImpermeable:
        line("-sim detect yes");
        line("-sim bc impermeable");
        break;
    case BCDetectDisable: line("-sim detect no"); break;
    // Any other stored value writes neither a detect nor a wall command.
    default: break;
    }
    const qint64 threads = m_Solver.getParameterInt("Exec.ThreadLimit", 0);
    if (threads != 0)
        line(QStringLiteral("-sim load.threads %1").arg(threads));
}

// --- Flow condition ----------------------------------------------------------------

void CSolverExporter::writeFlowCondition()
{
    beginBlock("FLOW CONDITION");
    banner("#--------------------#", "#   Flow Condition   #");

    // With UseISA on, pressure and temperature come from the atmosphere at the given height, and
    // the stored "Flow.Pressure" and "Flow.Temperature" are ignored. With it off, those two apply,
    // and the stored ISA value is replaced by 0 so that it cannot shift the sea-level temperature
    // T0.
    const CAtmosphere atmosphere;
    const bool useISA = m_Solver.getParameterBool("Flow.UseISA", false);
    const qint64 isa = m_Solver.getParameterInt("Flow.ISA", 0);
    const double height = m_Solver.getParameterDouble("Flow.Height", 0.0);
    const qint64 dT = useISA ? isa : 0;
    const double p = useISA ? atmosphere.getPressure(dT, height) : m_Solver.getParameterDouble("Flow.Pressure", 101325);
    const double T = useISA ? atmosphere.getTemperature(dT, height)
                            : m_Solver.getParameterDouble("Flow.Temperature", 288);
    const double T0 = atmosphere.getTemperature(dT, 0.0);
    const double R = m_Solver.getParameterDouble("Flow.R", 287.22);
    const double gamma = m_Solver.getParameterDouble("Flow.Gamma", 1.4);
    // Both angles make one text with a line break inside, shared by the first three entry modes.
    // It is built before the switch, so an angle that is not finite refuses the block in the
    // component mode as well.
    const QString alphaBeta = "-solve alpha " + real(m_Solver.getParameterDouble("Flow.Alpha", 0.0), 6, "Flow.Alpha")
                              + "\n-solve beta " + real(m_Solver.getParameterDouble("Flow.Beta", 0.0), 6, "Flow.Beta");

    // The entry mode decides how the speed is given: 0 by Mach number, 1 by velocity, 2 by a
    // velocity that is first converted, 3 by components. A value outside these writes no speed at
    // all.
    switch (m_Solver.getParameterInt("Flow.Entry", 0))
    {
    case 0:
        line("-solve mach " + real(m_Solver.getParameterDouble("Flow.Mach", 0.4), 6, "Flow.Mach"));
        line(alphaBeta);
        break;
    case 1:
        line("-solve vel " + real(m_Solver.getParameterDouble("Flow.Velocity", 0.0), 6, "Flow.Velocity"));
        line(alphaBeta);
        break;
    case 2:
    {
        // Modes 1 and 2 read the same key, but here the stored velocity still has to be converted
        // to true air speed. The conversion compares the flight state p, T, rho with the sea-level
        // state of 101325, T0 and rho0, so both densities must use the same R.
        const double rho = atmosphere.getDensity(p, T, R);
        const double rho0 = atmosphere.getDensity(101325.0, T0, R);
        const double tas = atmosphere.getTAS(m_Solver.getParameterDouble("Flow.Velocity", 0.0), gamma, R, p,
                                             101325.0, T, T0, rho, rho0);
        line("-solve vel " + real(tas, 6, "true air speed"));
        line(alphaBeta);
        break;
    }
    // The components already carry the flow direction, so no alpha and beta are written.
    case 3:
        line("-solve u " + real(m_Solver.getFlowUVW(0), 6, "Flow.UVW0"));
        line("-solve v " + real(m_Solver.getFlowUVW(1), 6, "Flow.UVW1"));
        line("-solve w " + real(m_Solver.getFlowUVW(2), 6, "Flow.UVW2"));
        break;
    default: break;
    }
    // Gamma and the gas constant are written only when they differ from 1.4 and 287.22. The exact
    // comparison works because the same literals are the defaults read above; change a default and
    // its comparison together.
    if (gamma != 1.4)
        line("-solve gas.gamma " + real(gamma, 6, "Flow.Gamma"));
    if (R != 287.22)
        line("-solve gas.constant " + real(R, 6, "Flow.R"));
    // This line begins with # and so only informs the reader of the file: ISA 10 at 1000 m gives
    // "# Calculation for ISA10 , Height 1000 [m]". The values that count are the p and T commands
    // after it.
    if (useISA)
        line(QStringLiteral("# Calculation for ISA%1 , Height %2 [m]").arg(isa).arg(real(height, 6, "Flow.Height")));
    // Pressure and temperature may be computed and not stored, so an error names the quantity and
    // not a settings key.
    line("-solve p " + real(p, 6, "pressure"));
    line("-solve T " + real(T, 6, "temperature"));
    // The gas and vapor commands belong to Vesko runs. Each fraction is written only when its
    // phase is solved and the fraction is not 0.
    if (m_bVesko)
    {
        if (m_Solver.getParameterBool("Flow.SolveGas", false))
        {
            line("-solve gas");
            const double fraction = m_Solver.getParameterDouble("Flow.GasFraction", 0.0);
            if (fraction != 0)
                line("-solve pg " + real(fraction, 6, "Flow.GasFraction"));
        }
        if (m_Solver.getParameterBool("Flow.SolveVapor", false))
        {
            line("-solve vapor");
            const double fraction = m_Solver.getParameterDouble("Flow.VaporFraction", 0.0);
            if (fraction != 0)
                line("-solve pv " + real(fraction, 6, "Flow.VaporFraction"));
        }
    }
}

// --- Numerical scheme ----------------------------------------------------------------

void CSolverExporter::writeNumericalScheme()
{
    // The enumerations used below are resolved first, since most of them pick a keyword from a
    // list by position. Many lines are left out when a setting has its default or does not apply
    // to the chosen method, so a missing line is part of the result.
    beginBlock("Numerical Scheme");
    banner(Dashes22, "#   Numerical Scheme   #");

    const int method = getValidValue(getMethodValueList(), m_Solver.getNumericalMethod());
    const int explicitScheme =
        getValidValue(getExplicitNumericalSchemeValueList(), m_Solver.getNumericalExplicitNumericalScheme());
    const int implicitScheme =
        getValidValue(getImplicitNumericalSchemeValueList(), m_Solver.getNumericalImplicitNumericalScheme());
    const int order = valid("Numerical.SpatialOrder", SpatialOrderUpwind3Biased, getSpatialOrderValueList());
    const int subType = getValidValue(getOrderSubTypeValueList(), m_Solver.getNumericalSpatialOrderSubType());
    const int limiter = getValidValue(getLimiterValueList(), m_Solver.getNumericalLimiter());
    const int flux = getValidValue(getConvectionFluxValueList(), m_Solver.getNumericalConvectionFlux());
    const int jacobian = getValidValue(getConvectionJacobianValueList(), m_Solver.getNumericalConvectionJacobian());

    // Ideal air without Vesko uses the bare equation word. Any other model, and ideal air in a
    // Vesko run, gets the prefix found at the model's position.
    const QString prefix = m_nPhysicalModel != PhysicalModelIdealAir || m_bVesko
                               ? getPhysicalModelPrefix().at(m_nPhysicalModel)
                               : QString();
    // m_nEquationSet is the index here, so the words must stay in the order of EquationSet_e, and
    // a new equation set needs a new word.
    static const char* const equationWords[] = {"inviscid", "laminar", "turbulent"};
    line("-solve equationset " + prefix + QLatin1String(equationWords[m_nEquationSet]));

    // The explicit method reads its own scheme setting and every other method the implicit one.
    // DDADII is spelled out on its own because it also takes the number of sub-iterations. The B2
    // method uses an implicit scheme too and announces itself with an extra command afterwards.
    if (method == MethodExplicit)
        line("-solve scheme " + getExplicitNumericalSchemeNameList().at(explicitScheme).toLower());
    else if (implicitScheme == ImplicitSchemeDDADII)
        line(QStringLiteral("-solve scheme ddadii %1").arg(m_Solver.getParameterInt("Numerical.SubIterAmount", 1)));
    else
        line("-solve scheme " + getImplicitNumericalSchemeNameList().at(implicitScheme).toLower());
    if (method == MethodImplicitB2)
        line("-solve b2");

    QString orderWord = getSpatialOrderNameInFileList().at(order);
    // Only these three orders have sub-types, joined to the keyword by a dot. The epsilon command
    // below takes the bare keyword without that suffix, and it applies to MP4 and WENO5 but not to
    // MP5.
    if (order == SpatialOrderMP4 || order == SpatialOrderMP5 || order == SpatialOrderWENO5)
        orderWord += '.' + getOrderSubTypeNameInfFileList().at(subType);
    line("-solve order " + orderWord);

    const double epsilon = m_Solver.getParameterDouble("Numerical.SpatialOrderEpsilon", NotSet);
    if ((order == SpatialOrderMP4 || order == SpatialOrderWENO5) && epsilon != NotSet)
        line(QStringLiteral("-solve %1.epsilon %2")
                 .arg(getSpatialOrderNameInFileList().at(order), real(epsilon, 15, "Numerical.SpatialOrderEpsilon")));

    // A first-order scheme gets no limiter command.
    if (order != SpatialOrderFirst)
    {
        const double parameter = m_Solver.getParameterDouble("Numerical.LimiterParameter", NotSet);
        const QString name = getLimiterNameList().at(limiter).toLower();
        // The comparison relies on the order of Limiter_e: Koren and the values after it take a
        // parameter, those before it do not. Keep that split when adding a limiter.
        if (limiter >= LimiterKoren && parameter != NotSet)
            line("-solve limiter " + name + ' ' + real(parameter, 6, "Numerical.LimiterParameter"));
        else
            line("-solve limiter " + name);
    }

    const double fluxDelta = m_Solver.getParameterDouble("Numerical.ConvectionFluxDelta", NotSet);
    QString fluxText = "-solve convrhs " + getConvectionFluxNameList().at(flux);
    // The test for a positive delta is not enough by itself, because the unset value 999999 is
    // positive too. The Jacobian below follows the same rule with its own setting.
    if (flux == ConvectionFluxMAPS && fluxDelta != NotSet && fluxDelta > 0)
        fluxText += " delta=" + real(fluxDelta, 6, "Numerical.ConvectionFluxDelta");
    line(fluxText);
    const double jacobianDelta = m_Solver.getParameterDouble("Numerical.ConvectionJacobianDelta", NotSet);
    QString jacobianText = "-solve convjacs " + getConvectionJacobianNameList().at(jacobian);
    if (jacobian == ConvectionJacobianMAPS && jacobianDelta != NotSet && jacobianDelta > 0)
        jacobianText += " delta=" + real(jacobianDelta, 6, "Numerical.ConvectionJacobianDelta");
    line(jacobianText);

    if (method != MethodExplicit)
    {
        // Only factors from 0 to 2, both ends included, are written. The unset value 999999 lies
        // outside and needs no test of its own, and a value that is not a number fails both
        // comparisons, so it is left out and does not refuse the block.
        const auto relaxation = [&](const char* key, const char* word) {
            const double value = m_Solver.getParameterDouble(key, NotSet);
            if (value >= 0 && value <= 2)
                line(QStringLiteral("-solve %1 ").arg(QLatin1String(word)) + real(value, 6, key));
        };
        relaxation("Numerical.MFSOR", "sor.mf");
        if (m_nEquationSet == EquationSetTurbulent)
            relaxation("Numerical.TurbSOR", "sor.tu");
        if (m_nPhysicalModel == PhysicalModelMCG)
            relaxation("Numerical.NEQSOR", "sor.neq");
    }

    // The blend function and the central order form one keyword joined by a dot, and sigma follows
    // only when it is set. Without a blend function the order and sigma are ignored.
    const int blend = valid("Numerical.HybridBlendFunction", HybridBlendNone, getHybridBlendValueList());
    if (blend != HybridBlendNone)
    {
        const int central = valid("Numerical.HybridCentralOrder", HybridCentralOrderSecond,
                                  getHybridCentralOrderValueList());
        const double sigma = m_Solver.getParameterDouble("Numerical.HybridSigma0", NotSet);
        QString text = "-solve hybrid.central.upwind " + getHybridBlendNameList().at(blend) + '.'
                       + getHybridCentralOrderNameList().at(central);
        if (sigma != NotSet)
            text += ' ' + real(sigma, 10, "Numerical.HybridSigma0");
        line(text);
    }

    if (m_Solver.getParameterBool("Numerical.AxisymmetricMode", false))
    {
        // The angle is optional and carries its own leading space, so it can be appended to either
        // form of the command. Uniform time steps are the default, and switching them off gives
        // the plain form.
        const double angle = m_Solver.getParameterDouble("Numerical.AxisymmetricAngleDeg", NotSet);
        const QString anglePart =
            angle != NotSet ? " angle.deg " + real(angle, 6, "Numerical.AxisymmetricAngleDeg") : QString();
        line(m_Solver.getParameterBool("Numerical.UniformDT", true) ? "-solve axisymmetric uniform.dt" + anglePart
                                                                     : "-solve axisymmetric" + anglePart);
    }
    if (m_Solver.getParameterBool("Numerical.LowMachPreconditioning", false) && m_nPhysicalModel != PhysicalModelMCG)
        line("-solve precondition");

    // A factor of exactly 1, the default, changes nothing and is left out.
    const auto factor = [&](const char* key, const char* word) {
        const double value = m_Solver.getParameterDouble(key, 1.0);
        if (value != 1.0)
            line(QStringLiteral("-solve %1 ").arg(QLatin1String(word)) + real(value, 6, key));
    };
    factor("Numerical.DeltaQMass", "dq.mss.factor");
    factor("Numerical.DeltaQMom", "dq.mom.factor");
    factor("Numerical.DeltaQEnergy", "dq.nrg.factor");
    factor("Numerical.DeltaQTurb", "dq.trb.factor");
    if (m_bVesko)
        factor("Numerical.DeltaQPhi", "dq.phi.factor");

    const qint64 sweep = m_Solver.getParameterInt("Numerical.SweepOrder", 123);
    if (sweep != 123)
    {
        // One letter per decimal digit, the units digit first: 1 i, 2 j, anything else k.
        // The magnitude is taken unsigned, so even the most negative value has one.
        quint64 digits = sweep < 0 ? 0 - quint64(sweep) : quint64(sweep);
        QString letters;
        // For 321 the digits come out as 1, 2, 3 and give "ijk"; -321 gives ".ijk", where the dot
        // stands for the minus sign. The loop tests at its end so that 0 still yields one letter,
        // "k".
        do
        {
            const quint64 digit = digits % 10;
            letters += digit == 1 ? 'i' : digit == 2 ? 'j' : 'k';
            digits /= 10;
        } while (digits > 0);
        line("-solve sweep " + (sweep < 0 ? "." + letters : letters));
    }

    const qint64 levels = m_Solver.getParameterInt("Numerical.MultigridLevel", 1);
    if (levels >= 2)
    {
        const qint64 defect = m_Solver.getParameterInt("Numerical.MultigridDefectIterations", 0);
        // The defect count is optional and sits in the middle, so it brings its own space along.
        // With 3 levels and the defaults the numbers are 3 2 6 3, and with a defect count of 1
        // they are 3 2 1 6 3.
        line(QStringLiteral("-solve multigrid %1 %2%3 %4 %5 %6")
                 .arg(levels)
                 .arg(m_Solver.getParameterInt("Numerical.MultigridFineToCoarseIterations", 2))
                 .arg(defect != 0 ? QStringLiteral(" %1").arg(defect) : QString())
                 .arg(m_Solver.getParameterInt("Numerical.MultigridCoarsestIterations", 6))
                 .arg(m_Solver.getParameterInt("Numerical.MultigridCoarseToFineIterations", 3))
                 .arg(m_Solver.getParameterBool("Numerical.MultigridDamp", false) ? QStringLiteral(" damp")
                                                                                   : QString()));
        // Being inside the test for two levels or more, the initial iterations are ignored when
        // multigrid is off.
        const qint64 init = m_Solver.getParameterInt("Numerical.MultigridInitIterations", 0);
        if (init > 0)
            line(QStringLiteral("-solve multigrid.init %1 %2").arg(levels).arg(init));
    }

    static const char* const directions[] = {"i", "j", "k"};
    for (int d = 0; d < 3; ++d)
        if (m_Solver.getNumericalExcludedTimeStepCalculation(d))
            line(QStringLiteral("-solve no.dt.sweep %1").arg(QLatin1String(directions[d])));
}

// --- Turbulence ----------------------------------------------------------------------

void CSolverExporter::writeTurbulence()
{
    // Leaves the block empty unless the equation set is turbulent, so stored turbulence settings
    // may remain in place for other equation sets.
    beginBlock("Turbulence");
    if (m_nEquationSet != EquationSetTurbulent)
        return;
    banner(Dashes22, "#      Turbulence      #");

    const int model = getValidValue(getTurbModelValueList(), m_Solver.getTurbModel());
    // The permitted hybrid models depend on the turbulence model, so the model has to be resolved
    // first.
    const int hybrid = valid("Turb.HybridModel", HybridModelNone, getHybridModelValueList(TurbulenceModel_e(model)));
    const int order = valid("Turb.TurbOrder", TurbOrderFirst, getTurbOrderValueList());
    const int fkMethod = valid("Turb.FkMethod", FkMethodGH, getFkMethodValueList());

    const int jacobian =
        valid("Turb.ConvectionJacobian", TurbConvectionJacobianDefault, getTurbConvectionJacobianValueList());
    if (jacobian != TurbConvectionJacobianDefault)
        line("-solve convjacs.tu " + getTurbConvectionJacobianNameList().at(jacobian));

    // The model command is built up word by word, and the order of the steps is the order in the
    // file: model, hybrid model after a dot, spatial order, correction, sub-grid length, Fk
    // method. The hybrid and order parts attach without a space; the later ones bring their own.
    QString text = "-solve model.tu " + getTurbModelNameList().at(model);
    if (!getHybridModelNameList().at(hybrid).isEmpty())
        text += '.' + getHybridModelNameList().at(hybrid);
    text += getTurbOrderNameInFileList().at(order);
    // The corrections are tied to particular models and are dropped as soon as a hybrid model is
    // chosen, even if their switches are still on.
    if (model == TurbModelSA && hybrid == HybridModelNone && m_Solver.getParameterBool("Turb.MixLayerCorrection", false))
        text += " mlc";
    if ((model == TurbModelTNT || model == TurbModelSST) && hybrid == HybridModelNone
        && m_Solver.getParameterBool("Turb.CompressCorrection", false))
        text += " compressibility.correction";
    if (hybrid != HybridModelNone)
        text += ' ' + getSGSLengthNameList().at(valid("Turb.SGSLength", SGSLengthVolume, getSGSLengthValueList()));
    // Only SST with PANS takes an Fk method, and only the constant method takes a number. That
    // number must not be missing, so an unset value is written as 0.0, while 0.4 gives " 0.4".
    if (model == TurbModelSST && hybrid == HybridModelPANS)
    {
        text += ' ' + getFkMethodNameList().at(fkMethod);
        if (fkMethod == FkMethodConst)
        {
            const double fk = m_Solver.getTurbFkValue();
            text += fk != NotSet ? ' ' + real(fk, 10, "Turb.FkValue") : QStringLiteral(" 0.0");
        }
    }
    line(text);

    const int shield = valid("Turb.GISShield", GISShieldNone, getGISShieldValueList());
    const double distance = m_Solver.getTurbGISWallDistanceValue();
    // All conditions must hold together: a hybrid model, a chosen shield, the switch, and a
    // distance that is set and not negative. Otherwise the solver gets no shield command at all.
    if (hybrid != HybridModelNone && shield != GISShieldNone
        && m_Solver.getParameterBool("Turb.GISWallDistanceShield", false) && distance != NotSet && distance >= 0)
        line("-solve hybrid.shield " + real(distance, 10, "Turb.GISWallDistanceValue") + ' '
             + getGISShieldNameList().at(shield));

    if (model == TurbModelRSM)
    {
        const int realize = valid("Turb.RealizeRSM", RealizeRSMOmin, getRealizeRSMValueList());
        if (realize == RealizeRSMSimple)
            line("-solve realize.rsm.simple");
        else if (realize == RealizeRSMOmin)
            line("-solve realize.rsm.omin");
    }

    // Following the mean flow is expressed by writing no command. The same holds for the limiter
    // below, which in addition needs second-order turbulence.
    const int scheme = getValidValue(getTurbSchemeValueList(), m_Solver.getTurbScheme());
    if (scheme == TurbSchemeDDADII)
        line(QStringLiteral("-solve scheme.tu ddadii %1").arg(m_Solver.getParameterInt("Turb.TurbSubIterAmount", 1)));
    else if (scheme != TurbSchemeMeanFlow)
        line("-solve scheme.tu " + getTurbSchemeNameList().at(scheme).toLower());

    const int limiter = getValidValue(getTurbLimiterValueList(), m_Solver.getTurbLimiter());
    if (order == TurbOrderSecond && limiter != TurbLimiterMeanFlow)
        line("-solve limiter.tu " + getTurbLimiterNameList().at(limiter).toLower());

    const qint64 lhs = m_Solver.getParameterInt("Turb.TurbLHS", 0);
    const qint64 rhs = m_Solver.getParameterInt("Turb.TurbRHS", 1);
    // With rhs 1 the result is "metrics" when lhs is 1 and "thin.metrics" otherwise; any other rhs
    // gives "thin.layer" whatever lhs is. The defaults, lhs 0 and rhs 1, therefore give
    // "thin.metrics".
    const char* gradient = lhs == 1 ? (rhs == 1 ? "metrics" : "thin.layer") : (rhs == 1 ? "thin.metrics" : "thin.layer");
    line(QStringLiteral("-solve visgrad %1").arg(QLatin1String(gradient)));

    const double viscosity = m_Solver.getParameterDouble("Turb.TurbViscousity", NotSet);
    // One setting serves two commands: the Spalart-Allmaras model takes it as "dnu", the others as
    // "mt".
    if (viscosity != NotSet)
        line(QStringLiteral("-solve %1 ").arg(model == TurbModelSA ? "dnu" : "mt")
             + real(viscosity, 6, "Turb.TurbViscousity"));
    const double intensity = m_Solver.getParameterDouble("Turb.TurbIntensity", NotSet);
    if (intensity != NotSet)
        line("-solve ti " + real(intensity, 6, "Turb.TurbIntensity"));
}

// --- MCG -------------------------------------------------------------------------------

void CSolverExporter::writeMCG()
{
    // Writes the gas model, and nothing for the other physical models. Both refusals below set
    // m_bRefused, since a block writer has no return value and endBlock reads that flag.
    beginBlock("MCG");
    if (m_nPhysicalModel != PhysicalModelMCG)
        return;
    banner(Dashes22, "#         MCG          #");

    const qint64 preset = m_Solver.getParameterInt("Yuvo.MCGPreset", MCGPresetDunnKang_5sp);
    QString reactionFile;
    QString database;
    // A preset's file stands at preset - 1, so the table must keep the order of the preset values,
    // which start at 1. The Cantera presets leave the database empty, and their commands below do
    // not use it.
    static const char* const presetFiles[] = {"Park90_5sp.dat", "Park93_5sp.dat", "Dunn_Kang_5sp.dat",
                                              "Park90_11sp.dat", "Park93_11sp.dat"};
    if (preset == MCGPresetCustom)
        reactionFile = database = m_Solver.getYuvoReactionFile();
    else if (preset >= MCGPresetPark90_5sp && preset <= MCGPresetPark93_11sp)
        database = QLatin1String(presetFiles[preset - 1]);

    const qint64 kinetics = m_Solver.getYuvoChemicalKinetics();
    if (kinetics == ChemicalKineticsNonEquilibrium && m_Solver.getParameterBool("Yuvo.DisableChemicalKinetics", false))
        line("-solve no.chm.kin");
    // This test does not look at the kinetics, so the custom preset needs its file even when no
    // reactions command would be written.
    if (preset == MCGPresetCustom && reactionFile.isEmpty())
    {
        inputError(QStringLiteral("Please enter the MCG reactions file"));
        m_bRefused = true;
        return;
    }
    // Only non-equilibrium kinetics read reactions, either through one of the two Cantera modes or
    // from the database chosen above.
    if (kinetics == ChemicalKineticsNonEquilibrium)
    {
        if (preset == MCGPresetCanteraSplit)
            line("-mcg cantera.split");
        else if (preset == MCGPresetCanteraReactions)
            line("-mcg cantera.reac");
        else
            line("-mcg reactions.db = " + CSolverInputFile::word(database));
    }

    const qint64 relaxation = m_Solver.getYuvoThermalRelaxation();
    const double vibTemperature = m_Solver.getParameterDouble("Yuvo.VibTemperature", NotSet);
    if (relaxation == ThermalRelaxationNonEquilibrium && vibTemperature != NotSet)
        line("-solve Tv " + real(vibTemperature, 6, "Yuvo.VibTemperature"));

    // The default diffusion model is expressed by writing nothing. Of the others, only the Lewis
    // and Schmidt models take a number, so a number stored for another model is ignored.
    const int diffusion = getValidValue(getMassDiffusionValueList(), m_Solver.getYuvoMassDiffusion());
    if (diffusion != MassDiffusionDefault)
    {
        line("-mcg " + getMassDiffusionNameList().at(diffusion));
        const double number = m_Solver.getParameterDouble("Yuvo.MassDiffusionValue", NotSet);
        if ((diffusion == MassDiffusionLewis || diffusion == MassDiffusionSchmidt) && number != NotSet)
            line("-mcg " + getMassDiffusionValueNameList().at(diffusion) + ' '
                 + real(number, 6, "Yuvo.MassDiffusionValue"));
    }
    const double schmidt = m_Solver.getParameterDouble("Yuvo.TurbSchmidtValue", NotSet);
    if (schmidt != NotSet)
        line("-mcg sc.turb.num " + real(schmidt, 6, "Yuvo.TurbSchmidtValue"));
    const QString cantera = m_Solver.getYuvoCanteraDBFile();
    if (!cantera.isEmpty())
        line("-mcg cantera.db " + CSolverInputFile::word(cantera));

    const QString brisca = m_Solver.getYuvoBriscaDBPath();
    // The fast-equilibrium tables are used only with equilibrium kinetics. They are either
    // tabulated or read; the single resolution is written twice, ahead of the pressure and
    // temperature ranges.
    if (!brisca.isEmpty() && kinetics == ChemicalKineticsEquilibrium)
    {
        if (m_Solver.getYuvoCreateBrisca())
        {
            const qint64 resolution = m_Solver.getYuvoTabulationResolution();
            // Joined piece by piece, so text inside the path is never taken for a placeholder.
            line("-brisca tabulate " + CSolverInputFile::word(brisca) + "/ " + QString::number(resolution) + ' '
                 + QString::number(resolution) + ' '
                 + real(m_Solver.getYuvoTabulationPressureMin(), 6, "Yuvo.TabulationPressureMin") + ' '
                 + real(m_Solver.getYuvoTabulationPressureMax(), 6, "Yuvo.TabulationPressureMax") + ' '
                 + real(m_Solver.getYuvoTabulationTemperatureMin(), 6, "Yuvo.TabulationTemperatureMin") + ' '
                 + real(m_Solver.getYuvoTabulationTemperatureMax(), 6, "Yuvo.TabulationTemperatureMax"));
        }
        else
        {
            line("-brisca read " + CSolverInputFile::word(brisca) + '/');
        }
    }

    const int neqLimiter = getValidValue(getNeqLimiterValueList(), m_Solver.getYuvoNeqLimiter());
    // The order is resolved again with the same key and default as in writeNumericalScheme, where
    // it is a local value. The two must agree, because a first-order scheme has no limiter here
    // either.
    const int order = valid("Numerical.SpatialOrder", SpatialOrderUpwind3Biased, getSpatialOrderValueList());
    if (kinetics == ChemicalKineticsNonEquilibrium && order != SpatialOrderFirst)
        line("-solve limiter.neq " + getNeqLimiterNameList().at(neqLimiter).toLower());

    const int validKinetics = getValidValue(getChemicalKineticsValueList(), kinetics);
    line("-mcg chem." + getChemicalKineticsNameList().at(validKinetics));
    line("-mcg thrm." + getThermalRelaxationNameList().at(getValidValue(getThermalRelaxationValueList(), relaxation)));
    // The transport model decides whether a viscosity model is named: only Wilke takes one. In the
    // same way the equilibrium constants below go only with non-equilibrium chemistry.
    const int transport = getValidValue(getTransportModelValueList(), m_Solver.getYuvoTransportModel());
    line("-mcg trns." + getTransportModelNameList().at(transport));
    if (transport == TransportModelWilke)
        line("-mcg vis."
             + getViscousModelNameList().at(getValidValue(getViscousModelValueList(), m_Solver.getYuvoViscousModel())));
    const int equilibrium =
        getValidValue(getChemicalEquillibriumValueList(), m_Solver.getYuvoChemicalEquillibrium());
    if (validKinetics == ChemicalKineticsNonEquilibrium)
        line("-mcg eqconst." + getChemicalEquillibriumNameList().at(equilibrium));

    // Components that the species list cannot name (another species file) are left out.
    const QStringList& names = getComponentNameList();
    // Guards the lookups by position, since an index outside the list would be an invalid access.
    const auto named = [&](qint64 index) { return index >= 0 && index < names.size(); };
    const qint64 dominant = m_Solver.getParameterInt("Yuvo.DominantComponent", 0);
    QStringList items;
    for (qint64 component : m_Solver.getYuvoActiveIdList())
    {
        // The dominant component is held back here and added once after the loop, so it ends the
        // list and cannot appear twice.
        if (component == dominant || !named(component))
            continue;
        const double fraction = m_Solver.getYuvoComponentFraction(component);
        QString item = names.at(int(component));
        // Shares of 0.00001 percent or less, which includes the default of most components, are
        // written as the bare name. A larger share is added in percent, so O2 at its default
        // becomes "O2 = 22".
        if (fraction > 0.00001)
            item += " = " + real(fraction, 6, QStringLiteral("Yuvo.ComponentFraction.%1.data").arg(component));
        items << item;
    }
    // The dominant component is marked by " = 0", whatever fraction is stored for it. It is added
    // even when it is not in the active list, and an index without a name adds nothing.
    if (named(dominant))
        items << names.at(int(dominant)) + " = 0";
    // A gas of no component is no gas for the solver.
    if (items.isEmpty())
    {
        inputError(QStringLiteral("The MCG gas has no components: please add a gas component"));
        m_bRefused = true;
        return;
    }
    line("-mcg composition = {" + items.join(", ") + "} composition.end");
}

// --- Steps & iterations ------------------------------------------------------------------

void CSolverExporter::writeSteps()
{
    beginBlock("Steps & Iterations");
    banner(Dashes22, "#  Steps & Iterations  #");

    const int temporal = valid("Numerical.TemporalOrder", TemporalOrderSecond, getTemporalOrderValueList());
    const qint64 iterations = m_Solver.getParameterInt("Steps.Iterations", 500);
    const qint64 steps = m_Solver.getParameterInt("Steps.Steps", 500);
    // Formatted before the switch, so a time step that is not finite refuses the block in a steady
    // run too, where it is not written.
    const QString timeStep = real(m_Solver.getParameterDouble("Steps.TimeStep", 0.001), 6, "Steps.TimeStep");
    switch (m_nTimeMarching)
    {
    case TimeMarchingSteadyState: line(QStringLiteral("-solve iters %1").arg(iterations)); break;
    case TimeMarchingDualTime:
        // The two texts are filled in together and the step count after them. Dual time is the
        // only mode that needs both commands: the physical steps here and the iterations on the
        // next line.
        line(QStringLiteral("-sim dualtime%1 %2 %3").arg(getTemporalOrderNameList().at(temporal), timeStep).arg(steps));
        line(QStringLiteral("-solve iters %1").arg(iterations));
        break;
    // The remaining time-marching value runs unsteady with a time step and a step count; the
    // iterations and the temporal order do not apply.
    default: line(QStringLiteral("-sim unsteady %1 %2").arg(timeStep).arg(steps)); break;
    }

    const qint64 backups = m_Solver.getParameterInt("Steps.BackupAmount", 1);
    if (backups > 0)
        line(QStringLiteral("-sim backup %1 ./backup/").arg(backups));
    const qint64 saveEvery = m_Solver.getParameterInt("Steps.SaveEvery", 100);
    line(m_Solver.getParameterBool("Steps.SaveOverwrite", true)
             ? QStringLiteral("-sim save.overwrite %1 ./restart/").arg(saveEvery)
             : QStringLiteral("-sim save %1 ./restart/").arg(saveEvery));
    // The drop is stored as a positive number and the minus sign is part of the text, so 6 gives
    // "-solve convstop LOG(NS) < -6".
    if (m_Solver.getParameterBool("Steps.UseNSResDrop", false))
        line("-solve convstop LOG(NS) < -" + real(m_Solver.getParameterDouble("Steps.NSResDrop", 6), 6, "Steps.NSResDrop"));

    // Pairs each folder with its command, and an empty folder means the command is left out. The
    // trailing space in each command separates it from the folder.
    const QString folders[][2] = {{m_Solver.getChimeraWallDistanceSave(), "-sim wall.distance save "},
                                  {m_Solver.getChimeraWallDistanceLoad(), "-sim wall.distance load "},
                                  {m_Solver.getChimeraSave(), "-sim chimera save "},
                                  {m_Solver.getChimeraLoad(), "-sim chimera load "}};
    for (const auto& folder : folders)
        if (!folder[0].isEmpty())
            line(folder[1] + folderArgument(folder[0]));
}

// --- CFL -----------------------------------------------------------------------------------

QString CSolverExporter::cflLine(const QString& start, double initial, qint64 schedule)
{
    // The line holds the starting value followed by one group per segment: iterations, growth
    // keyword, CFL number. A start of 1 and a segment of 100 iterations to 5 give 1, 100, the
    // keyword and 5. An empty schedule leaves only the starting value.
    QString text = start + real(initial, 6, "initial CFL");
    for (const SCFL& segment : m_Solver.getCFLList(schedule))
        text += QStringLiteral(" %1 %2 ").arg(segment.iterations).arg(getGrowthNameInFile(segment.growth))
                + real(segment.cfl, 6, QStringLiteral("CFL.List%1").arg(schedule));
    return text;
}

void CSolverExporter::writeCFL()
{
    // Unsteady marching gets no CFL commands, so the block stays empty.
    beginBlock("CFL");
    if (m_nTimeMarching == TimeMarchingUnsteady)
        return;
    banner(Dashes22, "#         CFL          #");

    line(cflLine("-solve cfl ", m_Solver.getParameterDouble("CFL.InitialMFCFL", 1.0), 0));
    // Mode 0 writes "infinite" and mode 1, the default, "finite". Any other mode writes the
    // schedule, and only then are the initial value and the segments used.
    const auto family = [&](const char* modeKey, const char* word, double initial, qint64 schedule) {
        switch (m_Solver.getParameterInt(modeKey, 1))
        {
        case 0: line(QStringLiteral("-solve %1 infinite").arg(QLatin1String(word))); break;
        case 1: line(QStringLiteral("-solve %1 finite").arg(QLatin1String(word))); break;
        default: line(cflLine(QStringLiteral("-solve %1 ").arg(QLatin1String(word)), initial, schedule)); break;
        }
    };
    if (m_nEquationSet == EquationSetTurbulent)
        family("CFL.TurbCFL", "cfl.tu", m_Solver.getInitialTurbCFL(), 1);
    if (m_nPhysicalModel == PhysicalModelMCG)
        family("CFL.NeqCFL", "cfl.neq", m_Solver.getInitialNeqCFL(), 2);
}

// --- Cutoff ----------------------------------------------------------------------------------

void CSolverExporter::writeCutoff()
{
    beginBlock("Cutoff");
    const QVector<int>& values = getCutoffValueList();
    if (values.isEmpty())
        return;
    banner(Dashes22, "#       Cutoff         #");
    // Walking the enumeration and not the value list keeps the commands in a fixed order, however
    // the list is arranged. The mass fraction comes last, so the break below skips nothing else.
    for (int v = 0; v <= CutoffMassFraction; ++v)
    {
        if (!values.contains(v))
            continue;
        QPointF range = m_Solver.getCutoff(DRAVO_CutoffParameter_e(v));
        if (v == CutoffMassFraction)
        {
            if (m_nPhysicalModel != PhysicalModelMCG)
                break;
            // For this gas model the mass fractions always get bounds: an unset end becomes 0 or
            // 100, each on its own, so a minimum of 5 alone gives 5 to 100.
            if (range.x() == NotSet)
                range.setX(0);
            if (range.y() == NotSet)
                range.setY(100);
        }
        else
        {
            if (range.x() == NotSet && range.y() == NotSet)
                continue;
            if (m_nPhysicalModel == PhysicalModelIdealAir && (v == CutoffGasFraction || v == CutoffVaporFraction))
                continue;
        }
        const QString name = getCutoffNameInFileList().at(v);
        const QString field = QStringLiteral("Cutoff.%1").arg(v);
        QString text = "-solve cutoffs";
        // Each bound repeats the quantity's name, so 0 to 100 reads as the name > 0, then the name
        // < 100, in one command. Either bound can be missing, but not both. The three texts are
        // inserted in one step, so nothing inside them is taken for a placeholder.
        if (range.x() != NotSet)
            text = QStringLiteral("%1 %2 > %3").arg(text, name, real(range.x(), 10, field));
        if (range.y() != NotSet)
            text = QStringLiteral("%1 %2 < %3").arg(text, name, real(range.y(), 10, field));
        line(text);
    }
}

// --- Output and log requests -------------------------------------------------------------

void CSolverExporter::writeRequests(QTextStream& stream, const QVector<qint64>& excludedIds, bool announceLogs)
{
    // Writes directly to the stream, so m_Block has to be empty when it is called, or the pending
    // lines would land after the requests. announceLogs changes only the trace, not the file.
    stream << "\n" << Dashes22 << "\n#     Output Files     #\n" << Dashes22 << "\n\n";
    for (int row = 0; row < m_Solver.getOutputFileCount(); ++row)
        m_Solver.exportOutputFile(row, stream, excludedIds);
    if (announceLogs)
        debug("LOG FILES");
    stream << "\n" << Dashes22 << "\n#      Log Files       #\n" << Dashes22 << "\n\n";
    for (int row = 0; row < m_Solver.getLogFileCount(); ++row)
        m_Solver.exportLogFile(row, stream, excludedIds);
}

// --- Reference values ----------------------------------------------------------------------

void CSolverExporter::writeReference()
{
    beginBlock("Reference Values");
    banner(Dashes22, "#   Reference Values   #");

    const auto vector = [&](const char* word, const DVector3D& v, const char* key) {
        // The x component alone tells whether the vector is set, so the three components must be
        // set together.
        if (v.x != NotSet)
            line(QStringLiteral("-solve %1 ").arg(QLatin1String(word)) + real(v.x, 6, key) + ' ' + real(v.y, 6, key)
                 + ' ' + real(v.z, 6, key));
    };
    const auto scalar = [&](const char* word, const char* key) {
        const double value = m_Solver.getParameterDouble(key, NotSet);
        if (value != NotSet)
            line(QStringLiteral("-solve %1 ").arg(QLatin1String(word)) + real(value, 6, key));
    };
    vector("refpoint", m_Solver.getReferenceRefPoint(), "Reference.RefPoint");
    scalar("reflong", "Reference.ReynoldsLength");
    vector("reflen", m_Solver.getReferenceMomentsLength(), "Reference.MomentsLength");
    vector("refvel", m_Solver.getReferenceDynamicPressureVelocity(), "Reference.DynamicPressureVelocity");
    // The turbulent reference velocity is written only with the turbulent equation set, even if a
    // value is stored.
    if (m_nEquationSet == EquationSetTurbulent)
        scalar("refvel.trb", "Reference.TurbVelocity");
    scalar("force.freestream.pressure", "Reference.ForceSummationPressure");
    scalar("refarea", "Reference.RefArea");
}

// --- Chimera -----------------------------------------------------------------------------------

void CSolverExporter::writeChimera()
{
    beginBlock("Chimera");
    banner(Dashes22, "#        Chimera       #");

    // Most options here are written only when they differ from the solver's silent choice: 0 for
    // the counts, off for the switches.
    const qint64 minimum = m_Solver.getParameterInt("Chimera.MinInterpPoints", 0);
    if (minimum != 0)
        line(QStringLiteral("-sim chimera minimum %1").arg(minimum));
    const qint64 layers = m_Solver.getParameterInt("Chimera.Layers", 0);
    if (layers != 0)
        line(QStringLiteral("-sim chimera layers %1").arg(layers));
    // Allowing a single layer is left out when exactly one layer is already requested.
    if (layers != 1 && m_Solver.getParameterBool("Chimera.AllowSingleLayer", false))
        line("-sim chimera allow.1st");
    if (m_Solver.getParameterBool("Chimera.AllowInnerInterp", false))
        line("-sim chimera allow.inner.interpolation");
    if (m_Solver.getParameterBool("Chimera.AllowFSInterp", false))
        line("-sim chimera allow.freestream.interpolation");
    if (m_Solver.getParameterBool("Chimera.AllowUnhandledInterpolation", false))
        line("-sim chimera allow.unhandled.interpolation");
    if (m_Solver.getParameterBool("Chimera.DisableInterpolation", false))
        line("-sim chimera disable.interpolation");

    const int interpolation = valid("Chimera.Interpolation", InterpolationShepard1, getInterpolationValueList());
    if (interpolation != InterpolationShepard1)
        line("-sim chimera " + getInterpolationNameList().at(interpolation).toLower());
    const int trilinear = valid("Chimera.Trilinear", TrilinearNone, countingList(getTrilinearNameList().size()));
    if (trilinear != TrilinearNone)
        line("-sim chimera " + getTrilinearNameList().at(trilinear));
    // The solver-wide surface cut takes the four values that have a keyword.
    const int surfaceCut = valid("Chimera.SurfaceCut", SurfaceCutFar, countingList(SurfaceCutDefault));
    // Unlike the interpolation choices above, this command is written for the default value too.
    line("-sim chimera surface.cut " + getSurfaceCutNameList().at(surfaceCut));
    if (m_Solver.getParameterBool("Chimera.ExactWallDistance", false))
        line("-solve exact.wall.distance");

    // Everything in this branch refines the automatic overlap and is ignored when that is off. The
    // leaf size in turn applies only to the front-tree algorithm.
    if (m_Solver.getParameterBool("Chimera.AutoOverlap", false))
    {
        line("-sim chimera auto.overlap.minimization");
        const int algorithm = valid("Chimera.CuttingAlgorithm", CuttingAlgorithmFrontTree,
                                    countingList(getCuttingAlgorithmNameList().size()));
        line("-sim chimera " + getCuttingAlgorithmNameList().at(algorithm));
        if (algorithm == CuttingAlgorithmFrontTree)
            line(QStringLiteral("-sim chimera auto.leaf.size %1").arg(m_Solver.getParameterInt("Chimera.LeafSize", 3)));
        const int enclave =
            valid("Chimera.AutoEnclave", AutoEnclaveNone, countingList(getAutoEnclaveNameList().size()));
        // There is no single keyword for "all": that choice writes both commands, which is why the
        // names are taken at the two fixed positions and not at the chosen one.
        if (enclave == AutoEnclaveDiffer || enclave == AutoEnclaveAll)
            line("-sim chimera " + getAutoEnclaveNameList().at(AutoEnclaveDiffer));
        if (enclave == AutoEnclaveMatch || enclave == AutoEnclaveAll)
            line("-sim chimera " + getAutoEnclaveNameList().at(AutoEnclaveMatch));
        const int priority = valid("Chimera.MinimizationPriority", MinimizationPriorityNormal,
                                   countingList(getMinimizationPriorityNameList().size()));
        // Writes a weight for each parameter, also in the normal priority. Only the custom
        // priority reads the stored weights; the others take theirs from the fixed table, so
        // stored weights survive a change of priority without being used.
        for (int n = 0; n < getSuitabilityNameList().size(); ++n)
        {
            const double weight = priority == MinimizationPriorityCustom
                                      ? m_Solver.getChimeraSuitabilityValue(n)
                                      : getMinimizationPriorityValue(MinimizationPriority_e(priority),
                                                                     SuitabilityParameter_e(n));
            line("-sim chimera " + getSuitabilityNameList().at(n) + ' '
                 + real(weight, 6, QStringLiteral("Chimera.SuitabilityValue%1").arg(n)));
        }
    }

    // Both switches are read ahead because the surface priority at the end applies to either of
    // them, while the two tolerances belong to forced overlapping alone.
    const bool autoLogi = m_Solver.getParameterBool("Chimera.AutoLogi", false);
    const bool autoForce = m_Solver.getParameterBool("Chimera.AutoForce", false);
    if (autoLogi)
        line("-sim chimera auto.logical.interpolation");
    if (autoForce)
    {
        line("-sim chimera auto.force.overlapping formatted");
        const double length = m_Solver.getParameterDouble("Chimera.SurfaceDistanceTolerance", NotSet);
        if (length != NotSet)
            line("-sim chimera auto.length.tolerance " + real(length, 20, "Chimera.SurfaceDistanceTolerance"));
        const double angle = m_Solver.getParameterDouble("Chimera.SurfaceAngleTolerance", NotSet);
        if (angle != NotSet)
            line("-sim chimera auto.angle.tolerance.deg " + real(angle, 6, "Chimera.SurfaceAngleTolerance"));
    }
    // The solver-wide surface priority takes the values that have a keyword.
    const int surfacePriority =
        valid("Chimera.SurfacePriority", SurfacePriorityDistance, countingList(SurfacePriorityDefault));
    if ((autoLogi || autoForce) && surfacePriority != SurfacePriorityDistance)
        line("-sim chimera auto.force." + getSurfacePriorityNameList().at(surfacePriority).toLower());
}
