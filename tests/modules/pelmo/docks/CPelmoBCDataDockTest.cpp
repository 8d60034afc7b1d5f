// The Pelmo boundary-condition dock in the real main window: opening on the
// selected conditions (a double-click, Modify, Return), merged values, edits
// written to every selected condition in one undo step, the window's Undo,
// deletions and the title.

#include "modules/pelmo/CPelmoWindowFixture.h"

#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "modules/pelmo/docks/CPelmoBCDataDock.h"
#include "modules/pelmo/solver/PelmoTables.h"
#include "ui/panel/CItemPanel.h"
#include "ui/widgets/CLineEdit.h"
#include "ui/widgets/CTreeWidget.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolBox>

#include <functional>

namespace
{
// Runs the dock inside a real window, so selection, undo and deletion reach it by the same signals
// as in use. Tests change the block directly to set a scene and go through the form's widgets for
// the edits they check.
class CPelmoBCDataDockTest : public CPelmoWindowFixture
{
protected:
    void SetUp() override
    {
        // The window has to be open before a view id, a block with selectables in that view, or
        // the dock can be had. A failed ASSERT here makes gtest skip the test body, so the tests
        // use these pointers without checking them.
        CPelmoWindowFixture::SetUp();
        ASSERT_TRUE(openWindow());
        m_nViewId = m_pWindow->getActiveViewId();
        m_pBlock = addBlock();
        ASSERT_TRUE(m_pBlock);
        ASSERT_EQ(m_pBlock->getBCCount(), 2);
        // The ids are kept instead of positions, because deleting a condition shifts the positions
        // of those after it.
        m_nWall = m_pBlock->getBCIdAt(0);
        m_nFar = m_pBlock->getBCIdAt(1);
        m_pDock = dock();
        ASSERT_TRUE(m_pDock);
    }

    // Takes the first dock of the right class from the window's list, or null if there is none.
    // The window keeps ownership.
    CPelmoBCDataDock* dock() const
    {
        for (CDockWidget* candidate : m_pWindow->getDockList())
            if (auto* found = qobject_cast<CPelmoBCDataDock*>(candidate))
                return found;
        return nullptr;
    }
    // The selectable of a condition in the test's view. It gives null when the block has none for
    // that id, since value(0) of an empty list is null.
    ISelectable* selectable(qint64 bcId) const { return m_pBlock->getBCSelectable(m_nViewId, bcId).value(0); }
    // Opens the dock on the conditions, in this order, as a double-click on a selection does.
    void open(const QVector<qint64>& bcIds)
    {
        QVector<ISelectable*> list;
        for (qint64 id : bcIds)
            list.append(selectable(id));
        m_pDock->SlotSelectableDoubleClicked(list);
    }
    // A missing widget is reported with its object name, since a null pointer alone would not say
    // which field was renamed.
    template <class Widget> Widget* child(const char* name) const
    {
        auto* widget = m_pDock->findChild<Widget*>(name);
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    QComboBox* combo(const char* name) const { return child<QComboBox>(name); }
    QLineEdit* edit(const char* name) const { return child<QLineEdit>(name); }
    QString title() const { return child<QLabel>("m_pViewSelectedT")->text(); }
    // Types a text into a field and leaves it, as the user does.
    void type(const char* name, const QString& text)
    {
        QLineEdit* field = edit(name);
        field->setText(text);
        emit field->editingFinished();
    }
    // The block stores condition values under the id: for id 4 and "Parameter.Pressure" the key is
    // "BC.4.Parameter.Pressure".
    QString key(qint64 bcId, const QString& rest) const { return QString("BC.%1.%2").arg(bcId).arg(rest); }
    // Whether the block stores the real key (a missing key reads as the default given).
    bool hasKey(qint64 bcId, const QString& rest) const
    {
        // The default is a number no test stores, so reading it back means that the key is absent.
        // This tells a removed key from one that holds a "not set" value.
        return m_pBlock->getParameterDouble(key(bcId, rest), -12345.0) != -12345.0;
    }

    qint64 m_nViewId = -1;
    CUnsBlock* m_pBlock = nullptr;
    // The names describe the conditions as the block is made. Several tests give m_nFar the wall
    // type or m_nWall the far-field type, so the type has to be read from the block.
    qint64 m_nWall = -1;
    qint64 m_nFar = -1;
    CPelmoBCDataDock* m_pDock = nullptr;
};
} // namespace

TEST_F(CPelmoBCDataDockTest, BothWallsOpenedFromTheItemsPanelOrByModifyAreEditedAndTheWindowUndoRestoresThem)
{
    // Both conditions become walls with the same sub-type and mass flow, so the form shows plain
    // values instead of blanks or "-Multiple-".
    m_pBlock->setBCType(m_nFar, 0);
    m_pBlock->setBCSubType(m_nFar, 1);
    m_pBlock->setBCParameter(m_nWall, "MassFlowRate", 3.5);
    m_pBlock->setBCParameter(m_nFar, "MassFlowRate", 3.5);
    selectable(m_nWall)->setIsSelected(true);
    selectable(m_nFar)->setIsSelected(true);
    // The panel gets the new state and pending events run before its rows are searched.
    m_pWindow->SlotActiveSimulationChanged();
    QCoreApplication::processEvents();

    auto* panel = qobject_cast<CItemPanel*>(SimulationManager()->getItemPanel(m_nViewId, m_nSimulationId));
    ASSERT_TRUE(panel);
    auto* tree = panel->findChild<CTreeWidget*>("m_pCategoryTreeList");
    ASSERT_TRUE(tree);
    const QList<QTreeWidgetItem*> rows = tree->findItems("WALL", Qt::MatchExactly | Qt::MatchRecursive, 0);
    ASSERT_EQ(rows.size(), 1);
    QAction* modify = nullptr;
    for (QAction* action : ModuleManager()->getModule(m_pSimulation->getModuleType())->getActionList())
        if (action->text() == "Modify")
            modify = action;
    ASSERT_TRUE(modify);
    // Three ways to open the dock, each run through the same checks. The lambdas return nothing,
    // as ASSERT_TRUE needs; a failure inside one leaves just the lambda, and the visibility check
    // after the call then stops the test.
    const struct
    {
        const char* name;
        std::function<void()> open;
    } paths[] = {
        {"a double-click in the items panel", [&] { emit tree->itemDoubleClicked(rows.first(), 0); }},
        {"the module's Modify", [&] {
             ASSERT_TRUE(modify->isEnabled());
             modify->trigger();
         }},
        {"Return in the items panel", [&] { QTest::keyClick(tree, Qt::Key_Return); }},
    };
    for (const auto& path : paths) {
        SCOPED_TRACE(path.name);
        // Hidden at the start of each round, so that being visible afterwards proves that this
        // path opened it.
        m_pDock->hideDock();
        path.open();
        ASSERT_TRUE(m_pDock->isVisible());
        EXPECT_EQ(title(), "Boundary: <a href='show'>Multiple Selection</a>");
        ASSERT_EQ(m_pDock->getSelection().size(), 2);
        EXPECT_EQ(combo("m_pTypeCB")->currentText(), "Wall");
        EXPECT_EQ(combo("m_pSubTypeCB")->currentText(), "Default");
        EXPECT_EQ(edit("m_pMassFlowRateE")->text(), "3.5");

        const qint64 undoBefore = m_pSimulation->getUndoCount();
        // Picking by text keeps the test free of the position in the list. The number stored for
        // "Impermeable" is 2, and the default of 1 in the reads below would expose a key that was
        // not written.
        combo("m_pSubTypeCB")->setCurrentIndex(combo("m_pSubTypeCB")->findText("Impermeable"));
        EXPECT_EQ(m_pBlock->getParameterInt(key(m_nWall, "BCSubType"), 1), 2);
        EXPECT_EQ(m_pBlock->getParameterInt(key(m_nFar, "BCSubType"), 1), 2);
        // A new sub-type drops the stored mass flow of both walls. Those removals and the two
        // sub-type writes count as a single undo step.
        EXPECT_FALSE(hasKey(m_nWall, "Parameter.MassFlowRate"));
        EXPECT_FALSE(hasKey(m_nFar, "Parameter.MassFlowRate"));
        EXPECT_EQ(m_pSimulation->getUndoCount(), undoBefore + 1);

        QAction* undo = findAction(m_pWindow->getActionList(), "Undo");
        ASSERT_TRUE(undo);
        // Undo brings back sub-type 1 and mass flow 3.5, which is also the state the next round
        // starts from.
        undo->trigger();
        EXPECT_EQ(m_pBlock->getBCSubType(m_nWall), 1);
        EXPECT_EQ(m_pBlock->getBCSubType(m_nFar), 1);
        EXPECT_EQ(m_pBlock->getBCParameter(m_nFar, "MassFlowRate"), 3.5);
        // The dock refilled itself after the undo; the test does not call updateData.
        EXPECT_EQ(combo("m_pSubTypeCB")->currentText(), "Default");
        EXPECT_EQ(edit("m_pMassFlowRateE")->text(), "3.5");
    }
}

TEST_F(CPelmoBCDataDockTest, FormCarriesItsNamesAndFieldKinds)
{
    EXPECT_EQ(m_pDock->objectName(), "CPelmoBCDataDock");
    EXPECT_TRUE(m_pDock->windowTitle().isEmpty());
    // Nothing has been opened yet, so this is the form in its empty state.
    EXPECT_EQ(title(), "Boundary: Not Selected");
    auto* toolBox = child<QToolBox>("m_pToolBox");
    ASSERT_EQ(toolBox->count(), 2);
    EXPECT_EQ(toolBox->itemText(0), "Description");
    EXPECT_EQ(toolBox->itemText(1), "Flow Condition");
    EXPECT_EQ(toolBox->widget(1)->objectName(), "m_pFlowConditionPage");
    QStringList types;
    for (int k = 0; k < combo("m_pTypeCB")->count(); ++k)
        types << combo("m_pTypeCB")->itemText(k);
    // The order is part of the contract: for these entries the index is the stored type, so index
    // 1 writes type 1 and index 2 writes type 2.
    EXPECT_EQ(types, QStringList({"Wall", "Farfield", "Symmetry", "2D"}));
    for (const char* name : {"m_pMachE", "m_pVelocityE", "m_pAlphaE", "m_pBetaE", "m_pUE", "m_pVE", "m_pWE",
                             "m_pPressureE", "m_pTemperatureE", "m_pTurbIntensityE"}) {
        auto* field = child<CLineEdit>(name);
        ASSERT_TRUE(field);
        EXPECT_EQ(field->getValidator(), Validator_Double) << name;
        EXPECT_EQ(field->placeholderText(), "Not Set") << name;
        EXPECT_TRUE(field->isClearButtonEnabled()) << name;
    }
    // The mass flow is a real field too, so a text it cannot take is marked.
    auto* massFlow = child<CLineEdit>("m_pMassFlowRateE");
    ASSERT_TRUE(massFlow);
    EXPECT_EQ(massFlow->getValidator(), Validator_Double);
    EXPECT_EQ(massFlow->placeholderText(), "Not Set");
    // Without a selection there is no sub-type that would take a mass flow, so the field is
    // disabled.
    EXPECT_FALSE(massFlow->isEnabled());
}

TEST_F(CPelmoBCDataDockTest, MergedValuesOfTwoConditions)
{
    // The value that counts as "not set". Two of them show an empty field, while one beside a real
    // 300 counts as a difference and shows "-Multiple-".
    const double notSet = 999999;
    struct SCase
    {
        double wall;
        double far;
        const char* shown;
    };
    // Values show with six significant digits: 101325 has exactly six and stays as it is, 1234567
    // has seven and becomes 1.23457e+06.
    const SCase cases[] = {{300, 300, "300"},       {300, 301, "-Multiple-"},         {notSet, 300, "-Multiple-"},
                           {notSet, notSet, ""},    {101325, 101325, "101325"},       {1234567, 1234567, "1.23457e+06"}};
    for (const SCase& c : cases) {
        m_pBlock->setBCParameter(m_nWall, "Pressure", c.wall);
        m_pBlock->setBCParameter(m_nFar, "Pressure", c.far);
        open({m_nWall, m_nFar});
        m_pDock->updateData();
        EXPECT_EQ(edit("m_pPressureE")->text(), c.shown) << c.wall << " " << c.far;
    }
    EXPECT_EQ(edit("m_pPressureE")->placeholderText(), "Not Set");
    // The far condition still holds 1234567 from the last case, so the two differ. The field then
    // shows "-Multiple-", which is no number and fails the double validator.
    m_pBlock->setBCParameter(m_nWall, "Pressure", 1);
    m_pDock->updateData();
    EXPECT_FALSE(static_cast<CLineEdit*>(edit("m_pPressureE"))->isValid());

    // Sub-types: 0 then 5 gives 5, 5 then 0 gives 0.
    m_pBlock->setBCSubType(m_nWall, 0);
    m_pBlock->setBCSubType(m_nFar, 5);
    // The selection still runs from m_nWall to m_nFar, so 5 comes last. The value is read from the
    // block at the call, without a refill.
    EXPECT_EQ(m_pDock->getBCSubType(), 5);
    open({m_nFar, m_nWall});
    EXPECT_EQ(m_pDock->getBCSubType(), 0);

    // Wall and far field: blank type, no sub-type or distance row, flow page enabled.
    m_pBlock->setBCType(m_nFar, 1);
    m_pDock->updateData();
    EXPECT_EQ(combo("m_pTypeCB")->currentIndex(), -1);
    EXPECT_TRUE(combo("m_pSubTypeCB")->isHidden());
    EXPECT_TRUE(combo("m_pIsDistanceCB")->isHidden());
    EXPECT_TRUE(child<QWidget>("m_pFlowConditionPage")->isEnabled());

    // Two walls of sub-types 1 and 2: "Wall", a blank sub-type and the distance row.
    m_pBlock->setBCType(m_nFar, 0);
    m_pBlock->setBCSubType(m_nWall, 1);
    m_pBlock->setBCSubType(m_nFar, 2);
    m_pDock->updateData();
    EXPECT_EQ(combo("m_pTypeCB")->currentText(), "Wall");
    // Both are walls, so the row stays, but 1 and 2 have no common entry and the box is blank. A
    // hidden row and a blank box mean different things here.
    EXPECT_EQ(combo("m_pSubTypeCB")->currentIndex(), -1);
    EXPECT_FALSE(combo("m_pSubTypeCB")->isHidden());
    EXPECT_FALSE(combo("m_pIsDistanceCB")->isHidden());
    EXPECT_EQ(combo("m_pIsDistanceCB")->currentText(), "Default");
    // One wall now has the flag and the other does not, so the box goes blank just as the sub-type
    // did.
    m_pBlock->setBCIsDistance(m_nFar, 1);
    m_pDock->updateData();
    EXPECT_EQ(combo("m_pIsDistanceCB")->currentIndex(), -1);
}

TEST_F(CPelmoBCDataDockTest, TypedValuesReachEverySelectedConditionInOneStep)
{
    m_pBlock->setBCParameter(m_nWall, "Pressure", 300);
    m_pBlock->setBCParameter(m_nFar, "Pressure", 301);
    open({m_nWall, m_nFar});
    ASSERT_EQ(edit("m_pPressureE")->text(), "-Multiple-");

    // The count is taken after the direct changes above, so the difference comes from the form
    // alone.
    const qint64 undoBefore = m_pSimulation->getUndoCount();
    type("m_pPressureE", "500");
    EXPECT_EQ(m_pBlock->getBCParameter(m_nWall, "Pressure"), 500);
    EXPECT_EQ(m_pBlock->getBCParameter(m_nFar, "Pressure"), 500);
    EXPECT_EQ(m_pSimulation->getUndoCount(), undoBefore + 1);

    // Words, infinities and several numbers are not written; the field keeps its text.
    for (const char* text : {"abc", "inf", "nan", "1e999", "1 2", "-Multiple-"}) {
        type("m_pPressureE", text);
        EXPECT_EQ(m_pBlock->getBCParameter(m_nWall, "Pressure"), 500) << text;
        EXPECT_EQ(edit("m_pPressureE")->text(), text);
    }
    // Checked after the loop: six refused texts together added no undo step.
    EXPECT_EQ(m_pSimulation->getUndoCount(), undoBefore + 1);

    // The same value again is no step; an emptied field removes the keys.
    type("m_pPressureE", "500");
    EXPECT_EQ(m_pSimulation->getUndoCount(), undoBefore + 1);
    // An empty text takes the keys away instead of storing a zero, and this is the second step of
    // the test.
    type("m_pPressureE", "");
    EXPECT_FALSE(hasKey(m_nWall, "Parameter.Pressure"));
    EXPECT_FALSE(hasKey(m_nFar, "Parameter.Pressure"));
    EXPECT_EQ(m_pSimulation->getUndoCount(), undoBefore + 2);

    // Each field writes its own parameter name.
    const QList<QPair<const char*, const char*>> fields = {
        {"m_pTemperatureE", "Temperature"}, {"m_pTurbIntensityE", "TurbIntensity"}, {"m_pMachE", "Mach"},
        {"m_pVelocityE", "Velocity"},       {"m_pAlphaE", "Alpha"},                 {"m_pBetaE", "Beta"},
        {"m_pUE", "Vx"},                    {"m_pVE", "Vy"},                        {"m_pWE", "Vz"},
        {"m_pMassFlowRateE", "MassFlowRate"}};
    for (const auto& field : fields) {
        // 7.25 has an exact binary form, so the equality below is no rounding risk. Reading from
        // m_nFar, the second in the selection, shows that the write goes past the first.
        type(field.first, "7.25");
        EXPECT_EQ(m_pBlock->getBCParameter(m_nFar, field.second), 7.25) << field.first;
    }
}

TEST_F(CPelmoBCDataDockTest, TypeChangesWriteTypeAndFirstSubTypeInOneStep)
{
    m_pBlock->setBCSubType(m_nWall, 3);
    m_pBlock->setBCParameter(m_nWall, "MassFlowRate", 2);
    open({m_nWall});
    ASSERT_EQ(combo("m_pSubTypeCB")->currentText(), "No Slip (Fully Resolved)");

    qint64 undoBefore = m_pSimulation->getUndoCount();
    // Index 1 is "Farfield". Type 1, sub-type 1 in place of 3 and the removal of the mass flow
    // share one undo step, so a single Undo cannot leave a sub-type behind that belongs to another
    // type.
    combo("m_pTypeCB")->setCurrentIndex(1);
    EXPECT_EQ(m_pBlock->getBCType(m_nWall), 1);
    EXPECT_EQ(m_pBlock->getBCSubType(m_nWall), 1);
    EXPECT_FALSE(hasKey(m_nWall, "Parameter.MassFlowRate"));
    EXPECT_EQ(m_pSimulation->getUndoCount(), undoBefore + 1);
    EXPECT_TRUE(combo("m_pIsDistanceCB")->isHidden());
    EXPECT_TRUE(child<QWidget>("m_pFlowConditionPage")->isEnabled());
    EXPECT_EQ(combo("m_pSubTypeCB")->count(), 13);

    m_pBlock->setBCType(m_nWall, 0);
    m_pBlock->setBCSubType(m_nWall, 3);
    // The block was set back behind the form, so the dock is refilled first. The count is read
    // anew as well, so that these direct changes are not taken for the form's step.
    m_pDock->updateData();
    undoBefore = m_pSimulation->getUndoCount();
    combo("m_pTypeCB")->setCurrentIndex(2);
    EXPECT_EQ(m_pBlock->getBCType(m_nWall), 2);
    // Symmetry offers no sub-types, so choosing it leaves the stored 3 as it was and hides the
    // row.
    EXPECT_EQ(m_pBlock->getBCSubType(m_nWall), 3);
    EXPECT_EQ(m_pSimulation->getUndoCount(), undoBefore + 1);
    EXPECT_TRUE(combo("m_pSubTypeCB")->isHidden());
    EXPECT_TRUE(combo("m_pIsDistanceCB")->isHidden());
    EXPECT_FALSE(child<QWidget>("m_pFlowConditionPage")->isEnabled());

    // A wall and a far field: "Wall" writes type 0 to both and sub-type 1 where it differs.
    m_pBlock->setBCType(m_nWall, 0);
    m_pBlock->setBCType(m_nFar, 1);
    m_pBlock->setBCSubType(m_nFar, 12);
    open({m_nWall, m_nFar});
    // The mixed selection leaves the index at -1. That makes choosing 0 a change; QComboBox emits
    // no currentIndexChanged when the index stays the same.
    ASSERT_EQ(combo("m_pTypeCB")->currentIndex(), -1);
    undoBefore = m_pSimulation->getUndoCount();
    combo("m_pTypeCB")->setCurrentIndex(0);
    EXPECT_EQ(m_pBlock->getBCType(m_nWall), 0);
    EXPECT_EQ(m_pBlock->getBCType(m_nFar), 0);
    EXPECT_EQ(m_pBlock->getBCSubType(m_nWall), 1);
    EXPECT_EQ(m_pBlock->getBCSubType(m_nFar), 1);
    EXPECT_EQ(m_pSimulation->getUndoCount(), undoBefore + 1);

    // Filling the dock writes nothing, even where the shown boxes change.
    m_pBlock->setBCSubType(m_nFar, 2);
    m_pBlock->setBCParameter(m_nFar, "FlowConditionEntry", 1);
    // Setting a combo box from code emits the same signal as a user's choice, so a fill could
    // write back what it shows. The saved bytes are compared beside the undo count, to catch a
    // write that makes no step.
    const QByteArray before = m_pBlock->saveToByteArray();
    undoBefore = m_pSimulation->getUndoCount();
    m_pDock->updateData();
    m_pDock->SlotRefreshAll();
    EXPECT_EQ(m_pSimulation->getUndoCount(), undoBefore);
    EXPECT_EQ(m_pBlock->saveToByteArray(), before);
}

TEST_F(CPelmoBCDataDockTest, SubTypeDecidesTheMassFlowAndAngleFields)
{
    m_pBlock->setBCType(m_nWall, 1);
    m_pBlock->setBCSubType(m_nWall, 12);
    m_pBlock->setBCParameter(m_nWall, "MassFlowRate", 4.5);
    open({m_nWall});
    // A stored mass flow of an outlet shows and can be edited.
    EXPECT_EQ(edit("m_pMassFlowRateE")->text(), "4.5");
    EXPECT_TRUE(edit("m_pMassFlowRateE")->isEnabled());
    EXPECT_TRUE(edit("m_pMachE")->isEnabled());

    // The stored sub-type is not the index: the far-field list has 13 entries, yet this one stores
    // 16. Going through findText avoids mixing up the two.
    combo("m_pSubTypeCB")->setCurrentIndex(combo("m_pSubTypeCB")->findText("Stagnation-Inlet"));
    EXPECT_EQ(m_pBlock->getBCSubType(m_nWall), 16);
    // This sub-type takes no mass flow, so the stored 4.5 goes and the field is emptied and
    // disabled.
    EXPECT_FALSE(hasKey(m_nWall, "Parameter.MassFlowRate"));
    EXPECT_TRUE(edit("m_pMassFlowRateE")->text().isEmpty());
    EXPECT_FALSE(edit("m_pMassFlowRateE")->isEnabled());
    for (const char* name : {"m_pMachE", "m_pAlphaE", "m_pBetaE"})
        EXPECT_FALSE(edit(name)->isEnabled()) << name;

    // Another condition's fill follows its own sub-type.
    m_pBlock->setBCType(m_nFar, 1);
    m_pBlock->setBCSubType(m_nFar, 12);
    open({m_nFar});
    EXPECT_TRUE(edit("m_pMassFlowRateE")->isEnabled());
    EXPECT_TRUE(edit("m_pMachE")->isEnabled());
}

TEST_F(CPelmoBCDataDockTest, FlowEntryChoosesTheShownFields)
{
    open({m_nWall, m_nFar});
    // Gives the names of the fields that are not hidden, in the order of this list, so the result
    // compares directly with the expected names.
    const auto shown = [this] {
        QStringList names;
        for (const char* name : {"m_pMachE", "m_pVelocityE", "m_pAlphaE", "m_pBetaE", "m_pUE", "m_pVE", "m_pWE"})
            if (!edit(name)->isHidden())
                names << name;
        return names;
    };
    // No entry is stored yet, and the form falls back to "Mach" with the two angles.
    EXPECT_EQ(combo("m_pFlowEntryCB")->currentText(), "Mach");
    EXPECT_EQ(shown(), QStringList({"m_pMachE", "m_pAlphaE", "m_pBetaE"}));

    const qint64 undoBefore = m_pSimulation->getUndoCount();
    combo("m_pFlowEntryCB")->setCurrentIndex(2);
    // The stored number is one above the index: index 2 is kept as 3.
    EXPECT_EQ(m_pBlock->getBCParameter(m_nWall, "FlowConditionEntry"), 3);
    EXPECT_EQ(m_pBlock->getBCParameter(m_nFar, "FlowConditionEntry"), 3);
    EXPECT_EQ(m_pSimulation->getUndoCount(), undoBefore + 1);
    EXPECT_EQ(shown(), QStringList({"m_pUE", "m_pVE", "m_pWE"}));
    combo("m_pFlowEntryCB")->setCurrentIndex(1);
    EXPECT_EQ(shown(), QStringList({"m_pVelocityE", "m_pAlphaE", "m_pBetaE"}));

    // The two conditions now disagree on the entry, so the box is blank and none of the seven
    // fields fits both. Pressure does not depend on the entry and stays.
    m_pBlock->setBCParameter(m_nFar, "FlowConditionEntry", 0);
    m_pDock->updateData();
    EXPECT_EQ(combo("m_pFlowEntryCB")->currentIndex(), -1);
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(edit("m_pPressureE")->isHidden());
}

TEST_F(CPelmoBCDataDockTest, ADoubleClickOnAnythingButConditionsDoesNothing)
{
    // The block itself is selected beside the condition, and such a mixed selection must not open
    // the dock. The simulation id of -1 shows that the dock did not take over anything from the
    // click.
    m_pBlock->getMainSelectable(m_nViewId)->setIsSelected(true);
    selectable(m_nWall)->setIsSelected(true);
    selectable(m_nWall)->doubleClicked();
    EXPECT_FALSE(m_pDock->isVisible());
    EXPECT_TRUE(m_pDock->getSelection().isEmpty());
    EXPECT_EQ(m_pDock->getSimulationId(), -1);

    m_pBlock->getMainSelectable(m_nViewId)->setIsSelected(false);
    // The same double-click on the same condition works once the block has left the selection.
    selectable(m_nWall)->doubleClicked();
    EXPECT_TRUE(m_pDock->isVisible());
    EXPECT_EQ(title(), "Boundary: WALL");
}

TEST_F(CPelmoBCDataDockTest, DeletedConditionsLeaveTheSelection)
{
    open({m_nWall, m_nFar});
    ASSERT_TRUE(m_pDock->isVisible());
    // The dock hears of the deletion by itself: the list and the title change without a call to
    // updateData.
    m_pBlock->deleteBC(m_nFar);
    ASSERT_EQ(m_pDock->getSelection().size(), 1);
    EXPECT_EQ(title(), "Boundary: WALL");
    EXPECT_TRUE(combo("m_pTypeCB")->isEnabled());

    // Gives the pressure field a text, so that the empty field checked at the end shows it was
    // cleared.
    m_pBlock->setBCParameter(m_nWall, "Pressure", 8);
    m_pDock->updateData();
    m_pBlock->deleteBC(m_nWall);
    EXPECT_TRUE(m_pDock->getSelection().isEmpty());
    EXPECT_EQ(title(), "Boundary: Not Selected");
    EXPECT_FALSE(combo("m_pTypeCB")->isEnabled());
    EXPECT_FALSE(child<QWidget>("m_pFlowConditionPage")->isEnabled());
    EXPECT_TRUE(edit("m_pPressureE")->text().isEmpty());
}

TEST_F(CPelmoBCDataDockTest, WritesSkipAConditionItsBlockNoLongerHas)
{
    // A dock the selectable manager does not tell about deletions.
    CPelmoBCDataDock lone;
    // The window does not manage this dock, so the test has to set its simulation before the
    // double-click is sent.
    lone.setSimulationId(m_nSimulationId);
    lone.SlotSelectableDoubleClicked(QVector<ISelectable*>{selectable(m_nWall), selectable(m_nFar)});
    ASSERT_EQ(lone.getSelection().size(), 2);
    const qint64 far = m_nFar;
    m_pBlock->deleteBC(far);
    ASSERT_EQ(m_pBlock->getBCIndexOfId(far), -1);

    // The dock still lists the deleted condition. The write has to reach the remaining one, and
    // storing a value under the old id must not bring the deleted one back.
    lone.setBCParameter("Pressure", "500");
    EXPECT_EQ(m_pBlock->getBCParameter(m_nWall, "Pressure"), 500);
    EXPECT_EQ(m_pBlock->getBCIndexOfId(far), -1);
    EXPECT_EQ(m_pBlock->getBCCount(), 1);
}

TEST_F(CPelmoBCDataDockTest, NamesShowAsTextInTheTitleAndTheListing)
{
    m_pBlock->setBCName(m_nWall, "<b>x</b>");
    open({m_nWall});
    // The title label carries a link and so reads its text as rich text. Without the escapes the
    // name would show as a bold x.
    EXPECT_EQ(title(), "Boundary: &lt;b&gt;x&lt;/b&gt;");

    open({m_nWall, m_nFar});
    // Earlier prompts are dropped, so the one call counted below comes from the link.
    TestPrompt().clear();
    emit child<QLabel>("m_pViewSelectedT")->linkActivated("show");
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, "Selected Items");
    // The listing keeps the raw name and follows the order of the selection, one name per line.
    EXPECT_EQ(TestPrompt().lastCall().text, "Selected Boundary Conditions:\n<b>x</b>\nfar");
}

TEST_F(CPelmoBCDataDockTest, EachSimulationKeepsItsSelectionUntilAnotherDockOpens)
{
    open({m_nWall});
    const qint64 first = m_nSimulationId;
    QAction* pelmo = menuAction(topMenu(m_pWindow.get(), "File"), "Pelmo");
    ASSERT_TRUE(pelmo);
    // The menu entry creates a second simulation, which is expected at index 1 of the id list.
    pelmo->trigger();
    const qint64 second = SimulationManager()->getSimulationIdList().value(1, -1);
    ASSERT_NE(second, -1);

    m_pDock->setViewSimulationId(m_nViewId, second);
    EXPECT_EQ(title(), "Boundary: Not Selected");
    // Switching away and back finds the old selection again, so it is kept per simulation.
    m_pDock->setViewSimulationId(m_nViewId, first);
    EXPECT_EQ(title(), "Boundary: WALL");

    // With null no dock is exempt from closing, so this one hides too. Unlike a switch, this also
    // drops the stored selection: coming back to the first simulation shows nothing selected.
    emit m_pDock->SignalCloseExcept(nullptr);
    EXPECT_FALSE(m_pDock->isVisible());
    m_pDock->setViewSimulationId(m_nViewId, first);
    EXPECT_EQ(title(), "Boundary: Not Selected");

    // A simulation of no module makes the dock unavailable: double-clicks are ignored.
    m_pDock->setViewSimulationId(m_nViewId, -1);
    EXPECT_FALSE(m_pDock->getIsAvailable());
    open({m_nWall});
    EXPECT_FALSE(m_pDock->isVisible());
}

TEST_F(CPelmoBCDataDockTest, DistanceFlagIsWrittenToEveryWallAndCloseForgetsTheSelection)
{
    // The distance row is for selections made up of walls, so the second condition has to become
    // one.
    m_pBlock->setBCType(m_nFar, 0);
    open({m_nWall, m_nFar});
    const qint64 undoBefore = m_pSimulation->getUndoCount();
    combo("m_pIsDistanceCB")->setCurrentIndex(1);
    // The default of 2 is no value the test writes, so a missing key would fail here instead of
    // passing as 1.
    EXPECT_EQ(m_pBlock->getParameterInt(key(m_nWall, "IsDistance"), 2), 1);
    EXPECT_EQ(m_pBlock->getParameterInt(key(m_nFar, "IsDistance"), 2), 1);
    EXPECT_EQ(m_pSimulation->getUndoCount(), undoBefore + 1);

    child<QPushButton>("m_pCloseB")->click();
    EXPECT_FALSE(m_pDock->isVisible());
    EXPECT_EQ(m_pDock->getSimulationId(), -1);
    // Closing resets the simulation id to -1; setting the same simulation again must not revive
    // the old selection.
    m_pDock->setViewSimulationId(m_nViewId, m_nSimulationId);
    EXPECT_EQ(title(), "Boundary: Not Selected");
    EXPECT_FALSE(combo("m_pTypeCB")->isEnabled());
}

TEST_F(CPelmoBCDataDockTest, ATypeChosenForSeveralConditionsReachesEachOfThemInOneStep)
{
    // A third condition left out of the selection keeps its type.
    const qint64 other = m_pBlock->createBC("INLET", PelmoBCFarfield, true);
    // What the status bar shows of a condition's selectable.
    const auto shown = [&](qint64 bcId) {
        ISelectable* condition = selectable(bcId);
        return condition ? condition->getStatusbarString() : QString();
    };
    // Kept from before the change, because the undo has to bring back exactly these texts.
    const QString wall = shown(m_nWall);
    const QString far = shown(m_nFar);
    ASSERT_EQ(shown(other), "Face INLET [Farfield]");
    // The selection runs against the order in the block, so the write cannot depend on the two
    // orders being the same.
    open({m_nFar, m_nWall});
    ASSERT_EQ(m_pDock->getSelection().size(), 2);

    const qint64 undoBefore = m_pSimulation->getUndoCount();
    combo("m_pTypeCB")->setCurrentIndex(combo("m_pTypeCB")->findText("Symmetry"));
    EXPECT_EQ(m_pBlock->getBCType(m_nWall), PelmoBCSymmetry);
    EXPECT_EQ(m_pBlock->getBCType(m_nFar), PelmoBCSymmetry);
    EXPECT_EQ(m_pBlock->getBCType(other), PelmoBCFarfield);
    EXPECT_EQ(m_pSimulation->getUndoCount(), undoBefore + 1);
    // The status text names the type, so it has to be renewed with it; a correct type in the block
    // would not show a stale label.
    EXPECT_EQ(shown(m_nWall), "Face " + m_pBlock->getBCName(m_nWall) + " [Symmetry]");
    EXPECT_EQ(shown(m_nFar), "Face " + m_pBlock->getBCName(m_nFar) + " [Symmetry]");
    EXPECT_EQ(shown(other), "Face INLET [Farfield]");
    EXPECT_EQ(combo("m_pTypeCB")->currentText(), "Symmetry");

    QAction* undo = findAction(m_pWindow->getActionList(), "Undo");
    ASSERT_TRUE(undo);
    // One Undo takes both conditions back, and the dock's type box follows without a refill by the
    // test.
    undo->trigger();
    EXPECT_EQ(shown(m_nWall), wall);
    EXPECT_EQ(shown(m_nFar), far);
    EXPECT_NE(combo("m_pTypeCB")->currentText(), "Symmetry");
}
