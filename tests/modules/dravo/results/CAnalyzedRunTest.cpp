/*
 * Writes small run directories and checks how a Dravo simulation is rebuilt from them: the echo
 * global.log gives zones, output and log requests, and the files named by those requests give
 * grids, solutions, time codes and status cells. Tests write their files first, then call one
 * reading step or the whole load, and look up the result in the global managers. Managers,
 * scripted prompt and preferences outlive a test, so the fixtures clear them. The base fixture
 * drives a simulation it already holds; the derived one opens runs through the module, with its
 * dialogs and menu.
 */
#include "modules/dravo/CGlobalLogFixture.h"
#include "common/CDebugCapture.h"
#include "common/CScriptedPrompt.h"
#include "common/Plot3DFixtures.h"

#include "data/io/registry/CSolutionManager.h"
#include "data/solution/ISolution.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CDisposer.h"
#include "framework/CPreferences.h"
#include "framework/CSelectableManager.h"
#include "framework/IAnalyzeItemService.h"
#include "selection/CCellPackSelectable.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CExtremePointSelectable.h"
#include "selection/CISOSurfaceSelectable.h"
#include "selection/CPlaneIntersector.h"
#include "selection/SelectionServices.h"
#include "framework/IItemSelectable.h"
#include "modules/dravo/module/CDravoModule.h"
#include "modules/dravo/model/CLogItem.h"
#include "modules/dravo/selection/IDravoBCSelectable.h"
#include "selection/CSelectable.h"

#include <QDataStream>

#include <cmath>

namespace
{
// A run directory written by the test: echo, result files and reports.
class CAnalyzedRun : public CGlobalLogFixture
{
protected:
    // The base fixture creates the simulation and the folder, so it has to run first. The
    // directory parameter tells a load where to find the run, and clearing the prompt lets tests
    // count dialogs from zero.
    void SetUp() override
    {
        CGlobalLogFixture::SetUp();
        m_pSimulation->setParameter("Directory", m_Folder.path(), QString());
        TestPrompt().clear();
    }
    // The base fixture's TearDown comes last, because the lines before it still need the
    // simulation id.
    void TearDown() override
    {
        // The registries outlive the simulation; the next test's may get the same id.
        SolutionManager()->removeSolution(m_nSimulationId, -1, -1);
        VariableManager()->clearSimulationVariables(m_nSimulationId);
        CGlobalLogFixture::TearDown();
    }

    // An echo with the zones (name, size) and the output section lines.
    static QStringList runEcho(const QVector<QPair<QString, QString>>& zones, const QStringList& outputs,
                               const QStringList& further = {})
    {
        // The pair ("a", "2 x 2 x 2") becomes the two lines "# zone a" and "# zone size: 2 x 2 x
        // 2".
        QStringList zoneLines;
        for (const auto& zone : zones)
            zoneLines << "# zone " + zone.first << "# zone size: " + zone.second;
        // The row of hashes closes the output section. Lines in further come after it, so they can
        // open sections of their own, such as legends or defaults.
        return echo(zoneLines, QStringList{"###### Out ######"} + outputs + QStringList{"#############"} + further);
    }
    // Makes empty files for tests where the file name alone matters. Such a file still counts as a
    // time step, though no values can be read from it.
    void touch(const QStringList& names)
    {
        for (const QString& name : names)
            write({}, name);
    }
    // Time indices start at 1 while the loop starts at 0, hence i + 1. A steady run has no time
    // codes and gives an empty list.
    QStringList timeCodes() const
    {
        QStringList codes;
        for (qint64 i = 0; i < m_pSimulation->getTimeCodeCount(); ++i)
            codes << QString::number(m_pSimulation->TimeIndexToTimeCode(double(i + 1)));
        return codes;
    }
    // The position is part of the key: X at the nodes and X at the cell centres are different
    // variables. The result is -1 when there is none.
    qint64 variable(const QString& name, VariablePosition_e position) const
    {
        return VariableManager()->searchVariable(m_nSimulationId, name, position);
    }
    // The file block and variable index of a registered solution ("" when there is none).
    QString solution(const QString& name, VariablePosition_e position, const QString& zone, double time)
    {
        // The zone must be an item of the run, since its id is read straight away. A time of -1
        // asks for the steady solution.
        ISolution* found = SolutionManager()->getSolution(variable(name, position), m_nSimulationId,
                                                          named(ItemTypeZone, zone)->getId(), time,
                                                          IVector3D(1, 1, 1), IVector3D(1, 1, 1));
        if (!found)
            return QString();
        // The disposer takes over the solution for the rest of the function, so callers receive
        // plain text such as "flow.q block 0 index 3" and no pointer to look after.
        CDisposer disposer;
        disposer.append(found);
        return QStringLiteral("%1 block %2 index %3")
            .arg(QFileInfo(found->getFileName()).fileName())
            .arg(found->getFileIndex())
            .arg(found->getVariableIndex());
    }
    // The simulation's selectables of a mask in a view.
    QVector<CSelectable*> selectables(qint64 mask, qint64 viewId = 1) const
    {
        QVector<CSelectable*> list;
        // The mask is compared as a whole, not bit by bit. It must belong to a kind derived from
        // CSelectable, because the cast gives null for anything else.
        for (ISelectable* s : SelectableManager()->getAllSimulationSelectableList(viewId, m_nSimulationId))
            if (s->getMask() == mask)
                list.append(dynamic_cast<CSelectable*>(s));
        return list;
    }
};

// Little-endian bytes of a binary force report.
struct SForceBytes
{
    QByteArray bytes;
    // The stream writes into the member above it, so bytes has to be declared first. This tie also
    // means that the struct cannot be copied; tests take the byte array instead.
    QDataStream stream{&bytes, QIODevice::WriteOnly};
    SForceBytes()
    {
        // QDataStream writes big-endian unless told otherwise, which would turn around the counts
        // and coordinates the reader expects.
        stream.setByteOrder(QDataStream::LittleEndian);
        stream.setFloatingPointPrecision(QDataStream::DoublePrecision);
    }
    // A header takes 36 bytes: five 4-byte integers and two 8-byte doubles. The polygon count n is
    // written as given and not checked against the polygons that follow, which lets tests write
    // records that end early.
    SForceBytes& header(quint32 face, qint32 i, qint32 j, qint32 k, quint32 n, double s, double sq)
    {
        stream << face << i << j << k << n << s << sq;
        return *this;
    }
    // Writes the vertex count, then three doubles per vertex, so a triangle takes 4 + 3 * 24 = 76
    // bytes. An empty list writes a lone zero count.
    SForceBytes& polygon(const QVector<DVector3D>& vertices)
    {
        stream << quint32(vertices.size());
        for (const DVector3D& v : vertices)
            stream << v.x << v.y << v.z;
        return *this;
    }
};

const QVector<DVector3D> g_Triangle{DVector3D(0, 0, 0), DVector3D(1, 0, 0), DVector3D(0, 1, 0)};
} // namespace

// ---------------------------------------------------------------- output requests

TEST_F(CAnalyzedRun, OutputSectionGivesRecordsZonesAndFunctions)
{
    // Blanks around colons, commas and equal signs vary between these lines and make no difference
    // to the values read. The zone and function lines belong to the record line above them.
    ASSERT_TRUE(load(runEcho({}, {"# p3d: flow ; nodes ; do.overwrite ; x ; y ; start:end:10",
                                  "# zone : wing ; i = 1 , 33 ; j = 2 ; k=x",
                                  "# contain: P, T2 ; separated",
                                  "# fn: extra",
                                  "# table: hist ; cells ; do ; x ; y ; horizontal ; 0:end:5",
                                  "# contain:",
                                  "# short ; cell ; 0:end:3"})));
    const QVector<SOutputFile> records = m_pSimulation->extractOutputFileData();
    ASSERT_EQ(records.size(), 2);
    const SOutputFile& flow = records.at(0);
    EXPECT_EQ(flow.fileName, "flow");
    EXPECT_EQ(flow.outputType, 0);
    EXPECT_EQ(flow.valuePosition, 1);
    EXPECT_EQ(flow.writeMode, 1);
    EXPECT_TRUE(flow.isStartWord && flow.isEndWord);
    EXPECT_EQ(flow.everyStep, 10);
    EXPECT_EQ(flow.fromStep, 0);
    EXPECT_EQ(flow.zoneNameList, QStringList{"wing"});
    // A pair gives both bounds, so "i = 1 , 33" becomes 1 and 33. A single number serves as both,
    // as with j = 2, and the unreadable "k=x" leaves 0 in both.
    EXPECT_EQ(flow.ijkMinList, QVector<IVector3D>{IVector3D(1, 2, 0)});
    EXPECT_EQ(flow.ijkMaxList, QVector<IVector3D>{IVector3D(33, 2, 0)});
    EXPECT_TRUE(flow.hasFunctionList);
    // The word "separated" clears the combined flag. The second record has no such word and stays
    // combined.
    EXPECT_FALSE(flow.isCombined);
    // Names from the "contain" line come first and the "fn" line appends to them, so the order of
    // the echo is kept.
    EXPECT_EQ(flow.functionFileNameList, QStringList({"P", "T2", "extra"}));

    const SOutputFile& hist = records.at(1);
    EXPECT_EQ(hist.outputType, 1);
    EXPECT_EQ(hist.valuePosition, 2);
    EXPECT_EQ(hist.everyStep, 5);
    EXPECT_EQ(hist.fromStep, 0);
    EXPECT_TRUE(hist.isCombined);
    // "contain:" with nothing after it adds one empty name; a three-column line after a record is no record.
    EXPECT_EQ(hist.functionFileNameList, QStringList{QString()});
}

// A three-column line counts as a record of its own when no full record line has come before it.
// It gives name, position and steps: "0:end:3" reads as from step 0, every 3.
TEST_F(CAnalyzedRun, ShortRecordLineBeforeAnyRecordLine)
{
    ASSERT_TRUE(load(runEcho({}, {"# walls ; cell ; 0:end:3", "# zone: a ; i=1,2 ; j=1,2 ; k=1,1"})));
    const QVector<SOutputFile> records = m_pSimulation->extractOutputFileData();
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records.at(0).fileName, "walls");
    EXPECT_EQ(records.at(0).valuePosition, 2);
    EXPECT_EQ(records.at(0).fromStep, 0);
    EXPECT_EQ(records.at(0).everyStep, 3);
    EXPECT_EQ(records.at(0).zoneNameList, QStringList{"a"});
}

// ---------------------------------------------------------------- result files

TEST_F(CAnalyzedRun, SteadyResultsRegisterGridsAndSolutionsPerZoneBlock)
{
    // Both zones have the same size, so a mix-up of blocks would not show in the dimensions. The
    // block numbers checked below are what tells them apart.
    loadZones({"# zone a", "# zone size: 2 x 2 x 1", "# zone b", "# zone size: 2 x 2 x 1"},
              {"###### Out ######", "# p3d: flow ; node ; do ; x ; y ; 0:end:1", "# zone: a ; i=1,2 ; j=1,2 ; k=1,1",
               "# zone: gone ; i=1,2 ; j=1,2 ; k=1,1", "# zone: b ; i=1,2 ; j=1,2 ; k=1,1", "#############"});
    const SPlot3DLayout layout;
    const QVector<IVector3D> blocks{IVector3D(2, 2, 1), IVector3D(2, 2, 1)};
    ASSERT_TRUE(plot3dGrid(layout, blocks, true).write(m_Folder.filePath("flow.xyzb")));
    ASSERT_TRUE(plot3dSolution(layout, 0, blocks).write(m_Folder.filePath("flow.q")));

    EXPECT_TRUE(m_pSimulation->readSolutionData(m_Folder.filePath("global.log"), 0));
    for (const char* name : {"X", "Y", "Z", "Hole", "R", "RU", "RV", "RW", "RE"})
        EXPECT_NE(variable(name, VariablePosition_Nodes), -1) << name;
    // Variables with this prefix appear only when a result file carries the prefix too, and none
    // was written here.
    EXPECT_EQ(variable("RUZIZEZ-R", VariablePosition_Nodes), -1);
    const IVariable* hole = VariableManager()->getVariable(variable("Hole", VariablePosition_Nodes));
    ASSERT_TRUE(hole);
    EXPECT_TRUE(hole->getIsHole());
    EXPECT_TRUE(hole->getIsFileVariable());
    // The unknown zone is passed over: b is the file's block 1.
    EXPECT_EQ(solution("RW", VariablePosition_Nodes, "a", -1), "flow.q block 0 index 3");
    // Indices count from 0 in the order R, RU, RV, RW, RE, which puts RW at 3.
    EXPECT_EQ(solution("RW", VariablePosition_Nodes, "b", -1), "flow.q block 1 index 3");
    // Coordinates come from the grid file, where Y follows X and so has index 1.
    EXPECT_EQ(solution("Y", VariablePosition_Nodes, "b", -1), "flow.xyzb block 1 index 1");
    EXPECT_TRUE(timeCodes().isEmpty());
}

TEST_F(CAnalyzedRun, TimeStepsComeFromTheFileNames)
{
    loadZones({"# zone a", "# zone size: 2 x 2 x 1"},
              {"###### Out ######", "# p3d: flow ; cell ; do ; x ; y ; 0:end:1", "# zone: a ; i=1,1 ; j=1,1 ; k=1,1",
               "#############"});
    // Three names give steps: 100, 0200 with its leading zero dropped, and 300 behind the prefix.
    // The others give none: no step, a word in place of a number, another base name, two numbers,
    // or a capital Q.
    touch({"flow-100.q", "flow-0200.q", "flow.xyz", "flow-x.q", "flow2.q", "flow-1-2.q", "flow.Q",
           "RUZIZEZ-flow-300.q"});
    m_pSimulation->readSolutionData(m_Folder.filePath("global.log"), 0);
    EXPECT_EQ(timeCodes(), QStringList({"100", "200", "300"}));
    EXPECT_NE(variable("RUZIZEZ-RE", VariablePosition_CellCentres), -1);
    // The empty grid file is enough to register X. It is placed at the cell centres because the
    // request says "cell", so the node lookup below finds nothing.
    EXPECT_NE(variable("X", VariablePosition_CellCentres), -1);
    EXPECT_EQ(variable("X", VariablePosition_Nodes), -1);

    // A re-read from the last time code skips the older steps and adds no duplicates.
    m_pSimulation->clearTimeCodes();
    // The start step is inclusive: 200 is read again and 100 is passed over. The files are found
    // even though no echo path is given.
    m_pSimulation->readSolutionData(QString(), 200);
    EXPECT_EQ(timeCodes(), QStringList({"200", "300"}));
}

TEST_F(CAnalyzedRun, NameListsRegisterFunctionsAndTheHiddenStatusWord)
{
    loadZones({"# zone a", "# zone size: 2 x 2 x 1"},
              {"###### Out ######", "# p3d: f ; cell ; do ; x ; y ; 0:end:1", "# zone: a ; i=1,1 ; j=1,1 ; k=1,1",
               "# p3d: g ; cell ; do ; x ; y ; 0:end:1", "# zone: a ; i=1,1 ; j=1,1 ; k=1,1", "#############"});
    // The line number in the name list, counted from 0, is the function's index in the matching .f
    // file: T is 1 and the status word is 2.
    write({"P", "T", "tavlo.ERR"}, "f-100.nam");
    touch({"f-100.f", "g-7.nam", "f-x.nam", "f-1-2.nam"});
    // This list has no function file beside it, so its step counts but Q is not registered.
    write({"Q"}, "g-5.nam");
    m_pSimulation->readSolutionData(m_Folder.filePath("global.log"), 0);

    EXPECT_EQ(solution("T", VariablePosition_CellCentres, "a", 100), "f-100.f block 0 index 1");
    // The list spells this name partly in lower case, yet it is found in capitals.
    EXPECT_EQ(solution("TAVLO.ERR", VariablePosition_CellCentres, "a", 100), "f-100.f block 0 index 2");
    const IVariable* status = VariableManager()->getVariable(variable("TAVLO.ERR", VariablePosition_CellCentres));
    ASSERT_TRUE(status);
    EXPECT_FALSE(status->getIsVisible());
    EXPECT_TRUE(VariableManager()->getVariable(variable("P", VariablePosition_CellCentres))->getIsVisible());
    // Without a function file ('g-5.f') only the time code comes; names outside the contract bring nothing.
    EXPECT_EQ(variable("Q", VariablePosition_CellCentres), -1);
    // Steps are ordered as numbers. Sorting them as text would put 100 before 5.
    EXPECT_EQ(timeCodes(), QStringList({"5", "7", "100"}));
}

TEST_F(CAnalyzedRun, SeparatedNameListsAreMatchedByVariableName)
{
    loadZones({"# zone a", "# zone size: 2 x 2 x 1"},
              {"###### Out ######", "# p3d: s ; node ; do ; x ; y ; 0:end:1", "# zone: a ; i=1,1 ; j=1,1 ; k=1,1",
               "# contain: P, T2 ; separated", "#############"});
    // In separated mode a file is named by request, variable and optional step, so s-P-5 holds P
    // at step 5 and s-P holds it without a step.
    write({"P"}, "s-P.nam");
    write({"P"}, "s-P-5.nam");
    write({"T2"}, "s-T2-5.nam");
    // The file name selects the request's variable T2, but the registered name comes from the
    // file's content, here T2X. The 2 at the end of T2 must not be taken for a step.
    write({"T2X"}, "s-T2.nam");
    write({"W"}, "s-W-9.nam");
    touch({"s-P.f", "s-P-5.f", "s-T2-5.f", "s-T2.f", "s-W-9.f"});
    m_pSimulation->readSolutionData(m_Folder.filePath("global.log"), 0);

    // Step 9 is missing because W is not in the request, so its file is passed over before its
    // step is counted.
    EXPECT_EQ(timeCodes(), QStringList{"5"});
    EXPECT_EQ(solution("P", VariablePosition_Nodes, "a", -1), "s-P.f block 0 index 0");
    EXPECT_EQ(solution("T2", VariablePosition_Nodes, "a", 5), "s-T2-5.f block 0 index 0");
    // 's-T2.nam' is T2 without a time step; 's-W-9.nam' names no variable of the request.
    EXPECT_EQ(solution("T2X", VariablePosition_Nodes, "a", -1), "s-T2.f block 0 index 0");
    EXPECT_EQ(variable("W", VariablePosition_Nodes), -1);
}

// ---------------------------------------------------------------- force reports

TEST_F(CAnalyzedRun, BinaryForceReportRecordsAndTheirEnds)
{
    SForceBytes full;
    // One header and two triangles make 36 + 2 * 76 = 188 bytes. The truncated cases below are cut
    // from or added to this record.
    full.header(2, 1, 5, 7, 2, 0.5, 0.25).polygon(g_Triangle).polygon(g_Triangle);
    const QString label = "Jmin IJK: [1, 5, 7], N: 2, S: 0.5, Sq: 0.25";

    struct SCase
    {
        const char* what;
        QByteArray bytes;
        QStringList names;
    };
    // Face 6 is beyond the faces the reader accepts. It stops there, and the valid record appended
    // behind it is not read either.
    SForceBytes faceSix;
    faceSix.header(6, 1, 1, 1, 1, 1, 1).polygon(g_Triangle);
    // The first header announces two polygons, but the second has a zero count. The reader keeps
    // the first polygon and goes on at the next header. The label still says N: 2, as it repeats
    // the header and not the number kept.
    SForceBytes emptyPolygon;
    emptyPolygon.header(0, 1, 1, 1, 2, 1e7, -1.5).polygon(g_Triangle).polygon({});
    emptyPolygon.header(1, 2, 2, 2, 1, 1234567, 0).polygon(g_Triangle);
    // Both counts are near the top of the 32-bit range while only 16 bytes follow them. The reader
    // must measure counts against what the file holds before it relies on them for memory or
    // loops.
    SForceBytes hugeCount;
    hugeCount.header(5, 0, 0, 0, 0xffffffffu, 0, 0);
    hugeCount.stream << quint32(0xfffffff0u) << 1.0 << 2.0;
    // Cutting 30 bytes leaves 158 of 188. The first triangle ends at byte 112 and is kept; the
    // second has 46 of its 76 bytes and is dropped. Ten extra bytes are too few for a 36-byte
    // header and add nothing. Polygons share their record's label, so two triangles give it twice.
    const QVector<SCase> cases{
        {"two triangles", full.bytes, {label, label}},
        {"cut in the second triangle", full.bytes.left(full.bytes.size() - 30), {label}},
        {"cut in a header", full.bytes + QByteArray(10, '\0'), {label, label}},
        {"face 6 ends the file", faceSix.bytes + full.bytes, {}},
        {"a zero count ends the record only", emptyPolygon.bytes,
         {"Imin IJK: [1, 1, 1], N: 2, S: 1e+07, Sq: -1.5", "Imax IJK: [2, 2, 2], N: 1, S: 1.23457e+06, Sq: 0"}},
        {"counts beyond the file", hugeCount.bytes, {}},
    };
    for (const SCase& c : cases) {
        write({}, "z.force");
        QFile file(m_Folder.filePath("z.force"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        SPolygonPack pack;
        // A report that is cut short or broken still counts as read: the result is true and the
        // pack holds what was complete before the break.
        EXPECT_TRUE(CDravoSimulation::readForceReport(file.fileName(), pack)) << c.what;
        EXPECT_EQ(pack.names, c.names) << c.what;
        ASSERT_EQ(pack.polygons.size(), c.names.size()) << c.what;
        ASSERT_EQ(pack.triangles.size(), c.names.size()) << c.what;
        // The cases that yield no polygon have no first element to look at.
        if (!pack.polygons.isEmpty()) {
            EXPECT_EQ(pack.polygons.first(), g_Triangle) << c.what;
            EXPECT_EQ(pack.triangles.first().size(), 3) << c.what;
        }
    }
}

TEST_F(CAnalyzedRun, ReportPolygonsOfMoreThan256VerticesAreSkippedAndLoggedOnce)
{
    // A regular polygon of n vertices.
    const auto ring = [](int n) {
        QVector<DVector3D> vertices;
        for (int v = 0; v < n; ++v)
            vertices.append(DVector3D(std::cos(v * 2 * M_PI / n), std::sin(v * 2 * M_PI / n), 0));
        return vertices;
    };
    SForceBytes binary;
    // An oversized polygon must still be read past, or the next count would be taken from the
    // middle of its coordinates. With 257, 3, 20000 and 256 vertices, the second and fourth are
    // kept, as 256 is just within the limit.
    binary.header(0, 1, 1, 1, 4, 0, 0).polygon(ring(257)).polygon(g_Triangle).polygon(ring(20000)).polygon(ring(256));
    binary.header(1, 1, 1, 1, 1, 0, 0).polygon(g_Triangle);
    const QString binaryPath = m_Folder.filePath("z.force");
    QFile file(binaryPath);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(binary.bytes);
    file.close();
    QStringList lines;
    for (const QVector<DVector3D>& polygon : {ring(300), g_Triangle, ring(256), ring(257)}) {
        lines << "# p";
        // Seventeen significant digits are enough to bring a double back unchanged from text.
        for (const DVector3D& v : polygon)
            lines << QString("[%1, %2, %3]").arg(v.x, 0, 'g', 17).arg(v.y, 0, 'g', 17).arg(v.z);
        lines << "";
    }
    const QString textPath = write(lines, "z.force.fmt");

    for (bool text : {false, true}) {
        const QString path = text ? textPath : binaryPath;
        // A fresh capture for each format keeps the message of the first pass out of the count of
        // the second.
        CDebugCapture log;
        SPolygonPack pack;
        EXPECT_TRUE(text ? CDravoSimulation::readForceReportText(path, pack)
                         : CDravoSimulation::readForceReport(path, pack));
        QVector<int> sizes;
        for (const auto& polygon : pack.polygons)
            sizes.append(polygon.size());
        // The binary report has one more triangle in its second record, which shows that reading
        // goes on correctly after the skipped polygons.
        EXPECT_EQ(sizes, text ? QVector<int>({3, 256}) : QVector<int>({3, 256, 3})) << text;
        EXPECT_EQ(pack.triangles.size(), pack.polygons.size());
        // Two polygons are skipped but one line is logged: the reader counts them and reports the
        // sum per file.
        EXPECT_EQ(log.lines().filter("Skipped").size(), 1) << text;
        EXPECT_EQ(log.count(QString("Skipped 2 polygon(s) of more than 256 vertices in %1").arg(path)), 1) << text;
    }
}

TEST_F(CAnalyzedRun, TextForceReportNamesAndEndsPolygons)
{
    struct SCase
    {
        QStringList lines;
        QStringList names;
        QVector<int> sizes;
    };
    // The end of the file closes a polygon just as an empty line does. A "#" line sets the name
    // before it closes the polygon already open, so " lower", blank included, goes to the vertices
    // above it and those below stay unnamed. In the last case the bracketed lines "[1, 2]" and
    // "[a, b, c]" are passed over without ending the polygon, while "1, 2, 3" has no brackets and
    // ends it, leaving a polygon of one vertex.
    const QVector<SCase> cases{
        {{"# upper", "[0, 0, 0]", "[1, 0, 0]", "[1, 1, 0]"}, {" upper"}, {3}},
        {{"[0,0,0]", "[1,0,0]", "[0,1,0]", "# lower", "[0,0,1]", "[1,0,1]", "[0,1,1]", ""}, {" lower", ""}, {3, 3}},
        {{"[0,0,0]", "[1, 2]", "[a, b, c]", "[1,0,0]", "[0,1,0]", "1, 2, 3", "[5,5,5]"}, {"", ""}, {3, 1}},
    };
    for (const SCase& c : cases) {
        const QString path = write(c.lines, "z.force.fmt");
        SPolygonPack pack;
        EXPECT_TRUE(CDravoSimulation::readForceReportText(path, pack));
        EXPECT_EQ(pack.names, c.names) << c.lines.join('|').toStdString();
        QVector<int> sizes;
        for (const auto& polygon : pack.polygons)
            sizes.append(polygon.size());
        EXPECT_EQ(sizes, c.sizes) << c.lines.join('|').toStdString();
    }
}

TEST_F(CAnalyzedRun, ForceReportsBecomeHiddenPacksInsideTheRunOnly)
{
    loadZones({"# zone a", "# zone size: 2 x 2 x 1", "# zone b", "# zone size: 2 x 2 x 1", "# zone ../c",
               "# zone size: 2 x 2 x 1"});
    SForceBytes report;
    report.header(2, 1, 5, 7, 1, 0.5, 0.25).polygon(g_Triangle);
    QFile binary(m_Folder.filePath("a.force"));
    ASSERT_TRUE(binary.open(QIODevice::WriteOnly));
    binary.write(report.bytes);
    binary.close();
    // The binary report wins over the text one.
    write({"# text", "[0,0,0]", "[1,0,0]", "[0,1,0]", "[1,1,1]"}, "a.force.fmt");
    write({"# b", "[0,0,0]", "[1,0,0]", "[0,1,0]"}, "b.force.fmt");
    QDir(m_Folder.path()).mkdir("sub");
    write({"# c", "[0,0,0]", "[1,0,0]", "[0,1,0]"}, "c.force.fmt");

    // Three zones give two packs. The name "../c" would lead out of the directory the reports are
    // read from, so that zone gets none.
    EXPECT_TRUE(m_pSimulation->readPolygonData(m_Folder.filePath("sub/../global.log")));
    const QVector<CSelectable*> packs = selectables(0x20000);
    ASSERT_EQ(packs.size(), 2);
    // The packs are made but start hidden.
    for (CSelectable* pack : packs)
        EXPECT_FALSE(pack->getVisible(false));
    EXPECT_EQ(packs.at(0)->getItemId(), named(ItemTypeZone, "a")->getId());
    EXPECT_EQ(packs.at(0)->getColumnText(1).left(10), "1 Polygons");
    EXPECT_EQ(packs.at(1)->getItemId(), named(ItemTypeZone, "b")->getId());
    // A zone without a usable report is normal and must not raise a message.
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
}

// ---------------------------------------------------------------- status words

namespace
{
// A single-precision function file of one block of cells holding the status words.
bool writeStatusWords(const QString& path, const IVector3D& cells, const QVector<quint32>& words)
{
    // Three records make up the file: the number of blocks, the block's size with its number of
    // functions, and the values. The caller must pass one word per cell, since the count is not
    // checked here.
    CFileBytes file;
    file.record(CFileBytes().i32(1));
    file.record(CFileBytes().i32(qint32(cells.i)).i32(qint32(cells.j)).i32(qint32(cells.k)).i32(1));
    CFileBytes data;
    // The bit pattern is stored unchanged in the four bytes where a single-precision value would
    // stand. Converting the word to a float would change its bits.
    for (quint32 word : words)
        data.i32(qint32(word));
    file.record(data);
    return file.write(path);
}
} // namespace

TEST_F(CAnalyzedRun, StatusWordsBecomeCellPacksByFamily)
{
    // Cells (1,1,1) .. (4,1,1): no interpolation; unwise + logical interpolation;
    // insufficient interpolation; donor zone only.
    const QVector<quint32> words{1u << 14, (1u << 12) | (1u << 20), 1u << 30, 0xfffu};
    // Five nodes by two by two enclose 4 x 1 x 1 cells, which matches both the block size written
    // below and the request's range i=1,4.
    loadZones({"# zone a", "# zone size: 5 x 2 x 2"},
              {"###### Out ######", "# p3d: e ; cell ; do ; x ; y ; 0:end:1", "# zone: a ; i=1,4 ; j=1,1 ; k=1,1",
               "#############"});
    write({"TAVLO.ERR"}, "e.nam");
    ASSERT_TRUE(writeStatusWords(m_Folder.filePath("e.f"), IVector3D(4, 1, 1), words));
    // Reading must come first: the packs are built from the status variable and solution that it
    // registers.
    m_pSimulation->readSolutionData(m_Folder.filePath("global.log"), 0);
    m_pSimulation->createErrorWarningPack();

    struct SExpected
    {
        qint64 mask;
        QColor color;
        bool visible;
        QVector<qint64> cellCounts;
    };
    // Bit 14 of the first word gives one red pack. The second word has two bits of the yellow
    // family, so its single cell appears in two packs. Bit 30 gives the blue one, and the last
    // word, with just its lowest twelve bits set, gives none.
    const QVector<SExpected> expected{
        {0x8000, Qt::red, true, {1}},
        {0x4000, Qt::yellow, false, {1, 1}},
        {0x10000, Qt::blue, false, {1}},
    };
    for (const SExpected& e : expected) {
        const QVector<CSelectable*> packs = selectables(e.mask);
        QVector<qint64> counts;
        for (CSelectable* pack : packs) {
            auto* cells = dynamic_cast<CCellPackSelectable*>(pack);
            ASSERT_TRUE(cells);
            counts.append(cells->getCellCount());
            EXPECT_EQ(pack->getWireframeColor(), e.color) << e.mask;
            EXPECT_EQ(pack->getVisible(false), e.visible) << e.mask;
            EXPECT_EQ(pack->getItemId(), named(ItemTypeZone, "a")->getId());
        }
        // Comparing the whole list checks the number of packs and the cells in each at once.
        EXPECT_EQ(counts, e.cellCounts) << e.mask;
    }
}

TEST_F(CAnalyzedRun, StatusWordsOfTheSecondFamilyMakeNoPacks)
{
    loadZones({"# zone a", "# zone size: 2 x 2 x 2"},
              {"###### Out ######", "# p3d: e ; cell ; do ; x ; y ; 0:end:1", "# zone: a ; i=1,1 ; j=1,1 ; k=1,1",
               "#############"});
    write({"TAVLO.ERR"}, "RUZIZEZ-e.nam");
    // The same bit 14 gives a red pack when the file has no prefix. Here the variable is
    // registered, but the packs are built from the unprefixed status word alone.
    ASSERT_TRUE(writeStatusWords(m_Folder.filePath("RUZIZEZ-e.f"), IVector3D(1, 1, 1), {1u << 14}));
    m_pSimulation->readSolutionData(m_Folder.filePath("global.log"), 0);
    EXPECT_NE(variable("RUZIZEZ-TAVLO.ERR", VariablePosition_CellCentres), -1);
    m_pSimulation->createErrorWarningPack();
    EXPECT_TRUE(selectables(0x8000).isEmpty());
}

// ---------------------------------------------------------------- loading and refreshing

namespace
{
// Records what the refresh keeps and gives back of the analysis side.
class CRecordingAnalyzeService : public IAnalyzeItemService
{
public:
    void clearItems() override {}
    // A fixed text stands for the saved state, so the log can show that the same bytes come back
    // on loading.
    QByteArray saveDataFilters() const override { return "filters"; }
    // Notes whether the old and new ids agree, as 1 or 0, and keeps the new ones so that the test
    // can compare them with the view list.
    void loadDataFilters(const QByteArray& bytes, const QVector<qint64>& oldIds, const QVector<qint64>& newIds,
                         double version) override
    {
        log << QStringLiteral("filters %1 %2 %3").arg(QString(bytes)).arg(oldIds == newIds).arg(version);
        viewIds = newIds;
    }
    QByteArray saveAnalyzeItems() const override { return "items"; }
    void loadAnalyzeItems(const QByteArray& bytes, double version) override
    {
        log << QStringLiteral("items %1 %2").arg(QString(bytes)).arg(version);
    }
    QStringList log;
    QVector<qint64> viewIds;
};
} // namespace

TEST_F(CAnalyzedRun, LoadWithoutEchoChangesNothing)
{
    // This item shows whether the load clears the simulation before it knows that there is an echo
    // to read.
    add(ItemTypeZone, 5, "kept");
    EXPECT_FALSE(m_pSimulation->loadAnalyzeSimulation(true));
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, "Analyze Error");
    EXPECT_EQ(TestPrompt().lastCall().text,
              QStringLiteral("Failed to analyze simulation. File %1/global.log not found").arg(m_Folder.path()));
    EXPECT_EQ(m_pSimulation->getItemCount(), 1);
    // The process has moved into the run directory although the load failed. The canonical path is
    // compared because a temporary folder may be reached through a symbolic link.
    EXPECT_EQ(QDir::currentPath(), QDir(m_Folder.path()).canonicalPath());
}

TEST_F(CAnalyzedRun, LoadBuildsTheRunAndHidesAllButWallsAndStatusCells)
{
    write(runEcho({{"a", "2 x 2 x 2"}}, {"# p3d: e ; cell ; do ; x ; y ; 0:end:1", "# zone: a ; i=1,1 ; j=1,1 ; k=1,1"},
                  {"##### Legends ", "# a:1 x y", "# b 2", "# c:d:3", "#  Hole:3 blanked points", "#############",
                   "## Defaults ", "# detect.tolerance : 1e-6", "# a : detect : no", "#############"}));
    write({"TAVLO.ERR"}, "e-10.nam");
    // One cell carries a bit of the red family and one of the yellow, so a single word must give a
    // pack of each.
    ASSERT_TRUE(writeStatusWords(m_Folder.filePath("e-10.f"), IVector3D(1, 1, 1), {(1u << 14) | (1u << 12)}));
    write({"# p", "[0,0,0]", "[1,0,0]", "[0,1,0]"}, "a.force.fmt");

    ASSERT_TRUE(m_pSimulation->loadAnalyzeSimulation(true));
    // The run's detection defaults are read with its settings.
    EXPECT_DOUBLE_EQ(m_pSimulation->getSolver().getParameterDouble("Exec.DetectTolerance", 0.0), 1e-6);
    EXPECT_EQ(named<CZone>(ItemTypeZone, "a")->getBCDetect(), 3);
    // A legend line counts when its name is followed by one colon and a number. The number is cut
    // from the text and stored negated: "# a:1 x y" becomes "# a x y" with -1. The lines for b,
    // without a colon, and c:d, with two, are dropped.
    EXPECT_EQ(m_pSimulation->getLegendNameList(), QStringList({"# a x y", "#  Hole blanked points"}));
    EXPECT_EQ(m_pSimulation->getLegendValueList(), QVector<double>({-1, -3}));
    EXPECT_EQ(timeCodes(), QStringList{"10"});
    // The view is already set to the step that was loaded, so it does not have to be chosen first.
    EXPECT_EQ(SimulationManager()->getSimulationTimeCode(1, m_nSimulationId, true), 10);
    ASSERT_EQ(selectables(0x8000).size(), 1);
    EXPECT_TRUE(selectables(0x8000).first()->getVisible(false));
    ASSERT_EQ(selectables(0x4000).size(), 1);
    EXPECT_FALSE(selectables(0x4000).first()->getVisible(false));
    for (ISelectable* s : SelectableManager()->getAllSimulationSelectableList(1, m_nSimulationId))
        if (s->getMask() != 0x8000) {
            // The list may hold selectables of other classes, which have no visibility to check
            // here.
            if (auto* shown = dynamic_cast<CSelectable*>(s)) {
                EXPECT_FALSE(shown->getVisible(false)) << s->getMask();
            }
        }
    // The force pack must exist, or the loop above could pass without having met it.
    EXPECT_FALSE(selectables(0x20000).isEmpty());
}

TEST_F(CAnalyzedRun, RefreshReloadsAndRestoresTheAnalysisSide)
{
    // The service lives on the stack and is known to the program by pointer, so it is unset at the
    // end of the test.
    CRecordingAnalyzeService service;
    setAnalyzeItemService(&service);
    write(runEcho({{"a", "2 x 2 x 2"}}, {"# p3d: flow ; node ; do ; x ; y ; 0:end:1",
                                         "# zone: a ; i=1,2 ; j=1,2 ; k=1,2"}));
    touch({"flow-100.q", "flow-200.q"});
    ASSERT_TRUE(m_pSimulation->loadAnalyzeSimulation(true));
    const qint64 oldZone = m_pSimulation->getItemIdList(ItemTypeZone).value(0);
    // The new file arrives between load and refresh, as it would from a solver that is still
    // running.
    touch({"flow-300.q"});

    EXPECT_TRUE(m_pSimulation->refreshAnalyzeSimulation());
    EXPECT_EQ(timeCodes(), QStringList({"100", "200", "300"}));
    EXPECT_EQ(m_pSimulation->getItemIdList(ItemTypeZone).size(), 1);
    // Filters are given back before the items. The 1 says that the old and new ids agree.
    EXPECT_EQ(service.log, QStringList({"filters filters 1 1.7", "items items 1.7"}));
    // The filters are placed by their views, so the refresh hands over the view ids.
    EXPECT_EQ(service.viewIds, SimulationManager()->getViewIdList());
    EXPECT_FALSE(service.viewIds.isEmpty());
    Q_UNUSED(oldZone);

    // Without its echo the run is left as it was, analysis side included.
    service.log.clear();
    QFile::remove(m_Folder.filePath("global.log"));
    // The echo is looked for before anything is cleared, so a failed refresh leaves zones and time
    // codes standing.
    EXPECT_FALSE(m_pSimulation->refreshAnalyzeSimulation());
    EXPECT_EQ(TestPrompt().lastCall().title, "Analyze Error");
    EXPECT_EQ(m_pSimulation->getItemIdList(ItemTypeZone).size(), 1);
    EXPECT_EQ(timeCodes(), QStringList({"100", "200", "300"}));
    // An empty log means that nothing was loaded back into the analysis side either.
    EXPECT_TRUE(service.log.isEmpty());
    setAnalyzeItemService(nullptr);
}

TEST_F(CAnalyzedRun, RefreshKeepsThePostProcessingObjectsOnTheReloadedItems)
{
    write(runEcho({{"a", "2 x 2 x 2"}}, {"# p3d: flow ; node ; do ; x ; y ; 0:end:1",
                                         "# zone: a ; i=1,2 ; j=1,2 ; k=1,2"}));
    touch({"flow-100.q"});
    // The services have to be there before the load, so that the zone gets the selectable the
    // objects are attached to.
    installSelectionServices();
    struct SReset
    {
        // Doing this in a destructor also resets the factory when an assertion leaves the test
        // early.
        ~SReset() { setItemSelectableFactory({}); }
    } reset;
    ASSERT_TRUE(m_pSimulation->loadAnalyzeSimulation(true));
    // The zone is looked up by name at each call, because the refresh replaces both the item and
    // its selectable.
    const auto zoneShape = [this] {
        CItem* zone = named(ItemTypeZone, "a");
        return zone ? zone->getMainSelectable(1) : nullptr;
    };
    ISelectable* shape = zoneShape();
    ASSERT_TRUE(shape);
    const auto object = [](qint64 id) { return SelectableManager()->getSelectable(1, -1, id); };

    auto* cut = dynamic_cast<CCoordinateSurfaceSelectable*>(object(m_pSimulation->createCoordinateSurface(1, false)));
    auto* iso = dynamic_cast<CISOSurfaceSelectable*>(object(m_pSimulation->createISOSurface(1, false)));
    auto* extreme = dynamic_cast<CExtremePointSelectable*>(object(m_pSimulation->createExtremePoint(1, false)));
    ASSERT_TRUE(cut && iso && extreme);
    // The cut and the extreme point refer to the zone by selectable id, the surface below by item
    // id. The refresh has to translate both kinds of id to the reloaded zone.
    cut->getPlaneIntersector()->setSubjectIdList({shape->getSelectableId()});
    cut->getPlaneIntersector()->setPlaneRange(QPointF(0, 1));
    cut->getPlaneIntersector()->setPlane(DVector3D(0, 0, 1), 0.5);
    iso->setItemIdList({named(ItemTypeZone, "a")->getId()});
    extreme->setSubjectIdList({shape->getSelectableId()});
    touch({"flow-200.q"});

    ASSERT_TRUE(m_pSimulation->refreshAnalyzeSimulation());
    ISelectable* reloaded = zoneShape();
    ASSERT_TRUE(reloaded);
    // The pointers are compared, so the objects themselves must survive the refresh. Equal copies
    // would not pass.
    EXPECT_EQ(selectables(0x2), QVector<CSelectable*>{cut});
    EXPECT_EQ(selectables(0x4), QVector<CSelectable*>{iso});
    EXPECT_EQ(selectables(0x2000), QVector<CSelectable*>{extreme});
    // The subject now has the reloaded selectable's id. Keeping the old id would leave the cut
    // pointing at something that is gone.
    EXPECT_EQ(cut->getPlaneIntersector()->getSubjectIdList(), QVector<qint64>{reloaded->getSelectableId()});
    EXPECT_EQ(cut->getPlaneIntersector()->getPlaneValue(), 0.5);
    EXPECT_EQ(iso->getChosenItemIdList(), QVector<qint64>{named(ItemTypeZone, "a")->getId()});
    EXPECT_EQ(extreme->getSubjectIdList(), QVector<qint64>{reloaded->getSelectableId()});
    // The reload hides everything but the walls; the objects are shown again as they were.
    EXPECT_TRUE(cut->getVisible(false));
    EXPECT_TRUE(iso->getVisible(false));
    EXPECT_EQ(timeCodes(), QStringList({"100", "200"}));
}

TEST_F(CAnalyzedRun, AfterALoadOnlyWallPatchesAreShown)
{
    // The zone gets one patch of each sort: noslip makes a wall and symmetry does not.
    write(echo({"# zone a", "# zone size: 2 x 2 x 2", "# Imin ; j = 1,2 ; k = 1,2 ; noslip",
                "# Imax ; j = 1,2 ; k = 1,2 ; symmetry"}));
    ASSERT_TRUE(m_pSimulation->loadAnalyzeSimulation(true));
    const QVector<CSelectable*> patches = selectables(0x10);
    ASSERT_EQ(patches.size(), 2);
    int shown = 0;
    for (CSelectable* patch : patches) {
        const auto* bc = dynamic_cast<IDravoBCSelectable*>(patch);
        ASSERT_TRUE(bc);
        EXPECT_EQ(patch->getVisible(false), bc->getBCType() == DravoBCWall);
        // Counting the visible patches guards the comparison above, which would also hold if
        // neither patch had been recognised as a wall.
        shown += patch->getVisible(false) ? 1 : 0;
    }
    EXPECT_EQ(shown, 1);
}

// ---------------------------------------------------------------- log requests

TEST_F(CAnalyzedRun, LogRequestsBecomeLogItemsWithSolverEntriesAndAreRead)
{
    // Items lines add to the latest log request and name a quantity and its scope. NOPE is no
    // known quantity and "nobody" no known scope, so neither reaches the lists. The interval
    // "per.week" is unknown too, and its request is dropped whole.
    write(runEcho({{"a", "2 x 2 x 2"}},
                  {"# log: conv ; per.cycle", "# items: ITIME@global ; RES.NS@a ; NOPE@global",
                   "# items: STIME@all.forces ; RES.NS@nobody ; ITIME", "# log: odd ; per.week",
                   "# items: ITIME@global", "# log: it ; per.iter", "# p3d: e ; cell ; do ; x ; y ; 0:end:1",
                   "# items: ITIME@global"}));
    write({"#! conv", "#", "#  Iter   Res", "#", "#------ -----", "      1   0.5", "      2  0.25"}, "conv.log");
    // An entry left from before must not survive the load: the count checked below is 2, not 3.
    m_pSimulation->getSolver().setLogFileName(m_pSimulation->getSolver().addLogFile(), "stale");

    ASSERT_TRUE(m_pSimulation->loadAnalyzeSimulation(true));
    const QVector<CItem*> logs = m_pSimulation->getItemList(ItemTypeLog);
    ASSERT_EQ(logs.size(), 2);
    auto* conv = dynamic_cast<CLogItem*>(logs.at(0));
    auto* it = dynamic_cast<CLogItem*>(logs.at(1));
    ASSERT_TRUE(conv && it);
    // The log's name in the echo has no path, so the expected file name is built from the run
    // directory and the name with ".log" added.
    const QString runDirectory = QDir(m_Folder.path()).absolutePath() + '/';
    EXPECT_EQ(conv->getName(0), "conv");
    EXPECT_EQ(conv->getAnalyzeName(), "conv");
    EXPECT_EQ(conv->getFileName(), runDirectory + "conv.log");
    // Per cycle is the default interval: no key stored, the solver entry still says 2.
    EXPECT_EQ(conv->getParameterInt("LogEvery", 99), 99);
    EXPECT_EQ(it->getLogEvery(), LogEveryIteration);
    const qint64 zone = named(ItemTypeZone, "a")->getId();
    EXPECT_EQ(conv->getScopeIdList(), QVector<qint64>({ScopeGlobal, zone, ScopeAllForces}));
    // ITIME and RES.NS are each named more than once but listed once, in the order of their first
    // appearance.
    EXPECT_EQ(conv->getQuantityList(), QStringList({"ITIME", "RES.NS", "STIME"}));
    // An output line ends a log: its items line adds nothing.
    EXPECT_TRUE(it->getQuantityList().isEmpty());

    const CSolver& solver = m_pSimulation->getSolver();
    ASSERT_EQ(solver.getLogFileCount(), 2);
    EXPECT_EQ(solver.getLogFileName(0), "conv");
    EXPECT_EQ(solver.getLogFileWriteEvery(0), 2);
    // The solver entry carries the same scopes and quantities as the log item, so the two must be
    // filled together.
    EXPECT_EQ(solver.getLogFileScopeIdList(0), conv->getScopeIdList());
    EXPECT_EQ(solver.getLogFileParameterList(0), conv->getQuantityList());
    EXPECT_EQ(solver.getLogFileName(1), "it");
    // Per iteration is stored as 0, while the per-cycle entry above has 2.
    EXPECT_EQ(solver.getLogFileWriteEvery(1), 0);

    // The run's log file is read after the load; a missing one leaves the item empty.
    EXPECT_EQ(conv->getLogVariableNameList(), QStringList({"Iter", "Res"}));
    // The names come from the last header line before the dashes, and each line of numbers becomes
    // one row.
    EXPECT_EQ(conv->getLogTimeList(), QVector<QVector<double>>({{1, 0.5}, {2, 0.25}}));
    EXPECT_EQ(it->getLogValueCount(), 0);
}

// ---------------------------------------------------------------- the module's analysed runs

namespace
{
// A run folder "case7" inside the test's folder, opened through the module.
class CAnalyzedRunModule : public CAnalyzedRun
{
protected:
    // The simulation of the base fixture stays beside the opened runs and serves as one that was
    // not opened for analysis. The recent folder is a global preference, so it is cleared here and
    // again at the end.
    void SetUp() override
    {
        CAnalyzedRun::SetUp();
        ASSERT_TRUE(QDir(m_Folder.path()).mkdir("case7"));
        m_sRun = m_Folder.filePath("case7");
        write(runEcho({{"a", "2 x 2 x 2"}}, {"# p3d: flow ; node ; do ; x ; y ; 0:end:1",
                                             "# zone: a ; i=1,2 ; j=1,2 ; k=1,2"}),
              "case7/global.log");
        Preferences()->setRecentDirectory(QString());
    }
    void TearDown() override
    {
        // Opened runs go before the base fixture's clean-up, each with its solutions and
        // variables, since those are kept under the run's id. View 1 is the view that open() uses.
        for (qint64 id : m_nOpenedIdList) {
            SolutionManager()->removeSolution(id, -1, -1);
            VariableManager()->clearSimulationVariables(id);
            SimulationManager()->removeSimulation(id, 1);
        }
        Preferences()->setRecentDirectory(QString());
        CAnalyzedRun::TearDown();
    }
    CDravoSimulation* open(const QString& path)
    {
        const qint64 id = m_Module.startAnalyzeSimulation(path, 1);
        if (id == -1)
            return nullptr;
        // The id is noted before the cast, so that TearDown removes the run even if the cast gives
        // null.
        m_nOpenedIdList.append(id);
        return dynamic_cast<CDravoSimulation*>(SimulationManager()->getSimulation(id));
    }
    // The run's grid and values, whole: nothing of it is left out.
    void writeResults() const
    {
        // One block of 2 x 2 x 2 nodes fits zone a. The names carry no step, so the run is steady
        // and has no time codes.
        ASSERT_TRUE(plot3dGrid(SPlot3DLayout(), {{2, 2, 2}}).write(m_Folder.filePath("case7/flow.xyz")));
        ASSERT_TRUE(plot3dSolution(SPlot3DLayout(), 0, {{2, 2, 2}}).write(m_Folder.filePath("case7/flow.q")));
    }
    QStringList runTimeCodes(const CDravoSimulation* run) const
    {
        QStringList codes;
        for (qint64 i = 0; i < run->getTimeCodeCount(); ++i)
            codes << QString::number(run->TimeIndexToTimeCode(double(i + 1)));
        return codes;
    }

    CDravoModule m_Module;
    QString m_sRun;
    QVector<qint64> m_nOpenedIdList;
};
} // namespace

TEST_F(CAnalyzedRunModule, AFolderOpensAsANamedRunAndBecomesTheRecentFolder)
{
    writeResults();
    CDravoSimulation* run = open(m_sRun);
    ASSERT_TRUE(run);
    // The name is built from the last part of the folder's path, while the tooltip and the
    // directory keep the full path.
    EXPECT_EQ(run->getName(), "case7-Dravo");
    EXPECT_EQ(run->getToolTip(), m_sRun);
    EXPECT_EQ(run->getDirectory(), m_sRun);
    EXPECT_EQ(run->getOpenSimulation(), OpenSimulationAnalyze);
    EXPECT_EQ(run->getItemIdList(ItemTypeZone).size(), 1);
    EXPECT_EQ(Preferences()->getRecentDirectory(), m_sRun);
    EXPECT_TRUE(m_Module.canRefreshSimulation(run->getId()));
    // The base fixture's simulation was not opened from a folder, so there is nothing to refresh
    // it from.
    EXPECT_FALSE(m_Module.canRefreshSimulation(m_nSimulationId));
    EXPECT_FALSE(m_Module.enableSaveSimulation(run->getId()));

    // One time code at most: a full reload without a menu.
    EXPECT_TRUE(m_Module.startRefreshSimulation(run->getId()));
    // No call at all means no menu and also no message about unreadable values, which is why this
    // test writes complete result files.
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
    EXPECT_EQ(run->getItemIdList(ItemTypeZone).size(), 1);
    EXPECT_FALSE(m_Module.startRefreshSimulation(m_nSimulationId));
}

TEST_F(CAnalyzedRunModule, TheFolderDialogStartsInARecentFolderThatStillExists)
{
    Preferences()->setRecentDirectory(m_Folder.filePath("deleted"));
    TestPrompt().answerCancel();
    // An empty path opens the folder dialog. Cancelling it gives -1, as a failed load does.
    EXPECT_EQ(m_Module.startAnalyzeSimulation(QString(), 1), -1);
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().kind, "existingDirectory");
    EXPECT_EQ(TestPrompt().lastCall().title, "Select DRAVO solution directory");
    // The recorded text is the folder the dialog starts in. The remembered one no longer exists,
    // so it is left empty.
    EXPECT_EQ(TestPrompt().lastCall().text, QString());

    Preferences()->setRecentDirectory(m_Folder.path());
    writeResults();
    TestPrompt().answer(m_sRun);
    ASSERT_TRUE(open(QString()));
    // The dialog is still the last call, so opening the run raised no message after it.
    EXPECT_EQ(TestPrompt().lastCall().text, m_Folder.path());

    // A folder without an echo leaves nothing behind and keeps the recent folder.
    const int before = SimulationManager()->getSimulationIdList().size();
    EXPECT_FALSE(open(m_Folder.filePath("missing")));
    // A simulation made for the failed attempt has to be removed again, or an empty run would stay
    // in the list.
    EXPECT_EQ(SimulationManager()->getSimulationIdList().size(), before);
    EXPECT_EQ(Preferences()->getRecentDirectory(), m_sRun);
}

TEST_F(CAnalyzedRunModule, RefreshOfATransientRunAsksHowMuchToRead)
{
    // Two steps make the run transient, which is what brings up the menu on refresh. The files are
    // empty, since the steps come from their names.
    touch({"case7/flow-100.q", "case7/flow-200.q"});
    CDravoSimulation* run = open(m_sRun);
    ASSERT_TRUE(run);
    touch({"case7/flow-300.q"});

    TestPrompt().answerCancel();
    // Cancelling the menu leaves the run alone: step 300 is on disk already but is not picked up.
    EXPECT_FALSE(m_Module.startRefreshSimulation(run->getId()));
    EXPECT_EQ(TestPrompt().lastCall().kind, "menu");
    EXPECT_EQ(TestPrompt().lastCall().options,
              QStringList({"Load additional transient data", "Reload all simulations' data"}));
    EXPECT_EQ(runTimeCodes(run), QStringList({"100", "200"}));

    const qint64 zone = run->getItemIdList(ItemTypeZone).value(0);
    TestPrompt().answer(QStringLiteral("Load additional transient data"));
    // Reading resumes at the last known step, 200, and includes it. The repeated step must not
    // appear twice in the list.
    EXPECT_TRUE(m_Module.startRefreshSimulation(run->getId()));
    EXPECT_EQ(runTimeCodes(run), QStringList({"100", "200", "300"}));
    // The files of the last step read and of the new one are empty: both steps are told.
    EXPECT_EQ(TestPrompt().lastCall().title, "Analyze Simulation");
    // Step 100 has an empty file as well but is not named, because this refresh did not read it
    // again.
    EXPECT_EQ(TestPrompt().lastCall().text,
              "These values of the run are not shown:\nstep 200: " + m_sRun +
                  "/flow-200.q cannot be read: the file is empty\nstep 300: " + m_sRun +
                  "/flow-300.q cannot be read: the file is empty");
    // Only the results are read again: the items stay.
    EXPECT_EQ(run->getItemIdList(ItemTypeZone).value(0), zone);

    TestPrompt().answer(QStringLiteral("Reload all simulations' data"));
    EXPECT_TRUE(m_Module.startRefreshSimulation(run->getId()));
    EXPECT_EQ(runTimeCodes(run), QStringList({"100", "200", "300"}));
    // The full reload replaces the zone and does not add a second one. Its id is not compared
    // here, as the item may be a new one.
    EXPECT_EQ(run->getItemIdList(ItemTypeZone).size(), 1);
}
