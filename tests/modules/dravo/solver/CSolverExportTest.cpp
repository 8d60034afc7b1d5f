#include "modules/dravo/CFakeDravoSimulation.h"
#include "common/CScriptedPrompt.h"
#include "common/Golden.h"
#include "framework/CDebugger.h"
#include "framework/CPreferences.h"
#include "modules/dravo/solver/CSolver.h"
#include "modules/common/GasComponents.h"
#include "modules/dravo/solver/DravoHelpLists.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace
{
class CSolverExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ExtractYuVOComponents();
        ExtractP3DData();
        ExtractLogData();
        m_nSimulationId = SimulationManager()->addSimulation(new CFakeDravoSimulation, 1);
        m_Solver.initializeData();
        m_Solver.setSimulationId(m_nSimulationId);
    }
    void TearDown() override { SimulationManager()->removeSimulation(m_nSimulationId, 1); }

    // The text an export appends, and its result.
    QString exportText(InputFileMode_e mode = InputFileModeSolver, bool* ok = nullptr)
    {
        QString text;
        QTextStream stream(&text);
        const bool result = m_Solver.exportInputFile(stream, QString(), {}, mode);
        stream.flush();
        if (ok)
            *ok = result;
        return text;
    }

    // The lines of one block, from the line after its title to the next banner.
    QStringList block(const QString& title, InputFileMode_e mode = InputFileModeSolver)
    {
        const QStringList lines = exportText(mode).split('\n');
        int at = -1;
        for (int i = 0; i < lines.size(); ++i)
            if (lines.at(i).startsWith('#') && lines.at(i).contains(title) && !lines.at(i).contains("----"))
                at = i;
        QStringList result;
        if (at < 0)
            return result;
        for (int i = at + 3; i < lines.size() && !lines.at(i).startsWith("#---"); ++i)
            if (!lines.at(i).isEmpty())
                result << lines.at(i);
        if (!result.isEmpty() && result.last().startsWith('#'))
            result.removeLast();
        return result;
    }

    qint64 m_nSimulationId = -1;
    CSolver m_Solver;
};
}

TEST_F(CSolverExport, FreshSettingsMatchTheGoldenFiles)
{
    bool ok = false;
    const QString all = exportText(InputFileModeAll, &ok);
    EXPECT_TRUE(ok);
    expectGolden(all, "dravo/solver_default_input_file.txt");

    const QString solver = exportText(InputFileModeSolver, &ok);
    EXPECT_TRUE(ok);
    expectGolden(solver, "dravo/solver_default_solver_input.txt");

    const QString geometry = exportText(InputFileModeGeometry, &ok);
    EXPECT_TRUE(ok);
    expectGolden(geometry, "dravo/solver_default_geometry_input.txt");

    // Mode 0 is mode 2 with the requests after the cutoffs.
    const int cutoffEnd = solver.indexOf("#   Reference Values   #") - QString("\n#----------------------#\n").size();
    EXPECT_EQ(all, solver.left(cutoffEnd) + geometry + solver.mid(cutoffEnd));
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
}

namespace
{
constexpr double NotSet = 999999;

struct SBlockCase
{
    const char* name;
    std::function<void(CSolver&)> setup;
    const char* block;
    QStringList lines;
};
}

TEST_F(CSolverExport, BlocksWriteTheirCommands)
{
    const QList<SBlockCase> cases{
        {"isa 10 km",
         [](CSolver& s) {
             s.setFlowUseISA(true);
             s.setFlowHeight(10000);
         },
         "Flow Condition",
         {"-solve mach 0.4", "-solve alpha 0", "-solve beta 0", "# Calculation for ISA0 , Height 10000 [m]",
          "-solve p 26434.8", "-solve T 223.15"}},
        {"isa 20 km",
         [](CSolver& s) {
             s.setFlowUseISA(true);
             s.setFlowHeight(20000);
         },
         "Flow Condition",
         {"-solve mach 0.4", "-solve alpha 0", "-solve beta 0", "# Calculation for ISA0 , Height 20000 [m]",
          "-solve p 5474.21", "-solve T 216.65"}},
        {"isa offset at sea level",
         [](CSolver& s) {
             s.setFlowUseISA(true);
             s.setParameter("Flow.ISA", 15, 0);
         },
         "Flow Condition",
         {"-solve mach 0.4", "-solve alpha 0", "-solve beta 0", "# Calculation for ISA15 , Height 0 [m]",
          "-solve p 101325", "-solve T 303.15"}},
        {"calibrated air speed",
         [](CSolver& s) {
             s.setFlowUseISA(true);
             s.setFlowHeight(10000);
             s.setParameter("Flow.Entry", 2, 0);
             s.setParameter("Flow.Velocity", 100.0, 0.0);
         },
         "Flow Condition",
         {"-solve vel 167.455", "-solve alpha 0", "-solve beta 0", "# Calculation for ISA0 , Height 10000 [m]",
          "-solve p 26434.8", "-solve T 223.15"}},
        {"calibrated air speed at sea level",
         [](CSolver& s) {
             s.setFlowUseISA(true);
             s.setParameter("Flow.Entry", 2, 0);
             s.setParameter("Flow.Velocity", 100.0, 0.0);
         },
         "Flow Condition",
         {"-solve vel 100", "-solve alpha 0", "-solve beta 0", "# Calculation for ISA0 , Height 0 [m]",
          "-solve p 101325", "-solve T 288.15"}},
        {"components and gas phases",
         [](CSolver& s) {
             s.setParameter("Flow.Entry", 3, 0);
             s.setFlowUVW(0, 10.0);
             s.setFlowUVW(2, -1.5);
             s.setParameter("Flow.Gamma", 1.3, 1.4);
             s.setParameter("Numerical.IsRunningVesko", 1, 0);
             s.setParameter("Flow.SolveGas", true, false);
             s.setParameter("Flow.SolveVapor", true, false);
             s.setParameter("Flow.VaporFraction", 2.5, 0.0);
         },
         "Flow Condition",
         {"-solve u 10", "-solve v 0", "-solve w -1.5", "-solve gas.gamma 1.3", "-solve p 101325",
          "-solve T 288", "-solve gas", "-solve vapor", "-solve pv 2.5"}},
        {"inviscid detection",
         [](CSolver& s) {
             s.setNumericalEquationSet(EquationSetInviscid);
             s.setParameter("Exec.DetectTolerance", NotSet, 1e-08);
             s.setParameter("Exec.ThreadLimit", 8, 0);
         },
         "Execution",
         {"-sim detect yes", "-sim bc impermeable", "-sim load.threads 8"}},
        {"no slip with wall function; a damaged one is the default",
         [](CSolver& s) {
             s.setParameter("Exec.BCDetect", int(BCDetectNoSlip), 0);
             s.setParameter("Exec.WallFunction", int(WallFunctionAutomatic), 0);
             s.setParameter("Exec.ChimeraTolerance", 0.001, NotSet);
         },
         "Execution",
         {"-sim detect.tolerance 1.0000000000000000209e-08", "-sim chimera.tolerance 0.0010000000000000000208",
          "-sim detect yes", "-sim bc noslip automatic.wall.func.incompressible"}},
        {"damaged wall function",
         [](CSolver& s) { s.setParameter("Exec.WallFunction", 17, 0); },
         "Execution",
         {"-sim detect.tolerance 1.0000000000000000209e-08", "-sim detect yes", "-sim bc noslip"}},
        {"sweep, multigrid and excluded directions",
         [](CSolver& s) {
             s.setParameter("Numerical.SweepOrder", 321, 123);
             s.setParameter("Numerical.MultigridLevel", 3, 1);
             s.setParameter("Numerical.MultigridInitIterations", 5, 0);
             s.setNumericalExcludedTimeStepCalculation(0, true);
             s.setNumericalExcludedTimeStepCalculation(2, true);
         },
         "Numerical Scheme",
         {"-solve equationset turbulent", "-solve scheme lgs", "-solve order uw3", "-solve limiter vanalbada",
          "-solve convrhs hllc.davis", "-solve convjacs hllc", "-solve sweep ijk", "-solve multigrid 3 2 6 3 ",
          "-solve multigrid.init 3 5", "-solve no.dt.sweep i", "-solve no.dt.sweep k"}},
        {"damped multigrid with defect iterations, weno5, hybrid blending",
         [](CSolver& s) {
             s.setParameter("Numerical.SweepOrder", -21, 123);
             s.setParameter("Numerical.MultigridLevel", 3, 1);
             s.setParameter("Numerical.MultigridDamp", true, false);
             s.setParameter("Numerical.MultigridDefectIterations", 4, 0);
             s.setParameter("Numerical.SpatialOrder", int(SpatialOrderWENO5), 2);
             s.setNumericalSpatialOrderSubType(SpatialOrderSubTypeConservative);
             s.setParameter("Numerical.SpatialOrderEpsilon", 0.123456789012345678, NotSet);
             s.setParameter("Numerical.HybridBlendFunction", int(HybridBlendDucros), 0);
             s.setParameter("Numerical.HybridCentralOrder", 1, 0);
             s.setNumericalHybridSigma0(0.25);
         },
         "Numerical Scheme",
         {"-solve equationset turbulent", "-solve scheme lgs", "-solve order weno5.cons",
          "-solve weno5.epsilon 0.123456789012346", "-solve limiter vanalbada", "-solve convrhs hllc.davis",
          "-solve convjacs hllc", "-solve hybrid.central.upwind ducros.4th 0.25", "-solve sweep .ij",
          "-solve multigrid 3 2 4 6 3  damp"}},
        {"explicit scheme, relaxation left out, damaged central order",
         [](CSolver& s) {
             s.setNumericalMethod(MethodExplicit);
             s.setNumericalExplicitNumericalScheme(ExplicitSchemeRK3TVD);
             s.setParameter("Numerical.MFSOR", 1.0, NotSet);
             s.setParameter("Numerical.SweepOrder", 132, 123);
             s.setParameter("Numerical.HybridBlendFunction", int(HybridBlendDES), 0);
             s.setParameter("Numerical.HybridCentralOrder", 9, 0);
         },
         "Numerical Scheme",
         {"-solve equationset turbulent", "-solve scheme rk3.tvd", "-solve order uw3", "-solve limiter vanalbada",
          "-solve convrhs hllc.davis", "-solve convjacs hllc", "-solve hybrid.central.upwind des.2nd",
          "-solve sweep jki"}},
        {"b2, relaxation, maps deltas, sweep 0",
         [](CSolver& s) {
             s.setNumericalMethod(MethodImplicitB2);
             s.setNumericalImplicitNumericalScheme(ImplicitSchemeDDADII);
             s.setParameter("Numerical.SubIterAmount", 3, 1);
             s.setParameter("Numerical.MFSOR", 2.0, NotSet);
             s.setParameter("Numerical.TurbSOR", 2.5, NotSet);
             s.setNumericalConvectionFlux(ConvectionFluxMAPS);
             s.setParameter("Numerical.ConvectionFluxDelta", 0.5, NotSet);
             s.setNumericalConvectionJacobian(ConvectionJacobianMAPS);
             s.setParameter("Numerical.ConvectionJacobianDelta", 0.0, NotSet);
             s.setParameter("Numerical.SweepOrder", 0, 123);
             s.setParameter("Numerical.DeltaQTurb", 0.5, 1.0);
         },
         "Numerical Scheme",
         {"-solve equationset turbulent", "-solve scheme ddadii 3", "-solve b2", "-solve order uw3",
          "-solve limiter vanalbada", "-solve convrhs maps delta=0.5", "-solve convjacs maps", "-solve sor.mf 2",
          "-solve dq.trb.factor 0.5", "-solve sweep k"}},
        {"most negative sweep order",
         [](CSolver& s) { s.setParameter("Numerical.SweepOrder", std::numeric_limits<qint64>::min(), 123); },
         "Numerical Scheme",
         {"-solve equationset turbulent", "-solve scheme lgs", "-solve order uw3", "-solve limiter vanalbada",
          "-solve convrhs hllc.davis", "-solve convjacs hllc", "-solve sweep .kkkkkkkkkkkkjkkkjjk"}},
        {"damaged equation set",
         [](CSolver& s) {
             s.setNumericalEquationSet(7);
             s.setNumericalPhysicalModel(PhysicalModelMPG);
         },
         "Numerical Scheme",
         {"-solve equationset mp.inviscid", "-solve scheme lgs", "-solve order uw3", "-solve limiter vanalbada",
          "-solve convrhs hllc.davis", "-solve convjacs hllc"}},
        {"sst pans with an unset constant fk",
         [](CSolver& s) {
             s.setTurbModel(TurbModelSST);
             s.setParameter("Turb.HybridModel", int(HybridModelPANS), 0);
             s.setParameter("Turb.FkMethod", int(FkMethodConst), 1);
             s.setParameter("Turb.TurbOrder", int(TurbOrderSecond), 0);
             s.setTurbLimiter(TurbLimiterKoren);
         },
         "Turbulence",
         {"-solve model.tu sst.pans.2nd sg.delta.volume fk.const 0.0", "-solve limiter.tu koren",
          "-solve visgrad thin.metrics"}},
        {"hybrid not allowed, compressibility correction",
         [](CSolver& s) {
             s.setParameter("Turb.HybridModel", int(HybridModelDDES), 0);
             s.setParameter("Turb.CompressCorrection", true, false);
             s.setParameter("Turb.ConvectionJacobian", 0, 1);
         },
         "Turbulence",
         {"-solve convjacs.tu 2021", "-solve model.tu tnt compressibility.correction", "-solve visgrad thin.metrics"}},
        {"gis shield all",
         [](CSolver& s) {
             s.setTurbModel(TurbModelSST);
             s.setParameter("Turb.HybridModel", int(HybridModelDDES), 0);
             s.setParameter("Turb.GISShield", int(GISShieldAll), 0);
             s.setParameter("Turb.GISWallDistanceShield", true, false);
             s.setParameter("Turb.GISWallDistanceValue", 0.5, NotSet);
             s.setTurbScheme(TurbSchemeDDADII);
         },
         "Turbulence",
         {"-solve model.tu sst.ddes sg.delta.volume", "-solve hybrid.shield 0.5 ", "-solve scheme.tu ddadii 1",
          "-solve visgrad thin.metrics"}},
        {"damaged order, fk method and shield",
         [](CSolver& s) {
             s.setTurbModel(TurbModelSST);
             s.setParameter("Turb.HybridModel", int(HybridModelPANS), 0);
             s.setParameter("Turb.TurbOrder", 40, 0);
             s.setParameter("Turb.FkMethod", 11, 1);
             s.setParameter("Turb.GISShield", 12, 0);
             s.setParameter("Turb.GISWallDistanceShield", true, false);
             s.setParameter("Turb.GISWallDistanceValue", 0.5, NotSet);
             s.setParameter("Turb.ConvectionJacobian", 5, 1);
         },
         "Turbulence",
         {"-solve model.tu sst.pans sg.delta.volume fk.const 0.0", "-solve visgrad thin.metrics"}},
        {"sa far field",
         [](CSolver& s) {
             s.setTurbModel(TurbModelSA);
             s.setParameter("Turb.MixLayerCorrection", true, false);
             s.setParameter("Turb.TurbViscousity", 2.0, NotSet);
             s.setParameter("Turb.TurbIntensity", 1e-7, NotSet);
             s.setParameter("Turb.TurbLHS", 1, 0);
         },
         "Turbulence",
         {"-solve model.tu sa mlc", "-solve visgrad metrics", "-solve dnu 2", "-solve ti 1e-07"}},
        {"rsm",
         [](CSolver& s) {
             s.setTurbModel(TurbModelRSM);
             s.setParameter("Turb.TurbRHS", 0, 1);
             s.setParameter("Turb.TurbViscousity", 2.0, NotSet);
         },
         "Turbulence",
         {"-solve model.tu rsm", "-solve realize.rsm.omin", "-solve visgrad thin.layer", "-solve mt 2"}},
        {"dual time, folders",
         [](CSolver& s) {
             s.setNumericalTimeMarching(TimeMarchingDualTime);
             s.setParameter("Numerical.TemporalOrder", 9, 0);
             s.setParameter("Steps.BackupAmount", 0, 1);
             s.setParameter("Steps.SaveOverwrite", false, true);
             s.setParameter("Steps.UseNSResDrop", true, false);
             s.setParameter("Steps.NSResDrop", 4.5, 6.0);
             s.setChimeraWallDistanceSave("a b");
             s.setChimeraLoad("/runs/chimera/");
         },
         "Steps & Iterations",
         {"-sim dualtime.1st 0.001 500", "-solve iters 500", "-sim save 100 ./restart/",
          "-solve convstop LOG(NS) < -4.5", "-sim wall.distance save a?b/", "-sim chimera load /runs/chimera/"}},
        {"unsteady",
         [](CSolver& s) {
             s.setNumericalTimeMarching(TimeMarchingUnsteady);
             s.setParameter("Steps.TimeStep", 1e-05, 0.001);
         },
         "Steps & Iterations",
         {"-sim unsteady 1e-05 500", "-sim backup 1 ./backup/", "-sim save.overwrite 100 ./restart/"}},
        {"cfl schedules",
         [](CSolver& s) {
             s.setParameter("CFL.InitialMFCFL", 0.5, 1.0);
             s.setCFLList(0, {{GrowthLinear, 200, 5}, {GrowthExponential, 1000, 50}});
             s.setParameter("CFL.TurbCFL", 2, 1);
             s.setParameter("CFL.InitialTurbCFL", 2.0, 1.0);
             s.setCFLList(1, {{GrowthTanH, 10, 1.23456789}});
         },
         "CFL",
         {"-solve cfl 0.5 200 linear 5 1000 exponential 50", "-solve cfl.tu 2 10 tangential 1.23457"}},
        {"mcg laminar cfl",
         [](CSolver& s) {
             s.setNumericalEquationSet(EquationSetLaminar);
             s.setNumericalPhysicalModel(PhysicalModelMCG);
             s.setParameter("CFL.NeqCFL", 0, 1);
         },
         "CFL",
         {"-solve cfl 1", "-solve cfl.neq infinite"}},
        {"cutoffs",
         [](CSolver& s) {
             s.setCutoff(CutoffPressure, QPointF(1234.56789, 5e11));
             s.setCutoff(CutoffTemperature, QPointF(NotSet, 10000000));
             s.setCutoff(CutoffGasFraction, QPointF(0.5, 99.5));
             s.setCutoff(CutoffMassFraction, QPointF(1, 2));
         },
         "Cutoff",
         {"-solve cutoffs p > 1234.56789 p < 5e+11", "-solve cutoffs T < 10000000"}},
        {"mcg cutoffs",
         [](CSolver& s) {
             s.setNumericalPhysicalModel(PhysicalModelMCG);
             s.setCutoff(CutoffGasFraction, QPointF(0.5, 99.5));
         },
         "Cutoff",
         {"-solve cutoffs pg > 0.5 pg < 99.5", "-solve cutoffs cY > 0 cY < 100"}},
        {"reference values",
         [](CSolver& s) {
             s.setReferenceRefPoint(DVector3D(1, NotSet, 2));
             s.setReferenceMomentsLength(DVector3D(NotSet, 1, 2));
             s.setParameter("Reference.TurbVelocity", 30.0, NotSet);
             s.setParameter("Reference.RefArea", 0.25, NotSet);
         },
         "Reference Values",
         {"-solve refpoint 1 999999 2", "-solve refvel.trb 30", "-solve refarea 0.25"}},
        {"automatic overlap",
         [](CSolver& s) {
             s.setParameter("Chimera.AutoOverlap", true, false);
             s.setParameter("Chimera.AutoEnclave", int(AutoEnclaveAll), 0);
             s.setParameter("Chimera.MinimizationPriority", int(MinimizationPriorityLowest), 2);
             s.setParameter("Chimera.Layers", 1, 0);
             s.setParameter("Chimera.AllowSingleLayer", true, false);
         },
         "Chimera",
         {"-sim chimera layers 1", "-sim chimera surface.cut far", "-sim chimera auto.overlap.minimization",
          "-sim chimera auto.alg.front.tree", "-sim chimera auto.leaf.size 3", "-sim chimera auto.enclave.differ",
          "-sim chimera auto.enclave.match", "-sim chimera auto.suitability.distance 0",
          "-sim chimera auto.suitability.volume 0", "-sim chimera auto.suitability.max.diag 1e+10",
          "-sim chimera auto.suitability.min.diag 0", "-sim chimera auto.suitability.live 0",
          "-sim chimera auto.suitability.constant 0"}},
        {"custom weights, automatic force, damaged enums",
         [](CSolver& s) {
             s.setParameter("Chimera.AutoOverlap", true, false);
             s.setParameter("Chimera.CuttingAlgorithm", int(CuttingAlgorithmFront), 2);
             s.setParameter("Chimera.MinimizationPriority", int(MinimizationPriorityCustom), 2);
             s.setChimeraSuitabilityValue(SuitabilityLive, 0.5);
             s.setParameter("Chimera.AutoForce", true, false);
             s.setParameter("Chimera.SurfaceAngleTolerance", 12.3456789, NotSet);
             s.setParameter("Chimera.SurfacePriority", int(SurfacePrioritySurface), 0);
             s.setParameter("Chimera.Interpolation", int(InterpolationMicrosphere1), 0);
             s.setParameter("Chimera.Trilinear", 7, 0);
             s.setParameter("Chimera.SurfaceCut", 4, 1);
             s.setParameter("Chimera.ExactWallDistance", true, false);
         },
         "Chimera",
         {"-sim chimera microsphere1", "-sim chimera surface.cut no", "-solve exact.wall.distance",
          "-sim chimera auto.overlap.minimization", "-sim chimera auto.alg.front",
          "-sim chimera auto.suitability.distance 0", "-sim chimera auto.suitability.volume 0",
          "-sim chimera auto.suitability.max.diag 1", "-sim chimera auto.suitability.min.diag 0",
          "-sim chimera auto.suitability.live 0.5", "-sim chimera auto.suitability.constant 0",
          "-sim chimera auto.force.overlapping formatted", "-sim chimera auto.angle.tolerance.deg 12.3457",
          "-sim chimera auto.force.surface"}},
    };
    for (const SBlockCase& c : cases)
    {
        CSolver saved = m_Solver;
        c.setup(m_Solver);
        EXPECT_EQ(block(c.block), c.lines) << c.name;
        m_Solver = saved;
    }
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
}

TEST_F(CSolverExport, SwitchedOffBlocksWriteNoBanner)
{
    m_Solver.setNumericalEquationSet(EquationSetLaminar);
    m_Solver.setNumericalTimeMarching(TimeMarchingUnsteady);
    const QString text = exportText();
    EXPECT_FALSE(text.contains("Turbulence"));
    EXPECT_FALSE(text.contains("#         CFL          #"));
    EXPECT_FALSE(text.contains("#         MCG          #"));
    EXPECT_TRUE(text.contains("#  Steps & Iterations  #"));

    // A damaged equation set is the first of its list, inviscid, not the default.
    m_Solver.setNumericalEquationSet(7);
    m_Solver.setNumericalTimeMarching(TimeMarchingSteadyState);
    const QString damaged = exportText();
    EXPECT_TRUE(damaged.contains("\n-solve equationset inviscid\n"));
    EXPECT_FALSE(damaged.contains("Turbulence"));
    EXPECT_TRUE(damaged.contains("\n-solve cfl 1\n\n"));
}

TEST_F(CSolverExport, McgBlock)
{
    m_Solver.setNumericalPhysicalModel(PhysicalModelMCG);
    EXPECT_EQ(block("MCG"),
              (QStringList{"-mcg chem.eq", "-mcg thrm.eq", "-mcg trns.wilke", "-mcg vis.nasa",
                           "-mcg composition = {O2 = 22, NO, N, O, N2 = 0} composition.end"}));

    m_Solver.setYuvoChemicalKinetics(ChemicalKineticsNonEquilibrium);
    m_Solver.setYuvoTransportModel(TransportModelSutherland);
    m_Solver.setYuvoThermalRelaxation(ThermalRelaxationNonEquilibrium);
    m_Solver.setParameter("Yuvo.VibTemperature", 300.0, 999999.0);
    m_Solver.setYuvoMassDiffusion(MassDiffusionLewis);
    m_Solver.setParameter("Yuvo.MassDiffusionValue", 0.9, 999999.0);
    m_Solver.setYuvoComponentFraction(2, 0.0001);
    m_Solver.setYuvoComponentFraction(3, 0.00001);
    EXPECT_EQ(block("MCG"),
              (QStringList{"-mcg reactions.db = Dunn_Kang_5sp.dat", "-solve Tv 300", "-mcg massdiff.lewis",
                           "-mcg Le.num 0.9", "-solve limiter.neq vanalbada", "-mcg chem.neq", "-mcg thrm.neq",
                           "-mcg trns.sutherland", "-mcg eqconst.arrhenius",
                           "-mcg composition = {O2 = 22, NO = 0.0001, N, O, N2 = 0} composition.end"}));

    m_Solver.setYuvoChemicalKinetics(ChemicalKineticsEquilibrium);
    m_Solver.setYuvoThermalRelaxation(ThermalRelaxationEquilibrium);
    m_Solver.setYuvoMassDiffusion(MassDiffusionDefault);
    m_Solver.setYuvoTransportModel(TransportModelWilke);
    m_Solver.setYuvoBriscaDBPath("/data/db");
    m_Solver.setParameter("Yuvo.CreateBrisca", true, false);
    m_Solver.setMCGPreset(MCGPresetCanteraSplit);
    m_Solver.clearActiveComponents();
    m_Solver.setComponentActive(0, true);
    m_Solver.setComponentActive(5000, true);
    EXPECT_EQ(block("MCG"),
              (QStringList{"-brisca tabulate /data/db/ 500 500 5000 5e+06 50 10000", "-mcg chem.eq", "-mcg thrm.eq",
                           "-mcg trns.wilke", "-mcg vis.nasa", "-mcg composition = {N2 = 0} composition.end"}));
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
}

TEST_F(CSolverExport, CustomPresetWithoutReactionsFileStopsAfterTheBanner)
{
    m_Solver.setNumericalPhysicalModel(PhysicalModelMCG);
    m_Solver.setMCGPreset(MCGPresetCustom);
    bool ok = true;
    const QString text = exportText(InputFileModeAll, &ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(text.endsWith("#----------------------#\n#         MCG          #\n#----------------------#\n\n"));
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, "Input Error");
    EXPECT_EQ(TestPrompt().lastCall().text, "Please enter the MCG reactions file");

    TestPrompt().clear();
    m_Solver.setYuvoReactionFile("my.dat");
    m_Solver.setYuvoChemicalKinetics(ChemicalKineticsNonEquilibrium);
    EXPECT_EQ(block("MCG").first(), "-mcg reactions.db = my.dat");
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
}

TEST_F(CSolverExport, AnMcgGasOfNoComponentIsRefused)
{
    m_Solver.setNumericalPhysicalModel(PhysicalModelMCG);
    m_Solver.setMCGPreset(MCGPresetCustom);
    m_Solver.setYuvoReactionFile("my.dat");
    for (qint64 component : m_Solver.getYuvoActiveIdList())
        m_Solver.setComponentActive(component, false);
    ASSERT_EQ(m_Solver.getParameterInt("Yuvo.DominantComponent", 0), -1);
    bool ok = true;
    const QString text = exportText(InputFileModeAll, &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(text.contains("composition"));
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, "Input Error");
    EXPECT_EQ(TestPrompt().lastCall().text, "The MCG gas has no components: please add a gas component");

    // A component the species list cannot name (another species file) is none either.
    TestPrompt().clear();
    m_Solver.setComponentActive(5000, true);
    exportText(InputFileModeAll, &ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(TestPrompt().calls().size(), 1);
}

TEST_F(CSolverExport, McgFilesAndFoldersWithBlanksAreOneWordEach)
{
    m_Solver.setNumericalPhysicalModel(PhysicalModelMCG);
    m_Solver.setMCGPreset(MCGPresetCustom);
    m_Solver.setYuvoReactionFile("my data/r.dat");
    m_Solver.setYuvoChemicalKinetics(ChemicalKineticsNonEquilibrium);
    m_Solver.setYuvoCanteraDBFile("my data/c.yaml");
    EXPECT_EQ(block("MCG").first(), "-mcg reactions.db = my?data/r.dat");
    EXPECT_TRUE(block("MCG").contains("-mcg cantera.db my?data/c.yaml"));

    m_Solver.setMCGPreset(MCGPresetCanteraSplit);
    m_Solver.setYuvoChemicalKinetics(ChemicalKineticsEquilibrium);
    m_Solver.setYuvoBriscaDBPath("my db");
    EXPECT_TRUE(block("MCG").contains("-brisca read my?db/"));
    m_Solver.setParameter("Yuvo.CreateBrisca", true, false);
    EXPECT_TRUE(block("MCG").contains("-brisca tabulate my?db/ 500 500 5000 5e+06 50 10000"));
    EXPECT_EQ(m_Solver.getYuvoBriscaDBPath(), "my db");
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
}

TEST_F(CSolverExport, UnsafeTextIsRefusedBeforeAnythingIsWritten)
{
    struct SCase
    {
        const char* name;
        std::function<void(CSolver&)> setup;
        InputFileMode_e mode;
        const char* field;
    };
    const QList<SCase> cases{
        {"folder with a line break", [](CSolver& s) { s.setChimeraWallDistanceSave("a\n-sim x"); },
         InputFileModeSolver, "Chimera.WallDistanceSave"},
        {"reactions file with a carriage return",
         [](CSolver& s) {
             s.setNumericalPhysicalModel(PhysicalModelMCG);
             s.setYuvoReactionFile("r.dat\r-solve iters 1");
         },
         InputFileModeAll, "Yuvo.ReactionFile"},
        {"brisca path with a tab",
         [](CSolver& s) {
             s.setNumericalPhysicalModel(PhysicalModelMCG);
             s.setYuvoBriscaDBPath("db\t");
         },
         InputFileModeSolver, "Yuvo.BriscaDBPath"},
        {"output name leaving the run directory", [](CSolver& s) { s.setOutputFileName(0, "../x"); },
         InputFileModeGeometry, "Output.0.Name"},
        {"output name dot dot", [](CSolver& s) { s.setOutputFileName(1, ".."); }, InputFileModeAll,
         "Output.1.Name"},
        {"log name with a line break", [](CSolver& s) { s.setLogFileName(0, "g\n-sim y"); }, InputFileModeAll,
         "Log.0.Name"},
    };
    for (const SCase& c : cases)
    {
        TestPrompt().clear();
        CSolver saved = m_Solver;
        c.setup(m_Solver);
        bool ok = true;
        EXPECT_TRUE(exportText(c.mode, &ok).isEmpty()) << c.name;
        EXPECT_FALSE(ok) << c.name;
        ASSERT_EQ(TestPrompt().calls().size(), 1) << c.name;
        EXPECT_EQ(TestPrompt().lastCall().title, "Input Error");
        EXPECT_TRUE(TestPrompt().lastCall().text.contains(QString("\"%1\"").arg(c.field))) << c.name;
        m_Solver = saved;
    }

    // Output names only matter where the requests are written; MCG paths only for MCG.
    TestPrompt().clear();
    m_Solver.setOutputFileName(0, "../x");
    m_Solver.setYuvoReactionFile("a\nb");
    bool ok = false;
    exportText(InputFileModeSolver, &ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
}

TEST_F(CSolverExport, NonFiniteFlowValuesFailTheExport)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const QList<std::function<void(CSolver&)>> cases{
        [nan](CSolver& s) { s.setParameter("Flow.Pressure", nan, 101325.0); },
        [](CSolver& s) { s.setParameter("Flow.Temperature", std::numeric_limits<double>::infinity(), 288.0); },
        [](CSolver& s) {
            s.setFlowUseISA(true);
            s.setParameter("Flow.ISA", -250, 0);
            s.setFlowHeight(10000);
        },
        [nan](CSolver& s) {
            s.setParameter("Flow.Entry", 2, 0);
            s.setParameter("Flow.Velocity", nan, 0.0);
        },
        [nan](CSolver& s) { s.setParameter("Numerical.LimiterParameter", nan, 999999.0); },
    };
    for (int i = 0; i < cases.size(); ++i)
    {
        TestPrompt().clear();
        CSolver saved = m_Solver;
        cases.at(i)(m_Solver);
        bool ok = true;
        const QString text = exportText(InputFileModeAll, &ok);
        EXPECT_FALSE(ok) << i;
        EXPECT_FALSE(text.contains("nan") || text.contains("inf")) << i;
        EXPECT_FALSE(text.contains("Numerical Scheme") && i < 4) << i;
        ASSERT_EQ(TestPrompt().calls().size(), 1) << i;
        EXPECT_EQ(TestPrompt().lastCall().title, "Input Error");
        m_Solver = saved;
    }
    // With the mended atmosphere high altitudes are finite.
    m_Solver.setFlowUseISA(true);
    m_Solver.setFlowHeight(50000);
    EXPECT_TRUE(block("Flow Condition").at(4).startsWith("-solve p 48.2"));
}

TEST_F(CSolverExport, EveryBlockIsAnnouncedInTheDebugLog)
{
    QTemporaryDir dir;
    const QString log = dir.filePath("debug.log");
    Preferences()->setParameter("Data.DebugLevel", 2, 0);
    Debugger()->setFileName(log);
    const auto messages = [&] {
        QFile file(log);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList result;
        for (const QString& line : QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts))
            result << line.section(" T: ", 0, 0).remove("Start Exporting Solver Data - ");
        return result;
    };

    exportText(InputFileModeAll);
    exportText(InputFileModeGeometry);
    m_Solver.setNumericalPhysicalModel(PhysicalModelMCG);
    m_Solver.setMCGPreset(MCGPresetCustom);
    exportText(InputFileModeSolver);
    Preferences()->setParameter("Data.DebugLevel", 0, 0);
    Debugger()->reset();

    EXPECT_EQ(messages(),
              (QStringList{"EXECUTION", "FLOW CONDITION", "Numerical Scheme", "Turbulence", "MCG",
                           "Steps & Iterations", "CFL", "Cutoff", "Output Files", "Reference Values", "Chimera",
                           "Finished", "OUTPUT FILES", "LOG FILES", "EXECUTION", "FLOW CONDITION",
                           "Numerical Scheme", "Turbulence", "MCG"}));
    // Each message carries its time and the time since the previous one.
    QFile file(log);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(file.readAll()).split('\n').at(1).contains(" DT: "));
}
