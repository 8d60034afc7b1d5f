// Grid imports and results analyses of a Pelmo simulation in the real main
// window: files that do not read as grids are refused with their reason (the
// file that is cut, coordinates that are not read, no volume) and change
// nothing, blank lines among STAR-CD vertices are passed over, the first CGNS
// import names the simulation and later ones keep its name, an import is one
// undo step that puts the name back, the first import into an empty view
// fits the view to the block, and a results folder is refused, or read with
// each step whose files do not read (missing, cut, text, a field of another
// length, other vertices) named with its file.

#include "modules/pelmo/CPelmoWindowFixture.h"

#include "common/StarCDFixtures.h"
#include "data/grid/CUnstructuredGrid.h"
#include "data/io/registry/CGridManager.h"
#include "framework/CDisposer.h"
#include "modules/common/ViewPane.h"
#include "ui/panel/CItemPanel.h"
#include "ui/widgets/CTabBar.h"
#include "ui/widgets/CTabWidget.h"
#include "view/COglViewer.h"
#include "view/COpenGLDrawer.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace
{
class CPelmoImportWindowTest : public CPelmoWindowFixture
{
protected:
    QString write(const QString& name, const QByteArray& bytes) const
    {
        const QString path = m_Folder.filePath(name);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // A CGNS grid of one tetrahedron with the boundaries "Wall" and "inlet".
    QString cgnsGrid(const QString& name) const
    {
        const QString path = m_Folder.filePath(name);
        EXPECT_TRUE(writeCGNS(path, cgnsTetrahedron("Wall", "inlet")));
        return path;
    }
    // A STAR-CD case "<base>.inp" naming the region WALL beside its grid: a unit square moved by
    // the offset, its one face in WALL.
    QString starCDCase(const QString& base, double offset) const
    {
        EXPECT_TRUE(writeStarCDSquare(m_Folder.filePath(base), "WALL", offset));
        return write(base + ".inp", "RDEF,1,WALL\n");
    }
    CTabWidget* tabs() const { return m_pWindow->findChild<CTabWidget*>("m_pSimulationTabList"); }
    COpenGLDrawer* drawer() const
    {
        COglViewer* pane = findViewPane(m_pWindow->getActiveViewId());
        return pane ? pane->getOpenGLDrawer() : nullptr;
    }
};
} // namespace

TEST_F(CPelmoImportWindowTest, GridFilesThatDoNotReadAreRefusedAndChangeNothing)
{
    ASSERT_TRUE(openWindow());
    const QByteArray cgns = [&] {
        QFile file(cgnsGrid("whole.cgns"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_FALSE(cgns.isEmpty());
    write("empty.cgns", QByteArray());
    write("notes.cgns", "These are notes, not a grid.\n");
    write("cut.cgns", cgns.left(cgns.size() / 2));
    SCGNSZone single = cgnsTetrahedron("Wall", "inlet");
    single.singlePrecision = true;
    ASSERT_TRUE(writeCGNS(m_Folder.filePath("single.cgns"), single));
    // A zone that truly cannot be read beside two that can.
    ASSERT_TRUE(writeCGNS(m_Folder.filePath("blocky.cgns"), cgnsHexaAndTetraZones()));
    ASSERT_TRUE(addStructuredCGNSZone(m_Folder.filePath("blocky.cgns"), "Block"));
    // Grids that read but hold no volume, and a cell naming a node its zone does not hold.
    ASSERT_TRUE(writeCGNS(m_Folder.filePath("points.cgns"), cgnsVertices(27)));
    ASSERT_TRUE(writeCGNSBase(m_Folder.filePath("surface.cgns"), "Surfaces", 2, {cgnsBottomTriangles()}));
    SCGNSZone far = cgnsHexaAndTetraZones().first();
    far.sections[0].connectivity[5] = 500;
    ASSERT_TRUE(writeCGNS(m_Folder.filePath("far.cgns"), far));
    QFile adf(TAVLO_TEST_DATA_DIR "/faults/cgns/adf-then-short/1-valid-adf.cgns");
    ASSERT_TRUE(adf.open(QIODevice::ReadOnly));
    write("cut-adf.cgns", adf.readAll().left(int(adf.size() / 2)));

    // STAR-CD cases whose vertex file is missing, empty, text or cut in a record.
    write("none.inp", "RDEF,1,WALL\n");
    write("blank.inp", "RDEF,1,WALL\n");
    write("blank.vrt", QByteArray());
    write("words.inp", "RDEF,1,WALL\n");
    write("words.vrt", "just a line of words\nand another one\n");
    starCDCase("cut", 0.0);
    {
        QFile vertices(m_Folder.filePath("cut.vrt"));
        ASSERT_TRUE(vertices.resize(64 * 3 + 20));
    }
    // One whose boundary file is cut inside its line.
    starCDCase("bound", 0.0);
    {
        QFile boundaries(m_Folder.filePath("bound.bnd"));
        ASSERT_TRUE(boundaries.resize(boundaries.size() - 4));
    }
    const QString cutBoundaries = QDir::toNativeSeparators(m_Folder.filePath("bound.bnd"));
    // One whose boundary line names its vertices by what are not numbers.
    starCDCase("letters", 0.0);
    write("letters.bnd", "1 1 2 3 4 0 WALL\n3 x y z w 0 INLET\n");
    // One whose second vertex has an x that is not a number, once between blank lines.
    QByteArray damaged = starCDRecord(2, 1, 0, 0);
    damaged.replace(15, 16, "     abc.defE+zz");
    starCDCase("coordinate", 0.0);
    write("coordinate.vrt", starCDRecord(1, 0, 0, 0) + damaged + starCDRecord(3, 1, 1, 0) + starCDRecord(4, 0, 1, 0));
    starCDCase("spaced", 0.0);
    write("spaced.vrt", starCDRecord(1, 0, 0, 0) + "\n\n" + damaged + starCDRecord(3, 1, 1, 0) + starCDRecord(4, 0, 1, 0));
    const auto notANumber = [&](const char* file, int line) {
        return QString("line %1 of the vertex file %2 gives a coordinate that is not a number: \"%3\"")
            .arg(line)
            .arg(QDir::toNativeSeparators(m_Folder.filePath(file)), QString::fromLatin1(damaged.trimmed()));
    };
    // Ones whose boundary file is missing or holds no face: nothing would show.
    starCDCase("unbounded", 0.0);
    QFile::remove(m_Folder.filePath("unbounded.bnd"));
    starCDCase("faceless", 0.0);
    write("faceless.bnd", "");

    struct SCase
    {
        const char* action;
        const char* file;
        const char* title;
        const char* grid;
        QString reason;
    } cases[] = {
        {"CGNS...", "empty.cgns", "Import CGNS Files Error", "empty.cgns", "the file is empty"},
        {"CGNS...", "notes.cgns", "Import CGNS Files Error", "notes.cgns",
         "it is neither a STAR-CD nor a CGNS grid file"},
        {"CGNS...", "cut.cgns", "Import CGNS Files Error", "cut.cgns",
         "it is a CGNS file that is damaged or cut short"},
        {"CGNS...", "cut-adf.cgns", "Import CGNS Files Error", "cut-adf.cgns",
         "it is a CGNS file that is damaged or cut short"},
        {"CGNS...", "single.cgns", "Import CGNS Files Error", "single.cgns",
         "its coordinates are stored in single precision; only double-precision coordinates are read"},
        {"CGNS...", "blocky.cgns", "Import CGNS Files Error", "blocky.cgns",
         "zone 'Block' is structured; only unstructured zones are read"},
        {"STAR CD...", "none.inp", "Import QDLT", "none.vrt", "the file does not exist"},
        {"STAR CD...", "blank.inp", "Import QDLT", "blank.vrt", "the file is empty"},
        {"STAR CD...", "words.inp", "Import QDLT", "words.vrt", "it is neither a STAR-CD nor a CGNS grid file"},
        {"STAR CD...", "cut.inp", "Import QDLT", "cut.vrt", "the file is damaged or cut short"},
        {"STAR CD...", "bound.inp", "Import QDLT", "bound.vrt",
         "the boundary file " + cutBoundaries + " is damaged or cut short"},
        {"CGNS...", "points.cgns", "Import CGNS Files Error", "points.cgns",
         "zone 'Zone' holds 27 vertices but no volume cells"},
        {"CGNS...", "surface.cgns", "Import CGNS Files Error", "surface.cgns",
         "it holds no volume base (of cells of dimension 3), only base 'Surfaces', whose cells have dimension 2"},
        {"CGNS...", "far.cgns", "Import CGNS Files Error", "far.cgns",
         "section 'hexa' of zone 'Hexa' names node 500, outside the zone's 27 vertices"},
        {"STAR CD...", "letters.inp", "Import QDLT", "letters.vrt",
         "line 2 of the boundary file " + QDir::toNativeSeparators(m_Folder.filePath("letters.bnd")) +
             " gives vertex numbers that are not whole numbers: \"3 x y z w 0 INLET\""},
        {"STAR CD...", "coordinate.inp", "Import QDLT", "coordinate.vrt", notANumber("coordinate.vrt", 2)},
        {"STAR CD...", "spaced.inp", "Import QDLT", "spaced.vrt", notANumber("spaced.vrt", 4)},
        {"STAR CD...", "unbounded.inp", "Import QDLT", "unbounded.vrt",
         "its boundary file " + QDir::toNativeSeparators(m_Folder.filePath("unbounded.bnd")) + " does not exist"},
        {"STAR CD...", "faceless.inp", "Import QDLT", "faceless.vrt",
         "its boundary file " + QDir::toNativeSeparators(m_Folder.filePath("faceless.bnd")) +
             " holds no boundary faces"},
    };
    for (const SCase& c : cases)
    {
        QAction* import = moduleAction(c.action);
        ASSERT_TRUE(import) << c.action;
        TestPrompt().clear();
        TestPrompt().answer(m_Folder.filePath(c.file));
        import->trigger();
        ASSERT_EQ(TestPrompt().calls().size(), 2) << c.file;
        const SPromptCall message = TestPrompt().calls().at(1);
        EXPECT_EQ(message.kind, "message") << c.file;
        EXPECT_EQ(message.title, c.title) << c.file;
        EXPECT_EQ(message.text, QString("Failed to read the grid file %1: %2.")
                                    .arg(QDir::toNativeSeparators(m_Folder.filePath(c.grid)), c.reason))
            << c.file;
        EXPECT_EQ(m_pSimulation->getItemCount(), 0) << c.file;
        EXPECT_EQ(m_pSimulation->getName(), "Pelmo") << c.file;
        EXPECT_EQ(tabs()->tabText(0), "Pelmo") << c.file;
        EXPECT_EQ(m_pSimulation->getUndoCount(), 0) << c.file;
    }
}

// A case without region lines is refused; faces naming vertices the vertex file does not hold, as
// when it is cut at a record's end, are said in the window and the block is made without them.
TEST_F(CPelmoImportWindowTest, AStarCDCaseSaysWhatItCannotShow)
{
    ASSERT_TRUE(openWindow());
    starCDCase("plain", 0.0);
    const QString plain = write("plain.inp", "TITLE\nrdef,1,WALL\n");
    // The cube's eight vertices cut after the fourth: its top face and a side name lost ones.
    ASSERT_TRUE(writeStarCDCube(m_Folder.filePath("cut"), "WALL", 0.0));
    write("cut.bnd", "1 1 2 3 4 0 WALL\n2 5 6 7 8 0 WALL\n3 1 2 6 5 0 SIDE\n");
    {
        QFile vertices(m_Folder.filePath("cut.vrt"));
        ASSERT_TRUE(vertices.resize(4 * 64));
    }
    const QString cut = write("cut.inp", "RDEF,1,WALL\nRDEF,2,SIDE\n");
    // One face naming vertex 9 of a four-vertex square.
    starCDCase("beyond", 0.0);
    write("beyond.bnd", "1 1 2 3 4 0 WALL\n2 1 2 9 0 0 WALL\n");
    const QString beyond = write("beyond.inp", "RDEF,1,WALL\n");
    const auto native = [&](const QString& name) { return QDir::toNativeSeparators(m_Folder.filePath(name)); };

    struct SCase
    {
        QString file;
        QString text;
        int blocks; // after the import
    } cases[] = {
        {plain,
         "Failed to import the STAR-CD file " + native("plain.inp") +
             ": it has no RDEF line naming a boundary region, so its block would show nothing.",
         0},
        {cut,
         "The grid file " + native("cut.vrt") + " was read, but 2 faces of the boundary file " + native("cut.bnd") +
             " name vertices that the 4 vertices of the grid file do not hold, the first on line 2; those "
             "vertices are left out of the faces.",
         1},
        {beyond,
         "The grid file " + native("beyond.vrt") + " was read, but 1 face of the boundary file " +
             native("beyond.bnd") +
             " names vertices that the 4 vertices of the grid file do not hold, the first on line 2; those "
             "vertices are left out of the faces.",
         2},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        TestPrompt().clear();
        TestPrompt().answer(c.file);
        moduleAction("STAR CD...")->trigger();
        ASSERT_EQ(TestPrompt().calls().size(), 2);
        EXPECT_EQ(TestPrompt().lastCall().title, "Import QDLT");
        EXPECT_EQ(TestPrompt().lastCall().kind, "message");
        EXPECT_EQ(TestPrompt().lastCall().text, c.text);
        EXPECT_EQ(m_pSimulation->getItemCount(), c.blocks);
    }
    // The cut cube's block keeps its whole bottom face in WALL and no face in SIDE.
    auto* block = dynamic_cast<CUnsBlock*>(m_pSimulation->getItemList(0).value(0));
    ASSERT_TRUE(block);
    CDisposer disposer;
    IGrid* grid = GridManager()->getGrid(m_nSimulationId, block->getId(), -1, -1.0);
    disposer.append(grid);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->getDimension(), IVector3D(4, 1, 1));
    EXPECT_EQ(grid->getBCNameList(true), QStringList({"WALL", "SIDE"}));
    EXPECT_EQ(grid->getBCPolygonList(true), (BCPolygonList{{{0, 1, 2, 3}}, {}}));
}

TEST_F(CPelmoImportWindowTest, ACgnsFileOfTwoZonesImportsTheCellsAndConditionsOfBoth)
{
    ASSERT_TRUE(openWindow());
    const QString file = m_Folder.filePath("two.cgns");
    ASSERT_TRUE(writeCGNS(file, cgnsHexaAndTetraZones()));
    TestPrompt().answer(file);
    moduleAction("CGNS...")->trigger();

    // Nothing refused: the only question was the file.
    ASSERT_EQ(TestPrompt().calls().size(), 1) << TestPrompt().lastCall().text.toStdString();
    ASSERT_EQ(m_pSimulation->getItemCount(), 1);
    EXPECT_EQ(tabs()->tabText(0), "two-Pelmo");
    auto* block = dynamic_cast<CUnsBlock*>(m_pSimulation->getItemList(0).value(0));
    ASSERT_TRUE(block);
    // 8 hexahedra and 27 vertices, then 6 tetrahedra and 8 vertices.
    EXPECT_EQ(block->getCellCount(), 14);
    EXPECT_EQ(block->getNodeCount(), 35);
    CDisposer disposer;
    auto* grid = dynamic_cast<CUnstructuredGrid*>(GridManager()->getGrid(m_nSimulationId, block->getId(), -1, -1.0));
    disposer.append(grid);
    ASSERT_TRUE(grid);
    const auto corners = [grid](qint64 cell) {
        qint64* points = nullptr;
        qint64 count = 0;
        grid->getCellPointList(cell, points, count);
        std::unique_ptr<qint64[]> owned(points);
        QVector<DVector3D> positions;
        for (qint64 p = 0; p < count; ++p) {
            double xyz[3] = {0, 0, 0};
            grid->getP(points[p], xyz);
            positions.append(DVector3D(xyz[0], xyz[1], xyz[2]));
        }
        return positions;
    };
    EXPECT_EQ(corners(7), (QVector<DVector3D>{
                              {1, 1, 1}, {2, 1, 1}, {2, 2, 1}, {1, 2, 1}, {1, 1, 2}, {2, 1, 2}, {2, 2, 2}, {1, 2, 2}}));
    EXPECT_EQ(corners(8), (QVector<DVector3D>{{2, 0, 0}, {3, 0, 0}, {3, 1, 0}, {3, 1, 1}}));
    EXPECT_EQ(corners(13), (QVector<DVector3D>{{2, 0, 0}, {3, 0, 1}, {3, 0, 0}, {3, 1, 1}}));

    // The block's conditions, from both zones, are listed under it in the items panel.
    QStringList conditions;
    for (int position = 0; position < block->getBCCount(); ++position)
        conditions << block->getBCName(block->getBCIdAt(position));
    EXPECT_EQ(conditions, QStringList({"outlet", "wall"}));
    auto* panel =
        dynamic_cast<CItemPanel*>(SimulationManager()->getItemPanel(m_pWindow->getActiveViewId(), m_nSimulationId));
    auto* tree = panel ? panel->findChild<QTreeWidget*>("m_pCategoryTreeList") : nullptr;
    ASSERT_TRUE(tree);
    for (const QString& name : conditions)
        EXPECT_FALSE(tree->findItems(name, Qt::MatchExactly | Qt::MatchRecursive, 0).isEmpty()) << name.toStdString();
    // The wall's faces of both zones: four quadrilaterals, then two triangles.
    const BCPolygonList& polygons = grid->getBCPolygonList(true);
    ASSERT_EQ(polygons.size(), 2);
    EXPECT_EQ(polygons.at(0).size(), 2);
    EXPECT_EQ(polygons.at(1).size(), 6);
    EXPECT_EQ(polygons.at(1).last(), (QVector<qint64>{27, 30, 29}));
}

TEST_F(CPelmoImportWindowTest, BlankLinesAmongTheVerticesOfAStarCDCaseArePassedOver)
{
    ASSERT_TRUE(openWindow());
    // The unit square's corners, two blank lines between the second and the third.
    write("gaps.vrt", starCDRecord(1, 0, 0, 0) + starCDRecord(2, 1, 0, 0) + "\n\n" + starCDRecord(3, 1, 1, 0) +
                          starCDRecord(4, 0, 1, 0));
    write("gaps.bnd", "1 1 2 3 4 0 WALL\n");
    TestPrompt().answer(write("gaps.inp", "RDEF,1,WALL\n"));
    moduleAction("STAR CD...")->trigger();
    // Nothing refused: the only question was the file.
    ASSERT_EQ(TestPrompt().calls().size(), 1) << TestPrompt().lastCall().text.toStdString();
    ASSERT_EQ(m_pSimulation->getItemCount(), 1);
    const qint64 blockId = m_pSimulation->getItemList(0).value(0)->getId();
    CDisposer disposer;
    IGrid* grid = GridManager()->getGrid(m_nSimulationId, blockId, -1, -1.0);
    disposer.append(grid);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->getDimension(), IVector3D(4, 1, 1));
    for (qint64 n = 1; n <= 4; ++n)
        EXPECT_EQ(grid->getP(IVector3D(n, 1, 1)), DVector3D(n == 2 || n == 3, n >= 3, 0)) << n;
}

// The first CGNS import names a new simulation after its file; a second one keeps that name and its
// tool tip, as it keeps a name the user gave; undoing the imports puts "Pelmo" back, redoing them the
// first file's name.
TEST_F(CPelmoImportWindowTest, TheFirstCgnsImportNamesTheSimulationAndLaterOnesKeepTheName)
{
    ASSERT_TRUE(openWindow());
    const QString grid = cgnsGrid("box.cgns");
    TestPrompt().answer(grid);
    moduleAction("CGNS...")->trigger();
    ASSERT_EQ(m_pSimulation->getItemCount(), 1);
    EXPECT_EQ(tabs()->tabText(0), "box-Pelmo");
    EXPECT_EQ(m_pSimulation->getToolTip(), grid);

    TestPrompt().answer(cgnsGrid("big.cgns"));
    moduleAction("CGNS...")->trigger();
    ASSERT_EQ(m_pSimulation->getItemCount(), 2);
    EXPECT_EQ(tabs()->tabText(0), "box-Pelmo");
    EXPECT_EQ(m_pSimulation->getToolTip(), grid);

    TestPrompt().clear();
    QAction* undo = findAction(m_pWindow->getActionList(), "Undo");
    ASSERT_TRUE(undo);
    undo->trigger();
    EXPECT_EQ(m_pSimulation->getItemCount(), 1);
    EXPECT_EQ(tabs()->tabText(0), "box-Pelmo");
    undo->trigger();
    // The grid read: nothing to ask about.
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
    EXPECT_EQ(m_pSimulation->getItemCount(), 0);
    EXPECT_EQ(m_pSimulation->getName(), "Pelmo");
    EXPECT_EQ(tabs()->tabText(0), "Pelmo");

    QAction* redo = findAction(m_pWindow->getActionList(), "Redo");
    redo->trigger();
    redo->trigger();
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
    EXPECT_EQ(m_pSimulation->getItemCount(), 2);
    EXPECT_EQ(tabs()->tabText(0), "box-Pelmo");

    // A name the user gave on the tab stays through the next import.
    CTabBar* bar = tabs()->getTabBar();
    TestPrompt().answer(QString("wing study"));
    QTest::mouseDClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(0).center());
    ASSERT_EQ(tabs()->tabText(0), "wing study");
    TestPrompt().answer(cgnsGrid("third.cgns"));
    moduleAction("CGNS...")->trigger();
    EXPECT_EQ(m_pSimulation->getItemCount(), 3);
    EXPECT_EQ(tabs()->tabText(0), "wing study");
}

TEST_F(CPelmoImportWindowTest, TheFirstImportIntoAnEmptyViewFitsItAndLaterOnesLeaveTheCamera)
{
    ASSERT_TRUE(openWindow());
    COpenGLDrawer* view = drawer();
    ASSERT_TRUE(view);
    EXPECT_FALSE(view->showsDrawables());
    const QByteArray empty = view->getCamera().saveToByteArray();

    TestPrompt().answer(cgnsGrid("wing.cgns"));
    moduleAction("CGNS...")->trigger();
    ASSERT_EQ(m_pSimulation->getItemCount(), 1);
    EXPECT_TRUE(view->showsDrawables());
    const QByteArray fitted = view->getCamera().saveToByteArray();
    EXPECT_NE(fitted, empty);
    // Fitted to what is shown: fitting again changes nothing.
    view->zoomToDrawables();
    EXPECT_EQ(view->getCamera().saveToByteArray(), fitted);

    // The user's camera stays through the next import, which adds a block beside the first.
    findAction(m_pWindow->getActionList(), "Zoom In")->trigger();
    const QByteArray chosen = view->getCamera().saveToByteArray();
    ASSERT_NE(chosen, fitted);
    TestPrompt().answer(starCDCase("beside", 5.0));
    moduleAction("STAR CD...")->trigger();
    ASSERT_EQ(m_pSimulation->getItemCount(), 2);
    EXPECT_EQ(view->getCamera().saveToByteArray(), chosen);
}

TEST_F(CPelmoImportWindowTest, AResultsFolderIsRefusedOrReadWithEachStepThatDoesNotReadNamed)
{
    ASSERT_TRUE(openWindow());
    const auto native = [&](const QString& name) { return QDir::toNativeSeparators(m_Folder.filePath(name)); };
    const QByteArray header = "FIELDVIEW LAYOUT 1\n";
    // Each folder's run-t1 is its first step; a step's grid is one tetrahedron.
    write("bare/run-t1.fvlayout", "1\ng.cgns\n");
    write("outside/run-t1.fvlayout", header + "1\n../g.cgns\n");
    write("later/run-t1.fvlayout", header + "1\ng1.cgns\n");
    write("later/run-t2.fvlayout", header + "1\ng2.cgns\n");
    write("later/run-t3.fvlayout", header + "1\ng1.cgns\n");
    write("points/run-t1.fvlayout", header + "1\ng.cgns\n");
    // A file inside the folder named by its absolute path.
    write("absolute/run-t1.fvlayout", header + "1\n" + m_Folder.filePath("absolute/g.cgns").toUtf8() + "\n");
    for (const char* grid : {"g.cgns", "bare/g.cgns", "outside/g.cgns", "later/g1.cgns", "absolute/g.cgns"})
        ASSERT_TRUE(writeCGNS(m_Folder.filePath(grid), cgnsTetrahedron("Wall", "inlet")));
    ASSERT_TRUE(writeCGNS(m_Folder.filePath("points/g.cgns"), cgnsVertices(27)));
    // Steps 1 and 3 read; step 2 names a file that is cut, is text, holds a field of 3 values for the
    // 6 vertices, or other vertices than the block's. The tetrahedron's 6 vertices carry P.
    SCGNSZone valued = cgnsTetrahedron("Wall", "inlet");
    valued.fields = {{"P", {1, 2, 3, 4, 5, 6}}};
    const QByteArray whole = [&] {
        EXPECT_TRUE(writeCGNS(m_Folder.filePath("whole.cgns"), valued));
        QFile file(m_Folder.filePath("whole.cgns"));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    ASSERT_FALSE(whole.isEmpty());
    SCGNSZone shortField = valued;
    shortField.fields = {{"P", {1, 2, 3}}};
    SCGNSZone others = cgnsVertices(27);
    others.fields = {{"P", QVector<double>(27, 1.0)}};
    for (const char* folder : {"cut", "text", "field", "others"}) {
        write(QString("%1/g1.cgns").arg(folder), whole);
        write(QString("%1/run-t1.fvlayout").arg(folder), header + "1\ng1.cgns\n");
        write(QString("%1/run-t2.fvlayout").arg(folder), header + "1\ng2.cgns\n");
        write(QString("%1/run-t3.fvlayout").arg(folder), header + "1\ng1.cgns\n");
    }
    write("cut/g2.cgns", whole.left(whole.size() / 2));
    write("text/g2.cgns", "These are notes, not a grid.\n");
    ASSERT_TRUE(writeCGNS(m_Folder.filePath("field/g2.cgns"), shortField));
    ASSERT_TRUE(writeCGNS(m_Folder.filePath("others/g2.cgns"), others));
    // The first step's own field is short: nothing is made.
    write("first/run-t1.fvlayout", header + "1\ng.cgns\n");
    ASSERT_TRUE(writeCGNS(m_Folder.filePath("first/g.cgns"), shortField));
    // The CGNS library refuses to open a file whose field is not one value per vertex.
    const QString shortFieldReason = "damaged (the CGNS library reports \"Invalid field array dimension\")";
    const auto unread = [&](const char* folder, const QString& reason) {
        return "These steps show no values:\nstep 2: " + native(QString("%1/run-t2.fvlayout").arg(folder)) +
               " cannot be read: it names the CGNS file " + native(QString("%1/g2.cgns").arg(folder)) +
               ", which cannot be read: " + reason;
    };

    struct SCase
    {
        const char* folder;
        QString text;    // the "Analyze Error" box, or the "Analyze Simulation" warning of a folder read
        int timeCodes;   // of the simulation the analysis leaves, 0 for none left
    } cases[] = {
        {"bare",
         "Failed to analyze simulation. The layout file " + native("bare/run-t1.fvlayout") +
             " does not begin with the line \"FIELDVIEW LAYOUT 1\"",
         0},
        {"outside",
         "Failed to analyze simulation. The layout file " + native("outside/run-t1.fvlayout") +
             " names the file ../g.cgns, which is not in its folder",
         0},
        {"points",
         "Failed to read the grid file " + native("points/run-t1.fvlayout") + ": zone 'Zone' of " +
             QDir::toNativeSeparators(QFileInfo(m_Folder.filePath("points/g.cgns")).canonicalFilePath()) +
             " holds 27 vertices but no volume cells.",
         0},
        {"absolute",
         "Failed to analyze simulation. The layout file " + native("absolute/run-t1.fvlayout") + " names the file " +
             m_Folder.filePath("absolute/g.cgns") +
             " by an absolute path; the files of a layout are named relative to its folder",
         0},
        {"first",
         "Failed to read the grid file " + native("first/g.cgns") + ": it is a CGNS file that is " + shortFieldReason +
             ".",
         0},
        {"later",
         "These steps show no values:\nstep 2: " + native("later/run-t2.fvlayout") +
             " cannot be read: it names the CGNS file " + native("later/g2.cgns") + ", which does not exist",
         3},
        {"cut", unread("cut", "it is damaged or cut short"), 3},
        {"text", unread("text", "it is not a CGNS file"), 3},
        {"field", unread("field", "it is " + shortFieldReason), 3},
        {"others",
         "These steps show no values:\nstep 2: " + native("others/run-t2.fvlayout") +
             " cannot be read: it names CGNS files that hold 27 vertices, not the 6 of the block's grid",
         3},
    };
    QAction* analyze = analyzeAction();
    ASSERT_TRUE(analyze);
    // The folders refused whole come first: each later one adds a simulation.
    int made = 0;
    for (const SCase& c : cases)
    {
        SCOPED_TRACE(c.folder);
        TestPrompt().clear();
        TestPrompt().answer(m_Folder.filePath(c.folder));
        analyze->trigger();
        // The folder, then the one box that names the file.
        ASSERT_EQ(TestPrompt().calls().size(), 2);
        EXPECT_EQ(TestPrompt().lastCall().title, c.timeCodes == 0 ? "Analyze Error" : "Analyze Simulation");
        EXPECT_EQ(TestPrompt().lastCall().text, c.text);
        const QVector<qint64> ids = SimulationManager()->getSimulationIdList();
        if (c.timeCodes == 0)
        {
            // Nothing made: the simulation that was there stays, alone, active and unchanged.
            EXPECT_EQ(ids, QVector<qint64>{m_nSimulationId});
            EXPECT_EQ(m_pWindow->getActiveSimulationId(-1), m_nSimulationId);
            EXPECT_EQ(tabs()->count(), 1);
            EXPECT_EQ(m_pSimulation->getItemCount(), 0);
            continue;
        }
        // Every step is there, the one whose values do not read without values.
        ASSERT_EQ(ids.size(), made + 2);
        ++made;
        ISimulation* analysed = SimulationManager()->getSimulation(ids.last());
        ASSERT_TRUE(analysed);
        EXPECT_EQ(m_pWindow->getActiveSimulationId(-1), ids.last());
        EXPECT_EQ(tabs()->tabText(tabs()->currentIndex()), QString(c.folder) + "-Pelmo");
        EXPECT_EQ(analysed->getItemCount(), 1);
        EXPECT_EQ(analysed->getTimeCodeCount(), c.timeCodes);
        EXPECT_EQ(analysed->TimeIndexToTimeCode(1), 1);
    }
}
