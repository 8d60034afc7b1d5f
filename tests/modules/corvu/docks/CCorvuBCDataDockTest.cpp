// The Corvu boundary-condition dock on blocks of a registered simulation:
// merged values, field enabling by type and sub-type, undo steps of the
// edits, titles, and the selection kept per simulation.

#include "modules/corvu/CCorvuBlockFixture.h"

#include "common/CTestSelectable.h"
#include "modules/corvu/docks/CCorvuBCDataDock.h"
#include "ui/widgets/CLineEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QToolBox>

namespace
{
// The tests expect getBCParameter to return this number for a parameter without a value, for
// example after its field is cleared or a type change drops it.
const double g_dNotSet = 999999.0;

// A Corvu simulation whose blocks may list extra linked occurrences set by the test.
class CLinkedCorvuSimulation : public CCorvuBlockSimulation
{
public:
    // Lets a test link one block to another without building a real link: the ids stored for an
    // item in m_Linked are added to whatever the base class finds.
    QVector<CItem*> getItemOccurrencesList(qint64 id, bool linkedOnly) const override
    {
        QVector<CItem*> list = ISimulation::getItemOccurrencesList(id, linkedOnly);
        // An id without an entry gives an empty list, so the base result stays as it is. An id
        // whose item is not found is skipped, which keeps null pointers out of the list. The extra
        // items are added whatever linkedOnly says.
        for (qint64 other : m_Linked.value(id))
            if (CItem* item = getItem(other, -1))
                list.append(item);
        return list;
    }
    // Item id to the ids of its extra occurrences. The link runs one way: an entry for A that
    // lists B adds nothing to the occurrences of B.
    QHash<qint64, QVector<qint64>> m_Linked;
};

class CCorvuBCDataDockTest : public CCorvuBlockFixture
{
protected:
    void SetUp() override
    {
        CCorvuBlockFixture::SetUp();
        m_pDock = new CCorvuBCDataDock;
        // The fixture makes this connection itself. The dock hears through it that a selectable is
        // gone and can drop the condition from its selection.
        QObject::connect(SelectableManager(), &CSelectableManager::SignalSelectableDeleted, m_pDock,
                         &CCorvuBCDataDock::SlotSelectableDeleted);
    }
    void TearDown() override
    {
        // The dock goes before the base fixture cleans up. Deleting a QObject ends its
        // connections, so selectables deleted during that cleanup no longer reach the dock.
        delete m_pDock;
        CCorvuBlockFixture::TearDown();
    }
    // A named block with two walls "left" and "right" and their selectables in view 1.
    CCorvuUnsBlock* wallBlock(const QString& name = QStringLiteral("wing"))
    {
        CCorvuUnsBlock* block = addBlock();
        block->setName(name, 0);
        // Both ids live in members, so a second call for another block overwrites them. Copy an id
        // first if the earlier block is still needed.
        m_nLeft = block->createBC("left", 0, true);
        m_nRight = block->createBC("right", 0, true);
        return block;
    }
    static ISelectable* bcSelectable(const CCorvuUnsBlock* block, qint64 bcId)
    {
        // The first selectable of the condition in view 1, or null when the list is empty, since
        // value(0) then returns a default pointer.
        const QVector<ISelectable*> list = block->getBCSelectable(1, bcId);
        return list.value(0);
    }
    // Double-clicks the conditions of a block as one selection.
    void open(const CCorvuUnsBlock* block, const QVector<qint64>& ids)
    {
        QVector<ISelectable*> list;
        // The order of ids becomes the order of the selection, which the dock treats as
        // significant: {right, left} is a different selection from {left, right}.
        for (qint64 id : ids)
            list.append(bcSelectable(block, id));
        m_pDock->SlotSelectableDoubleClicked(list);
    }
    // The lookup goes by object name and gives null for an unknown one, so renaming a widget in
    // the form breaks these tests at the point of use.
    CLineEdit* field(const char* name) const { return m_pDock->findChild<CLineEdit*>(name); }
    QComboBox* combo(const char* name) const { return m_pDock->findChild<QComboBox*>(name); }
    QString title() const { return m_pDock->findChild<QLabel*>("m_pViewSelectedT")->text(); }
    // Types text into a field and finishes its editing.
    void type(const char* name, const QString& text)
    {
        CLineEdit* edit = field(name);
        // In Qt, setText does not emit editingFinished, so the signal is sent by hand to stand for
        // Enter or leaving the field.
        edit->setText(text);
        emit edit->editingFinished();
    }

    CCorvuBCDataDock* m_pDock = nullptr;
    qint64 m_nLeft = -1;
    qint64 m_nRight = -1;
};
} // namespace

TEST_F(CCorvuBCDataDockTest, ConvectionWallEnablesItsFieldsAndLeavesTheOthersStored)
{
    CCorvuUnsBlock* block = wallBlock();
    block->setBCSubType(m_nLeft, 3);
    // Temperature and Qs are given values although a convection wall does not use them. Their
    // fields must be disabled and empty while the stored values stay.
    block->setBCParameter(m_nLeft, "Temperature", 280);
    block->setBCParameter(m_nLeft, "Qs", 5);
    block->setBCParameter(m_nLeft, "Pressure", 0.000123456789);
    block->setBCParameter(m_nLeft, "Hr", 1234567);
    // Taken before the dock opens, so that the comparison below catches anything written while the
    // fields are filled.
    const QByteArray before = block->saveToByteArray();
    open(block, {m_nLeft});

    EXPECT_TRUE(m_pDock->isVisible());
    EXPECT_EQ(combo("m_pTypeCB")->currentText(), QString("Wall"));
    EXPECT_EQ(combo("m_pSubTypeCB")->currentText(), QString("Convection"));
    EXPECT_EQ(combo("m_pSubTypeCB")->count(), 5);
    for (const char* name : {"m_pPressureE", "m_pRadEqE", "m_pTInfE", "m_pConvE", "m_pHrE", "m_pLambdaE", "m_pNodeXE",
                             "m_pNodeYE", "m_pNodeZE"})
        EXPECT_TRUE(field(name)->isEnabled()) << name;
    for (const char* name : {"m_pTemperatureE", "m_pRobin_AE", "m_pRobin_GE", "m_pQsE"}) {
        EXPECT_FALSE(field(name)->isEnabled()) << name;
        EXPECT_TRUE(field(name)->text().isEmpty()) << name;
    }
    // Fields show six significant digits: 0.000123456789 becomes 0.000123457 and 1234567 becomes
    // 1.23457e+06. Writing that text back would lose digits, which is why filling the form must
    // not store anything.
    EXPECT_EQ(field("m_pPressureE")->text(), QString("0.000123457"));
    EXPECT_EQ(field("m_pHrE")->text(), QString("1.23457e+06"));
    EXPECT_EQ(field("m_pTInfE")->placeholderText(), QString("Not Set"));
    // The refresh wrote nothing.
    EXPECT_EQ(block->saveToByteArray(), before);
    EXPECT_EQ(m_pSimulation->getUndoCount(), 0);
    EXPECT_EQ(title(), QString("Boundary: left"));
}

TEST_F(CCorvuBCDataDockTest, MixedValuesShowAsMultipleAndAnyNumberWritesBothInOneStep)
{
    CCorvuUnsBlock* block = wallBlock();
    block->setBCParameter(m_nLeft, "Pressure", 300);
    block->setBCParameter(m_nRight, "Pressure", 400);
    open(block, {m_nLeft, m_nRight});
    EXPECT_EQ(field("m_pPressureE")->text(), QString("-Multiple-"));
    // Temperature is unset in both conditions, so they agree and the field is empty instead of
    // showing the multiple marker.
    EXPECT_TRUE(field("m_pTemperatureE")->text().isEmpty());

    struct SCase
    {
        const char* text;
        double left, right;
        // Undo steps this row adds, not the running total.
        int steps;
    };
    // "-Multiple-" and "abc" are no numbers; an unset field cleared again writes nothing.
    const SCase cases[] = {{"-Multiple-", 300, 400, 0},   {"abc", 300, 400, 0},         {"300", 300, 300, 1},
                           {"500", 500, 500, 1},          {"500", 500, 500, 0},         {"inf", 500, 500, 0},
                           {"", g_dNotSet, g_dNotSet, 1}, {"", g_dNotSet, g_dNotSet, 0}};
    // The rows build on each other. From 300 and 400, "300" still counts as one step because the
    // right condition changes; "500" then writes both, and repeating it adds nothing. "inf" is
    // refused and leaves 500, and the empty text unsets both in one step.
    for (const SCase& c : cases) {
        const qint64 steps = m_pSimulation->getUndoCount();
        type("m_pPressureE", c.text);
        EXPECT_EQ(block->getBCParameter(m_nLeft, "Pressure"), c.left) << c.text;
        EXPECT_EQ(block->getBCParameter(m_nRight, "Pressure"), c.right) << c.text;
        EXPECT_EQ(m_pSimulation->getUndoCount() - steps, c.steps) << c.text;
    }
    // The last row added no step, so this undo takes back the clearing before it and both
    // conditions return to 500 together.
    m_pSimulation->undoAction();
    EXPECT_EQ(block->getBCParameter(m_nLeft, "Pressure"), 500);
    EXPECT_EQ(block->getBCParameter(m_nRight, "Pressure"), 500);
}

TEST_F(CCorvuBCDataDockTest, WallToAxisClearsEveryParameterInOneUndoableStep)
{
    CCorvuUnsBlock* block = wallBlock();
    // The values are spread over both conditions and over different parameters, so clearing only
    // the first condition or only a shared parameter would fail the test.
    block->setBCParameter(m_nLeft, "Pressure", 300);
    block->setBCParameter(m_nRight, "Temperature", 280);
    block->setBCParameter(m_nRight, "NodeY", 0.5);
    open(block, {m_nLeft, m_nRight});
    const QByteArray before = block->saveToByteArray();

    // Changing the index emits currentIndexChanged, which runs the dock's slot as a user's choice
    // would. Index 1 is Axis and is stored as type 1.
    combo("m_pTypeCB")->setCurrentIndex(1);
    for (qint64 id : {m_nLeft, m_nRight}) {
        EXPECT_EQ(block->getBCType(id), 1);
        // An empty name list shows that the entries are removed, not kept with the not-set number
        // as their value.
        EXPECT_TRUE(block->getSubParameterNameList(QString("BC.%1.Parameter").arg(id)).isEmpty());
    }
    EXPECT_EQ(m_pSimulation->getUndoCount(), 1);
    EXPECT_FALSE(m_pDock->findChild<QWidget*>("m_pFlowConditionPage")->isEnabled());
    // isVisibleTo asks whether the box would show if the dock did, so the result does not depend
    // on the dock itself being on screen.
    EXPECT_FALSE(combo("m_pSubTypeCB")->isVisibleTo(m_pDock));

    m_pSimulation->undoAction();
    block = dynamic_cast<CCorvuUnsBlock*>(m_pSimulation->getItem(block->getId(), -1));
    ASSERT_TRUE(block);
    EXPECT_EQ(block->saveToByteArray(), before);
    // Choosing the type the selection has does nothing.
    m_pDock->updateData();
    EXPECT_EQ(combo("m_pTypeCB")->currentIndex(), 0);
    // The slot is called directly because the combo box already stands at 0, and setting the same
    // index again would emit no signal.
    m_pDock->on_m_pTypeCB_currentIndexChanged(0);
    EXPECT_EQ(m_pSimulation->getUndoCount(), 0);
}

TEST_F(CCorvuBCDataDockTest, RadiationToHeatFluxClearsUnusedValuesInStepsOfTheirOwn)
{
    CCorvuUnsBlock* block = wallBlock();
    block->setBCSubType(m_nLeft, 5);
    block->setBCParameter(m_nLeft, "RadEq", 0.8);
    block->setBCParameter(m_nLeft, "TInf", 300);
    block->setBCParameter(m_nLeft, "Pressure", 100);
    open(block, {m_nLeft});
    EXPECT_FALSE(field("m_pQsE")->isEnabled());

    // Index 1 of the sub-type box is stored as sub-type 2, so index and stored number differ by
    // one here, unlike in the type box.
    combo("m_pSubTypeCB")->setCurrentIndex(1);
    EXPECT_EQ(block->getBCSubType(m_nLeft), 2);
    EXPECT_EQ(block->getBCParameter(m_nLeft, "RadEq"), g_dNotSet);
    EXPECT_EQ(block->getBCParameter(m_nLeft, "TInf"), g_dNotSet);
    EXPECT_EQ(block->getBCParameter(m_nLeft, "Pressure"), 100);
    // Three steps: one for RadEq, one for TInf and one for the sub-type. Pressure is kept and
    // needs none.
    EXPECT_EQ(m_pSimulation->getUndoCount(), 3);
    EXPECT_TRUE(field("m_pQsE")->isEnabled());
    EXPECT_FALSE(field("m_pRadEqE")->isEnabled());
    // The last step is the sub-type's alone.
    m_pSimulation->undoAction();
    block = dynamic_cast<CCorvuUnsBlock*>(m_pSimulation->getItem(block->getId(), -1));
    EXPECT_EQ(block->getBCSubType(m_nLeft), 5);
    // A single undo brings back sub-type 5 but not its values. Their clearing sits in the two
    // earlier steps, so a full return takes three undos.
    EXPECT_EQ(block->getBCParameter(m_nLeft, "TInf"), g_dNotSet);
}

TEST_F(CCorvuBCDataDockTest, MixedTypesAndTwoDimensionalConditionsEnableTheirRows)
{
    CCorvuUnsBlock* block = wallBlock();
    // The left condition is still a wall, so the two types differ and the type box has no common
    // entry to show: its index becomes -1.
    block->setBCType(m_nRight, 1);
    open(block, {m_nLeft, m_nRight});
    EXPECT_EQ(combo("m_pTypeCB")->currentIndex(), -1);
    EXPECT_FALSE(combo("m_pSubTypeCB")->isEnabled());
    EXPECT_FALSE(combo("m_pSubTypeCB")->isVisibleTo(m_pDock));
    EXPECT_FALSE(m_pDock->findChild<QWidget*>("m_pFlowConditionPage")->isEnabled());

    // Gives the change to 2D something to clear.
    block->setBCParameter(m_nLeft, "Temperature", 250);
    open(block, {m_nLeft});
    combo("m_pTypeCB")->setCurrentIndex(3);
    EXPECT_EQ(block->getBCType(m_nLeft), 3);
    EXPECT_EQ(block->getBCParameter(m_nLeft, "Temperature"), g_dNotSet);
    // The first pass checks the state left by the type change itself, the second the state after a
    // full refresh. Both ways of enabling the fields must agree: node displacements on, the others
    // off.
    for (bool refreshed : {false, true}) {
        if (refreshed)
            m_pDock->updateData();
        EXPECT_TRUE(m_pDock->findChild<QWidget*>("m_pFlowConditionPage")->isEnabled());
        for (const char* name : {"m_pNodeXE", "m_pNodeYE", "m_pNodeZE"})
            EXPECT_TRUE(field(name)->isEnabled()) << name << refreshed;
        for (const char* name : {"m_pPressureE", "m_pTemperatureE", "m_pQsE", "m_pLambdaE"})
            EXPECT_FALSE(field(name)->isEnabled()) << name << refreshed;
    }
}

TEST_F(CCorvuBCDataDockTest, TitlesShowNamesAsTextAndTheLinkListsThem)
{
    CCorvuUnsBlock* block = wallBlock();
    // The title label can render rich text, so a name with tags must be escaped there, or it would
    // appear as a bold x.
    block->setBCName(m_nLeft, "<b>x</b>");
    open(block, {m_nLeft});
    EXPECT_EQ(title(), QString("Boundary: &lt;b&gt;x&lt;/b&gt;"));
    EXPECT_TRUE(m_pDock->windowTitle().isEmpty());

    open(block, {m_nLeft, m_nRight});
    EXPECT_EQ(title(), QString("Boundary: <a href='show'>Multiple Selection</a>"));
    TestPrompt().clear();
    // Stands for a click on the link. The prompt was cleared just before, so exactly one recorded
    // call belongs to this click.
    emit m_pDock->findChild<QLabel*>("m_pViewSelectedT")->linkActivated("show");
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, QString("Selected Items"));
    // The names come in selection order, one per line, and unescaped, unlike in the title.
    EXPECT_EQ(TestPrompt().lastCall().text, QString("Selected Boundary Conditions:\n<b>x</b>\nright"));

    // Deleting the conditions one by one: the rest is shown, then nothing.
    block->deleteBC(m_nRight);
    // Nothing refreshes the dock by hand here; deleting the condition alone must shrink the
    // selection and update the title.
    EXPECT_EQ(m_pDock->getSelection().size(), 1);
    EXPECT_EQ(title(), QString("Boundary: &lt;b&gt;x&lt;/b&gt;"));
    block->deleteBC(m_nLeft);
    EXPECT_EQ(title(), QString("Boundary: Not Selected"));
    EXPECT_FALSE(combo("m_pTypeCB")->isEnabled());
    EXPECT_EQ(m_pDock->getSimulationId(), -1);
}

TEST_F(CCorvuBCDataDockTest, DoubleClicksOnAnythingButCorvuConditionsAreIgnored)
{
    CCorvuUnsBlock* block = wallBlock();
    open(block, {m_nLeft});
    // Hidden first, so that a double click wrongly accepted would show up as a visible dock.
    m_pDock->hide();
    // Counts the signal the dock sends when it accepts a double click; zero means that the click
    // was ignored.
    QSignalSpy closes(m_pDock, &CDockWidget::SignalCloseExcept);

    CTestSelectable blockSelectable(900, 1, m_nSimulationId, block->getId(), 1);
    // One selectable that is no condition rejects the whole list. The valid right condition beside
    // it is not taken either, and the left one stays selected.
    m_pDock->SlotSelectableDoubleClicked(QVector<ISelectable*>{bcSelectable(block, m_nRight), &blockSelectable});
    EXPECT_EQ(closes.count(), 0);
    EXPECT_FALSE(m_pDock->isVisible());
    ASSERT_EQ(m_pDock->getSelection().size(), 1);
    EXPECT_EQ(m_pDock->getSelection().first().bcId, m_nLeft);

    // Conditions of a simulation of another module.
    auto* pelmo = new CTestSimulation(2);
    const qint64 pelmoId = SimulationManager()->addSimulation(pelmo, 1);
    CTestSelectable pelmoBC(901, 1, pelmoId, 1, 2);
    m_pDock->SlotSelectableDoubleClicked(QVector<ISelectable*>{&pelmoBC});
    EXPECT_EQ(closes.count(), 0);

    // The same selection again is shown without a refresh; another order is taken.
    open(block, {m_nLeft});
    // An unchanged selection still sends the signal and brings the hidden dock back.
    EXPECT_EQ(closes.count(), 1);
    EXPECT_TRUE(m_pDock->isVisible());
    open(block, {m_nRight, m_nLeft});
    ASSERT_EQ(m_pDock->getSelection().size(), 2);
    EXPECT_EQ(m_pDock->getSelection().first().bcId, m_nRight);
}

TEST_F(CCorvuBCDataDockTest, EachSimulationKeepsItsSelectionUntilTheDockCloses)
{
    CCorvuUnsBlock* first = wallBlock("first");
    const qint64 firstLeft = m_nLeft;
    auto* other = new CCorvuBlockSimulation;
    const qint64 otherId = SimulationManager()->addSimulation(other, 1);
    auto* second = dynamic_cast<CCorvuUnsBlock*>(other->getItem(other->createItem(0, 0, false, -1, -1, 0), 0));
    ASSERT_TRUE(second);
    const qint64 secondBC = second->createBC("second wall", 0, true);

    open(first, {firstLeft});
    m_pDock->SlotSelectableDoubleClicked(QVector<ISelectable*>{bcSelectable(second, secondBC)});
    EXPECT_EQ(title(), QString("Boundary: second wall"));
    // Switching view 1 to the other simulation brings back the condition last selected there,
    // without a new double click.
    m_pDock->setViewSimulationId(1, m_nSimulationId);
    EXPECT_EQ(title(), QString("Boundary: left"));
    m_pDock->setViewSimulationId(1, otherId);
    EXPECT_EQ(title(), QString("Boundary: second wall"));

    m_pDock->findChild<QPushButton*>("m_pCloseB")->click();
    EXPECT_FALSE(m_pDock->isVisible());
    // Going away and back makes the dock look up its kept selection again. After closing there is
    // none, so the title says Not Selected, and the switch does not reopen the dock.
    m_pDock->setViewSimulationId(1, m_nSimulationId);
    m_pDock->setViewSimulationId(1, otherId);
    EXPECT_EQ(title(), QString("Boundary: Not Selected"));
    EXPECT_FALSE(combo("m_pTypeCB")->isEnabled());
    EXPECT_TRUE(field("m_pPressureE")->text().isEmpty());
    EXPECT_FALSE(m_pDock->isVisible());

    // A simulation of another module makes the dock unavailable.
    const qint64 pelmoId = SimulationManager()->addSimulation(new CTestSimulation(2), 1);
    m_pDock->setViewSimulationId(1, pelmoId);
    EXPECT_FALSE(m_pDock->getIsAvailable());
    // Even a valid Corvu condition does not open the dock while the view shows a simulation of
    // another module.
    open(first, {firstLeft});
    EXPECT_FALSE(m_pDock->isVisible());
}

TEST_F(CCorvuBCDataDockTest, EditsSkipConditionsGoneFromTheirBlockAndItsOccurrences)
{
    // Replaces the fixture's simulation by one with links. The pointer and the id must both follow
    // before blocks are added.
    SimulationManager()->reset();
    auto* simulation = new CLinkedCorvuSimulation;
    m_pSimulation = simulation;
    m_nSimulationId = SimulationManager()->addSimulation(simulation, 1);
    CCorvuUnsBlock* block = wallBlock();
    CCorvuUnsBlock* copy = addBlock();
    copy->createBC("left", 0, false);
    // Edits of the block now have to reach the copy too. The copy has only the condition "left",
    // under the same id as in the block.
    simulation->m_Linked.insert(block->getId(), {copy->getId()});
    open(block, {m_nLeft, m_nRight});

    // The second condition's pack is gone while its reference stays.
    block->clearSubParameter(QString("BC.%1").arg(m_nRight));
    // Taken after the removal. A write to the missing condition would create its entry anew and
    // its id would appear in these lists, which the comparisons after each edit would reveal.
    const QVector<qint64> ids = block->getSubParameterIdList("BC");
    const QVector<qint64> copyIds = copy->getSubParameterIdList("BC");
    ASSERT_EQ(copyIds, QVector<qint64>{m_nLeft});
    type("m_pPressureE", "500");
    EXPECT_EQ(block->getBCParameter(m_nLeft, "Pressure"), 500);
    EXPECT_EQ(copy->getBCParameter(m_nLeft, "Pressure"), 500);
    EXPECT_EQ(block->getSubParameterIdList("BC"), ids);
    EXPECT_EQ(copy->getSubParameterIdList("BC"), copyIds);

    // The sub-type and type edits take their own paths through the dock, so each must skip the
    // missing condition as the text field does.
    combo("m_pSubTypeCB")->setCurrentIndex(2);
    combo("m_pTypeCB")->setCurrentIndex(1);
    EXPECT_EQ(block->getBCType(m_nLeft), 1);
    EXPECT_EQ(copy->getBCType(m_nLeft), 1);
    EXPECT_EQ(block->getSubParameterIdList("BC"), ids);
    EXPECT_EQ(copy->getSubParameterIdList("BC"), copyIds);
}

TEST_F(CCorvuBCDataDockTest, FormHoldsTheFieldsUnderTheirNamesAndCaptions)
{
    EXPECT_EQ(m_pDock->objectName(), QString("CCorvuBCDataDock"));
    EXPECT_EQ(m_pDock->windowTitle(), QString("Boundary: SYM"));
    // Object names and captions are compared letter by letter. The names are not regular: the
    // label of the Node Z field is m_pNodeYT_2.
    const struct
    {
        const char* field;
        const char* label;
        const char* caption;
    } rows[] = {{"m_pPressureE", "m_pPressureT", "Pressure [Pg]"},
                {"m_pTemperatureE", "m_pTemperatureT", "Temperature [Ta]"},
                {"m_pRobin_AE", "m_pRobinAT", "Robin [A]"},
                {"m_pRobin_GE", "m_pRobinGT", "Robin [G]"},
                {"m_pQsE", "m_pQsT", "Heat-Flux [Qs]"},
                {"m_pRadEqE", "m_pRadEqT", "Emissivity [Rad.eq]"},
                {"m_pTInfE", "m_pTInfT", "Embient Tempature [T.inf]"},
                {"m_pConvE", "m_pConvT", "Heat Transfer Coefficient [Conv]"},
                {"m_pHrE", "m_pHrT", "External Gas Enthalpy [Hr]"},
                {"m_pLambdaE", "m_pLambdaT", "Blowing-Correction Correlation [Lambda]"},
                {"m_pNodeXE", "m_pNodeXT", "Boundary Node Displacement [Node X]"},
                {"m_pNodeYE", "m_pNodeYT", "Boundary Node Displacement [Node Y]"},
                {"m_pNodeZE", "m_pNodeYT_2", "Boundary Node Displacement [Node Z]"}};
    for (const auto& row : rows) {
        CLineEdit* edit = field(row.field);
        // ASSERT ends the test here when a field is missing, before the null pointer is used.
        ASSERT_TRUE(edit) << row.field;
        EXPECT_EQ(edit->getValidator(), Validator_Double) << row.field;
        EXPECT_EQ(edit->placeholderText(), QString("Not Set")) << row.field;
        auto* label = m_pDock->findChild<QLabel*>(row.label);
        ASSERT_TRUE(label) << row.label;
        EXPECT_EQ(label->text(), QString(row.caption)) << row.label;
    }
    // The order matters because the index is stored as the condition's type: Wall is 0, Axis 1 and
    // 2D 3.
    const QStringList types = {"Wall", "Axis", "Symmetry", "2D"};
    ASSERT_EQ(combo("m_pTypeCB")->count(), types.size());
    for (int k = 0; k < types.size(); ++k)
        EXPECT_EQ(combo("m_pTypeCB")->itemText(k), types.at(k));
    auto* toolBox = m_pDock->findChild<QToolBox*>("m_pToolBox");
    ASSERT_TRUE(toolBox);
    EXPECT_EQ(toolBox->currentIndex(), 0);
    EXPECT_EQ(toolBox->itemText(1), QString("Boundary Parameters"));
    // Before any selection the label is empty; the text Not Selected appears only once the dock
    // has updated its title.
    EXPECT_TRUE(m_pDock->findChild<QLabel*>("m_pViewSelectedT")->text().isEmpty());
}
