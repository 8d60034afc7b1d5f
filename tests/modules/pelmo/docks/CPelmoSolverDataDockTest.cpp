// The Pelmo solver dock: its form, how it shows a simulation's settings, its
// rules, the file lists with their parameter panes, deletion and drops.

#include "modules/pelmo/docks/CPelmoSolverDockFixture.h"

#include "common/CTestSimulation.h"
#include "framework/ModuleType.h"
#include "modules/common/GasComponents.h"
#include "modules/pelmo/solver/PelmoHelpLists.h"
#include "modules/pelmo/solver/PelmoTables.h"
#include "ui/panel/CDragData.h"
#include "ui/widgets/CDVectorLineEdit.h"
#include "ui/widgets/CLineEdit.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QMimeData>
#include <QRadioButton>
#include <QTabWidget>

namespace
{
// Checks the dock as a whole: the widgets its form creates, what binding a simulation shows, and
// how rules, deletion and drops act on the solver. Tests either write the solver directly and let
// the dock show it through rebind, updateData or SlotRefreshAll, or change a widget and read the
// solver back. Showing must leave the solver untouched, which is checked with the undo count and
// with the bytes of saveToByteArray. A key is read with an odd fallback such as -5 where its
// removal matters.
class CPelmoSolverDataDockTest : public CPelmoSolverDockFixture
{
protected:
    // The twenty widgets of a custom CFL schedule.
    static QStringList scheduleWidgets()
    {
        // hiddenCount over this list is compared with 20 in the tests, so a field added to the
        // schedule has to go into the list and into those numbers.
        return {"m_pMFCFLT",
                "m_pTurbCFLT",
                "m_pInitialMFCFLT",
                "m_pInitialMFCFLE",
                "m_pInitialTurbCFLT",
                "m_pInitialTurbCFLE",
                "m_pFinalMFCFLT",
                "m_pFinalMFCFLE",
                "m_pFinalTurbCFLT",
                "m_pFinalTurbCFLE",
                "m_pMFCFLGrowthMethodT",
                "m_pMFCFLGrowthMethodCB",
                "m_pTurbCFLGrowthMethodT",
                "m_pTurbCFLGrowthMethodCB",
                "m_pMFCFLGrowthStepsT",
                "m_pMFCFLGrowthStepsE",
                "m_pTurbCFLGrowthStepsT",
                "m_pTurbCFLGrowthStepsE",
                "m_pTimeStepReductionT",
                "m_pTimeStepReductionE"};
    }
    int hiddenCount(const QStringList& names) const
    {
        // isHidden is the widget's own flag, so fields on a page that is not in front do not count
        // unless they were hidden themselves.
        int hidden = 0;
        for (const QString& name : names)
            hidden += widget(name)->isHidden() ? 1 : 0;
        return hidden;
    }
    // Removes the new simulation's default files (outside any undo step).
    void clearFiles()
    {
        // Row 0 is removed until the count is 0, since the rows behind it move up after a removal.
        while (solver().getOutputFileCount() > 0)
            solver().removeOutputFile(0);
        while (solver().getLogFileCount() > 0)
            solver().removeLogFile(0);
        while (solver().getTableFileCount() > 0)
            solver().removeTableFile(0);
    }
    // Adds log entries with the names (outside any undo step).
    void addLogFiles(const QStringList& names)
    {
        // addLogFile returns the row of the new file, which setLogFileName takes.
        for (const QString& name : names)
            solver().setLogFileName(solver().addLogFile(), name);
    }
};
} // namespace

TEST_F(CPelmoSolverDataDockTest, FormHoldsElevenPagesAndEveryWidgetOfItsKind)
{
    EXPECT_EQ(m_pDock->windowTitle(), "Solver");
    auto* toolBox = widget<QToolBox>("m_pToolBox");
    // The order is part of what is tested: names and titles are matched by index with the tool
    // box.
    const QStringList pages{"m_pFlowConditionPage",
                            "m_pPhysicalModelPage",
                            "m_pNumericalSchemePage",
                            "m_pTurbulenceModelPage",
                            "m_pStepsAndIterationsPage",
                            "m_pCFLPage",
                            "MultiComponentGas",
                            "m_pOutputPage",
                            "Table",
                            "m_pLogPage",
                            "m_pReferenceValuePage"};
    // Qt takes a single & in a title as a shortcut mark, so the visible ampersand is doubled.
    const QStringList titles{"Flow Condition",
                             "Physical Model",
                             "Numerical Scheme",
                             "Turbulence Model",
                             "Steps && Iterations",
                             "CFL",
                             "Multi Component Gas",
                             "Output",
                             "Table",
                             "Log",
                             "Reference Values"};
    // Fatal, because the loop below reads pages 0 to 10 and widget(i) is null past the end.
    ASSERT_EQ(toolBox->count(), 11);
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(toolBox->widget(i)->objectName(), pages.at(i));
        EXPECT_EQ(toolBox->itemText(i), titles.at(i));
        EXPECT_FALSE(toolBox->itemIcon(i).pixmap(16).isNull()) << i;
    }
    EXPECT_EQ(toolBox->currentIndex(), 0);

    // Class names are compared exactly, so a subclass does not pass for its base: the limiter
    // parameter must be a CIntegerLineEdit and the moment fields CDVectorLineEdit. A widget that
    // changes its class has to move to the matching entry here.
    const struct
    {
        const char* className;
        QStringList names;
    } kinds[] = {
        {"CDVectorLineEdit", {"m_pRefMomentsLengthE", "m_pRefMomentsPointE"}},
        // A whole number: a fraction is marked, as its edit refuses it.
        {"CIntegerLineEdit", {"m_pLimiterParameterE"}},
        {"CLineEdit",
         {"m_pMachE",
          "m_pVelocityE",
          "m_pAlphaE",
          "m_pBetaE",
          "m_pUE",
          "m_pVE",
          "m_pWE",
          "m_pPressureE",
          "m_pTemperatureE",
          "m_pHeightE",
          "m_pExternalAccelerationXE",
          "m_pExternalAccelerationYE",
          "m_pExternalAccelerationZE",
          "m_pTurbViscosityE",
          "m_pTimeStepE",
          "m_pInitialMFCFLE",
          "m_pFinalMFCFLE",
          "m_pInitialTurbCFLE",
          "m_pFinalTurbCFLE",
          "m_pTurbulentSchmidtE",
          "m_pSchmidtE",
          "m_pTabulatePMinE",
          "m_pTabulatePMaxE",
          "m_pTabulatePNumberOfPointsE",
          "m_pTabulateTMinE",
          "m_pTabulateTMaxE",
          "m_pTabulateTNumberOfPointsE",
          "m_pStartingPointXE",
          "m_pStartingPointYE",
          "m_pStartingPointZE",
          "m_pEndPointXE",
          "m_pEndPointYE",
          "m_pEndPointZE",
          "m_pRefLengthE",
          "m_pRefAreaE",
          "m_pRefVelocityE"}},
        {"QLineEdit",
         {"m_pSaveDirectoryE",
          "m_pTransportDatabaseE", "m_pThermoDatabaseE", "m_pTablePathE", "m_pCanteraDBFileE", "m_pBCNameE"}},
        {"QSpinBox",
         {"m_pAtmosphereE", "m_pSweepsE", "m_pTurbIntensityE", "m_pStepsE", "m_pIterationE", "m_pSaveEveryE",
          "m_pMFCFLGrowthStepsE", "m_pTurbCFLGrowthStepsE", "m_pTimeStepReductionE", "m_pOutputWriteIntervalE",
          "m_pTableWriteIntervalE"}},
        {"QDoubleSpinBox", {"m_pUnderRelaxationE", "m_pNSResDropE"}},
        {"QComboBox",
         {"m_pFlowEntryCB",
          "m_pEOSCB",
          "m_pFlowRegimeCB",
          "m_pLowMachCB",
          "m_pTimeMarchingCB",
          "m_pMethodCB",
          "m_pImplicitMultiStageCB",
          "m_pExplicitMultiStageCB",
          "m_pSpatialOrderCB",
          "m_pLimiterCB",
          "m_pConvectionFluxCB",
          "m_pConvectionJacobianCB",
          "m_pCellGradientEstimationCB",
          "m_pFaceGradientEstimationCB",
          "m_pWallDistanceEstimationCB",
          "m_pTurbModelCB",
          "m_pWallFuncCB",
          "m_pTurbOrderCB",
          "m_pCFLPresetCB",
          "m_pMFCFLGrowthMethodCB",
          "m_pTurbCFLGrowthMethodCB",
          "m_pThermodynamicsModelCB",
          "m_pTransportModelCB",
          "m_pViscousModelCB",
          "m_pDistributionTypeCB",
          "m_pOutputPositionStampCB",
          "m_pOutputFileFormatCB",
          "m_pTablePositionStampCB",
          "m_pTableShapeCB",
          "m_pTableTypeCB",
          "m_pLogWriteIntervalCB",
          "m_pLogWriteToTerminalCB"}},
        {"QRadioButton", {"m_pPressureCB", "m_pISACB"}},
        {"QCheckBox", {"m_pNSResDropT", "m_pTabulateCB", "m_pMolarFractionsCB"}},
        {"CTableWidget",
         {"m_pComponentsTable", "m_pOutputFilesTable", "m_pOutputParametersTable", "m_pTableFilesTable",
          "m_pTableParametersTable", "m_pLogFilesTable", "m_pLogParametersTable"}},
        {"QTabWidget", {"m_pOutputTabWidget", "m_pTableTabWidget", "m_pLogTabWidget"}},
        {"QPushButton",
         {"m_pCloseB", "m_pTransportDatabaseB", "m_pThermoDatabaseB", "m_pTablePathB", "m_pCanteraDBFileB",
          "m_pSetDefaultFractionB", "m_pRemoveComponentB", "m_pAddComponentB", "m_pRemoveOutputFileB",
          "m_pAddOutputFileB", "m_pAddOutputParameterB", "m_pRemoveTableFileB", "m_pAddTableFileB",
          "m_pAddTableParameterB", "m_pRemoveLogFileB", "m_pAddLogFileB", "m_pAddLogParameterB"}},
        {"QLabel",
         {"m_pFlowEntryT",
          "m_pMachT",
          "m_pVelocityT",
          "m_pAlphaT",
          "m_pBetaT",
          "m_pUT",
          "m_pVT",
          "m_pWT",
          "m_pPressureT",
          "m_pTemperatureT",
          "m_pHeightT",
          "m_pAtmosphereT",
          "m_pEOST",
          "m_pFlowRegimeT",
          "m_pLowMachT",
          "m_pExternalAccelerationT",
          "m_pExternalAccelerationXT",
          "m_pExternalAccelerationYT",
          "m_pExternalAccelerationZT",
          "m_pTimeMarchingT",
          "m_pMethodT",
          "m_pImplicitMultiStageT",
          "m_pExplicitMultiStageT",
          "m_pSpatialOrderT",
          "m_pLimiterT",
          "m_pLimiterParameterT",
          "m_pConvectionFluxT",
          "m_pConvectionJacobianT",
          "m_pCellGradientEstimationT",
          "m_pFaceGradientEstimationT",
          "m_pUnderRelaxationT",
          "m_pSweepsT",
          "m_pWallDistanceEstimationT",
          "m_pTurbModelT",
          "m_pWallFuncT",
          "m_pTurbOrderT",
          "m_pTurbViscosityT",
          "m_pTurbIntensityT",
          "m_pStepsT",
          "m_pTimeStepT",
          "m_pIterationT",
          "m_pSaveEveryT",
          "m_pSaveDirectoryT",
          "m_pStopCriteriaT",
          "m_pCFLPresetT",
          "m_pMFCFLT",
          "m_pInitialMFCFLT",
          "m_pFinalMFCFLT",
          "m_pMFCFLGrowthMethodT",
          "m_pMFCFLGrowthStepsT",
          "m_pTurbCFLT",
          "m_pInitialTurbCFLT",
          "m_pFinalTurbCFLT",
          "m_pTurbCFLGrowthMethodT",
          "label_13",
          "m_pTurbCFLGrowthStepsT",
          "m_pTimeStepReductionT",
          "m_pThermodynamicsModelT",
          "m_pTransportModelT",
          "label",
          "m_pTurbulentSchmidtT",
          "m_pSchmidtT",
          "m_pMCGPresetT_2",
          "m_pReactionsFileT_2",
          "m_pBriscaDBPathT_2",
          "m_pTabulatePMinT",
          "m_pTabulatePMaxT",
          "m_pTabulateNumberOfPointsT",
          "m_pTabulatePressureT",
          "m_pTabulateTemperatureT",
          "m_pCanteraDBFileT",
          "m_pTabulationResolutionT_2",
          "m_pOutputWriteIntervalT",
          "m_pOutputPositionStampT",
          "m_pOutputFileFormatT",
          "m_pTableWriteIntervalT",
          "m_pTablePositionStampT",
          "m_pTableShapeT",
          "m_pTableTypeT",
          "m_pTableYT",
          "m_pTableXT",
          "m_pTableZT",
          "m_pStartingPointT",
          "m_pEndPointT",
          "m_pBCNameT",
          "m_pLogWriteIntervalT",
          "m_pLogWriteToTerminalT",
          "m_pRefLengthT",
          "m_pRefAreaT",
          "m_pRefVelocityT",
          "m_pRefMomentsLengthT",
          "m_pRefMomentsPointT"}},
        {"QWidget", {"tab", "tab_2", "tab_9", "tab_10", "tab_3", "tab_4"}},
    };
    for (const auto& kind : kinds)
        for (const QString& name : kind.names) {
            // The search goes through QObject so that a widget of the wrong class is still found
            // and reported by its real class name, not as missing.
            QObject* found = m_pDock->findChild<QObject*>(name);
            ASSERT_TRUE(found) << name.toStdString();
            EXPECT_EQ(found->metaObject()->className(), QString(kind.className)) << name.toStdString();
        }
    // Real edits take one number, vector edits three.
    EXPECT_EQ(widget<CLineEdit>("m_pMachE")->getValidator(), Validator_Double);
    // The edit is looked up as CLineEdit although its own class is CDVectorLineEdit, so the vector
    // edit has to stay derived from CLineEdit.
    EXPECT_EQ(widget<CLineEdit>("m_pRefMomentsPointE")->getValidator(), Validator_DVector);

    // An unbound dock shows the form's own values.
    CPelmoSolverDataDock unbound;
    auto* atmosphere = unbound.findChild<QSpinBox*>("m_pAtmosphereE");
    ASSERT_TRUE(atmosphere);
    EXPECT_EQ(atmosphere->text(), QString::fromUtf8("ISA 15\u00b0"));
    EXPECT_EQ(atmosphere->minimum(), -100);
    EXPECT_EQ(atmosphere->maximum(), 100);
    // From here on the widgets belong to the fixture's dock again. -1 is the bottom of the range
    // and shows the special text, so 0 stays free as a real intensity of 0%.
    auto* intensity = widget<QSpinBox>("m_pTurbIntensityE");
    intensity->setValue(-1);
    EXPECT_EQ(intensity->text(), "Default");
    intensity->setValue(0);
    EXPECT_EQ(intensity->text(), "0%");
    EXPECT_EQ(widget<QDoubleSpinBox>("m_pUnderRelaxationE")->maximum(), 1.0);
    EXPECT_EQ(widget<QSpinBox>("m_pSaveEveryE")->minimum(), 1);
    EXPECT_EQ(widget<QSpinBox>("m_pTimeStepReductionE")->maximum(), 99);
    EXPECT_EQ(widget<QDoubleSpinBox>("m_pNSResDropE")->parentWidget()->objectName(), "m_pStepsAndIterationsPage");
    // The residual drop stands in the page's grid beside its check box, which therefore never covers it.
    auto* steps = qobject_cast<QGridLayout*>(widget("m_pStepsAndIterationsPage")->layout());
    ASSERT_TRUE(steps);
    const auto cell = [steps](QWidget* field) {
        int row = -1, column = -1, rows = 0, columns = 0;
        // getItemPosition leaves its outputs alone for an index that is not in the layout. A field
        // outside the grid therefore gives -1, -1, 0, 0 and fails the comparison.
        steps->getItemPosition(steps->indexOf(field), &row, &column, &rows, &columns);
        return QVector<int>{row, column, rows, columns};
    };
    // Row 6, column 0, one row high and one column wide; the drop stands in column 1 of the same
    // row.
    EXPECT_EQ(cell(widget("m_pNSResDropT")), QVector<int>({6, 0, 1, 1}));
    EXPECT_EQ(cell(widget("m_pNSResDropE")), QVector<int>({6, 1, 1, 1}));

    EXPECT_EQ(table("m_pOutputFilesTable")->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(table("m_pTableFilesTable")->selectionMode(), QAbstractItemView::SingleSelection);
    // Log files can be selected several at a time, which fits the deletion slot taking a list of
    // items.
    EXPECT_EQ(table("m_pLogFilesTable")->selectionMode(), QAbstractItemView::ExtendedSelection);
    // These tables mirror the solver's parameter lists: their cells take no typing, and they
    // accept drops without starting drags.
    for (const QString& name :
         QStringList{"m_pOutputParametersTable", "m_pTableParametersTable", "m_pLogParametersTable"}) {
        EXPECT_EQ(table(name)->editTriggers(), QAbstractItemView::NoEditTriggers) << name.toStdString();
        EXPECT_EQ(table(name)->dragDropMode(), QAbstractItemView::DropOnly) << name.toStdString();
        EXPECT_EQ(column(name, 0).size(), table(name)->rowCount());
        EXPECT_EQ(table(name)->horizontalHeaderItem(2)->text(), "Description");
    }
    EXPECT_EQ(items("m_pCFLPresetCB"), QStringList({"Stable", "Balanced", "Fast", "Custom"}));
    // The positions matter beyond the labels, since the stored number is the item's index: Euler
    // is 0 and rk3-tvd is 1.
    EXPECT_EQ(items("m_pExplicitMultiStageCB"), QStringList({"Euler", "rk3-tvd"}));
}

TEST_F(CPelmoSolverDataDockTest, EmptyPackShowsTheDefaultsAndBindingWritesNothing)
{
    clearFiles();
    // The default files were removed directly in the solver, so the dock has to load the
    // simulation again to show it without them.
    rebind();
    const QByteArray before = solver().saveToByteArray();
    EXPECT_TRUE(widget<QToolBox>("m_pToolBox")->isEnabled());
    EXPECT_EQ(edit("m_pMachE")->text(), "0.4");
    EXPECT_EQ(edit("m_pPressureE")->text(), "101325");
    EXPECT_EQ(edit("m_pTemperatureE")->text(), "288");
    EXPECT_EQ(combo("m_pFlowRegimeCB")->currentText(), "Turbulent");
    EXPECT_EQ(combo("m_pSpatialOrderCB")->currentText(), "2nd");
    EXPECT_EQ(widget<QSpinBox>("m_pStepsE")->value(), 1000);
    EXPECT_EQ(widget<QSpinBox>("m_pIterationE")->value(), 1000);
    EXPECT_EQ(widget<QSpinBox>("m_pSaveEveryE")->value(), 200);
    EXPECT_EQ(edit("m_pTimeStepE")->text(), "0.1");
    // The drop of 6 is shown although the check box is off; the field is merely disabled until the
    // box is ticked.
    EXPECT_EQ(widget<QDoubleSpinBox>("m_pNSResDropE")->value(), 6.0);
    EXPECT_FALSE(widget<QCheckBox>("m_pNSResDropT")->isChecked());
    EXPECT_FALSE(widget("m_pNSResDropE")->isEnabled());
    EXPECT_EQ(combo("m_pCFLPresetCB")->currentText(), "Balanced");
    EXPECT_EQ(hiddenCount(scheduleWidgets()), 20);
    // The schedule fields are filled even while the Balanced preset hides them, so a change to
    // Custom finds values in them.
    EXPECT_EQ(edit("m_pInitialMFCFLE")->text(), "1");
    EXPECT_EQ(edit("m_pFinalTurbCFLE")->text(), "400");
    EXPECT_EQ(combo("m_pMFCFLGrowthMethodCB")->currentIndex(), 1);
    EXPECT_EQ(widget<QSpinBox>("m_pTimeStepReductionE")->value(), 4);
    // The reference values use 999999 for unset, which the edits show as no text.
    EXPECT_EQ(edit("m_pRefLengthE")->text(), "");
    EXPECT_EQ(edit("m_pRefMomentsPointE")->text(), "");
    EXPECT_EQ(edit("m_pLimiterParameterE")->text(), "");
    EXPECT_EQ(widget<QSpinBox>("m_pTurbIntensityE")->text(), "Default");
    EXPECT_EQ(widget<QDoubleSpinBox>("m_pUnderRelaxationE")->text(), "Default");
    // The combo has no selection until explicit unsteady marching is chosen; index 0 would already
    // mean Euler.
    EXPECT_EQ(combo("m_pExplicitMultiStageCB")->currentIndex(), -1);
    EXPECT_TRUE(widget<QRadioButton>("m_pPressureCB")->isChecked());
    EXPECT_FALSE(widget("m_pHeightE")->isEnabled());
    // Steady state: no steps or time step, and the multi-component page stays locked for ideal air.
    EXPECT_FALSE(widget("m_pStepsE")->isEnabled());
    EXPECT_FALSE(widget("MultiComponentGas")->isEnabled());
    EXPECT_EQ(items("m_pConvectionFluxCB"), QStringList({"Default", "HLLC.ROE", "AUSM", "AUFSR+"}));
    // An empty pack has no files: the tab widgets are disabled.
    EXPECT_EQ(table("m_pOutputFilesTable")->rowCount(), 0);
    EXPECT_FALSE(widget("m_pOutputTabWidget")->isEnabled());
    EXPECT_EQ(table("m_pOutputParametersTable")->rowCount(), 0);

    // Filling widgets sends their change signals, so an undo count of 0 shows that the dock did
    // not take its own filling for edits.
    EXPECT_EQ(m_pSimulation->getUndoCount(), 0);
    EXPECT_EQ(solver().saveToByteArray(), before);
}

TEST_F(CPelmoSolverDataDockTest, StoredValuesAndTheirUnsetForms)
{
    // The third argument is the key's default. The values here differ from theirs, so the dock has
    // to show them rather than the defaults.
    solver().setParameter("Flow.Entry", qint64(3), qint64(0));
    solver().setParameter("Flow.UseISA", true, false);
    solver().setParameter("Turb.ViscosityRatio", 999999.0, 1.0);
    solver().setParameter("Ref.Area", 2.5, 999999.0);
    solver().setParameter("Numerical.LimiterParameter", qint64(7), qint64(999999));
    // 7 matches no marching scheme, so the combo ends without a selection instead of falling back
    // to another scheme.
    solver().setParameter("Numerical.TimeMarching", qint64(7), qint64(0));
    solver().setParameter("Numerical.ExplicitMultiStage", qint64(0), qint64(-1));
    // One unset component is enough to make the whole vector show as unset, even though 2 and 3
    // are ordinary numbers.
    solver().setParameter("Ref.MomentLength", DVector3D(999999, 2, 3), DVector3D(999999, 999999, 999999));
    solver().setParameter("Ref.MomentPoint", DVector3D(1, 2, 3), DVector3D(999999, 999999, 999999));
    solver().setParameter("Physical.FlowRegime", qint64(1), qint64(2));
    solver().setParameter("Steps.UseResConverge", true, false);
    rebind();

    // isVisibleTo asks whether the widget would show if the dock did, so the result does not
    // depend on the dock's own window state. Entry 3 shows m_pUE in place of the Mach and alpha
    // fields.
    EXPECT_TRUE(widget("m_pUE")->isVisibleTo(m_pDock.get()));
    EXPECT_FALSE(widget("m_pMachE")->isVisibleTo(m_pDock.get()));
    EXPECT_FALSE(widget("m_pAlphaE")->isVisibleTo(m_pDock.get()));
    EXPECT_TRUE(widget<QRadioButton>("m_pISACB")->isChecked());
    EXPECT_FALSE(widget("m_pPressureE")->isEnabled());
    // The stored 999999 means unset here although the key's default is 1, so the field must not
    // show the number.
    EXPECT_EQ(edit("m_pTurbViscosityE")->text(), "");
    EXPECT_EQ(edit("m_pRefAreaE")->text(), "2.5");
    EXPECT_EQ(edit("m_pLimiterParameterE")->text(), "7");
    EXPECT_EQ(combo("m_pTimeMarchingCB")->currentIndex(), -1);
    EXPECT_EQ(combo("m_pExplicitMultiStageCB")->currentText(), "Euler");
    EXPECT_EQ(edit("m_pRefMomentsLengthE")->text(), "");
    EXPECT_EQ(edit("m_pRefMomentsPointE")->text(), "1, 2, 3");
    // Flow regime 1 locks the turbulence page and the wall distance choice; regime 2, the default,
    // opens both again, as the rule test shows.
    EXPECT_FALSE(widget("m_pTurbulenceModelPage")->isEnabled());
    EXPECT_FALSE(widget("m_pWallDistanceEstimationCB")->isEnabled());
    EXPECT_TRUE(widget<QCheckBox>("m_pNSResDropT")->isChecked());
    EXPECT_TRUE(widget("m_pNSResDropE")->isEnabled());
    EXPECT_EQ(m_pSimulation->getUndoCount(), 0);
}

TEST_F(CPelmoSolverDataDockTest, StoredEquationOfStateAndTimeMarchingSetTheirWidgetsOnFirstBind)
{
    solver().setParameter("Physical.EOS", qint64(PelmoEOSEquilibriumGas), qint64(0));
    // Flux 1 means AUSM_DV for equilibrium gas but HLLC.ROE for ideal air. Loading therefore has
    // to fill the list for the stored gas before it applies the index.
    solver().setParameter("Numerical.ConvectionFlux", qint64(1), qint64(0));
    solver().setParameter("Numerical.TimeMarching", qint64(PelmoTimeMarchingExplicitUnsteady), qint64(0));
    solver().setParameter("Numerical.ExplicitMultiStage", qint64(1), qint64(-1));
    const QByteArray before = solver().saveToByteArray();
    rebind();
    // An edit of the gas drops the stored flux choice. Loading shows the gas in the same combo, so
    // the unchanged bytes show that this side effect stays out of binding.
    EXPECT_EQ(solver().saveToByteArray(), before);

    EXPECT_TRUE(widget("MultiComponentGas")->isEnabled());
    EXPECT_EQ(items("m_pConvectionFluxCB"), QStringList({"AUSM", "AUSM_DV", "STEGER"}));
    EXPECT_EQ(combo("m_pConvectionFluxCB")->currentText(), "AUSM_DV");
    EXPECT_EQ(items("m_pConvectionJacobianCB"), QStringList({"Steger"}));
    EXPECT_TRUE(widget("m_pStepsE")->isEnabled());
    EXPECT_TRUE(widget("m_pTimeStepE")->isEnabled());
    EXPECT_FALSE(widget("m_pIterationE")->isEnabled());
    EXPECT_TRUE(widget("m_pExplicitMultiStageCB")->isEnabled());
    EXPECT_EQ(combo("m_pExplicitMultiStageCB")->currentText(), "rk3-tvd");

    // Back to ideal air and dual time in the model: the next showing follows.
    solver().setParameter("Physical.EOS", qint64(PelmoEOSIdealAir), qint64(0));
    solver().setParameter("Numerical.TimeMarching", qint64(PelmoTimeMarchingDualTime), qint64(0));
    // updateData shows the solver again without a new binding. The untouched flux index 1 now
    // reads HLLC.ROE, because the list was refilled for ideal air.
    m_pDock->updateData();
    EXPECT_FALSE(widget("MultiComponentGas")->isEnabled());
    EXPECT_EQ(combo("m_pConvectionFluxCB")->currentText(), "HLLC.ROE");
    EXPECT_TRUE(widget("m_pIterationE")->isEnabled());
    EXPECT_FALSE(widget("m_pExplicitMultiStageCB")->isEnabled());
    EXPECT_EQ(m_pSimulation->getUndoCount(), 0);
}

TEST_F(CPelmoSolverDataDockTest, RuleSlotsChangeWidgetsAndStoreOneStepEach)
{
    // Preset 3 is Custom and reveals the twenty schedule fields.
    combo("m_pCFLPresetCB")->setCurrentIndex(3);
    EXPECT_EQ(solver().getParameterInt("CFL.Preset", 1), 3);
    EXPECT_EQ(hiddenCount(scheduleWidgets()), 0);
    EXPECT_EQ(m_pSimulation->getUndoCount(), 1);
    combo("m_pCFLPresetCB")->setCurrentIndex(1);
    // Balanced, index 1, is the default, so going back removes the key and the fallback -5 comes
    // through. Leaving Custom is a step too, hence the count of 2.
    EXPECT_EQ(solver().getParameterInt("CFL.Preset", -5), -5);
    EXPECT_EQ(hiddenCount(scheduleWidgets()), 20);
    EXPECT_EQ(m_pSimulation->getUndoCount(), 2);

    combo("m_pMethodCB")->setCurrentIndex(PelmoMethodExplicit);
    EXPECT_EQ(solver().getParameterInt("Numerical.Method", 0), PelmoMethodExplicit);
    EXPECT_TRUE(widget("m_pImplicitMultiStageCB")->isHidden());
    EXPECT_FALSE(widget("m_pExplicitMultiStageCB")->isHidden());
    // The method decides which of the two multi-stage combos is shown, the time marching whether
    // the explicit one can be used. Marching is still steady, so the combo is visible but locked.
    EXPECT_FALSE(widget("m_pExplicitMultiStageCB")->isEnabled());

    combo("m_pFlowRegimeCB")->setCurrentIndex(1);
    EXPECT_EQ(solver().getParameterInt("Physical.FlowRegime", 2), 1);
    EXPECT_FALSE(widget("m_pTurbulenceModelPage")->isEnabled());
    EXPECT_EQ(combo("m_pWallDistanceEstimationCB")->currentIndex(), 0);
    combo("m_pFlowRegimeCB")->setCurrentIndex(2);
    EXPECT_TRUE(widget("m_pTurbulenceModelPage")->isEnabled());
    EXPECT_TRUE(widget("m_pWallDistanceEstimationCB")->isEnabled());

    // One click on the ISA button also unchecks the pressure button and opens the atmosphere
    // field.
    widget<QRadioButton>("m_pISACB")->click();
    EXPECT_TRUE(solver().getParameterBool("Flow.UseISA", false));
    EXPECT_FALSE(widget<QRadioButton>("m_pPressureCB")->isChecked());
    EXPECT_TRUE(widget("m_pAtmosphereE")->isEnabled());

    const qint64 steps = m_pSimulation->getUndoCount();
    widget<QCheckBox>("m_pNSResDropT")->click();
    widget<QCheckBox>("m_pNSResDropT")->click();
    // Ticking and unticking are two edits, although they end at the starting state; they are
    // neither merged nor cancelled out.
    EXPECT_EQ(m_pSimulation->getUndoCount(), steps + 2);
    EXPECT_FALSE(widget("m_pNSResDropE")->isEnabled());

    combo("m_pFlowEntryCB")->setCurrentIndex(1);
    EXPECT_EQ(solver().getParameterInt("Flow.Entry", 0), 1);
    EXPECT_TRUE(widget("m_pVelocityE")->isVisibleTo(m_pDock.get()));
    EXPECT_FALSE(widget("m_pMachE")->isVisibleTo(m_pDock.get()));
}

TEST_F(CPelmoSolverDataDockTest, ExtractPoint)
{
    const DVector3D unset(999999, 999999, 999999);
    // Pieces are read from left to right, and a bad one stops the reading with the earlier
    // components kept: 1,inf,3 fails with (1, 0, 0), as does "1  2" split at a blank, whose two
    // blanks enclose an empty piece. More than three pieces are refused before a component is set,
    // so 1,2,3,4 gives (0, 0, 0). Fewer are accepted: 1,2 leaves z at 0.
    const struct
    {
        const char* text;
        const char* separator;
        bool ok;
        DVector3D point;
    } cases[] = {
        {"1, 2, 3", ",", true, {1, 2, 3}},  {"1,2", ",", true, {1, 2, 0}},    {"", ",", true, unset},
        {"1,2,3,4", ",", false, {0, 0, 0}}, {"a,2,3", ",", false, {0, 0, 0}}, {"1,2,3,", ",", false, {0, 0, 0}},
        {"1 2 3", ",", false, {0, 0, 0}},   {"1 2 3", " ", true, {1, 2, 3}},  {"1  2", " ", false, {1, 0, 0}},
        {"1,inf,3", ",", false, {1, 0, 0}},
    };
    for (const auto& c : cases) {
        // ok starts as the opposite of what is expected, so a call that leaves it unset fails.
        bool ok = !c.ok;
        const DVector3D point = m_pDock->extractPoint(c.text, c.separator, ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_TRUE(point.x == c.point.x && point.y == c.point.y && point.z == c.point.z) << c.text;
    }
}

TEST_F(CPelmoSolverDataDockTest, BindingFollowsPelmoSimulationsOnly)
{
    const QByteArray before = solver().saveToByteArray();
    m_pDock->setSimulationId(m_nSimulationId);
    EXPECT_EQ(m_pSimulation->getUndoCount(), 0);

    auto* other = new CTestSimulation(ModuleTypePlot3D);
    const qint64 otherId = SimulationManager()->addSimulation(other, 1);
    // A simulation of another module hides the dock but does not replace its id, so the dock keeps
    // its tie to the Pelmo simulation.
    m_pDock->setSimulationId(otherId);
    EXPECT_TRUE(m_pDock->isHidden());
    EXPECT_EQ(m_pDock->getSimulationId(), m_nSimulationId);

    // A hidden dock does not rebind.
    m_pDock->setSimulationId(m_nSimulationId);
    EXPECT_TRUE(m_pDock->isHidden());
    EXPECT_EQ(solver().saveToByteArray(), before);

    // Binding the bound id again reloads nothing...
    m_pDock->show();
    m_pDock->setSimulationId(m_nSimulationId);
    // The value is changed directly in the solver, which does not update the dock, so the old text
    // 0.4 shows that nothing was reloaded.
    solver().setParameter("Flow.Mach", 2.0, 0.4);
    m_pDock->setSimulationId(m_nSimulationId);
    EXPECT_EQ(edit("m_pMachE")->text(), "0.4");
    // ...unless the model was refreshed while the dock was hidden.
    m_pDock->hide();
    // A refresh that reaches the hidden dock is not lost: it makes the next binding load again.
    // show() has to come before that binding, because a hidden dock does not rebind.
    m_pDock->SlotRefreshAll();
    m_pDock->show();
    m_pDock->setSimulationId(m_nSimulationId);
    EXPECT_EQ(edit("m_pMachE")->text(), "2");
}

TEST_F(CPelmoSolverDataDockTest, ParameterPaneShowsKnownNamesAndDeletesByListPosition)
{
    // value(0) gives an empty string for an empty list, so the two assertions below catch a scope
    // without parameters before its name is used.
    const QString solve = getPelmoPlotParameterList(PelmoScopeSolve).value(0);
    const QString meanFlow = getPelmoPlotParameterList(PelmoScopeMeanFlow).value(0);
    ASSERT_FALSE(solve.isEmpty());
    ASSERT_FALSE(meanFlow.isEmpty());
    clearFiles();
    const qint64 row = solver().addOutputFile();
    // A scope entry carries the scope number first; the other two places are left at 999999.
    const IVector3D solveScope(PelmoScopeSolve, 999999, 999999);
    const IVector3D meanFlowScope(PelmoScopeMeanFlow, 999999, 999999);
    // First an unknown name, then the two known ones.
    solver().setOutputFileParameterList(row, {"no.such.parameter", solve, meanFlow});
    // Names and scopes are parallel lists, matched by position. The unknown name has a scope too,
    // which keeps the later entries aligned.
    solver().setOutputFileScopeInfoList(row, {meanFlowScope, solveScope, meanFlowScope});
    m_pDock->updateData();

    EXPECT_TRUE(widget("m_pOutputTabWidget")->isEnabled());
    // The unknown name is left out and a blank row ends the table, so shown row 0 stands for
    // stored position 1.
    EXPECT_EQ(column("m_pOutputParametersTable", 0), QStringList({"Solver", "Mean-Flow", ""}));
    EXPECT_EQ(column("m_pOutputParametersTable", 1), QStringList({solve, meanFlow, ""}));
    EXPECT_EQ(table("m_pOutputParametersTable")->item(0, 2)->text(),
              getPelmoPlotParameterDescription(PelmoScopeSolve).value(0));

    // The first shown row is the second stored name.
    CTableWidget* parameters = table("m_pOutputParametersTable");
    // Deleting shown row 0 has to remove position 1 from both lists. Taken as a stored position,
    // row 0 would remove the unknown name instead and leave solve in place.
    m_pDock->SlotDeleteItem({parameters->item(0, 1)}, PelmoSolverTableOutputParameters);
    EXPECT_EQ(solver().getOutputFileParameterList(row), QStringList({"no.such.parameter", meanFlow}));
    EXPECT_EQ(solver().getOutputFileScopeInfoList(row), QVector<IVector3D>({meanFlowScope, meanFlowScope}));
    EXPECT_EQ(column("m_pOutputParametersTable", 1), QStringList({meanFlow, ""}));
    EXPECT_EQ(m_pSimulation->getUndoCount(), 1);

    // The component table deletes nothing: its step changes nothing and leaves no undo entry.
    m_pDock->SlotDeleteItem({table("m_pComponentsTable")->item(0, 0)}, PelmoSolverTableComponents);
    EXPECT_EQ(m_pSimulation->getUndoCount(), 1);
    EXPECT_EQ(solver().getOutputFileParameterList(row).size(), 2);
}

TEST_F(CPelmoSolverDataDockTest, DeletingLogRowsIsOneStepThatUndoRestores)
{
    clearFiles();
    addLogFiles({"a", "b", "c", "d"});
    m_pDock->updateData();
    CTableWidget* files = table("m_pLogFilesTable");
    ASSERT_EQ(column("m_pLogFilesTable", 0), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(files->currentRow(), 0);
    EXPECT_TRUE(widget("m_pLogTabWidget")->isEnabled());

    // The rows arrive unsorted and with a duplicate, and they mean the positions at the time of
    // the call. From a, b, c, d, rows 2 and 0 must go. If row 0 were removed first, position 2
    // would already be d, and removing position 2 twice would take d along with c.
    m_pDock->SlotDeleteItem({files->item(2, 0), files->item(0, 0), files->item(2, 0)}, PelmoSolverTableLogFiles);
    EXPECT_EQ(solver().getLogFileCount(), 2);
    EXPECT_EQ(solver().getLogFileName(0), "b");
    EXPECT_EQ(solver().getLogFileName(1), "d");
    EXPECT_EQ(column("m_pLogFilesTable", 0), QStringList({"b", "d"}));
    EXPECT_EQ(m_pSimulation->getUndoCount(), 1);

    m_pSimulation->undoAction();
    // Undo changes the solver; the refresh then makes the table read the four files again.
    m_pDock->SlotRefreshAll();
    EXPECT_EQ(column("m_pLogFilesTable", 0), QStringList({"a", "b", "c", "d"}));
}

TEST_F(CPelmoSolverDataDockTest, ResetComponentsStoresTheDefaultsOfKnownSpecies)
{
    const QStringList& species = getComponentNameList();
    for (const QString& name : QStringList{"N", "N2", "NO", "O", "O2"})
        ASSERT_GE(species.indexOf(name), 0) << name.toStdString();
    // This id lies outside the species list. The reset has to clear it too, or it would turn up in
    // the stored ids below.
    solver().setParameter("Equillibrium.Active.9999.data", true, false);
    // This call goes past the button and its question and resets at once.
    m_pDock->resetComponentsTable();

    EXPECT_EQ(column("m_pComponentsTable", 0), QStringList({"N", "N2", "NO", "O", "O2"}));
    EXPECT_EQ(column("m_pComponentsTable", 1), QStringList({"0", "0.78", "0", "0", "0.22"}));
    EXPECT_FALSE(table("m_pComponentsTable")->item(0, 0)->flags() & Qt::ItemIsEditable);
    EXPECT_TRUE(table("m_pComponentsTable")->item(0, 1)->flags() & Qt::ItemIsEditable);
    QVector<long long> active;
    for (const QString& name : QStringList{"N", "N2", "NO", "O", "O2"})
        active << species.indexOf(name);
    // Both id lists are sorted because the order of the stored ids is not part of the check.
    std::sort(active.begin(), active.end());
    QVector<long long> stored = solver().getSubParameterIdList("Equillibrium.Active");
    std::sort(stored.begin(), stored.end());
    EXPECT_EQ(stored, active);
    // Two entries for five species: a fraction of 0 is the default and leaves no key, so only N2
    // and O2 are stored.
    EXPECT_EQ(solver().getSubParameterIdList("Equillibrium.ComponentFraction").size(), 2);
    EXPECT_EQ(
        solver().getParameterDouble(QString("Equillibrium.ComponentFraction.%1.data").arg(species.indexOf("N2")), 0),
        0.78);
    EXPECT_EQ(
        solver().getParameterDouble(QString("Equillibrium.ComponentFraction.%1.data").arg(species.indexOf("O2")), 0),
        0.22);
}

TEST_F(CPelmoSolverDataDockTest, DropsOnParameterTablesChangeNothing)
{
    m_pDock->updateData();
    const int shown = table("m_pOutputParametersTable")->rowCount();
    // The table has to hold rows, so that the row count compared at the end can reveal a loss as
    // well as a gain.
    ASSERT_GT(shown, 0);
    const QByteArray before = solver().saveToByteArray();
    SSelectionDragData drag;
    drag.source = CDragData::SourceItemPanel;
    drag.simulationId = m_nSimulationId;
    drag.itemIds = {1};
    drag.masks = {1};
    drag.selectableIds = {1};
    std::unique_ptr<QMimeData> whole(CDragData::createSelectionMimeData(drag));
    QMimeData truncated;
    // The same payload cut after 30 bytes stands for a drop that has the right type but incomplete
    // content.
    truncated.setData(CDragData::mimeType(), CDragData::selectionBytes(drag).left(30));
    for (const qint64 id :
         {PelmoSolverTableOutputParameters, PelmoSolverTableLogParameters, PelmoSolverTableTableParameters}) {
        m_pDock->handleMimeData(id, whole.get());
        m_pDock->handleMimeData(id, &truncated);
    }
    // The bytes cover the saved solver, so a drop that wrote a key without an undo step would show
    // as well.
    EXPECT_EQ(solver().saveToByteArray(), before);
    EXPECT_EQ(m_pSimulation->getUndoCount(), 0);
    EXPECT_EQ(table("m_pOutputParametersTable")->rowCount(), shown);
}
