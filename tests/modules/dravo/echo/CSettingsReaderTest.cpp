// The solver settings read back from a run's configuration echo, section by section.

#include "modules/dravo/CGlobalLogFixture.h"

#include "framework/CWidgetManager.h"
#include "modules/dravo/model/CLogItem.h"
#include "modules/dravo/solver/CSolver.h"

#include <QWidget>

namespace
{
// Read defaults that no reader ever stores: a key read back as one of them is absent.
const qint64 g_NoInt = -77;
// The value has an exact binary form, so a test can prove a real key absent with plain EXPECT_EQ,
// without the tolerance that EXPECT_DOUBLE_EQ gives to values parsed from text.
const double g_NoReal = -7.5;
} // namespace

// Fixture for feeding a made-up echo to one settings reader at a time. A test creates its zones
// and bodies, presets values that must survive or vanish, calls read(), runs a reader on
// m_pSimulation, then checks the solver and the zones. Items have to exist before the reader runs,
// since rows are matched to them by name. The ASSERT_TRUE inside read() only leaves read() itself:
// after a failed load the test body goes on and its later checks fail as well.
class CSettingsReader : public CGlobalLogFixture
{
protected:
    // Returned by reference, so presets written through it land in the same solver that the
    // readers of m_pSimulation fill.
    CSolver& solver() { return m_pSimulation->getSolver(); }
    // Reads the lines as the echo of one execution.
    void read(const QStringList& lines) { ASSERT_TRUE(load(QStringList{"# Execution H-hour: 10:00"} + lines)); }
    // A zone (or body) of the simulation with its analysed name.
    template <class T = CZone>
    T* item(qint64 type, qint64 id, const QString& name, const IVector3D& dimension = IVector3D(10, 10, 10))
    {
        // The item gets the same text as its name and as its analysed name, so a test need not
        // care which of the two a reader compares with the echo.
        T* made = add<T>(type, id, name, dimension);
        made->setAnalyzeName(name);
        return made;
    }
    // An absent key comes back as the sentinel. That is how the tests tell "no key" from "a key
    // holding the default value", which the solver's own getters would hide.
    qint64 integer(const char* key) { return solver().getParameterInt(key, g_NoInt); }
    double real(const char* key) { return solver().getParameterDouble(key, g_NoReal); }
    // Whether no flag is stored under the key (flags are read by their own type only).
    bool noFlag(const char* key)
    {
        // Two reads with opposite defaults are needed. An absent key returns each default, false
        // and then true, and passes; a stored true fails the first half and a stored false fails
        // the second.
        return !solver().getParameterBool(key, false) && solver().getParameterBool(key, true);
    }
};

// ---------------------------------------------------------------- equation set

TEST_F(CSettingsReader, EquationSetGivesGasMarchingTurbulenceAndZoneDetails)
{
    // The two zones check opposite outcomes: wing mostly differs from the run's settings, tail
    // partly repeats them. The echo also names a "ghost" zone that is not created, so its row has
    // no target.
    CZone* wing = item(ItemTypeZone, 1, "wing");
    CZone* tail = item(ItemTypeZone, 2, "tail");
    // The time step stands on its own row below the "Dual time" row, with the value in brackets
    // and a unit after it. Rows that start with "Zone" carry one setting each, so wing needs two
    // of them for its blend and its shield.
    read({"## Equation Set", "# Gas Gamma : 1.3", "# Gas Constant : 300", "# Dual time: dualtime.1st stepping with",
          "#   physical time step [ 0.005 ] s", "# Set: mp.laminar",
          "# Turbulence Model: sst.ddes.2nd compressibility.correction mlc sg.delta.lsq fk.const 0.4",
          "# Hybrid Shield: 0.02 ; subgrid.scale.filter", "# Hybrid Blend: ducros.4th ; sigma_0: 0.3",
          "# Zone : wing ; Hybrid Blend: larsson.2nd ; sigma_0: 0.5",
          "# Zone : wing ; Hybrid Shield: 0.02 ; central.upwind",
          "# Zone : tail ; Turbulence Model: sg.delta.lsq gl.delta.max fk.gah 0.7", "# Zone : ghost ; Hybrid Shield: 1",
          "#############"});
    EXPECT_TRUE(m_pSimulation->readSolverEquationSet());

    EXPECT_DOUBLE_EQ(real("Flow.Gamma"), 1.3);
    EXPECT_DOUBLE_EQ(real("Flow.R"), 300.0);
    // The single word "dualtime.1st" fills two keys: the marching kind and the temporal order.
    EXPECT_EQ(integer("Numerical.TimeMarching"), 1);
    EXPECT_EQ(integer("Numerical.TemporalOrder"), 1);
    EXPECT_DOUBLE_EQ(real("Steps.TimeStep"), 0.005);
    EXPECT_EQ(integer("Numerical.EquationSet"), 1);
    EXPECT_EQ(integer("Numerical.PhysicalModel"), 1);
    EXPECT_TRUE(solver().getParameterBool("Turb.CompressCorrection", false));
    // "sst.ddes.2nd" is split at the dots into three keys: sst gives turbulence model 2, ddes
    // gives hybrid model 2, and 2nd gives order 1.
    EXPECT_EQ(integer("Turb.TurbModel"), 2);
    EXPECT_EQ(integer("Turb.HybridModel"), 2);
    EXPECT_EQ(integer("Turb.TurbOrder"), 1);
    EXPECT_TRUE(solver().getParameterBool("Turb.MixLayerCorrection", false));
    EXPECT_EQ(integer("Turb.SGSLength"), 2);
    // "fk.const" selects method 0 and the number after it is the value, so the keyword and its
    // number have to be read as a pair.
    EXPECT_EQ(integer("Turb.FkMethod"), 0);
    EXPECT_DOUBLE_EQ(real("Turb.FkValue"), 0.4);
    EXPECT_TRUE(solver().getParameterBool("Turb.GISWallDistanceShield", false));
    EXPECT_DOUBLE_EQ(real("Turb.GISWallDistanceValue"), 0.02);
    EXPECT_EQ(integer("Turb.GISShield"), 2);
    EXPECT_EQ(integer("Numerical.HybridBlendFunction"), 2);
    // Order codes belong to their key: "4th" is 1 here and the "2nd" of wing's blend below is 0,
    // while "2nd" in the turbulence model gives 1 in Turb.TurbOrder.
    EXPECT_EQ(integer("Numerical.HybridCentralOrder"), 1);
    EXPECT_DOUBLE_EQ(real("Numerical.HybridSigma0"), 0.3);
    // No row in this echo mentions low-Mach preconditioning. The section being there is enough to
    // switch it on; only the "# No Low-Mach preconditioning" row keeps it off.
    EXPECT_TRUE(solver().getParameterBool("Numerical.LowMachPreconditioning", false));

    // Blend, order and sigma all differ from the run's 2, 1 and 0.3, so the zone keeps its own
    // three values.
    EXPECT_EQ(wing->getHybridBlendFunction(), 3);
    EXPECT_EQ(wing->getHybridCentralOrder(), 0);
    EXPECT_DOUBLE_EQ(wing->getHybridSigma0(), 0.5);
    // The wall distance repeats the simulation's and returns to "not set"; the shield differs and stays.
    EXPECT_DOUBLE_EQ(wing->getGISWallDistanceValue(), 999999.0);
    // The wing row has the run's distance 0.02 but another shield word, so the two halves of one
    // row are compared with the run separately.
    EXPECT_EQ(wing->getGISShield(), 1);
    EXPECT_EQ(tail->getFkMethod(), 1);
    // The zone holds the Fk value as text, unlike the solver, which stores it as a real number.
    EXPECT_EQ(tail->getFkValue(), "0.7");
    // The same subgrid length as the simulation: the zone keeps its own default.
    EXPECT_EQ(tail->getSGSLength(), 5);
    // "gl.delta.max" stands in the same row as the repeated subgrid length, and is stored although
    // that neighbour falls back to the default.
    EXPECT_EQ(tail->getGridLengthScale(), 1);
}

// Rows that are present but unreadable must leave the earlier value alone, and must not write a
// default over it.
TEST_F(CSettingsReader, EquationSetKeepsWhatDoesNotRead)
{
    // The third argument is the key's default. The presets differ from it, so a key is really
    // stored and a reader that overwrote or removed it would be noticed.
    solver().setParameter("Flow.Gamma", 1.2, 1.4);
    solver().setParameter("Turb.FkValue", 0.9, 999999.0);
    solver().setTurbModel(3);
    // Each row fails in its own way: an infinite gamma, a set named "none", a model pair that is
    // not allowed, text after a number, and a time row that ends before its number.
    read({"## Equation Set", "# Gas Gamma : inf", "# No Low-Mach preconditioning", "# Set: none",
          "# Turbulence Model: tnt.ddes fk.const 0.5 more", "# Unsteady physical delta time is", "#############"});
    m_pSimulation->readSolverEquationSet();
    // "inf" can be parsed as a floating-point number, so the reader has to reject values that are
    // not finite to keep the 1.2.
    EXPECT_DOUBLE_EQ(real("Flow.Gamma"), 1.2);
    // A hybrid model the turbulence model does not allow composes no token.
    EXPECT_EQ(integer("Turb.TurbModel"), 3);
    // Words after the Fk value make it unreadable; no subgrid keyword gives Default.
    EXPECT_DOUBLE_EQ(real("Turb.FkValue"), 0.9);
    EXPECT_EQ(integer("Turb.SGSLength"), 5);
    EXPECT_EQ(integer("Numerical.PhysicalModel"), g_NoInt);
    // The unsteady row sets the marching kind even though its number is missing; only the time
    // step stays absent.
    EXPECT_EQ(integer("Numerical.TimeMarching"), 2);
    EXPECT_EQ(real("Steps.TimeStep"), g_NoReal);
    // The row switching preconditioning off leaves no key at all, not a stored false.
    EXPECT_TRUE(noFlag("Numerical.LowMachPreconditioning"));
}

// Covers the difference between a section that is missing, which must change nothing, and one that
// is empty, which counts as read.
TEST_F(CSettingsReader, EquationSetWithoutSectionChangesNothing)
{
    CZone* wing = item(ItemTypeZone, 1, "wing");
    // Zero is neither the 1 that the zone row below would give nor the 4 that a zone has when it
    // follows the run, so both kinds of unwanted change would show.
    wing->setGISShield(0);
    // A truncated log keeps the low-Mach switch as it was, off or on, and runs no zone pass.
    for (const bool stored : {false, true}) {
        solver().setParameter("Numerical.LowMachPreconditioning", stored, false);
        // The zone row is valid in itself but stands under "Scheme", so it also proves that the
        // reader looks only inside its own section.
        read({"## Scheme", "# Zone : wing ; Hybrid Shield: 1", "#############"});
        m_pSimulation->readSolverEquationSet();
        EXPECT_EQ(solver().getParameterBool("Numerical.LowMachPreconditioning", false), stored);
        EXPECT_EQ(wing->getGISShield(), 0);
    }
    // An empty section is a section: the switch goes on and zones repeating the run follow it.
    read({"## Equation Set", "#############"});
    m_pSimulation->readSolverEquationSet();
    EXPECT_TRUE(solver().getParameterBool("Numerical.LowMachPreconditioning", false));
    // The empty section has no zone row, yet wing's 0 turns into 4. The zone pass therefore also
    // reaches zones that the echo does not name.
    EXPECT_EQ(wing->getGISShield(), 4);
}

// ---------------------------------------------------------------- scheme

TEST_F(CSettingsReader, SchemeGivesMethodFluxesOrdersLimitersAndZoneOrders)
{
    // Wing gets an order that differs from the run's and tail gets the run's own order, to show
    // both results of the zone pass.
    CZone* wing = item(ItemTypeZone, 1, "wing");
    CZone* tail = item(ItemTypeZone, 2, "tail");
    // The order rows of the zones are written in mixed case and the run's in lower case; both
    // read, so case does not matter for these words.
    read({"## Scheme", "# MF/NS Scheme: ddadii 0 3", "# Realizability: simple", "# Turbulence Scheme: lgs",
          "# Convection RHS: MAPS delta = 0.25", "# Convection Jacs: MAPS", "# Turbulent Jacs: 2021",
          "# Diffusion Central-Differencing: thin.layer", "# Order: weno5.char epsilon = 1e-06",
          "# Limiter: vanalbada.p eps= 0.1", "# Limiter for turbulence: mlp", "# Limiter for neq: koren",
          "# Sweeps: k j i", "# No virtual time step calculation in: j k",
          "# Dimensions: 3d axisymmetric angle.deg = 15", "# Zone : wing ; Order: MP4.Cons",
          "# Zone : tail ; Order: WENO5.Char", "#############"});
    EXPECT_TRUE(m_pSimulation->readSolverScheme());

    // An implicit scheme without "Not using b2 scheme" ends as implicit with b2.
    EXPECT_EQ(integer("Numerical.Method"), 2);
    // "ddadii 0 3" supplies the implicit scheme from its word and the sub-iteration count from its
    // last number.
    EXPECT_EQ(integer("Numerical.ImplicitNumericalScheme"), 4);
    EXPECT_EQ(integer("Numerical.SubIterAmount"), 3);
    EXPECT_EQ(integer("Turb.RealizeRSM"), 1);
    EXPECT_EQ(integer("Turb.TurbScheme"), 2);
    // "MAPS" is 3 for the flux and 4 for the Jacobian two lines on. The codes are numbered per
    // key, so a code must not be carried from one key to another.
    EXPECT_EQ(integer("Numerical.ConvectionFlux"), 3);
    EXPECT_DOUBLE_EQ(real("Numerical.ConvectionFluxDelta"), 0.25);
    EXPECT_EQ(integer("Numerical.ConvectionJacobian"), 4);
    EXPECT_EQ(integer("Turb.ConvectionJacobian"), 0);
    EXPECT_EQ(integer("Turb.TurbLHS"), 1);
    EXPECT_EQ(integer("Turb.TurbRHS"), 0);
    EXPECT_EQ(integer("Numerical.SpatialOrder"), 6);
    EXPECT_EQ(integer("Numerical.SpatialOrderSubType"), g_NoInt); // "char" is the default
    EXPECT_DOUBLE_EQ(real("Numerical.SpatialOrderEpsilon"), 1e-06);
    // The number 5 stands for "vanalbada.p" here and for "mlp" in Turb.TurbLimiter below, because
    // every limiter key has its own numbering.
    EXPECT_EQ(integer("Numerical.Limiter"), 5);
    EXPECT_DOUBLE_EQ(real("Numerical.LimiterParameter"), 0.1);
    EXPECT_EQ(integer("Turb.TurbLimiter"), 5);
    EXPECT_EQ(integer("Yuvo.NeqLimiter"), 2);
    // The sweep directions are packed as decimal digits with i = 1, j = 2 and k = 3, so "k j i"
    // becomes 3 * 100 + 2 * 10 + 1 = 321.
    EXPECT_EQ(integer("Numerical.SweepOrder"), 321);
    EXPECT_FALSE(solver().getNumericalExcludedTimeStepCalculation(0));
    EXPECT_TRUE(solver().getNumericalExcludedTimeStepCalculation(1));
    EXPECT_FALSE(solver().getNumericalExcludedTimeStepCalculation(2));
    EXPECT_TRUE(solver().getParameterBool("Numerical.AxisymmetricMode", false));
    // Read with the default true, so a false result can only come from a stored false. An absent
    // key would return true and fail.
    EXPECT_FALSE(solver().getParameterBool("Numerical.UniformDT", true));
    EXPECT_DOUBLE_EQ(real("Numerical.AxisymmetricAngleDeg"), 15.0);

    // "MP4.Cons" gives the order from the part before the dot and the sub-type from the part after
    // it. Sub-type 0 is kept because it differs from the run's "char".
    EXPECT_EQ(wing->getSpatialOrder(), 4);
    EXPECT_EQ(wing->getSpatialOrderSubType(), 0);
    // The solver's own order and sub-type: the zone follows the solver.
    EXPECT_EQ(tail->getSpatialOrder(), 3);
    EXPECT_EQ(tail->getSpatialOrderSubType(), 3);
}

// Runs small echoes through the scheme reader to check how the method and the sweep order are
// derived, including sweep rows that must store nothing.
TEST_F(CSettingsReader, SchemeMethodAndSweepCases)
{
    // One echo with its two expected results. A sweep of g_NoInt means that the key must be absent
    // after the read.
    struct SCase
    {
        QStringList lines;
        qint64 method;
        qint64 sweep;
    };
    // The method depends on two rows: an implicit scheme gives 1 with "Not using b2 scheme" and 2
    // without it, and rk3 gives 0. The last two cases have no scheme row and still end at 2.
    // Sweeps may be written without blanks, so "jki" gives 231, while "iik" repeats a direction
    // and stores nothing.
    const SCase cases[] = {
        {{"# Not using b2 scheme", "# MF/NS Scheme: lgs"}, 1, g_NoInt},
        {{"# MF/NS Scheme: rk3", "# Sweeps: i j k;"}, 0, g_NoInt},
        {{"# MF/NS Scheme: DDADI", "# Sweeps: iik"}, 2, g_NoInt},
        {{"# Sweeps: jki"}, 2, 231},
        {{"# Sweeps: ijk reduced"}, 2, g_NoInt},
    };
    for (const SCase& c : cases) {
        // Without this reset the 231 stored by the fourth case would still be there in the fifth,
        // which expects no sweep key.
        solver().clearSubParameter("Numerical");
        read(QStringList{"## Scheme"} + c.lines + QStringList{"#############"});
        m_pSimulation->readSolverScheme();
        // The rows are added to the message because all cases share this line, and a failure would
        // not otherwise tell which one broke.
        EXPECT_EQ(solver().getNumericalMethod(), c.method) << c.lines.join('|').toStdString();
        EXPECT_EQ(integer("Numerical.SweepOrder"), c.sweep) << c.lines.join('|').toStdString();
        // No "Dimensions" line: the uniform time step is stored as off.
        EXPECT_FALSE(solver().getParameterBool("Numerical.UniformDT", true));
    }
}

// Presets every value that the reader writes unconditionally, then checks that they survive a log
// without the section and are replaced once the section exists.
TEST_F(CSettingsReader, SchemeWithoutSectionChangesNothing)
{
    // The zone order 2 differs from the 3 that marks a zone following the solver, so a zone pass
    // would be visible.
    CZone* wing = item(ItemTypeZone, 1, "wing");
    wing->setSpatialOrder(2);
    solver().setNumericalMethod(1);
    // A false with the default true is really stored. The "uniform.dt" row in the wrong section
    // below would turn it on if it were read.
    solver().setParameter("Numerical.UniformDT", false, true);
    solver().setParameter("Numerical.AxisymmetricMode", true, false);
    solver().setParameter("Numerical.AxisymmetricAngleDeg", 30.0, 999999.0);
    read({"## Equation Set", "# Dimensions: 3d uniform.dt", "#############"});
    m_pSimulation->readSolverScheme();
    EXPECT_EQ(solver().getNumericalMethod(), 1);
    EXPECT_FALSE(solver().getParameterBool("Numerical.UniformDT", true));
    EXPECT_TRUE(solver().getParameterBool("Numerical.AxisymmetricMode", false));
    EXPECT_DOUBLE_EQ(real("Numerical.AxisymmetricAngleDeg"), 30.0);
    EXPECT_EQ(wing->getSpatialOrder(), 2);

    // With the section, also one without "Dimensions", the values after the pass are written.
    solver().setParameter("Numerical.UniformDT", true, false);
    // The limiter row only makes the section non-empty. Nothing in it concerns the method, the
    // dimensions or the zones, which change all the same.
    read({"## Scheme", "# Limiter: koren", "#############"});
    m_pSimulation->readSolverScheme();
    // The preset 1 gives way to 2, since the section has no "Not using b2 scheme" row to keep the
    // method at 1.
    EXPECT_EQ(solver().getNumericalMethod(), 2);
    // The true stored just before this read is overwritten with a stored false, so a missing
    // "Dimensions" row counts as "not uniform" and not as "unchanged".
    EXPECT_FALSE(solver().getParameterBool("Numerical.UniformDT", true));
    // Unlike the uniform time step, the axisymmetric flag and its angle are removed, because their
    // off state is the absent key.
    EXPECT_TRUE(noFlag("Numerical.AxisymmetricMode"));
    EXPECT_EQ(real("Numerical.AxisymmetricAngleDeg"), g_NoReal);
    // No zone row is present, yet the preset 2 returns to 3, the value of a zone that follows the
    // solver.
    EXPECT_EQ(wing->getSpatialOrder(), 3);
}

// ---------------------------------------------------------------- tricks

TEST_F(CSettingsReader, TricksGiveFactorsAndCutoffs)
{
    // Both factors start away from their default 1.0. One is then echoed as 1 and the other
    // without a number, which separates "back to default" from "unreadable".
    solver().setParameter("Numerical.DeltaQMom", 0.3, 1.0);
    solver().setParameter("Numerical.DeltaQEnergy", 0.2, 1.0);
    // Blanks matter for some rows: "dq.mss.factor:0.5" reads without them, but "sor.tu:" without a
    // blank before the colon and "pg<2e5" do not.
    read({"### Tricks", "# sor.mf : 0.8", "# sor.tu: 0.5", "# dq.mss.factor:0.5", "# dq.mom.factor : 1",
          "# dq.nrg.factor :", "# p < 2e5", "# T > 50", "# 0.001 < r < 10", "# pg<2e5", "# 1 < pv > 3",
          "# x < cY < 1", "# cY < 0.5", "#############"});
    EXPECT_TRUE(m_pSimulation->readSolverTricks());
    EXPECT_DOUBLE_EQ(real("Numerical.MFSOR"), 0.8);
    EXPECT_EQ(real("Numerical.TurbSOR"), g_NoReal);
    EXPECT_DOUBLE_EQ(real("Numerical.DeltaQMass"), 0.5);
    // The echoed 1 equals the default, so the stored 0.3 is removed and no key remains.
    EXPECT_EQ(real("Numerical.DeltaQMom"), g_NoReal);
    // The row ends after its colon, so the earlier 0.2 stays.
    EXPECT_DOUBLE_EQ(real("Numerical.DeltaQEnergy"), 0.2);
    // A cutoff is a pair with the lower bound in x and the upper in y, and 999999 marks a side
    // without a limit. "p < 2e5" thus fills only y, and "T > 50" only x.
    EXPECT_EQ(solver().getCutoff(CutoffPressure), QPointF(999999.0, 200000.0));
    EXPECT_EQ(solver().getCutoff(CutoffTemperature), QPointF(50.0, 999999.0));
    EXPECT_EQ(solver().getCutoff(CutoffDensity), QPointF(0.001, 10.0));
    EXPECT_EQ(solver().getCutoff(CutoffGasFraction), QPointF(999999.0, 999999.0));
    // "1 < pv > 3" has signs pointing in opposite directions and gives no range, so neither side
    // is set.
    EXPECT_EQ(solver().getCutoff(CutoffVaporFraction), QPointF(999999.0, 999999.0));
    // The row with the word "x" as its lower bound is not used, and the plain "cY < 0.5" after it
    // sets the upper side only.
    EXPECT_EQ(solver().getCutoff(CutoffMassFraction), QPointF(999999.0, 0.5));
}

// ---------------------------------------------------------------- chimera

TEST_F(CSettingsReader, ChimeraGivesRunAndZoneSettingsBoxesAndPairs)
{
    // Zone sizes matter here: the wing's default 10 x 10 x 10 is what the box rows are checked
    // against.
    CZone* wing = item(ItemTypeZone, 1, "Wing");
    CZone* tail = item(ItemTypeZone, 2, "Tail", IVector3D(5, 5, 5));
    CZone* fin = item(ItemTypeZone, 3, "Fin");
    // A detection mode other than the default, so that a "detect : yes" row overwriting it would
    // be seen.
    wing->setBCDetect(2);
    // Five differs both from the echoed 2 and from the zone's default, so the check on fin shows
    // that the key was removed and not just never set.
    fin->setLayers(5);
    // The echo gives 3, this key's default, so the stored 5 must disappear and not be replaced by
    // a stored 3.
    solver().setParameter("Chimera.LeafSize", qint64(5), qint64(3));
    // Rows before the first "zone" row belong to the run; later ones belong to the zone named
    // last. The Ghost block matches no zone, and its 9 layers must not reach Fin or the run.
    // "tri.linear" is a run setting and is taken even from inside that block.
    read({"## Chimera",
          "# layers : 2",
          "# auto.leaf.size : 3",
          "# surface.cut : near",
          "# minimum : 2.5",
          "# allow.1st : off",
          "# forceoverlap : auto.force.index",
          "# interpolationtype : Shepard1",
          "# autoalgorithm : auto.alg.global",
          "# auto.force.overlapping : formatted",
          "# auto.enclave.match : yes",
          "# auto.enclave.differ : yes",
          "# walldistance : exact",
          "# detect : yes",
          "# zone : Wing",
          "# layers : 3",
          "# surface.cut : near",
          "# detect : yes",
          "# kill : [1,1,1]-[2,3,4]",
          "# revive : [1,1,1]-[2,3,4]",
          "# kill : [0,1,1]-[2,3,4]",
          "# kill : [1,1,1]-[2,3,11]",
          "# kill : [1,1]-[2,3]",
          "# surface.cut.near : Tail;Nobody",
          "# do.not.interpolate.from : Tail",
          "# minimum : 1 : 2",
          "# zone : Tail",
          "# layers : 0",
          "# surface.cut : far",
          "# detect : no",
          "# allow.1st : yes",
          "# zone : Fin",
          "# layers : 2",
          "# zone : Ghost",
          "# layers : 9",
          "# tri.linear : yes",
          "#############"});
    EXPECT_TRUE(m_pSimulation->readSolverChimera());

    EXPECT_EQ(integer("Chimera.MinimizationPriority"), 5);
    // Stays at the run's own 2 although four zone blocks have their own layer rows further down.
    EXPECT_EQ(integer("Chimera.Layers"), 2);
    EXPECT_EQ(integer("Chimera.LeafSize"), g_NoInt);
    EXPECT_EQ(integer("Chimera.SurfaceCut"), 2);
    // "2.5" is not a whole number, so no minimum is stored.
    EXPECT_EQ(integer("Chimera.MinInterpPoints"), g_NoInt);
    EXPECT_TRUE(solver().getParameterBool("Chimera.AllowSingleLayer", false));
    EXPECT_EQ(integer("Chimera.SurfacePriority"), 2);
    EXPECT_EQ(integer("Chimera.Interpolation"), g_NoInt); // words are lower-case
    EXPECT_EQ(integer("Chimera.CuttingAlgorithm"), 0);
    EXPECT_TRUE(solver().getParameterBool("Chimera.AutoForce", false));
    // The match and differ rows share this one key, and both set to yes give 3.
    EXPECT_EQ(integer("Chimera.AutoEnclave"), 3);
    EXPECT_TRUE(solver().getParameterBool("Chimera.ExactWallDistance", false));
    EXPECT_EQ(integer("Chimera.Trilinear"), 1);
    // The run's detection row stays a flag.
    EXPECT_TRUE(solver().getParameterBool("Chimera.BCDetect", false));

    EXPECT_EQ(wing->getLayers(), 3);
    // "detect : yes" leaves the zone's detection mode.
    EXPECT_EQ(wing->getBCDetect(), 2);
    // The zone repeats the run's surface cut and follows it.
    EXPECT_EQ(wing->getSurfaceCut(), 4);
    // Five box rows leave one box. The kill and revive rows that are valid name the same range;
    // the others are dropped because an index is 0 where counting starts at 1, because 11 exceeds
    // the zone's size of 10, or because a corner has only two indices.
    ASSERT_EQ(wing->getEnvelopeCount(), 1);
    // Boxes are addressed by id and not by position, so the id has to be fetched first. The
    // assertion above guarantees that the list is not empty.
    const qint64 box = wing->getEnvelopeIdList().first();
    EXPECT_EQ(wing->getEnvelopeIJKMin(box), IVector3D(1, 1, 1));
    EXPECT_EQ(wing->getEnvelopeIJKMax(box), IVector3D(2, 3, 4));
    EXPECT_EQ(wing->getEnvelopeUsage(box), 2);
    // The argument is Tail's id. "Nobody" in the same row matches no zone and does not stop Tail
    // from being read.
    EXPECT_EQ(wing->getSurfaceCutOfItem(2), 2);
    // "do.not.interpolate.from" is kept as priority 0 towards the named zone.
    EXPECT_EQ(wing->getInterpolationPriority(2), 0);
    // The wing's box rows stay with the wing; the block that follows them does not inherit any.
    EXPECT_EQ(tail->getEnvelopeCount(), 0);

    // Zone settings take the zone's own defaults: no layers is 0, not the zone default 2;
    // a cut other than the run's stays; "detect : no" disables the zone's detection.
    EXPECT_EQ(tail->getParameterInt("1D.Layers", g_NoInt), 0);
    // Far is 1 and the run's near is 2, so the zone keeps its own cut.
    EXPECT_EQ(tail->getSurfaceCut(), 1);
    EXPECT_EQ(tail->getBCDetect(), 3);
    EXPECT_TRUE(tail->getParameterBool("1D.AllowSingleLayer", false));
    // Two layers are the zone's default: no key is left.
    EXPECT_EQ(fin->getParameterInt("1D.Layers", g_NoInt), g_NoInt);
    // The getter still answers 2 without a key, which is why the raw key is checked as well.
    EXPECT_EQ(fin->getLayers(), 2);
}

// Uses zone rows that would be valid under "Chimera" to show that a missing section blocks both
// the run settings and the zone pass.
TEST_F(CSettingsReader, ChimeraWithoutSectionChangesNothing)
{
    CZone* wing = item(ItemTypeZone, 1, "Wing");
    // Differs from 4, the value of a zone that follows the run, so the zone pass of the second
    // half can be seen.
    wing->setSurfaceCut(1);
    // Stored away from its default 0, because an empty section has to remove this key while a
    // missing one has to keep it.
    solver().setParameter("Chimera.AutoEnclave", qint64(2), qint64(0));
    read({"## Scheme", "# zone : Wing", "# layers : 3", "#############"});
    m_pSimulation->readSolverChimera();
    EXPECT_EQ(integer("Chimera.MinimizationPriority"), g_NoInt);
    EXPECT_EQ(integer("Chimera.AutoEnclave"), 2);
    EXPECT_EQ(wing->getSurfaceCut(), 1);
    EXPECT_EQ(wing->getLayers(), 2);

    // An empty section is a section: priority "Custom", no enclave, and the zone pass.
    read({"## Chimera", "#############"});
    m_pSimulation->readSolverChimera();
    EXPECT_EQ(integer("Chimera.MinimizationPriority"), 5);
    // No enclave row in a section that was read means no enclave, so the stored 2 is removed.
    EXPECT_EQ(integer("Chimera.AutoEnclave"), g_NoInt);
    // The preset 1 becomes 4 although the section names no zone.
    EXPECT_EQ(wing->getSurfaceCut(), 4);
}

// ---------------------------------------------------------------- hole cutting

TEST_F(CSettingsReader, HoleCuttingRulesMakeExclusiveBodiesAndReportTheFirstConflict)
{
    // Z1 has a name conflict, since B1 stands in both of its rules. "# zone : Z3", with a blank
    // before the colon, does not open a block here, unlike the zone rows that the chimera reader
    // takes.
    const QStringList echo{"## Chimera",
                           "# zone: Z1",
                           "# do.not.cut.me.with: B1;Z2",
                           "# entity cut by: B1",
                           "# zone: Z2",
                           "# do.not.cut.me.with: all.bodies",
                           "# entity cut by: all.zones",
                           "# zone : Z3",
                           "# entity cut by:",
                           "#############"};
    CZone* z1 = item(ItemTypeZone, 1, "Z1");
    CZone* z2 = item(ItemTypeZone, 2, "Z2");
    CZone* z3 = item(ItemTypeZone, 3, "Z3");
    // Bodies are made as CDravoItem and not as the default CZone. Their ids 4 to 6 are what
    // getIsExclusiveBody() is asked about.
    item<CDravoItem>(ItemTypeBody, 4, "B1");
    item<CDravoItem>(ItemTypeBody, 5, "B2");
    item<CDravoItem>(ItemTypeBody, 6, "B3");
    read(echo);

    // Without a main window the rules apply and nothing is reported.
    SimulationManager()->clearSimulationProcessOutput(m_nSimulationId);
    EXPECT_TRUE(m_pSimulation->readSolverHoleCutting());
    // The list was cleared just before the call, so an empty list proves that this run reported
    // nothing.
    EXPECT_TRUE(SimulationManager()->getSimulationProcessOutput(m_nSimulationId).isEmpty());
    EXPECT_TRUE(z1->getCutByBodies());
    // B1 is named in both rules and ends up exclusive, so "do.not.cut.me.with" wins over "entity
    // cut by".
    EXPECT_TRUE(z1->getIsExclusiveBody(4));
    // B2 and B3 appear in neither rule. They become exclusive because "entity cut by: B1" limits
    // cutting to the bodies it lists.
    EXPECT_TRUE(z1->getIsExclusiveBody(5));
    EXPECT_TRUE(z1->getIsExclusiveBody(6));
    // Id 2 is zone Z2. It stands in the "do.not.cut.me.with" row, but a zone is not entered as an
    // exclusive body.
    EXPECT_FALSE(z1->getIsExclusiveBody(2));
    EXPECT_FALSE(z2->getCutByBodies());
    // "zone :" is no zone line: the empty cut-by rule after it is still Z2's and makes
    // every body exclusive; Z3 gets nothing.
    EXPECT_TRUE(z2->getIsExclusiveBody(4));
    EXPECT_TRUE(z2->getIsExclusiveBody(6));
    EXPECT_FALSE(z3->getIsExclusiveBody(4));

    // Any widget registered under WidgetMainWindow serves as the main window; it is not shown.
    QWidget window;
    WidgetManager()->addWidget(&window, WidgetMainWindow);
    // The same loaded echo is read a second time, and only the registered window differs from the
    // first run.
    m_pSimulation->readSolverHoleCutting();
    // The window lives on the stack, so it is taken out of the manager before the test ends.
    // Otherwise the manager would keep a pointer to a destroyed widget.
    WidgetManager()->removeWidget(&window);
    // The whole list is compared, so this checks both the exact text and that a single message was
    // written. This text has no blank after "WARNING:", unlike the one for "all" rules.
    EXPECT_EQ(SimulationManager()->getSimulationProcessOutput(m_nSimulationId),
              QStringList{"WARNING:Conflict detected in Zone Z1: 'B1' appear in both 'do.not.cut.me.with' and "
                          "'entity cut by'."});
}

// When one rule says "all" and the other names items, the names cannot be compared one by one, so
// this conflict has a message of its own.
TEST_F(CSettingsReader, HoleCuttingReportsAnAllRuleBesideValues)
{
    item(ItemTypeZone, 1, "Z1");
    item<CDravoItem>(ItemTypeBody, 2, "B1");
    read({"## Chimera", "# zone: Z1", "# do.not.cut.me.with: all.bodies", "# entity cut by: B1", "#############"});
    QWidget window;
    WidgetManager()->addWidget(&window, WidgetMainWindow);
    // Cleared after the window is registered and before the reader runs, so that the list holds
    // only this reader's message.
    SimulationManager()->clearSimulationProcessOutput(m_nSimulationId);
    m_pSimulation->readSolverHoleCutting();
    WidgetManager()->removeWidget(&window);
    EXPECT_EQ(SimulationManager()->getSimulationProcessOutput(m_nSimulationId),
              QStringList{"WARNING: Conflict detected in Zone Z1: one rule uses 'all.bodies' or 'all.zones', while "
                          "the other contains also values."});
}

// ---------------------------------------------------------------- multi-component gas

TEST_F(CSettingsReader, GasSettingsGiveKineticsTransportDiffusionAndPreset)
{
    // The spelling counts: "NON-EQUILLIBRIUM" with its double L and the apostrophe after "Park 90"
    // are both needed for a match. File names and values come from the brackets at the end of a
    // row.
    read({"### Multi-Component Gas (MCG)", "# Chem. mode (db): NON-EQUILLIBRIUM (/db/reactions.xml)",
          "# Eq. constants: Park 90'", "# Thermal mode:", "# Transport (db): trns.wilke (vis.blottner)",
          "# Mass diffusion: constant Schmidt (0.7)", "# Cantera (db): cantera.reac (gri30.yaml)",
          "# No chemical kinetics", "#############"});
    EXPECT_TRUE(m_pSimulation->readSolverMCG());
    EXPECT_EQ(solver().getYuvoChemicalKinetics(), 1);
    EXPECT_EQ(solver().getYuvoReactionFile(), "/db/reactions.xml");
    EXPECT_EQ(solver().getYuvoChemicalEquillibrium(), 1);
    EXPECT_EQ(solver().getYuvoThermalRelaxation(), 1);
    // The transport row leaves this key absent, while the bracketed "vis.blottner" of the same row
    // sets the viscous model below.
    EXPECT_EQ(integer("Yuvo.TransportModel"), g_NoInt);
    EXPECT_EQ(solver().getYuvoViscousModel(), 1);
    EXPECT_EQ(solver().getYuvoMassDiffusion(), 1);
    // The mass diffusion row sets two things: the model from its words and the number from the
    // brackets.
    EXPECT_DOUBLE_EQ(real("Yuvo.MassDiffusionValue"), 0.7);
    // The preset is taken from the Cantera row, which also supplies the database file.
    EXPECT_EQ(integer("Yuvo.MCGPreset"), 6);
    EXPECT_EQ(solver().getYuvoCanteraDBFile(), "gri30.yaml");
    EXPECT_TRUE(solver().getParameterBool("Yuvo.DisableChemicalKinetics", false));
}

// The log holds a row only when kinetics are off, so its absence means "on" if the section was
// read and "unknown" if it was not.
TEST_F(CSettingsReader, TheKineticsSwitchFollowsEachReadSection)
{
    // Starting from a stored true makes both halves meaningful: it must survive the first read and
    // be gone after the second.
    solver().setParameter("Yuvo.DisableChemicalKinetics", true, false);
    // Without the section the switch stays.
    read({"## Scheme", "# No chemical kinetics", "#############"});
    m_pSimulation->readSolverMCG();
    EXPECT_TRUE(solver().getParameterBool("Yuvo.DisableChemicalKinetics", false));
    // A section without the line: kinetics are on again, and the key is gone.
    read({"### Multi-Component Gas (MCG)", "# Thermal mode: equilibrium", "#############"});
    m_pSimulation->readSolverMCG();
    EXPECT_TRUE(noFlag("Yuvo.DisableChemicalKinetics"));
}

// Near misses of valid rows: another spelling of the mode, a path with a control character, and
// "Park 90" without its apostrophe.
TEST_F(CSettingsReader, GasSettingsThatDoNotMatchChangeNothing)
{
    // Presets a file and a constant set that the rows would replace if they matched.
    solver().setYuvoReactionFile("keep.xml");
    solver().setYuvoChemicalEquillibrium(3);
    read({"### Multi-Component Gas (MCG)", "# Chem. mode (db): Non-Equilibrium (other.xml)",
          "# Chem. mode (db): Equillibrium (bad\x01path)", "# Eq. constants: Park 90", "#############"});
    m_pSimulation->readSolverMCG();
    EXPECT_EQ(solver().getYuvoReactionFile(), "keep.xml");
    EXPECT_EQ(solver().getYuvoChemicalEquillibrium(), 3);
    // A path holding a control character is not stored.
    EXPECT_EQ(solver().getYuvoChemicalKinetics(), 0);
    EXPECT_EQ(solver().getYuvoBriscaDBPath(), QString());
    // Zero and not the sentinel, so the key is stored here even though none of the rows matched.
    EXPECT_EQ(integer("Yuvo.MCGPreset"), 0);
}

// ---------------------------------------------------------------- multigrid

TEST_F(CSettingsReader, MultigridGivesCyclesAndZoneLevels)
{
    CZone* wing = item(ItemTypeZone, 1, "wing");
    CZone* tail = item(ItemTypeZone, 2, "tail");
    // A suffix such as "~2" names a coarser level of a zone, and each "zone" row decides where the
    // rows after it go. "ghost~1" matches no zone and "tail~-1" has a negative level, so the
    // coarsening rows after them must have no effect.
    read({"## Multigrid", "# Levels: 3", "# Init Cycle: 5 its", "# Main Cycles: 1, 2, 3", "# Defect correction: 4",
          "# zone wing", "# Damp: No", "# zone wing~2", "# Coarsening: do.no.coarse.in.k", "# Damp: yes",
          "# zone wing~1", "# zone ghost~1", "# Coarsening: do.no.coarse.in.i", "# zone tail~-1",
          "# Coarsening: do.no.coarse.in.j", "#############"});
    EXPECT_TRUE(m_pSimulation->readSolverMultigrid());
    EXPECT_EQ(integer("Numerical.MultigridLevel"), 3);
    EXPECT_EQ(integer("Numerical.MultigridInitIterations"), 5);
    EXPECT_EQ(integer("Numerical.MultigridFineToCoarseIterations"), 1);
    EXPECT_EQ(integer("Numerical.MultigridCoarsestIterations"), 2);
    EXPECT_EQ(integer("Numerical.MultigridCoarseToFineIterations"), g_NoInt);
    EXPECT_EQ(integer("Numerical.MultigridDefectIterations"), 4);
    // The blocks for wing, wing~1 and wing~2 together give three levels.
    EXPECT_EQ(wing->getMultigridLevel(), 3);
    // "No" stands in the block of the plain zone name. The later "yes" under wing~2 does not
    // replace it.
    EXPECT_EQ(wing->getMultigridDamp(), 0);
    // Direction k is index 2, and suffix ~2 is level 3 because the plain name is level 1.
    EXPECT_FALSE(wing->getMultigridCoarse(2, 3));
    EXPECT_TRUE(wing->getMultigridCoarse(0, 3));
    // The "i" row after ghost~1 would land here, on level 2, if an unknown zone did not end the
    // wing~1 block.
    EXPECT_TRUE(wing->getMultigridCoarse(0, 2));
    // The negative suffix is rejected, so tail gets no level, and its j direction stays free
    // below.
    EXPECT_EQ(tail->getMultigridLevel(), 0);
    EXPECT_TRUE(tail->getMultigridCoarse(1, 1));
}

// ---------------------------------------------------------------- reference values and far field

TEST_F(CSettingsReader, ReferenceAndFarFieldValues)
{
    // Each preset stands for one way out: the point and the pressure go back to their defaults,
    // the Mach number must stay, and the entry key must be removed.
    solver().setReferenceRefPoint(DVector3D(1, 2, 3));
    solver().setParameter("Flow.Pressure", 90000.0, 101325.0);
    solver().setParameter("Flow.Mach", 0.8, 0.4);
    solver().setParameter("Flow.Entry", qint64(1), qint64(0));
    // A component's id is its index in this list, so the checks look the indices up and do not fix
    // numbers.
    const QStringList components = getComponentNameList();
    // An assertion, because a missing name would make indexOf() return -1 and the later checks
    // would test a component that does not exist.
    ASSERT_TRUE(components.contains("N2") && components.contains("O2"));
    // Units after a number are allowed. A vector needs all three parts, which "(1, 2)" lacks, and
    // 999999 in every part says that the point is not set.
    read({"## Global Reference Values", "# Longitudinal length: 2.5", "# Area: 3 m^2", "# Velocity: (10, 20, 30)",
          "# Moments Ref. Length: (1, 2)", "# Moments About: (999999, 999999, 999999)", "#############",
          "######## Far Field Conditions ##############", "# p: 101325 Pa", "# mach: fast", "# T: 250 K",
          "# cY : N2 O2*", "# 79% 21%", "#############"});
    EXPECT_TRUE(m_pSimulation->readSolverReferenceValues());
    EXPECT_TRUE(m_pSimulation->readSolverFarfieldConditions());
    EXPECT_DOUBLE_EQ(real("Reference.ReynoldsLength"), 2.5);
    EXPECT_DOUBLE_EQ(real("Reference.RefArea"), 3.0);
    EXPECT_EQ(solver().getReferenceDynamicPressureVelocity(), DVector3D(10, 20, 30));
    // The row with two parts is not read, so the vector remains unset.
    EXPECT_EQ(solver().getReferenceMomentsLength(), DVector3D(999999, 999999, 999999));
    // Reading with (-1, -1, -1) as the default shows that the stored (1, 2, 3) was removed, not
    // replaced by the echoed 999999 values.
    EXPECT_EQ(solver().getParameterDVector3D("Reference.RefPoint", DVector3D(-1, -1, -1)), DVector3D(-1, -1, -1));

    // The echoed 101325 is the default, so the earlier 90000 is removed.
    EXPECT_EQ(real("Flow.Pressure"), g_NoReal);
    EXPECT_DOUBLE_EQ(real("Flow.Mach"), 0.8);
    EXPECT_DOUBLE_EQ(real("Flow.Temperature"), 250.0);
    // No row names an entry, yet the stored 1 is gone after the two reads.
    EXPECT_EQ(integer("Flow.Entry"), g_NoInt);
    const qint64 n2 = components.indexOf("N2");
    const qint64 o2 = components.indexOf("O2");
    // Names and percentages are matched by position in their two rows, so N2 gets 79 and O2 gets
    // 21. The star after O2 is not part of the name.
    EXPECT_EQ(solver().getYuvoActiveIdList(), (QVector<qint64>{n2, o2}));
    // Fractions are kept in percent, as echoed, and not as 0.79.
    EXPECT_DOUBLE_EQ(solver().getYuvoComponentFraction(n2), 79.0);
    EXPECT_DOUBLE_EQ(solver().getYuvoComponentFraction(o2), 21.0);
    // The star in the echo marks the dominant component.
    EXPECT_EQ(integer("Yuvo.DominantComponent"), o2);
    // This call returns the names as they stand in the echo, star included.
    EXPECT_EQ(m_pSimulation->readComponentData(), (QStringList{"N2", "O2*"}));
}

// The name row and the percentage row are taken together or not at all. A partial read would leave
// fractions that do not belong to the active components.
TEST_F(CSettingsReader, AComponentListThatDoesNotReadWholeChangesNothing)
{
    const QStringList components = getComponentNameList();
    const qint64 n2 = components.indexOf("N2");
    // Clearing first makes N2 the only active component, a state that each of the broken lists
    // would change if it were partly applied.
    solver().clearActiveComponents();
    solver().setComponentActive(n2, true);
    // The four cases are an unknown name, fewer percentages than names, a percentage that is not a
    // number, and no percentage row.
    for (const QStringList& lines : {QStringList{"# cY : N2 Xx9", "# 50% 50%"}, QStringList{"# cY : N2 O2", "# 79%"},
                                     QStringList{"# cY : N2 O2", "# 79% nan%"}, QStringList{"# cY : N2"}}) {
        read(QStringList{"## Far Field Conditions "} + lines + QStringList{"#############"});
        m_pSimulation->readSolverFarfieldConditions();
        EXPECT_EQ(solver().getYuvoActiveIdList(), QVector<qint64>{n2}) << lines.join('|').toStdString();
    }
    // The echo of the last case is still loaded: it has a name but no percentages, so the raw list
    // is empty too.
    EXPECT_TRUE(m_pSimulation->readComponentData().isEmpty());
}

// ---------------------------------------------------------------- steps and iterations

TEST_F(CSettingsReader, StepsGiveCountsSchedulesModesAndZoneFactors)
{
    CZone* wing = item(ItemTypeZone, 1, "wing");
    CZone* tail = item(ItemTypeZone, 2, "tail");
    // The echo below gives 500, the default, so the stored 20 has to disappear.
    solver().setParameter("Steps.Steps", qint64(20), qint64(500));
    // A schedule is a block: its title row is followed by rows of the form "from [cfl] -> to [cfl]
    // kind", until the next title. The other two blocks have a single word or reference in place
    // of such rows.
    read({"## Step / Iteration", "# Convergence criteria for virtual time: LOG(NS)@global -4", "# Iterations : 800",
          "# Steps : 500", "# CFL(MF):", "#  1 [2.0] -> 100 [5.0] linear", "#  100 [5.0] -> 300 [10.0] exponential",
          "#  300 [10.0] -> 400 [10.0] const", "# CFL(TRB):", "#  = CFL(MF)", "# CFL(NEQ):", "#  Infinite",
          "# wing : cfl factor 0.5", "# tail : cfl factor -1", "#############"});
    EXPECT_TRUE(m_pSimulation->readSolverStepsIterations());
    EXPECT_TRUE(solver().getParameterBool("Steps.UseNSResDrop", false));
    // The criterion is echoed as the exponent -4 but stored as the drop, 4.
    EXPECT_DOUBLE_EQ(real("Steps.NSResDrop"), 4.0);
    EXPECT_EQ(integer("Steps.Iterations"), 800);
    EXPECT_EQ(integer("Steps.Steps"), g_NoInt);
    // The initial value is the left side of the first range, 2.0. The list below holds only the
    // end value of each range.
    EXPECT_DOUBLE_EQ(real("CFL.InitialMFCFL"), 2.0);
    // Each entry holds the kind, the number of iterations and the end value. Both ends count, so 1
    // to 100 gives 100 and 100 to 300 gives 201. Linear is 0, exponential is 1, and the constant
    // last range adds no entry.
    EXPECT_EQ(solver().getCFLList(0), (QVector<SCFL>{SCFL{0, 100, 5.0}, SCFL{1, 201, 10.0}}));
    // "= CFL(MF)" is shown by an absent key and an empty list, whereas "Infinite" in the next
    // block is stored as 0.
    EXPECT_EQ(integer("CFL.TurbCFL"), g_NoInt);
    EXPECT_TRUE(solver().getCFLList(1).isEmpty());
    EXPECT_EQ(integer("CFL.NeqCFL"), 0);
    EXPECT_DOUBLE_EQ(wing->getCFLFactor(), 0.5);
    // A negative factor is not taken, so the zone answers with 1.
    EXPECT_DOUBLE_EQ(tail->getCFLFactor(), 1.0);

    // Without the section the schedules, modes and zone factors stay.
    read({"## Scheme", "# wing : cfl factor 0.7", "#############"});
    m_pSimulation->readSolverStepsIterations();
    // The zone row under "Scheme" has a valid factor of 0.7, and still neither it nor the missing
    // blocks may alter what the first read stored.
    EXPECT_EQ(solver().getCFLList(0).size(), 2);
    EXPECT_EQ(integer("CFL.TurbCFL"), g_NoInt);
    EXPECT_EQ(integer("CFL.NeqCFL"), 0);
    EXPECT_DOUBLE_EQ(wing->getCFLFactor(), 0.5);
    // A section without blocks clears the schedules, and both modes become 2.
    read({"## Step / Iteration", "#############"});
    m_pSimulation->readSolverStepsIterations();
    EXPECT_TRUE(solver().getCFLList(0).isEmpty());
    EXPECT_EQ(integer("CFL.TurbCFL"), 2);
    EXPECT_EQ(integer("CFL.NeqCFL"), 2);
    // Counts are changed only by their own rows, so the 800 of the first read outlives the empty
    // section, in contrast to the schedules.
    EXPECT_EQ(integer("Steps.Iterations"), 800);
}

// ---------------------------------------------------------------- output requests

TEST_F(CSettingsReader, OutputRequestsReplaceTheOutputFiles)
{
    // Sizes are given in nodes. In cells each direction has one less, so a has 32 x 16 x 1 and b
    // has 4 x 4 x 4, which decides whether a range covers the whole zone.
    CZone* a = item(ItemTypeZone, 1, "a", IVector3D(33, 17, 2));
    CZone* b = item(ItemTypeZone, 2, "b", IVector3D(5, 5, 5));
    // The two lists run in parallel: the index of a name as the echo writes it gives the option
    // name that the solver stores.
    const QStringList& fileNames = getOutputParameterExtractedFileNames(MORVEKSolverDravo);
    const QStringList& optionNames = getOutputParameterExtractedNames(MORVEKSolverDravo);
    const int q = fileNames.indexOf("q");
    // Without this stop, a missing "q" would lead to optionNames.at(-1) further down, which is out
    // of range.
    ASSERT_GE(q, 0);
    // An existing file that has to vanish: the three records read below replace the list and are
    // not added to it.
    solver().setOutputFileName(solver().addOutputFile(false), "old");
    // A record starts at a "p3d" or "table" row and owns the zone and contain rows after it. The
    // last record has neither, and its name points outside the run directory.
    read({"###### Out ######", "# p3d:flow ; node ; do ; x ; y ; 0:end:10", "# zone:a ; i=1,33 ; j=1,17 ; k=1,2",
          "# zone:b ; i=1,5 ; j=1,5 ; k=1,5", "# contain: q,unknown", "# table:loads ; cell ; do.all ; x ; y ; horizontal ; end",
          "# zone:a ; i=1,32 ; j=1,16 ; k=1,1", "# zone:b ; i=2,4 ; j=1,4 ; k=1,4", "# contain: q, separated",
          "# p3d:../evil ; node ; do ; x ; y ; start", "#############"});
    EXPECT_TRUE(m_pSimulation->readSolverOutput());
    ASSERT_EQ(solver().getOutputFileCount(), 3);

    // Every zone whole on nodes: one global scope.
    EXPECT_EQ(solver().getOutputFileName(0), "flow");
    EXPECT_TRUE(solver().getOutputFileWriteOnNodes(0));
    EXPECT_EQ(solver().getOutputFileType(0), 0);
    // "0:end:10" gives writing mode 2 with an amount of 10, while the "end" of the second record
    // gives mode 1.
    EXPECT_EQ(solver().getOutputFileWriteEvery(0), 2);
    EXPECT_EQ(solver().getOutputFileWriteEveryAmount(0), 10);
    // "unknown" has no match in the name list and is dropped without losing "q".
    EXPECT_EQ(solver().getOutputFileParameterList(0), QStringList{optionNames.at(q)});
    EXPECT_TRUE(solver().getOutputFileIsCombined(0));
    // Two zone rows shrink to one entry with scope -1, since together they cover every zone of the
    // simulation completely.
    ASSERT_EQ(solver().getOutputFileDataCount(0), 1);
    EXPECT_EQ(solver().getOutputFileDataScopeId(0, 0), -1);

    // Cell centres: a's cells are whole (kind 0), b's range is not (kind 2).
    EXPECT_EQ(solver().getOutputFileName(1), "loads");
    EXPECT_FALSE(solver().getOutputFileWriteOnNodes(1));
    EXPECT_EQ(solver().getOutputFileType(1), 1);
    EXPECT_EQ(solver().getOutputFileWriteEvery(1), 1);
    EXPECT_EQ(solver().getOutputFileOverwrite(1), 3);
    // The word "separated" in the contain row is an option and not a quantity; it turns combining
    // off.
    EXPECT_FALSE(solver().getOutputFileIsCombined(1));
    ASSERT_EQ(solver().getOutputFileDataCount(1), 2);
    EXPECT_EQ(solver().getOutputFileDataScopeId(1, 0), a->getId());
    // The range 1-32, 1-16, 1-1 is all of a's cells, although it falls short of the node size 33 x
    // 17 x 2.
    EXPECT_EQ(solver().getOutputFileDataType(1, 0), 0);
    EXPECT_EQ(solver().getOutputFileDataIJKMax(1, 0), IVector3D(32, 16, 1));
    EXPECT_EQ(solver().getOutputFileDataScopeId(1, 1), b->getId());
    // The range starts at i = 2 and so leaves out the first of b's four cell layers, which makes
    // it a partial range with its own limits.
    EXPECT_EQ(solver().getOutputFileDataType(1, 1), 2);
    EXPECT_EQ(solver().getOutputFileDataIJKMin(1, 1), IVector3D(2, 1, 1));
    EXPECT_EQ(solver().getOutputFileDataIJKMax(1, 1), IVector3D(4, 4, 4));

    // A name leading out of the run directory is not taken.
    EXPECT_EQ(solver().getOutputFileParameterList(2), QStringList());
    EXPECT_NE(solver().getOutputFileName(2), "../evil");
    // The file entry itself is kept, so the count is 3. Reading the raw key with "-" as the
    // default shows that no name is stored for it.
    EXPECT_EQ(solver().getParameterString(QStringLiteral("Output.%1.Name").arg(solver().getOutputFileId(2)), "-"),
              "-");

    // Without the section the output files stay; a section without records leaves none.
    read({"## Scheme", "#############"});
    m_pSimulation->readSolverOutput();
    EXPECT_EQ(solver().getOutputFileCount(), 3);
    read({"###### Out ######", "#############"});
    m_pSimulation->readSolverOutput();
    EXPECT_EQ(solver().getOutputFileCount(), 0);
}

// Log requests share the section with the output files. Their rows must neither become records nor
// cut off the record they stand in.
TEST_F(CSettingsReader, LogLinesAreNoOutputRequests)
{
    // Zone b comes after a log row and its items, and still belongs to "flow".
    read({"###### Out ######", "# p3d:flow ; node ; do ; x ; y ; 0:end:10", "# zone:a ; i=1,3 ; j=1,3 ; k=1,3",
          "# log: forces ; per.cycle", "# items: FX@global ; FY@global ; FZ@global ; MX@global ; MY@global ; MZ@global",
          "# items: FX@a ; FY@a ; FZ@a ; MX@a", "# items: FX@a ; FY@a ; FZ@a ; MX@a ; MY@a ; MZ@a ; CL@a",
          "# zone:b ; i=1,2 ; j=1,2 ; k=1,2", "# log: it ; per.iter", "# table:loads ; cell ; do.all ; x ; y ; end",
          "#############"});
    // The records are taken from the text alone; this test creates no zones, so the names a and b
    // need no match.
    const QVector<SOutputFile> records = m_pSimulation->extractOutputFileData();
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records.at(0).fileName, "flow");
    EXPECT_EQ(records.at(0).zoneNameList, (QStringList{"a", "b"}));
    // The limits are held in lists parallel to the zone names, so index 1 is zone b.
    EXPECT_EQ(records.at(0).ijkMaxList.value(1), IVector3D(2, 2, 2));
    EXPECT_EQ(records.at(1).fileName, "loads");
}

// A log name becomes a file name beside the echo, so names with a directory part, the dot names
// and names with control characters are turned down. Only "forces" is left.
TEST_F(CSettingsReader, LogRequestsNameFilesOfTheRunDirectoryOnly)
{
    CZone* wing = item(ItemTypeZone, 1, "Wing");
    // A leftover entry that the read must replace, which is why the count below is 1 and not 2.
    solver().setLogFileName(solver().addLogFile(), "stale");
    // The control character is put in through arg(): in a literal, the letters "ce" after \x01 are
    // hex digits and would be read as part of the escape. Item rows follow their log row, so those
    // below a refused name must not produce a log item either.
    read({"###### Out ######", "# log: ../forces ; per.cycle", "# items: ITIME@global", "# log: sub/forces ; per.cycle",
          "# log: .. ; per.cycle", "# log: . ; per.iter", QStringLiteral("# log: for%1ces ; per.step").arg(QChar(1)),
          "# items: ITIME@global", "# log: forces ; per.cycle", "# items: ITIME@global ; RES.NS@Wing",
          "#############"});
    // Another working directory: the files still lie beside the echo, and it stays current.
    QTemporaryDir elsewhere;
    // Checked with an assertion because the path checks below prove something only if the working
    // directory really differs from the run folder.
    ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
    EXPECT_TRUE(m_pSimulation->readSolverLogs());
    // The system may report the current directory with links resolved, so the expected path is
    // made canonical before comparing.
    EXPECT_EQ(QDir::currentPath(), QDir(elsewhere.path()).canonicalPath());

    const QVector<CItem*> logs = m_pSimulation->getItemList(ItemTypeLog);
    ASSERT_EQ(logs.size(), 1);
    // The list holds CItem pointers. The cast gives null for another type, and the next line then
    // stops the test before the pointer is used.
    auto* forces = dynamic_cast<CLogItem*>(logs.first());
    ASSERT_TRUE(forces);
    EXPECT_EQ(forces->getLogName(), "forces");
    // The path is built from the folder of the run, the log name and the ending ".log",
    // independent of the current directory.
    EXPECT_EQ(forces->getFileName(), QDir(m_Folder.path()).absolutePath() + "/forces.log");
    // The scopes follow the item row: "@global" first, then the zone named after "@" in the second
    // item.
    EXPECT_EQ(forces->getScopeIdList(), (QVector<qint64>{ScopeGlobal, wing->getId()}));
    ASSERT_EQ(solver().getLogFileCount(), 1);
    EXPECT_EQ(solver().getLogFileName(0), "forces");

    // Without the section the log requests and items stay; a section without logs leaves no entry.
    read({"## Scheme", "#############"});
    m_pSimulation->readSolverLogs();
    EXPECT_EQ(solver().getLogFileCount(), 1);
    EXPECT_EQ(m_pSimulation->getItemList(ItemTypeLog).size(), 1);
    read({"###### Out ######", "#############"});
    m_pSimulation->readSolverLogs();
    EXPECT_EQ(solver().getLogFileCount(), 0);
    // An empty section clears the solver's log entries but does not delete the log item made
    // earlier.
    EXPECT_EQ(m_pSimulation->getItemList(ItemTypeLog).size(), 1);
}

// ---------------------------------------------------------------- files and folders

TEST_F(CSettingsReader, FilesAndFoldersGiveSavingBackupsAndChimeraFiles)
{
    // Both save rows write the same interval key and differ in the overwrite flag. The
    // "chimera.extra" row only resembles a known key and is not used.
    read({"## Files & Folders", "# save.overwrite : 500 its", "# save.every : 200", "# save.every : often",
          "# backup : keep 3", "# chimera : save -> chim.dat", "# exact.wall.distance : saved -> wd.dat",
          "# chimera.extra : save -> x", "# chimera : load -> a\x01b", "#############"});
    // The whole sequence runs the files reader last.
    EXPECT_TRUE(m_pSimulation->readSolverData());
    // The later "save.every : 200" replaces the 500 of the row before it, and "often" is no number
    // and leaves the 200.
    EXPECT_EQ(integer("Steps.SaveEvery"), 200);
    EXPECT_FALSE(solver().getParameterBool("Steps.SaveOverwrite", true));
    EXPECT_EQ(integer("Steps.BackupAmount"), 3);
    EXPECT_EQ(solver().getChimeraSave(), "chim.dat");
    // In the literal, b is a hex digit and joins the escape, so the name is an "a" followed by the
    // character 0x1B. As a control character it keeps the path from being stored.
    EXPECT_EQ(solver().getChimeraLoad(), QString());
    // The word "saved" names a file to load, whereas "save" in the chimera row names one to write.
    EXPECT_EQ(solver().getChimeraWallDistanceLoad(), "wd.dat");
    EXPECT_EQ(solver().getChimeraWallDistanceSave(), QString());

    // This echo undoes the first: afterwards the 200, the stored false and the 3 are all gone and
    // their keys are absent.
    read({"## Files & Folders", "# save.overwrite : 100", "# backup : 1", "#############"});
    m_pSimulation->readSolverIO();
    EXPECT_EQ(integer("Steps.SaveEvery"), g_NoInt);
    EXPECT_TRUE(noFlag("Steps.SaveOverwrite"));
    EXPECT_EQ(integer("Steps.BackupAmount"), g_NoInt);
}

// ---------------------------------------------------------------- defaults

TEST_F(CSettingsReader, DefaultsGiveTolerancesAndDetectionModes)
{
    CZone* wing = item(ItemTypeZone, 1, "wing");
    CZone* tail = item(ItemTypeZone, 2, "tail");
    // Its row below holds "x" in place of a number, so this value has to stay.
    solver().setParameter("Exec.ChimeraTolerance", 0.5, 999999.0);
    // Rows with one colon set the run's defaults, and rows that start with a zone name set that
    // zone's. Detection and wall type are two rows but give one combined mode.
    read({"## Defaults ", "# detect.tolerance : 1e-6", "# chimera.tolerance : x", "# detect : yes", "# bc : noslip",
          "# wing : detect : no", "# wing : bc : impermeable", "# tail : bc : noslip", "#############"});
    EXPECT_TRUE(m_pSimulation->readSolverDefaults());
    EXPECT_DOUBLE_EQ(real("Exec.DetectTolerance"), 1e-6);
    EXPECT_DOUBLE_EQ(real("Exec.ChimeraTolerance"), 0.5);
    EXPECT_EQ(integer("Exec.BCDetect"), 1);
    // "detect : no" gives 3, and the "bc" row for the same zone after it does not switch detection
    // on again.
    EXPECT_EQ(wing->getBCDetect(), 3);
    // The run's own mode: the zone follows the run.
    EXPECT_EQ(tail->getBCDetect(), 0);
}

// Guards the order of the readers inside readSolverData(): both sections have a say in a zone's
// detection mode, so the result depends on which is read last.
TEST_F(CSettingsReader, DefaultsAreReadWithTheSettingsAfterTheChimeraSection)
{
    CZone* wing = item(ItemTypeZone, 1, "wing");
    // The zone is on in one section and off in the other, so only the right order gives the mode
    // checked at the end.
    read({"## Chimera", "# zone : wing", "# detect : yes", "#############", "## Defaults ", "# detect.tolerance : 1e-6",
          "# wing : detect : no", "#############"});
    EXPECT_TRUE(m_pSimulation->readSolverData());
    EXPECT_DOUBLE_EQ(real("Exec.DetectTolerance"), 1e-6);
    // The defaults section decides the zone's mode over the chimera section's zone line.
    EXPECT_EQ(wing->getBCDetect(), 3);
}
