/*
 * Checks the text CSolver writes for its output-file and log-file requests, and how those requests
 * follow the items they name. The fixture registers a fake simulation, gives its id to the solver
 * and splits what a request writer streams into lines. Tests fill a row through the setters,
 * export it and compare whole lines, so keywords, spacing and order count. Because items are
 * looked up in the simulation at export time, a test can change a zone after making the request
 * and see the next export differ.
 */
#include "modules/dravo/CFakeDravoSimulation.h"
#include "common/CScriptedPrompt.h"
#include "modules/dravo/solver/CSolver.h"
#include "modules/common/GasComponents.h"
#include "modules/dravo/solver/DravoHelpLists.h"

#include <QTextStream>

#include <functional>

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace
{
class CSolverRequests : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ExtractYuVOComponents();
        ExtractP3DData();
        ExtractLogData();
        // The fixture keeps a plain pointer and does not delete it; the simulation manager
        // receives it here, and TearDown takes it out again by its id.
        m_pSimulation = new CFakeDravoSimulation;
        m_nSimulationId = SimulationManager()->addSimulation(m_pSimulation, 1);
        // Creates the two default output rows and the default log row. Rows added later in a test
        // therefore follow them, and row 0 stays a request with a global scope.
        m_Solver.initializeData();
        m_Solver.setSimulationId(m_nSimulationId);
    }
    void TearDown() override { SimulationManager()->removeSimulation(m_nSimulationId, 1); }

    // The lines one request writer appends.
    QStringList lines(const std::function<void(QTextStream&)>& write) const
    {
        QString text;
        QTextStream stream(&text);
        write(stream);
        stream.flush();
        // Blank lines and the empty part after the last line break are dropped, so these tests
        // cannot tell whether a writer adds blank lines.
        return text.split('\n', Qt::SkipEmptyParts);
    }
    QStringList outputLines(qint64 row, const QVector<qint64>& excluded = {}) const
    {
        return lines([&](QTextStream& stream) { m_Solver.exportOutputFile(row, stream, excluded); });
    }
    QStringList logLines(qint64 row, const QVector<qint64>& excluded = {}) const
    {
        return lines([&](QTextStream& stream) { m_Solver.exportLogFile(row, stream, excluded); });
    }
    // An output file with one scope over an item.
    int addOutput(const QString& name, qint64 type, qint64 scope, qint64 scopeType, const IVector3D& first,
                  const IVector3D& last, const QStringList& functions)
    {
        // Passing true gives the new row a first scope, index 0, which the calls below fill.
        // Without it they would address a missing scope, and setters of missing entries write
        // nothing.
        const int row = m_Solver.addOutputFile(true);
        m_Solver.setOutputFileName(row, name);
        m_Solver.setOutputFileType(row, type);
        m_Solver.setOutputFileParameterList(row, functions);
        m_Solver.setOutputFileDataScopeId(row, 0, scope);
        m_Solver.setOutputFileDataType(row, 0, scopeType);
        m_Solver.setOutputFileDataIJKMin(row, 0, first);
        m_Solver.setOutputFileDataIJKMax(row, 0, last);
        return row;
    }
    CZone* addCroppedZone(qint64 id)
    {
        auto* zone = static_cast<CZone*>(m_pSimulation->addItem(ItemTypeZone, id, "C", IVector3D(40, 5, 5)));
        // The first list holds the starts and the second the ends, paired by index: piece 1 covers
        // I 1..20 and piece 2 covers I 21..40, each with the full J and K.
        zone->setCropList({IVector3D(1, 1, 1), IVector3D(21, 1, 1)}, {IVector3D(20, 5, 5), IVector3D(40, 5, 5)});
        return zone;
    }

    CFakeDravoSimulation* m_pSimulation = nullptr;
    qint64 m_nSimulationId = -1;
    CSolver m_Solver;
};
}

TEST_F(CSolverRequests, DefaultRequests)
{
    // The two spaces after "cell" are expected: a table request has "horizontal" or "vertical" in
    // that place, a -p3d request has nothing.
    EXPECT_EQ(outputLines(0), (QStringList{"-p3d global_c cell  TAVLO.ERR combined.fn", "\tglobal", "do end"}));
    EXPECT_EQ(outputLines(1), (QStringList{"-p3d global_n node  xyzb combined.fn", "\tglobal", "do end"}));
    EXPECT_EQ(logLines(0), (QStringList{"-log global per.iter", "\tdefault", "\tITIME@global", "\tSTIME@global"}));
}

TEST_F(CSolverRequests, TableOverAZoneRange)
{
    CDravoItem* zone = m_pSimulation->addItem(ItemTypeZone, 5, "Z", IVector3D(10, 1, 9));
    const int row = addOutput("t", 1, 5, 2, IVector3D(1, 1, 1), IVector3D(5, 1, 9), {"CP", "unknown"});
    m_Solver.setOutputFileWriteEvery(row, 2);
    m_Solver.setOutputFileWriteEveryAmount(row, 100);
    m_Solver.setOutputFileOverwrite(row, 1);
    EXPECT_EQ(outputLines(row), (QStringList{"-table t node horizontal CP", "\tZ i = 1,5 j = 1,1 k = 1,9",
                                             "do.overwrite 0, end, 100"}));

    zone->setParameter("Grid.IsRHS", false, true);
    EXPECT_EQ(outputLines(row).at(1), "\tZ i = 6,10 j = 1,1 k = 1,9");

    // A damaged overwrite value reads as the first keyword.
    m_Solver.setOutputFileOverwrite(row, 9);
    EXPECT_EQ(outputLines(row).at(2), "do 0, end, 100");
    // An excluded item writes no scope line; the request and time lines stay.
    EXPECT_EQ(outputLines(row, {5}), (QStringList{"-table t node horizontal CP", "do 0, end, 100"}));
}

TEST_F(CSolverRequests, CropPiecesAndOtherScopes)
{
    CZone* zone = addCroppedZone(7);
    const int range = addOutput("r", 2, 7, 2, IVector3D(15, 1, 1), IVector3D(25, 5, 5), {"CP"});
    // The range 15..25 crosses the cut after I = 20. Piece 1 gets 15..20; piece 2 gets 21..25 in
    // its own numbering, less 20, so 1..5.
    EXPECT_EQ(outputLines(range), (QStringList{"-table r node vertical CP", "\tC_Crop1 i = 15,20 j = 1,5 k = 1,5",
                                               "\tC_Crop2 i = 1,5 j = 1,5 k = 1,5", "do end"}));

    // A left-handed zone mirrors I inside each piece; a piece the range misses gets no line.
    zone->setParameter("Grid.IsRHS", false, true);
    EXPECT_EQ(outputLines(range), (QStringList{"-table r node vertical CP", "\tC_Crop1 i = 1,6 j = 1,5 k = 1,5",
                                               "\tC_Crop2 i = 16,20 j = 1,5 k = 1,5", "do end"}));
    m_Solver.setOutputFileDataIJKMin(range, 0, IVector3D(2, 1, 1));
    m_Solver.setOutputFileDataIJKMax(range, 0, IVector3D(3, 5, 5));
    EXPECT_EQ(outputLines(range),
              (QStringList{"-table r node vertical CP", "\tC_Crop1 i = 18,19 j = 1,5 k = 1,5", "do end"}));
    zone->setParameter("Grid.IsRHS", true, true);

    // The whole zone and its faces cover every piece.
    const int whole = addOutput("w", 0, 7, 0, IVector3D(1, 1, 1), IVector3D(1, 1, 1), {"CP"});
    EXPECT_EQ(outputLines(whole),
              (QStringList{"-p3d w node  CP combined.fn", "\tC_Crop1", "\tC_Crop2", "do end"}));
    // Scope type 1 selects faces by boundary-condition type, so the far-field keyword follows each
    // piece name. Clearing the combined flag drops "combined.fn" from the request line.
    m_Solver.setOutputFileDataType(whole, 0, 1);
    m_Solver.setOutputFileDataBCType(whole, 0, DravoBCFarfield);
    m_Solver.setOutputFileIsCombined(whole, false);
    EXPECT_EQ(outputLines(whole),
              (QStringList{"-p3d w node  CP", "\tC_Crop1 far.field", "\tC_Crop2 far.field", "do end"}));

    // A global range writes no scope line; a body is named as in the file.
    CDravoItem* bodyItem = m_pSimulation->addItem(ItemTypeBody, 9, "Body A-1", IVector3D(1, 1, 1));
    const int global = addOutput("g", 1, -1, 2, IVector3D(1, 1, 1), IVector3D(2, 2, 2), {"CP"});
    EXPECT_EQ(outputLines(global), (QStringList{"-table g node horizontal CP", "do end"}));
    const int body = addOutput("b", 1, 9, 0, IVector3D(1, 1, 1), IVector3D(1, 1, 1), {"CP"});
    // The space in the body's name is dropped and the hyphen becomes an underscore.
    EXPECT_EQ(outputLines(body).at(1), "\tBodyA_1");
    // The name holds "%1", which must come out unchanged. Building the line with chained
    // QString::arg calls would put a later argument in its place.
    bodyItem->setName("B %1", 0);
    bodyItem->setParameter("#AppendedId", 3, -1);
    EXPECT_EQ(outputLines(body).at(1), "\tB%1_Id3");
    // A scope naming an item that is gone is written as global.
    const int gone = addOutput("x", 1, 99, 0, IVector3D(1, 1, 1), IVector3D(1, 1, 1), {"CP"});
    EXPECT_EQ(outputLines(gone).at(1), "\tglobal");
}

TEST_F(CSolverRequests, AZoneInOnePieceIsNamedWhole)
{
    // Placed whole on one board, the zone is written under its plain name.
    auto* zone = static_cast<CZone*>(m_pSimulation->addItem(ItemTypeZone, 7, "C", IVector3D(40, 5, 5)));
    zone->setCropList({IVector3D(1, 1, 1)}, {IVector3D(40, 5, 5)}, {1});
    const int range = addOutput("r", 2, 7, 2, IVector3D(15, 1, 1), IVector3D(25, 5, 5), {"CP"});
    EXPECT_EQ(outputLines(range), (QStringList{"-table r node vertical CP", "\tC i = 15,25 j = 1,5 k = 1,5", "do end"}));
    const int whole = addOutput("w", 0, 7, 0, IVector3D(1, 1, 1), IVector3D(1, 1, 1), {"CP"});
    EXPECT_EQ(outputLines(whole), (QStringList{"-p3d w node  CP combined.fn", "\tC", "do end"}));
    const int row = m_Solver.addLogFile();
    m_Solver.setLogFileName(row, "zone");
    m_Solver.setLogFileParameterList(row, {"CD"});
    m_Solver.setLogFileScopeIdList(row, {7});
    EXPECT_EQ(logLines(row), (QStringList{"-log zone per.iter", "\tCD@C"}));
}

TEST_F(CSolverRequests, LogColumnsOverItems)
{
    addCroppedZone(7);
    const int row = m_Solver.addLogFile();
    m_Solver.setLogFileName(row, "zone");
    // Columns pair with scopes by index: "default" needs no item name, "CD" on zone 7 gives one
    // line per piece, "nonsense" is dropped, -2 means all zones, and the missing item 99 falls
    // back to global. The sixth scope has no column and is ignored.
    m_Solver.setLogFileParameterList(row, {"default", "CD", "nonsense", "CL", "CL"});
    m_Solver.setLogFileScopeIdList(row, {7, 7, 7, -2, 99, 7});
    m_Solver.setLogFileWriteEvery(row, LogEveryCycle);
    EXPECT_EQ(logLines(row), (QStringList{"-log zone per.iter", "\tdefault", "\tCD@C_Crop1", "\tCD@C_Crop2",
                                          "\tCL@all.zones", "\tCL@global"}));
    // Writing per cycle takes effect only with more than one multigrid level; at level 1 the same
    // request said per.iter.
    m_Solver.setParameter("Numerical.MultigridLevel", 3, 1);
    EXPECT_EQ(logLines(row).first(), "-log zone per.cycle");
    // The "default" column goes too, because its scope is the excluded zone 7.
    EXPECT_EQ(logLines(row, {7}), (QStringList{"-log zone per.cycle", "\tCL@all.zones", "\tCL@global"}));

    m_Solver.setLogFileParameterList(row, {"nonsense"});
    // With no valid column left, even the -log line is not written.
    EXPECT_TRUE(logLines(row).isEmpty());
}

TEST_F(CSolverRequests, ItemRangesFollowTheGrid)
{
    m_pSimulation->addItem(ItemTypeZone, 4, "A", IVector3D(10, 6, 3));
    m_pSimulation->addItem(ItemTypeZone, 5, "B", IVector3D(33, 17, 5));
    const int a = addOutput("a", 1, 4, 2, IVector3D(2, 1, 1), IVector3D(4, 6, 3), {"CP"});
    const int b = addOutput("b", 1, 5, 2, IVector3D(0, 1, 5), IVector3D(40, 2, 5), {"CP"});
    m_Solver.setOutputFileDataIJKMax(0, 0, IVector3D(50, 50, 50));

    // Mirrors the stored range itself, not just its written form: on 10 points I 2..4 becomes 11 -
    // 4 = 7 to 11 - 2 = 9. Request b on item 5 is not the target.
    m_Solver.applyConvertOnValues(4, 0);
    EXPECT_EQ(m_Solver.getOutputFileDataIJKMin(a, 0), IVector3D(7, 1, 1));
    EXPECT_EQ(m_Solver.getOutputFileDataIJKMax(a, 0), IVector3D(9, 6, 3));

    // Limits only the ranges on item 5 to its grid of 33 x 17 x 5: I 0..40 becomes 1..33, while J
    // and K already fit.
    m_Solver.clampData(5);
    EXPECT_EQ(m_Solver.getOutputFileDataIJKMin(b, 0), IVector3D(1, 1, 5));
    EXPECT_EQ(m_Solver.getOutputFileDataIJKMax(b, 0), IVector3D(33, 2, 5));
    m_Solver.setOutputFileDataIJKMax(a, 0, IVector3D(12, 6, 3));
    // With -1 the ranges of other items are limited too, so 12 on zone A becomes 10. Row 0 is
    // global and has no grid to be limited by, so its 50 stays.
    m_Solver.clampData(-1);
    EXPECT_EQ(m_Solver.getOutputFileDataIJKMax(a, 0), IVector3D(10, 6, 3));
    EXPECT_EQ(m_Solver.getOutputFileDataIJKMax(0, 0), IVector3D(50, 50, 50));
}

TEST_F(CSolverRequests, UnknownSimulationExportsNothing)
{
    // An id that is not registered, so the solver finds no simulation. Each export mode must then
    // return false and leave the stream empty.
    m_Solver.setSimulationId(m_nSimulationId + 100);
    QString text;
    QTextStream stream(&text);
    for (InputFileMode_e mode : {InputFileModeAll, InputFileModeGeometry, InputFileModeSolver})
        EXPECT_FALSE(m_Solver.exportInputFile(stream, QString(), {}, mode));
    stream.flush();
    EXPECT_TRUE(text.isEmpty());

    // Without the simulation, mirroring and clamping change nothing.
    const QByteArray before = m_Solver.saveToByteArray();
    m_Solver.applyConvertOnValues(0, 0);
    m_Solver.clampData(-1);
    EXPECT_EQ(m_Solver.saveToByteArray(), before);
}
