// CDravoSimulation: readers of the gas, multigrid, reference, far-field, step,
// files and defaults sections of the configuration echo. Lines lose every "#"
// before they are cut; a value that does not read leaves its key as it was.

#include "modules/dravo/model/CDravoSimulation.h"

#include "modules/dravo/model/CZone.h"
#include "modules/common/GasComponents.h"
#include "modules/dravo/echo/DravoEchoText.h"

#include <cmath>

namespace
{

// The text in brackets: piece 1 of the text split at "(", without ")".
QString bracketText(const QString& text)
{
    // Every ")" goes, not only the closing one, and text after it stays: "a (b) c" gives "b c". A
    // second "(" ends the piece.
    return echoPiece(text, "(", 1).remove(')');
}

// A base-10 32-bit integer, as the solver prints its counts.
bool echoInteger32(const QString& text, qint64* value)
{
    // The target is written only on success, so callers can pre-set it and rely on it staying put.
    // Text such as "1e3" or a count above 2147483647 fails.
    bool ok = false;
    const int read = text.trimmed().toInt(&ok, 10);
    if (ok)
        *value = read;
    return ok;
}
} // namespace

// ---------------------------------------------------------------- multi-component gas

bool CDravoSimulation::readSolverMCG()
{
    const QStringList section =
        getGlobalLogSection(QStringLiteral("### Multi-Component Gas (MCG)"), g_EchoBanner, QString());
    // An echo without this section counts as success and keeps the whole gas setup, including the
    // preset and the kinetics switch set further down.
    if (section.isEmpty())
        return true;
    // The preset is cleared before the lines are read, because only a "Cantera (db)" line below
    // raises it again, to 6 or 7.
    m_Solver.setMCGPreset(0);
    // The position in this list is the number stored for the model, so the order must not change:
    // "Park 90'" is 1 and "Gupta" is 3.
    static const QStringList equilibriumNames{"Arrhenius", "Park 90'", "Gibbs (analytic)", "Gupta"};
    bool kineticsOff = false;

    for (const QString& raw : section) {
        const QString line = echoClean(raw);
        const QString label = echoPiece(line, ":", 0).trimmed();
        const QString value = echoPiece(line, ":", 1);
        if (label == QLatin1String("Chem. mode (db)")) {
            const QStringList valueWords = echoWords(value);
            const QString mode = valueWords.value(0).trimmed();
            int kinetics = -1;
            // The mode is matched against the display names without regard to case. A candidate
            // serves both as the index into the name list and as the value stored.
            for (int candidate : getChemicalKineticsValueList())
                if (getChemicalKineticsDisplayNameList().value(candidate).compare(mode, Qt::CaseInsensitive) == 0) {
                    kinetics = candidate;
                    break;
                }
            // An unknown mode skips the path as well, since the path's meaning depends on the
            // mode.
            if (kinetics < 0)
                continue;
            m_Solver.setYuvoChemicalKinetics(kinetics);
            // The second word carries the path in brackets, so "(reac.dat)" becomes "reac.dat".
            const QString path = valueWords.value(1).trimmed().remove('(').remove(')');
            // The kinetics mode is already stored at this point; a rejected path only leaves the
            // file setting as it was.
            if (!echoSafeText(path))
                continue;
            // For mode 1 the word "cantera" is a keyword and not a file. It fails this test and
            // the next one too, so no path is stored.
            if (kinetics == 1 && path != QLatin1String("cantera"))
                m_Solver.setYuvoReactionFile(path);
            else if (kinetics == 0)
                m_Solver.setYuvoBriscaDBPath(path);
        } else if (label == QLatin1String("Eq. constants")) {
            const int model = equilibriumNames.indexOf(value.trimmed());
            if (model >= 0)
                m_Solver.setYuvoChemicalEquillibrium(model);
        } else if (label == QLatin1String("Thermal mode")) {
            // Only the exact word "equilibrium" gives 0; any other first word, or none, gives 1.
            m_Solver.setYuvoThermalRelaxation(echoWords(value).value(0) == QLatin1String("equilibrium") ? 0 : 1);
        } else if (label == QLatin1String("Transport (db)")) {
            const QString keyword = echoWords(value).value(0);
            int transport = -1;
            // The echo prints "trns." plus the internal name here, not the display name, and the
            // comparison is case-sensitive.
            for (int candidate : getTransportModelValueList())
                if (QStringLiteral("trns.%1").arg(getTransportModelNameList().value(candidate)) == keyword) {
                    transport = candidate;
                    break;
                }
            if (transport < 0)
                continue;
            m_Solver.setYuvoTransportModel(transport);
            // What the brackets hold depends on the model just found: a "vis." keyword for
            // transport 1, a Cantera file for transport 2. Other models ignore it.
            const QString bracket = bracketText(value);
            if (transport == 1) {
                for (int viscous : getViscousModelValueList())
                    if (QStringLiteral("vis.%1").arg(getViscousModelNameList().value(viscous)) == bracket)
                        m_Solver.setYuvoViscousModel(viscous);
            } else if (transport == 2 && !bracket.isEmpty() && echoSafeText(bracket)) {
                m_Solver.setYuvoCanteraDBFile(bracket);
            }
        } else if (label == QLatin1String("Mass diffusion")) {
            if (value.contains(QLatin1String("constant Schmidt")))
                m_Solver.setYuvoMassDiffusion(1);
            else if (value.contains(QLatin1String("constant Lewis")))
                m_Solver.setYuvoMassDiffusion(0);
            else if (value.contains(QLatin1String("multi-component")))
                m_Solver.setYuvoMassDiffusion(2);
            // The number in brackets is read apart from the model words, so it is stored even when
            // none of the three wordings matched.
            double number = 0.0;
            if (echoReal(bracketText(value), &number))
                m_Solver.setParameter("Yuvo.MassDiffusionValue", number, 999999.0);
        } else if (label == QLatin1String("Cantera (db)")) {
            if (value.contains(QLatin1String("cantera.reac")))
                m_Solver.setMCGPreset(6);
            else if (value.contains(QLatin1String("cantera.split")))
                m_Solver.setMCGPreset(7);
            // A "Transport (db)" line with model 2 writes the same file setting, so the later of
            // the two lines in the echo decides.
            const QString bracket = bracketText(value);
            if (!bracket.isEmpty() && echoSafeText(bracket))
                m_Solver.setYuvoCanteraDBFile(bracket);
        } else if (line.trimmed() == QLatin1String("No chemical kinetics")) {
            // This message is compared as a whole line instead of by label. The flag is stored
            // after the loop, so its place in the section does not matter.
            kineticsOff = true;
        }
    }
    // A run with kinetics on clears a switch left by an earlier import.
    m_Solver.setParameter("Yuvo.DisableChemicalKinetics", kineticsOff, false);
    return true;
}

// ---------------------------------------------------------------- multigrid

bool CDravoSimulation::readSolverMultigrid()
{
    const QStringList section = getGlobalLogSection(QStringLiteral("## Multigrid"), g_EchoBanner, QString());
    if (section.isEmpty())
        return true;
    const SEchoZones zones = echoZones(getItemList(ItemTypeZone), getImportIdOffset());
    // The zone and level carry over from one line to the next. While the zone is null, the "Damp:"
    // and "Coarsening:" lines are skipped, which covers everything ahead of the first zone line.
    CZone* current = nullptr;
    qint64 level = 0;

    for (const QString& raw : section) {
        const QString line = echoClean(raw).trimmed();
        const QString value = echoPiece(line, ":", 1);
        qint64 number = 0;
        if (line.startsWith(QLatin1String("Levels:"))) {
            if (echoInteger(echoNoBlanks(value), &number))
                m_Solver.setParameter("Numerical.MultigridLevel", number, qint64(1));
        } else if (line.startsWith(QLatin1String("Init Cycle"))) {
            if (echoInteger(echoWords(value).value(0), &number))
                m_Solver.setParameter("Numerical.MultigridInitIterations", number, qint64(0));
        } else if (line.startsWith(QLatin1String("Main Cycles"))) {
            const QStringList parts = value.split(',', Qt::SkipEmptyParts);
            // The three counts are taken together or not at all: "2,6,3" stores 2 fine-to-coarse,
            // 6 coarsest and 3 coarse-to-fine iterations, while two or four numbers change
            // nothing.
            qint64 counts[3] = {0, 0, 0};
            if (parts.size() == 3 && echoInteger(parts.at(0), &counts[0]) && echoInteger(parts.at(1), &counts[1]) &&
                echoInteger(parts.at(2), &counts[2])) {
                m_Solver.setParameter("Numerical.MultigridFineToCoarseIterations", counts[0], qint64(2));
                m_Solver.setParameter("Numerical.MultigridCoarsestIterations", counts[1], qint64(6));
                m_Solver.setParameter("Numerical.MultigridCoarseToFineIterations", counts[2], qint64(3));
            }
        } else if (line.startsWith(QLatin1String("Defect correction:"))) {
            if (echoInteger(echoNoBlanks(value), &number))
                m_Solver.setParameter("Numerical.MultigridDefectIterations", number, qint64(0));
        } else if (echoWords(line).value(0) == QLatin1String("zone")) {
            // "zone <name>~<level>": the lines after it belong to that level of the zone.
            const QStringList parts = echoWords(line).value(1).split('~', Qt::SkipEmptyParts);
            CZone* zone = zones.find(parts.value(0));
            qint64 read = 0;
            // A zone line without "~" counts as level 0. A negative or unreadable level is treated
            // like an unknown zone.
            if (zone && echoInteger(parts.size() > 1 ? parts.at(1) : QStringLiteral("0"), &read) && read >= 0) {
                current = zone;
                level = read;
                // Levels are numbered from 0 but the zone stores how many there are, so "wing~2"
                // needs at least 3. The count is only raised here, never lowered.
                if (zone->getMultigridLevel() <= level)
                    zone->setMultigridLevel(level + 1);
            } else {
                // Forgetting the previous zone keeps the lines under an unknown zone from being
                // written to the wrong one.
                current = nullptr;
                level = 0;
            }
        } else if (!current) {
            continue;
        } else if (line.startsWith(QLatin1String("Damp:")) && level == 0) {
            // Damping is one setting for the whole zone, so only the lines under level 0 set it;
            // on deeper levels the line has no effect.
            current->setMultigridDamp(value.trimmed().contains(QLatin1String("No")) ? 0 : 1);
        } else if (line.startsWith(QLatin1String("Coarsening:"))) {
            // All three directions are written each time: a direction coarsens unless its
            // "do.no.coarse.in." word is present. The flags go to level + 1, so a line under
            // "wing~0" sets those of index 1.
            const QString coarsening = value.trimmed();
            static const char* const letters[] = {"i", "j", "k"};
            for (int direction = 0; direction < 3; ++direction)
                current->setMultigridCoarse(
                    direction, level + 1,
                    !coarsening.contains(QStringLiteral("do.no.coarse.in.%1").arg(QLatin1String(letters[direction]))));
        }
    }
    return true;
}

// ---------------------------------------------------------------- reference values and far field

bool CDravoSimulation::readSolverReferenceValues()
{
    struct SReference
    {
        const char* label;
        const char* key;
        // Chooses how the value is read and stored: as a point of three numbers, or as the first
        // number alone.
        bool isVector;
    };
    // The labels must equal the echo's text exactly, including case and punctuation, as they are
    // compared whole after trimming.
    static const SReference references[] = {
        {"Longitudinal length", "Reference.ReynoldsLength", false},
        {"Area", "Reference.RefArea", false},
        {"Velocity", "Reference.DynamicPressureVelocity", true},
        {"Moments Ref. Length", "Reference.MomentsLength", true},
        {"Moments About", "Reference.RefPoint", true},
        {"Turbulence Velocity", "Reference.TurbVelocity", false},
        {"Free-Stream Pressure", "Reference.ForceSummationPressure", false},
    };
    for (const QString& raw : getGlobalLogSection(QStringLiteral("## Global Reference Values"), g_EchoBanner, QString())) {
        const QString line = echoClean(raw);
        const QString label = echoPiece(line, ":", 0).trimmed();
        for (const SReference& reference : references) {
            if (label != QLatin1String(reference.label))
                continue;
            // Brackets and commas are deleted, not replaced, so the blanks part the components:
            // "(1, 0, 0)" yields the words 1, 0 and 0.
            const QStringList valueWords =
                echoWords(echoPiece(line, ":", 1).trimmed().remove('(').remove(')').remove(','));
            if (reference.isVector) {
                DVector3D point;
                if (echoPoint(valueWords.mid(0, 3), &point))
                    m_Solver.setParameter(reference.key, point, g_EchoUnset);
            } else {
                double value = 0.0;
                // Only the first word counts, so a unit printed after the number is ignored.
                if (echoReal(valueWords.value(0), &value))
                    m_Solver.setParameter(reference.key, value, 999999.0);
            }
            break;
        }
    }
    return true;
}

bool CDravoSimulation::readSolverFarfieldConditions()
{
    struct SFarfield
    {
        const char* label;
        const char* key;
        // Passed to setParameter as the default that goes with the key.
        double def;
    };
    static const SFarfield conditions[] = {
        {"q", "Flow.DynamicPressure", 999999}, {"p", "Flow.Pressure", 101325}, {"T", "Flow.Temperature", 288},
        {"u", "Flow.UVW0", 0},                 {"v", "Flow.UVW1", 0},         {"w", "Flow.UVW2", 0},
        {"mach", "Flow.Mach", 0.4},            {"pg", "Flow.GasFraction", 0}, {"pv", "Flow.VaporFraction", 0},
        {"Tv", "Yuvo.VibTemperature", 999999}, {"mt", "Turb.TurbViscousity", 999999},
        {"ti", "Turb.TurbIntensity", 999999},
    };
    const QStringList section =
        getGlobalLogSection(QStringLiteral("## Far Field Conditions "), g_EchoBanner, QString());
    if (section.isEmpty())
        return true;
    // Written only once the section is known to exist, so an echo without far-field data keeps the
    // earlier entry mode.
    m_Solver.setParameter("Flow.Entry", qint64(0), qint64(0));

    // The loop runs by index because a "cY" line needs the line after it for its fractions.
    for (int n = 0; n < section.size(); ++n) {
        const QString line = echoClean(section.at(n));
        const QString label = echoPiece(line, ":", 0).trimmed();
        const QString value = echoPiece(line, ":", 1);
        if (label != QLatin1String("cY")) {
            for (const SFarfield& condition : conditions) {
                double number = 0.0;
                if (label == QLatin1String(condition.label) && echoReal(echoWords(value).value(0), &number))
                    m_Solver.setParameter(condition.key, number, condition.def);
            }
            continue;
        }
        // The components, the dominant one marked "*", with their fractions on the next line.
        const QStringList names = echoWords(value.trimmed());
        // On the last line value() returns an empty string instead of reading past the end. Any
        // names then find no matching number of fractions, and the line is skipped.
        QString next = section.value(n + 1);
        // The percent sign is dropped without dividing by 100, so "23.3%" is passed on as 23.3.
        const QStringList fractions = echoWords(next.remove('#').remove('%'));
        if (names.size() != fractions.size())
            continue;
        // Components are collected first and applied only when the full list has been read. One
        // unknown name or unreadable fraction thus leaves the solver's present mixture untouched.
        QVector<QPair<qint64, double>> components;
        qint64 dominant = -1;
        bool complete = true;
        for (int c = 0; c < names.size() && complete; ++c) {
            // The marker is removed before the lookup, so "N2*" is found as "N2". The position in
            // the component list is the id, and -1 means unknown.
            const qint64 id = getComponentNameList().indexOf(QString(names.at(c)).remove('*').remove(' '));
            double fraction = 0.0;
            complete = id >= 0 && echoReal(fractions.at(c), &fraction);
            if (!complete)
                break;
            if (names.at(c).contains('*'))
                dominant = id;
            components.append({id, fraction});
        }
        if (!complete)
            continue;
        // Clearing first keeps components of an earlier setup from staying active beside the new
        // ones.
        m_Solver.clearActiveComponents();
        for (const auto& component : components) {
            m_Solver.setComponentActive(component.first, true);
            m_Solver.setYuvoComponentFraction(component.first, component.second);
        }
        // Without a marked component the first one listed becomes dominant.
        if (dominant < 0 && !components.isEmpty())
            dominant = components.first().first;
        if (dominant >= 0)
            m_Solver.setParameter("Yuvo.DominantComponent", dominant, qint64(0));
    }
    return true;
}

QStringList CDravoSimulation::readComponentData() const
{
    // Names are returned as printed, with any "*" marker kept and repeats not removed. Nothing is
    // stored in the solver, unlike in readSolverFarfieldConditions().
    QStringList names;
    const QStringList section = getGlobalLogSection(QStringLiteral("######## Far Field Conditions ##############"),
                                                    QStringLiteral("##################################"), QString());
    for (const QString& line : section) {
        if (!line.contains(QLatin1String("cY :")))
            continue;
        // Splitting at single blanks gives empty entries where several blanks align the columns;
        // these are left out.
        for (const QString& name : line.split(':').last().trimmed().split(' '))
            if (!name.isEmpty())
                names.append(name.trimmed());
    }
    return names;
}

// ---------------------------------------------------------------- steps and iterations

bool CDravoSimulation::readSolverStepsIterations()
{
    // An echo without the section keeps the CFL schedules and modes.
    if (getGlobalLogContainLine(QStringLiteral("## Step / Iteration")).isEmpty())
        return true;
    const QStringList section = getGlobalLogSection(QStringLiteral("## Step / Iteration"), g_EchoBanner, QString());
    const SEchoZones zones = echoZones(getItemList(ItemTypeZone), getImportIdOffset());
    static const QStringList groupLabels{"CFL(MF)", "CFL(TRB)", "CFL(NEQ)"};
    static const char* const initialKeys[] = {"CFL.InitialMFCFL", "CFL.InitialTurbCFL", "CFL.InitialNeqCFL"};
    static const QStringList growthWords{"linear", "exponential", "tangential"};
    // The index of the group being read: 0 for CFL(MF), 1 for CFL(TRB), 2 for CFL(NEQ). It selects
    // the entry in initialKeys, modes and schedules alike, so their order must agree with
    // groupLabels.
    int group = -1;
    qint64 previousEnd = 1;
    // Mode 2 stands unless the group says otherwise: 1 when it follows CFL(MF), 0 when it is
    // infinite. The entry for CFL(MF) itself is not used.
    qint64 modes[3] = {2, 2, 2};
    QVector<SCFL> schedules[3];

    for (const QString& raw : section) {
        QString line = echoClean(raw);
        const QString label = echoNoBlanks(echoPiece(line, ":", 0));
        qint64 count = 0;
        if (line.contains(QLatin1String("Convergence criteria for virtual time:")) &&
            line.contains(QLatin1String("LOG(NS)@global"))) {
            double drop = 0.0;
            const QStringList lineWords = echoWords(line);
            // The drop is the last word of the line. Its sign is discarded when stored, so -6 and
            // 6 both give 6.
            if (echoReal(lineWords.value(lineWords.size() - 1), &drop)) {
                m_Solver.setParameter("Steps.UseNSResDrop", true, false);
                m_Solver.setParameter("Steps.NSResDrop", std::fabs(drop), 6.0);
            }
        } else if (label == QLatin1String("Iterations") || label == QLatin1String("Steps")) {
            if (echoInteger(echoNoBlanks(echoPiece(line, ":", 1)), &count) && count > 0)
                m_Solver.setParameter(label == QLatin1String("Iterations") ? "Steps.Iterations" : "Steps.Steps",
                                      count, qint64(500));
        } else if (groupLabels.contains(label)) {
            group = groupLabels.indexOf(label);
            // Each group has its own schedule, so counting starts again at iteration 1.
            previousEnd = 1;
        } else if (group < 0) {
            continue;
        } else if (group > 0 && line.contains(QLatin1String("= CFL(MF)"))) {
            modes[group] = 1;
        } else if (group > 0 && line.contains(QLatin1String("Infinite"))) {
            modes[group] = 0;
        } else if (line.contains(QLatin1String("->"))) {
            // "<start> [cfl] -> <end> [cfl] <growth>"
            double cfl = 0.0;
            // Only the start value of the group's first ramp is needed, as each stored ramp holds
            // just its end value. "1 [0.5] -> 100 [5] linear" gives an initial CFL of 0.5.
            if (schedules[group].isEmpty() &&
                echoReal(echoNoBlanks(echoPiece(echoPiece(line, "]", 0), "[", 1)), &cfl))
                m_Solver.setParameter(initialKeys[group], cfl, 1.0);
            const QStringList lineWords = echoWords(line);
            // The position in growthWords is the growth code stored with the ramp. A line ending
            // in another word is not taken as a ramp.
            const int growth = growthWords.indexOf(echoNoBlanks(lineWords.value(lineWords.size() - 1)));
            if (growth < 0)
                continue;
            // The arrow becomes "#" so that the line can be cut at a single character; echoClean()
            // has removed every other "#", which leaves the arrow as the only one.
            line.replace(QLatin1String("->"), QLatin1String("#"));
            const QString after = echoPiece(line, "#", 1);
            qint64 end = 0;
            const bool endRead = echoInteger(echoNoBlanks(echoPiece(after, " ", 0)), &end);
            // The length counts both ends: a first ramp from 1 to 100 lasts 100 - 1 + 1 = 100
            // iterations. A ramp is kept only if both its end and its CFL read.
            if (endRead && echoReal(echoPiece(echoPiece(after, "]", 0), "[", 1), &cfl))
                schedules[group].append(SCFL{qint32(growth), end - previousEnd + 1, cfl});
            previousEnd = endRead ? end : 0;
        }
    }

    // All three groups are stored once the section exists. A group it does not mention gets an
    // empty schedule, and for the last two also mode 2, replacing what an earlier import left.
    m_Solver.setCFLList(0, schedules[0]);
    m_Solver.setParameter("CFL.TurbCFL", modes[1], qint64(1));
    m_Solver.setCFLList(1, schedules[1]);
    m_Solver.setParameter("CFL.NeqCFL", modes[2], qint64(1));
    m_Solver.setCFLList(2, schedules[2]);

    // "<zone> : cfl factor <value>"
    for (const QString& raw : section) {
        // This second pass tries every line again and keeps those whose label names a zone, so
        // zone factors may stand anywhere in the section.
        QString line = echoClean(raw);
        CZone* zone = zones.find(echoPiece(line, ":", 0).trimmed());
        if (!zone)
            continue;
        line.replace(QLatin1String("cfl factor"), QLatin1String("#"));
        double factor = 0.0;
        // Zero is accepted as a factor; a negative or unreadable one leaves the zone as it was.
        if (echoReal(echoPiece(echoPiece(line, "#", 1).remove(':'), " ", 0), &factor) && factor >= 0.0)
            zone->setCFLFactor(factor);
    }
    return true;
}

// ---------------------------------------------------------------- files and folders

bool CDravoSimulation::readSolverIO()
{
    for (const QString& raw : getGlobalLogSection(QStringLiteral("## Files & Folders"), g_EchoBanner, QString())) {
        const QString line = echoClean(raw);
        const QString label = echoPiece(line, ":", 0).trimmed();
        const QString value = echoPiece(line, ":", 1);
        const QStringList valueWords = echoWords(value);
        qint64 number = 0;
        if (label.startsWith(QLatin1String("save."))) {
            // The overwrite flag comes from the label, not the value, and is stored only together
            // with a readable interval.
            if (echoInteger32(valueWords.value(0), &number)) {
                m_Solver.setParameter("Steps.SaveEvery", number, qint64(100));
                m_Solver.setParameter("Steps.SaveOverwrite", label.contains(QLatin1String("overwrite")), true);
            }
        } else if (label == QLatin1String("backup")) {
            // The count is the last word. With no words the index is -1, value() returns an empty
            // string and the read fails.
            if (echoInteger32(valueWords.value(valueWords.size() - 1), &number))
                m_Solver.setParameter("Steps.BackupAmount", number, qint64(1));
        } else if (label == QLatin1String("chimera") || label.contains(QLatin1String("wall.distance"))) {
            // "<save|load> -> <file>"
            const bool save = value.split(' ').contains(QStringLiteral("save"));
            // The file is what follows the arrow, which is turned into "#" as the cutting
            // character. The word "save" ahead of it selects saving; anything else means loading.
            const QString file = echoPiece(QString(value).replace(QLatin1String("->"), QLatin1String("#")), "#", 1).trimmed();
            if (file.isEmpty() || !echoSafeText(file))
                continue;
            if (label == QLatin1String("chimera"))
                save ? m_Solver.setChimeraSave(file) : m_Solver.setChimeraLoad(file);
            else
                save ? m_Solver.setChimeraWallDistanceSave(file) : m_Solver.setChimeraWallDistanceLoad(file);
        }
    }
    return true;
}

// ---------------------------------------------------------------- defaults

bool CDravoSimulation::readSolverDefaults()
{
    const QStringList section = getGlobalLogSection(QStringLiteral("## Defaults "), g_EchoBanner, QString());
    // The zones are needed again after the loop, where each one's mode is compared with the run's.
    // That comparison waits until all lines are read, so zone lines may come before the run's own.
    const SEchoZones zones = echoZones(getItemList(ItemTypeZone), getImportIdOffset());
    for (const QString& raw : section) {
        const QStringList pieces = echoClean(raw).split(':', Qt::SkipEmptyParts);
        // The number of pieces tells the scope: "wing : detect : no" has three and concerns one
        // zone, "detect : no" has two and concerns the whole run.
        if (pieces.size() == 3) {
            CZone* zone = zones.find(echoNoBlanks(pieces.at(0)));
            if (!zone)
                continue;
            const QString key = echoNoBlanks(pieces.at(1));
            const QString value = echoNoBlanks(pieces.at(2));
            if (key == QLatin1String("detect")) {
                // Mode 3 turns detection off and 0 is the plain setting, which a later "bc" line
                // may refine to 1 or 2. The "detect" line must come first, since it overwrites
                // whatever "bc" set.
                zone->setBCDetect(value == QLatin1String("no") ? 3 : 0);
            } else if (key == QLatin1String("bc") && zone->getBCDetect() != 3) {
                if (value == QLatin1String("noslip"))
                    zone->setBCDetect(1);
                else if (value == QLatin1String("impermeable"))
                    zone->setBCDetect(2);
            }
        } else if (pieces.size() == 2) {
            const QString key = echoNoBlanks(pieces.at(0));
            const QString value = echoNoBlanks(pieces.at(1));
            double number = 0.0;
            if (key == QLatin1String("detect.tolerance")) {
                if (echoReal(value, &number))
                    m_Solver.setParameter("Exec.DetectTolerance", number, 1e-8);
            } else if (key == QLatin1String("chimera.tolerance")) {
                if (echoReal(value, &number))
                    m_Solver.setParameter("Exec.ChimeraTolerance", number, 999999.0);
            } else if (key == QLatin1String("detect")) {
                // The run uses the same codes as the zones: 3 for off, 0 for plain, 1 for noslip,
                // 2 for impermeable.
                m_Solver.setParameter("Exec.BCDetect", qint64(value == QLatin1String("no") ? 3 : 0), qint64(0));
            } else if (key == QLatin1String("bc") && m_Solver.getParameterInt("Exec.BCDetect", 0) != 3) {
                // The mode is read back from the solver, so a "detect : no" seen earlier blocks
                // this line. If the echo had no "detect" line, the value from before the import
                // decides.
                if (value == QLatin1String("noslip"))
                    m_Solver.setParameter("Exec.BCDetect", qint64(1), qint64(0));
                else if (value == QLatin1String("impermeable"))
                    m_Solver.setParameter("Exec.BCDetect", qint64(2), qint64(0));
            }
        }
    }
    // Zones repeating the run's detection mode follow the run.
    for (CZone* zone : zones.zones)
        if (zone->getBCDetect() == m_Solver.getParameterInt("Exec.BCDetect", 0))
            zone->setBCDetect(0);
    return true;
}
