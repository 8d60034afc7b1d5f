// File > Analyze... > PLOT3D in the real main window: the import dialog is
// scripted on generated files, and the new tab, its blocks, its time codes
// and the drawn faces are checked.

#include "modules/plot3d/CPlot3DWindowFixture.h"

#include "common/Plot3DFixtures.h"
#include "ui/widgets/CTabWidget.h"
#include "ui/docks/CDockWidget.h"
#include "view/COpenGLDrawer.h"

#include <QCheckBox>
#include <QTableWidget>

namespace
{
class CPlot3DAnalyzeWindowTest : public CPlot3DWindowFixture
{
protected:
    QString write(const QString& name, const CFileBytes& bytes) const
    {
        QDir().mkpath(m_Dir.filePath("run7"));
        const QString file = m_Dir.filePath("run7/" + name);
        EXPECT_TRUE(bytes.write(file));
        return file;
    }
};
} // namespace

TEST_F(CPlot3DAnalyzeWindowTest, AnalyzingPlot3DFilesOpensATabWithTheChosenBlocks)
{
    SPlot3DLayout layout;
    layout.unformatted = true;
    const QVector<IVector3D> blocks{IVector3D(3, 3, 3), IVector3D(2, 2, 2), IVector3D(3, 3, 3)};
    const QString gridFile = write("mesh.x", plot3dGrid(layout, blocks));
    for (int n = 1; n <= 3; ++n)
        write(QString("flow-%1.q").arg(n), plot3dSolution(layout, 0, blocks));
    const QString function = write("p.f", plot3dSolution(layout, 1, blocks, {2, 2, 2}));

    CMainWindow* window = build();
    const bool shown = showWindow(800, 600);
    QAction* analyze = action("PLOT3D");
    ASSERT_TRUE(analyze);

    QString title;
    TestPrompt().answerDialog([&](QDialog* dialog) {
        title = dialog->windowTitle();
        // Browse on the grid row: the file, then blocks 1 and 3 in the block list.
        TestPrompt().answer(gridFile);
        TestPrompt().answerDialog([](QDialog* list) {
            auto* table = list->findChild<QTableWidget*>();
            table->clearSelection();
            for (int row : {0, 2})
                table->selectionModel()->select(table->model()->index(row, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
            list->findChild<QPushButton*>("m_pOKB")->click();
            return list->result();
        });
        click(dialog, 0, 0, 1);
        TestPrompt().answer(m_Dir.filePath("run7/flow-2.q"));
        click(dialog, 1, 0, 1);
        TestPrompt().answer(function);
        TestPrompt().answerDialog([](QDialog*) { return int(QDialog::Accepted); });
        click(dialog, 2, -1, 0);
        auto* transient = dialog->findChild<QCheckBox*>("m_pTransientCB");
        EXPECT_EQ(transient->text(), QString("Read transient data (3 files)"));
        transient->setChecked(true);
        dialog->findChild<QPushButton*>("m_pOKB")->click();
        return dialog->result();
    });
    analyze->trigger();
    EXPECT_EQ(title, QString("Simulation Files"));

    const QVector<qint64> ids = SimulationManager()->getSimulationIdList();
    ASSERT_EQ(ids.size(), 1);
    ISimulation* simulation = SimulationManager()->getSimulation(ids.first());
    EXPECT_EQ(window->findChild<CTabWidget*>("m_pSimulationTabList")->tabText(0), QString("run7-Plot3D"));
    QStringList names;
    for (CItem* item : simulation->getItemList(0))
        names.append(item->getName(0));
    EXPECT_EQ(names, QStringList({"Block 1", "Block 3"}));
    ASSERT_EQ(simulation->getTimeCodeCount(), 3);
    EXPECT_EQ(simulation->TimeIndexToTimeCode(1), 1.0);
    EXPECT_EQ(simulation->TimeIndexToTimeCode(3), 3.0);
    EXPECT_NE(VariableManager()->searchVariable(ids.first(), "p-F1", VariablePosition_Nodes), -1);

    if (!shown)
        return;
    // The transient run shows the Time dock beside the view; the picture is of the view alone.
    if (QWidget* time = window->getOwnDockList().value(DockTime))
        time->hide();
    QCoreApplication::processEvents();
    COglViewer* pane = window->getOglViewerList().first();
    const QImage image = pane->getOpenGLDrawer()->createImage(1.0, 2, false, false, false);
    ASSERT_FALSE(image.isNull());
    int drawn = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            drawn += qAlpha(image.pixel(x, y)) != 0 ? 1 : 0;
    EXPECT_GT(drawn, 100);
}
