// The boundary-condition dock on patches of zones: opening on the view's
// selection, the merged display, the face, range, type and sub-type editors,
// the flow values, fractions, wall settings and the chimera rows.

#include "modules/dravo/CDravoEditingFixture.h"
#include "modules/dravo/DravoDockHelpers.h"

#include "modules/dravo/docks/CBCDataDock.h"
#include "modules/common/GasComponents.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

#include <limits>
#include <memory>

namespace
{
// Drives a boundary-condition dock through its widgets and checks what reaches the zones, the undo
// stack and the display. A test builds zones with conditions, then open() selects their patches in
// view 1 and double-clicks one, which fills the dock. Widgets are then found by object name and
// edited as a user would, and the results are read back from the zone, not just from the dock.
// Scripted prompt answers have to be queued before the slot that opens the prompt is called. The
// simulation comes from the base fixture and is shared by dock and zones, so the undo count tells
// how many steps an edit made.
class CBCDataDockTest : public CDravoEditingFixture
{
protected:
    void SetUp() override
    {
        CDravoEditingFixture::SetUp();
        m_pDock = std::make_unique<CBCDataDock>();
        // As the main window wires every dock.
        QObject::connect(SelectableManager(), &CSelectableManager::SignalSelectableDeleted, m_pDock.get(),
                         &CDockWidget::SlotSelectableDeleted);
    }
    void TearDown() override
    {
        // The dock goes first, so that it is destroyed while whatever the base fixture set up
        // still exists; SetUp builds in the opposite order.
        m_pDock.reset();
        CDravoEditingFixture::TearDown();
    }
    // Finds a child by object name and by class: a widget of another class than T counts as
    // missing. The expectation does not stop the test, so a wrong name is reported here and the
    // null pointer then goes back to the caller. A base class will do for T, as QWidget does for
    // the flow condition page.
    template <class T> T* w(const char* name) const
    {
        T* widget = m_pDock->findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    CZone* zone(const QString& name, const IVector3D& dimension = IVector3D(10, 20, 30),
                const QString& file = QStringLiteral("grid.x"))
    {
        CZone* z = addGridZone(dimension, file);
        z->setName(name, 0);
        z->createSelectable(-1);
        return z;
    }
    // Selects the patches of the conditions in view 1 and double-clicks the first.
    void open(const QVector<QPair<CZone*, qint64>>& conditions)
    {
        // Drops the selection of an earlier open() in the same test; otherwise its patches would
        // be merged with the new ones.
        for (ISelectable* selectable : SelectableManager()->getSelectedSelectableList(1, m_nSimulationId, -1))
            selectable->setIsSelected(false);
        ISelectable* first = nullptr;
        for (const auto& condition : conditions) {
            ISelectable* patch = condition.first->getBCSelectable(1, condition.second).value(0);
            // Leaves open() but not the test: a condition without a patch in view 1 fails here and
            // the double click is never sent, so the dock keeps its previous state.
            ASSERT_TRUE(patch);
            patch->setIsSelected(true);
            if (!first)
                first = patch;
        }
        // One patch is passed although several may be selected; the dock takes the others from the
        // view's selection. The first condition in the list is thus the one clicked, which lets a
        // test vary the order.
        m_pDock->SlotSelectableDoubleClicked(first);
    }
    void type(const char* name, const QString& text)
    {
        auto* edit = w<QLineEdit>(name);
        edit->setText(text);
        // setText does not emit editingFinished, so the end of the edit is signalled by hand. A
        // validator would not stop the text either, which is how refused input reaches the dock.
        emit edit->editingFinished();
    }
    QString title() const { return m_pDock->findChild<QLabel*>("m_pViewSelectedT")->text(); }
    // The simulation's gas made N2, inert, and O2; the index of O2 (-1 without the species).
    qint64 nitrogenAndOxygen() const
    {
        CSolver& solver = m_pSimulation->getSolver();
        const QStringList& names = getComponentNameList();
        const qint64 o2 = names.indexOf("O2");
        const qint64 n2 = names.indexOf("N2");
        if (o2 < 0 || n2 < 0)
            return -1;
        // Emptied first so that exactly the two species are active and the fractions table has two
        // rows. Both indices are looked up before this, so a missing species leaves the solver as
        // it was.
        solver.clearActiveComponents();
        solver.setComponentActive(n2, true);
        solver.setComponentActive(o2, true);
        solver.setParameter("Yuvo.DominantComponent", n2, qint64(0));
        return o2;
    }
    qint64 undo() const { return m_pSimulation->getUndoCount(); }

    std::unique_ptr<CBCDataDock> m_pDock;
};
} // namespace

TEST_F(CBCDataDockTest, OneConditionShowsItsZoneDimensionAndRange)
{
    CZone* z = zone("wing");
    const qint64 bc = z->createBC(Face_Kmin, DravoBCWall, true);
    z->setBCLimits(bc, IVector3D(2, 3, 1), IVector3D(7, 15, 1));
    open({{z, bc}});
    EXPECT_TRUE(m_pDock->isVisible());
    EXPECT_EQ(title(), QString("Boundary: [Zone wing]"));
    EXPECT_EQ(w<QLabel>("m_pDimensionE")->text(), QString("10 x 20 x 30"));
    EXPECT_EQ(w<QLabel>("m_pMDirectionT")->text(), QString("I [10]"));
    EXPECT_EQ(w<QLabel>("m_pNDirectionT")->text(), QString("J [20]"));
    auto* mStart = w<QSpinBox>("m_pMDirectionStartE");
    auto* mEnd = w<QSpinBox>("m_pMDirectionEndE");
    EXPECT_EQ(mStart->minimum(), 1);
    EXPECT_EQ(mStart->maximum(), 7);
    EXPECT_EQ(mEnd->minimum(), 2);
    EXPECT_EQ(mEnd->maximum(), 10);
    EXPECT_EQ(w<QComboBox>("m_pFaceCB")->currentText(), QString("Kmin"));
    EXPECT_TRUE(w<QGroupBox>("m_pClippingBox")->isEnabled());

    // A range edit stores only the changed component, once.
    mEnd->setValue(9);
    EXPECT_EQ(z->getBCIJKMax(bc), IVector3D(9, 15, 1));
    EXPECT_EQ(w<QSpinBox>("m_pMDirectionStartE")->maximum(), 9);
    const qint64 steps = undo();
    // Setting the value a spin box already has emits no change, so the count stays. The total of 1
    // also shows that creating the condition and setting its limits added no step.
    mEnd->setValue(9);
    EXPECT_EQ(undo(), steps);
    EXPECT_EQ(undo(), 1);
}

TEST_F(CBCDataDockTest, ATypeChangeResetsTheSubTypeInTheSameStep)
{
    CZone* z = zone("wing");
    const qint64 bc = z->createBC(Face_Imin, DravoBCFarfield, true);
    z->setBCSubType(bc, 3);
    open({{z, bc}});
    EXPECT_EQ(w<QComboBox>("m_pSubTypeCB")->currentText(), QString("Extrapolation"));
    EXPECT_TRUE(w<QComboBox>("m_pIsForceCB")->isHidden());
    w<QComboBox>("m_pTypeCB")->setCurrentIndex(DravoBCWall);
    EXPECT_EQ(z->getBCType(bc), DravoBCWall);
    // The default of -5 tells a stored 0 from a missing key: the reset writes the sub-type instead
    // of removing it.
    EXPECT_EQ(z->getParameterInt(QStringLiteral("BC.%1.BCSubType").arg(bc), -5), 0);
    EXPECT_FALSE(w<QComboBox>("m_pIsForceCB")->isHidden());
    EXPECT_EQ(undo(), 1);
    m_pSimulation->undoAction();
    // Fetched again by id, so that the check does not depend on z still being the simulation's
    // object after the undo.
    auto* back = dynamic_cast<CZone*>(m_pSimulation->getItem(z->getId(), -1));
    EXPECT_EQ(back->getBCType(bc), DravoBCFarfield);
    EXPECT_EQ(back->getBCSubType(bc), 3);

    // The undo was made on the simulation directly, so the dock is refreshed by hand before the
    // next edit.
    m_pDock->updateData();
    w<QComboBox>("m_pTypeCB")->setCurrentIndex(DravoBCSymmetry);
    EXPECT_TRUE(w<QComboBox>("m_pSubTypeCB")->isHidden());
    EXPECT_EQ(w<QComboBox>("m_pSubTypeCB")->count(), 1);
    EXPECT_TRUE(w<QComboBox>("m_pWallFunctionCB")->isHidden());
    EXPECT_FALSE(w<QWidget>("m_pFlowConditionPage")->isEnabled());
}

TEST_F(CBCDataDockTest, EmeshSubTypesFollowTheFaceDirection)
{
    CZone* z = zone("wing");
    const qint64 bc = z->createBC(Face_Imin, DravoBCEmesh, true);
    z->setBCSubType(bc, 1);
    open({{z, bc}});
    EXPECT_EQ(comboTexts(w<QComboBox>("m_pSubTypeCB")), QStringList({"Emesh.J", "Emesh.K"}));
    w<QComboBox>("m_pFaceCB")->setCurrentIndex(Face_Imax);
    EXPECT_EQ(z->getBCSubType(bc), 1);
    EXPECT_EQ(w<QLabel>("m_pMDirectionT")->text(), QString("J [20]"));
    w<QComboBox>("m_pFaceCB")->setCurrentIndex(Face_Jmax);
    EXPECT_EQ(comboTexts(w<QComboBox>("m_pSubTypeCB")), QStringList({"Emesh.K", "Emesh.I"}));
    EXPECT_EQ(z->getBCSubType(bc), 0);
    EXPECT_EQ(w<QLabel>("m_pMDirectionT")->text(), QString("K [30]"));
}

TEST_F(CBCDataDockTest, FlowValuesMergeAndStoreOnEveryConditionAndLinkedCopy)
{
    CZone* a = zone("a");
    CZone* b = zone("b", IVector3D(4, 4, 4), "other.x");
    CZone* c = zone("c");
    a->setIsLinked(true);
    c->setIsLinked(true);
    const qint64 first = a->createBC(Face_Imin, DravoBCWall, true);
    // The id is not kept: the loop below uses a's id for c too, which works because each condition
    // is the first of its zone. Zone c has the dimension and file of a and is linked as well, but
    // is never selected; b differs in both and is not linked.
    c->createBC(Face_Imin, DravoBCWall, true);
    const qint64 second = b->createBC(Face_Kmax, DravoBCWall, true);
    a->setBCParameter(first, "Vx", 5.0);
    b->setBCParameter(second, "Vx", 7.0);
    open({{a, first}, {b, second}});
    EXPECT_EQ(title(), QString("Boundary: <a href='show'>Multiple Selection</a>"));
    EXPECT_EQ(w<QLineEdit>("m_pUE")->text(), QString("-Multiple-"));
    EXPECT_FALSE(w<QComboBox>("m_pFaceCB")->isEnabled());
    EXPECT_FALSE(w<QSpinBox>("m_pPriorityE")->isEnabled());
    EXPECT_FALSE(w<QGroupBox>("m_pClippingBox")->isEnabled());
    // One edit replaces the differing 5 and 7 and also reaches the linked copy c, all in one undo
    // step.
    type("m_pUE", "6");
    EXPECT_EQ(undo(), 1);
    for (const auto& condition : {qMakePair(a, first), qMakePair(b, second), qMakePair(c, first)})
        EXPECT_EQ(condition.first->getBCParameter(condition.second, "Vx"), 6.0);
    // None of these makes a step: 6 is the value already stored, "abc" and "nan" are not usable
    // numbers, and the last is the dock's own text for differing values.
    for (const char* text : {"6", "abc", "nan", "-Multiple-"})
        type("m_pUE", text);
    EXPECT_EQ(undo(), 1);
    type("m_pUE", "");
    // An empty field removes the key instead of storing a number.
    EXPECT_FALSE(stored(b, QStringLiteral("BC.%1.Parameter.Vx").arg(second)));

    // The link lists one zone per condition.
    TestPrompt().answer(int(PromptButton::Ok));
    m_pDock->on_m_pViewSelectedT_clicked();
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Selected Items"));
    // The linked copy c is not listed, although it received the edit, because it was not selected.
    EXPECT_EQ(TestPrompt().lastCall().text, QString("Selected Boundary Conditions:\na\nb"));
}

TEST_F(CBCDataDockTest, WallSettingsStoreTheirValuesWithTheirDefaults)
{
    // Without a simulation.
    EXPECT_EQ(m_pDock->getIsForce(), -1);
    EXPECT_EQ(m_pDock->getIsDistance(), 0);
    EXPECT_EQ(m_pDock->getBCType(), 10);
    EXPECT_EQ(m_pDock->getBCParameter("Vx"), 999999.0);
    CZone* z = zone("wing");
    const qint64 bc = z->createBC(Face_Imin, DravoBCWall, true);
    open({{z, bc}});
    auto* wall = w<QComboBox>("m_pWallFunctionCB");
    EXPECT_EQ(comboTexts(wall), QStringList({"Default", "Automatic", "Nichols", "None"}));
    wall->setCurrentIndex(3);
    // The stored number is not the combo index: entry 3, "None", is stored as 0, while entry 0,
    // "Default", removes the key.
    EXPECT_EQ(z->getParameterInt(QStringLiteral("BC.%1.WallFunc").arg(bc), -5), 0);
    wall->setCurrentIndex(0);
    EXPECT_FALSE(stored(z, QStringLiteral("BC.%1.WallFunc").arg(bc)));
    w<QComboBox>("m_pIsForceCB")->setCurrentIndex(0);
    EXPECT_FALSE(z->getBCIsForce(bc));
    w<QComboBox>("m_pIsDistanceCB")->setCurrentIndex(1);
    EXPECT_EQ(z->getBCIsDistance(bc), 1);
    w<QRadioButton>("m_pFRB")->click();
    EXPECT_EQ(z->getBCParameter(bc, "UseFlux"), 1.0);
    EXPECT_FALSE(w<QLineEdit>("m_pTE")->isEnabled());
    EXPECT_TRUE(w<QLineEdit>("m_pFE")->isEnabled());
}

TEST_F(CBCDataDockTest, FractionCellsTakeOnlyPercentagesAboveZero)
{
    CSolver& solver = m_pSimulation->getSolver();
    const qint64 o2 = nitrogenAndOxygen();
    ASSERT_GE(o2, 0);
    CZone* a = zone("a");
    CZone* c = zone("c");
    a->setIsLinked(true);
    c->setIsLinked(true);
    const qint64 bc = a->createBC(Face_Imin, DravoBCWall, true);
    c->createBC(Face_Imin, DravoBCWall, true);
    a->setBCUseComponents(bc, true);
    c->setBCUseComponents(bc, true);
    open({{a, bc}});
    auto* table = w<QTableWidget>("m_pComponentsTable");
    ASSERT_EQ(table->rowCount(), 2);
    // The row order is not assumed; the inert species is found by its name.
    const int dominant = table->item(0, 0)->text() == "N2" ? 0 : 1;
    const int other = 1 - dominant;
    EXPECT_EQ(table->item(dominant, 1)->text(), QString("Inert"));
    EXPECT_EQ(table->item(dominant, 0)->background().color(), QColor(Qt::lightGray));
    EXPECT_EQ(table->item(other, 1)->text(), QString("22"));
    // Each refused text puts the 22 back in the cell and makes no undo step. Zero is out, but 0.5
    // below is accepted, and 100 is still allowed while 150 is not.
    for (const char* text : {"0", "-5", "150", "", "abc", "nan"}) {
        table->item(other, 1)->setText(text);
        EXPECT_EQ(table->item(other, 1)->text(), QString("22")) << text;
    }
    EXPECT_EQ(undo(), 0);
    table->item(other, 1)->setText("0.5");
    EXPECT_EQ(a->getBCComponentData(bc, o2), 0.5);
    EXPECT_EQ(c->getBCComponentData(bc, o2), 0.5);
    table->item(other, 1)->setText("100");
    EXPECT_EQ(a->getBCComponentData(bc, o2), 100.0);

    TestPrompt().answer(int(PromptButton::Yes));
    m_pDock->on_m_pResetComponentsB_clicked();
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Reset Fractions"));
    EXPECT_EQ(a->getBCComponentData(bc, o2), solver.getYuvoComponentFraction(o2));
    EXPECT_EQ(table->item(other, 1)->text(), QString::number(solver.getYuvoComponentFraction(o2), 'g', 10));
}

TEST_F(CBCDataDockTest, AFractionNotSetShowsTheFreeStreams)
{
    CSolver& solver = m_pSimulation->getSolver();
    const qint64 o2 = nitrogenAndOxygen();
    ASSERT_GE(o2, 0);
    // Set to 21, unlike the 22 seen in the test above, so the text shown has to follow the
    // solver's value.
    solver.setYuvoComponentFraction(o2, 21.0);
    CZone* z = zone("wing");
    const qint64 first = z->createBC(Face_Imin, DravoBCWall, true);
    const qint64 second = z->createBC(Face_Imax, DravoBCWall, true);
    z->setBCUseComponents(first, true);
    z->setBCUseComponents(second, true);
    const auto shown = [&] {
        auto* table = w<QTableWidget>("m_pComponentsTable");
        return table->item(table->item(0, 0)->text() == "O2" ? 0 : 1, 1)->text();
    };
    // The first not set, the second typed: in either order the same as the free stream, or not.
    const struct
    {
        double typed;
        const char* text;
    } cases[] = {{21.0, "21"}, {30.0, "-Multiple-"}};
    // An unset fraction takes part in the merge with the free stream's 21: next to a typed 21 both
    // agree and "21" is shown, next to 30 they differ. Both orders are opened because the merge
    // must not depend on which patch was clicked.
    for (const auto& c : cases) {
        z->setBCComponentData(second, o2, c.typed);
        open({{z, first}, {z, second}});
        EXPECT_EQ(shown(), c.text) << c.typed;
        open({{z, second}, {z, first}});
        EXPECT_EQ(shown(), c.text) << c.typed;
    }
    open({{z, first}});
    EXPECT_EQ(shown(), "21");
}

TEST_F(CBCDataDockTest, TheSwitchShowsTheChimeraRowsOfTheSolversFeatures)
{
    m_pSimulation->getSolver().setParameter("Chimera.AutoLogi", true, false);
    CZone* z = zone("wing");
    CZone* donor = zone("donor");
    const qint64 bc = z->createBC(Face_Imin, DravoBCWall, true);
    open({{z, bc}});
    EXPECT_TRUE(w<QPushButton>("m_pLogiZoneB")->isHidden());
    w<QPushButton>("m_pAdvanceBCCB")->click();
    // The switch is kept in the simulation, not in a condition, and turning it makes no undo step.
    // With just the one feature set above, its rows appear while the angle tolerance stays hidden.
    EXPECT_TRUE(m_pSimulation->getAdvanceButton(4));
    EXPECT_EQ(w<QLabel>("m_pAdvanceBCLabel")->text(), QString("On"));
    EXPECT_FALSE(w<QPushButton>("m_pLogiZoneB")->isHidden());
    EXPECT_FALSE(w<QComboBox>("m_pSurfacePriorityCB")->isHidden());
    EXPECT_TRUE(w<QLineEdit>("m_pSurfaceAngleTolE")->isHidden());
    EXPECT_EQ(undo(), 0);

    QStringList offered;
    // Row 0 is "None", so row 2 is the donor, the second zone created. Its id is stored as a
    // double like other condition parameters; choosing "None" stores -1.
    TestPrompt().answerDialog(chooseListRow(2, &offered));
    m_pDock->on_m_pLogiZoneB_clicked();
    EXPECT_EQ(offered, QStringList({"None", "wing", "donor"}));
    EXPECT_EQ(z->getBCParameter(bc, "LogiInterpZone"), double(donor->getId()));
    EXPECT_EQ(w<QPushButton>("m_pLogiZoneB")->text(), QString("donor"));
    TestPrompt().answerDialog(chooseListRow(0));
    m_pDock->on_m_pLogiZoneB_clicked();
    EXPECT_EQ(z->getBCParameter(bc, "LogiInterpZone"), -1.0);
    EXPECT_EQ(w<QPushButton>("m_pLogiZoneB")->text(), QString("None"));
}

TEST_F(CBCDataDockTest, MixedListsAreIgnoredAndDeletedConditionsLeaveTheSelection)
{
    CZone* z = zone("wing");
    const qint64 first = z->createBC(Face_Imin, DravoBCWall, true);
    const qint64 second = z->createBC(Face_Imax, DravoBCWall, true);
    open({{z, first}, {z, second}});
    // A list holding a patch together with a zone's main selectable is ignored whole, so both
    // conditions stay selected.
    m_pDock->SlotSelectableDoubleClicked(QVector<ISelectable*>{z->getBCSelectable(1, first).first(),
                                                               z->getMainSelectable(1)});
    EXPECT_EQ(m_pDock->getSelection().size(), 2);
    // The deletion reaches the dock through the signal connected in SetUp. With one condition left
    // the title names its zone again; with none left the editors are disabled.
    z->deleteBC(first);
    EXPECT_EQ(m_pDock->getSelection().size(), 1);
    EXPECT_EQ(title(), QString("Boundary: [Zone wing]"));
    z->deleteBC(second);
    EXPECT_EQ(title(), QString("Boundary: Not Selected"));
    EXPECT_FALSE(w<QComboBox>("m_pTypeCB")->isEnabled());
}

TEST_F(CBCDataDockTest, AnAnalysedRunShowsItsConditionsReadOnly)
{
    CZone* z = zone("wing");
    const qint64 bc = z->createBC(Face_Imin, DravoBCWall, true);
    // Set before opening, so the dock fills itself in this mode: the dimension stays readable, the
    // editors are disabled and the priority is hidden.
    m_pSimulation->setOpenSimulation(OpenSimulationAnalyze);
    open({{z, bc}});
    EXPECT_TRUE(w<QLabel>("m_pDimensionE")->isEnabled());
    EXPECT_FALSE(w<QComboBox>("m_pTypeCB")->isEnabled());
    EXPECT_FALSE(w<QComboBox>("m_pFaceCB")->isEnabled());
    EXPECT_TRUE(w<QSpinBox>("m_pPriorityE")->isHidden());
    EXPECT_FALSE(w<QWidget>("m_pFlowConditionPage")->isEnabled());
}
