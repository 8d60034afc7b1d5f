// File facts of grid, Q and function files, and the names of a function
// file's variables.

#include "modules/plot3d/CPlot3DFixture.h"

#include "common/CScriptedPrompt.h"
#include "ui/dialogs/CMultipleRenamingDialog.h"

#include <QFile>
#include <QTableWidget>

namespace
{
// Checks what CMisc reports about files that the tests write into the fixture's folder.
// getFileInfo returns a data pack, whose series keys are read through codes and files, and
// getFunctionVariableNameList combines a name file, stored names and a dialog. Because reading a
// key takes a default, many checks pass one that differs from the expected value, so a missing key
// shows up as a failure.
class CMiscTest : public CPlot3DFixture
{
protected:
    QVector<long long> codes(const CDataPack& info) const
    {
        return info.getParameterIntList("TransientTimeCodeList", QVector<long long>());
    }
    QStringList files(const CDataPack& info) const
    {
        return info.getParameterStringList("TransientFileList", QStringList());
    }
};
} // namespace

TEST_F(CMiscTest, AGridFileIsDescribedByTheGridReaderAndKeepsItsNameAsGiven)
{
    grid("case/grid.x", {IVector3D(2, 3, 4), IVector3D(3, 3, 2)});
    // The name goes in relative to the working directory and must come back unchanged, not made
    // absolute.
    const QString relative = QDir::current().relativeFilePath(path("case/grid.x"));
    const CDataPack info = CMisc::getFileInfo(relative);
    EXPECT_EQ(info.getParameterString("FileName", QString()), relative);
    EXPECT_EQ(info.getParameterInt("FileType", 0), 2);
    EXPECT_TRUE(info.getParameterBool("IsValid", true));
    EXPECT_EQ(info.getParameterIVector3DList("GridDimList", {}),
              QVector<IVector3D>({IVector3D(2, 3, 4), IVector3D(3, 3, 2)}));
    EXPECT_FALSE(info.getParameterBool("IsTransient", true));
    EXPECT_TRUE(files(info).isEmpty());
    EXPECT_TRUE(codes(info).isEmpty());
}

TEST_F(CMiscTest, AQFileIsDescribedByTheSolutionReader)
{
    const QString file = qFile("flow.q", {IVector3D(2, 2, 2)});
    const CDataPack info = CMisc::getFileInfo(file);
    EXPECT_GE(info.getParameterInt("FileType", 0), 48);
    EXPECT_EQ(info.getParameterIVector3DList("GridDimList", {}), QVector<IVector3D>({IVector3D(2, 2, 2)}));
}

TEST_F(CMiscTest, AMissingOrUnknownFileIsInvalidWithoutFurtherKeys)
{
    // A .q name with plain text inside: the suffix alone must not make it a solution file.
    QFile text(path("notes.q"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly));
    text.write("no grid here\n");
    text.close();
    // The first name looks like a member of a numbered series but does not exist, so it must not
    // be reported as transient.
    for (const QString& name : {path("gone-0001.q"), path("notes.q"), QString()}) {
        const CDataPack info = CMisc::getFileInfo(name);
        EXPECT_EQ(info.getParameterInt("FileType", 999999), 0) << qPrintable(name);
        EXPECT_FALSE(info.getParameterBool("IsValid", true));
        // A made-up list used as the default: getting it back proves that the key was not stored.
        const QVector<IVector3D> none{IVector3D(9, 9, 9)};
        EXPECT_EQ(info.getParameterIVector3DList("GridDimList", none), none);
        EXPECT_FALSE(info.getParameterBool("IsTransient", false));
    }
}

TEST_F(CMiscTest, SeriesAreTheNumberedSiblingsInNameOrder)
{
    const QVector<IVector3D> block{IVector3D(2, 2, 2)};
    // All files have valid Q contents, so only their names decide which belong together. sol-abc.q
    // has no number and stays out of the sol series.
    for (const char* name : {"sol-0001.q", "sol-0005.q", "sol-0010.q", "sol-abc.q", "a-b-3.q", "a-b-4.q",
                             "n-9.q", "n-10.q", "single-7.q", "big-99999999999.q", "big-5.q", "sib-99999999999.q",
                             "sib-6.q"})
        qFile(name, block);
    struct SCase
    {
        const char* file;
        QVector<long long> codes;
        QStringList names;
        bool transient;
    };
    // Names are compared as text, so n-10.q comes before n-9.q, because 1 sorts before 9. A single
    // numbered file still counts as a series of one.
    const SCase cases[] = {
        {"sol-0005.q", {1, 5, 10}, {"sol-0001.q", "sol-0005.q", "sol-0010.q"}, true},
        // Name order, not numeric order.
        {"n-9.q", {10, 9}, {"n-10.q", "n-9.q"}, true},
        // The last dash counts.
        {"a-b-3.q", {3, 4}, {"a-b-3.q", "a-b-4.q"}, true},
        {"single-7.q", {7}, {"single-7.q"}, true},
        // A number beyond 32 bits makes no series, and such a sibling is left out.
        {"big-99999999999.q", {}, {}, false},
        {"sib-6.q", {6}, {"sib-6.q"}, true},
    };
    for (const SCase& c : cases) {
        const CDataPack info = CMisc::getFileInfo(path(c.file));
        EXPECT_EQ(info.getParameterBool("IsTransient", true), c.transient) << c.file;
        EXPECT_EQ(codes(info), c.codes) << c.file;
        QStringList expected;
        // The series lists absolute paths, unlike FileName, which is kept as given.
        for (const QString& name : c.names)
            expected.append(QFileInfo(path(name)).absoluteFilePath());
        EXPECT_EQ(files(info), expected) << c.file;
    }
}

TEST_F(CMiscTest, FunctionVariableNamesComeFromTheNameFileAndTheRenamingDialog)
{
    const QString file = functionFile("pressure.f", {IVector3D(2, 2, 2)}, 3);
    QFile names(path("pressure.nam"));
    ASSERT_TRUE(names.open(QIODevice::WriteOnly));
    // Two names for three variables, with one Windows and one Unix line end, neither of which may
    // end up in a name.
    names.write("p static\r\np total\n");
    names.close();

    QStringList shown;
    QString title;
    QString headline;
    // The lambda runs inside the call below and fills these locals by reference, so they must
    // outlive that call.
    TestPrompt().answerDialog([&](QDialog* dialog) {
        auto* renaming = qobject_cast<CMultipleRenamingDialog*>(dialog);
        // An ASSERT cannot be used here, since it returns without a value and this lambda returns
        // an int.
        EXPECT_TRUE(renaming);
        title = dialog->windowTitle();
        auto* table = dialog->findChild<QTableWidget*>();
        for (int row = 0; table && row < table->rowCount(); ++row)
            shown.append(table->item(row, 0)->text());
        // The edited third row must come back in the result.
        table->item(2, 0)->setText("p ratio");
        return int(QDialog::Accepted);
    });
    // One stored name does not fit three variables, so it is ignored and the dialog opens.
    EXPECT_EQ(CMisc::getFunctionVariableNameList(file, {"stale"}), QStringList({"p static", "p total", "p ratio"}));
    // The dialog starts with the names from the file; the missing third one is made from the
    // file's base name and its number counted from one.
    EXPECT_EQ(shown, QStringList({"p static", "p total", "pressure-F3"}));
    EXPECT_EQ(title, QString("Function pressure Variables"));

    // Cancelled: no names; a stored list of the right length: no dialog.
    TestPrompt().answerCancel();
    EXPECT_TRUE(CMisc::getFunctionVariableNameList(file, {}).isEmpty());
    const int calls = TestPrompt().calls().size();
    EXPECT_EQ(CMisc::getFunctionVariableNameList(file, {"a", "b", "c"}), QStringList({"a", "b", "c"}));
    // The call count shows that three stored names for three variables were taken without asking.
    EXPECT_EQ(TestPrompt().calls().size(), calls);
}

TEST_F(CMiscTest, ANameFileWithMoreLinesGivesOnlyTheFirstOnesAndAFileWithoutVariablesNone)
{
    const QString file = functionFile("t.f", {IVector3D(2, 2, 2)}, 2);
    QFile names(path("t.nam"));
    ASSERT_TRUE(names.open(QIODevice::WriteOnly));
    names.write("u\nv\nw\n");
    names.close();
    TestPrompt().answerDialog([](QDialog*) { return int(QDialog::Accepted); });
    // The file has three lines, but there are only two variables, so the third line is dropped.
    EXPECT_EQ(CMisc::getFunctionVariableNameList(file, {}), QStringList({"u", "v"}));
    EXPECT_TRUE(CMisc::getFunctionVariableNameList(path("none.f"), {}).isEmpty());
    // The single queued answer was used up by the first call, so the dialog did open there.
    EXPECT_EQ(TestPrompt().pendingAnswers(), 0);
}
