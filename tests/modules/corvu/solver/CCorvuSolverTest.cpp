/*
 * Checks the solver's settings and the input-file text that is written from them. Entries for
 * output, log, table and ablation files hold parameter lists, and the first three pair each
 * parameter with a scope by position. The export reads the current settings on each call, so a
 * test can change one value and export again. Settings stay changed within a test, which makes the
 * order of its steps matter. The export also needs the solver's simulation to be registered, so
 * the fixture registers one before each test.
 */
#include "modules/corvu/solver/CCorvuSolver.h"

#include "common/CScriptedPrompt.h"
#include "common/CTestSimulation.h"
#include "common/Golden.h"
#include "framework/CSimulationManager.h"
#include "modules/corvu/solver/CorvuTables.h"

#include <QTextStream>

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace
{
// Leaves one position of a scope open. A scope is three numbers, the second of which is the block
// id in the tests below.
const qint64 Any = CResultFilePack::AnyScope;

class CCorvuSolverTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The manager is shared by all tests of the process, so it is emptied before the
        // registration as well as after it. The solver gets its defaults first and then the id of
        // the registered simulation.
        SimulationManager()->reset();
        TestPrompt().clear();
        m_Registered = std::make_unique<SRegisteredSimulation>(1);
        m_Solver.initializeData();
        m_Solver.setSimulationId(m_Registered->id);
    }
    void TearDown() override
    {
        // Undone in reverse: the registration is released before the manager is emptied.
        m_Registered.reset();
        SimulationManager()->reset();
        TestPrompt().clear();
    }
    // The text is returned even when the export fails, so a caller can check that nothing was
    // written. The success flag is optional.
    QString exportText(bool* ok = nullptr) const
    {
        QString text;
        QTextStream stream(&text);
        const bool result = m_Solver.exportInputFile(stream);
        stream.flush();
        if (ok)
            *ok = result;
        return text;
    }
    // Both setters pass a third argument that differs from the new value: the negated flag for a
    // bool, and for a number one that no test here sets.
    void setInt(const char* key, qint64 value) { m_Solver.setParameter(key, value, qint64(-999998)); }
    void setBool(const char* key, bool value) { m_Solver.setParameter(key, value, !value); }

    std::unique_ptr<SRegisteredSimulation> m_Registered;
    CCorvuSolver m_Solver;
};
}

TEST_F(CCorvuSolverTest, DefaultEntries)
{
    // These counts stop the test on failure because entry 0 of each list is read next.
    ASSERT_EQ(m_Solver.getOutputFileCount(), 1);
    ASSERT_EQ(m_Solver.getLogFileCount(), 1);
    ASSERT_EQ(m_Solver.getTableFileCount(), 1);
    EXPECT_EQ(m_Solver.getAblationFileCount(), 0);
    EXPECT_EQ(m_Solver.getOutputFileName(0), "plot");
    EXPECT_EQ(m_Solver.getLogFileName(0), "convergence");
    EXPECT_TRUE(m_Solver.getLogFileWriteToScreen(0));
    EXPECT_EQ(m_Solver.getTableFileName(0), "table");
    EXPECT_TRUE(m_Solver.getOutputFileParameterList(0).isEmpty());
    // The order 2, 4, 5, 3, 6 is part of the expectation. The parameter list is still empty here,
    // so the two lists of an entry may differ in length.
    EXPECT_EQ(m_Solver.getOutputFileScopeInfoList(0),
              (QVector<IVector3D>{IVector3D(2, Any, Any), IVector3D(4, Any, Any), IVector3D(5, Any, Any),
                                  IVector3D(3, Any, Any), IVector3D(6, Any, Any)}));
    EXPECT_EQ(m_Solver.getLogFileScopeInfoList(0).size(), 5);
}

TEST_F(CCorvuSolverTest, EntriesAndScopePairs)
{
    // This solver skips initializeData and so starts without entries, unlike m_Solver, which
    // already has one output file.
    CCorvuSolver solver;
    for (int i = 0; i < 6; ++i)
        solver.addOutputFile();
    // Rows are removed from the highest down, so no removal shifts a row still to be removed. Of
    // the ids 0 to 5, only 0 and 5 remain.
    for (int row : {4, 3, 2, 1})
        solver.removeOutputFile(row);
    ASSERT_EQ(solver.getOutputFileCount(), 2);
    // The new entry takes row 2 but id 6: the row follows the count, while the id goes on past the
    // highest one and does not reuse the gap from 1 to 4.
    EXPECT_EQ(solver.addOutputFile(), 2);
    EXPECT_EQ(solver.getOutputFileId(2), 6);
    EXPECT_EQ(solver.addAblationFile(), 0);
    EXPECT_TRUE(solver.getSubParameterNameList("AblationComponent.0").isEmpty());
    EXPECT_EQ(solver.getParameterString("AblationComponent.0.junk", QString()), "Junk");

    // Output and log pairs of block 17 go with it; all-block, other-block, Solve and table pairs stay.
    const QStringList parameters{"a", "b", "c", "d", "e"};
    // Paired by position: a and b belong to block 17, c and e to any block, d to block 18.
    const QVector<IVector3D> scopes{IVector3D(0, 17, Any), IVector3D(1, 17, 4), IVector3D(0, Any, Any),
                                    IVector3D(0, 18, Any), IVector3D(2, Any, Any)};
    m_Solver.setOutputFileParameterList(0, parameters);
    m_Solver.setOutputFileScopeInfoList(0, scopes);
    m_Solver.setLogFileParameterList(0, parameters);
    m_Solver.setLogFileScopeInfoList(0, scopes);
    m_Solver.setTableFileParameterList(0, parameters);
    m_Solver.setTableFileScopeInfoList(0, scopes);
    // The open block of c also covers 17, so c is found along with a. b is left out for its first
    // number and d for its block. Asking with all three positions open returns the whole list.
    EXPECT_EQ(m_Solver.getOutputFileScopeData(0, IVector3D(0, 17, Any)), (QStringList{"a", "c"}));
    EXPECT_EQ(m_Solver.getOutputFileScopeData(0, IVector3D(Any, Any, Any)), parameters);
    m_Solver.itemIdDeleted(17);
    EXPECT_EQ(m_Solver.getOutputFileParameterList(0), (QStringList{"c", "d", "e"}));
    EXPECT_EQ(m_Solver.getLogFileParameterList(0), (QStringList{"c", "d", "e"}));
    EXPECT_EQ(m_Solver.getTableFileParameterList(0), parameters);

    // Three parameters meet two scopes, so z has no partner and is not returned.
    m_Solver.setLogFileParameterList(0, {"x", "y", "z"});
    m_Solver.setLogFileScopeInfoList(0, {IVector3D(2, Any, Any), IVector3D(3, Any, Any)});
    EXPECT_EQ(m_Solver.getLogFileScopeData(0, IVector3D(Any, Any, Any)), (QStringList{"x", "y"}));
    // No pair has scope 6, yet the call still cuts the parameters to the length of the scopes,
    // from 3 to 2.
    m_Solver.removeLogFileScopeData(0, IVector3D(6, Any, Any));
    EXPECT_EQ(m_Solver.getLogFileParameterList(0).size(), 2);
    EXPECT_EQ(m_Solver.getLogFileScopeInfoList(0).size(), 2);
}

TEST_F(CCorvuSolverTest, DefaultSectionsMatchTheGoldenText)
{
    bool ok = false;
    const QString text = exportText(&ok);
    EXPECT_TRUE(ok);
    expectGolden(text, "corvu/default_solver_sections.txt");
    // The golden file already covers the whole text; these pieces name the section that went wrong
    // when it no longer matches.
    for (const char* piece : {"--equation.of.state\n\t-name Ablation\n\t-type eos.ablation\n",
                              "--plot\n\t-name plot\n\t-prefix ./plot/plot\n\t-interval 200\n\t-overwrite\n\t-cgns\n",
                              "\t-per iter\n\t-screen\n", "\t-vertical\n\t-ray \n",
                              "!%%%%%%%%%%%!\n! Ablation System !\n!%%%%%%%%%%%!\n--system\n\t-name energy.eq\n"
                              "\t-type ablation.energy.eq\n\t-iteration.convergence -6\n",
                              "\t-eos Ablation\n\t-Ts 288\n\t-Pg 101325\n\t-time.march implicit.petsc\n"
                              "\t-iterations 1000\n\t-save 200\n\t-save.path ./save/\n\t-no.recession\n"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(piece))) << piece;
    EXPECT_EQ(text.count("--system"), 1);
    EXPECT_TRUE(text.endsWith("--petsc\n\t-sys_ablation_energy_eq_ksp_atol 1e-100\n"));
}

TEST_F(CCorvuSolverTest, Variations)
{
    setBool("Flow.UseISA", true);
    // An offset of 10 is added to the ISA sea-level temperature: 288.15 + 10 = 298.15 K. The
    // pressure stays at 101325 Pa.
    setInt("Flow.ISA", 10);
    EXPECT_TRUE(exportText().contains("\t-Ts 298.15\n\t-Pg 101325\n"));

    // The explicit method writes no petsc section, even with a solver type set. The type is kept,
    // though, and "gmres" shows up further down once the method is back at 0.
    setInt("Numerical.Method", 1);
    m_Solver.setAblationEnergyEqKspType("gmres");
    QString text = exportText();
    EXPECT_TRUE(text.contains("\t-time.march explicit.euler\n"));
    EXPECT_FALSE(text.contains("--petsc"));
    setInt("Numerical.Method", 0);

    // Value 1 adds the unsteady line to the iterations line, while 2 writes neither. It stays at 2
    // for the rest of the test.
    setInt("Numerical.TimeMarching", 1);
    EXPECT_TRUE(exportText().contains("\t-iterations 1000\n\t-unsteady 1000 0.1\n"));
    setInt("Numerical.TimeMarching", 2);
    text = exportText();
    EXPECT_FALSE(text.contains("-iterations"));
    EXPECT_FALSE(text.contains("-unsteady"));

    setInt("Physical.SimulationType", 1);
    // Recession decides between two outputs: switched off, the grid.movement system is missing and
    // "-no.recession" is written; switched on, it is the other way round.
    setBool("Physical.SurfaceRecession", false);
    text = exportText();
    EXPECT_TRUE(text.contains("\t-name composition\n"));
    EXPECT_TRUE(text.contains("\t-name gas.eq\n"));
    EXPECT_FALSE(text.contains("\t-name grid.movement\n"));
    EXPECT_TRUE(text.contains("\t-no.recession\n"));
    EXPECT_TRUE(text.contains("!%%%%%%%%%%%%%%%%%%%!\n! Ablation System !\n!%%%%%%%%%%%%%%%%%%%!\n--system\n"
                              "\t-name composition\n"));
    EXPECT_TRUE(text.contains("\t-sys_ablation_energy_eq_ksp_type gmres\n"));
    EXPECT_TRUE(text.endsWith("\t-sys_ablation_grid_movement_ksp_atol 1e-100\n"));
    setBool("Physical.SurfaceRecession", true);
    text = exportText();
    EXPECT_TRUE(text.contains("\t-name grid.movement\n\t-type ablation.grid.movement\n\t-iteration.convergence -6\n"));
    EXPECT_FALSE(text.contains("\t-no.recession\n"));

    // Large coordinates must come out with all their digits and not in exponent form.
    m_Solver.setMomentPoint(DVector3D(999999, 999999, 0));
    EXPECT_TRUE(exportText().contains("\t-reference.point 999999 999999 0\n"));
}

TEST_F(CCorvuSolverTest, ComponentLines)
{
    setInt("Physical.SimulationType", 1);
    // Adding returns the new row, which is used at once as the index. Row 0 gets two values, row 1
    // seven empty ones and row 2 no list at all.
    m_Solver.setAblationFileParameterList(m_Solver.addAblationFile(), {"1.2", "0.8", "", "", "", "", ""});
    m_Solver.setAblationFileParameterList(m_Solver.addAblationFile(), {"", "", "", "", "", "", ""});
    m_Solver.addAblationFile();
    const QString text = exportText();
    // Only filled fields are written with their key. Seven empty fields still give a bare
    // component line, while the row without a list gives none, so the convergence line follows
    // directly after two components.
    EXPECT_TRUE(text.contains("\t-type ablation.decomposition\n\t-component rv 1.2 rc 0.8 component.end\n"
                              "\t-component component.end\n\t-iteration.convergence -6\n"));
    // The rows read in one pass, as the dock's component table shows them.
    const QVector<QStringList> rows = m_Solver.getAblationFileParameterLists();
    ASSERT_EQ(rows.size(), 3);
    for (int row = 0; row < rows.size(); ++row)
        EXPECT_EQ(rows.at(row), m_Solver.getAblationFileParameterList(row));
    EXPECT_EQ(rows.first(), (QStringList{"1.2", "0.8", "", "", "", "", ""}));
    EXPECT_TRUE(rows.last().isEmpty());
}

TEST_F(CCorvuSolverTest, RequestLines)
{
    // For scope 3, "a" is left out because it belongs to 5, while x and y share one line. The log
    // entry is open in all positions and so answers this request too.
    m_Solver.setOutputFileParameterList(0, {"a", "x", "y"});
    m_Solver.setOutputFileScopeInfoList(0, {IVector3D(5, Any, Any), IVector3D(3, Any, Any), IVector3D(3, Any, Any)});
    m_Solver.setOutputFileName(m_Solver.addOutputFile(), "b");
    m_Solver.setOutputFileParameterList(1, {"z"});
    m_Solver.setOutputFileScopeInfoList(1, {IVector3D(3, Any, Any)});
    m_Solver.setLogFileName(0, "c");
    m_Solver.setLogFileParameterList(0, {"r"});
    m_Solver.setLogFileScopeInfoList(0, {IVector3D(Any, Any, Any)});
    QString text;
    QTextStream stream(&text);
    m_Solver.exportScopeDataToInputFile(IVector3D(3, Any, Any), stream);
    stream.flush();
    // Each output file has its own line, in row order, and a blank line closes the plot group and
    // the log group.
    EXPECT_EQ(text, "\t-plot plot x y\n\t-plot b z\n\n\t-log c r\n\n");
}

TEST_F(CCorvuSolverTest, UnregisteredSimulationWritesNothing)
{
    // Only one simulation is registered, so its id plus 5 belongs to none. The flag starts as true
    // to show that the export itself turns it to false.
    m_Solver.setSimulationId(m_Registered->id + 5);
    bool ok = true;
    EXPECT_EQ(exportText(&ok), "");
    EXPECT_FALSE(ok);
}

TEST_F(CCorvuSolverTest, LineBreaksInNamesAndFoldersNeitherBreakNorSplitTheLine)
{
    // Written as it is, the break would start a new line with "-x", which would read as an option
    // of its own. Both \n and \r become "?", and the table name is treated the same way in the
    // name and in the prefix built from it.
    m_Solver.setSaveDirectory("out/\n-x");
    m_Solver.setTableFileName(0, "t\r1");
    const QString text = exportText();
    EXPECT_TRUE(text.contains("\t-save.path out/?-x\n"));
    EXPECT_TRUE(text.contains("\t-name t?1\n\t-prefix ./table/t?1\n"));
}
