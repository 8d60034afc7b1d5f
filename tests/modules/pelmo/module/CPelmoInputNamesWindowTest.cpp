// Names and folders with blanks in the Pelmo input file exported through the
// real main window: a condition and a block read from a grid, files renamed
// and folders typed in the solver dock are each written as one word, a blank
// as "?"; the simulation keeps them as they were given.

#include "modules/pelmo/CPelmoWindowFixture.h"

#include "common/QtPrinters.h"
#include "modules/pelmo/docks/CPelmoSolverDataDock.h"
#include "modules/pelmo/solver/PelmoTables.h"
#include "ui/widgets/CTableWidget.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

namespace
{
constexpr qint64 N = 999999;

class CPelmoInputNamesWindowTest : public CPelmoWindowFixture
{
protected:
    // The lines of the input file written through File > Input File...
    QStringList exportedLines() { return exportInputFile("pelmo_input").split('\n'); }
};
} // namespace

TEST_F(CPelmoInputNamesWindowTest, NamesAndFoldersWithBlanksAreWrittenAsOneWordEach)
{
    ASSERT_TRUE(openWindow());
    // A grid "my wing.cgns" in the folder "my case" whose patch is named "sym plane".
    CUnsBlock* block = addBlock("my wing", "my case", {{"sym plane", PelmoBCSymmetry}, {"far", PelmoBCWall}});
    ASSERT_TRUE(block);
    CPelmoSolver& solver = m_pSimulation->getSolver();
    // Block parameters of the plot and table files, as the scope dialog stores them.
    const IVector3D scope(0, block->getId(), N);
    solver.setOutputFileParameterList(0, {"velocity", "p"});
    solver.setOutputFileScopeInfoList(0, {scope, scope});
    solver.setTableFileParameterList(0, {"p"});
    solver.setTableFileScopeInfoList(0, {scope});

    moduleAction("Solver...")->trigger();
    auto* dock = m_pWindow->findChild<CPelmoSolverDataDock*>();
    ASSERT_TRUE(dock && dock->isVisible());
    const auto child = [dock](const char* name) {
        QWidget* widget = dock->findChild<QWidget*>(name);
        EXPECT_TRUE(widget) << name;
        return widget;
    };
    const auto typeText = [&](const char* name, const QString& text) {
        auto* edit = qobject_cast<QLineEdit*>(child(name));
        edit->setText(text);
        emit edit->textEdited(text);
        emit edit->editingFinished();
    };
    const QPair<const char*, QString> renames[] = {
        {"m_pOutputFilesTable", "my plot"}, {"m_pLogFilesTable", "my log"}, {"m_pTableFilesTable", "my table"}};
    for (const auto& rename : renames)
        qobject_cast<CTableWidget*>(child(rename.first))->item(0, 0)->setText(rename.second);
    qobject_cast<QComboBox*>(child("m_pTableTypeCB"))->setCurrentIndex(2);
    typeText("m_pBCNameE", "sym plane");
    typeText("m_pSaveDirectoryE", "./my save/");
    auto* eos = qobject_cast<QComboBox*>(child("m_pEOSCB"));
    eos->setCurrentIndex(eos->findText("Equilibrium Gas"));
    typeText("m_pTransportDatabaseE", "my data/transport.dat");
    typeText("m_pThermoDatabaseE", "my data/thermo.dat");
    typeText("m_pTablePathE", "./my tables/air");
    // The gas written needs its components.
    TestPrompt().answer(int(PromptButton::Yes));
    qobject_cast<QAbstractButton*>(child("m_pSetDefaultFractionB"))->click();

    const QStringList lines = exportedLines();
    ASSERT_FALSE(lines.isEmpty());
    const QString folder = QString(m_Folder.path()).replace(' ', '?') + "/my?case";
    const struct
    {
        const char* what;
        QString stored;
        QString given;
        QStringList written;
    } cases[] = {
        {"condition", block->getBCName(block->getBCIdAt(0)), "sym plane", {"\t-name sym?plane"}},
        {"block in its folder",
         block->getName(0),
         "my wing",
         {"\t-name my?wing", "\t-prefix.starcd " + folder + "/my?wing"}},
        {"plot file",
         solver.getOutputFileName(0),
         "my plot",
         {"\t-name my?plot", "\t-prefix ./plot/my?plot", "\t-plot my?plot velocity p"}},
        {"log file",
         solver.getLogFileName(0),
         "my log",
         {"\t-name my?log", "\t-prefix ./log/my?log", "\t-log my?log iter exec.time"}},
        {"table file",
         solver.getTableFileName(0),
         "my table",
         {"\t-name my?table", "\t-prefix ./table/my?table", "\t-table my?table p"}},
        {"table's condition", solver.getTableFileBCName(0), "sym plane", {"\t-bc sym?plane "}},
        {"save folder", solver.getSaveDirectory(), "./my save/", {"\t-save.path ./my?save/"}},
        {"transport database",
         solver.getTransportDatabase(),
         "my data/transport.dat",
         {"\t-trns.db my?data/transport.dat"}},
        {"thermo database", solver.getThermoDatabase(), "my data/thermo.dat", {"\t-thrm.db my?data/thermo.dat"}},
        {"table path", solver.getTablePath(), "./my tables/air", {"\t-key ./my?tables/air"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.stored, c.given);
        for (const QString& line : c.written)
            EXPECT_TRUE(lines.contains(line)) << line.toStdString();
    }
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains("my ") || line.contains("sym ")) << line.toStdString();
}
