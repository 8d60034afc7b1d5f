// The Pelmo scope dialog: the check tree per scope, block and boundary
// condition built from a small help text, the names checked from what a file
// reports, group check states, the filter and the lists OK hands back.

#include "modules/pelmo/CPelmoSimulationFixture.h"

#include "modules/pelmo/dialogs/CPelmoScopeDialog.h"
#include "modules/pelmo/model/CUnsBlock.h"
#include "modules/pelmo/solver/PelmoHelpLists.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

namespace
{
// Fills the places of a scope vector that name no single block or condition. IVector3D(1, block,
// Any) covers both conditions of that block in the first test, and a scope without blocks carries
// it twice, as in (2, Any, Any).
const qint64 Any = 999999;

// Each test gets its own dialog, folder and simulation, since gtest builds a new fixture per test.
// The help lists outlive the fixture, so SetUp swaps them and TearDown has to swap them back.
class CPelmoScopeDialogTest : public CPelmoSimulationFixture
{
protected:
    void SetUp() override
    {
        CPelmoSimulationFixture::SetUp();
        ASSERT_TRUE(m_Dir.isValid());
        const QString help = m_Dir.filePath("help.txt");
        QFile file(help);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Blocks have a plot and a log list with different names, so a tree shows which of the two
        // was read. The other sections have no log list, which makes their scopes vanish for log
        // files.
        file.write("[--uns]\n{-plot}\n<Mass> block mass\n{-log}\n<Residual> block residual\n"
                   "[--bc]\n{-plot}\n<Cp> Pressure coefficient\n<Cf> skin friction\n"
                   "[--solve]\n{-plot}\n<Iter> iteration\n"
                   "[ideal.gas.mf.inviscid]\n{-plot}\n<Rho> density\n<Temp> static temperature\n"
                   "[turbulent.kw.sst]\n{-plot}\n<K> kinetic energy\n");
        // Closing flushes the text to disk before extractPelmoData opens the same path.
        file.close();
        // Lists loaded earlier are dropped first, so that the expected trees hold just the names
        // written above.
        clearPelmoData();
        extractPelmoData(help);
        m_nRow = solver().addOutputFile();
    }
    void TearDown() override
    {
        // Loads again without a path, so the next test does not inherit the small help text.
        clearPelmoData();
        extractPelmoData();
        CPelmoSimulationFixture::TearDown();
    }

    // A block with the name and conditions (names in order); gives it.
    CUnsBlock* addBlock(const QString& name, const QStringList& conditions)
    {
        const qint64 id = m_pSimulation->createItem(0, -1, false, -1, -1, 0);
        auto* block = dynamic_cast<CUnsBlock*>(m_pSimulation->getItem(id, 0));
        EXPECT_TRUE(block);
        block->setName(name, 0);
        // Conditions are created in list order, so getBCIdAt(0) belongs to the first name and
        // getBCIdAt(1) to the second.
        for (const QString& condition : conditions)
            block->createBC(condition, 0, false);
        return block;
    }
    void open(PelmoSolverTables_e table = PelmoSolverTableOutputParameters, const QVector<IVector3D>& scopes = {})
    {
        m_Dialog.initializeData(m_nSimulationId, m_nRow, table, scopes);
    }
    QTreeWidget* tree() const { return m_Dialog.findChild<QTreeWidget*>("m_pDataTree"); }
    // The tree as text: one line per node, indented by depth, with a check-state digit.
    static void dump(const QTreeWidgetItem* item, int depth, QStringList* lines)
    {
        // The digit is the Qt::CheckState value: 0 unchecked, 1 partially checked, 2 checked. A
        // half-checked WALL at depth 1 gives "  WALL 1".
        lines->append(QString(depth * 2, ' ') + item->text(0) + " " + QString::number(item->checkState(0)));
        for (int k = 0; k < item->childCount(); ++k)
            dump(item->child(k), depth + 1, lines);
    }
    QStringList shape() const
    {
        QStringList lines;
        for (int k = 0; k < tree()->topLevelItemCount(); ++k)
            dump(tree()->topLevelItem(k), 0, &lines);
        return lines;
    }
    // Matches come in tree order, parents before children, so with two conditions find("Cp", 1) is
    // the leaf of the second one. Past the last match it gives null.
    QTreeWidgetItem* find(const QString& text, int occurrence = 0) const
    {
        return tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive, 0).value(occurrence);
    }
    void press(const char* button) { m_Dialog.findChild<QPushButton*>(button)->click(); }
    // The two lists run in parallel: the name at index k is reported for the scope at index k, so
    // both need the same length.
    void storeOutput(const QStringList& names, const QVector<IVector3D>& scopes)
    {
        solver().setOutputFileParameterList(m_nRow, names);
        solver().setOutputFileScopeInfoList(m_nRow, scopes);
    }

    QTemporaryDir m_Dir;
    CPelmoScopeDialog m_Dialog;
    qint64 m_nRow = -1;
};
} // namespace

TEST_F(CPelmoScopeDialogTest, OneBlockHoldsItsLeavesDirectlyAndItsConditionsUnderTheScope)
{
    CUnsBlock* wing = addBlock("wing", {"WALL", "far"});
    // Cp is stored for "far" alone and Cf for both conditions of the block. WALL therefore has one
    // of two leaves checked and shows 1, "far" has both and shows 2, and the scope above them
    // shows 1.
    storeOutput({"Cp", "Cf", "Iter"}, {IVector3D(1, wing->getId(), wing->getBCIdAt(1)),
                                       IVector3D(1, wing->getId(), Any), IVector3D(2, Any, Any)});
    open();
    EXPECT_EQ(m_Dialog.windowTitle(), "Select Desired Data");
    EXPECT_EQ(shape(), QStringList({"wing 0", "  Mass 0",
                                    "Boundary Condition 1", "  WALL 1", "    Cp 0", "    Cf 2",
                                    "  far 2", "    Cp 2", "    Cf 2",
                                    "Solve 2", "  Iter 2",
                                    "Mean-Flow 0", "  Rho 0", "  Temp 0",
                                    "Turbulence 0", "  K 0"}));
    EXPECT_EQ(find("Temp")->text(1), "static temperature");
    // Qt derives the state of an auto-tristate item from its children, so the flag belongs on
    // groups and not on leaves.
    EXPECT_TRUE(find("Solve")->flags() & Qt::ItemIsAutoTristate);
    EXPECT_FALSE(find("Iter")->flags() & Qt::ItemIsAutoTristate);
}

TEST_F(CPelmoScopeDialogTest, SeveralBlocksGetNodesAndBlocksWithoutConditionsAreLeftOut)
{
    CUnsBlock* wing = addBlock("wing", {"WALL"});
    addBlock("tail", {});
    storeOutput({"Mass"}, {IVector3D(0, Any, Any)});
    open();
    const QStringList lines = shape();
    // A second block brings in the "Blocks" node with a node per block. One stored Mass with no
    // block id checks the leaf under each of them.
    EXPECT_EQ(lines.mid(0, 6), QStringList({"Blocks 2", "  wing 2", "    Mass 2", "  tail 2", "    Mass 2",
                                            "Boundary Condition 0"}));
    // Only "wing" has conditions, so WALL sits right under the scope, without a block node between
    // them.
    EXPECT_EQ(lines.mid(6, 3), QStringList({"  WALL 0", "    Cp 0", "    Cf 0"}));

    addBlock("fin", {"root"});
    open();
    EXPECT_EQ(shape().mid(7, 8), QStringList({"Boundary Condition 0", "  wing 0", "    WALL 0", "      Cp 0",
                                              "      Cf 0", "  fin 0", "    root 0", "      Cp 0"}));
    EXPECT_TRUE(find("wing", 1)->icon(0).isNull());

    // Log files offer the log names, table files the plot names.
    open(PelmoSolverTableLogParameters);
    EXPECT_EQ(shape(), QStringList({"Blocks 0", "  wing 0", "    Residual 0", "  tail 0", "    Residual 0", "  fin 0",
                                    "    Residual 0"}));
    solver().addTableFile();
    open(PelmoSolverTableTableParameters);
    EXPECT_TRUE(find("Rho"));
    // Mass was stored for the output file; the table file has its own list, so nothing is checked
    // here.
    EXPECT_EQ(find("Mass")->checkState(0), Qt::Unchecked);
    (void)wing;
}

TEST_F(CPelmoScopeDialogTest, ARestrictingListBuildsOneScopeWithoutItsNode)
{
    CUnsBlock* wing = addBlock("wing", {"WALL"});
    CUnsBlock* tail = addBlock("tail", {"edge"});
    // With the block fixed by the list, both the scope node and the block node drop out and the
    // condition becomes a top-level item.
    open(PelmoSolverTableOutputParameters, {IVector3D(1, tail->getId(), Any)});
    EXPECT_EQ(shape(), QStringList({"edge 0", "  Cp 0", "  Cf 0"}));
    EXPECT_FALSE(find("edge")->icon(0).isNull());

    open(PelmoSolverTableOutputParameters, {IVector3D(3, Any, Any)});
    EXPECT_EQ(shape(), QStringList({"Rho 0", "Temp 0"}));
    (void)wing;
}

TEST_F(CPelmoScopeDialogTest, GroupStatesFollowTheirLeavesUpToTheTop)
{
    CUnsBlock* wing = addBlock("wing", {"WALL", "far"});
    addBlock("tail", {});
    open();
    QTreeWidgetItem* conditions = find("Boundary Condition");
    // A real click changes the box before itemClicked arrives, so each step sets the state first
    // and then emits the signal.
    for (QTreeWidgetItem* leaf : {find("Cp", 0), find("Cf", 0), find("Cp", 1), find("Cf", 1)}) {
        leaf->setCheckState(0, Qt::Checked);
        emit tree()->itemClicked(leaf, 0);
    }
    EXPECT_EQ(conditions->checkState(0), Qt::Checked);
    find("Cf", 1)->setCheckState(0, Qt::Unchecked);
    emit tree()->itemClicked(find("Cf", 1), 0);
    EXPECT_EQ(find("far")->checkState(0), Qt::PartiallyChecked);
    EXPECT_EQ(conditions->checkState(0), Qt::PartiallyChecked);

    // A click on the label of a partially checked group checks its subtree; column 1 does nothing.
    emit tree()->itemClicked(conditions, 1);
    EXPECT_EQ(find("Cf", 1)->checkState(0), Qt::Unchecked);
    // No state is set beforehand, as a click on the label leaves the box alone. The partial group
    // becomes full, which brings back the one leaf cleared above.
    emit tree()->itemClicked(conditions, 0);
    EXPECT_EQ(find("Cf", 1)->checkState(0), Qt::Checked);
    EXPECT_EQ(conditions->checkState(0), Qt::Checked);

    // Uncheck and Check work on the selected items and their subtrees.
    find("WALL")->setSelected(true);
    find("Mass", 1)->setSelected(true);
    press("m_pUncheckB");
    EXPECT_EQ(find("Cp", 0)->checkState(0), Qt::Unchecked);
    // WALL is now empty while "far" is still full, so their parent is partial.
    EXPECT_EQ(conditions->checkState(0), Qt::PartiallyChecked);
    // The buttons act on whatever is selected, so WALL has to leave the selection before Check is
    // pressed.
    tree()->clearSelection();
    find("Blocks")->setSelected(true);
    press("m_pCheckB");
    EXPECT_EQ(find("Mass", 0)->checkState(0), Qt::Checked);
    EXPECT_EQ(find("tail")->checkState(0), Qt::Checked);
    (void)wing;
}

TEST_F(CPelmoScopeDialogTest, FilterIgnoresCaseAndKeepsTheGroupsOfMatches)
{
    addBlock("wing", {"WALL"});
    open();
    auto* filter = m_Dialog.findChild<QLineEdit*>("m_pFilterE");
    // Setting the text is enough to filter. Mean-Flow does not contain "temp" itself but has to
    // stay, or its matching leaf could not be seen.
    filter->setText("temp");
    EXPECT_FALSE(find("Temp")->isHidden());
    EXPECT_FALSE(find("Mean-Flow")->isHidden());
    EXPECT_TRUE(find("Rho")->isHidden());
    EXPECT_TRUE(find("Solve")->isHidden());

    // The description matches too; a matching group does not show non-matching leaves.
    filter->setText("PRESSURE");
    EXPECT_FALSE(find("Cp")->isHidden());
    EXPECT_TRUE(find("Cf")->isHidden());
    filter->setText("solve");
    EXPECT_FALSE(find("Solve")->isHidden());
    EXPECT_TRUE(find("Iter")->isHidden());

    filter->clear();
    // Groups and leaves are both in the list because isHidden tells about the item's own row, not
    // its parents.
    for (const char* text : {"Rho", "Cf", "Iter", "Solve", "K"})
        EXPECT_FALSE(find(text)->isHidden()) << text;

    // A rebuilt tree keeps the typed filter.
    filter->setText("rho");
    open();
    EXPECT_TRUE(find("Temp")->isHidden());
}

TEST_F(CPelmoScopeDialogTest, OkGivesTheCheckedLeavesLastFirst)
{
    CUnsBlock* wing = addBlock("wing", {"WALL", "far"});
    open();
    // Nothing is checked yet: OK still accepts and hands back two empty lists.
    press("m_pOKB");
    EXPECT_EQ(m_Dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(m_Dialog.getSelectedParameterList().isEmpty());
    EXPECT_TRUE(m_Dialog.getSelectedScopeInfoList().isEmpty());

    find("Cp", 0)->setCheckState(0, Qt::Checked);
    find("Cp", 1)->setCheckState(0, Qt::Checked);
    find("Rho")->setCheckState(0, Qt::Checked);
    press("m_pOKB");
    // Tree order is Cp of WALL, Cp of "far", Rho; the result runs backwards. Both lists turn
    // together, so index 1 is Cp with the id of "far" and index 2 is Cp with the id of WALL.
    EXPECT_EQ(m_Dialog.getSelectedParameterList(), QStringList({"Rho", "Cp", "Cp"}));
    const qint64 block = wing->getId();
    EXPECT_EQ(m_Dialog.getSelectedScopeInfoList(),
              QVector<IVector3D>({IVector3D(3, Any, Any), IVector3D(1, block, wing->getBCIdAt(1)),
                                  IVector3D(1, block, wing->getBCIdAt(0))}));

    press("m_pCancelB");
    EXPECT_EQ(m_Dialog.result(), QDialog::Rejected);
}

TEST_F(CPelmoScopeDialogTest, AnUnknownSimulationLeavesTheDialogEmpty)
{
    addBlock("wing", {"WALL"});
    // The shifted id belongs to no simulation. The dialog must stay usable, and OK must then give
    // an empty list.
    m_Dialog.initializeData(m_nSimulationId + 100, m_nRow, PelmoSolverTableOutputParameters, {});
    EXPECT_EQ(tree()->topLevelItemCount(), 0);
    press("m_pOKB");
    EXPECT_TRUE(m_Dialog.getSelectedParameterList().isEmpty());
}
