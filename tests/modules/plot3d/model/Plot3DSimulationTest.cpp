// The PLOT3D simulation itself: defaults, keys, identification, items,
// model bytes and the import through the dialog.

#include "modules/plot3d/CPlot3DFixture.h"

#include "common/CScriptedPrompt.h"
#include "core/CByteWriter.h"
#include "modules/plot3d/dialogs/CPlot3DDialog.h"

#include <QIcon>
#include <QPushButton>

namespace
{
// Exercises a PLOT3D simulation as a whole: item ids, grouped variable names, matching by
// identification, import through the dialog, and rebuilding from saved bytes. chooseInDialog
// queues an answer that is played when importPlot3D opens its dialog, so it has to be called
// before each import. The model bytes test loads into a second simulation, which it registers and
// removes itself.
class CPlot3DSimulationTest : public CPlot3DFixture
{
protected:
    // Answers the next import dialog with the choice and OK.
    static void chooseInDialog(const QString& gridFile, const QVector<qint64>& blocks, bool ok = true)
    {
        // Captured by value, because the lambda runs only after this function has returned and its
        // parameters are gone.
        TestPrompt().answerDialog([=](QDialog* dialog) {
            auto* import = qobject_cast<CPlot3DDialog*>(dialog);
            EXPECT_TRUE(import);
            import->setData(gridFile, blocks, QString(), {}, {}, false);
            // Clicking the real button lets the dialog close through its own handling, and its
            // result is then returned as the answer. The buttons are found by object name, so
            // renaming them breaks this helper.
            dialog->findChild<QPushButton*>(ok ? "m_pOKB" : "m_pCancelB")->click();
            return dialog->result();
        });
    }
};
} // namespace

TEST_F(CPlot3DSimulationTest, ANewSimulation)
{
    EXPECT_EQ(m_pSimulation->getName(), QString("Plot3D"));
    EXPECT_EQ(m_pSimulation->getModuleType(), 1);
    EXPECT_FALSE(m_pSimulation->getTabIcon().isNull());
    EXPECT_TRUE(m_pSimulation->startClosingSimulation().isEmpty());
    EXPECT_FALSE(m_pSimulation->getIsDataInState());
    // Item type 1 is refused with -1 and uses up no id, as the next item still gets 1.
    EXPECT_EQ(m_pSimulation->createItem(1, -1, false, -1, -1, 0), -1);
    EXPECT_EQ(m_pSimulation->createItem(0, -1, false, -1, -1, 0), 1);
    // A wanted id is taken as given, and the next free id follows it: 8, not 2.
    EXPECT_EQ(m_pSimulation->createItem(0, -1, false, -1, 7, 0), 7);
    EXPECT_EQ(m_pSimulation->createItem(0, -1, false, -1, -1, 0), 8);
    EXPECT_EQ(m_pSimulation->getItemIdList(-1), QVector<qint64>({1, 7, 8}));
}

TEST_F(CPlot3DSimulationTest, FunctionVariableNamesAreGroupedByTheStoredCounts)
{
    // Counts of 2 and 3 ask for five names but only four are stored, so the second group is filled
    // up with an empty name.
    m_pSimulation->setParameter("FunctionVariableCountList", QVector<long long>({2, 3}), QVector<long long>());
    m_pSimulation->setParameter("FunctionVariableNameList", QStringList({"a", "b", "c", "d"}), QStringList());
    EXPECT_EQ(m_pSimulation->getFunctionVariableNameList(),
              QVector<QStringList>({{"a", "b"}, {"c", "d", ""}}));
    // A file without variables keeps its place as an empty group with count 0; otherwise the names
    // of later files would move to the wrong file.
    m_pSimulation->setFunctionVariableNameList({{"x"}, {}, {"y", "z"}});
    EXPECT_EQ(m_pSimulation->getParameterIntList("FunctionVariableCountList", {}), QVector<long long>({1, 0, 2}));
    EXPECT_EQ(m_pSimulation->getFunctionVariableNameList(), QVector<QStringList>({{"x"}, {}, {"y", "z"}}));
}

// The identification names the open simulation whatever its choice becomes; bytes without its
// identity (of an earlier version) tell where a saved case is kept: its file and its whole choice.
TEST_F(CPlot3DSimulationTest, IdentificationNamesTheSimulationAndElseItsWholeChoice)
{
    m_pSimulation->setFileName("case.tavlo");
    m_pSimulation->setGridFile("g.x");
    m_pSimulation->setGridFileIndexList({0, 2});
    m_pSimulation->setFunctionFileList({"p.f"});
    m_pSimulation->setFunctionVariableNameList({{"p"}});
    const QByteArray identification = m_pSimulation->saveIdentification();
    // The identity is the last part of the bytes, so cutting it off leaves just the file and the
    // choice.
    const QByteArray kept = identification.chopped(m_pSimulation->getIdentity().size());
    EXPECT_TRUE(m_pSimulation->isMatchIdentification(identification));
    EXPECT_TRUE(m_pSimulation->isMatchIdentification(kept));

    // Changing one option breaks the match by place, while the identity still finds the open
    // simulation.
    m_pSimulation->setParameter("IsReadTransient", true, false);
    EXPECT_TRUE(m_pSimulation->isMatchIdentification(identification));
    EXPECT_FALSE(m_pSimulation->isMatchIdentification(kept));
    m_pSimulation->setParameter("IsReadTransient", false, false);
    // The same blocks in another order are another choice.
    m_pSimulation->setGridFileIndexList({2, 0});
    EXPECT_FALSE(m_pSimulation->isMatchIdentification(kept));
    m_pSimulation->setGridFileIndexList({0, 2});
    EXPECT_TRUE(m_pSimulation->isMatchIdentification(kept));
    // A case never saved is found by no place, only by its identity.
    m_pSimulation->setFileName(QString());
    const QByteArray nowhere = m_pSimulation->saveIdentification().chopped(m_pSimulation->getIdentity().size());
    EXPECT_FALSE(m_pSimulation->isMatchIdentification(nowhere));
    EXPECT_TRUE(m_pSimulation->isMatchIdentification(identification));
    // The name goes back so that the refusals below come from the damaged bytes and not from an
    // empty file name.
    m_pSimulation->setFileName("case.tavlo");

    // Cut or inflated bytes match nothing and allocate nothing.
    const QByteArray place = identification.chopped(m_pSimulation->getIdentity().size());
    EXPECT_FALSE(m_pSimulation->isMatchIdentification(place.left(place.size() - 1)));
    CByteWriter inflated;
    // The last number announces 2147483647 list entries with none following. The count has to be
    // checked against the bytes left before memory is reserved for it.
    inflated << qint64(1) << QString("case.tavlo") << QString() << QString("g.x") << qint32(0x7fffffff);
    EXPECT_FALSE(m_pSimulation->isMatchIdentification(inflated.bytes()));
}

TEST_F(CPlot3DSimulationTest, ImportNamesTheSimulationAfterTheGridFolder)
{
    const QString file = grid("case/mesh.x", {IVector3D(2, 2, 2), IVector3D(3, 2, 2)});
    // Cancelling must leave both the items and the name untouched.
    chooseInDialog(file, {1}, false);
    EXPECT_FALSE(m_pSimulation->importPlot3D());
    EXPECT_TRUE(m_pSimulation->getItemIdList(0).isEmpty());
    EXPECT_EQ(m_pSimulation->getName(), QString("Plot3D"));

    chooseInDialog(file, {1});
    EXPECT_TRUE(m_pSimulation->importPlot3D());
    // The folder of the grid file is put in front of the former name, and the tool tip gives that
    // folder's full path.
    EXPECT_EQ(m_pSimulation->getName(), QString("case-Plot3D"));
    EXPECT_EQ(m_pSimulation->getToolTip(), QFileInfo(path("case")).absoluteFilePath());
    // Index 1 is the second block of the file, and it is named by its position there, not by its
    // position in the choice.
    EXPECT_EQ(blockNames(), QStringList({"Block 2"}));
    EXPECT_EQ(m_pSimulation->getGridFile(), file);
}

TEST_F(CPlot3DSimulationTest, ModelBytesRebuildTheBlocksFromTheStoredChoice)
{
    const QString file = grid("g.x", {IVector3D(2, 2, 2), IVector3D(3, 2, 2)});
    // The reversed choice checks that the order of the blocks is saved as well: index 1 comes
    // first, so Block 2 leads the list.
    m_pSimulation->updateComputationalData(gridPack(file, {1, 0}), CDataPack(), {}, false);
    const QByteArray bytes = m_pSimulation->saveToByteArray();

    auto* copy = new CPlot3DSimulation;
    // The copy is registered before loading, since its blocks are looked up below in the grid and
    // selectable managers under this id.
    const qint64 copyId = SimulationManager()->addSimulation(copy, 1);
    ASSERT_TRUE(copy->loadFromByteArray(bytes, 1.0));
    QStringList names;
    for (CItem* item : copy->getItemList(0)) {
        names.append(item->getName(0));
        EXPECT_EQ(GridManager()->getItemGridNameList(copyId, item->getId()), QStringList({file}));
        // Each rebuilt block has its six faces again.
        EXPECT_EQ(SelectableManager()->getItemSelectableList(1, copyId, item->getId(), 8).size(), 6);
    }
    EXPECT_EQ(names, QStringList({"Block 2", "Block 1"}));
    EXPECT_EQ(copy->getGridFile(), file);
    EXPECT_EQ(copy->getGridFileIndexList(), QVector<qint64>({1, 0}));
    // The copy of the same choice is another simulation: the first's identification is not its.
    EXPECT_FALSE(copy->isMatchIdentification(m_pSimulation->saveIdentification()));
    // Half of the bytes must be refused, even by a simulation that has already loaded the full
    // set.
    EXPECT_FALSE(copy->loadFromByteArray(bytes.left(bytes.size() / 2), 1.0));
    // Removal comes last, as the copy is not to be used after it.
    SimulationManager()->removeSimulation(copyId, 1);
}
