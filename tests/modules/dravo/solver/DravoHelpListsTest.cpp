/*
 * Exercises the parsing of solver help texts into parallel lists of names, file names and
 * descriptions, one set for output parameters and one for log parameters. Each test calls an
 * extract function, with two file paths or with none for the embedded texts, and then reads the
 * lists back per solver mode through getters. The first path feeds MORVEKSolverDravo; the second
 * feeds both MORVEKSolverYuvo and MORVEKSolverVesko. The getters take no extraction result, so
 * they depend on the latest extract call, and load failures are observed through the recorded
 * prompt calls.
 */
#include "common/CScriptedPrompt.h"
#include "modules/dravo/solver/DravoHelpLists.h"

#include <QFile>
#include <QTemporaryDir>

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace
{
// GoogleTest builds a new fixture for each test, so files never carry over between tests; the
// directory is deleted with the fixture.
class DravoHelpLists : public ::testing::Test
{
protected:
    QString write(const QString& name, const QByteArray& text)
    {
        const QString path = m_Dir.filePath(name);
        QFile file(path);
        // EXPECT is needed here because a fatal ASSERT returns without a value, which does not
        // compile in a function returning QString.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        // The local QFile closes and flushes as it goes out of scope, so the text is on disk
        // before the caller hands the path to an extraction.
        return path;
    }
    QTemporaryDir m_Dir;
};

// Each line targets one parsing rule. Entries need exactly one " - ": "per.iter" has none, BAD has
// two and HYBRID.SHIELD has three, so all are dropped. The "#" inside the ITIME description is
// removed, while a "#" heading bounds a section, which keeps "late" out of the output lists. Text
// within <<< >>> becomes the file name and leaves the description.
const QByteArray HelpText = "Preamble - ignored because it comes before the markers\n"
                            "# Log Options\n"
                            "per.iter will log every iteration\n"
                            "\tCD - Drag coefficient; available for: global; zone;\n"
                            "\tITIME - Iteration #time\n"
                            "\tBAD - one - two\n"
                            "# Post Processing Options\n"
                            "\txyz - grid file <<<q>>>\n"
                            "\tCP   -   pressure coefficient   \n"
                            "\tHYBRID.SHIELD - the hybrid shield (0 - shielded, 1 - normal) <<<shield>>>\n"
                            "\tTAVLO.ERR - status word <<<tavlo.err>>>\n"
                            "# Run-Time Options\n"
                            "\tlate - after the end marker <<<late>>>\n";
}

TEST_F(DravoHelpLists, OutputLinesGiveNameFileNameAndDescription)
{
    const QString path = write("help.txt", HelpText);
    ExtractP3DData({path, path});
    for (int mode = 0; mode < 3; ++mode)
    {
        const MORVEKSolver_e m = MORVEKSolver_e(mode);
        EXPECT_EQ(getOutputParameterExtractedNames(m), (QStringList{"xyz", "CP", "TAVLO.ERR"}));
        // CP has no <<< >>> part, so its file name falls back to the text before " - ". That
        // separator takes one of the three blanks, leaving "CP" plus two; the name itself is
        // trimmed, the file name is not.
        EXPECT_EQ(getOutputParameterExtractedFileNames(m), (QStringList{"q", "CP  ", "tavlo.err"}));
        EXPECT_EQ(getOutputParameterExtractedDescription(m),
                  (QStringList{"grid file", "pressure coefficient", "status word"}));
    }
    EXPECT_TRUE(TestPrompt().calls().isEmpty());

    // A second run starts afresh.
    ExtractP3DData({path, path});
    EXPECT_EQ(getOutputParameterExtractedNames(MORVEKSolverYuvo).size(), 3);
}

TEST_F(DravoHelpLists, LogLinesAndTheDefaultColumn)
{
    const QString withDefault = write("a.txt", "# Log Options\ndefault - Solver's own\nCL - Lift\n");
    const QString plain = write("b.txt", HelpText);
    ExtractLogData({withDefault, plain});
    EXPECT_EQ(getLogParameterExtractedNames(MORVEKSolverDravo), (QStringList{"default", "CL"}));
    // The second text has no "default" entry, so one is appended after the parsed ones with a
    // stock description. The first text brings its own, which stays in place and is not doubled.
    EXPECT_EQ(getLogParameterExtractedNames(MORVEKSolverYuvo), (QStringList{"CD", "ITIME", "default"}));
    EXPECT_EQ(getLogParameterExtractedDescription(MORVEKSolverYuvo),
              (QStringList{"Drag coefficient; available for: global; zone;", "Iteration time",
                           "Default log parameters"}));
    // The third mode reads the reacting-gas text again.
    EXPECT_EQ(getLogParameterExtractedNames(MORVEKSolverVesko), getLogParameterExtractedNames(MORVEKSolverYuvo));
    // An unknown mode reads as the main solver's.
    EXPECT_EQ(getLogParameterExtractedNames(MORVEKSolver_e(7)), getLogParameterExtractedNames(MORVEKSolverDravo));

    ExtractLogData({withDefault, plain});
    EXPECT_EQ(getLogParameterExtractedNames(MORVEKSolverYuvo).size(), 3);
}

TEST_F(DravoHelpLists, UnreadableTextsLeaveEmptyListsAndOnlyOutputReports)
{
    const QString missing = m_Dir.filePath("none.txt");
    // Logs are extracted first so that the prompt record is still empty when their silence is
    // checked; the output extraction below adds to it.
    ExtractLogData({missing, missing});
    for (int mode = 0; mode < 3; ++mode)
        EXPECT_TRUE(getLogParameterExtractedNames(MORVEKSolver_e(mode)).isEmpty());
    EXPECT_TRUE(TestPrompt().calls().isEmpty());

    ExtractP3DData({missing, missing});
    for (int mode = 0; mode < 3; ++mode)
        EXPECT_TRUE(getOutputParameterExtractedNames(MORVEKSolver_e(mode)).isEmpty());
    // One message per mode: the second path is loaded separately for two modes, so two paths give
    // three reports.
    ASSERT_EQ(TestPrompt().calls().size(), 3);
    EXPECT_EQ(TestPrompt().lastCall().title, "Read Error");
    EXPECT_EQ(TestPrompt().lastCall().text, "Failed to load dravo help file");

    // No start marker: output lists stay empty, log lists hold only "default".
    const QString noMarker = write("c.txt", "CD - Drag\n");
    ExtractLogData({noMarker, noMarker});
    EXPECT_EQ(getLogParameterExtractedNames(MORVEKSolverDravo), QStringList{"default"});
}

// The embedded texts hold every name the program requests by default or by name.
TEST_F(DravoHelpLists, EmbeddedTextsNameTheProgramsOwnRequests)
{
    ExtractP3DData();
    ExtractLogData();
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
    for (int mode = 0; mode < 3; ++mode)
    {
        const MORVEKSolver_e m = MORVEKSolver_e(mode);
        const QStringList& outputs = getOutputParameterExtractedNames(m);
        const QStringList& logs = getLogParameterExtractedNames(m);
        for (const char* name : {"TAVLO.ERR", "xyzb", "xyz", "q", "CP"})
            EXPECT_TRUE(outputs.contains(name)) << mode << name;
        for (const char* name : {"default", "ITIME", "STIME", "CD", "CL"})
            EXPECT_TRUE(logs.contains(name)) << mode << name;
        // removeDuplicates edits the list in place and returns how many entries it removed, hence
        // the copy and the expected 0.
        QStringList uniqueLogs = logs;
        EXPECT_EQ(uniqueLogs.removeDuplicates(), 0);
        QStringList uniqueOutputs = outputs;
        EXPECT_EQ(uniqueOutputs.removeDuplicates(), 0);
        EXPECT_EQ(getOutputParameterExtractedFileNames(m).size(), outputs.size());
        EXPECT_EQ(getLogParameterExtractedDescription(m).size(), logs.size());
    }
    // Names and file names are parallel lists, so a position found in one selects the matching
    // entry in the other.
    const int tavloErr = getOutputParameterExtractedNames(MORVEKSolverDravo).indexOf("TAVLO.ERR");
    EXPECT_EQ(getOutputParameterExtractedFileNames(MORVEKSolverDravo).at(tavloErr), "tavlo.err");
    EXPECT_EQ(getOutputParameterExtractedNames(MORVEKSolverVesko), getOutputParameterExtractedNames(MORVEKSolverYuvo));
    EXPECT_GT(getOutputParameterExtractedNames(MORVEKSolverYuvo).size(),
              getOutputParameterExtractedNames(MORVEKSolverDravo).size());
}
