// Editing the Reference Values and Chimera pages.

#include "modules/dravo/CSolverDockFixture.h"

#include "ui/widgets/CLineEdit.h"


namespace
{
class CSolverDataDockReferenceTest : public CSolverDockFixture
{
protected:
    // Reads the widget's own hidden flag, so a row can count as shown while its page or the dock
    // is off screen; isVisible() would depend on the parents too.
    bool shown(const char* name) const { return !widget(name)->isHidden(); }
};

// What a vector field stores once its text is emptied; the empty case below counts as valid and
// expects it.
const DVector3D NotSetVector(999999, 999999, 999999);

// Compares without a tolerance, so 2.5 or 1e-07 must come back exactly as typed or picked.
bool same(const DVector3D& a, const DVector3D& b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}
} // namespace

TEST_F(CSolverDataDockReferenceTest, VectorFieldsStoreExactlyWhatTheyShowValid)
{
    struct SCase
    {
        const char* text;
        bool valid;
        DVector3D stored;
    };
    // Spaces, commas or both may separate the numbers. One, two or four numbers, or an inf, are
    // refused, and the 1, 2, 3 written by reset must survive.
    const SCase cases[] = {
        {"1 2 3", true, DVector3D(1, 2, 3)},     {"1,2,3", true, DVector3D(1, 2, 3)},
        {"1, 2, 3", true, DVector3D(1, 2, 3)},   {"1  2  3", true, DVector3D(1, 2, 3)},
        {"5", false, DVector3D(1, 2, 3)},        {"1 2", false, DVector3D(1, 2, 3)},
        {"1 2 3 4", false, DVector3D(1, 2, 3)},  {"1 inf 3", false, DVector3D(1, 2, 3)},
        {"", true, NotSetVector},                {"-1e3, 0, 2.5", true, DVector3D(-1000, 0, 2.5)},
    };
    // Writes straight to the solver, not through the dock, so every case starts from the same
    // known vectors.
    auto reset = [this] {
        solver().setReferenceRefPoint(DVector3D(1, 2, 3));
        solver().setReferenceMomentsLength(DVector3D(1, 2, 3));
        solver().setReferenceDynamicPressureVelocity(DVector3D(1, 2, 3));
    };
    // Any name but the first two falls through to the dynamic pressure velocity, so another field
    // in the loop below needs its own branch here.
    auto stored = [this](const QString& field) {
        if (field == "m_pRefPointE")
            return solver().getReferenceRefPoint();
        return field == "m_pMomentsLengthE" ? solver().getReferenceMomentsLength()
                                            : solver().getReferenceDynamicPressureVelocity();
    };
    for (const char* field : {"m_pRefPointE", "m_pMomentsLengthE", "m_pDynamicPressureVelocityE"})
        for (const SCase& c : cases)
        {
            SCOPED_TRACE(std::string(field) + " \"" + c.text + "\"");
            reset();
            type(field, c.text);
            EXPECT_EQ(widget<CLineEdit>(field)->isValid(), c.valid);
            const DVector3D value = stored(field);
            EXPECT_TRUE(same(value, c.stored)) << value.x << " " << value.y << " " << value.z;
        }
    reset();
    // reset went past the widgets, so the dock has to reload before its text can be compared.
    m_pDock->updateData();
    EXPECT_EQ(edit("m_pRefPointE")->text(), "1, 2, 3");
    type("m_pReynoldsLengthE", "-3");
    EXPECT_EQ(solver().getParameterDouble("Reference.ReynoldsLength", 0), -3);
    // The field held -3 before. Reading the fallback 0 shows that the old value is gone and that
    // no unset marker took its place.
    type("m_pReynoldsLengthE", "");
    EXPECT_EQ(solver().getParameterDouble("Reference.ReynoldsLength", 0), 0) << "not set is not stored";
}

TEST_F(CSolverDataDockReferenceTest, PickedPointIsShownStoredInOneStepAndReleasesThePick)
{
    QVector<IMouseClickReceiver*> receivers;
    QObject::connect(m_pDock.get(), &CDockWidget::SignalMouseClickReceiver,
                     [&receivers](IMouseClickReceiver* receiver) { receivers << receiver; });
    // The pick is a handshake: the button announces the dock as click receiver, handleMouseClick
    // delivers the point, and a null receiver ends the pick.
    click("m_pRefPointB");
    ASSERT_EQ(receivers.size(), 1);
    EXPECT_EQ(receivers.at(0), m_pDock.get());
    // Counted after the button click, so the difference covers the delivered point alone: three
    // components, one undo step.
    const qint64 undo = undoCount();
    m_pDock->handleMouseClick(DVector3D(0.5, 2, 1e-07), IVector3D(1, 2, 3));
    // A picked point is written with spaces; the refresh further down rewrites the same value with
    // commas.
    EXPECT_EQ(edit("m_pRefPointE")->text(), "0.5 2 1e-07");
    EXPECT_TRUE(same(solver().getReferenceRefPoint(), DVector3D(0.5, 2, 1e-07)));
    EXPECT_EQ(undoCount(), undo + 1);
    ASSERT_EQ(receivers.size(), 2);
    EXPECT_EQ(receivers.at(1), nullptr);
    m_pDock->updateData();
    EXPECT_EQ(edit("m_pRefPointE")->text(), "0.5, 2, 1e-07");
}

TEST_F(CSolverDataDockReferenceTest, ChimeraSwitchesShowTheirRows)
{
    // The steps of this test build on each other: each one relies on the switches and choices left
    // by those before it.
    widget<QSpinBox>("m_pLayersE")->setValue(1);
    EXPECT_EQ(solver().getParameterInt("Chimera.Layers", 0), 1);
    EXPECT_FALSE(widget("m_pAllowSingleLayerCB")->isEnabled());
    widget<QSpinBox>("m_pLayersE")->setValue(2);
    EXPECT_TRUE(widget("m_pAllowSingleLayerCB")->isEnabled());

    EXPECT_FALSE(shown("m_pMinimizationPriorityCB"));
    click("m_pAutoOverlapCB");
    EXPECT_TRUE(shown("m_pMinimizationPriorityCB"));
    // The automatic overlap alone is not enough for the weight table; the priority must also be
    // Custom.
    EXPECT_FALSE(shown("m_pSuitabilityFunctionTable"));
    choose("m_pMinimizationPriorityCB", "Custom");
    EXPECT_EQ(solver().getParameterInt("Chimera.MinimizationPriority", 2), 5);
    EXPECT_TRUE(shown("m_pSuitabilityFunctionTable"));

    // The search rows need the advanced options too.
    EXPECT_FALSE(shown("m_pLeafSizeE"));
    click("m_pAdvanceChimeraCB");
    EXPECT_TRUE(shown("m_pCuttingAlgorithmCB"));
    EXPECT_TRUE(shown("m_pLeafSizeE")) << "Front Tree by default";
    choose("m_pCuttingAlgorithmCB", "Front");
    EXPECT_FALSE(shown("m_pLeafSizeE"));
    choose("m_pCuttingAlgorithmCB", "Front Tree");
    EXPECT_TRUE(shown("m_pLeafSizeE"));

    click("m_pAutoForceCB");
    EXPECT_TRUE(shown("m_pSurfaceAngleTolE"));
    EXPECT_TRUE(shown("m_pSurfacePriorityCB"));
    type("m_pSurfaceAngleTolE", "-2");
    // The fallback 999999 comes back, so the refused -2 left nothing stored.
    EXPECT_EQ(solver().getParameterDouble("Chimera.SurfaceAngleTolerance", 999999), 999999);
    type("m_pSurfaceAngleTolE", "15");
    EXPECT_EQ(solver().getParameterDouble("Chimera.SurfaceAngleTolerance", 999999), 15);

    // Weights: row 2 back to its default 1 removes the key; a negative weight is refused.
    QTableWidgetItem* weight = table("m_pSuitabilityFunctionTable")->item(2, 1);
    weight->setText("0.5");
    EXPECT_EQ(solver().getChimeraSuitabilityValue(2), 0.5);
    weight->setText("1");
    EXPECT_FALSE(solver().getDoubleParameterNameList("Chimera").contains("SuitabilityValue2"));
    table("m_pSuitabilityFunctionTable")->item(4, 1)->setText("-1");
    EXPECT_EQ(solver().getChimeraSuitabilityValue(4), 0);

    // A refresh shows the same rows and writes nothing.
    solver().setParameter("Chimera.MinInterpPoints", qint64(500), qint64(0));
    // Taken after 500 was set, so the snapshot holds the out-of-range value and a write-back by
    // the refresh would change it.
    const QByteArray before = state();
    const qint64 undo = undoCount();
    m_pDock->updateData();
    EXPECT_EQ(state(), before);
    EXPECT_EQ(undoCount(), undo);
    EXPECT_TRUE(shown("m_pSuitabilityFunctionTable"));
    EXPECT_TRUE(shown("m_pLeafSizeE"));
    // The spin box ends at 99 and clamps the stored 500 for display only; the state comparison
    // above proves the solver keeps 500.
    EXPECT_EQ(widget<QSpinBox>("m_pMinInterpPointsE")->value(), 99);
}
