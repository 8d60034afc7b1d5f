#pragma once

// Grid uploads through a block module's "Start Run..." dialog in the real
// main window, over a scripted remote computer.

#include "common/CFakeRemoteConnection.h"
#include "common/CScriptedPrompt.h"
#include "framework/CPreferences.h"
#include "modules/common/CBlockSimulation.h"
#include "ui/widgets/CCustomDataWidget.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTextStream>

#include <gtest/gtest.h>

// The remote run folder of the uploads.
inline QString gridUploadRunFolder()
{
    return QStringLiteral("/home/u/run");
}

// Makes the simulation's run remote on one reachable server holding the run
// folder; then, in the dialog of the action, clicks the upload button of every
// block's row and cancels. Gives the remote grid cell of every row.
inline QStringList uploadEveryBlockGrid(QAction* startRun, CBlockSimulation& simulation, SFakeRemoteWorld& world)
{
    const qint64 server = Preferences()->addRemoteServer("n1", "host", 22, "u", 1, "", "/key");
    world.reachable.insert(server);
    world.directories["/home/u/"] = QStringList("run");
    simulation.setRemoteServerIdList({server});
    simulation.setRemoteServerProcessCountList({4});
    QStringList remote;
    TestPrompt().answerDialog([&remote](QDialog* dialog) {
        dialog->findChild<QComboBox*>("m_pServerCB")->setCurrentIndex(1);
        auto* directory = dialog->findChild<QLineEdit*>("m_pWorkingDirectoryE");
        directory->setText(gridUploadRunFolder());
        emit directory->editingFinished();
        auto* table = dialog->findChild<QTableWidget*>("m_pLocalRemoteGridTable");
        for (int row = 0; row < table->rowCount(); ++row)
        {
            if (auto* local = qobject_cast<CCustomDataWidget*>(table->cellWidget(row, 0)))
                local->findChild<QPushButton*>()->click();
            auto* cell = qobject_cast<CCustomDataWidget*>(table->cellWidget(row, 1));
            remote << (cell ? cell->getLineEdit(0)->text() : QString());
        }
        dialog->findChild<QPushButton*>("m_pCancelB")->click();
        return dialog->result();
    });
    if (startRun)
        startRun->trigger();
    return remote;
}

// The uploads the remote computer was asked for, in order.
inline QStringList gridUploads(const SFakeRemoteWorld& world)
{
    return world.calls.filter(QRegularExpression(QStringLiteral("^upload ")));
}

// Checks the uploads made by uploadEveryBlockGrid of a simulation holding a CGNS
// block on "wing.cgns" and then a STAR-CD block "body" from the folder: each
// block's remote grid names its first file, every file of each grid is copied,
// and the STAR-CD block's input file names the prefix the solver completes.
template <class Simulation, class Block>
void expectEveryGridFileUploaded(const QStringList& remote, Simulation& simulation,
                                 const SFakeRemoteWorld& world, const QString& folder, Block& starCD)
{
    const struct
    {
        const char* kind;
        QStringList files;
    } cases[] = {{"CGNS", {"wing.cgns"}}, {"STAR-CD", {"body.vrt", "body.cel", "body.bnd"}}};
    QStringList expected;
    for (int row = 0; row < 2; ++row)
    {
        SCOPED_TRACE(cases[row].kind);
        for (const QString& file : cases[row].files)
            expected << QString("upload %1/%2 /home/u/run/grids/%2 1").arg(folder, file);
        const QString grid = "/home/u/run/grids/" + cases[row].files.first();
        EXPECT_EQ(remote.value(row), grid);
        EXPECT_EQ(simulation.getItemList(0).value(row)->getGridRemoteFileName(), grid);
    }
    EXPECT_EQ(gridUploads(world), expected);
    EXPECT_EQ(TestPrompt().calls().size(), 1) << TestPrompt().lastCall().text.toStdString();

    // The input file names the prefix the solver completes with ".vrt", ".cel" and ".bnd": all three are there.
    QString section;
    QTextStream stream(&section);
    starCD.exportInputFile(stream);
    stream.flush();
    EXPECT_TRUE(section.contains("\t-prefix.starcd /home/u/run/grids/body\n")) << section.toStdString();
    for (const char* suffix : {".vrt", ".cel", ".bnd"})
        EXPECT_EQ(world.kind(QString("/home/u/run/grids/body") + suffix), 'f') << suffix;
}

// Uploads the grid of a STAR-CD block "body" from the folder, the simulation's only block, whose
// boundary file is gone (the reader takes it as optional): the files that are there go. Then again
// with the transfer of the cell file failing: the message names that file and the block keeps no
// remote grid.
template <class Simulation, class Block>
void expectStarCDGridWithoutBoundaryFileUploaded(QAction* startRun, Simulation& simulation, SFakeRemoteWorld& world,
                                                 const QString& folder, Block& starCD)
{
    ASSERT_TRUE(QFile::remove(folder + "/body.bnd"));
    const QString grid = QStringLiteral("/home/u/run/grids/body.vrt");
    EXPECT_EQ(uploadEveryBlockGrid(startRun, simulation, world), QStringList(grid));
    EXPECT_EQ(gridUploads(world),
              QStringList({QString("upload %1/body.vrt %2 1").arg(folder, grid),
                           QString("upload %1/body.cel /home/u/run/grids/body.cel 1").arg(folder)}));
    EXPECT_EQ(starCD.getGridRemoteFileName(), grid);
    ASSERT_EQ(TestPrompt().calls().size(), 1) << TestPrompt().lastCall().text.toStdString();

    starCD.setGridRemoteFileName(QString());
    TestPrompt().clear();
    world.calls.clear();
    world.duringCall = [&world, folder] {
        if (world.calls.constLast().startsWith(QString("upload %1/body.cel ").arg(folder)))
            world.uploadAnswer = 0;
    };
    EXPECT_EQ(uploadEveryBlockGrid(startRun, simulation, world), QStringList(QString()));
    world.duringCall = nullptr;
    world.uploadAnswer = 1;
    EXPECT_EQ(gridUploads(world).size(), 2);
    ASSERT_EQ(TestPrompt().calls().size(), 2);
    const SPromptCall message = TestPrompt().calls().at(1);
    EXPECT_EQ(message.kind, "message");
    EXPECT_EQ(message.title, "Upload Failed");
    // The file, where it was going and the server.
    EXPECT_EQ(message.text, QString("Failed to upload grid file %1/body.cel to %2/grids/body.cel on u@host:22")
                                .arg(folder, gridUploadRunFolder()));
    EXPECT_TRUE(starCD.getGridRemoteFileName().isEmpty());
}
