/*
 * Tests a single Corvu block: how its conditions get their ids, how its grid path is stored and
 * found again, what it writes to the input file and how the display of its conditions is saved and
 * restored. The simulation, the temporary folder and the small grid come from a shared fixture.
 * The stored path depends on the file name of the simulation, so the path test changes that name
 * before saving or loading. Selectables are separate from the conditions and are made on request,
 * and the display bytes refer to conditions by id.
 */
#include "modules/corvu/CCorvuBlockFixture.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "modules/corvu/selection/CCorvuBCSelectable.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include "common/QtPrinters.h"

namespace
{
// Adds to the shared block fixture a way to get a block's part of the input file as text.
class CCorvuUnsBlockTest : public CCorvuBlockFixture
{
protected:
    QString sections(const CCorvuUnsBlock& block) const
    {
        QString text;
        QTextStream stream(&text);
        block.exportInputFile(stream);
        stream.flush();
        return text;
    }
};
}

TEST_F(CCorvuUnsBlockTest, NewBlockAndConditionIds)
{
    CCorvuUnsBlock* block = addBlock();
    ASSERT_TRUE(block);
    EXPECT_EQ(block->getName(0), "NONAME");
    EXPECT_EQ(block->getItemType(), 0);
    EXPECT_EQ(block->getMask(), 1);
    EXPECT_EQ(block->getGridType(), 2);
    EXPECT_EQ(block->getBCCount(), 0);
    // The first id is 1. Each next one is the highest id in use plus one, so an id freed at the
    // end is given out again.
    EXPECT_EQ(block->createBC("a", 0, false), 1);
    EXPECT_EQ(block->createBC("b", 0, false), 2);
    // Ids 1, 2, 5: the next is 6; deleting 5 makes the next 3.
    block->setBCName(5, "e");
    // Naming the unknown id 5 above created that condition. The next id is therefore 6, and the
    // free 3 and 4 are not filled.
    EXPECT_EQ(block->createBC("f", 0, false), 6);
    block->deleteBC(6);
    EXPECT_EQ(block->getBCIdAt(2), 5);
    block->deleteBC(5);
    // Deleting an id that does not exist is allowed and changes nothing.
    block->deleteBC(42);
    EXPECT_EQ(block->createBC("c", 1, false), 3);
    EXPECT_EQ(block->getBCType(3), 1);
    // The subtype of a new condition starts at 1.
    EXPECT_EQ(block->getBCSubType(3), 1);
    // Index and id differ by one here: ids 1, 2, 3 sit at 0, 1, 2. An index outside the list gives
    // -1.
    EXPECT_EQ(block->getBCIndexOfId(3), 2);
    EXPECT_EQ(block->getBCIdAt(3), -1);
    EXPECT_EQ(block->getBCIdAt(-1), -1);
}

TEST_F(CCorvuUnsBlockTest, GridPathFollowsTheSimulationFile)
{
    CCorvuUnsBlock* block = addBlock();
    block->setGridAbsoluteFileName("/a/c/g.vrt");
    // The bytes hold the item data first and then the grid path, so the item part has to be read
    // before the path can be reached.
    auto pathOf = [](const QByteArray& bytes) {
        CByteReader reader(bytes);
        QByteArray item;
        QString path;
        reader.read(item);
        reader.read(path);
        return path;
    };
    // As long as the simulation has no file there is nothing to be relative to, and the absolute
    // path is stored.
    EXPECT_EQ(pathOf(block->saveToByteArray()), "/a/c/g.vrt");
    m_pSimulation->setFileName("/a/b/s.tavlo");
    const QByteArray bytes = block->saveToByteArray();
    // Seen from the folder /a/b of the simulation file, /a/c/g.vrt is one step up and then into c.
    EXPECT_EQ(pathOf(bytes), "../c/g.vrt");
    // Read back as an undo reads them, saved or not, the bytes write as they were written.
    for (const QString& file : {QString("/a/b/s.tavlo"), QString()}) {
        SCOPED_TRACE(file.toStdString());
        m_pSimulation->setFileName(file);
        const QByteArray written = block->saveToByteArray();
        // The version -1 stands for reading back an undo state. The relative name is empty
        // afterwards, whereas a load with version 1.0 keeps it until the grid is registered.
        ASSERT_TRUE(block->loadFromByteArray(written, -1));
        EXPECT_EQ(block->saveToByteArray(), written);
        EXPECT_EQ(block->getGridRelativeFileName(), QString());
    }
    m_pSimulation->setFileName("/a/b/s.tavlo");

    // A load keeps the relative path; registration finds the file from it.
    const QString grid = writeGrid();
    // The simulation file lies in the subfolder "case", so "../grid.cgns" leads back to the grid
    // in the temporary folder.
    m_pSimulation->setFileName(m_Dir.filePath("case/s.tavlo"));
    CCorvuUnsBlock* loaded = addBlock();
    CByteWriter writer;
    // The call is limited to the base class to get the item part alone; the path is then written
    // by hand behind it, in the order the load expects.
    writer << loaded->CItem::saveToByteArray() << QString("../grid.cgns");
    ASSERT_TRUE(loaded->loadFromByteArray(writer.bytes(), 1.0));
    EXPECT_EQ(loaded->getGridRelativeFileName(), "../grid.cgns");
    loaded->registerGrid();
    EXPECT_EQ(QFileInfo(loaded->getGridAbsoluteFileName()).canonicalFilePath(), QFileInfo(grid).canonicalFilePath());
    EXPECT_EQ(loaded->getGridStatus(), -1);

    // A missing grid sets status 0 and changes no key.
    CCorvuUnsBlock* missing = addBlock();
    missing->setGridAbsoluteFileName(m_Dir.filePath("gone.vrt"));
    missing->setGridRelativeFileName("gone.vrt");
    // Takes the stored keys alone, so that the comparison after registration shows that the
    // failure did not alter them.
    const QByteArray before = missing->CDataPack::saveToByteArray();
    missing->registerGrid();
    EXPECT_EQ(missing->getGridStatus(), 0);
    EXPECT_EQ(missing->CDataPack::saveToByteArray(), before);
    EXPECT_EQ(missing->getNodeCount(), 0);
    EXPECT_EQ(missing->getCellCount(), 0);
    EXPECT_FALSE(missing->loadFromByteArray(QByteArray("x"), 1.0));
}

TEST_F(CCorvuUnsBlockTest, BlockSection)
{
    CCorvuUnsBlock* block = addBlock();
    block->setName("wing", 0);
    block->setGridAbsoluteFileName("/data/run one/wing.vrt");
    // The remote name is stored here but not used yet: the first check still expects the local
    // path.
    block->setParameter("Grid.RemoteFileName", "/remote/wing.vrt", "");
    // The blank in the folder name is written as "?" and the ending .vrt is dropped.
    EXPECT_EQ(sections(*block), "\n\n!%%%%%!\n! UNS !\n!%%%%%!\n--uns\n\t-name wing\n\t-prefix.starcd /data/run?one/wing\n");
    m_pSimulation->setParameter("Run.IsRemoteServer", true, false);
    block->setScale(2);
    // With the remote server on, the prefix comes from the remote name. A single scale of 2 is
    // written for all three axes.
    EXPECT_TRUE(sections(*block).endsWith("\t-prefix.starcd /remote/wing\n\t-scale 2 2 2\n"));

    // Thermal conditions: a typed wall, a condition without a type, the Robin pair.
    const qint64 wall = block->createBC("W", 0, false);
    block->setBCParameter(wall, "Temperature", 300);
    block->setBCParameter(wall, "Qs", 1.5e-05);
    block->setBCParameter(wall, "Robin_A", 1234567);
    // Type 4 has no text for the input file, so this condition writes nothing at all, not even its
    // name or its temperature.
    const qint64 none = block->createBC("N", 4, false);
    block->setBCParameter(none, "Temperature", 300);
    QString text;
    QTextStream stream(&text);
    block->exportBCInputFile(wall, stream);
    block->exportBCInputFile(none, stream);
    stream.flush();
    // Only the first Robin value is set so far. The line needs both, so it is left out here and
    // appears once Robin_G is given.
    EXPECT_EQ(text, "--bc\n\t-name W\n\t-type solid.wall\n\t-Ts 300\n\t-qs 1.5e-05\n");
    block->setBCParameter(wall, "Robin_G", 2);
    // Numbers are written with six significant digits, so 1234567 becomes 1.23457e+06.
    EXPECT_TRUE(sections(*block).endsWith("\t-qs 1.5e-05\n\t-robin 1.23457e+06 2\n"));

    // Nothing without a registered simulation.
    CCorvuUnsBlock loose;
    loose.setName("x", 0);
    EXPECT_EQ(sections(loose), "");
}

TEST_F(CCorvuUnsBlockTest, SelectablesAndDisplayBytes)
{
    CCorvuUnsBlock* block = addBlock();
    for (const char* name : {"Wall", "inlet", "outlet"})
        block->createBC(name, 0, false);
    // The conditions were created with false as the last argument, so view 1 has no selectable for
    // them until createSelectable runs.
    EXPECT_TRUE(SelectableManager()->getItemSelectableList(1, m_nSimulationId, block->getId(), 2).isEmpty());
    block->createSelectable(-1);
    ASSERT_EQ(SelectableManager()->getItemSelectableList(1, m_nSimulationId, block->getId(), 2).size(), 3);
    ASSERT_TRUE(block->getMainSelectable(1));
    EXPECT_EQ(block->getBCSelectable(1, 2).size(), 1);

    block->deleteBC(3);
    // Deleting a condition also takes its selectable out of the view.
    EXPECT_TRUE(block->getBCSelectable(1, 3).isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_TRUE(block->saveDispToByteArray(-1).isEmpty());
    // Bytes that are valid for view 1 are still refused for view -1, as they can only be applied
    // to a single view.
    EXPECT_FALSE(block->loadDispFromByteArray(block->saveDispToByteArray(1), -1, 1.7));
    auto* wall = dynamic_cast<CCorvuBCSelectable*>(block->getBCSelectable(1, 1).first());
    ASSERT_TRUE(wall);
    wall->setWireframeColor(QColor(255, 0, 0), false);
    // The bytes are taken while the wireframe is red. The colour is changed to blue before the
    // load, so equal bytes afterwards prove that the load brought the red back.
    const QByteArray wallBytes = wall->saveDispToByteArray();

    // Bytes naming BC 1 and an unknown id 9: BC 1 restored, 9 skipped, BC 2 (left out) removed.
    CByteWriter writer;
    writer << qint64(2) << qint64(1) << wallBytes << qint64(9) << QByteArray("?");
    wall->setWireframeColor(QColor(0, 0, 255), false);
    ASSERT_TRUE(block->loadDispFromByteArray(writer.bytes(), 1, 1.7));
    EXPECT_EQ(wall->saveDispToByteArray(), wallBytes);
    EXPECT_TRUE(block->getBCSelectable(1, 2).isEmpty());

    // A count beyond the bytes is a load failure that changes nothing.
    CByteWriter huge;
    // Cutting off the first 8 bytes removes the leading 1, so the block reads 1000000 as its
    // number of entries with almost nothing behind it.
    huge << qint64(1) << qint64(1000000) << QByteArray();
    EXPECT_FALSE(block->loadDispFromByteArray(huge.bytes().mid(8), 1, 1.7));
    EXPECT_EQ(block->getBCSelectable(1, 1).size(), 1);

    // The round trip of the saved display: one entry, BC 1.
    CByteReader reader(block->saveDispToByteArray(1));
    qint64 count = 0;
    qint64 id = 0;
    ASSERT_TRUE(reader.read(count) && reader.read(id));
    // Condition 3 was deleted and the selectable of 2 went with the earlier load, so 1 is the only
    // entry left to save.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(id, 1);
}

TEST_F(CCorvuUnsBlockTest, ItemDataAndTransform)
{
    CCorvuUnsBlock* a = addBlock();
    CCorvuUnsBlock* b = addBlock();
    a->setName("A", 0);
    a->setParameter("1D.Shared", "x", "");
    // Name and parameters are taken over from the other block, while both remain separate items.
    EXPECT_TRUE(b->copyItemData(a));
    EXPECT_EQ(b->getName(0), "A");
    EXPECT_EQ(b->getItemData(), a->getItemData());
    CTransform move;
    DMatrix4x4 shift;
    shift.setToIdentity();
    shift(0, 3) = 2;
    move.setMatrix(shift);
    // The two moves add up, 2 and 2 to 4 along x, and the flag, once false and once true, makes no
    // difference to the result.
    a->transformItem(move, false);
    a->transformItem(move, true);
    EXPECT_EQ(a->getGridTransform()(0, 3), 4);
}

TEST_F(CCorvuUnsBlockTest, ManyConditionsKeepTheirIdsSelectablesAndDisplay)
{
    CCorvuUnsBlock* block = addBlock();
    QVector<QPair<QString, qint64>> list;
    QVector<qint64> expected;
    // Types alternate: an even n gives type 0 and an odd n type 4. Condition n gets id n + 1.
    for (int n = 0; n < 40; ++n)
    {
        list.append({QString("r%1").arg(n), n % 2 == 0 ? 0 : 4});
        expected.append(n + 1);
    }
    EXPECT_EQ(block->createBCList(list), expected);
    // Id 33 belongs to n = 32, hence "r32". Id 34 belongs to n = 33, which is odd and so has type
    // 4.
    EXPECT_EQ(block->getBCName(33), "r32");
    EXPECT_EQ(block->getBCType(34), 4);
    block->deleteBC(7);
    block->deleteBC(40);
    // With 40 deleted the highest id is 39, so the new condition gets 40 again; the gap at 7 is
    // not filled.
    EXPECT_EQ(block->createBC("late", 0, false), 40);
    // 39 conditions are left and the new one is last, at index 38. From the gap at 7 onwards an
    // index can no longer be worked out from the id.
    EXPECT_EQ(block->getBCIndexOfId(40), 38);

    // One selectable per condition, also when made again.
    block->createSelectable(-1);
    // The second call must replace or keep what is there: 39 selectables are expected, not 78.
    block->createSelectable(-1);
    EXPECT_EQ(SelectableManager()->getItemSelectableList(1, m_nSimulationId, block->getId(), 2).size(), 39);
    EXPECT_TRUE(block->getBCSelectable(1, 7).isEmpty());
    const QHash<qint64, QVector<ISelectable*>> map = block->getBCSelectableMap(1);
    // The map holds the same selectables as the lookup by single id, here compared for condition
    // 40.
    EXPECT_EQ(map.size(), 39);
    EXPECT_EQ(map.value(40), block->getBCSelectable(1, 40));

    // The display of three conditions comes back to each of them, not to a neighbour.
    auto colour = [block](qint64 id) {
        return dynamic_cast<CCorvuBCSelectable*>(block->getBCSelectable(1, id).first());
    };
    colour(2)->setWireframeColor(QColor(255, 0, 0), false);
    colour(21)->setWireframeColor(QColor(0, 255, 0), false);
    colour(40)->setWireframeColor(QColor(0, 0, 255), false);
    const QByteArray saved = block->saveDispToByteArray(1);
    // Kept for the condition in the middle, which lies behind the gap and would show a shift
    // between index and id.
    const QByteArray second = colour(21)->saveDispToByteArray();
    // All three get the same colour before the load, so an entry applied to the wrong condition
    // could not go unnoticed.
    for (qint64 id : {2, 21, 40})
        colour(id)->setWireframeColor(QColor(1, 1, 1), false);
    ASSERT_TRUE(block->loadDispFromByteArray(saved, 1, 1.7));
    EXPECT_EQ(colour(21)->saveDispToByteArray(), second);
    // Saving again must give the same bytes, which covers the other conditions as well as the
    // three that were coloured.
    EXPECT_EQ(block->saveDispToByteArray(1), saved);
}
