/*
 * Checks the text of the Pelmo input file against the settings stored in the solver pack. A test
 * stores values under their keys, has the fixture produce the whole text and looks for the lines
 * that must or must not be in it; the first test compares the default text with a golden file.
 * Values outside their range or list are expected to fall back to a default, and names must not
 * break a line. The later tests cover exports that are refused, with the message shown and the
 * file left alone, and the writing of the file itself.
 */
#include "modules/pelmo/CPelmoSimulationFixture.h"

#include "common/Golden.h"
#include "modules/common/GasComponents.h"

#include <QFile>
#include <QTemporaryDir>

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace
{
// Adds short setters and a section reader to the simulation fixture. The setters take raw keys, so
// a test can also store values that are out of range.
class CPelmoInputFileTest : public CPelmoSimulationFixture
{
protected:
    // Sets keys of the solver pack from (key, value) pairs; values keep their type.
    void set(const char* key, double value) { solver().setParameter(key, value, 999999.0 + 1); }
    // The last argument is the default of the key. It is a number that no test uses, so the given
    // value, 0 included, counts as a stored one.
    void setInt(const char* key, qint64 value) { solver().setParameter(key, value, qint64(-999998)); }
    // The default passed is the opposite of the value, so false is stored as explicitly as true.
    void setBool(const char* key, bool value) { solver().setParameter(key, value, !value); }
    // The lines of the section opened by "--name" (its own line excluded), up to the next empty line.
    QStringList section(const QString& name) const
    {
        const QStringList lines = inputText().split('\n');
        const int at = lines.indexOf("--" + name);
        QStringList result;
        for (int i = at + 1; at >= 0 && i < lines.size() && !lines.at(i).isEmpty(); ++i)
            result << lines.at(i);
        return result;
    }
};
}

TEST_F(CPelmoInputFileTest, FreshSimulationMatchesTheGoldenFile)
{
    bool ok = false;
    const QString text = inputText(&ok);
    EXPECT_TRUE(ok);
    // The golden file covers the whole text. The pieces below state the main defaults in the test
    // itself, and a failure prints the piece that is missing.
    expectGolden(text, "pelmo/default_input_file.txt");
    for (const char* piece :
         {"!TAVLO Version 1.0.0-1\n!Created on 12.12.26 08:30\n!Simulation Name: Pelmo\n",
          "--parallel\n\t-all.ranks -threads 1\n\t-parts 1\n",
          "\t-name IdealAir\n\t-type eos.ideal.gas\n\t-ref.p 101325\n\t-ref.T 288\n",
          "\t-time.step 1 200 cfl.exponential 100\n", "\t-limiter mlp.3d\n\t-mlp.k 5\n\t-relax 0.6\n\t-iteration.convergence -6\n",
          "\t-plot plot velocity p\n", "\t-log convergence cfl residual log.residual\n\n",
          "\t-type turbulent.kw.tnt\n\t-time.step 5 200 cfl.exponential 500\n",
          "\t-limiter 1st\n\t-relax 0.6\n", "\t-trb.intensity 0.001\n\t-trb.mt 0.01\n",
          "\t-time.march implicit.petsc\n", "\t-ksp_gmres_restart 30\t\t!", "\t-ray \n"})
        EXPECT_TRUE(text.contains(QString::fromLatin1(piece))) << piece;
    // Without a block the file ends here, with no line break after the last line. Block sections
    // would be added behind it.
    EXPECT_TRUE(text.endsWith("\n\n-source.mom -1 -1 -1"));
}

TEST_F(CPelmoInputFileTest, GasModelVariations)
{
    // Inviscid flow: the gas type changes, and the turbulence system, its options and the names
    // derived from it must all disappear.
    setInt("Physical.FlowRegime", 0);
    QString text = inputText();
    EXPECT_TRUE(text.contains("\t-type ideal.gas.mf.inviscid\n"));
    EXPECT_FALSE(text.contains("--system\n\t-name trb"));
    EXPECT_FALSE(text.contains("-trb."));
    EXPECT_FALSE(text.contains("sys_trb_"));

    setInt("Physical.FlowRegime", 2);
    // Switches from ideal air to the equilibrium gas, which needs components and, with Create
    // Table, the limits of the table.
    setInt("Physical.EOS", 1);
    setBool("Equillibrium.Molar", true);
    // Components are keyed by number: 0 is written as N2 and 1 as O2, as the composition line
    // shows.
    setBool("Equillibrium.Active.0.data", true);
    setBool("Equillibrium.Active.1.data", true);
    set("Equillibrium.ComponentFraction.0.data", 0.79);
    set("Equillibrium.ComponentFraction.1.data", 0.21);
    // Adds the tabulate section, whose p and T lines each take a point count and two limits, here
    // 50 points from 100 to 500 and 20 points from 200 to 6000.
    setBool("Equillibrium.CreateTable", true);
    set("Equillibrium.NumberOfPointsPressure", 50);
    set("Equillibrium.MinPressure", 100);
    set("Equillibrium.MaxPressure", 500);
    set("Equillibrium.NumberOfPointsTemperture", 20);
    set("Equillibrium.MinTemperture", 200);
    set("Equillibrium.MaxTemperture", 6000);
    text = inputText();
    EXPECT_TRUE(text.contains("\t-type eos.table\n"));
    EXPECT_TRUE(text.contains("\t-composition molar N2=0.79, O2=0.21 composition.end\n"));
    EXPECT_TRUE(text.contains("\t< -name p -n 50 -min 100 -max 500 > \n"));
    EXPECT_TRUE(text.contains("\t< -name T -n 20 -min 200 -max 6000 > \n"));
    EXPECT_TRUE(text.contains("\t-type eqb.tnt\n"));
    EXPECT_TRUE(text.contains("\t-convection.flux ausm\n"));
    EXPECT_TRUE(text.contains("\t-convection.jacobian steger\n"));
    // Compares the whole section, so an additional or missing line fails too. The blank after each
    // ">" belongs to the line.
    EXPECT_EQ(section("tabulate"),
              (QStringList{"\t-name table", "\t-type create", "\t-distribution tahn", "\t-pT.chemistry",
                           "\t< -name p -n 50 -min 100 -max 500 > ", "\t< -name T -n 20 -min 200 -max 6000 > "}));

    // Without the molar flag the word is left out but its blank stays, hence the two blanks in the
    // expected line.
    setBool("Equillibrium.Molar", false);
    EXPECT_TRUE(inputText().contains("\t-composition  N2=0.79, O2=0.21 composition.end\n"));
    // A component whose fraction was never typed is written with none, never as a marker.
    setBool("Equillibrium.Active.2.data", true);
    // 999999 marks a value that was not set, so it must not reach the file as a fraction.
    EXPECT_FALSE(inputText().contains("999999"));
}

TEST_F(CPelmoInputFileTest, NumericsVariations)
{
    // Method 1 is the implicit scheme with sweeps. It needs no petsc section, and its sweep count
    // is 10 when nothing is stored.
    setInt("Numerical.Method", 1);
    QString text = inputText();
    EXPECT_TRUE(text.contains("\t-time.march implicit.pgs\n"));
    EXPECT_TRUE(text.contains("\t-sweeps 10\n"));
    EXPECT_FALSE(text.contains("--petsc"));
    // The number written is not the number stored: 3 comes out as 6.
    setInt("Numerical.Sweeps", 3);
    EXPECT_TRUE(inputText().contains("\t-sweeps 6\n"));

    // Back to the petsc method, where the multi-stage choice becomes part of the scheme name.
    setInt("Numerical.Method", 0);
    setInt("Numerical.ImplicitMultiStage", 1);
    EXPECT_TRUE(inputText().contains("\t-time.march implicit.rk3.R.petsc\n"));

    // Method 2 is explicit. With time marching 2 the time-accurate lines replace the iteration
    // count, and no explicit scheme is named until a multi-stage one is chosen below.
    setInt("Numerical.Method", 2);
    setInt("Numerical.TimeMarching", 2);
    text = inputText();
    EXPECT_FALSE(text.contains("-time.march explicit"));
    EXPECT_FALSE(text.contains("-iterations"));
    EXPECT_TRUE(text.contains("\t-time.accurate.explicit 1000 0.1\n\t-time.march 1000 \n"));
    setInt("Numerical.ExplicitMultiStage", 1);
    EXPECT_TRUE(inputText().contains("\t-time.march explicit.rk3\n"));

    set("Numerical.Relaxation", -3);
    // Three edge cases in one text: a relaxation of -3 falls back to 0.6, an intensity of 0 is
    // valid and written as 0, and a convergence limit of 999999 counts as not set and drops its
    // line.
    setInt("Turb.Intensity", 0);
    set("Steps.ResConverge", 999999);
    text = inputText();
    EXPECT_TRUE(text.contains("\t-relax 0.6\n"));
    EXPECT_TRUE(text.contains("\t-trb.intensity 0\n"));
    EXPECT_FALSE(text.contains("-iteration.convergence"));
    // A negative intensity is out of range, so the default 0.001 is written, unlike the 0 above.
    setInt("Turb.Intensity", -5);
    EXPECT_TRUE(inputText().contains("\t-trb.intensity 0.001\n"));
}

TEST_F(CPelmoInputFileTest, FlowConditionAndNumbers)
{
    setBool("Flow.UseISA", true);
    set("Flow.Height", 1000);
    QString text = inputText();
    // The standard atmosphere loses 6.5 K per 1000 m: 288.15 - 6.5 = 281.65. The pressure follows
    // from the same height, so neither value is typed in.
    EXPECT_TRUE(text.contains("\t-ref.T 281.65\n"));
    EXPECT_TRUE(text.contains("\t-ref.p 89874.1\n"));

    setBool("Flow.UseISA", false);
    // Entry 3 gives the velocity as components, so no angles are written. Numbers have six
    // significant digits: 1234567 becomes 1.23457e+06. W was not set and is written as 0.
    setInt("Flow.Entry", 3);
    set("Flow.U", 0.00001);
    set("Flow.V", 1234567);
    text = inputText();
    EXPECT_TRUE(text.contains("\t-u 1e-05\n\t-v 1.23457e+06\n\t-w 0\n"));
    EXPECT_FALSE(text.contains("-alpha"));

    // Entry 1 gives a speed with two angles, which are 0 when not set.
    setInt("Flow.Entry", 1);
    set("Flow.Velocity", 100);
    EXPECT_TRUE(inputText().contains("\t-velocity.magnitude 100\n\t-alpha 0\n\t-beta 0\n"));
    // A calibrated speed at sea level is the true speed.
    setInt("Flow.Entry", 2);
    set("Flow.Temperature", 288.15);
    // The temperature has to be 288.15 for this. At the default of 288 the true speed would be
    // about 100 * sqrt(288 / 288.15) = 99.97.
    EXPECT_TRUE(inputText().contains("\t-velocity.magnitude 100\n"));

    // Unlike in the optional lines, 999999 is written as it stands when it is one coordinate of a
    // point that was set.
    solver().setParameter("Ref.MomentPoint", DVector3D(1, 2.5, 999999), DVector3D(999999, 999999, 999999));
    EXPECT_TRUE(inputText().contains("\t-reference.point 1 2.5 999999\n"));
}

// The default table is row 0, and the two added here, "t0" and "t1", are rows 1 and 2. Each row
// gets another type, and the expected text runs over into the next section to show where each line
// belongs.
TEST_F(CPelmoInputFileTest, TableSectionsAndPoints)
{
    for (int i = 0; i < 2; ++i)
        solver().setTableFileName(solver().addTableFile(), QStringLiteral("t%1").arg(i));
    // Each coordinate has its own flag beside its value. All six are set here, so the ray line has
    // its start 1 2 3 and its end 4 5 6.
    setBool("Table.0.ExistStartingPointX", true);
    setBool("Table.0.ExistStartingPointY", true);
    setBool("Table.0.ExistStartingPointZ", true);
    set("Table.0.StartingPointX", 1);
    set("Table.0.StartingPointY", 2);
    set("Table.0.StartingPointZ", 3);
    for (const char* axis : {"X", "Y", "Z"})
        setBool(QStringLiteral("Table.0.ExistEndPoint%1").arg(axis).toLatin1().constData(), true);
    set("Table.0.EndPointX", 4);
    set("Table.0.EndPointY", 5);
    set("Table.0.EndPointZ", 6);
    // The type picks the line: 1 writes -plane.bc, 2 writes -bc, and row 0, with no type stored,
    // writes -ray.
    setInt("Table.1.Type", 1);
    solver().setParameter("Table.1.BCName", "wall\nx", "");
    setInt("Table.2.Type", 2);
    solver().setParameter("Table.2.BCName", "inlet", "");
    const QString text = inputText();
    EXPECT_TRUE(text.contains("\t-ray 1 2 3 4 5 6 \n\n--table\n\t-name t0\n"));
    // A line break in the name neither breaks the line nor splits the name.
    EXPECT_TRUE(text.contains("\t-plane.bc wall?x \n\n--table\n\t-name t1\n"));
    // The last table is followed directly by the banner of the next section.
    EXPECT_TRUE(text.contains("\t-bc inlet \n\n\n!%%%%%%%%%%%!\n! MF System !"));
}

TEST_F(CPelmoInputFileTest, RequestLinesOfAScope)
{
    const qint64 plot = solver().addOutputFile();
    solver().setOutputFileName(plot, "second");
    solver().setOutputFileParameterList(plot, {"u", "T"});
    // Parameters and scopes belong together by position: "u" is requested for scope 3 and "T" for
    // scope 4.
    solver().setOutputFileScopeInfoList(plot, {IVector3D(3, 999999, 999999), IVector3D(4, 999999, 999999)});
    solver().setTableFileParameterList(0, {"p"});
    solver().setTableFileScopeInfoList(0, {IVector3D(3, 999999, 999999)});
    QString text;
    QTextStream stream(&text);
    solver().exportScopeDataToInputFile(IVector3D(3, 999999, 999999), stream);
    // The stream buffers its output, so the string is complete only after the flush.
    stream.flush();
    // Asked for scope 3, the second plot writes "u" and leaves out "T". Each row with a match
    // gives one line, the plots and tables before the log.
    EXPECT_EQ(text, "\t-plot plot velocity p\n\t-plot second u\n\t-table table p\n\n"
                    "\t-log convergence cfl residual log.residual\n\n");
    text.clear();
    // No request matches block 5, and then nothing is written, not even an empty line. The string
    // was cleared first because the stream goes on writing into it.
    solver().exportScopeDataToInputFile(IVector3D(0, 5, 999999), stream);
    stream.flush();
    EXPECT_EQ(text, "");
}

// Stored values outside their lists (an equation of state switched after the
// position was chosen) write the key's default.
TEST_F(CPelmoInputFileTest, StaleStoredValuesWriteTheirDefault)
{
    setInt("Physical.EOS", 1);
    // The equilibrium gas needs at least one component, otherwise the export would be refused
    // before these lines are written.
    setBool("Equillibrium.Active.0.data", true);
    // Jacobian 3 and flux 7 lie beyond the lists of the equilibrium gas but within those of the
    // ideal gas. The same stored values therefore give defaults here and real choices further
    // down.
    setInt("Numerical.ConvectionJacobian", 3);
    setInt("Numerical.ConvectionFlux", 7);
    setInt("Numerical.Limiter", 9);
    setInt("Output.0.PositionStamp", 5);
    QString text = inputText();
    EXPECT_TRUE(text.contains("\t-convection.jacobian steger\n"));
    EXPECT_TRUE(text.contains("\t-convection.flux ausm\n"));
    EXPECT_TRUE(text.contains("\t-limiter mlp.3d\n"));
    // A position stamp of 5 is not in its list either and is written as -overwrite.
    EXPECT_TRUE(text.contains("\t-prefix ./plot/plot\n\t-interval 200\n\t-overwrite\n"));
    // An unknown equation of state is ideal air; position 3 is then in range of the ideal-gas Jacobians.
    setInt("Physical.EOS", 4);
    text = inputText();
    EXPECT_TRUE(text.contains("\t-name IdealAir\n\t-type eos.ideal.gas\n"));
    // The stored positions were not changed by the fallback above: flux 7 is now found in the
    // longer list of the ideal gas.
    EXPECT_TRUE(text.contains("\t-convection.flux hllc.roe\n"));
    EXPECT_TRUE(text.contains("\t-convection.jacobian rossow.low.mach\n"));
}

TEST_F(CPelmoInputFileTest, NamesNeverBreakALine)
{
    // In the simulation name the hyphen is dropped and the line break becomes a blank, so
    // "case-1\nsource.mom 1" is written as "case1 source.mom 1".
    m_pSimulation->setName("case-1\nsource.mom 1");
    // In a parameter the carriage return and the line feed each become a blank, which gives the
    // two blanks in the expected line; the hyphen stays.
    solver().setOutputFileParameterList(0, {"velocity\r\n-x"});
    const QString text = inputText();
    EXPECT_TRUE(text.contains("!Simulation Name: case1 source.mom 1\n"));
    EXPECT_TRUE(text.contains("\t-plot plot velocity  -x\n"));
    EXPECT_FALSE(text.contains("\nsource.mom"));
}

TEST_F(CPelmoInputFileTest, UnregisteredSimulationWritesHeaderOnlyAndNoFile)
{
    // No simulation is registered under this id. The text then stops after the header and the
    // parallel section, and the result is reported through ok.
    solver().setSimulationId(m_nSimulationId + 10);
    bool ok = true;
    const QString text = inputText(&ok);
    EXPECT_FALSE(ok);
    EXPECT_TRUE(text.endsWith("--parallel\n\t-all.ranks -threads 1\n\t-parts 1\n"));

    QTemporaryDir folder;
    const QString path = folder.filePath("pelmo_input");
    EXPECT_FALSE(m_pSimulation->exportInputFile(path, true));
    EXPECT_FALSE(QFile::exists(path));
    // The second half starts from an existing file: a failed export must leave its old content, so
    // the target may not be opened for writing before the text is known to be complete.
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("old\n");
    old.close();
    EXPECT_FALSE(m_pSimulation->exportInputFile(path, true));
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("old\n"));
    // This failure is told through the return value alone, although the second argument asks for
    // the confirmation.
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
}

TEST_F(CPelmoInputFileTest, UnsafeResultFileNameRefusesTheExport)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("pelmo_input");
    // A result name that leads out of the folder stops the export before the file is created. A
    // single box quotes the name so that the user can find it.
    solver().setLogFileName(0, "../x");
    EXPECT_FALSE(m_pSimulation->exportInputFile(path, true));
    EXPECT_FALSE(QFile::exists(path));
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, "Input Error");
    EXPECT_TRUE(TestPrompt().lastCall().text.contains("\"../x\""));
}

// A value the equilibrium gas needs and does not hold (no component, a limit of the table to
// create at its placeholder: absent, 0 or 999999) refuses the export by name; nothing is written.
TEST_F(CPelmoInputFileTest, AGasValueLeftAtItsPlaceholderRefusesTheExport)
{
    const QString table = "The table to create (Create Table on the Multi Component Gas page) has no value for ";
    const QString noComponents = "The equilibrium gas has no components: the components table of the Multi "
                                 "Component Gas page is empty (add components or press Set Default).";
    setInt("Physical.EOS", 1);
    // Keys and field labels are paired by position, and the message lists the labels in this same
    // order. A change to one list needs the same change in the other.
    const QStringList limits{
        "Equillibrium.MinPressure",   "Equillibrium.MaxPressure",   "Equillibrium.NumberOfPointsPressure",
        "Equillibrium.MinTemperture", "Equillibrium.MaxTemperture", "Equillibrium.NumberOfPointsTemperture"};
    const QStringList fields{"Pressure Limits Min",    "Pressure Limits Max",    "Pressure Limits Number of Points",
                             "Temperature Limits Min", "Temperature Limits Max", "Temperature Limits Number of Points"};
    // Exports once and returns the text of the box. It also checks that the export failed and that
    // the gas section was not written. If there is not exactly one message with the right title,
    // the fallback text makes the caller's comparison fail readably.
    const auto refusal = [this] {
        TestPrompt().clear();
        bool ok = true;
        const QString text = inputText(&ok);
        EXPECT_FALSE(ok);
        EXPECT_FALSE(text.contains("--equation.of.state"));
        return TestPrompt().callCount("message") == 1 && TestPrompt().lastCall().title == "Input Error"
                   ? TestPrompt().lastCall().text
                   : QString("no Input Error box");
    };
    // No component, the table read: the components alone.
    EXPECT_EQ(refusal(), noComponents);
    // Now a component is active, so the first message no longer applies, but creating a table
    // makes all six limits necessary.
    setBool("Equillibrium.Active.3.data", true);
    setBool("Equillibrium.CreateTable", true);
    EXPECT_EQ(refusal(), table + fields.join(", ") + ".");
    for (int i = 0; i < limits.size(); ++i)
        set(limits.at(i).toLatin1().constData(), 10.0 * (i + 1));
    bool ok = false;
    // The limits were filled with 10, 20 and so on in list order, so the temperature has 40 as
    // minimum, 50 as maximum and 60 points.
    EXPECT_TRUE(inputText(&ok).contains("\t< -name T -n 60 -min 40 -max 50 > \n"));
    EXPECT_TRUE(ok);
    // Takes away one limit at a time and expects its name alone in the message. The value is put
    // back at the end of each round, otherwise the next round would report two fields.
    for (int i = 0; i < limits.size(); ++i) {
        SCOPED_TRACE(fields.at(i).toStdString());
        for (double placeholder : {0.0, 999999.0}) {
            solver().setParameter(limits.at(i), placeholder, 0.0);
            EXPECT_EQ(refusal(), table + fields.at(i) + ".");
        }
        set(limits.at(i).toLatin1().constData(), 10.0 * (i + 1));
    }
    // The ideal gas needs none of it.
    setInt("Physical.EOS", 0);
    // The maximum temperature is taken away once more, and this time the export succeeds.
    solver().setParameter("Equillibrium.MaxTemperture", 0.0, 0.0);
    inputText(&ok);
    EXPECT_TRUE(ok);
}

TEST_F(CPelmoInputFileTest, FileExportConfirmsAndUsesTheDirectory)
{
    QTemporaryDir folder;
    // With a directory stored and no path given, the file goes there under the fixed name
    // pelmo_input.
    m_pSimulation->setParameter("Directory", folder.path(), QString());
    ASSERT_TRUE(m_pSimulation->exportInputFile(QString(), true));
    const QString path = folder.filePath("pelmo_input");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The written file is the same text that the other tests examine in memory.
    EXPECT_EQ(QString::fromUtf8(file.readAll()), inputText());
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, "Export Input File");
    EXPECT_EQ(TestPrompt().lastCall().text, "The input file was exported successfully " + path);

    // Without a directory the path is asked for; a cancelled dialog writes nothing.
    m_pSimulation->setParameter("Directory", QString(), QString());
    TestPrompt().clear();
    // No answer is queued for the prompt, so the dialog counts as cancelled. The call made is the
    // path question alone, with no error box after it.
    EXPECT_FALSE(m_pSimulation->exportInputFile(QString(), true));
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, "Export Input File Name");

    // The failure box appears even though the second argument is false, so that argument does not
    // silence errors.
    EXPECT_FALSE(m_pSimulation->exportInputFile(folder.filePath("no/such/dir/x"), false));
    EXPECT_EQ(TestPrompt().lastCall().title, "Write File");
    EXPECT_EQ(TestPrompt().lastCall().text, "Failed to open input file " + folder.filePath("no/such/dir/x") +
                                                " for writing: No such file or directory");
}
