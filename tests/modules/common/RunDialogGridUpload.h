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
