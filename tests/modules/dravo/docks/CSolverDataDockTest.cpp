// The solver-settings dock's frame: form, lists, binding, batch layout,
// analysed runs and the advanced-option groups.

#include "modules/dravo/CSolverDockFixture.h"

#include "common/CLogCapture.h"
#include "common/CTestSimulation.h"
#include "framework/CSimulationManager.h"
#include "framework/ModuleType.h"

#include <QAbstractSpinBox>
#include <QLayout>
#include <QSignalSpy>

#include <set>

namespace
{
class CSolverDataDockTest : public CSolverDockFixture
{
protected:
    // The object names of the widgets under a page that are hidden themselves.
    std::set<QString> hiddenOn(const QString& page) const
    {
        std::set<QString> names;
        // The search is recursive. Unnamed children are skipped because a name set could not tell
        // them apart.
        for (QWidget* child : widget(page)->findChildren<QWidget*>())
            if (child->isHidden() && !child->objectName().isEmpty())
                names.insert(child->objectName());
        return names;
    }
    QToolBox* toolBox() const { return widget<QToolBox>("m_pToolBox"); }
};

// Names in a that are missing from b. With a taken before a switch and b after it, the result is
// the rows that appeared; swapped, it is the rows that vanished.
std::set<QString> difference(const std::set<QString>& a, const std::set<QString>& b)
{
    std::set<QString> result;
    for (const QString& name : a)
        if (!b.count(name))
            result.insert(name);
    return result;
}
} // namespace

TEST_F(CSolverDataDockTest, FrameHoldsThirteenPagesAndCannotBeClosedFromItsTitle)
{
    EXPECT_EQ(m_pDock->windowTitle(), "Solver");
    // Only the title bar's close feature is ruled out; the dock can still be moved and floated,
    // and its own close button is checked at the end.
    EXPECT_FALSE(m_pDock->features() & QDockWidget::DockWidgetClosable);
    EXPECT_TRUE(m_pDock->features() & QDockWidget::DockWidgetMovable);
    EXPECT_TRUE(m_pDock->features() & QDockWidget::DockWidgetFloatable);
    EXPECT_EQ(m_pDock->allowedAreas(), Qt::RightDockWidgetArea | Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    EXPECT_EQ(m_pDock->getDockArea(), Qt::RightDockWidgetArea);

    // Titles and page names run in parallel by tool box index, so a page that moves has to move in
    // both lists.
    const QStringList titles{"Execution", "Flow Condition", "Numerical Scheme", "Turbulence Model",
                             "Multiple Phase Gas", "Multiple Component Gas", "Steps && Iterations", "Cutoff",
                             "CFL", "Output", "Log", "Reference Values", "Chimera"};
    const QStringList pages{"m_pExecution", "m_pFlowCondition", "m_pNumericalScheme", "m_pTurbulenceModel",
                            "m_pMPG", "m_pChemistry", "m_pStepsIterations", "m_pCutoff", "m_pCFL",
                            "m_pOutput", "m_pLog", "m_pReferenceValues", "m_pChimera"};
    // The loop uses the tool box index for both lists, so a wrong count must end the test here.
    ASSERT_EQ(toolBox()->count(), 13);
    for (int i = 0; i < 13; ++i)
    {
        EXPECT_EQ(toolBox()->itemText(i), titles[i]);
        EXPECT_EQ(toolBox()->widget(i)->objectName(), pages[i]);
        EXPECT_FALSE(toolBox()->itemIcon(i).pixmap(16, 16).isNull()) << pages[i].toStdString();
    }
    // The doubled ampersand escapes the mnemonic: the button reads "Steps & Iterations".
    EXPECT_EQ(QKeySequence::mnemonic(toolBox()->itemText(6)), QKeySequence());
    EXPECT_EQ(toolBox()->currentIndex(), 0);
    EXPECT_EQ(toolBox()->layout()->spacing(), 1);
    EXPECT_EQ(widget<QAbstractButton>("m_pCloseB")->text(), "Close");
}

TEST_F(CSolverDataDockTest, FieldRangesAndSpecialTexts)
{
    struct SRange
    {
        const char* name;
        // The limits are doubles so that one table serves integer and real spin boxes alike.
        double minimum;
        double maximum;
        // Qt shows this text instead of the number while the value is at its minimum; an empty
        // text turns that off. With a minimum of -0.01, m_pTurbViscousityE reads "Default" at
        // -0.01 and leaves 0 as an ordinary value.
        const char* special;
    };
    const SRange ranges[] = {
        {"m_pLoadThreadsE", 0, 10000, "Unlimited"},
        {"m_pMultigridLevelE", 1, 10, "Disabled"},
        {"m_pStepsE", 0, 9999999, ""},
        {"m_pLayersE", 0, 2, "Default"},
        {"m_pLeafSizeE", 1, 10000, ""},
        {"m_pTurbViscousityE", -0.01, 100, "Default"},
        {"m_pNSResDropE", 0, 99.99, ""},
        {"m_pAtmosphereE", -100, 100, ""},
        {"m_pMinInterpPointsE", 0, 99, "Default"},
        {"m_pOutputWriteEveryAmountE", 0, 9999999, ""},
    };
    for (const SRange& r : ranges)
    {
        SCOPED_TRACE(r.name);
        // QSpinBox and QDoubleSpinBox do not derive from each other, so a null result here means
        // that the field has to be a real one.
        if (auto* box = m_pDock->findChild<QSpinBox*>(r.name))
        {
            EXPECT_EQ(box->minimum(), r.minimum);
            EXPECT_EQ(box->maximum(), r.maximum);
        }
        else
        {
            auto* real = widget<QDoubleSpinBox>(r.name);
            ASSERT_TRUE(real);
            EXPECT_DOUBLE_EQ(real->minimum(), r.minimum);
            EXPECT_DOUBLE_EQ(real->maximum(), r.maximum);
        }
        EXPECT_EQ(widget<QAbstractSpinBox>(r.name)->specialValueText(), r.special);
    }
    EXPECT_EQ(widget<QDoubleSpinBox>("m_pNSResDropE")->suffix(), " [Magnitude]");
    EXPECT_EQ(widget<QSpinBox>("m_pAtmosphereE")->prefix(), "ISA ");
}

TEST_F(CSolverDataDockTest, HandlersBindByNameWithoutWarnings)
{
    // The capture must exist before the dock is built, because Qt reports slots it cannot connect
    // by name while the dock sets itself up. The fixture's dock already exists by then, hence a
    // second one.
    CLogCapture log;
    CSolverDataDock dock;
    for (const QString& message : log.messages())
        EXPECT_FALSE(message.contains("connectSlotsByName") || message.contains("No matching signal"))
            << message.toStdString();
    // The close button reaches its handler: the dock unbinds and hides.
    dock.setSimulationId(m_nSimulationId);
    // Shown first, so that being hidden afterwards is the work of the click.
    dock.show();
    dock.findChild<QAbstractButton*>("m_pCloseB")->click();
    EXPECT_TRUE(dock.isHidden());
    EXPECT_EQ(dock.getSimulationId(), -1);
}

TEST_F(CSolverDataDockTest, InitializationFillsTheLists)
{
    // The default weights, one per row: only row 2 starts at 1.
    EXPECT_EQ(column("m_pSuitabilityFunctionTable", 1), QStringList({"0", "0", "1", "0", "0", "0"}));
    EXPECT_EQ(column("m_pSuitabilityFunctionTable", 0), getSuitabilityDisplayNameList());
    EXPECT_EQ(items("m_pWallFunctionCB"), QStringList({"Automatic", "Nichols", "None"}));
    EXPECT_EQ(items("m_pSpatialOrderCB").size(), 6);
    EXPECT_FALSE(items("m_pSpatialOrderCB").contains("Default"));
    EXPECT_EQ(items("m_pMinimizationPriorityCB").size(), 6);
    EXPECT_EQ(items("m_pSurfacePriorityCB").size(), 3);
    EXPECT_EQ(items("m_pTemporalOrderCB"), QStringList({"1st", "2nd", "Blend"}));
    EXPECT_EQ(items("m_pCuttingAlgorithmCB"), QStringList({"Global", "Front", "Front Tree"}));
    // One entry fewer than the value list, so one of the values is not offered for choice.
    EXPECT_EQ(items("m_pFkMethodCB").size(), getFkMethodValueList().size() - 1);
    // The hybrid models wait for the turbulence model of a bound simulation.
    EXPECT_EQ(CSolverDataDock().findChild<QComboBox*>("m_pHybridModelCB")->count(), 0);
    for (const char* name : {"m_pMoveOutputScopeUpB", "m_pMoveOutputScopeDownB", "m_pMoveLogParameterUpB",
                             "m_pMoveLogParameterDownB", "m_pNeqModelSchemeT", "m_pNeqSubIterE"})
        EXPECT_TRUE(widget(name)->isHidden()) << name;
    // The position in this list is the expected table id, from 0 for m_pMFCFLTable to 8 for
    // m_pLogParameterTable. Reordering the names changes what is checked.
    const QStringList tables{"m_pMFCFLTable",     "m_pTurbCFLTable",        "m_pNEQCFLTable",
                             "m_pOutputFilesTable", "m_pComponentsTable",   "m_pOutputParametersTable",
                             "m_pOutputScopeTable", "m_pLogFileTable",      "m_pLogParameterTable"};
    for (int id = 0; id < tables.size(); ++id)
        EXPECT_EQ(table(tables[id])->getTableId(), id);
    // These two tables pass their mime data to the dock, while the output files table has no
    // handler.
    EXPECT_EQ(table("m_pOutputScopeTable")->getMimeDataHandler(), m_pDock.get());
    EXPECT_EQ(table("m_pLogParameterTable")->getMimeDataHandler(), m_pDock.get());
    EXPECT_EQ(table("m_pOutputFilesTable")->getMimeDataHandler(), nullptr);
    // The mean-flow, turbulence and NEQ schedules open no cell editor.
    for (const char* name : {"m_pMFCFLTable", "m_pTurbCFLTable", "m_pNEQCFLTable"})
        EXPECT_EQ(table(name)->editTriggers(), QAbstractItemView::NoEditTriggers) << name;

    // A page taken out of the tool box stays out, hidden.
    m_pDock->hideWidget(widget("m_pCutoff"));
    EXPECT_EQ(toolBox()->count(), 12);
    EXPECT_EQ(toolBox()->indexOf(widget("m_pCutoff")), -1);
    EXPECT_TRUE(widget("m_pCutoff")->isHidden());
}

TEST_F(CSolverDataDockTest, OtherModulesAndNoSimulationHideTheDockAndKeepTheBinding)
{
    // The dock starts out visible and bound to the fixture's simulation, the binding that each
    // refused id below must leave alone.
    m_pDock->show();
    for (qint64 type : {qint64(ModuleTypePlot3D), qint64(ModuleTypePelmo), qint64(ModuleTypeCorvu), qint64(-2)})
    {
        // For the type -2 no simulation is added and the id stays -1, so the last round covers
        // binding to nothing at all.
        qint64 id = -1;
        if (type >= 0)
            id = SimulationManager()->addSimulation(new CTestSimulation(type), 1);
        // The previous round hid the dock; without showing it again the hidden check would pass by
        // itself.
        m_pDock->show();
        m_pDock->setSimulationId(id);
        EXPECT_TRUE(m_pDock->isHidden());
        EXPECT_FALSE(m_pDock->getIsAvailable());
        // The refused id is not taken over: the dock is unavailable but still reports the
        // simulation it had.
        EXPECT_EQ(m_pDock->getSimulationId(), m_nSimulationId);
        if (id != -1)
            SimulationManager()->removeSimulation(id, 1);
    }
    // This is the id the dock still reports, yet binding it must make the dock available again.
    // Skipping the work because the id has not changed would break this.
    m_pDock->setSimulationId(m_nSimulationId);
    EXPECT_TRUE(m_pDock->getIsAvailable());
}

TEST_F(CSolverDataDockTest, OnlyADockOnShowClosesTheOthers)
{
    // The spy records each emission with its arguments, so both the count and the widget to be
    // spared can be checked.
    QSignalSpy closes(m_pDock.get(), &CDockWidget::SignalCloseExcept);
    m_pDock->hide();
    // Binding a hidden dock, here through the view variant, must not close the docks that are on
    // show.
    m_pDock->setViewSimulationId(1, m_nSimulationId);
    EXPECT_EQ(closes.count(), 0);
    m_pDock->show();
    // The id is the one already bound; a visible dock still has to announce itself, exactly once.
    m_pDock->setSimulationId(m_nSimulationId);
    ASSERT_EQ(closes.count(), 1);
    EXPECT_EQ(closes.at(0).at(0).value<QWidget*>(), m_pDock.get());
}

TEST_F(CSolverDataDockTest, AdvancedNumericalGroupIsKeptPerSimulationWithoutUndo)
{
    // The baseline for the whole test: every later state is compared with the names hidden before
    // the first click.
    const std::set<QString> before = hiddenOn("m_pNumericalScheme");
    const qint64 undo = undoCount();
    click("m_pAdvanceNumericalCB");
    EXPECT_EQ(widget<QLabel>("m_pAdvanceNumericalLabel")->text(), "On");
    // Names hidden before but not now, which are the rows the switch revealed.
    const std::set<QString> shown = difference(before, hiddenOn("m_pNumericalScheme"));
    const std::set<QString> expected{
        "m_pSpatialOrderSubTypeT", "m_pSpatialOrderSubTypeCB", "m_pSpatialOrderEpsilonT", "m_pSpatialOrderEpsilonE",
        "m_pLimiterParemterT",     "m_pLimiterParameterE",     "m_pDeltaQFactorT",        "m_pDeltaQMassT",
        "m_pDeltaQMassE",          "m_pDeltaQMomT",            "m_pDeltaQMomE",           "m_pDeltaQEnergyT",
        "m_pDeltaQEnergyE",        "m_pDeltaQTurbT",           "m_pDeltaQTurbE",          "m_pDeltaQPhiT",
        "m_pDeltaQPhiE",           "m_pSORT",                  "m_pSORMFT",               "m_pSORMFE",
        "m_pSORTurbT",             "m_pSORTurbE",              "m_pSORNEQT",              "m_pSORNEQE"};
    EXPECT_EQ(shown, expected);
    // The check above would miss a row that became hidden by the click. This one requires the
    // hidden set to be the baseline less the expected names and nothing else.
    EXPECT_EQ(hiddenOn("m_pNumericalScheme"), difference(before, expected));
    // The state is kept in the simulation under the group's number: 1 here, 2 for turbulence and 0
    // for chimera in the next test.
    EXPECT_TRUE(m_pSimulation->getParameterBool("AdvanceButton.1", false));
    EXPECT_EQ(undoCount(), undo);

    // A second simulation keeps its own state; binding back restores the first one's.
    auto* other = new CDravoSimulation;
    const qint64 otherId = SimulationManager()->addSimulation(other, 1);
    m_pDock->setSimulationId(otherId);
    // The new simulation has never been switched, so the button, label and rows must drop the
    // first one's state.
    EXPECT_FALSE(widget<QAbstractButton>("m_pAdvanceNumericalCB")->isChecked());
    EXPECT_EQ(widget<QLabel>("m_pAdvanceNumericalLabel")->text(), "Off");
    EXPECT_EQ(hiddenOn("m_pNumericalScheme"), before);
    m_pDock->setSimulationId(m_nSimulationId);
    EXPECT_TRUE(widget<QAbstractButton>("m_pAdvanceNumericalCB")->isChecked());
    // The rows have to follow the restored button, not just the button itself.
    EXPECT_EQ(difference(before, hiddenOn("m_pNumericalScheme")), expected);

    click("m_pAdvanceNumericalCB");
    EXPECT_EQ(widget<QLabel>("m_pAdvanceNumericalLabel")->text(), "Off");
    EXPECT_EQ(hiddenOn("m_pNumericalScheme"), before);
    EXPECT_FALSE(m_pSimulation->getAdvanceButton(1));
    // Turning the group off and on for the first simulation must leave nothing behind in the
    // second.
    EXPECT_FALSE(other->getParameterBool("AdvanceButton.1", false));
    SimulationManager()->removeSimulation(otherId, 1);
}

TEST_F(CSolverDataDockTest, AdvancedTurbulenceAndChimeraGroups)
{
    // Beyond the label and the stored flag, a few of the group's rows are sampled rather than the
    // whole set.
    click("m_pAdvanceTurbCB");
    EXPECT_EQ(widget<QLabel>("m_pAdvanceTurbLabel")->text(), "On");
    EXPECT_TRUE(m_pSimulation->getAdvanceButton(2));
    for (const char* name : {"m_pCompressCorrectionCB", "m_pRealizeRSMCB", "m_pTurbLimiterT"})
        EXPECT_FALSE(widget(name)->isHidden()) << name;

    // The chimera group shows its switch-dependent rows only while their switch is on.
    solver().setParameter("Chimera.AutoLogi", true, false);
    click("m_pAdvanceChimeraCB");
    EXPECT_EQ(widget<QLabel>("m_pAdvanceChimeraLabel")->text(), "On");
    EXPECT_TRUE(m_pSimulation->getAdvanceButton(0));
    EXPECT_FALSE(widget("m_pDisableInterpCB")->isHidden());
    EXPECT_FALSE(widget("m_pSurfacePriorityCB")->isHidden());
    // These two stay hidden although the advanced group is on, because the switches they also
    // depend on are still off.
    EXPECT_TRUE(widget("m_pSurfaceAngleTolE")->isHidden());
    EXPECT_TRUE(widget("m_pLeafSizeE")->isHidden());

    // Without a simulation the chimera switch changes nothing, the other two still switch.
    SimulationManager()->removeSimulation(m_nSimulationId, 1);
    // Called directly, since this checks the function without a simulation: the label has to stay
    // "On" from the click above.
    m_pDock->showAdvanceChimera(false);
    EXPECT_EQ(widget<QLabel>("m_pAdvanceChimeraLabel")->text(), "On");
    m_pDock->showAdvanceTurb(false);
    EXPECT_EQ(widget<QLabel>("m_pAdvanceTurbLabel")->text(), "Off");
    // Registers a fresh simulation and points both fixture members at it, because the old id was
    // removed and must not be used after the test body.
    m_nSimulationId = SimulationManager()->addSimulation(m_pSimulation = new CDravoSimulation, 1);
}

TEST_F(CSolverDataDockTest, AnalysedRunShowsDisabledPagesAndNoSimulationClearsTheTables)
{
    m_pSimulation->setOpenSimulation(OpenSimulationAnalyze);
    m_pDock->updateData();
    // Disabling the tool box would disable its children as well, page buttons included. Only the
    // pages are disabled, so an analysed run can still be browsed.
    EXPECT_TRUE(toolBox()->isEnabled());
    for (int i = 0; i < toolBox()->count(); ++i)
        EXPECT_FALSE(toolBox()->widget(i)->isEnabled()) << i;
    // Returning to edit mode must enable each page again, since the disabled state sits on the
    // pages themselves.
    m_pSimulation->setOpenSimulation(OpenSimulationEdit);
    m_pDock->updateData();
    for (int i = 0; i < toolBox()->count(); ++i)
        EXPECT_TRUE(toolBox()->widget(i)->isEnabled()) << i;

    // Rows are put in by hand so that the refresh has something to clear; otherwise a count of 0
    // would prove nothing.
    table("m_pMFCFLTable")->setRowCount(2);
    table("m_pOutputScopeTable")->setRowCount(3);
    SimulationManager()->removeSimulation(m_nSimulationId, 1);
    m_pDock->updateData();
    // With no simulation the tool box itself is off, unlike the analysed run, where just its pages
    // are.
    EXPECT_FALSE(toolBox()->isEnabled());
    for (CTableWidget* t : m_pDock->findChildren<CTableWidget*>())
    {
        // This table keeps its rows: they are the six weights filled in at initialization, not
        // data read from a simulation.
        if (t->objectName() != "m_pSuitabilityFunctionTable")
        {
            EXPECT_EQ(t->rowCount(), 0) << t->objectName().toStdString();
        }
    }
    m_nSimulationId = SimulationManager()->addSimulation(m_pSimulation = new CDravoSimulation, 1);
}

TEST_F(CSolverDataDockTest, BatchLayoutDropsOutputAndLogAndTheComponentWidgets)
{
    m_pDock->setBatchMode();
    EXPECT_TRUE(m_pDock->getIsBatchMode());
    // Thirteen pages less the output and log pages.
    EXPECT_EQ(toolBox()->count(), 11);
    // The page is out of the tool box but still exists under the dock, so widget() finds it while
    // indexOf gives -1.
    EXPECT_EQ(toolBox()->indexOf(widget("m_pOutput")), -1);
    EXPECT_EQ(toolBox()->indexOf(widget("m_pLog")), -1);
    for (const char* name : {"m_pMCGPresetT", "m_pMCGPresetCB", "m_pDisableChemicalKineticsCB", "m_pReactionsFileT",
                             "m_pReactionsFileE", "m_pReactionsFileB", "m_pDominantComponentT",
                             "m_pDominantComponentE", "m_pComponentsTable", "m_pSetDefaultFractionB",
                             "m_pRemoveComponentB", "m_pAddComponentB"})
        EXPECT_TRUE(widget(name)->isHidden()) << name;
    // The removed pages follow the analysis state like the others.
    m_pSimulation->setOpenSimulation(OpenSimulationAnalyze);
    m_pDock->updateData();
    // A loop over the tool box's pages no longer reaches this one, so the dock has to enable and
    // disable it separately.
    EXPECT_FALSE(widget("m_pOutput")->isEnabled());
}
