// The Corvu solver dock: its form, binding and refresh, the simulation-type and
// time-marching rules, and the single-field edits with their undo steps.

#include "modules/corvu/docks/CCorvuSolverDockFixture.h"

#include "common/CTestSimulation.h"
#include "ui/widgets/CDVectorLineEdit.h"
#include "ui/widgets/CIntegerLineEdit.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QLayout>
#include <QSpinBox>
#include <QToolBox>

namespace
{
using CCorvuSolverDataDockTest = CCorvuSolverDockFixture;

// Marks a point that is not given: the moment getters and extractPoint() return it. The tests pass
// the same number, 999999, as the default of single values such as Ref.Length, where it also means
// that nothing is set.
const DVector3D NotSetPoint(999999, 999999, 999999);
} // namespace

TEST_F(CCorvuSolverDataDockTest, FormHasTenPagesFieldKindsAndRanges)
{
    // A separate dock that is neither shown nor bound to a simulation, so the size and title are
    // those the form itself gives.
    const CCorvuSolverDataDock fresh;
    EXPECT_EQ(fresh.size(), QSize(713, 919));
    EXPECT_EQ(fresh.windowTitle(), "Solver");

    // Qt reads a single ampersand in an item text as a shortcut mark, so a visible one is written
    // twice; itemText() returns the raw text with both.
    const QStringList titles{"Initial Condition", "Physical Model", "Numerical Scheme", "Heat Transfer", "Ablation",
                             "Steps && Iterations", "Output", "Table", "Log", "Reference Values"};
    // Runs parallel to the titles and is compared by index. The object names do not follow the
    // titles: the Heat Transfer page, at index 3, is m_pTurbulenceModelPage.
    const QStringList pages{"m_pFlowConditionPage", "m_pPhysicalModelPage", "m_pNumericalSchemePage",
                            "m_pTurbulenceModelPage", "m_pAblationPage", "m_pStepsAndIterationsPage",
                            "m_pOutputPage", "Table", "m_pLogPage", "m_pReferenceValuePage"};
    auto* toolBox = widget<QToolBox>("m_pToolBox");
    ASSERT_EQ(toolBox->count(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(toolBox->itemText(i), titles[i]);
        EXPECT_EQ(toolBox->widget(i)->objectName(), pages[i]);
        // An icon whose image cannot be loaded gives a null pixmap, so this catches a resource
        // path that leads nowhere.
        EXPECT_FALSE(toolBox->itemIcon(i).pixmap(16).isNull()) << i;
    }
    EXPECT_EQ(toolBox->currentIndex(), 0);
    EXPECT_EQ(toolBox->layout()->spacing(), 6);
    // The decomposition law on the Ablation page; the linear-solver captions link to the manual.
    EXPECT_FALSE(widget<QLabel>("label")->pixmap(Qt::ReturnByValue).isNull());
    for (const char* name : {"m_pAblation_energy_eqKspTypeT", "m_pAblation_grid_movementPcTypeT"}) {
        EXPECT_TRUE(widget<QLabel>(name)->openExternalLinks()) << name;
        EXPECT_TRUE(widget<QLabel>(name)->text().contains("href=\"https://petsc.org/")) << name;
    }

    // Whole numbers for the heat-transfer values, three numbers for the moments.
    for (const char* name : {"m_pKappaE", "m_pRcpE", "m_pVolSourceE"})
        EXPECT_TRUE(qobject_cast<CIntegerLineEdit*>(widget(name))) << name;
    for (const char* name : {"m_pRefMomentsLengthE", "m_pRefMomentsPointE"})
        EXPECT_TRUE(qobject_cast<CDVectorLineEdit*>(widget(name))) << name;
    for (const char* name : {"m_pPressureE", "m_pTimeStepE", "m_pPorosityE", "m_pablation_decompositionRtolE"})
        EXPECT_EQ(widget<CLineEdit>(name)->getValidator(), Validator_Double) << name;

    EXPECT_EQ(widget<QSpinBox>("m_pSaveEveryE")->maximum(), 10000);
    EXPECT_EQ(widget<QSpinBox>("m_pIterationE")->maximum(), 10000000);
    EXPECT_EQ(widget<QSpinBox>("m_pStepsE")->minimum(), 1);
    EXPECT_DOUBLE_EQ(widget<QDoubleSpinBox>("m_pNSResDropE")->maximum(), 99.99);
    EXPECT_EQ(widget<QDoubleSpinBox>("m_pNSResDropE")->decimals(), 2);
    EXPECT_EQ(edit("m_pAblation_grid_movementPcTypeE")->placeholderText(), "None");
    EXPECT_EQ(edit("m_pAblation_gas_typeIPcTypeE")->placeholderText(), "Default");
    EXPECT_FALSE(edit("m_pTimeStepE")->isClearButtonEnabled());
    EXPECT_EQ(items("m_pSimulationTypeCB"), QStringList({"Heat Transfer", "Ablation"}));
    EXPECT_EQ(items("m_pEOSCB"), QStringList{"Ablation"});
    EXPECT_EQ(items("m_pMethodCB"), QStringList({"Implicit (Krylov)", "Explicit"}));
    EXPECT_EQ(items("m_pOutputFileFormatCB"), QStringList({"CGNS", "TAVLO"}));

    const char* tables[] = {"m_pOutputFilesTable",    "m_pOutputParametersTable", "m_pLogFilesTable",
                            "m_pLogParametersTable",  "m_pTableFilesTable",       "m_pTableParametersTable",
                            "m_pAblationFilesTable"};
    // The position in the array is the expected table id, so the order of the names matters:
    // m_pOutputFilesTable is 0 and m_pAblationFilesTable is 6.
    for (int id = 0; id < 7; ++id)
        EXPECT_EQ(table(tables[id])->getTableId(), id) << tables[id];
    EXPECT_EQ(table("m_pAblationFilesTable")->columnCount(), 7);
    EXPECT_EQ(table("m_pAblationFilesTable")->selectionMode(), QAbstractItemView::SingleSelection);
    // Extended selection lets several log files be marked at once, which deleting them together in
    // one step depends on.
    EXPECT_EQ(table("m_pLogFilesTable")->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(CCorvuSolverDataDockTest, BindingAppliesTheSimulationTypeRules)
{
    // A new simulation is heat transfer.
    EXPECT_EQ(items("m_pTimeMarchingCB"), QStringList({"Steady State", "Unsteady"}));
    EXPECT_EQ(combo("m_pTimeMarchingCB")->currentIndex(), 0);
    // Only the edits are switched off. Their captions stay enabled, as the check of
    // m_pablation_decompositionRtolT below shows, and the energy equation's edits stay usable in
    // heat transfer as well.
    for (const char* name : {"m_pablation_decompositionRtolE", "m_pAblation_gas_typeIKspTypeE",
                             "m_pAblation_grid_movementPcTypeE"})
        EXPECT_FALSE(widget(name)->isEnabled()) << name;
    EXPECT_TRUE(widget("m_pAblation_energy_eqRtolE")->isEnabled());
    EXPECT_TRUE(widget("m_pablation_decompositionRtolT")->isEnabled());
    // The equation-of-state box and the surface recession button are hidden in heat transfer
    // rather than disabled, while the caption m_pEOST remains visible.
    EXPECT_TRUE(widget("m_pEOSCB")->isHidden());
    EXPECT_TRUE(widget("m_pSurfaceRecessionB")->isHidden());
    EXPECT_FALSE(widget("m_pEOST")->isHidden());
    EXPECT_FALSE(widget("m_pFlowRegimeT_2")->isHidden());

    // An ablation pack without a time marching, then one without surface recession.
    CCorvuSimulation* other = nullptr;
    const qint64 otherId = addSimulation(&other);
    // Written straight to the pack, past the dock's own rule, so no time marching is stored along
    // with the type. The last argument is the key's default.
    other->getSolver().setParameter("Physical.SimulationType", qint64(1), qint64(0));
    m_pDock->setSimulationId(otherId);
    EXPECT_EQ(items("m_pTimeMarchingCB"), QStringList{"Unsteady"});
    // The missing time marching reads as 0, steady state, which the ablation list does not offer.
    // Nothing is selected then, so the box does not claim a choice that the pack does not hold.
    EXPECT_EQ(combo("m_pTimeMarchingCB")->currentIndex(), -1);
    EXPECT_TRUE(widget("m_pablation_decompositionRtolE")->isEnabled());
    EXPECT_TRUE(widget("m_pAblation_gas_typeIMaxIterE")->isEnabled());
    EXPECT_TRUE(widget("m_pAblation_grid_movementRtolE")->isEnabled());
    EXPECT_FALSE(widget("m_pEOSCB")->isHidden());
    EXPECT_FALSE(widget("m_pSurfaceRecessionB")->isHidden());

    other->getSolver().setParameter("Physical.SurfaceRecession", false, true);
    m_pDock->updateData();
    EXPECT_FALSE(widget<QAbstractButton>("m_pSurfaceRecessionB")->isChecked());
    // In an ablation simulation the grid-movement edits depend on surface recession as well: they
    // were enabled above and go off once it is stored as false.
    EXPECT_FALSE(widget("m_pAblation_grid_movementRtolE")->isEnabled());
    // Binding and refreshing rebuild the lists and set many widgets, yet none of that may count as
    // an edit.
    EXPECT_EQ(other->getUndoCount(), 0);
}

TEST_F(CCorvuSolverDataDockTest, ChoosingTheSimulationTypeStoresItAndItsTimeMarchingInOneStep)
{
    combo("m_pSimulationTypeCB")->setCurrentIndex(1);
    EXPECT_EQ(solver().getParameterInt("Physical.SimulationType", 0), 1);
    // The stored number is the kind of time marching, not the row in the box: "Unsteady" is row 0
    // of the one-entry ablation list but is stored as 1.
    EXPECT_EQ(solver().getParameterInt("Numerical.TimeMarching", 0), 1);
    EXPECT_EQ(undoCount(), 1);
    EXPECT_EQ(items("m_pTimeMarchingCB"), QStringList{"Unsteady"});
    EXPECT_TRUE(widget("m_pablation_decompositionRtolE")->isEnabled());
    EXPECT_TRUE(widget("m_pStepsE")->isEnabled());

    combo("m_pSimulationTypeCB")->setCurrentIndex(0);
    // Heat transfer and steady state are the defaults, and a value equal to its default is removed
    // from the pack instead of being stored as 0.
    EXPECT_FALSE(stored("Physical.SimulationType"));
    EXPECT_FALSE(stored("Numerical.TimeMarching"));
    EXPECT_EQ(undoCount(), 2);
    // Steady state: no steps, time step or heat capacity.
    for (const char* name : {"m_pStepsT", "m_pStepsE", "m_pTimeStepT", "m_pTimeStepE", "m_pRcpE"})
        EXPECT_FALSE(widget(name)->isEnabled()) << name;
    // Only the edit of the heat capacity is disabled, while for steps and time step the captions
    // are disabled too.
    EXPECT_TRUE(widget("m_pRcpT")->isEnabled());

    combo("m_pTimeMarchingCB")->setCurrentIndex(1);
    EXPECT_EQ(solver().getParameterInt("Numerical.TimeMarching", 0), 1);
    EXPECT_TRUE(widget("m_pTimeStepE")->isEnabled());
    combo("m_pMethodCB")->setCurrentIndex(1);
    EXPECT_EQ(solver().getParameterInt("Numerical.Method", 0), 1);
    // The two changes of type made one step each; the time marching and the method add one each,
    // which gives 4.
    EXPECT_EQ(undoCount(), 4);

    // From unsteady heat transfer to ablation is still one step, undone at once.
    combo("m_pSimulationTypeCB")->setCurrentIndex(1);
    // The time marching was already 1, so only the type changes here, and that still has to be a
    // single step.
    EXPECT_EQ(undoCount(), 5);
    m_pSimulation->undoAction();
    EXPECT_FALSE(stored("Physical.SimulationType"));
    // The undo restores the state before the step, in which the time marching had been chosen by
    // hand. It must stay 1 and not fall back to the default.
    EXPECT_EQ(solver().getParameterInt("Numerical.TimeMarching", 0), 1);
}

TEST_F(CCorvuSolverDataDockTest, NumberFieldsStoreTheirFinishedTextAndFreeTextEachKeystroke)
{
    // A keystroke in a number field stores nothing until the editing is finished.
    key("m_pablation_decompositionRtolE", "1");
    EXPECT_FALSE(stored("Numerical.Ablation_decomposition.Rtol"));
    EXPECT_EQ(undoCount(), 0);
    // The rows run in order on one dock, so steps is a running total. Storing 1e-6 makes 1 and
    // emptying the field makes 2; "-" is no number and leaves 2; -2 makes 3, and finishing the
    // same -2 again leaves 3. The "inf" and "abc" rows likewise add nothing.
    struct SStroke
    {
        const char* field;
        const char* text;
        const char* key;
        QVariant stored;   // invalid: the key is absent
        qint64 steps;      // undo steps after the keystroke
    } strokes[] = {
        {"m_pablation_decompositionRtolE", "1e-6", "Numerical.Ablation_decomposition.Rtol", 1e-6, 1},
        {"m_pablation_decompositionRtolE", "", "Numerical.Ablation_decomposition.Rtol", QVariant(), 2},
        {"m_pablation_decompositionRtolE", "-", "Numerical.Ablation_decomposition.Rtol", QVariant(), 2},
        {"m_pablation_decompositionRtolE", "-2", "Numerical.Ablation_decomposition.Rtol", -2.0, 3},
        {"m_pablation_decompositionRtolE", "-2", "Numerical.Ablation_decomposition.Rtol", -2.0, 3},
        {"m_pablation_decompositionMaxE", "50", "Numerical.Ablation_decomposition.MaxIter", 50.0, 4},
        {"m_pAblation_energy_eqIterE", "inf", "Numerical.Ablation_energy_eq.MaxIter", QVariant(), 4},
        {"m_pUnderRelaxationE", "0.7", "Numerical.Relaxation", 0.7, 5},
        {"m_pPorosityE", "0.25", "HeatTransfer.Porosity", 0.25, 6},
        {"m_pPermVE", "abc", "HeatTransfer.PermV", QVariant(), 6},
    };
    for (const SStroke& stroke : strokes) {
        SCOPED_TRACE(std::string(stroke.field) + " '" + stroke.text + "'");
        type(stroke.field, stroke.text);
        // The default 999999 equals none of the expected values, so a key that was not stored
        // fails the comparison instead of passing by chance.
        if (stroke.stored.isValid())
            EXPECT_DOUBLE_EQ(solver().getParameterDouble(stroke.key, 999999), stroke.stored.toDouble());
        else
            EXPECT_FALSE(stored(stroke.key));
        EXPECT_EQ(undoCount(), stroke.steps);
    }

    // Free text is stored as typed; a line break would add solver options.
    key("m_pablation_decompositionKspTypeE", " gmres ");
    // The blanks are kept, and the key ends in KspTyp without an e, unlike PcType below; a lookup
    // under another spelling would find nothing.
    EXPECT_EQ(solver().getParameterString("Numerical.Ablation_decomposition.KspTyp", ""), " gmres ");
    key("m_pAblation_gas_typeIPcTypeE", "ilu");
    EXPECT_EQ(solver().getParameterString("Numerical.Ablation_gas_typeI.PcType", ""), "ilu");
    const qint64 steps = undoCount();
    // The refusal is tried on both paths, a single keystroke and a finished edit, with a line
    // feed, a carriage return and a tab. A refused text leaves the earlier " gmres " in place and
    // makes no step.
    key("m_pablation_decompositionKspTypeE", "gmres\n-ksp_monitor");
    type("m_pVirginTableE", "virgin.dat\r");
    type("m_pSaveDirectoryE", "save\tdir");
    EXPECT_EQ(solver().getParameterString("Numerical.Ablation_decomposition.KspTyp", ""), " gmres ");
    EXPECT_FALSE(stored("Ablation.VirginTable"));
    EXPECT_FALSE(stored("Steps.SaveDirectory"));
    EXPECT_EQ(undoCount(), steps);
    key("m_pablation_decompositionKspTypeE", "");
    // Emptied free text removes its key, so an empty string is not stored.
    EXPECT_FALSE(stored("Numerical.Ablation_decomposition.KspTyp"));
}

TEST_F(CCorvuSolverDataDockTest, HeatTransferValuesTakeWholeNumbersOnly)
{
    auto* kappa = widget<CLineEdit>("m_pKappaE");
    // The keystrokes of 0.5 store nothing, not even the 0 typed first; the finished text neither.
    for (const char* text : {"0", "0.", "0.5"})
        key("m_pKappaE", text);
    EXPECT_FALSE(stored("HeatTransfer.Kappa"));
    // "1e3" is refused although its value is whole, because the field takes only plain integer
    // notation. The refused text also marks the field as invalid.
    for (const char* text : {"0.5", "1e3"}) {
        type("m_pKappaE", text);
        EXPECT_FALSE(kappa->isValid()) << text;
        EXPECT_FALSE(stored("HeatTransfer.Kappa")) << text;
    }
    EXPECT_EQ(undoCount(), 0);
    type("m_pKappaE", "12");
    // The invalid mark from the refused texts has to clear as soon as a proper number is finished.
    EXPECT_TRUE(kappa->isValid());
    EXPECT_EQ(solver().getParameterInt("HeatTransfer.Kappa", 999999), 12);
    type("m_pVolSourceE", "-3");
    EXPECT_EQ(solver().getParameterInt("HeatTransfer.VolSource", 999999), -3);
    type("m_pKappaE", "");
    EXPECT_FALSE(stored("HeatTransfer.Kappa"));
    // Three steps: 12 stored, -3 stored, and the first value removed by the emptied field. The
    // refused texts before them added none.
    EXPECT_EQ(undoCount(), 3);
}

TEST_F(CCorvuSolverDataDockTest, FinishedEditsAndSpinBoxesStoreTheirKeys)
{
    // Neither an emptied pressure nor a word in the temperature field makes a step.
    type("m_pPressureE", "");
    type("m_pTemperatureE", "hot");
    EXPECT_EQ(undoCount(), 0);
    type("m_pPressureE", "2e5");
    EXPECT_DOUBLE_EQ(solver().getParameterDouble("Flow.Pressure", 101325), 2e5);
    // Typing the default itself takes the key out of the pack, so the pressure reads as 101325
    // again without being stored.
    type("m_pPressureE", "101325");
    EXPECT_FALSE(stored("Flow.Pressure"));

    // A negative time step is refused, but 0 is accepted, and it is stored because it differs from
    // the default of 0.1.
    type("m_pTimeStepE", "-0.1");
    EXPECT_FALSE(stored("Steps.TimeStep"));
    type("m_pTimeStepE", "0");
    EXPECT_DOUBLE_EQ(solver().getParameterDouble("Steps.TimeStep", 0.1), 0);

    type("m_pRefLengthE", "2.5");
    EXPECT_DOUBLE_EQ(solver().getParameterDouble("Ref.Length", 999999), 2.5);
    // A reference value has no natural default, so emptying its field means "not given" and
    // removes the key.
    type("m_pRefLengthE", "");
    EXPECT_FALSE(stored("Ref.Length"));

    widget<QSpinBox>("m_pStepsE")->setValue(50);
    widget<QSpinBox>("m_pSaveEveryE")->setValue(10);
    // A spin box signals only when its value changes. Going to 8 first makes sure that setting 6
    // is a change, whatever the box showed at the start.
    widget<QDoubleSpinBox>("m_pNSResDropE")->setValue(8);
    widget<QDoubleSpinBox>("m_pNSResDropE")->setValue(6);
    EXPECT_EQ(solver().getParameterInt("Steps.StepCount", 1000), 50);
    EXPECT_EQ(solver().getParameterInt("Steps.SaveCheckPointEvery", 200), 10);
    EXPECT_DOUBLE_EQ(solver().getParameterDouble("Steps.ResConverge", 999999), 6);

    // Surface recession: unticking stores false and disables the grid-movement edits.
    combo("m_pSimulationTypeCB")->setCurrentIndex(1);
    // The type was switched to ablation first, because the button is hidden in heat transfer.
    // Recession is on by default, so the first click unticks it.
    click("m_pSurfaceRecessionB");
    EXPECT_FALSE(solver().getParameterBool("Physical.SurfaceRecession", true));
    EXPECT_FALSE(widget("m_pAblation_grid_movementKspTypeE")->isEnabled());
    EXPECT_TRUE(widget("m_pAblation_grid_movementKspTypeT")->isEnabled());
    click("m_pSurfaceRecessionB");
    // Ticking the button again returns to the default of true, so the key disappears rather than
    // being stored as true.
    EXPECT_FALSE(stored("Physical.SurfaceRecession"));
    EXPECT_TRUE(widget("m_pAblation_grid_movementKspTypeE")->isEnabled());

    // The file chosen for a material table is stored at once; a cancelled dialog changes nothing.
    TestPrompt().answer(QString("/data/char.tab"));
    // The answer is prepared before the click, because the click itself asks for the file and
    // needs the answer at that moment.
    click("m_pCharTableB");
    EXPECT_EQ(edit("m_pCharTableE")->text(), "/data/char.tab");
    EXPECT_EQ(solver().getAblationCharTable(), "/data/char.tab");
    TestPrompt().answerCancel();
    click("m_pCharTableB");
    EXPECT_EQ(solver().getAblationCharTable(), "/data/char.tab");
}

TEST_F(CCorvuSolverDataDockTest, MomentFieldsReadCommasOrSingleBlanks)
{
    // Coordinates left out at the end become 0, so "1,2" gives (1, 2, 0) and "4" gives (4, 0, 0).
    // An empty part in the middle, as in "1,,3" or between two blanks, refuses the whole text, and
    // so do a fourth number and "nan".
    const struct
    {
        const char* text;
        bool stores;
        DVector3D point;
    } cases[] = {
        {"1 2 3", true, DVector3D(1, 2, 3)},   {"1,2,3", true, DVector3D(1, 2, 3)},
        {"1, 2, 3", true, DVector3D(1, 2, 3)}, {"1,2", true, DVector3D(1, 2, 0)},
        {"4", true, DVector3D(4, 0, 0)},       {"1;2;3", false, {}},
        {"1  2  3", false, {}},                {"   ", false, {}},
        {"1,,3", false, {}},                   {"1,2,3,4", false, {}},
        {"nan,1,2", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Every row starts from (7, 8, 9), so a refused text is seen to leave the old point alone,
        // and no row can pass on the result of the one before.
        solver().setMomentPoint(DVector3D(7, 8, 9));
        type("m_pRefMomentsPointE", c.text);
        EXPECT_EQ(solver().getMomentPoint(), c.stores ? c.point : DVector3D(7, 8, 9));
    }
    type("m_pRefMomentsPointE", "");
    EXPECT_EQ(solver().getMomentPoint(), NotSetPoint);
    // The getter alone could not tell a removed point from one stored as three times 999999; the
    // empty pack shows that the key is gone.
    EXPECT_TRUE(solver().getDataPack("Ref").isEmpty());
    type("m_pRefMomentsLengthE", "2 0.5 1");
    EXPECT_EQ(solver().getMomentLength(), DVector3D(2, 0.5, 1));

    bool ok = false;
    // An empty text counts as a valid answer meaning "not set". The flag starts as false, so the
    // check proves that the call sets it to true.
    EXPECT_EQ(m_pDock->extractPoint("", ",", ok), NotSetPoint);
    EXPECT_TRUE(ok);
    // The flag is still true from the call before, so a bad coordinate must actively set it to
    // false; only the flag is checked here, not the returned point.
    m_pDock->extractPoint("1,x,3", ",", ok);
    EXPECT_FALSE(ok);
}

TEST_F(CCorvuSolverDataDockTest, ComponentsAreAddedAndTheirRowsStored)
{
    click("m_pAddAblationFilesB");
    click("m_pAddAblationFilesB");
    EXPECT_EQ(solver().getSubParameterIdList("AblationComponent"), QVector<long long>({0, 1}));
    // An added entry holds the text "Junk" under the key junk before any of its cells is filled.
    EXPECT_EQ(solver().getParameterString("AblationComponent.0.junk", ""), "Junk");
    EXPECT_EQ(solver().getParameterString("AblationComponent.1.junk", ""), "Junk");
    EXPECT_EQ(undoCount(), 2);
    // With entry 0 gone, the next one gets id 2, one past the highest in use, and not the freed 0.
    // From here on a table row and an entry id are no longer the same number.
    solver().removeAblationFile(0);
    click("m_pAddAblationFilesB");
    EXPECT_EQ(solver().getSubParameterIdList("AblationComponent"), QVector<long long>({1, 2}));

    // A cell typed into row 1 writes the whole row of entry 2.
    CTableWidget* components = table("m_pAblationFilesTable");
    // The entry was removed through the pack and not the dock, so the test sets the row count
    // itself: row 0 stands for entry 1 and row 1 for entry 2.
    components->setRowCount(2);
    auto* cell = new QTableWidgetItem;
    components->setItem(1, 2, cell);
    cell->setText("5");
    // The list has one text for each of the seven columns, and cells without an item count as
    // empty, so the 5 keeps its place at index 2.
    EXPECT_EQ(solver().getParameterStringList("AblationComponent.2.ParameterList", {}),
              QStringList({"", "", "5", "", "", "", ""}));

    // A row past the entries names none: nothing is created.
    components->setRowCount(3);
    auto* stale = new QTableWidgetItem;
    components->setItem(2, 0, stale);
    // Taken after the item is in the table, so only the change of its text is measured.
    const qint64 steps = undoCount();
    stale->setText("7");
    EXPECT_EQ(solver().getSubParameterIdList("AblationComponent"), QVector<long long>({1, 2}));
    EXPECT_EQ(undoCount(), steps);
}

TEST_F(CCorvuSolverDataDockTest, RefreshShowsThePackAndWritesNothing)
{
    CCorvuSolver& pack = solver();
    // Passing -1 as the default gets the marker 999999 itself into the pack. The refresh has to
    // show it as an empty field, not as a number.
    pack.setParameter("HeatTransfer.Kappa", qint64(999999), qint64(-1));
    pack.setParameter("HeatTransfer.Rcp", qint64(40), qint64(999999));
    pack.setMomentPoint(DVector3D(1, 2, 3));
    // One coordinate that is not set is enough to leave the whole field empty, although the other
    // two hold numbers.
    pack.setMomentLength(DVector3D(999999, 2, 3));
    pack.setParameter("Steps.UseResConverge", true, false);
    // Has more digits than the field shows: the text becomes 0.000123457. Writing that text back
    // during the refresh would lose precision, and the comparison of the saved states would reveal
    // it.
    pack.setParameter("Steps.TimeStep", 0.000123456789, 0.1);
    pack.setParameter("Numerical.Ablation_grid_movement.Rtol", 1e-8, 999999.0);
    pack.setParameter("Numerical.Ablation_energy_eq.KspTyp", QString("cg"), QString());
    pack.setParameter("HeatTransfer.PermC", 3.5, 999999.0);
    pack.setAblationGasTable("gas.tab");
    pack.setParameter("Physical.SurfaceRecession", false, true);
    // Saved after the direct writes and before the refresh, so any difference in the bytes can
    // only come from the refresh.
    const QByteArray before = m_pSimulation->saveStateByteArray();

    m_pDock->updateData();
    EXPECT_EQ(edit("m_pKappaE")->text(), "");
    EXPECT_EQ(edit("m_pRcpE")->text(), "40");
    EXPECT_EQ(edit("m_pRefMomentsPointE")->text(), "1, 2, 3");
    EXPECT_EQ(edit("m_pRefMomentsLengthE")->text(), "");
    EXPECT_EQ(edit("m_pTimeStepE")->text(), "0.000123457");
    // Nothing was stored for the pressure, so the field shows the default; the two spin boxes
    // below do the same with 1000 and 200.
    EXPECT_EQ(edit("m_pPressureE")->text(), "101325");
    EXPECT_EQ(widget<QSpinBox>("m_pStepsE")->value(), 1000);
    EXPECT_EQ(widget<QSpinBox>("m_pSaveEveryE")->value(), 200);
    // UseResConverge is shown by the checkable caption, and ticking it is what enables the
    // residual drop box beside it.
    EXPECT_TRUE(widget<QAbstractButton>("m_pNSResDropT")->isChecked());
    EXPECT_TRUE(widget("m_pNSResDropE")->isEnabled());
    EXPECT_EQ(edit("m_pAblation_grid_movementRtolE")->text(), "1e-08");
    EXPECT_EQ(edit("m_pAblation_energy_eqKspTypeE")->text(), "cg");
    EXPECT_EQ(edit("m_pPermCE")->text(), "3.5");
    EXPECT_EQ(edit("m_pGasTableE")->text(), "gas.tab");
    EXPECT_FALSE(widget<QAbstractButton>("m_pSurfaceRecessionB")->isChecked());
    EXPECT_EQ(m_pSimulation->saveStateByteArray(), before);
    // Writes made directly on the pack are no undo steps, so the count is still 0 after all the
    // values set above.
    EXPECT_EQ(undoCount(), 0);

    // The spin boxes' own signals while refreshing store nothing either.
    pack.setParameter("Steps.StepCount", qint64(7), qint64(1000));
    m_pDock->updateData();
    // The box moves from 1000 to 7 and so emits its change signal, which the dock must not take
    // for an edit by the user.
    EXPECT_EQ(widget<QSpinBox>("m_pStepsE")->value(), 7);
    EXPECT_EQ(undoCount(), 0);
}

TEST_F(CCorvuSolverDataDockTest, AnotherSimulationShowsItsOwnValuesAndRules)
{
    // These three edits give the first simulation a free text, a number and a time marching that
    // must not show up in the second one.
    key("m_pAblation_gas_typeIPcTypeE", "ilu");
    type("m_pPorosityE", "0.3");
    combo("m_pTimeMarchingCB")->setCurrentIndex(1);
    EXPECT_TRUE(widget("m_pStepsE")->isEnabled());

    CCorvuSimulation* other = nullptr;
    const qint64 otherId = addSimulation(&other);
    m_pDock->setSimulationId(otherId);
    EXPECT_EQ(m_pDock->getSimulationId(), otherId);
    // The second simulation has no such key, so the refresh has to clear the field, not just fill
    // the fields that have values.
    EXPECT_EQ(edit("m_pAblation_gas_typeIPcTypeE")->text(), "");
    EXPECT_EQ(edit("m_pPorosityE")->text(), "");
    // The other simulation is steady state.
    EXPECT_FALSE(widget("m_pStepsE")->isEnabled());
    EXPECT_FALSE(widget("m_pRcpE")->isEnabled());
    // An edit goes to the simulation shown, with the text shown.
    type("m_pPorosityE", "0.4");
    EXPECT_DOUBLE_EQ(other->getSolver().getParameterDouble("HeatTransfer.Porosity", 0), 0.4);
    // The text typed for the first simulation must not be carried over when another field is
    // edited after the switch.
    EXPECT_FALSE(stored(other->getSolver(), "Numerical.Ablation_gas_typeI.PcType"));
    EXPECT_DOUBLE_EQ(solver().getParameterDouble("HeatTransfer.Porosity", 0), 0.3);
}

TEST_F(CCorvuSolverDataDockTest, BindingRulesAndRefreshAfterUndo)
{
    // The same id does not refresh; after Close it does.
    solver().setParameter("Ref.Area", 4.0, 999999.0);
    // Area 4 is already in the pack, but binding the id that is already bound returns without a
    // refresh, so the field stays empty.
    m_pDock->setSimulationId(m_nSimulationId);
    EXPECT_EQ(edit("m_pRefAreaE")->text(), "");
    click("m_pCloseB");
    EXPECT_TRUE(m_pDock->isHidden());
    // Close also resets the binding to -1. That makes the same id count as new the next time, and
    // until then an edit has no simulation to go to.
    EXPECT_EQ(m_pDock->getSimulationId(), -1);
    type("m_pPorosityE", "0.9");
    EXPECT_FALSE(stored("HeatTransfer.Porosity"));

    // A hidden dock ignores binding.
    m_pDock->setSimulationId(m_nSimulationId);
    EXPECT_EQ(m_pDock->getSimulationId(), -1);
    // The order matters: the dock has to be visible before it accepts a simulation, and this time
    // the binding refreshes and shows the 4.
    m_pDock->show();
    m_pDock->setSimulationId(m_nSimulationId);
    EXPECT_EQ(edit("m_pRefAreaE")->text(), "4");

    // The refresh after undo shows the restored value.
    type("m_pRefAreaE", "6");
    // The area of 4 was written directly and made no step, so the one counted here is the typed 6.
    EXPECT_EQ(undoCount(), 1);
    m_pSimulation->undoAction();
    // The undo is called on the simulation and not through the window, so the test asks for the
    // refresh itself. The field then returns to 4, the value before the edit, and not to empty.
    m_pDock->SlotRefreshAll();
    EXPECT_EQ(edit("m_pRefAreaE")->text(), "4");

    // A simulation of another module hides the dock and keeps the binding.
    const qint64 pelmo = SimulationManager()->addSimulation(new CTestSimulation(2), 1);
    m_pDock->setSimulationId(pelmo);
    EXPECT_TRUE(m_pDock->isHidden());
    // Hiding for a foreign simulation differs from Close: the old id is kept instead of being
    // reset to -1.
    EXPECT_EQ(m_pDock->getSimulationId(), m_nSimulationId);
}
