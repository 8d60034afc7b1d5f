// Editing the first four pages of the solver dock: Execution, Flow Condition,
// Numerical Scheme and Turbulence Model, with the physical-model and
// equation-set rules and the rule that a refresh writes nothing.

#include "modules/dravo/CSolverDockFixture.h"

#include "framework/CItem.h"

#include <QLocale>

namespace
{
// The tests act through the dock's widgets and then read the solver, or write the solver directly
// and call updateData() to see what the widgets show. Both directions matter, since an edit must
// store exactly one value and a refresh must store none.
class CSolverDataDockFlowTest : public CSolverDockFixture
{
protected:
    // The lines of the solver section the input file gets.
    QStringList solverLines() const
    {
        QString text;
        QTextStream stream(&text);
        // This has to be an EXPECT: the fatal ASSERT macros return without a value and do not
        // compile in a function that returns a list.
        EXPECT_TRUE(solver().exportInputFile(stream, QString(), {}, InputFileModeSolver));
        stream.flush();
        // Empty parts are kept, so text that ends in a line break gives an empty last entry.
        // Callers search the list by content and do not count its lines.
        return text.split('\n');
    }
    bool enabled(const char* name) const { return widget(name)->isEnabled(); }
};
} // namespace

TEST_F(CSolverDataDockFlowTest, TypedNumbersFollowEachFieldsRule)
{
    struct SCase
    {
        const char* field;
        const char* text;
        const char* key;
        double stored;   // the value read back with the default below
        // What getParameterDouble() returns when the key is absent. A row whose stored value
        // equals it therefore expects the typed text to have left nothing behind.
        double def;
        const char* shown; // the field's text after a refresh
    };
    // The rows pair accepted with refused text. Refused text gives an empty Gamma field but brings
    // 101325 back into the pressure field. An empty tolerance reads back 999999 although the
    // default is 0, so that value really is stored, and it shows as an empty field. For m_pSORMFE
    // 2 is still accepted, while 2.5 and -0.1 are not.
    const SCase cases[] = {
        {"m_pGammaE", "-1", "Flow.Gamma", 1.4, 1.4, ""},
        {"m_pGammaE", "abc", "Flow.Gamma", 1.4, 1.4, ""},
        {"m_pGammaE", "1.3", "Flow.Gamma", 1.3, 1.4, "1.3"},
        {"m_pRE", "-3", "Flow.R", 287.22, 287.22, ""},
        {"m_pToleranceE", "", "Exec.DetectTolerance", 999999, 0, ""},
        {"m_pToleranceE", "2e-09", "Exec.DetectTolerance", 2e-09, 0, "2e-09"},
        {"m_pPressureE", "-5", "Flow.Pressure", 101325, 101325, "101325"},
        {"m_pPressureE", "1,5", "Flow.Pressure", 101325, 101325, "101325"},
        {"m_pPressureE", "inf", "Flow.Pressure", 101325, 101325, "101325"},
        {"m_pPressureE", "90000", "Flow.Pressure", 90000, 101325, "90000"},
        {"m_pHeightE", "-120", "Flow.Height", -120, 0, "-120"},
        {"m_pTemperatureE", "", "Flow.Temperature", 288, 288, "288"},
        {"m_pSORMFE", "2", "Numerical.MFSOR", 2, 999999, "2"},
        {"m_pSORMFE", "2.5", "Numerical.MFSOR", 999999, 999999, ""},
        {"m_pSORMFE", "-0.1", "Numerical.MFSOR", 999999, 999999, ""},
        {"m_pSORTurbE", "999999", "Numerical.TurbSOR", 999999, 999999, ""},
        {"m_pSORNEQE", "", "Numerical.NEQSOR", 999999, 999999, ""},
        {"m_pFluxDeltaE", "-1", "Numerical.ConvectionFluxDelta", 999999, 999999, ""},
        {"m_pDeltaQMassE", "", "Numerical.DeltaQMass", 1, 1, "1"},
        {"m_pDeltaQMomE", "-2", "Numerical.DeltaQMom", 1, 1, "1"},
        {"m_pDeltaQEnergyE", "0.5", "Numerical.DeltaQEnergy", 0.5, 1, "0.5"},
        {"m_pHybridSigma0E", "0.123456789", "Numerical.HybridSigma0", 0.123456789, 999999, "0.123456789"},
        {"m_pFkValueE", "1e-3", "Turb.FkValue", 0.001, 999999, "0.001"},
        {"m_pFkValueE", "abc", "Turb.FkValue", 999999, 999999, ""},
    };
    // A German locale changes nothing: numbers are read in the C locale.
    const QLocale saved;
    // With German rules "1,5" would be a valid number, so the pressure row with that text fails if
    // a field follows the default locale.
    QLocale::setDefault(QLocale(QLocale::German));
    // Every row starts again from this snapshot. Otherwise the 2 stored by one m_pSORMFE row could
    // still be there when the next row types 2.5 and expects 999999.
    const QByteArray initial = solver().saveToByteArray();
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(std::string(c.field) + " \"" + c.text + "\"");
        ASSERT_TRUE(solver().loadFromByteArray(initial, 1.0));
        type(c.field, c.text);
        EXPECT_EQ(solver().getParameterDouble(c.key, c.def), c.stored);
        // The refresh replaces the typed text with the stored number, so "1e-3" comes back as
        // "0.001" and refused text disappears.
        m_pDock->updateData();
        EXPECT_EQ(edit(c.field)->text(), c.shown);
    }
    // The default locale belongs to the whole process, so it has to be put back before other tests
    // run.
    QLocale::setDefault(saved);
    // A key holding its default is not stored.
    type("m_pGammaE", "-1");
    // The group name is the argument, so the list holds "Gamma" and not "Flow.Gamma".
    EXPECT_FALSE(solver().getDoubleParameterNameList("Flow").contains("Gamma"));
    // The stored default tolerance shows in exponent notation.
    solver().setParameter("Exec.DetectTolerance", 1e-08, 0.0);
    m_pDock->updateData();
    EXPECT_EQ(edit("m_pToleranceE")->text(), "1e-08");
}

TEST_F(CSolverDataDockFlowTest, EntryKindsShowTheirOwnKeys)
{
    // The three edits are shared by all entry kinds. Choosing a kind changes their captions and
    // the keys they read and write.
    choose("m_pFlowEntryCB", "U, V, W");
    EXPECT_EQ(solver().getParameterInt("Flow.Entry", 0), 3);
    EXPECT_EQ(widget<QLabel>("m_pFlowEntry1T")->text(), "U [m/sec]");
    EXPECT_EQ(widget<QLabel>("m_pFlowEntry2T")->text(), "V [m/sec]");
    EXPECT_EQ(widget<QLabel>("m_pFlowEntry3T")->text(), "W [m/sec]");
    for (const char* name : {"m_pFlowEntry1E", "m_pFlowEntry2E", "m_pFlowEntry3E"})
        EXPECT_EQ(edit(name)->text(), "0");
    type("m_pFlowEntry2E", "12");
    // Components count from 0, so the second edit is component 1.
    EXPECT_EQ(solver().getFlowUVW(1), 12);

    choose("m_pFlowEntryCB", "Mach");
    EXPECT_EQ(widget<QLabel>("m_pFlowEntry1T")->text(), "Mach");
    // The first edit showed U's 0 a moment ago. Seeing 0.4 means that the change of kind refilled
    // it from the Mach number instead of keeping the old text.
    EXPECT_EQ(edit("m_pFlowEntry1E")->text(), "0.4");
    type("m_pFlowEntry3E", "2");
    EXPECT_EQ(solver().getParameterDouble("Flow.Beta", 0), 2);

    choose("m_pFlowEntryCB", "Velocity TAS");
    type("m_pFlowEntry1E", "250");
    EXPECT_EQ(widget<QLabel>("m_pFlowEntry1T")->text(), "Velocity [m/sec]");
    // Both velocity kinds use Flow.Velocity, so the 250 typed under TAS is still there under CAS.
    // The third edit likewise keeps the 2 that was typed under Mach, as it stays on Flow.Beta.
    choose("m_pFlowEntryCB", "Velocity CAS");
    EXPECT_EQ(edit("m_pFlowEntry1E")->text(), "250");
    EXPECT_EQ(edit("m_pFlowEntry3E")->text(), "2");
    EXPECT_EQ(solver().getParameterDouble("Flow.Velocity", 0), 250);
    // The 250 went into the same edit that held the Mach number before. An edit still tied to its
    // former key would have changed Flow.Mach as well.
    EXPECT_EQ(solver().getParameterDouble("Flow.Mach", 0.4), 0.4);
}

TEST_F(CSolverDataDockFlowTest, StateChoiceAndFractionWarning)
{
    click("m_pISACB");
    EXPECT_TRUE(solver().getParameterBool("Flow.UseISA", false));
    // Each way of giving the state closes the fields of the other: pressure is locked while the
    // ISA choice is on, and the height field is locked after the switch back to pressure.
    EXPECT_FALSE(enabled("m_pPressureE"));
    EXPECT_TRUE(enabled("m_pAtmosphereE"));
    widget<QSpinBox>("m_pAtmosphereE")->setValue(-7);
    EXPECT_EQ(solver().getParameterInt("Flow.ISA", 0), -7);
    click("m_pPressureCB");
    EXPECT_FALSE(solver().getParameterBool("Flow.UseISA", false));
    EXPECT_TRUE(enabled("m_pPressureE"));
    EXPECT_FALSE(enabled("m_pHeightE"));

    // Only solved phases count: 80 % + 30 % warns only while both phases are solved.
    solver().setNumericalPhysicalModel(PhysicalModelMPG);
    m_pDock->updateData();
    click("m_pSolveGasCB");
    widget<QDoubleSpinBox>("m_pGasFractionE")->setValue(80);
    // Written past the dock, so that vapor has a fraction of 30 while its phase is still not
    // solved.
    solver().setParameter("Flow.VaporFraction", 30.0, 0.0);
    m_pDock->updateData();
    // The sum is 80 here, as vapor's 30 is left out. isHidden() looks at the label's own hide
    // flag, so the answer does not depend on the dock being on screen, as isVisible() would.
    EXPECT_TRUE(widget("m_pFractionWarningT")->isHidden());
    click("m_pSolveVaporCB");
    // Solving vapor raises the sum to 80 + 30 = 110, which is above 100.
    EXPECT_FALSE(widget("m_pFractionWarningT")->isHidden());
    widget<QDoubleSpinBox>("m_pVaporFractionE")->setValue(20);
    EXPECT_TRUE(widget("m_pFractionWarningT")->isHidden()) << "exactly 100 does not warn";
}

TEST_F(CSolverDataDockFlowTest, MethodChangeRefillsTheSchemesInOneStep)
{
    EXPECT_EQ(items("m_pNumericalSchemeCB"), QStringList({"LGS", "PGS", "ADI", "DDADI", "DDADII"}));
    const qint64 undo = undoCount();
    choose("m_pMethodCB", "Explicit");
    EXPECT_EQ(solver().getNumericalMethod(), 0);
    EXPECT_EQ(items("m_pNumericalSchemeCB"), QStringList({"EXP", "RK3", "RK3.TVD", "RK4"}));
    EXPECT_EQ(combo("m_pNumericalSchemeCB")->currentIndex(), 0);
    // The method change also replaces the scheme list and selects its first entry. Signals from
    // that refill must not record a step of their own, or one undo would bring back only half of
    // the change.
    EXPECT_EQ(undoCount(), undo + 1);
    for (const char* name : {"m_pSORMFE", "m_pSORTurbE", "m_pSORNEQE", "m_pSubIterE"})
        EXPECT_FALSE(enabled(name)) << name;

    choose("m_pMethodCB", "Implicit");
    choose("m_pNumericalSchemeCB", "DDADII");
    EXPECT_EQ(solver().getNumericalImplicitNumericalScheme(), ImplicitSchemeDDADII);
    // The sub-iteration box depends on the scheme, open for DDADII and closed for ADI. m_pSORMFE
    // stays open under ADI, and it is the explicit method that closes it.
    EXPECT_TRUE(enabled("m_pSubIterE"));
    choose("m_pNumericalSchemeCB", "ADI");
    EXPECT_FALSE(enabled("m_pSubIterE"));
    EXPECT_TRUE(enabled("m_pSORMFE"));

    // Choosing the stored item leaves no step.
    const qint64 before = undoCount();
    // The counter was read before this refresh, so the check below covers the refresh as well as
    // the choice.
    m_pDock->updateData();
    choose("m_pLimiterCB", "Vanalbada");
    EXPECT_EQ(undoCount(), before);
}

TEST_F(CSolverDataDockFlowTest, MaximumMultigridLevelFromTheZones)
{
    // This count serves the first three clicks. With no zone the level stays at 1, which is
    // already stored, so that click must not add a step.
    const qint64 undo = undoCount();
    click("m_pMultigridLevelMaxB");
    EXPECT_EQ(widget<QSpinBox>("m_pMultigridLevelE")->value(), 1);
    EXPECT_EQ(undoCount(), undo);
    // Dimensions below 3 impose nothing.
    add<CZone>(ItemTypeZone, 41, "flat", IVector3D(2, 2, 2));
    click("m_pMultigridLevelMaxB");
    EXPECT_EQ(widget<QSpinBox>("m_pMultigridLevelE")->value(), 1);

    // A level beyond the box is taken at its maximum, in one step.
    add<CZone>(ItemTypeZone, 42, "deep", IVector3D(4097, 2049, 2049));
    // The smallest dimension, 2049, less one is 2048, which halves 11 times. That would allow 12
    // levels, but the box ends at 10.
    click("m_pMultigridLevelMaxB");
    EXPECT_EQ(solver().getParameterInt("Numerical.MultigridLevel", 1), 10);
    // Only the change from 1 to 10 counts. The two earlier clicks left the level at 1, and adding
    // zones with the fixture leaves no step either.
    EXPECT_EQ(undoCount(), undo + 1);

    add<CZone>(ItemTypeZone, 43, "a", IVector3D(33, 17, 9));
    // The expected level fits one plus the number of times a dimension less one can be halved
    // evenly. For 33, 17 and 9 that is 32, 16 and 8 with 5, 4 and 3 halvings, so the smallest
    // gives 3 + 1 = 4.
    click("m_pMultigridLevelMaxB");
    EXPECT_EQ(solver().getParameterInt("Numerical.MultigridLevel", 1), 4);
    add<CZone>(ItemTypeZone, 44, "b", IVector3D(21, 21, 2));
    // 21 less one is 20, which halves evenly twice and gives 3. The 2 in the third direction is
    // ignored, and the most restrictive zone decides for the whole simulation.
    click("m_pMultigridLevelMaxB");
    EXPECT_EQ(solver().getParameterInt("Numerical.MultigridLevel", 1), 3);
    // The first number is the level just set. The line is compared whole, with its trailing space,
    // and value(0) gives an empty string if no line matches, so a missing line fails the check
    // without an out-of-range access.
    EXPECT_EQ(solverLines().filter("-solve multigrid").value(0), "-solve multigrid 3 2 6 3 ");
}

TEST_F(CSolverDataDockFlowTest, RefreshWritesNothingThatAWidgetCannotShow)
{
    // These values go straight into the solver because the widgets would not let them through: the
    // level box ends at 10 and the atmosphere box at 100. The qint64 casts choose the integer
    // kind, which the solver lists apart from doubles.
    solver().setParameter("Numerical.MultigridLevel", qint64(12), qint64(1));
    solver().setParameter("Numerical.SpatialOrder", qint64(3), qint64(2));
    solver().setParameter("Numerical.SubIterAmount", qint64(500), qint64(1));
    solver().setParameter("Numerical.HybridBlendFunction", qint64(6), qint64(0));
    solver().setParameter("Numerical.MultigridCoarsestIterations", qint64(20000), qint64(6));
    solver().setParameter("Flow.ISA", qint64(200), qint64(0));
    solver().setParameter("Exec.WallFunction", qint64(9), qint64(0));
    solver().setParameter("Exec.BCDetect", qint64(7), qint64(0));
    solver().setParameter("Turb.TurbLHS", qint64(5), qint64(0));
    solver().setParameter("Turb.HybridModel", qint64(4), qint64(0));
    solver().setParameter("Turb.FkMethod", qint64(9), qint64(1));
    solver().setNumericalSpatialOrderSubType(3);
    // The hybrid list depends on the turbulence model. With this model the stored 4 matches no
    // entry, so the box is left without a selection.
    solver().setTurbModel(TurbModelSA);
    const QByteArray before = state();
    const qint64 undo = undoCount();
    // The refresh runs twice on purpose. The first moves the widgets to clamped values and could
    // write through their change signals, while the second starts with widgets that already differ
    // from the stored values.
    m_pDock->updateData();
    m_pDock->updateData();
    EXPECT_EQ(state(), before);
    EXPECT_EQ(undoCount(), undo);
    // The clamped number or no selection is shown.
    EXPECT_EQ(widget<QSpinBox>("m_pMultigridLevelE")->value(), 10);
    EXPECT_EQ(widget<QSpinBox>("m_pAtmosphereE")->value(), 100);
    EXPECT_EQ(combo("m_pSpatialOrderCB")->currentIndex(), -1);
    EXPECT_EQ(combo("m_pBCDetectCB")->currentIndex(), -1);
    EXPECT_EQ(combo("m_pWallFunctionCB")->currentIndex(), -1);
    EXPECT_EQ(combo("m_pHybridModelCB")->currentIndex(), -1);
    // Editing the widget stores what it shows.
    widget<QSpinBox>("m_pMultigridLevelE")->setValue(9);
    // The new value is 9 and not 10 because the box already shows 10, and QSpinBox emits no change
    // signal when it is set to the value it has.
    EXPECT_EQ(solver().getParameterInt("Numerical.MultigridLevel", 1), 9);
}

TEST_F(CSolverDataDockFlowTest, TurbulenceModelChangeTakesTheHybridModelAlongInOneStep)
{
    solver().setTurbModel(TurbModelSST);
    solver().setParameter("Turb.HybridModel", qint64(4), qint64(0));
    // Both Fk fields are open for this combination of model and hybrid choice. The checks after
    // the model change then see them actually close.
    solver().setParameter("Turb.FkMethod", qint64(0), qint64(1));
    m_pDock->updateData();
    EXPECT_EQ(items("m_pHybridModelCB"), QStringList({"None", "DDES", "IDDES", "PANS"}));
    EXPECT_TRUE(enabled("m_pFkMethodCB"));
    EXPECT_TRUE(enabled("m_pFkValueE"));

    const qint64 undo = undoCount();
    choose("m_pTurbModelCB", getTurbModelDisplayNameList().at(TurbModelTNT));
    EXPECT_EQ(items("m_pHybridModelCB"), QStringList({"None", "XLES"}));
    EXPECT_EQ(solver().getTurbModel(), TurbModelTNT);
    // The stored 4 has no place in the shorter list, so it returns to its default and, like other
    // defaults, is no longer stored.
    EXPECT_FALSE(solver().getIntParameterNameList("Turb").contains("HybridModel"));
    EXPECT_FALSE(enabled("m_pFkMethodCB"));
    EXPECT_FALSE(enabled("m_pFkValueE"));
    EXPECT_EQ(undoCount(), undo + 1);

    // A single undo has to restore the model and the hybrid choice together, which is the purpose
    // of recording them in one step.
    m_pSimulation->undoAction();
    EXPECT_EQ(solver().getTurbModel(), TurbModelSST);
    EXPECT_EQ(solver().getParameterInt("Turb.HybridModel", 0), 4);

    // Spin boxes at their minimum store "not set".
    m_pDock->updateData();
    // The box is moved to 5 first. If it were still at its minimum, setting the minimum would emit
    // nothing and the last check would prove nothing.
    widget<QDoubleSpinBox>("m_pTurbIntensityE")->setValue(5);
    EXPECT_EQ(solver().getParameterDouble("Turb.TurbIntensity", 999999), 5);
    widget<QDoubleSpinBox>("m_pTurbIntensityE")->setValue(-0.01);
    EXPECT_FALSE(solver().getDoubleParameterNameList("Turb").contains("TurbIntensity"));
}

TEST_F(CSolverDataDockFlowTest, PhysicalModelAndEquationSetRules)
{
    // These widgets are open for GEOS only among the models tried here, captions included. The
    // list below it holds widgets that GEOS and MPG share and that Ideal Air closes.
    const QStringList geos{
        "m_pGEOSModelT",  "m_pGasModelT",    "m_pGasModelCB",  "m_pGasCpT",       "m_pGasCpE",       "m_pGasGammaT",
        "m_pGasGammaE",   "m_pGasAT",        "m_pGasAE",       "m_pGasBT",        "m_pGasBE",        "m_pGasCT",
        "m_pGasCE",       "m_pVaporModelT",  "m_pVaporModelCB", "m_pVaporCpT",    "m_pVaporCpE",     "m_pVaporGammaT",
        "m_pVaporGammaE", "m_pVaporAT",      "m_pVaporAE",     "m_pVaporBT",      "m_pVaporBE",      "m_pVaporCT",
        "m_pVaporCE",     "m_pLiquidModelT", "m_pLiquidModelCB", "m_pLiquidCpT",  "m_pLiquidCpE",    "m_pLiquidGammaT",
        "m_pLiquidGammaE", "m_pLiquidAT",    "m_pLiquidAE",    "m_pLiquidBT",     "m_pLiquidBE",     "m_pLiquidCT",
        "m_pLiquidCE"};
    // Guards the list itself, since a name lost in an edit would silently shorten the loops.
    ASSERT_EQ(geos.size(), 37);
    const QStringList phases{"m_pSolveGasCB",          "m_pGasFractionE",        "m_pCavitationProductionCB",
                             "m_pGravitationVectorE",  "m_pGravitationReferencePointE"};
    choose("m_pPhysicalModelCB", "GEOS");
    EXPECT_EQ(solver().getNumericalPhysicalModel(), PhysicalModelGEOS);
    for (const QString& name : geos + phases)
        EXPECT_TRUE(widget(name)->isEnabled()) << name.toStdString();
    choose("m_pPhysicalModelCB", "MPG");
    for (const QString& name : geos)
        EXPECT_FALSE(widget(name)->isEnabled()) << name.toStdString();
    for (const QString& name : phases)
        EXPECT_TRUE(widget(name)->isEnabled()) << name.toStdString();
    solver().setParameter("Flow.SolveGas", true, false);
    m_pDock->updateData();
    // Cutoffs follow their own phase: gas is solved and its cutoff opens, vapor is not and its
    // cutoff stays closed.
    EXPECT_TRUE(enabled("m_pGasFractionCutoffMin"));
    EXPECT_FALSE(enabled("m_pVaporFractionCutoffMin"));
    // Flow.SolveGas is still true at this point, so a closed gas cutoff shows that the model's
    // rule outranks the phase's.
    choose("m_pPhysicalModelCB", "Ideal Air");
    for (const QString& name : phases + QStringList{"m_pGasFractionCutoffMin", "m_pVaporFractionCutoffMax"})
        EXPECT_FALSE(widget(name)->isEnabled()) << name.toStdString();
    choose("m_pPhysicalModelCB", "MCG");
    EXPECT_FALSE(enabled("m_pLowMachPreconditioningCB"));
    EXPECT_TRUE(enabled("m_pSORNEQE"));
    EXPECT_FALSE(enabled("m_pAddComponentB")) << "preset Dunn Kang 5sp";

    const QStringList turbulence{"m_pTurbModelCB",  "m_pHybridModelCB", "m_pTurbOrderCB", "m_pTurbSchemeCB",
                                 "m_pTurbIntensityE", "m_pTurbViscousityE", "m_pExactWallDistance",
                                 "m_pTurbGradientEstimationT", "m_pTurbLHST", "m_pTurbLHSCB", "m_pTurbRHST",
                                 "m_pTurbRHSCB", "m_pSORTurbE"};
    for (const QString& set : {QString("Laminar"), QString("Inviscid")})
    {
        // Going back to Turbulent first gives each pass a real change from open to closed widgets.
        // Without it the second pass would start with widgets the first had already closed.
        choose("m_pEquationSetCB", "Turbulent");
        choose("m_pEquationSetCB", set);
        for (const QString& name : turbulence)
            EXPECT_FALSE(widget(name)->isEnabled()) << set.toStdString() << " " << name.toStdString();
        // The states are checked once after the choice and once after a refresh, because a refresh
        // must not reopen what the equation set has closed.
        m_pDock->updateData();
        for (const QString& name : turbulence)
            EXPECT_FALSE(widget(name)->isEnabled()) << "refresh " << set.toStdString() << " " << name.toStdString();
    }
    choose("m_pEquationSetCB", "Turbulent");
    for (const QString& name : turbulence)
        EXPECT_TRUE(widget(name)->isEnabled()) << name.toStdString();
}

TEST_F(CSolverDataDockFlowTest, RefreshShowsTheExcludedDirectionsAndTheAxisymmetricAngle)
{
    click("m_pExcludedTimeStepDirectionJCB");
    EXPECT_TRUE(solver().getNumericalExcludedTimeStepCalculation(1));
    auto* other = new CDravoSimulation;
    const qint64 otherId = SimulationManager()->addSimulation(other, 1);
    // The new simulation has no excluded direction, so the check box must be cleared on binding
    // and not keep the J set for the first one.
    m_pDock->setSimulationId(otherId);
    EXPECT_FALSE(widget<QAbstractButton>("m_pExcludedTimeStepDirectionJCB")->isChecked());
    EXPECT_FALSE(enabled("m_pAxisymmetricAngleE"));
    // Written through the second simulation's own solver, since the dock now shows that one.
    other->getSolver().setParameter("Numerical.AxisymmetricMode", true, false);
    m_pDock->updateData();
    EXPECT_TRUE(enabled("m_pAxisymmetricAngleE"));
    EXPECT_TRUE(enabled("m_pUniformDT"));
    // The dock goes back to the first simulation before the second is removed, so it is never left
    // bound to an id that no longer exists. J is checked again because the solver kept it.
    m_pDock->setSimulationId(m_nSimulationId);
    EXPECT_TRUE(widget<QAbstractButton>("m_pExcludedTimeStepDirectionJCB")->isChecked());
    SimulationManager()->removeSimulation(otherId, 1);
}

TEST_F(CSolverDataDockFlowTest, EditedValuesReachTheSolverSection)
{
    widget<QSpinBox>("m_pLoadThreadsE")->setValue(8);
    type("m_pGammaE", "1.3");
    const QStringList lines = solverLines();
    // contains() on a string list compares whole lines, so extra text or a trailing space would
    // fail here.
    EXPECT_TRUE(lines.contains("-sim load.threads 8"));
    EXPECT_TRUE(lines.contains("-solve gas.gamma 1.3"));
}
