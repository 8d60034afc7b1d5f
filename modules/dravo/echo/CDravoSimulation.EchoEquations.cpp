// CDravoSimulation: readers of the equation set, scheme and tricks sections of
// the configuration echo. Lines lose every "#" before they are cut; a value
// that does not read leaves its key as it was.

#include "modules/dravo/model/CDravoSimulation.h"

#include "modules/dravo/model/CZone.h"
#include "modules/dravo/echo/DravoEchoText.h"

namespace
{

// A blend function and central order from a "<blend>.<order>" token; false when no pair composes it.
bool blendPair(const QString& token, qint64* blend, qint64* order)
{
    // The pairs are composed and compared whole instead of cutting the token at a dot, so a name
    // that itself holds a dot would still match. On failure both outputs keep the caller's values.
    for (int b : getHybridBlendValueList())
        for (int o : getHybridCentralOrderValueList())
            if (QStringLiteral("%1.%2").arg(getHybridBlendNameList().value(b), getHybridCentralOrderNameList().value(o)) ==
                token) {
                *blend = b;
                *order = o;
                return true;
            }
    return false;
}

// The sigma_0 of a blend line, when the line gives a readable one.
bool blendSigma(const QString& line, double* sigma)
{
    // The marker is tested first, so a line without it leaves sigma alone. The number is the first
    // word behind the marker, and what follows it is ignored.
    return line.contains(QLatin1String("sigma_0:")) &&
           echoReal(echoWords(echoAfter(line, QStringLiteral("sigma_0:"))).value(0), sigma);
}

// The first value whose (lower-cased) name equals the word, -1 for none.
int matchName(const QString& word, const QVector<int>& values, const QStringList& names, bool lower)
{
    // Only the names are lower-cased, not the word, so with lower set the caller must pass a
    // lower-case word or nothing matches. The order of values decides between equal names.
    for (int value : values) {
        const QString name = lower ? names.value(value).toLower() : names.value(value);
        if (name == word)
            return value;
    }
    return -1;
}
} // namespace

// ---------------------------------------------------------------- equation set

bool CDravoSimulation::readSolverEquationSet()
{
    // An echo without the section (a truncated or foreign log) changes no setting.
    if (getGlobalLogContainLine(QStringLiteral("## Equation Set")).isEmpty())
        return true;
    const QStringList section = getGlobalLogSection(QStringLiteral("## Equation Set"), g_EchoBanner, QString());
    // Solver lines and zone lines stand in the same section. Zone lines are matched by name
    // against these zones, and some of them are compared with solver values already read.
    const SEchoZones zones = echoZones(getItemList(ItemTypeZone), getImportIdOffset());
    static const QStringList equationSets{"inviscid", "laminar", "turbulent"};
    // Stays true unless the section denies it, because the echo is only searched for the negative
    // sentence.
    bool lowMach = true;

    for (int n = 0; n < section.size(); ++n) {
        // Tested on the raw line, before cleaning.
        if (section.at(n).contains(QLatin1String("No Low-Mach preconditioning"))) {
            lowMach = false;
            continue;
        }
        const QString line = echoClean(section.at(n));
        const QStringList lineWords = echoWords(line);
        if (line.contains(QLatin1String("Gas Gamma")) || line.contains(QLatin1String("Gas Constant"))) {
            double value = 0.0;
            // The number is the last word of the line, whatever text stands before it. If it does
            // not read, the gas value stays as it was.
            if (echoReal(lineWords.value(lineWords.size() - 1), &value)) {
                if (line.contains(QLatin1String("Gas Gamma")))
                    m_Solver.setParameter("Flow.Gamma", value, 1.4);
                else
                    m_Solver.setParameter("Flow.R", value, 287.22);
            }
            continue;
        }
        // A steady run has no time step to look for, so the line is finished here.
        if (line.contains(QLatin1String("Steady state"))) {
            m_Solver.setNumericalTimeMarching(0);
            continue;
        }
        bool marching = false;
        // The order is recognised by composing the full phrase with each of the three order names.
        // The loop ends at the first hit, and its index is the value stored as temporal order.
        for (int order = 0; order < 3 && !marching; ++order) {
            if (line.contains(QStringLiteral("dualtime%1 stepping").arg(getTemporalOrderNameList().value(order)))) {
                m_Solver.setNumericalTimeMarching(1);
                m_Solver.setParameter("Numerical.TemporalOrder", qint64(order), qint64(0));
                marching = true;
            }
        }
        // Tested only if no dual-time phrase was found, so a line cannot switch from marching 1 to
        // marching 2.
        if (!marching && line.contains(QLatin1String("Unsteady physical delta time is"))) {
            m_Solver.setNumericalTimeMarching(2);
            marching = true;
        }
        if (marching) {
            // The step stands in brackets on the following line.
            const QString next = section.value(n + 1);
            // Cutting "[0.002]" at "]" leaves "[0.002", and the piece behind "[" is "0.002". If
            // the marching line is the last one, section.value gives an empty string and the step
            // is not taken from the log. The loop index is not moved, so the following line is
            // also examined on its own.
            double step = 0.0;
            if (echoReal(echoPiece(echoPiece(next, "]", 0), "[", 1), &step))
                m_Solver.setParameter("Steps.TimeStep", step, 0.001);
            continue;
        }
        if (lineWords.value(0) == QLatin1String("Set:")) {
            const QString word = echoNoBlanks(lineWords.value(1));
            // The position in equationSets is the number stored: 0 for inviscid, 1 for laminar, 2
            // for turbulent. The word may carry more text, since it only has to contain the name.
            for (int set = 0; set < equationSets.size(); ++set)
                if (word.contains(equationSets.at(set)))
                    m_Solver.setNumericalEquationSet(set);
            // Stays 0 if no prefix is found, and is written in either case, so a "Set:" line
            // always replaces the physical model. The first prefix contained wins, which makes the
            // order of the prefix list matter.
            qint64 model = 0;
            for (int prefix = 0; prefix < getPhysicalModelPrefix().size(); ++prefix)
                if (word.contains(getPhysicalModelPrefix().at(prefix))) {
                    model = prefix;
                    break;
                }
            m_Solver.setNumericalPhysicalModel(model);
        }

        const QString label = echoPiece(line, ":", 0).trimmed();
        if (label == QLatin1String("Turbulence Model")) {
            const QString text = echoPiece(line, ":", 1);
            // Written for every such line, so a line without the word clears the correction.
            m_Solver.setParameter("Turb.CompressCorrection", line.contains(QLatin1String("compressibility.correction")),
                                  false);
            const QString token = echoWords(text).value(0);
            bool found = false;
            // The token is not taken apart. Every permitted combination is composed as model, then
            // a dot and the hybrid name if there is one, then the order name, until one equals it:
            // "m", "h" and "o" give "m.ho", or "mo" without a hybrid name. The hybrid names to try
            // depend on the model, so the model must be the outer loop.
            for (int model : getTurbModelValueList()) {
                for (int hybrid : getHybridModelValueList(TurbulenceModel_e(model))) {
                    for (int order : getTurbOrderValueList()) {
                        QString name = getTurbModelNameList().value(model);
                        if (!getHybridModelNameList().value(hybrid).isEmpty())
                            name += '.' + getHybridModelNameList().value(hybrid);
                        name += getTurbOrderNameInFileList().value(order);
                        if (name != token)
                            continue;
                        // Model, hybrid and order are stored together, only on a full match. If
                        // nothing matches, these three stay as they were, while the other settings
                        // of the line are still read below.
                        m_Solver.setTurbModel(model);
                        m_Solver.setParameter("Turb.HybridModel", qint64(hybrid), qint64(0));
                        m_Solver.setParameter("Turb.TurbOrder", qint64(order), qint64(0));
                        found = true;
                        break;
                    }
                    // A break leaves one loop only, so found carries the end of the search
                    // outwards through the other two.
                    if (found)
                        break;
                }
                if (found)
                    break;
            }
            // Compared as a whole word, so "mlc" inside a longer word does not count.
            m_Solver.setParameter("Turb.MixLayerCorrection", echoWords(text).contains(QStringLiteral("mlc")), false);
            m_Solver.setParameter("Turb.SGSLength",
                                  qint64(echoContained(text, getSGSLengthValueList(), getSGSLengthNameList(), true)),
                                  qint64(1));
            const int fk = echoContained(text, getFkMethodValueList(), getFkMethodNameList(), true);
            m_Solver.setParameter("Turb.FkMethod", qint64(fk), qint64(1));
            const QString fkKeyword = getFkMethodNameList().value(fk);
            double fkValue = 0.0;
            // The number is expected right behind the method's name. The test for an empty name
            // comes first, as there would be no place in the text from which to read.
            if (!fkKeyword.isEmpty() && echoReal(echoNoBlanks(echoAfter(text, fkKeyword)), &fkValue))
                m_Solver.setParameter("Turb.FkValue", fkValue, 999999.0);
        } else if (label == QLatin1String("Hybrid Shield")) {
            double distance = 0.0;
            // The distance decides for the whole line: if it does not read, the shield flag, the
            // distance and the shield kind all stay unchanged.
            if (echoReal(echoPiece(echoPiece(line, ":", 1), ";", 0).trimmed(), &distance)) {
                m_Solver.setParameter("Turb.GISWallDistanceShield", true, false);
                m_Solver.setParameter("Turb.GISWallDistanceValue", distance, 999999.0);
                const int shield = echoContained(line, getGISShieldValueList(), getGISShieldNameList(), false);
                if (shield >= 0)
                    m_Solver.setParameter("Turb.GISShield", qint64(shield), qint64(0));
            }
        } else if (label == QLatin1String("Hybrid Blend")) {
            qint64 blend = 0;
            qint64 order = 0;
            // The pair ends at the first ";", and sigma_0 is looked for separately, so either can
            // be read when the other is missing.
            if (blendPair(echoPiece(echoPiece(line, ":", 1), ";", 0).trimmed(), &blend, &order)) {
                m_Solver.setParameter("Numerical.HybridBlendFunction", blend, qint64(0));
                m_Solver.setParameter("Numerical.HybridCentralOrder", order, qint64(0));
            }
            double sigma = 0.0;
            if (blendSigma(line, &sigma))
                m_Solver.setNumericalHybridSigma0(sigma);
        } else if (label == QLatin1String("Zone")) {
            // The label is the text before the first colon, so "Zone: a; Hybrid Blend: ..."
            // arrives here and not in the branches for the run. The name ends at the ";", and
            // lines of unknown zones are skipped.
            CZone* zone = zones.find(echoPiece(echoPiece(line, ":", 1), ";", 0).trimmed());
            if (!zone)
                continue;
            if (line.contains(QLatin1String("Hybrid Blend:"))) {
                qint64 blend = 0;
                qint64 order = 0;
                if (blendPair(echoPiece(echoAfter(line, QStringLiteral("Hybrid Blend:")), ";", 0).trimmed(), &blend,
                              &order)) {
                    zone->setHybridBlendFunction(blend);
                    zone->setHybridCentralOrder(order);
                }
                double sigma = 0.0;
                if (blendSigma(line, &sigma))
                    zone->setHybridSigma0(sigma);
            } else if (line.contains(QLatin1String("Hybrid Shield"))) {
                // Unlike for the run, the flag is set by the words alone; only the distance and
                // the kind of shield depend on a readable number.
                zone->setGISWallDistanceShield(true);
                double distance = 0.0;
                if (echoReal(echoPiece(echoAfter(line, QStringLiteral("Hybrid Shield:")), ";", 0).trimmed(),
                             &distance)) {
                    zone->setGISWallDistanceValue(distance);
                    const int shield = echoContained(line, getGISShieldValueList(), getGISShieldNameList(), false);
                    if (shield >= 0)
                        zone->setGISShield(shield);
                }
            } else if (line.contains(QLatin1String("Turbulence Model:"))) {
                const QString settings = echoAfter(line, QStringLiteral("Turbulence Model:"));
                const int fk = echoContained(settings, getFkMethodValueList(), getFkMethodNameList(), true);
                // Compared with the solver at once and not after the loop, so the run's own
                // "Turbulence Model" line must have been read before the zone lines. A method
                // equal to the run's is not written to the zone.
                if (fk != m_Solver.getParameterInt("Turb.FkMethod", 1))
                    zone->setFkMethod(fk);
                // The zone keeps an Fk value of its own only where it differs from the simulation's.
                const QString fkKeyword = getFkMethodNameList().value(fk);
                double fkValue = 0.0;
                const QString fkText = echoNoBlanks(echoAfter(settings, fkKeyword));
                // The zone takes the value as text. A null string stands in when it equals the
                // run's value, so the zone carries no copy of its own.
                if (!fkKeyword.isEmpty() && echoReal(fkText, &fkValue))
                    zone->setFkValue(fkValue == m_Solver.getParameterDouble("Turb.FkValue", 999999.0) ? QString()
                                                                                                         : fkText);
                const int sgs = echoContained(settings, getSGSLengthValueList(), getSGSLengthNameList(), true);
                if (sgs != m_Solver.getParameterInt("Turb.SGSLength", 1))
                    zone->setSGSLength(sgs);
                const int scale =
                    echoContained(line, getGridLengthScaleValueList(), getGridLengthScaleNameList(), false);
                // A negative result means that the line names no scale, and the zone keeps the one
                // it has.
                if (scale >= 0)
                    zone->setGridLengthScale(scale);
            }
        }
    }

    // Zones repeating the simulation's shield settings follow the simulation.
    for (CZone* zone : zones.zones) {
        // Done after the loop, when the run's values are final. Exact comparison of doubles works
        // here because equal text reads as equal numbers. With a distance of 0.5 for both, the
        // zone gets 999999; a zone with 0.7 keeps it.
        if (zone->getGISWallDistanceValue() == m_Solver.getParameterDouble("Turb.GISWallDistanceValue", 999999.0))
            zone->setGISWallDistanceValue(999999.0);
        // Kinds are compared on their own, apart from the distance: a zone can follow the run in
        // one and not in the other. The value 4 replaces a copy of the run's kind.
        if (zone->getGISShield() == m_Solver.getParameterInt("Turb.GISShield", 0))
            zone->setGISShield(4);
    }
    // Written once after the loop, because the denying sentence may stand anywhere in the section.
    m_Solver.setParameter("Numerical.LowMachPreconditioning", lowMach, false);
    return true;
}

// ---------------------------------------------------------------- scheme

bool CDravoSimulation::readSolverScheme()
{
    // An echo without the section changes no setting: no method, axisymmetric or zone write.
    if (getGlobalLogContainLine(QStringLiteral("## Scheme")).isEmpty())
        return true;
    const QStringList section = getGlobalLogSection(QStringLiteral("## Scheme"), g_EchoBanner, QString());
    const SEchoZones zones = echoZones(getItemList(ItemTypeZone), getImportIdOffset());
    // These four are gathered in the loop and used only after it. A section without a "Dimensions"
    // line therefore writes no axisymmetry, no uniform step and the default angle, replacing
    // earlier settings.
    bool axisymmetric = false;
    bool uniformDT = false;
    double angle = 999999.0;
    bool b2 = true;

    // A scheme word with its "delta <value>" pairs ("Convection RHS", "Convection Jacs").
    const auto readConvection = [this](QString line, const QVector<int>& values, const QStringList& names,
                                       void (CSolver::*setter)(qint64), const char* deltaKey) {
        // Removing the sign makes "delta = 0.1" two words, name and number, so that the loop below
        // can step in pairs. The line is taken by value because it is changed here.
        line.remove('=');
        const QStringList valueWords = echoWords(echoPiece(line, ":", 1).trimmed());
        const int value = matchName(valueWords.value(0).toLower(), values, names, true);
        if (value >= 0)
            (m_Solver.*setter)(value);
        // One scheme word and a full pair make three words; with fewer there is no delta to read.
        if (valueWords.size() < 3)
            return;
        // With the words "x", "delta" and "0.1", w is 1 and the pair is words 1 and 2. The bound w
        // + 1 keeps a name without a number from being read past the end. Pairs of another name
        // are stepped over, and a later delta replaces an earlier one.
        for (int w = 1; w + 1 < valueWords.size(); w += 2) {
            double delta = 0.0;
            if (valueWords.at(w).toLower() == QLatin1String("delta") && echoReal(valueWords.at(w + 1), &delta))
                m_Solver.setParameter(deltaKey, delta, 999999.0);
        }
    };
    // "epsilon = <value>": gives the line with the marker cut out.
    const auto readEpsilon = [this](const QString& line) {
        // "#" can serve as the cutting mark because cleaned lines hold none. "Limiter: x epsilon =
        // 0.2" becomes "Limiter: x #0.2", whose second piece starts with the number. The marker
        // needs text before it, since empty pieces are skipped and the number would otherwise be
        // the first piece.
        QString changed = line;
        changed.replace(QLatin1String("epsilon = "), QLatin1String("#"));
        double epsilon = 0.0;
        if (echoReal(echoWords(changed.split('#', Qt::SkipEmptyParts).value(1)).value(0), &epsilon))
            m_Solver.setParameter("Numerical.SpatialOrderEpsilon", epsilon, 999999.0);
        return changed;
    };

    for (const QString& raw : section) {
        QString line = echoClean(raw);
        // Only noted here; the method is settled after the loop.
        if (line.contains(QLatin1String("Not using b2 scheme"))) {
            b2 = false;
            continue;
        }
        if (line.contains(QLatin1String("No virtual time step calculation in:"))) {
            // i, j and k give 0, 1 and 2, and any other word gives -1. One direction is read from
            // a line, and directions that are not named are left as they are.
            const int direction =
                QStringList{"i", "j", "k"}.indexOf(echoWords(echoPiece(line, ":", 1)).value(0).trimmed());
            if (direction >= 0)
                m_Solver.setNumericalExcludedTimeStepCalculation(direction, true);
            continue;
        }
        QString label = echoPiece(line, ":", 0).trimmed();
        QString value = echoPiece(line, ":", 1);

        if (label == QLatin1String("Dimensions")) {
            // Both flags are assigned and not merely switched on, so the last "Dimensions" line
            // decides.
            axisymmetric = line.contains(QLatin1String("axisymmetric"));
            uniformDT = line.contains(QLatin1String("uniform.dt"));
            if (line.contains(QLatin1String("angle.deg"))) {
                QString copy = line;
                copy.replace('=', ' ').replace(',', ' ');
                // The 9 is the length of "angle.deg". With "=" and "," turned into blanks,
                // "angle.deg=1.5,x" leaves "1.5 x" behind the keyword, and its first word is the
                // angle.
                const QString after = copy.mid(copy.indexOf(QLatin1String("angle.deg")) + 9).trimmed();
                double read = 0.0;
                if (echoReal(echoWords(after).value(0), &read))
                    angle = read;
            }
            continue;
        }
        if (label == QLatin1String("Sweeps")) {
            // Removing in place also changes value, which is harmless as this branch ends with
            // continue.
            const QString sweep = value.remove(';').remove(' ');
            const QString letters = QStringLiteral("ijk");
            // Accepts only the six orders of i, j and k: three letters, all from the set and no
            // two equal.
            if (sweep.size() == 3 && letters.contains(sweep.at(0)) && letters.contains(sweep.at(1)) &&
                letters.contains(sweep.at(2)) && sweep.at(0) != sweep.at(1) && sweep.at(0) != sweep.at(2) &&
                sweep.at(1) != sweep.at(2)) {
                // The letters become the digits 1 to 3 in the order of sweeping: "kij" gives 100 *
                // 3 + 10 * 1 + 2 = 312, and "ijk" gives the default 123.
                const qint64 order = 100 * (letters.indexOf(sweep.at(0)) + 1) +
                                     10 * (letters.indexOf(sweep.at(1)) + 1) + letters.indexOf(sweep.at(2)) + 1;
                m_Solver.setParameter("Numerical.SweepOrder", order, qint64(123));
            }
            continue;
        }
        if (label == QLatin1String("MF/NS Scheme")) {
            const QString word = echoWords(value).value(0);
            // The list in which the word is found also decides the method: 1 for implicit, 0 for
            // explicit. The 1 is provisional, as it may become 2 after the loop. The explicit list
            // is searched second and would win for a name in both.
            for (int scheme : getImplicitNumericalSchemeValueList())
                if (getImplicitNumericalSchemeNameList().value(scheme).toLower() == word) {
                    m_Solver.setNumericalImplicitNumericalScheme(scheme);
                    m_Solver.setNumericalMethod(1);
                }
            for (int scheme : getExplicitNumericalSchemeValueList())
                if (getExplicitNumericalSchemeNameList().value(scheme).toLower() == word) {
                    m_Solver.setNumericalExplicitNumericalScheme(scheme);
                    m_Solver.setNumericalMethod(0);
                }
            qint64 amount = 0;
            // Only implicit scheme 4 takes a count, as the third word of the value. The test
            // relies on the scheme just stored above, and on the method still being 1 during the
            // loop.
            if (m_Solver.getNumericalMethod() == 1 && m_Solver.getNumericalImplicitNumericalScheme() == 4 &&
                echoInteger(echoWords(value).value(2), &amount))
                m_Solver.setParameter("Numerical.SubIterAmount", amount, qint64(1));
            continue;
        }
        if (label == QLatin1String("Realizability")) {
            const int realize = matchName(value.trimmed(), getRealizeRSMValueList(), getRealizeRSMNameList(), true);
            if (realize >= 0)
                m_Solver.setParameter("Turb.RealizeRSM", qint64(realize), qint64(0));
            continue;
        }
        if (label == QLatin1String("Turbulence Scheme")) {
            // This sentence must be tested before the names, since its first word would be looked
            // up as a scheme. It stores 0 and leaves the subiteration count alone.
            if (line.contains(QLatin1String("follows MF/NS scheme"))) {
                m_Solver.setTurbScheme(0);
                continue;
            }
            const int scheme = matchName(echoWords(value).value(0), getTurbSchemeValueList(), getTurbSchemeNameList(), true);
            if (scheme >= 0)
                m_Solver.setTurbScheme(scheme);
            qint64 amount = 0;
            // Writes the same key as the MF/NS scheme above, so if both lines give a count, the
            // later line stands.
            if (scheme == 4 && echoInteger(echoWords(value).value(2), &amount))
                m_Solver.setParameter("Numerical.SubIterAmount", amount, qint64(1));
            continue;
        }
        if (label == QLatin1String("Convection RHS")) {
            readConvection(line, getConvectionFluxValueList(), getConvectionFluxNameList(),
                           &CSolver::setNumericalConvectionFlux, "Numerical.ConvectionFluxDelta");
            continue;
        }
        if (label == QLatin1String("Convection Jacs")) {
            readConvection(line, getConvectionJacobianValueList(), getConvectionJacobianNameList(),
                           &CSolver::setNumericalConvectionJacobian, "Numerical.ConvectionJacobianDelta");
            continue;
        }
        if (label == QLatin1String("Turbulent Jacs")) {
            const QStringList& names = getTurbConvectionJacobianNameList();
            for (int index = 0; index < names.size(); ++index)
                if (!names.at(index).isEmpty() && line.contains(names.at(index))) {
                    m_Solver.setParameter("Turb.ConvectionJacobian", qint64(index), qint64(1));
                    break;
                }
        }
        if (line.contains(QLatin1String("Diffusion Central-Differencing"))) {
            // The three arrays belong together by position: "metrics" gives 1 and 1, "thin.layer"
            // 1 on the left and 0 on the right, "thin.metrics" 0 and 1. A new word needs an entry
            // in all three.
            static const QStringList gradients{"metrics", "thin.layer", "thin.metrics"};
            static const qint64 lhs[] = {1, 1, 0};
            static const qint64 rhs[] = {1, 0, 1};
            const QStringList lineWords = echoWords(line);
            // The word is the last of the line. If it is not in the list, neither side is changed.
            const int gradient = gradients.indexOf(lineWords.value(lineWords.size() - 1));
            if (gradient >= 0) {
                m_Solver.setParameter("Turb.TurbLHS", lhs[gradient], qint64(0));
                m_Solver.setParameter("Turb.TurbRHS", rhs[gradient], qint64(1));
            }
            continue;
        }
        if (label == QLatin1String("Order")) {
            const QString order = echoNoBlanks(value);
            const int spatial =
                echoContained(order, getSpatialOrderValueList(), getSpatialOrderNameInFileList(), false);
            if (spatial >= 0)
                m_Solver.setParameter("Numerical.SpatialOrder", qint64(spatial), qint64(2));
            // The sub-type must follow a dot in the order text, which keeps its name from matching
            // elsewhere in the word. Empty names are passed over, since a bare dot would match too
            // easily.
            for (int subType : getOrderSubTypeValueList()) {
                const QString keyword = getOrderSubTypeNameInfFileList().value(subType);
                if (!keyword.isEmpty() && order.contains('.' + keyword)) {
                    m_Solver.setNumericalSpatialOrderSubType(subType);
                    break;
                }
            }
            // Read here because the branch ends with continue and does not reach the general
            // epsilon step. The changed line is of no further use.
            if (line.contains(QLatin1String("epsilon = ")))
                readEpsilon(line);
            continue;
        }
        if (line.contains(QLatin1String("epsilon = "))) {
            // Label and value are cut again from the changed line, so that the branches below see
            // the same text as line.
            line = readEpsilon(line);
            label = echoPiece(line, ":", 0).trimmed();
            value = echoPiece(line, ":", 1);
        }
        // Labels are compared whole, so "Limiter for turbulence" and "Limiter for neq" do not end
        // up here.
        if (label == QLatin1String("Limiter")) {
            const int limiter = matchName(echoWords(value).value(0), getLimiterValueList(), getLimiterNameList(), true);
            if (limiter >= 0)
                m_Solver.setNumericalLimiter(limiter);
            double parameter = 0.0;
            // " eps=" is a marker of its own, different from "epsilon = ", and feeds the limiter's
            // parameter instead of the spatial order's epsilon.
            if (line.contains(QLatin1String(" eps=")) &&
                echoReal(echoWords(echoAfter(line, QStringLiteral(" eps="))).value(0), &parameter))
                m_Solver.setParameter("Numerical.LimiterParameter", parameter, 999999.0);
        } else if (label == QLatin1String("Limiter for turbulence")) {
            const int limiter =
                matchName(echoWords(value).value(0), getTurbLimiterValueList(), getTurbLimiterNameList(), true);
            if (limiter >= 0)
                m_Solver.setTurbLimiter(limiter);
        } else if (label == QLatin1String("Limiter for neq")) {
            const int limiter =
                matchName(echoWords(value).value(0), getNeqLimiterValueList(), getNeqLimiterNameList(), true);
            if (limiter >= 0)
                m_Solver.setYuvoNeqLimiter(limiter);
        } else if (label == QLatin1String("Zone")) {
            CZone* zone = zones.find(echoPiece(value.trimmed(), ";", 0).trimmed());
            // Zone lines without an order have nothing to read here.
            if (!zone || !line.contains(QLatin1String("Order:")))
                continue;
            const QString order = echoNoBlanks(echoAfter(line, QStringLiteral("Order:")));
            // The loop does not stop at a hit, so if several names are contained in the text, the
            // last one in the value list stands.
            for (int spatial : getSpatialOrderValueList())
                if (order.contains(getSpatialOrderNameList().value(spatial)))
                    zone->setSpatialOrder(spatial);
            for (int subType : getOrderSubTypeValueList())
                if (order.contains('.' + getOrderSubTypeNameList().value(subType)))
                    zone->setSpatialOrderSubType(subType);
        }
    }

    m_Solver.setParameter("Numerical.AxisymmetricMode", axisymmetric, false);
    // The default passed is true, so a section that does not mention "uniform.dt" stores a real
    // departure from it.
    m_Solver.setParameter("Numerical.UniformDT", uniformDT, true);
    m_Solver.setParameter("Numerical.AxisymmetricAngleDeg", angle, 999999.0);
    // An implicit method with the b2 scheme is method 2. This must wait until the loop is over,
    // because the sentence on b2 can stand before or after the scheme line and the subiteration
    // test needs to see 1.
    if (m_Solver.getNumericalMethod() == 1 && b2)
        m_Solver.setNumericalMethod(2);
    for (CZone* zone : zones.zones) {
        // Compared after the loop, against the run's final order: with 2 for the run, a zone with
        // 2 gets 3, while a zone with 1 keeps its own.
        if (zone->getSpatialOrder() == m_Solver.getParameterInt("Numerical.SpatialOrder", 2))
            zone->setSpatialOrder(3);
        // The sub-type is handled apart from the order, so a zone may keep one and give up the
        // other.
        if (zone->getSpatialOrderSubType() == m_Solver.getNumericalSpatialOrderSubType())
            zone->setSpatialOrderSubType(3);
    }
    return true;
}

// ---------------------------------------------------------------- tricks

bool CDravoSimulation::readSolverTricks()
{
    // No test for a missing section is needed: nothing is written outside the loop, so an empty
    // list changes nothing.
    const QStringList section = getGlobalLogSection(QStringLiteral("### Tricks"), g_EchoBanner, QString());
    // Built in the order of getCutoffValueList, so that a position found here is also the position
    // of the value there.
    QStringList cutoffNames;
    for (int value : getCutoffValueList())
        cutoffNames.append(getCutoffNameInFileList().value(value));
    // Keywords and keys are paired by position, here and for the sor lists below; entries must be
    // added or moved in both.
    static const QStringList deltaKeywords{"dq.mss.factor", "dq.mom.factor", "dq.trb.factor", "dq.nrg.factor",
                                           "dq.phi.factor"};
    static const char* const deltaKeys[] = {"Numerical.DeltaQMass", "Numerical.DeltaQMom", "Numerical.DeltaQTurb",
                                            "Numerical.DeltaQEnergy", "Numerical.DeltaQPhi"};
    static const QStringList sorKeywords{"sor.mf", "sor.tu", "sor.neq"};
    static const char* const sorKeys[] = {"Numerical.MFSOR", "Numerical.TurbSOR", "Numerical.NEQSOR"};

    for (const QString& raw : section) {
        const QString line = echoClean(raw);
        const QString key = echoNoBlanks(echoPiece(line, ":", 0));
        const QStringList lineWords = echoWords(line);
        double value = 0.0;
        if (sorKeywords.contains(key)) {
            // The number is the third word, as in "sor.mf : 0.8", where the colon stands as a word
            // of its own.
            if (echoReal(lineWords.value(2), &value))
                m_Solver.setParameter(sorKeys[sorKeywords.indexOf(key)], value, 999999.0);
            continue;
        }
        if (deltaKeywords.contains(key)) {
            // Here the number is taken from the text behind the colon, so blanks around the colon
            // do not matter.
            if (echoReal(echoNoBlanks(echoPiece(line, ":", 1)), &value))
                m_Solver.setParameter(deltaKeys[deltaKeywords.indexOf(key)], value, 1.0);
            continue;
        }
        // Cutoffs: "p < max", "T > min" or "min < r < max".
        const int less = line.count('<');
        const int greater = line.count('>');
        // Lets through one or two "<" without ">", or a single ">" alone. All other lines of the
        // section are passed over here.
        if (!((greater == 0 && (less == 1 || less == 2)) || (greater == 1 && less == 0)))
            continue;
        // With one sign the parameter is the first word, as in "p < 10"; with two it is the third,
        // as in "0.1 < r < 5".
        const int position = cutoffNames.indexOf(lineWords.value(less + greater == 1 ? 0 : 2));
        if (position < 0)
            continue;
        // A bound that the line does not give keeps 999999.
        double minimum = 999999.0;
        double maximum = 999999.0;
        bool ok = true;
        // In "0.1 < r < 5" the words 0 and 4 are the bounds; with one sign the bound is word 2, an
        // upper one for "<" and a lower one for ">". If either of two bounds does not read,
        // neither is stored.
        if (less == 2)
            ok = echoReal(lineWords.value(0), &minimum) && echoReal(lineWords.value(4), &maximum);
        else if (less == 1)
            ok = echoReal(lineWords.value(2), &maximum);
        else
            ok = echoReal(lineWords.value(2), &minimum);
        // The point carries the minimum as x and the maximum as y, so both bounds of the parameter
        // are handed over together.
        if (ok)
            m_Solver.setCutoff(DRAVO_CutoffParameter_e(getCutoffValueList().at(position)), QPointF(minimum, maximum));
    }
    return true;
}
