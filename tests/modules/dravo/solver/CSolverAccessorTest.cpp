// The named accessors of the solver settings: each one's key, value type and
// default, and the rule that a value equal to the default is not stored.

#include "modules/dravo/solver/CSolver.h"
#include "modules/common/GasComponents.h"

#include "common/QtPrinters.h"

#include <QBuffer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
// Stands for an unset coordinate in the vector and cutoff defaults. For Flow.UVW, whose default is
// 0, it is an ordinary value that has to be stored.
constexpr double NotSet = 999999;

// Reads a key with the type it must have been written with, or the sentinel.
qint64 readKey(const CSolver& solver, const QString& key, qint64 sentinel)
{
    // The type of the sentinel picks the overload, so pair reads each key with the typed getter
    // that matches its T. The sentinel comes back when nothing is stored under the key, which is
    // how the checks tell an absent key from a present one.
    return solver.getParameterInt(key, sentinel);
}
double readKey(const CSolver& solver, const QString& key, double sentinel)
{
    return solver.getParameterDouble(key, sentinel);
}
bool readKey(const CSolver& solver, const QString& key, bool sentinel)
{
    return solver.getParameterBool(key, sentinel);
}
QString readKey(const CSolver& solver, const QString& key, const QString& sentinel)
{
    return solver.getParameterString(key, sentinel);
}
QPointF readKey(const CSolver& solver, const QString& key, const QPointF& sentinel)
{
    return solver.getParameterQPointF(key, sentinel);
}
DVector3D readKey(const CSolver& solver, const QString& key, const DVector3D& sentinel)
{
    return solver.getParameterDVector3D(key, sentinel);
}

// One accessor: its key, its default and the checks that run on a fresh pack.
struct SAccessor
{
    QString key;
    // Must leave the solver as it found it: the caller compares its saved bytes with those of a
    // fresh CSolver.
    std::function<void(CSolver&)> check;
};

// A getter and setter pair of one key: the fresh getter gives the default; each
// value stored reads back through the getter and under the key with its type;
// the default written back removes the key.
template <class T>
SAccessor pair(const QString& key, T def, std::vector<T> values, std::function<T(const CSolver&)> get,
               std::function<void(CSolver&, T)> set)
{
    // Captures by copy, since the parameters of pair are gone by the time the row is checked. The
    // values must not be empty, because front is read below, and must differ from def, or the
    // checks prove nothing.
    return {key, [=](CSolver& solver) {
                EXPECT_EQ(get(solver), def) << "default";
                for (const T& value : values)
                {
                    set(solver, value);
                    EXPECT_EQ(get(solver), value);
                    // Reads past the getter, with def as the sentinel: as value differs from def,
                    // a missing key gives def and fails the check.
                    EXPECT_EQ(readKey(solver, key, def), value) << "the key holds the value with its type";
                }
                set(solver, def);
                // Here the sentinel is a value other than the default. For Numerical.Method, with
                // default 1 and values 0 and 99, a stored 1 would be read as 1; the expected 0
                // comes back only if the key is gone.
                EXPECT_EQ(readKey(solver, key, values.front()), values.front()) << "the default is not stored";
            }};
}

// An enumerated key: a listed value besides the default, and one outside every list.
SAccessor enumerated(const QString& key, qint64 def, qint64 listed, qint64 (CSolver::*get)() const,
                     void (CSolver::*set)(qint64))
{
    // The 99 shows that setter and getter pass on a value they do not know instead of refusing or
    // clamping it. T is spelled out because the compiler cannot deduce it from lambdas passed as
    // std::function.
    return pair<qint64>(key, def, {listed, 99}, [get](const CSolver& s) { return (s.*get)(); },
                        [set](CSolver& s, qint64 v) { (s.*set)(v); });
}

SAccessor text(const QString& key, QString (CSolver::*get)() const, void (CSolver::*set)(const QString&))
{
    return pair<QString>(key, QString(), {QStringLiteral("/runs/a b")},
                         [get](const CSolver& s) { return (s.*get)(); },
                         [set](CSolver& s, QString v) { (s.*set)(v); });
}

SAccessor vector(const QString& key, DVector3D (CSolver::*get)() const, void (CSolver::*set)(const DVector3D&))
{
    // The second value has one coordinate set, to 0. That is enough to make the vector differ from
    // the default, so it has to be stored, unset coordinates included.
    return pair<DVector3D>(key, DVector3D(NotSet, NotSet, NotSet), {DVector3D(1, 2, 3), DVector3D(NotSet, 0, NotSet)},
                           [get](const CSolver& s) { return (s.*get)(); },
                           [set](CSolver& s, DVector3D v) { (s.*set)(v); });
}

std::vector<SAccessor> accessorTable()
{
    std::vector<SAccessor> rows;
    for (qint64 i = 0; i < 3; ++i)
        rows.push_back(pair<double>(
            QStringLiteral("Flow.UVW%1").arg(i), 0.0, {-12.5, NotSet},
            [i](const CSolver& s) { return s.getFlowUVW(i); }, [i](CSolver& s, double v) { s.setFlowUVW(i, v); }));

    rows.push_back(enumerated("Numerical.PhysicalModel", 0, 4, &CSolver::getNumericalPhysicalModel,
                              &CSolver::setNumericalPhysicalModel));
    // The default is 2, so 0 is a real choice here that must be stored; a missing key and a stored
    // 0 mean different things. The same holds for the other enumerated rows whose default is not
    // 0.
    rows.push_back(enumerated("Numerical.EquationSet", 2, 0, &CSolver::getNumericalEquationSet,
                              &CSolver::setNumericalEquationSet));
    rows.push_back(enumerated("Numerical.TimeMarching", 0, 2, &CSolver::getNumericalTimeMarching,
                              &CSolver::setNumericalTimeMarching));
    rows.push_back(enumerated("Numerical.Method", 1, 0, &CSolver::getNumericalMethod, &CSolver::setNumericalMethod));
    rows.push_back(enumerated("Numerical.SpatialOrderSubType", 2, 3, &CSolver::getNumericalSpatialOrderSubType,
                              &CSolver::setNumericalSpatialOrderSubType));
    rows.push_back(enumerated("Numerical.ImplicitNumericalScheme", 1, 0,
                              &CSolver::getNumericalImplicitNumericalScheme,
                              &CSolver::setNumericalImplicitNumericalScheme));
    rows.push_back(enumerated("Numerical.ExplicitNumericalScheme", 0, 3,
                              &CSolver::getNumericalExplicitNumericalScheme,
                              &CSolver::setNumericalExplicitNumericalScheme));
    rows.push_back(enumerated("Numerical.Limiter", 4, 2, &CSolver::getNumericalLimiter,
                              &CSolver::setNumericalLimiter));
    rows.push_back(enumerated("Numerical.ConvectionFlux", 0, 14, &CSolver::getNumericalConvectionFlux,
                              &CSolver::setNumericalConvectionFlux));
    rows.push_back(enumerated("Numerical.ConvectionJacobian", 0, 4, &CSolver::getNumericalConvectionJacobian,
                              &CSolver::setNumericalConvectionJacobian));
    for (qint64 i = 0; i < 3; ++i)
        rows.push_back(pair<bool>(
            QStringLiteral("Numerical.ExcludedTimeStepCalculation%1").arg(i), false, {true},
            [i](const CSolver& s) { return s.getNumericalExcludedTimeStepCalculation(i); },
            [i](CSolver& s, bool v) { s.setNumericalExcludedTimeStepCalculation(i, v); }));

    rows.push_back(enumerated("Turb.TurbModel", 0, 2, &CSolver::getTurbModel, &CSolver::setTurbModel));
    rows.push_back(enumerated("Turb.TurbLimiter", 0, 5, &CSolver::getTurbLimiter, &CSolver::setTurbLimiter));
    rows.push_back(enumerated("Turb.TurbScheme", 0, 4, &CSolver::getTurbScheme, &CSolver::setTurbScheme));

    rows.push_back(enumerated("Yuvo.ThermalRelaxation", 0, 1, &CSolver::getYuvoThermalRelaxation,
                              &CSolver::setYuvoThermalRelaxation));
    rows.push_back(enumerated("Yuvo.MassDiffusion", 3, 0, &CSolver::getYuvoMassDiffusion,
                              &CSolver::setYuvoMassDiffusion));
    rows.push_back(enumerated("Yuvo.ChemicalKinetics", 0, 2, &CSolver::getYuvoChemicalKinetics,
                              &CSolver::setYuvoChemicalKinetics));
    rows.push_back(enumerated("Yuvo.TransportModel", 1, 0, &CSolver::getYuvoTransportModel,
                              &CSolver::setYuvoTransportModel));
    rows.push_back(enumerated("Yuvo.ViscousModel", 0, 2, &CSolver::getYuvoViscousModel,
                              &CSolver::setYuvoViscousModel));
    rows.push_back(enumerated("Yuvo.ChemicalEquillibrium", 0, 3, &CSolver::getYuvoChemicalEquillibrium,
                              &CSolver::setYuvoChemicalEquillibrium));
    rows.push_back(enumerated("Yuvo.NeqLimiter", 4, 0, &CSolver::getYuvoNeqLimiter, &CSolver::setYuvoNeqLimiter));
    rows.push_back(enumerated("Yuvo.NeqScheme", 2, 6, &CSolver::getYuvoNeqScheme, &CSolver::setYuvoNeqScheme));
    rows.push_back(text("Yuvo.ReactionFile", &CSolver::getYuvoReactionFile, &CSolver::setYuvoReactionFile));
    rows.push_back(text("Yuvo.CanteraDBFile", &CSolver::getYuvoCanteraDBFile, &CSolver::setYuvoCanteraDBFile));
    rows.push_back(text("Yuvo.BriscaDBPath", &CSolver::getYuvoBriscaDBPath, &CSolver::setYuvoBriscaDBPath));
    // Component 0 is "N2", 1 "O2" in every species list.
    for (qint64 i = 0; i < 3; ++i)
        rows.push_back(pair<double>(
            QStringLiteral("Yuvo.ComponentFraction.%1.data").arg(i), i == 1 ? 22.0 : 1e-05, {79.0, 0.0},
            [i](const CSolver& s) { return s.getYuvoComponentFraction(i); },
            [i](CSolver& s, double v) { s.setYuvoComponentFraction(i, v); }));

    // The enumerator's number is part of the key, so the loop runs over ints and turns each back
    // into the enum for the typed accessors.
    for (int q : {CutoffPressure, CutoffTemperature, CutoffDensity, CutoffGasFraction, CutoffVaporFraction,
                  CutoffMassFraction})
    {
        const auto quantity = DRAVO_CutoffParameter_e(q);
        // A point with one half unset, such as (200, NotSet), is not the default and is stored.
        rows.push_back(pair<QPointF>(
            QStringLiteral("Cutoff.%1").arg(q), QPointF(NotSet, NotSet), {QPointF(200, NotSet), QPointF(5, 3)},
            [quantity](const CSolver& s) { return s.getCutoff(quantity); },
            [quantity](CSolver& s, QPointF v) { s.setCutoff(quantity, v); }));
    }
    rows.push_back(vector("Reference.RefPoint", &CSolver::getReferenceRefPoint, &CSolver::setReferenceRefPoint));
    rows.push_back(vector("Reference.MomentsLength", &CSolver::getReferenceMomentsLength,
                          &CSolver::setReferenceMomentsLength));
    rows.push_back(vector("Reference.DynamicPressureVelocity", &CSolver::getReferenceDynamicPressureVelocity,
                          &CSolver::setReferenceDynamicPressureVelocity));

    // Index 2 starts at 1.0, the others at 0.0. The second test value is the opposite one: index 2
    // stores 0.25 and then 0.0, the others 0.25 and then 1.0, so no value equals the default of
    // its row.
    for (qint64 i = 0; i < 6; ++i)
        rows.push_back(pair<double>(
            QStringLiteral("Chimera.SuitabilityValue%1").arg(i), i == 2 ? 1.0 : 0.0, {0.25, i == 2 ? 0.0 : 1.0},
            [i](const CSolver& s) { return s.getChimeraSuitabilityValue(i); },
            [i](CSolver& s, double v) { s.setChimeraSuitabilityValue(i, v); }));
    rows.push_back(text("Chimera.WallDistanceSave", &CSolver::getChimeraWallDistanceSave,
                        &CSolver::setChimeraWallDistanceSave));
    rows.push_back(text("Chimera.WallDistanceLoad", &CSolver::getChimeraWallDistanceLoad,
                        &CSolver::setChimeraWallDistanceLoad));
    rows.push_back(text("Chimera.ChimeraSave", &CSolver::getChimeraSave, &CSolver::setChimeraSave));
    rows.push_back(text("Chimera.ChimeraLoad", &CSolver::getChimeraLoad, &CSolver::setChimeraLoad));
    return rows;
}
} // namespace

TEST(CSolverAccessors, EveryKeyHasItsDefaultAndWritingItBackRemovesTheKey)
{
    // Loads the component list before the table is checked: the fraction default of 22 depends on
    // component 1 being called "O2".
    ExtractYuVOComponents();
    const QByteArray empty = CSolver().saveToByteArray();
    for (const SAccessor& row : accessorTable())
    {
        SCOPED_TRACE(row.key.toStdString());
        // A new solver for each row, so a key left behind shows up under the row that caused it.
        CSolver solver;
        row.check(solver);
        // Also catches a key other than the row's own that a setter might have left.
        EXPECT_EQ(solver.saveToByteArray(), empty);
    }

    // The switch of a component has a getter only; it reads the key the switching writes.
    CSolver solver;
    EXPECT_FALSE(solver.getYuvoActive(3));
    solver.setComponentActive(3, true);
    EXPECT_TRUE(solver.getParameterBool("Yuvo.Active.3.data", false));
    EXPECT_TRUE(solver.getYuvoActive(3));
    EXPECT_EQ(solver.getYuvoActiveIdList(), QVector<qint64>{3});
}

TEST(CSolverAccessors, DefaultRulesOnSmallLists)
{
    // The second argument wins if the list holds it. {0, 2} has no 1 and gives 0, while {3, 1}
    // gives 1 though 3 comes first.
    EXPECT_EQ(CSolver::fixedOr({0, 2}, 1), 0);
    EXPECT_EQ(CSolver::fixedOr({0, 1, 2}, 1), 1);
    EXPECT_EQ(CSolver::fixedOr({3, 1}, 1), 1);
    // Position counts, not size: 3 is first though 0 is the smallest, and 1 is last though 3 is
    // the largest.
    EXPECT_EQ(CSolver::firstOf({3, 0, 1}), 3);
    EXPECT_EQ(CSolver::lastOf({3, 0, 1}), 1);
    // An empty list gives the fixed default 0 under every rule.
    EXPECT_EQ(CSolver::firstOf({}), 0);
    EXPECT_EQ(CSolver::lastOf({}), 0);
    EXPECT_EQ(CSolver::fixedOr({}, 4), 0);
}

TEST(CSolverAccessors, FractionDefaultFollowsTheExactComponentName)
{
    ExtractYuVOComponents();
    CSolver solver;
    EXPECT_EQ(solver.getYuvoComponentFraction(getComponentNameList().indexOf("O2")), 22.0);
    EXPECT_EQ(solver.getYuvoComponentFraction(getComponentNameList().indexOf("N2")), 1e-05);
    // One past the last index. An index outside the list gives the general default instead of
    // failing; -1 is also what indexOf returns for an unknown name.
    EXPECT_EQ(solver.getYuvoComponentFraction(getComponentNameList().size()), 1e-05);
    EXPECT_EQ(solver.getYuvoComponentFraction(-1), 1e-05);

    // A list that also names "o2": only the exact name gets 22.
    QByteArray species("o2                L 1/90O   2    0    0    0G   200.000  6000.000  1000.00      1\n");
    QBuffer buffer(&species);
    // Loads the component list again, now from this text. "O2" is still found afterwards, although
    // the text names just "o2".
    ExtractYuVOComponents(buffer);
    const int lower = getComponentNameList().indexOf("o2");
    // indexOf gives -1 for a name that is not in the list; the test stops then, since the checks
    // below would ask about the wrong index.
    ASSERT_GT(lower, 0);
    EXPECT_EQ(solver.getYuvoComponentFraction(lower), 1e-05);
    EXPECT_EQ(solver.getYuvoComponentFraction(getComponentNameList().indexOf("O2")), 22.0);
    // 22 is the default of "O2" but not of "o2", so here it is stored, and the key can be read
    // back with the sentinel 0.
    solver.setYuvoComponentFraction(lower, 22.0);
    EXPECT_EQ(solver.getParameterDouble(QStringLiteral("Yuvo.ComponentFraction.%1.data").arg(lower), 0), 22.0);
    // The component list is shared, not held by the solver; without this reload, later tests would
    // still see "o2".
    ExtractYuVOComponents();
    EXPECT_EQ(getComponentNameList().indexOf("o2"), -1);
}
