/*
 * Sets zones on blocks of grid files in a temporary folder and checks what registration leaves
 * behind: the grid held by the grid manager, the stored file names, the status and the handedness.
 * A test gives a zone its block index and file name, calls registerGrid, then fetches the grid
 * from the manager by simulation and zone id. The simulation's own file name matters throughout,
 * because relative grid names are taken from its folder. Status -1 goes with a registered grid, 0
 * with a file or block that is not found, and 1 with a block of another size.
 */
#include "modules/dravo/CDravoSimulationFixture.h"
#include "modules/dravo/ZoneGridFiles.h"

#include "core/CByteReader.h"
#include "core/CTransform.h"
#include "data/grid/IGrid.h"
#include "data/io/registry/CGridManager.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace
{
// A simulation file in a temporary folder with the grid file "grids/blocks.xyz"
// of three blocks: 4 x 3 x 2 at x from 0, the same block moved by 100 in x,
// and 5 x 3 x 2 at x from 200.
class CZoneGrid : public CDravoSimulationFixture
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first: m_pSimulation is used at the end of this method.
        CDravoSimulationFixture::SetUp();
        ASSERT_TRUE(m_Folder.isValid());
        // This folder also serves the failure cases as a path that exists but is not a grid file.
        ASSERT_TRUE(QDir(m_Folder.path()).mkpath("grids"));
        m_sGridFile = m_Folder.filePath("grids/blocks.xyz");
        ASSERT_TRUE(writeZoneGridFile(m_sGridFile, {IVector3D(4, 3, 2), IVector3D(4, 3, 2), IVector3D(5, 3, 2)}));
        // Only the folder of this name counts for the grids: seen from it, the grid file is
        // "grids/blocks.xyz".
        m_pSimulation->setFileName(m_Folder.filePath("case.tavlo"));
    }

    // Leaves the zone unregistered, so that a test can still change its file names or placement
    // before it calls registerGrid. Blocks count from 0; the default dimension fits blocks 0 and
    // 1, while block 2 needs 5 x 3 x 2.
    CZone* zone(qint64 id, qint64 block, const IVector3D& dimension = IVector3D(4, 3, 2))
    {
        auto* z = add<CZone>(ItemTypeZone, id, "Z", dimension);
        z->setGridFileIndex(block);
        z->setGridAbsoluteFileName(m_sGridFile);
        return z;
    }
    // Gives null when the zone has no registered grid. Otherwise the caller has to call Dispose on
    // the result once it is done with it.
    IGrid* grid(qint64 id) { return GridManager()->getGrid(m_nSimulationId, id, -1, -1.0); }
    // The point (1, 1, 1) of the zone's placed grid.
    DVector3D placedOrigin(qint64 id)
    {
        IGrid* placed = GridManager()->getTransformGrid(m_nSimulationId, id, -1.0);
        // ASSERT_TRUE cannot be used in a function that returns a value, so a missing grid is
        // reported here and the origin is returned in its place.
        EXPECT_TRUE(placed);
        if (!placed)
            return DVector3D();
        // The point is copied out before the grid is released.
        const DVector3D p = placed->getP(IVector3D(1, 1, 1));
        placed->Dispose();
        return p;
    }

    // The folder and its files go when the fixture is destroyed, so each test starts with newly
    // written grids.
    QTemporaryDir m_Folder;
    QString m_sGridFile;
};
} // namespace

TEST_F(CZoneGrid, RegistersItsBlockOnce)
{
    // Block 2 starts at x = 200. Its 5 x 3 x 2 points make 30 nodes and 4 * 2 * 1 = 8 cells.
    CZone* z = zone(1, 2, IVector3D(5, 3, 2));
    z->registerGrid();
    EXPECT_EQ(z->getGridStatus(), -1);
    EXPECT_EQ(z->getGridRelativeFileName(), "grids/blocks.xyz");
    IGrid* registered = grid(1);
    ASSERT_TRUE(registered);
    EXPECT_EQ(registered->getDimension(), IVector3D(5, 3, 2));
    EXPECT_EQ(registered->getP(IVector3D(1, 1, 1)), DVector3D(200, 0, 0));
    registered->Dispose();
    EXPECT_EQ(z->getNodeCount(), 30);
    EXPECT_EQ(z->getCellCount(), 8);

    // The total of the manager is compared, so a second entry would show under whatever id it was
    // stored.
    const int count = GridManager()->getGridCount();
    z->registerGrid();
    EXPECT_EQ(GridManager()->getGridCount(), count);

    // Removing the zone unregisters its grid.
    m_pSimulation->removeItem(1, -1);
    EXPECT_FALSE(grid(1));
}

TEST_F(CZoneGrid, ZonesOfOneFileTakeEachItsOwnBlockOfWhatWasReadOnce)
{
    // 300 blocks of three sizes in one file, each zone on its block.
    QVector<IVector3D> blocks;
    for (int b = 0; b < 300; ++b)
        blocks.append(IVector3D(2 + b % 3, 2, 2));
    const QString file = m_Folder.filePath("grids/many.x");
    ASSERT_TRUE(writeZoneGridFile(file, blocks));
    for (int b = 0; b < blocks.size(); ++b) {
        auto* z = add<CZone>(ItemTypeZone, b + 1, "Z", blocks.at(b));
        z->setGridFileIndex(b);
        z->setGridAbsoluteFileName(file);
        z->registerGrid();
        ASSERT_EQ(z->getGridStatus(), -1) << b;
    }
    // Checked only after all zones are registered, so that a later registration disturbing an
    // earlier grid would be seen.
    for (int b = 0; b < blocks.size(); ++b) {
        IGrid* registered = grid(b + 1);
        ASSERT_TRUE(registered) << b;
        EXPECT_EQ(registered->getDimension(), blocks.at(b)) << b;
        // The last point of the block, with unit steps and 100 between block starts: block 4 has I
        // = 2 + 4 % 3 = 3, so its x is 400 + 3 - 1 = 402.
        EXPECT_EQ(registered->getP(blocks.at(b)), DVector3D(100.0 * b + blocks.at(b).i - 1, 1, 1)) << b;
        registered->Dispose();
    }
    // The file written anew with other blocks: a zone registered now reads it again.
    ASSERT_TRUE(QFile::remove(file));
    ASSERT_TRUE(writeZoneGridFile(file, {IVector3D(3, 3, 3)}));
    auto* late = add<CZone>(ItemTypeZone, 301, "Z", blocks.at(0));
    late->setGridFileIndex(0);
    late->setGridAbsoluteFileName(file);
    late->registerGrid();
    // The zone still expects the old first block of 2 x 2 x 2, but the new file holds 3 x 3 x 3.
    // Blocks kept from the first reading would have matched and given -1.
    EXPECT_EQ(late->getGridStatus(), 1);
}

TEST_F(CZoneGrid, FailuresSetTheStatusAndKeepTheKeys)
{
    struct SCase
    {
        const char* name;
        qint64 block;
        IVector3D dimension;
        QString absolute;
        qint64 status;
    };
    // With three blocks in the file, index 3 is one past the end and gives 0. Block 2 does exist,
    // but as 5 x 3 x 2, so the mismatch gives 1.
    const SCase cases[] = {
        {"block beyond the file", 3, IVector3D(4, 3, 2), m_sGridFile, 0},
        {"negative block", -1, IVector3D(0, 0, 0), m_sGridFile, 0},
        {"other dimension", 2, IVector3D(4, 3, 2), m_sGridFile, 1},
        {"missing file", 0, IVector3D(4, 3, 2), m_Folder.filePath("nowhere.xyz"), 0},
        {"a folder", 0, IVector3D(4, 3, 2), m_Folder.filePath("grids"), 0},
    };
    // Each case has its own zone id, so a grid from one case cannot be mistaken for that of
    // another.
    qint64 id = 1;
    for (const SCase& c : cases) {
        CZone* z = zone(id, c.block, c.dimension);
        z->setGridAbsoluteFileName(c.absolute);
        z->registerGrid();
        EXPECT_EQ(z->getGridStatus(), c.status) << c.name;
        EXPECT_EQ(z->getGridAbsoluteFileName(), c.absolute) << c.name;
        // The relative name is still empty after each of these failures, while the absolute one
        // stays as it was given.
        EXPECT_EQ(z->getGridRelativeFileName(), QString()) << c.name;
        EXPECT_FALSE(grid(id)) << c.name;
        ++id;
    }
}

TEST_F(CZoneGrid, FindsAMovedFileByItsRelativePath)
{
    CZone* z = zone(1, 0);
    // No file lies at this absolute path, so the relative name below has to lead to it.
    // Registration then replaces the absolute name by that of the file found.
    z->setGridAbsoluteFileName(m_Folder.filePath("old/blocks.xyz"));
    z->setGridRelativeFileName("grids/blocks.xyz");
    z->registerGrid();
    EXPECT_EQ(z->getGridStatus(), -1);
    EXPECT_EQ(z->getGridAbsoluteFileName(), m_sGridFile);
    IGrid* registered = grid(1);
    EXPECT_TRUE(registered);
    if (registered)
        registered->Dispose();

    // A simulation file in another folder: the relative path is taken from there.
    m_pSimulation->setFileName(m_Folder.filePath("sub/case.tavlo"));
    CZone* other = zone(2, 1);
    // This time the relative name is the wrong one, as "sub" holds no such file. The absolute name
    // finds the grid, and the relative one is rebuilt from "sub": one folder up, then into
    // "grids".
    other->setGridRelativeFileName("blocks.xyz");
    other->registerGrid();
    EXPECT_EQ(other->getGridRelativeFileName(), "../grids/blocks.xyz");
    EXPECT_EQ(other->getGridAbsoluteFileName(), m_sGridFile);
}

TEST_F(CZoneGrid, ZonesLoadedTogetherRegisterAsEachAloneDoes)
{
    const QString leftFile = m_Folder.filePath("grids/left.xyz");
    ASSERT_TRUE(writeZoneGridFile(leftFile, {IVector3D(4, 3, 2)}, {-1.0}));
    CTransform mirror;
    // Scaling x by -1 about the origin turns the handedness over and moves the start of block 1
    // from x = 100 to x = -100.
    mirror.appendScale(DVector3D(-1, 1, 1), DVector3D(0, 0, 0));
    // Each registered alone as it is made: files named by absolute and by relative paths, a
    // missing one, a left-handed block and a mirrored placement.
    zone(1, 0)->registerGrid();
    CZone* mirrored = zone(2, 1);
    mirrored->registerGrid();
    mirrored->transformItem(mirror, true);
    CZone* moved = zone(3, 2, IVector3D(5, 3, 2));
    moved->setGridAbsoluteFileName(m_Folder.filePath("old/blocks.xyz"));
    moved->setGridRelativeFileName("grids/blocks.xyz");
    moved->registerGrid();
    CZone* missing = zone(4, 0);
    missing->setGridAbsoluteFileName(m_Folder.filePath("nowhere.xyz"));
    missing->registerGrid();
    CZone* left = zone(5, 0);
    left->setGridAbsoluteFileName(leftFile);
    left->registerGrid();
    CZone* leftMirrored = zone(6, 0);
    leftMirrored->setGridAbsoluteFileName(leftFile);
    leftMirrored->registerGrid();
    leftMirrored->transformItem(mirror, true);
    // In order of id: the mirrored zone 2 and the left-handed zone 5 are false. Zone 6 is
    // left-handed and mirrored, so the two cancel to true; zone 4 has no grid and reads true.
    const QVector<bool> handedness = {true, false, true, true, false, true};
    for (qint64 id = 1; id <= 6; ++id)
        EXPECT_EQ(m_pSimulation->getItem(id, -1)->getParameterBool("Grid.IsRHS", true), handedness.at(int(id - 1))) << id;
    // Taken after all registrations and placements, so that the bytes hold their results. All
    // three loads below start from these same bytes.
    const QByteArray alone = m_pSimulation->saveToByteArray();
    // What registration keeps of each: the file names, the status and the handedness.
    const auto registration = [this](qint64 id) {
        auto* z = dynamic_cast<CZone*>(m_pSimulation->getItem(id, -1));
        // A zone lost in the load gives an empty list, which fails the comparison instead of
        // dereferencing null.
        return z ? QStringList{z->getGridAbsoluteFileName(), z->getGridRelativeFileName(),
                               QString::number(z->getGridStatus()),
                               QString::number(z->getParameterBool("Grid.IsRHS", true))}
                 : QStringList();
    };
    QVector<QStringList> zones;
    for (qint64 id = 1; id <= 6; ++id)
        zones.append(registration(id));

    // All gone and loaded again together (an undo of their delete): the same zones, the same
    // grids and handedness.
    for (qint64 id = 1; id <= 6; ++id)
        m_pSimulation->removeItem(id, -1);
    // The old grids must be gone first, or the checks after the load could pass on them.
    ASSERT_FALSE(grid(1));
    ASSERT_TRUE(m_pSimulation->loadFromByteArray(alone, -1));
    // (The zone of the missing file takes its relative name when its bytes are read, before any
    // registration.)
    for (qint64 id : {1, 2, 3, 5, 6})
        EXPECT_EQ(registration(id), zones.at(int(id - 1))) << id;
    for (qint64 id = 1; id <= 6; ++id)
        EXPECT_EQ(m_pSimulation->getItem(id, -1)->getParameterBool("Grid.IsRHS", true), handedness.at(int(id - 1))) << id;
    // The mirrored placement came back with the zone: (100, 0, 0) maps to (-100, 0, 0).
    EXPECT_EQ(placedOrigin(2), DVector3D(-100, 0, 0));
    EXPECT_FALSE(grid(4));
    EXPECT_EQ(dynamic_cast<CZone*>(m_pSimulation->getItem(4, -1))->getGridStatus(), 0);

    // Loaded again for a simulation file in another folder: each relative path is taken from there.
    for (qint64 id = 1; id <= 6; ++id)
        m_pSimulation->removeItem(id, -1);
    m_pSimulation->setFileName(m_Folder.filePath("sub/case.tavlo"));
    ASSERT_TRUE(m_pSimulation->loadFromByteArray(alone, -1));
    for (qint64 id : {1, 2, 3})
        EXPECT_EQ(dynamic_cast<CZone*>(m_pSimulation->getItem(id, -1))->getGridRelativeFileName(), "../grids/blocks.xyz")
            << id;
    EXPECT_EQ(dynamic_cast<CZone*>(m_pSimulation->getItem(5, -1))->getGridRelativeFileName(), "../grids/left.xyz");
    for (qint64 id = 1; id <= 6; ++id)
        EXPECT_EQ(m_pSimulation->getItem(id, -1)->getParameterBool("Grid.IsRHS", true), handedness.at(int(id - 1))) << id;

    // A grid file gone between two loads is looked up again: its zones find none.
    for (qint64 id = 1; id <= 6; ++id)
        m_pSimulation->removeItem(id, -1);
    // Only this file goes. Zones 5 and 6 must fail while zone 1, loaded in the same batch from the
    // other file, still registers.
    ASSERT_TRUE(QFile::remove(leftFile));
    ASSERT_TRUE(m_pSimulation->loadFromByteArray(alone, -1));
    for (qint64 id : {5, 6}) {
        EXPECT_EQ(dynamic_cast<CZone*>(m_pSimulation->getItem(id, -1))->getGridStatus(), 0) << id;
        EXPECT_FALSE(grid(id)) << id;
    }
    EXPECT_EQ(dynamic_cast<CZone*>(m_pSimulation->getItem(1, -1))->getGridStatus(), -1);
}

TEST_F(CZoneGrid, AnAnalysedRunRegistersNothing)
{
    m_pSimulation->setOpenSimulation(OpenSimulationAnalyze);
    CZone* z = zone(1, 0);
    z->registerGrid();
    // Status -1 alone does not prove that a grid exists: here it stands with no relative name and
    // no grid.
    EXPECT_EQ(z->getGridStatus(), -1);
    EXPECT_EQ(z->getGridRelativeFileName(), QString());
    EXPECT_FALSE(grid(1));
}

TEST_F(CZoneGrid, CountsWithoutAGridFollowTheDimension)
{
    struct SCase
    {
        IVector3D dimension;
        qint64 nodes;
        qint64 cells;
    };
    // 4 x 3 x 2 nodes are 24, with 3 * 2 * 1 = 6 cells. At one node in K the flat direction still
    // counts as one layer, giving 3 * 2 = 6 cells, and a zero in one direction makes both counts
    // 0.
    const SCase cases[] = {{IVector3D(4, 3, 2), 24, 6}, {IVector3D(4, 3, 1), 12, 6}, {IVector3D(0, 3, 2), 0, 0}};
    qint64 id = 1;
    for (const SCase& c : cases) {
        CZone* z = add<CZone>(ItemTypeZone, id++, "Z", c.dimension);
        EXPECT_EQ(z->getNodeCount(), c.nodes);
        EXPECT_EQ(z->getCellCount(), c.cells);
    }
}

TEST_F(CZoneGrid, IdentificationOfTheGrid)
{
    // Zones 1 and 3 share block 0; zone 2 has the same shape 100 further along x. Before
    // registration the identifications are empty.
    CZone* a = zone(1, 0);
    CZone* moved = zone(2, 1);
    CZone* same = zone(3, 0);
    EXPECT_TRUE(a->getEntityIdentification().isEmpty());
    EXPECT_TRUE(a->getCompleteIdentification().isEmpty());
    for (CZone* z : {a, moved, same})
        z->registerGrid();

    // Entity: the dimension, then the squared distances of the identification
    // points from the first one, reduced below 1e-9: equal for moved copies.
    const QByteArray entity = a->getEntityIdentification();
    CByteReader reader(entity);
    qint64 dimension[3] = {0, 0, 0};
    qint32 count = -1;
    // The reads run from left to right and each moves the reader on, so their order has to be that
    // of the bytes: three 64-bit sizes, then a 32-bit count.
    ASSERT_TRUE(reader.read(dimension[0]) && reader.read(dimension[1]) && reader.read(dimension[2]) &&
                reader.read(count));
    EXPECT_EQ(IVector3D(dimension), IVector3D(4, 3, 2));
    EXPECT_GT(count, 0);
    for (qint32 n = 0; n < count; ++n) {
        double value = -1;
        ASSERT_TRUE(reader.read(value));
        EXPECT_TRUE(value >= 0 && value < 1e-9) << value;
    }
    // Nothing may follow the counted distances.
    EXPECT_TRUE(reader.atEnd());
    EXPECT_EQ(moved->getEntityIdentification(), entity);

    // Complete: the entity bytes, then the identification points: apart for moved copies.
    const QByteArray complete = a->getCompleteIdentification();
    CByteReader completeReader(complete);
    QByteArray head;
    ASSERT_TRUE(completeReader.read(head));
    EXPECT_EQ(head, entity);
    // A point is three doubles of 8 bytes, so the rest must divide by 24.
    EXPECT_EQ(completeReader.remaining() % 24, 0);
    EXPECT_GT(completeReader.remaining(), 0);
    EXPECT_NE(moved->getCompleteIdentification(), complete);
    EXPECT_EQ(same->getCompleteIdentification(), complete);
    // The matches are zone 1 itself and zone 3; the moved zone 2 is not among them.
    EXPECT_EQ(m_pSimulation->getItemMatchList(ItemTypeZone, complete).size(), 2);
}

TEST_F(CZoneGrid, HandednessFollowsTheGridAndItsPlacement)
{
    const QString leftFile = m_Folder.filePath("grids/left.xyz");
    ASSERT_TRUE(writeZoneGridFile(leftFile, {IVector3D(4, 3, 2)}, {-1.0}));
    CZone* left = zone(1, 0);
    left->setGridAbsoluteFileName(leftFile);
    left->registerGrid();
    EXPECT_FALSE(left->getIsRightHand());
    // The default passed is true, so false can only come from the value the zone has stored.
    EXPECT_FALSE(left->getParameterBool("Grid.IsRHS", true));

    CZone* right = zone(2, 0);
    right->registerGrid();
    EXPECT_TRUE(right->getIsRightHand());
    CTransform mirror;
    mirror.appendScale(DVector3D(-1, 1, 1), DVector3D(0, 0, 0));
    right->transformItem(mirror, true);
    EXPECT_FALSE(right->getIsRightHand());

    // A batch load leaves the flag as it stands.
    m_pSimulation->setLoadSimulationLevel(DravoLoadSimulationBatch);
    // A second mirroring would make the grid right-handed again. That the flag stays false shows
    // it was not worked out anew.
    right->transformItem(mirror, true);
    EXPECT_FALSE(right->getIsRightHand());
}

TEST_F(CZoneGrid, TransformsComposeAfterThePlacement)
{
    CZone* z = zone(1, 0);
    DMatrix4x4 start;
    start.Translate(DVector3D(1, 0, 0));
    // Set before registration, so the grid has to take up a placement that is already there.
    z->setGridTransform(start);
    z->registerGrid();
    EXPECT_EQ(placedOrigin(1), DVector3D(1, 0, 0));

    CTransform step;
    DMatrix4x4 up;
    up.Translate(DVector3D(0, 2, 0));
    step.setMatrix(up);
    // Composed, the origin goes through both moves: to (1, 0, 0) by the first placement, then to
    // (1, 2, 0) by the step.
    z->transformItem(step, true);
    EXPECT_EQ(z->getGridTransform().Map(DVector3D(0, 0, 0)), DVector3D(1, 2, 0));
    EXPECT_EQ(placedOrigin(1), DVector3D(1, 2, 0));

    // Without compose the transform replaces the placement.
    z->transformItem(step, false);
    // The shift of 1 in x came from the first placement and is gone with it.
    EXPECT_EQ(z->getGridTransform().Map(DVector3D(0, 0, 0)), DVector3D(0, 2, 0));
    EXPECT_EQ(placedOrigin(1), DVector3D(0, 2, 0));
}

TEST_F(CZoneGrid, FlippingReversesTheRegisteredGrid)
{
    CZone* z = zone(1, 0);
    z->registerGrid();
    // The block has four points in I, from x = 0 to x = 3, so the reversed grid starts at x = 3.
    // It is read without the placement, since the registered points themselves change.
    z->flipDirection(Direction_I);
    IGrid* flipped = grid(1);
    ASSERT_TRUE(flipped);
    EXPECT_EQ(flipped->getP(IVector3D(1, 1, 1)), DVector3D(3, 0, 0));
    flipped->Dispose();

    z->setConvert(IVector3D(1, 0, 0), true);
    IGrid* back = grid(1);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getP(IVector3D(1, 1, 1)), DVector3D(0, 0, 0));
    back->Dispose();
}
