// The scope dialog over a small help text of its own: the tree it builds for
// the blocks and conditions of a simulation, stored choices, the filter, the
// check rules and the results of OK and Cancel.

#include "common/CScriptedPrompt.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "modules/corvu/dialogs/CCorvuScopeDialog.h"
#include "modules/corvu/model/CCorvuSimulation.h"
#include "modules/corvu/model/CCorvuUnsBlock.h"
#include "modules/corvu/solver/CorvuHelpLists.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace
{
constexpr qint64 N = 999999;
constexpr qint64 OutputParameters = 1;
constexpr qint64 LogParameters = 3;

const char* const HelpText = "[--uns]\n"
                             "  {-log}\n"
                             "    <cl>\t\tLift force coefficient\n"
                             "    <cd>\t\tDrag force coefficient\n"
                             "[--bc]\n"
                             "  {-log}\n"
                             "    <qw>\t\tWall heat flux\n"
                             "[--solve]\n"
                             "  {-plot}\n"
                             "    <rank>\t\tMPI rank\n"
                             "  {-log}\n"
                             "    <iter>\t\tIteration\n"
                             "[ablation.energy.eq]\n"
                             "  {-plot}\n"
                             "    <Ts>\t\tSolid Temperature\n"
                             "    <qs>\t\tHeat flux\n";

// One line per item: indentation by depth, column 0, "*" when checked, "~" when partly checked.
void dumpTree(const QTreeWidgetItem* item, int depth, QStringList& lines)
{
    const Qt::CheckState state = item->checkState(0);
    lines << QString(depth * 2, ' ') + item->text(0) +
                 (state == Qt::Checked ? "*" : state == Qt::PartiallyChecked ? "~" : "");
    for (int n = 0; n < item->childCount(); ++n)
        dumpTree(item->child(n), depth + 1, lines);
}

class CCorvuScopeDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SimulationManager()->reset();
        TestPrompt().clear();
        const QString path = m_Dir.filePath("help.txt");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(HelpText);
        file.close();
        clearCorvuData();
        extractCorvuData(path);
        m_pSimulation = new CCorvuSimulation;
        m_nId = SimulationManager()->addSimulation(m_pSimulation, 1);
    }
    void TearDown() override
    {
        SimulationManager()->reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SelectableManager()->reset();
        clearCorvuData();
        extractCorvuData();
    }
    // A named block with conditions of the given names; its id.
    qint64 addBlock(const QString& name, const QStringList& conditions = {})
    {
        const qint64 id = m_pSimulation->createItem(0, 0, false, -1, -1, 0);
        auto* block = dynamic_cast<CCorvuUnsBlock*>(m_pSimulation->getItem(id, 0));
        block->setName(name, 0);
        for (const QString& condition : conditions)
            block->createBC(condition, 0, false);
        return id;
    }
    QTreeWidget* tree() const { return m_Dialog.findChild<QTreeWidget*>("m_pDataTree"); }
    QStringList dump() const
    {
        QStringList lines;
        for (int n = 0; n < tree()->topLevelItemCount(); ++n)
            dumpTree(tree()->topLevelItem(n), 0, lines);
        return lines;
    }
    // The shown items' column 0 texts, in tree order.
    QStringList shown() const
    {
        QStringList texts;
        for (QTreeWidgetItemIterator it(tree()); *it; ++it)
            if (!(*it)->isHidden())
                texts << (*it)->text(0);
        return texts;
    }
    QTreeWidgetItem* find(const QString& text, int occurrence = 0) const
    {
        return tree()->findItems(text, Qt::MatchExactly | Qt::MatchRecursive).value(occurrence);
    }
    void click(QTreeWidgetItem* item, Qt::CheckState afterClick)
    {
        item->setCheckState(0, afterClick);
        emit tree()->itemClicked(item, 0);
    }
    void press(const char* button) { m_Dialog.findChild<QPushButton*>(button)->click(); }

    QTemporaryDir m_Dir;
    CCorvuSimulation* m_pSimulation = nullptr;
    qint64 m_nId = -1;
    CCorvuScopeDialog m_Dialog;
};
}

TEST_F(CCorvuScopeDialogTest, TreeFollowsTheBlocksAndConditions)
{
    // No blocks: neither Blocks nor Boundary Condition; scopes without parameters are left out.
    m_Dialog.initializeData(m_nId, 0, LogParameters, {});
    EXPECT_EQ(dump(), QStringList({"Solve", "  iter"}));
    EXPECT_EQ(m_Dialog.windowTitle(), "Select Desired Data");

    // One block: the Blocks item carries its name and holds the leaves; its conditions sit below their scope.
    addBlock("wing", {"Wall", "inlet"});
    m_Dialog.initializeData(m_nId, 0, LogParameters, {});
    EXPECT_EQ(dump(), QStringList({"wing", "  cl", "  cd", "Boundary Condition", "  Wall", "    qw", "  inlet",
                                   "    qw", "Solve", "  iter"}));
    EXPECT_EQ(find("cl")->text(1), "Lift force coefficient");

    // Two blocks, one with conditions: a block item per block under Blocks, none under Boundary Condition.
    addBlock("tail");
    m_Dialog.initializeData(m_nId, 0, LogParameters, {});
    EXPECT_EQ(dump(), QStringList({"Blocks", "  wing", "    cl", "    cd", "  tail", "    cl", "    cd",
                                   "Boundary Condition", "  Wall", "    qw", "  inlet", "    qw", "Solve",
                                   "  iter"}));

    // The output list offers the plot vocabulary, in which the blocks have nothing.
    m_Dialog.initializeData(m_nId, 0, OutputParameters, {});
    EXPECT_EQ(dump(), QStringList({"Solve", "  rank", "Ablation Energy Eq", "  Ts", "  qs"}));

    // A filter on one block: only that scope, without a scope item, the block's leaves at the top.
    const qint64 tail = m_pSimulation->getItemIdList(0).value(1);
    m_Dialog.initializeData(m_nId, 0, LogParameters, {IVector3D(0, tail, N)});
    EXPECT_EQ(dump(), QStringList({"cl", "cd"}));
}

TEST_F(CCorvuScopeDialogTest, StoredChoicesStartChecked)
{
    const qint64 wing = addBlock("wing", {"Wall"});
    addBlock("tail");
    CCorvuSolver& solver = m_pSimulation->getSolver();
    const qint64 wall = 1;
    // Every block's "cl", the condition's "qw"; "iter" stored for another scope is not checked.
    solver.setLogFileParameterList(0, {"cl", "qw", "iter"});
    solver.setLogFileScopeInfoList(0, {IVector3D(0, N, N), IVector3D(1, wing, wall), IVector3D(0, wing, N)});
    m_Dialog.initializeData(m_nId, 0, LogParameters, {});
    EXPECT_EQ(dump(), QStringList({"Blocks~", "  wing~", "    cl*", "    cd", "  tail~", "    cl*", "    cd",
                                   "Boundary Condition*", "  Wall*", "    qw*", "Solve", "  iter"}));
}

TEST_F(CCorvuScopeDialogTest, FilterIgnoresCaseAndKeepsMatchingGroups)
{
    m_Dialog.initializeData(m_nId, 0, OutputParameters, {});
    auto* filter = m_Dialog.findChild<QLineEdit*>("m_pFilterE");
    filter->setText("temp"); // the description "Solid Temperature"
    EXPECT_EQ(shown(), QStringList({"Ablation Energy Eq", "Ts"}));
    filter->setText("SOLVE"); // a group's own name keeps it, its leaves hidden
    EXPECT_EQ(shown(), QStringList({"Solve"}));
    filter->clear();
    EXPECT_EQ(shown(), QStringList({"Solve", "rank", "Ablation Energy Eq", "Ts", "qs"}));
}

TEST_F(CCorvuScopeDialogTest, ClicksAndButtonsKeepGroupsInStep)
{
    addBlock("wing");
    addBlock("tail");
    m_Dialog.initializeData(m_nId, 0, LogParameters, {});

    click(find("cl"), Qt::Checked);
    EXPECT_EQ(dump().mid(0, 4), QStringList({"Blocks~", "  wing~", "    cl*", "    cd"}));
    // A click on a partly checked group checks it whole.
    click(find("Blocks"), Qt::PartiallyChecked);
    EXPECT_EQ(dump().mid(0, 7),
              QStringList({"Blocks*", "  wing*", "    cl*", "    cd*", "  tail*", "    cl*", "    cd*"}));

    // Uncheck with no selection changes nothing; with a selection, the selected items only.
    press("m_pUncheckB");
    EXPECT_EQ(find("Blocks")->checkState(0), Qt::Checked);
    find("tail")->setSelected(true);
    press("m_pUncheckB");
    EXPECT_EQ(dump().mid(0, 7),
              QStringList({"Blocks~", "  wing*", "    cl*", "    cd*", "  tail", "    cl", "    cd"}));
    tree()->clearSelection();
    find("iter")->setSelected(true);
    press("m_pCheckB");
    EXPECT_EQ(dump().mid(7), QStringList({"Solve*", "  iter*"}));
}

TEST_F(CCorvuScopeDialogTest, OkGivesLaterLeavesFirstAndCancelNothing)
{
    const qint64 wing = addBlock("wing");
    m_Dialog.initializeData(m_nId, 0, LogParameters, {});
    click(find("cd"), Qt::Checked);
    click(find("iter"), Qt::Checked);

    TestPrompt().answerDialog([this](QDialog*) {
        press("m_pCancelB");
        return m_Dialog.result();
    });
    EXPECT_EQ(Prompt().dialog(&m_Dialog), QDialog::Rejected);
    EXPECT_TRUE(m_Dialog.m_lParameterList.isEmpty());

    TestPrompt().answerDialog([this](QDialog*) {
        press("m_pOKB");
        return m_Dialog.result();
    });
    EXPECT_EQ(Prompt().dialog(&m_Dialog), QDialog::Accepted);
    EXPECT_EQ(m_Dialog.m_lParameterList, QStringList({"iter", "cd"}));
    EXPECT_EQ(m_Dialog.m_lScopeInfoList, QVector<IVector3D>({IVector3D(2, N, N), IVector3D(0, wing, N)}));
}

TEST_F(CCorvuScopeDialogTest, UnknownSimulationLeavesTheTreeEmpty)
{
    m_Dialog.initializeData(m_nId + 100, 0, LogParameters, {});
    EXPECT_EQ(tree()->topLevelItemCount(), 0);
    press("m_pOKB");
    EXPECT_TRUE(m_Dialog.m_lParameterList.isEmpty());
    EXPECT_TRUE(m_Dialog.m_lScopeInfoList.isEmpty());
}
