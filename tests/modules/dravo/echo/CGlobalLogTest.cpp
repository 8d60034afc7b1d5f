/*
 * Checks reading a solver echo from disk: which lines are kept, how sections are cut out of them,
 * and how zones, grid files, tolerances and boundary conditions follow. The last tests run the
 * whole import as a caller does, with snapshot, action, id offset and a return to the state
 * before. Results are held by the shared m_pSimulation and user messages by TestPrompt(), so a
 * loop that counts messages clears them before a new case. Grid blocks live in GridManager(), and
 * their number is compared with a count taken beforehand.
 */
#include "modules/dravo/CGlobalLogFixture.h"
#include "modules/dravo/ZoneGridFiles.h"

#include "common/CScriptedPrompt.h"
#include "data/io/registry/CGridManager.h"
#include "modules/dravo/model/CBody.h"
#include "modules/common/GasComponents.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace
{
using CGlobalLog = CGlobalLogFixture;

// Expected both from readZoneData() alone and from a whole import without zones, so the two paths
// must give the same text.
const char* const g_sInvalid = "The global.log file found inside the solution directory is not valid since it does not "
                               "contain any information regarding the boundary conditions";
} // namespace

// ---------------------------------------------------------------- reading the echo

TEST_F(CGlobalLog, KeepsTheEchoOfTheLastExecution)
{
    struct SCase
    {
        const char* name;
        QStringList lines;
        QStringList kept;
    };
    // A start line discards what was kept before it, and after an end line nothing is kept until
    // another start. Without a start line the text from the top counts. Kept lines have "#" in
    // their first column and hold no dashed rule: " # indented" fails the first condition, "# a
    // --- b" the second.
    const SCase cases[] = {
        {"two executions",
         {"# Execution H-hour: 1", "# first", "##### Execution #####", "output", "# Execution H-hour: 2",
          "# second", "##### Execution #####", "# after the end"},
         {"# Execution H-hour: 2", "# second"}},
        {"no start marker",
         {"# top", "# more", "##### Execution #####", "# dropped", "# dropped too"},
         {"# top", "# more"}},
        {"rules, output and indented lines",
         {"# Execution H-hour: 1", "#--------------", "# a --- b", " # indented", "", "plain output", "# kept"},
         {"# Execution H-hour: 1", "# kept"}},
        {"both markers on one line",
         {"# early", "# Execution H-hour: 1 ##### Execution #####", "# dropped", "# Execution H-hour: 2", "# x"},
         {"# Execution H-hour: 2", "# x"}},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(load(c.lines));
        EXPECT_EQ(m_pSimulation->getGlobalLogLineList(), c.kept);
    }

    // Only lines after a final execution end: nothing kept, no message.
    EXPECT_FALSE(load({"output", "##### Execution #####", "# late"}));
    EXPECT_TRUE(m_pSimulation->getGlobalLogLineList().isEmpty());
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
}

// A failed read must not leave the echo of an earlier one behind, or later steps would take their
// data from the wrong file.
TEST_F(CGlobalLog, AFileThatCannotBeOpenedIsReportedAndEmptiesTheEcho)
{
    ASSERT_TRUE(load({"# kept"}));
    EXPECT_FALSE(m_pSimulation->readGlobalLogLocally(m_Folder.filePath("missing.log")));
    EXPECT_TRUE(m_pSimulation->getGlobalLogLineList().isEmpty());
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, "Read File");
    EXPECT_EQ(TestPrompt().lastCall().text,
              "Failed to open global.log file for reading\n" + m_Folder.filePath("missing.log") +
                  ": the file does not exist");

    // Without a directory there is no file to read (not "/global.log").
    TestPrompt().clear();
    EXPECT_FALSE(m_pSimulation->readGlobalLogLocally(QString()));
    // The clear() above resets the count, so this one call belongs to the second read. With no
    // path to name, the message ends after its first line.
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().text, "Failed to open global.log file for reading");
}

TEST_F(CGlobalLog, AnEmptyPathReadsTheDirectorysFileAndMakesItCurrent)
{
    write({"# Execution H-hour: 1", "# in the run directory"});
    m_pSimulation->setParameter("Directory", m_Folder.path(), QString());
    ASSERT_TRUE(m_pSimulation->readGlobalLogLocally(QString()));
    EXPECT_EQ(m_pSimulation->getGlobalLogLineList().last(), "# in the run directory");
    // The reading changes the current directory of the process. Canonical paths are compared
    // because the folder may be reached through a symbolic link, and then the plain texts differ.
    EXPECT_EQ(QFileInfo(QDir::currentPath()).canonicalFilePath(), QFileInfo(m_Folder.path()).canonicalFilePath());
}

TEST_F(CGlobalLog, SectionsRunFromTheFirstBannerToTheNextEnd)
{
    ASSERT_TRUE(load({"# Execution H-hour: 1", "### Chimera #####", "# a", "# b", "#############", "# c",
                      "### Chimera #####", "# second banner", "#############", "# Transformations for zone: z ",
                      "# offset (1, 2, 3)", "# Transformations for zone: z convert I", "# Transformations for body",
                      "# last banner"}));
    // The start text is looked for inside the lines: "## Chimera" is found in "### Chimera #####".
    // Neither the banner nor the end line is part of the result, and the second Chimera block is
    // not appended.
    EXPECT_EQ(m_pSimulation->getGlobalLogSection("## Chimera", "#############", QString()), QStringList({"# a", "# b"}));
    // The third argument lists texts that keep an end line from ending the section. "#
    // Transformations for zone: z convert I" matches an end text but holds "convert I", so it
    // stays in; "# Transformations for body" closes the section.
    EXPECT_EQ(m_pSimulation->getGlobalLogSection("# Transformations for zone: z ",
                                                 QStringList{"#############", "# Transformations for"},
                                                 QStringList{"convert I", "convert J", "convert K"}),
              QStringList({"# offset (1, 2, 3)", "# Transformations for zone: z convert I"}));
    // Both ends empty: to the end of the echo.
    EXPECT_EQ(m_pSimulation->getGlobalLogSection("# Transformations for body", QString(), QString()),
              QStringList({"# last banner"}));
    // This banner is the last line, so nothing follows it. The result is empty, just as for a
    // banner that is not found, and a caller cannot tell the two apart.
    EXPECT_TRUE(m_pSimulation->getGlobalLogSection("# last banner", "#############", QString()).isEmpty());
    EXPECT_TRUE(m_pSimulation->getGlobalLogSection("## Missing", "#############", QString()).isEmpty());
    EXPECT_EQ(m_pSimulation->getGlobalLogContainLine("offset"), "# offset (1, 2, 3)");
    EXPECT_EQ(m_pSimulation->getGlobalLogContainLine("absent"), QString());
}

TEST_F(CGlobalLog, PrefixSearchGivesWhereAForwardScanStarts)
{
    const QStringList list{"a", "b", "zone1", "zone2"};
    // In this sorted list the result is the index of the first entry not below the prefix, from
    // which a scan can run forward. "zz" gives 4, one past the end, so a caller has to check the
    // index before using it.
    EXPECT_EQ(m_pSimulation->searchPrefixStartIndex("zo", list, 0, 3), 2);
    EXPECT_EQ(m_pSimulation->searchPrefixStartIndex("zz", list, 0, 3), 4);
    EXPECT_EQ(m_pSimulation->searchPrefixStartIndex("a", list, 0, 3), 0);
    EXPECT_EQ(m_pSimulation->searchPrefixStartIndex("", list, 0, 3), 0);
    // Bounds beyond the list are brought into it.
    EXPECT_EQ(m_pSimulation->searchPrefixStartIndex("zz", list, -5, 40), 4);
    EXPECT_EQ(m_pSimulation->searchPrefixStartIndex("a", QStringList(), 0, 3), 0);
}

// ---------------------------------------------------------------- zones

TEST_F(CGlobalLog, ZonesTakeTheirNamesSizesAndGridFiles)
{
    // The escape \x01 takes in as many hex digits as follow it and ends here because "n" is none.
    // A name going on with a letter from a to f would change the character.
    loadZones({"# zone wing@left", "# zone size: 10 x 50 x 33", "# grid file: /g/a:b/x.xyz:2", "# zone tail",
               "# zone size: 2 x 3", "# zone @", "# zone bad\x01name@top", "# zone odd", "# zone size: -4 x 3 x y"});
    const QVector<CItem*> zones = m_pSimulation->getItemList(ItemTypeZone);
    ASSERT_EQ(zones.size(), 5);
    auto* wing = dynamic_cast<CZone*>(zones.at(0));
    EXPECT_EQ(wing->getAnalyzeName(), "wing@left");
    EXPECT_EQ(wing->getName(0), "wing");
    EXPECT_EQ(wing->getName(1), "left");
    EXPECT_EQ(wing->getGridDimension(), IVector3D(10, 50, 33));
    EXPECT_EQ(wing->getDescription(), "(10 x 50 x 33)");
    // The block number stands after the last ":", so the colon inside /g/a:b stays in the path.
    // The echo counts blocks from 1 and getGridFileIndex() from 0, which turns 2 into 1.
    EXPECT_EQ(wing->getGridAbsoluteFileName(), "/g/a:b/x.xyz");
    EXPECT_EQ(wing->getGridFileIndex(), 1);
    // Status 0 goes with a zone for which no block was read. The next test shows the others: -1
    // for a block that agrees with the zone size and 1 for one that differs.
    EXPECT_EQ(wing->getGridStatus(), 0);

    // A size line without three pieces is ignored.
    EXPECT_EQ(zones.at(1)->getGridDimension(), IVector3D(0, 0, 0));
    // A name without "@" has one piece, so the second name stays empty.
    EXPECT_EQ(zones.at(1)->getName(1), QString());
    // A heading of "@" alone: no pieces, empty names.
    EXPECT_EQ(zones.at(2)->getName(0), QString());
    // A name holding a control character is refused: the zone stays "NONAME".
    EXPECT_EQ(zones.at(3)->getName(0), "NONAME");
    EXPECT_EQ(zones.at(3)->getName(1), "top");
    // A negative size, like one that is not a number, counts as 0.
    EXPECT_EQ(zones.at(4)->getGridDimension(), IVector3D(0, 3, 0));
    EXPECT_EQ(zones.at(4)->getDescription(), "(0 x 3 x 0)");
}

// A block is registered as soon as file, block number and zone size are known and agree, whichever
// line comes last: a has its size first, b its file.
TEST_F(CGlobalLog, GridBlocksRegisterOnceFileBlockAndSizeAgree)
{
    ASSERT_TRUE(QDir(m_Folder.path()).mkpath("grids"));
    // The second block is left-handed.
    ASSERT_TRUE(
        writeZoneGridFile(m_Folder.filePath("grids/b.xyz"), {IVector3D(4, 3, 2), IVector3D(5, 3, 2)}, {1.0, -1.0}));
    // The manager may already hold blocks, so the check at the end uses the difference.
    const int before = GridManager()->getGridCount();
    // Size before the file, size after it, a differing block, an unreadable block number, a
    // heading read twice, and a block registered then replaced by a differing one.
    loadZones({"# zone a", "# zone size: 4 x 3 x 2", "# grid file: grids/b.xyz:1", "# zone b", "# grid file: grids/b.xyz:2",
               "# zone size: 5 x 3 x 2", "# zone c", "# zone size: 4 x 3 x 2", "# grid file: grids/b.xyz:2", "# zone d",
               "# zone size: 4 x 3 x 2", "# grid file: grids/b.xyz:0", "# grid file: grids/b.xyz:x", "# zone a",
               "# zone size: 4 x 3 x 2", "# zone e", "# zone size: 5 x 3 x 2", "# grid file: grids/b.xyz:2",
               "# grid file: grids/b.xyz:1"});
    // The echo holds the relative name grids/b.xyz; the zone keeps it as a path below the folder.
    const QString path = QDir::cleanPath(m_Folder.filePath("grids/b.xyz"));
    // The handedness is that of the block last registered (right-handed without one).
    struct SCase
    {
        const char* name;
        qint64 status;
        qint64 block;
        bool rightHanded;
    };
    // c names block 2 of 5 x 3 x 2 while its own size is 4 x 3 x 2: status 1, nothing registered.
    // d has the block numbers 0 and x, neither valid, and gets no file. e agrees with block 2,
    // then takes block 1 of 4 x 3 x 2, which differs; its handedness stays that of block 2.
    const SCase cases[] = {{"a", -1, 0, true}, {"b", -1, 1, false}, {"c", 1, 1, true}, {"d", 0, -1, true},
                           {"e", 1, 0, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* zone = named<CZone>(ItemTypeZone, c.name);
        ASSERT_TRUE(zone);
        EXPECT_EQ(zone->getGridStatus(), c.status);
        EXPECT_EQ(zone->getGridFileIndex(), c.block);
        EXPECT_EQ(zone->getGridAbsoluteFileName(), c.block < 0 ? QString() : path);
        EXPECT_EQ(zone->getIsRightHand(), c.rightHanded);
    }
    // Six headings make five zones: the second "# zone a" continues the first.
    EXPECT_EQ(m_pSimulation->getItemList(ItemTypeZone).size(), 5);
    // Block 1 for a and block 2 for b. Naming them again, as a and e do, adds none.
    EXPECT_EQ(GridManager()->getGridCount(), before + 2);
    EXPECT_EQ(m_pSimulation->getTimeCodeCount(), 0);
}

// A zone with a tilde in its name is skipped in an import together with the lines under it, and
// those lines must not fall to the zone that follows.
TEST_F(CGlobalLog, TildeHeadingsMakeNoZoneInAnImport)
{
    const QStringList zoneLines{"# zone a~1", "# zone size: 4 x 3 x 2", "# grid file: g.xyz:1",
                                "# Imin ; j = 1,3 ; k = 1,2 ; noslip", "# zone b", "# zone size: 2 x 2 x 2"};
    loadZones(zoneLines);
    ASSERT_EQ(m_pSimulation->getItemList(ItemTypeZone).size(), 1);
    auto* b = named<CZone>(ItemTypeZone, "b");
    ASSERT_TRUE(b);
    // The Imin line under a~1 would show up here if it had gone to b.
    EXPECT_EQ(b->getBCCount(), 0);
    EXPECT_EQ(b->getGridDimension(), IVector3D(2, 2, 2));

    // An analysed run makes the zone but ignores its grid-file line.
    m_pSimulation->clearItemList(-1);
    // The echo is still loaded, so it can be read again with false for an analysed run. The items
    // are cleared first, or the zone b of the earlier reading would still be there.
    ASSERT_TRUE(m_pSimulation->readZoneData(false));
    auto* a = named<CZone>(ItemTypeZone, "a~1");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->getGridAbsoluteFileName(), QString());
    EXPECT_EQ(a->getBCCount(), 1);
}

TEST_F(CGlobalLog, ZoneToleranceLinesDifferingFromTheSolverAreStored)
{
    // The line for ghost matches no zone and is passed over without failing the reading.
    loadZones({"# zone wing", "# zone wing two"},
              {"######## Tolerances #######", "# zone : wing ; detect tolerance : 1e-6 ; chimera tolerance : 0.002",
               "# zone : wing two ; detect tolerance : 1e-5", "# zone : wing ; detect tolerance : 1e-8",
               "# zone : ghost ; detect tolerance : 1e-3", "#############"});
    auto* wing = named<CZone>(ItemTypeZone, "wing");
    auto* two = named<CZone>(ItemTypeZone, "wing two");
    ASSERT_TRUE(wing && two);
    // The later line equal to the solver's 1e-8 stores nothing over it.
    EXPECT_DOUBLE_EQ(wing->getTolerance(), 1e-6);
    // The chimera tolerance is kept as text, hence the comparison with a string. The later line
    // for wing has no chimera part and leaves the value in place.
    EXPECT_EQ(wing->getChimeraTolerance(), "0.002");
    // Blanks are removed from the name in the tolerance line only: no match.
    EXPECT_DOUBLE_EQ(two->getTolerance(), 999999.0);
}

TEST_F(CGlobalLog, AnEchoWithoutZonesIsInvalid)
{
    // The echo itself is readable, so load() succeeds and the failure comes from the zone step: a
    // body section alone is not enough.
    ASSERT_TRUE(load({"# Execution H-hour: 1", "### Chimera #####", "# body: b", "#############"}));
    EXPECT_FALSE(m_pSimulation->readZoneData(true));
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, "Analyze Error");
    EXPECT_EQ(TestPrompt().lastCall().text, g_sInvalid);
    EXPECT_EQ(m_pSimulation->getItemCount(), 0);
}

// ---------------------------------------------------------------- boundary conditions

TEST_F(CGlobalLog, BoundaryConditionLinesGiveKindFlagsAndRanges)
{
    // Bounds are clamped to 10 x 50 x 33: j = 1,65 ends at 50 and i = 0,4 starts at 1. The
    // direction across the face, which the line omits, spans the whole zone, so Imin runs from i =
    // 1 to 10. Ten lines leave seven conditions: the Kmax half of the periodic pair, the unknown
    // face Side and one of the two Jmax lines give none.
    loadZones({"# zone z", "# zone size: 10 x 50 x 33",
               "# Imin ; j = 1,65 ; k = 1,33 ; noslip, not.force",
               "# Jmin ; i = 0,4 ; k = 2,3 ; impermeable, not.entity, not.distance, nichols.wall.func",
               "# Kmin ; i = 1,10 ; j = 1,50 ; emesh.j", "# Imax ; j = 1,50 ; k = 1,33 ; emesh.j",
               "# kmin ; i = 1,10 ; j = 1,50 ; periodic", "# Kmax ; i = 1,10 ; j = 1,50 ; periodic",
               "# Jmax ; i = 1,10 ; k = 1,33 ; intake", "# Side ; i = 1,10 ; k = 1,33 ; noslip",
               "# Jmax ; i = 1,10 ; k = 1,33 ; riemann.outlet, not.force",
               "# Imin ; j = 1,50 ; k = 1,33 ; noslip, automatic.wall.func.incompressible"});
    auto* z = named<CZone>(ItemTypeZone, "z");
    ASSERT_TRUE(z);
    struct SCase
    {
        qint64 face;
        qint64 type;
        qint64 subType;
        bool force;
        bool entity;
        qint64 distance;
        qint64 wallFunction;
        IVector3D start;
        IVector3D end;
    };
    const SCase cases[] = {
        {Face_Imin, DravoBCWall, 1, false, true, 1, 0, IVector3D(1, 1, 1), IVector3D(10, 50, 33)},
        {Face_Jmin, DravoBCWall, 0, true, false, 0, 3, IVector3D(1, 1, 2), IVector3D(4, 50, 3)},
        {Face_Kmin, DravoBCEmesh, 1, false, false, 0, 0, IVector3D(1, 1, 1), IVector3D(10, 50, 33)},
        {Face_Imax, DravoBCEmesh, 0, false, false, 0, 0, IVector3D(1, 1, 1), IVector3D(10, 50, 33)},
        {Face_Kmin, DravoBCPeriodic, -1, false, false, 0, 0, IVector3D(1, 1, 1), IVector3D(10, 50, 33)},
        {Face_Jmax, DravoBCFarfield, 5, false, false, 0, 0, IVector3D(1, 1, 1), IVector3D(10, 50, 33)},
        {Face_Imin, DravoBCWall, 1, true, true, 1, 1, IVector3D(1, 1, 1), IVector3D(10, 50, 33)},
    };
    const QVector<qint64> ids = z->getBCIdList();
    // The equal count keeps cases[n] in range in the loop. std::size returns an unsigned number,
    // hence the cast for the comparison with the signed size().
    ASSERT_EQ(ids.size(), int(std::size(cases)));
    for (int n = 0; n < ids.size(); ++n) {
        SCOPED_TRACE(n);
        const SCase& c = cases[n];
        const qint64 id = ids.at(n);
        // Ids start at 1 and priorities at 0, so the priority follows the order in which the
        // conditions were made.
        EXPECT_EQ(z->getBCPriority(id), id - 1);
        EXPECT_EQ(z->getBCFace(id), c.face);
        EXPECT_EQ(z->getBCType(id), c.type);
        EXPECT_EQ(z->getBCSubType(id), c.subType);
        EXPECT_EQ(z->getBCIsForce(id), c.force);
        EXPECT_EQ(z->getBCIsEntity(id), c.entity);
        EXPECT_EQ(z->getBCIsDistance(id), c.distance);
        EXPECT_EQ(z->getBCWallFunc(id), c.wallFunction);
        EXPECT_EQ(z->getBCIJKMin(id), c.start);
        EXPECT_EQ(z->getBCIJKMax(id), c.end);
    }
}

// Unlike an unknown face, which is skipped, a range that cannot be read stops the whole reading.
TEST_F(CGlobalLog, AMalformedRangeFailsTheReading)
{
    const char* const lines[] = {
        "# Imin ; i = 1,2 ; j = 1,65 ; k = 1,33 ; noslip", // the face's own direction
        "# Imin ; j = 5,3 ; k = 1,33 ; noslip",            // low above high
        "# Imin ; j = 1,x ; k = 1,33 ; noslip",            // not a number
        "# Imin ; j = 1,2,3 ; noslip",                     // three bounds
        "# Imin ; J = 1,2 ; noslip",                       // upper-case direction
        "# Imin ; j 1,2 ; noslip",                         // no "="
    };
    for (const char* line : lines) {
        SCOPED_TRACE(line);
        // Messages and items of the line before have to go, or the counts of 1 below would not be
        // those of this line.
        TestPrompt().clear();
        m_pSimulation->clearItemList(-1);
        // The tested line stands between two valid ones, so the number of conditions at the end
        // tells where the reading stopped.
        ASSERT_TRUE(load(echo({"# zone z", "# zone size: 10 x 50 x 33", "# Jmin ; i = 1,10 ; k = 1,33 ; noslip", line,
                               "# Kmin ; i = 1,10 ; j = 1,50 ; noslip"})));
        EXPECT_FALSE(m_pSimulation->readZoneData(true));
        ASSERT_EQ(TestPrompt().calls().size(), 1);
        EXPECT_EQ(TestPrompt().lastCall().title, "Analyze Error");
        // readZoneData() alone reports this bare sentence; importGlobalLog() adds the file, the
        // line and the expected form, as the failed import below shows.
        EXPECT_EQ(TestPrompt().lastCall().text, "Failed to extract boundary condition data");
        auto* z = named<CZone>(ItemTypeZone, "z");
        ASSERT_TRUE(z);
        // Jmin was read before the failure and stays, while Kmin after it is not reached. Removing
        // the half-read zone is left to the caller.
        EXPECT_EQ(z->getBCCount(), 1);
    }
}

TEST_F(CGlobalLog, BoundaryConditionParametersComponentsPriorityAndLogicalZone)
{
    // Two gas components whose names the braced list can carry.
    QStringList components;
    // Brackets, braces, commas and blanks structure the list in the echo, so a component with one
    // of them in its name could not be written there.
    for (const QString& name : getComponentNameList())
        if (!name.contains(QRegularExpression("[(),{} ]")))
            components.append(name);
    ASSERT_GE(components.size(), 2);
    // Positions in the full component list, not in the filtered one, since getBCComponentData() is
    // asked with them.
    const int first = getComponentNameList().indexOf(components.at(0));
    const int second = getComponentNameList().indexOf(components.at(1));
    // The percent sign is optional: 20% and 80 are both percentages. Within the pattern "%)" is no
    // place marker, as Qt needs a digit after "%".
    const QString fractions =
        QStringLiteral(" cY= {%1(20%), %2(80), unknown(5)}").arg(components.at(0), components.at(1));
    loadZones({"# zone other", "# zone z", "# zone size: 10 x 50 x 33",
               "# Imin ; j = 1,50 ; k = 1,33 ; noslip, auto.angle.tolerance.rad=0.1, p=101325, T=300, auto.force.surface",
               "# Imin ; j = 1,50 ; k = 1,33 ; noslip, auto.angle.tolerance.rad = 0.1, p=101325 T=300 auto.force.x",
               "# Jmin ; i = 1,10 ; k = 1,33 ; inlet," + fractions + " auto.logical.interpolation.from.zone= other",
               "# Jmax ; i = 1,10 ; k = 1,33 ; inlet, cY={" + components.at(0) + "(1)}, auto.length.tolerance=2%"});
    auto* z = named<CZone>(ItemTypeZone, "z");
    auto* other = named<CZone>(ItemTypeZone, "other");
    ASSERT_TRUE(z && other);
    const QVector<qint64> ids = z->getBCIdList();
    ASSERT_EQ(ids.size(), 4);
    // The echo gives radians and the model holds degrees: 0.1 x 180 / pi = 5.7296.
    EXPECT_NEAR(z->getBCParameter(ids.at(0), "SurfaceAngleTolerance"), 5.729577951308232, 1e-12);
    EXPECT_DOUBLE_EQ(z->getBCParameter(ids.at(0), "Pressure"), 101325.0);
    EXPECT_DOUBLE_EQ(z->getBCParameter(ids.at(0), "Temperature"), 300.0);
    EXPECT_DOUBLE_EQ(z->getBCParameter(ids.at(0), "SurfacePriority"), 1.0);
    // A blank before "=", or no "," between two assignments: nothing stored.
    EXPECT_TRUE(z->getBCStoredParameterNameList(ids.at(1)).isEmpty());

    EXPECT_TRUE(z->getBCUseComponents(ids.at(2)));
    // The entry unknown(5) names no component and does not spoil the two others.
    EXPECT_DOUBLE_EQ(z->getBCComponentData(ids.at(2), first), 20.0);
    EXPECT_DOUBLE_EQ(z->getBCComponentData(ids.at(2), second), 80.0);
    // The echo names the zone, but the parameter stores its id, as a double like the other
    // parameters. A blank after "=" does no harm, unlike one before it.
    EXPECT_DOUBLE_EQ(z->getBCParameter(ids.at(2), "LogiInterpZone"), double(other->getId()));

    // "{" straight after "=": marked, but no fraction read.
    EXPECT_TRUE(z->getBCUseComponents(ids.at(3)));
    EXPECT_DOUBLE_EQ(z->getBCComponentData(ids.at(3), first), 999999.0);
    // The unread list does not stop the rest of the line: 2% is stored as 2.
    EXPECT_DOUBLE_EQ(z->getBCParameter(ids.at(3), "SurfaceDistanceTolerance"), 2.0);
}

TEST_F(CGlobalLog, NumbersThatAreNotFiniteAreNotStored)
{
    loadZones({"# zone z", "# zone size: 10 x 50 x 33", "# Imin ; j = 1,50 ; k = 1,33 ; noslip, p=nan, T=inf"},
              {"######## Tolerances #######", "# zone : z ; detect tolerance : inf ; chimera tolerance : nan",
               "#############"});
    auto* z = named<CZone>(ItemTypeZone, "z");
    ASSERT_TRUE(z);
    EXPECT_TRUE(z->getBCStoredParameterNameList(z->getBCIdList().first()).isEmpty());
    EXPECT_DOUBLE_EQ(z->getTolerance(), 999999.0);
    EXPECT_EQ(z->getChimeraTolerance(), QString());
}

// ---------------------------------------------------------------- the import

TEST_F(CGlobalLog, ImportAddsItemsAboveTheOffsetAsOneStep)
{
    // Ids 1 and 7 leave a gap that the import must not fill: new items start above the highest id,
    // at 8.
    add<CZone>(ItemTypeZone, 1, "old");
    add<CBody>(ItemTypeBody, 7, "old body");
    const QString path = write(echo({"# zone z", "# zone size: 10 x 50 x 33", "# Imin ; j = 1,50 ; k = 1,33 ; noslip"},
                                    {"### Chimera #####", "# body: b; external", "#    zone: z", "#############",
                                     "##### Maximal thread load : 8"}));
    const QString other = QDir::currentPath();
    // The import makes the folder of the file current. That it is not current yet gives the check
    // further down its meaning.
    ASSERT_NE(QFileInfo(other).canonicalFilePath(), QFileInfo(m_Folder.path()).canonicalFilePath());

    // As the module's import command does.
    // As in the program, the zones show their selectables before the snapshot.
    m_pSimulation->createSelectable(-1, -1);
    const QByteArray before = m_pSimulation->saveStateByteArray();
    // The caller provides the frame: it opens the action, marks the import and sets the offset,
    // then takes the three back in reverse order. Closed with false, the action stays as one undo
    // step.
    m_pSimulation->startAction();
    m_pSimulation->setIsImporting(true);
    m_pSimulation->setImportIdOffset(m_pSimulation->generateItemId() - 1);
    ASSERT_TRUE(m_pSimulation->importGlobalLog(path));
    m_pSimulation->setImportIdOffset(0);
    m_pSimulation->setIsImporting(false);
    m_pSimulation->endAction(false);

    // Zones are read before bodies, so z gets 8 and b gets 9, and b then becomes the parent of z.
    EXPECT_EQ(m_pSimulation->getItemIdList(-1), QVector<qint64>({1, 7, 8, 9}));
    auto* z = named<CZone>(ItemTypeZone, "z");
    auto* b = named<CBody>(ItemTypeBody, "b");
    ASSERT_TRUE(z && b);
    EXPECT_EQ(z->getId(), 8);
    EXPECT_EQ(z->getParentId(), 9);
    EXPECT_EQ(z->getBCCount(), 1);
    EXPECT_EQ(m_pSimulation->getSolver().getParameterInt("Exec.ThreadLimit", 0), 8);
    EXPECT_EQ(QFileInfo(QDir::currentPath()).canonicalFilePath(), QFileInfo(m_Folder.path()).canonicalFilePath());
    // The echo names no grid file for z: the issues dialog (cancelled twice) is all that asks.
    ASSERT_EQ(TestPrompt().calls().size(), 2);
    for (const SPromptCall& call : TestPrompt().calls())
        EXPECT_EQ(call.kind + " " + call.title, "dialog Grid Not Found");

    EXPECT_EQ(m_pSimulation->getUndoCount(), 1);
    // One undo has to take back the items and what was changed along with them. The saved bytes
    // are compared as well because the id list alone would not show a changed value.
    m_pSimulation->undoAction();
    EXPECT_EQ(m_pSimulation->getItemIdList(-1), QVector<qint64>({1, 7}));
    EXPECT_TRUE(m_pSimulation->getIsSameStateByteArray(before));
}

TEST_F(CGlobalLog, AFailedImportIsUndoneByItsCaller)
{
    add<CZone>(ItemTypeZone, 1, "old");
    // As in the program, the zones show their selectables before the snapshot.
    m_pSimulation->createSelectable(-1, -1);
    const QByteArray before = m_pSimulation->saveStateByteArray();
    // The size agrees with zone z of the "bad range" case, so that reading registers the block
    // before it fails at the range line.
    ASSERT_TRUE(writeZoneGridFile(m_Folder.filePath("g.xyz"), {IVector3D(2, 2, 2)}));
    const int grids = GridManager()->getGridCount();
    struct SCase
    {
        const char* name;
        QString path;
        QString message;
    };
    // The expected message contains this path, so it is needed before write() creates the file
    // inside the table.
    const QString badRange = m_Folder.filePath("bad.log");
    const SCase cases[] = {
        {"missing file", m_Folder.filePath("none.log"),
         "Failed to open global.log file for reading\n" + m_Folder.filePath("none.log") + ": the file does not exist"},
        {"a folder", m_Folder.path(),
         "Failed to open global.log file for reading\n" + m_Folder.path() + ": it is a directory, not a file"},
        {"no echo", write({"plain output", "##### Execution #####", "# after the end"}, "plain.log"),
         "The selected file does not hold a configuration echo of the solver"},
        {"no zones", write({"# Execution H-hour: 1", "# nothing"}, "nozones.log"), g_sInvalid},
        {"bad range",
         write(echo({"# zone z", "# zone size: 2 x 2 x 2", "# grid file: g.xyz:1", "# Imin ; j = 2,1 ; noslip"}),
               "bad.log"),
         "Failed to extract boundary condition data\n" + badRange +
             ", line 6: expected each index range across the face once, as \"i = low,high\", \"j = low,high\" or "
             "\"k = low,high\" with whole numbers, low not above high\n# Imin ; j = 2,1 ; noslip\nNothing of the "
             "file was imported."},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestPrompt().clear();
        m_pSimulation->startAction();
        m_pSimulation->setIsImporting(true);
        m_pSimulation->setImportIdOffset(m_pSimulation->generateItemId() - 1);
        EXPECT_FALSE(m_pSimulation->importGlobalLog(c.path));
        m_pSimulation->setImportIdOffset(0);
        m_pSimulation->setIsImporting(false);
        // A failed import closes its action with true, where the successful one uses false.
        // Loading the snapshot is then the caller's part and has to bring back the same bytes.
        m_pSimulation->endAction(true);
        ASSERT_TRUE(m_pSimulation->loadStateFromByteArray(before));
        EXPECT_EQ(m_pSimulation->getItemIdList(-1), QVector<qint64>({1}));
        EXPECT_TRUE(m_pSimulation->getIsSameStateByteArray(before));
        // The grid block the failed reading registered goes with its zone.
        EXPECT_EQ(GridManager()->getGridCount(), grids);
        // One message; the restore then asks about the old zone, which has no grid file.
        QList<SPromptCall> messages;
        for (const SPromptCall& call : TestPrompt().calls())
            if (call.kind == "message")
                messages << call;
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages.first().text, c.message);
    }
}

TEST_F(CGlobalLog, ImportMirrorsOnlyTheConditionsOfItsOwnZones)
{
    // A zone of an earlier import, reversed in I, with its condition already mirrored.
    auto* old = add<CZone>(ItemTypeZone, 1, "old", IVector3D(10, 5, 5));
    const qint64 oldBC = old->createBC(Face_Jmin, DravoBCWall, false);
    old->setBCLimits(oldBC, IVector3D(1, 1, 1), IVector3D(3, 1, 5));
    // With this flag set, an import that mirrored the conditions of old zones too would turn the
    // range i = 1 to 3 a second time.
    old->setConvert(IVector3D(1, 0, 0), false);

    const QString path = write(echo({"# zone z", "# zone size: 10 x 5 x 5", "# Jmin ; i = 1,3 ; k = 1,5 ; noslip"},
                                    {"# Transformations for zone: z ", "#  convert I"}));
    // Taken after old exists, so that z gets an id above it.
    m_pSimulation->setImportIdOffset(m_pSimulation->generateItemId() - 1);
    ASSERT_TRUE(m_pSimulation->importGlobalLog(path));
    auto* z = named<CZone>(ItemTypeZone, "z");
    ASSERT_TRUE(z);
    EXPECT_EQ(z->getConvert(), IVector3D(1, 0, 0));
    EXPECT_EQ(z->getBCIJKMin(z->getBCIdList().first()), IVector3D(8, 1, 1));
    EXPECT_EQ(z->getBCIJKMax(z->getBCIdList().first()), IVector3D(10, 5, 5));
    EXPECT_EQ(old->getBCIJKMin(oldBC), IVector3D(1, 1, 1));
    EXPECT_EQ(old->getBCIJKMax(oldBC), IVector3D(3, 1, 5));
}
