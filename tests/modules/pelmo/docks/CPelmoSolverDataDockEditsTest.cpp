// The field edits of the Pelmo solver dock: one undoable step per accepted
// edit, rejected input stores nothing, and the side effects of the equation
// of state and the time marching.

#include "modules/pelmo/docks/CPelmoSolverDockFixture.h"

#include "common/QtPrinters.h"
#include "ui/widgets/CLineEdit.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QTest>

#include <cmath>
#include <limits>

namespace
{
// Drives the dock's fields through their signals and checks what reaches the solver's parameters
// and the undo history. The helpers pick a named widget, change it and send what the change itself
// leaves out; the tests then read the solver back. The second argument of getParameterInt and
// getParameterDouble is returned when the key is absent, so an odd fallback such as -7 tells a
// removed key from a stored default. Steps are compared with a count taken just before an edit,
// because earlier edits in the same test have added steps too.
class CPelmoSolverDataDockEditsTest : public CPelmoSolverDockFixture
{
protected:
    // Chooses the combo's item with the text, as the user does.
    void choose(const QString& name, const QString& text)
    {
        QComboBox* box = combo(name);
        const int row = box->findText(text);
        // A fatal assertion leaves this helper, not the test that called it. It stands before
        // setCurrentIndex because -1, which findText gives for a missing text, would clear the
        // selection.
        ASSERT_GE(row, 0) << text.toStdString();
        box->setCurrentIndex(row);
    }
    // Types the text into a line edit and leaves it.
    void type(const QString& name, const QString& text)
    {
        QLineEdit* line = edit(name);
        line->setText(text);
        // setText sends no editingFinished, which Qt ties to Return or to losing the focus, so the
        // signal is sent by hand.
        emit line->editingFinished();
    }
    qint64 steps() const { return m_pSimulation->getUndoCount(); }
};
}

TEST_F(CPelmoSolverDataDockEditsTest, EquationOfStateRefillsTheConvectionChoices)
{
    // AUSM is item 2 of the ideal-air list but item 0 of the equilibrium-gas list, so a stored
    // index changes its meaning with the gas: 2 would then read STEGER.
    choose("m_pConvectionFluxCB", "AUSM");
    choose("m_pConvectionJacobianCB", "VAN.LEER");
    ASSERT_EQ(solver().getParameterInt("Numerical.ConvectionFlux", 0), 2);
    ASSERT_EQ(solver().getParameterInt("Numerical.ConvectionJacobian", 0), 2);
    EXPECT_FALSE(widget("MultiComponentGas")->isEnabled());

    choose("m_pEOSCB", "Equilibrium Gas");
    EXPECT_TRUE(widget("MultiComponentGas")->isEnabled());
    EXPECT_EQ(solver().getParameterInt("Physical.EOS", 0), 1);
    EXPECT_EQ(items("m_pConvectionFluxCB"), (QStringList{"AUSM", "AUSM_DV", "STEGER"}));
    EXPECT_EQ(combo("m_pConvectionFluxCB")->currentText(), "AUSM");
    EXPECT_EQ(items("m_pConvectionJacobianCB"), (QStringList{"Steger"}));
    // The refill drops both stored choices. The combo shows AUSM because it is the first item of
    // the new list, not because the earlier choice was carried over.
    EXPECT_EQ(solver().getParameterInt("Numerical.ConvectionFlux", -7), -7);
    EXPECT_EQ(solver().getParameterInt("Numerical.ConvectionJacobian", -7), -7);

    choose("m_pEOSCB", "Ideal Air");
    EXPECT_FALSE(widget("MultiComponentGas")->isEnabled());
    EXPECT_EQ(solver().getParameterInt("Physical.EOS", -7), -7);
    EXPECT_EQ(combo("m_pConvectionFluxCB")->count(), 4);
    EXPECT_EQ(combo("m_pConvectionJacobianCB")->count(), 5);
    EXPECT_EQ(combo("m_pConvectionFluxCB")->currentText(), "Default");
    EXPECT_EQ(combo("m_pConvectionJacobianCB")->currentText(), "Default");
}

// The multi-stage writes of a time-marching choice are part of its one step.
TEST_F(CPelmoSolverDataDockEditsTest, TimeMarchingIsOneStepWithItsMultiStage)
{
    choose("m_pTimeMarchingCB", "Explicit Unsteady");
    EXPECT_FALSE(widget("m_pIterationE")->isEnabled());
    EXPECT_TRUE(widget("m_pStepsE")->isEnabled());
    EXPECT_TRUE(combo("m_pExplicitMultiStageCB")->isEnabled());
    EXPECT_EQ(combo("m_pExplicitMultiStageCB")->currentText(), "rk3-tvd");
    // The choice of marching scheme also writes the multi-stage key: 1, the index of rk3-tvd
    // behind Euler. The fallback is -1 because 0 is a real value here.
    EXPECT_EQ(solver().getParameterInt("Numerical.ExplicitMultiStage", -1), 1);
    EXPECT_EQ(solver().getParameterInt("Numerical.TimeMarching", 0), 2);

    choose("m_pExplicitMultiStageCB", "Euler");
    EXPECT_EQ(solver().getParameterInt("Numerical.ExplicitMultiStage", -1), 0);
    const qint64 before = steps();
    choose("m_pTimeMarchingCB", "Dual Time");
    EXPECT_EQ(steps(), before + 1);
    EXPECT_FALSE(combo("m_pExplicitMultiStageCB")->isEnabled());
    EXPECT_EQ(combo("m_pExplicitMultiStageCB")->currentIndex(), -1);
    EXPECT_EQ(solver().getParameterInt("Numerical.ExplicitMultiStage", -7), -7);
    EXPECT_TRUE(widget("m_pIterationE")->isEnabled());

    // One undo brings back both keys, 2 for the scheme and 0 for Euler, the choice made by hand
    // and not the automatic rk3-tvd. If the removal of the multi-stage key were a step of its own,
    // one undo would restore just one of them.
    m_pSimulation->undoAction();
    EXPECT_EQ(solver().getParameterInt("Numerical.TimeMarching", 0), 2);
    EXPECT_EQ(solver().getParameterInt("Numerical.ExplicitMultiStage", -1), 0);
}

TEST_F(CPelmoSolverDataDockEditsTest, ExternalAccelerationStepsOnlyOnChange)
{
    const QString key = "Physical.ExternalAccelerationX";
    // A text that is no number is marked and stores nothing; an emptied field switches the source off.
    type("m_pExternalAccelerationXE", "abc");
    EXPECT_FALSE(widget<CLineEdit>("m_pExternalAccelerationXE")->isValid());
    EXPECT_EQ(solver().getParameterDouble(key, -7), -7);
    type("m_pExternalAccelerationXE", "");
    // With -1 as the fallback, 999999 can come only from a stored value: the unset state of this
    // key is written out, not expressed by removing the key.
    EXPECT_EQ(solver().getParameterDouble(key, -1), 999999);
    type("m_pExternalAccelerationXE", "9.81");
    EXPECT_EQ(solver().getParameterDouble(key, -1), 9.81);
    // Leaving the field again with the same text records nothing.
    const qint64 before = steps();
    emit edit("m_pExternalAccelerationXE")->editingFinished();
    EXPECT_EQ(steps(), before);
    m_pSimulation->undoAction();
    EXPECT_EQ(solver().getParameterDouble(key, -1), 999999);
}

// Typed text: what is stored (nullopt: nothing changes, NaN: the key is removed).
TEST_F(CPelmoSolverDataDockEditsTest, TypedNumbersAreCheckedBeforeTheyAreStored)
{
    // NaN is unequal to itself, so it has to be recognised with isnan; infinity can be compared
    // with ==.
    const double Removed = std::numeric_limits<double>::quiet_NaN();
    const double Unchanged = std::numeric_limits<double>::infinity();
    // Among the rows, 2.5 fails because the limiter parameter is a whole number, 1e400 exceeds the
    // range of a double, -0.5 is refused as a time step while 0 passes, and the blanks around
    // 90000 are dropped.
    const struct
    {
        const char* widget;
        const char* key;
        const char* text;
        double expected;
    } cases[] = {
        {"m_pLimiterParameterE", "Numerical.LimiterParameter", "7", 7},
        {"m_pLimiterParameterE", "Numerical.LimiterParameter", "2.5", Unchanged},
        {"m_pLimiterParameterE", "Numerical.LimiterParameter", "", Removed},
        {"m_pTimeStepE", "Steps.TimeStep", "-0.5", Unchanged},
        {"m_pTimeStepE", "Steps.TimeStep", "0", 0},
        {"m_pTimeStepE", "Steps.TimeStep", "", Unchanged},
        {"m_pPressureE", "Flow.Pressure", "abc", Unchanged},
        {"m_pPressureE", "Flow.Pressure", "1e400", Unchanged},
        {"m_pPressureE", "Flow.Pressure", " 90000 ", 90000},
        {"m_pMachE", "Flow.Mach", "", Unchanged},
        {"m_pTurbViscosityE", "Turb.ViscosityRatio", "", Removed},
        {"m_pRefAreaE", "Ref.Area", "nan", Unchanged},
        {"m_pRefAreaE", "Ref.Area", "", Removed},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::string(c.widget) + " <- \"" + c.text + "\"");
        // A stored value of 3 to start from (an integer key for the limiter parameter).
        if (QString(c.key) == "Numerical.LimiterParameter")
            solver().setParameter(c.key, qint64(3), qint64(999999));
        else
            solver().setParameter(c.key, 3.0, 999999.0);
        // The start value is written straight to the solver, so the count is taken after it and
        // covers the typing alone.
        const qint64 before = steps();
        type(c.widget, c.text);
        const double now = QString(c.key) == "Numerical.LimiterParameter"
                               ? double(solver().getParameterInt(c.key, 999999))
                               : solver().getParameterDouble(c.key, 999999);
        if (c.expected == Unchanged)
        {
            EXPECT_EQ(now, 3);
            EXPECT_EQ(steps(), before);
        }
        else if (std::isnan(c.expected))
            EXPECT_EQ(now, 999999);
        else
            EXPECT_EQ(now, c.expected);
    }
}

TEST_F(CPelmoSolverDataDockEditsTest, MomentVectorsTakeThreeNumbersSplitByCommasOrBlanks)
{
    const struct
    {
        const char* text;
        bool stored;
        DVector3D expected;
    } cases[] = {{"1, 2, 3", true, DVector3D(1, 2, 3)},   {"1 2 3", true, DVector3D(1, 2, 3)},
                 {"1  2  3", true, DVector3D(1, 2, 3)},   {"5", false, DVector3D()},
                 {"1 2 3 4", false, DVector3D()},         {"1  2", false, DVector3D()},
                 {"x,y", false, DVector3D()}};
    const DVector3D start(7, 8, 9);
    const DVector3D unset(999999, 999999, 999999);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        solver().setParameter("Ref.MomentLength", start, unset);
        type("m_pRefMomentsLengthE", c.text);
        EXPECT_EQ(solver().getMomentLength(), c.stored ? c.expected : start);
    }
    type("m_pRefMomentsLengthE", "");
    EXPECT_EQ(solver().getMomentLength(), unset);
    // getMomentLength gives the unset triple for a missing key too, so the name list is what shows
    // that nothing remains under Ref.
    EXPECT_TRUE(solver().getSubParameterNameList("Ref").isEmpty());
}

// "Default" relaxation is the solver's own, not 0.
TEST_F(CPelmoSolverDataDockEditsTest, RelaxationAtItsMinimumIsTheDefault)
{
    auto* relaxation = widget<QDoubleSpinBox>("m_pUnderRelaxationE");
    relaxation->setValue(0.3);
    EXPECT_EQ(solver().getParameterDouble("Numerical.Relaxation", -1), 0.3);
    // At its minimum the spin box shows its special text in place of a number, and that position
    // is taken as a removed key, so the minimum itself is not stored as a factor.
    relaxation->setValue(relaxation->minimum());
    EXPECT_EQ(relaxation->text(), "Default");
    EXPECT_EQ(solver().getParameterDouble("Numerical.Relaxation", -7), -7);
}

TEST_F(CPelmoSolverDataDockEditsTest, ClosedDockWritesNothing)
{
    qobject_cast<QAbstractButton*>(widget("m_pCloseB"))->click();
    EXPECT_FALSE(m_pDock->isVisible());
    const qint64 before = steps();
    // The widgets of a hidden dock still send their signals, so it is the dock that has to ignore
    // them after closing.
    type("m_pMachE", "0.9");
    combo("m_pLowMachCB")->setCurrentIndex(1);
    EXPECT_EQ(steps(), before);
    EXPECT_EQ(solver().getParameterDouble("Flow.Mach", 0.4), 0.4);
}

// The texts the form gives and how the widgets show them.
TEST_F(CPelmoSolverDataDockEditsTest, FormTextsShowAsWritten)
{
    auto* tools = widget<QToolBox>("m_pToolBox");
    EXPECT_EQ(tools->itemText(4), "Steps && Iterations");
    EXPECT_EQ(qobject_cast<QAbstractButton*>(widget("m_pNSResDropT"))->text(), "NS Residual\nDrop Of");
    EXPECT_EQ(widget<QLabel>("m_pTurbulentSchmidtT")->text(), "Turbulent  Schmidt\nNumber");
    // Names and captions are crossed here: m_pTableYT reads X and m_pTableXT reads Y. Check the
    // caption before relying on the letter in the object name.
    EXPECT_EQ(widget<QLabel>("m_pTableYT")->text(), "X");
    EXPECT_EQ(widget<QLabel>("m_pTableXT")->text(), "Y");
    auto* atmosphere = widget<QSpinBox>("m_pAtmosphereE");
    atmosphere->setValue(15);
    EXPECT_EQ(atmosphere->text(), QString::fromUtf8("ISA 15°"));
    auto* intensity = widget<QSpinBox>("m_pTurbIntensityE");
    intensity->setValue(-1);
    EXPECT_EQ(intensity->text(), "Default");
    intensity->setValue(5);
    EXPECT_EQ(intensity->text(), "5%");
}
