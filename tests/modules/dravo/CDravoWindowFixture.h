#pragma once

// The real main window with the Dravo module and a new Dravo simulation made
// through its "New Simulation..." entry, active in the first view; a scratch
// folder for files; the input-file header's clock and version fixed, and the
// current directory restored afterwards.

#include "common/CScriptedPrompt.h"
#include "ui/WindowTestServices.h"

#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CSimulationManager.h"
#include "modules/common/GasComponents.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/module/DravoServices.h"
#include "modules/dravo/solver/CInputFileWriter.h"
#include "modules/dravo/solver/DravoHelpLists.h"
#include "ui/window/CMainWindow.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class CDravoWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.isValid());
        m_sPreviousDirectory = QDir::currentPath();
        ExtractYuVOComponents();
        ExtractP3DData();
        ExtractLogData();
        CInputFileWriter::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(7, 9, 41)); });
        CInputFileWriter::setProgramVersion("9.9");
        startWindowTest();
        ModuleManager()->reset();
        installDravoServices();
        m_pWindow = std::make_unique<CMainWindow>();
        // File > "New Simulation..." and the module's entry.
        QAction* create = findAction(m_pWindow->getActionList(),
                                     ModuleManager()->getModule(qint64(ModuleTypeDravo))->getModuleName());
        ASSERT_TRUE(create);
        create->trigger();
        m_pSimulation =
            dynamic_cast<CDravoSimulation*>(SimulationManager()->getSimulation(m_pWindow->getActiveSimulationId(-1)));
        ASSERT_TRUE(m_pSimulation);
    }
    void TearDown() override
    {
        EXPECT_EQ(destroyInEventLoop(m_pWindow), 0);
        // The window removes its simulations; what it left goes here.
        for (qint64 id : QVector<qint64>(SimulationManager()->getSimulationIdList()))
            for (qint64 view : SimulationManager()->getSimulationViewIdList(id))
                SimulationManager()->removeSimulation(id, view);
        ModuleManager()->reset();
        endWindowTest();
        CInputFileWriter::setClock({});
        CInputFileWriter::setProgramVersion(QString());
        QDir::setCurrent(m_sPreviousDirectory);
    }

    // The action at the end of a menu path of the window's menu bar ("File", "Import", "Global.log..."), or null.
    QAction* menuAction(const QStringList& path) const
    {
        QList<QAction*> actions = m_pWindow->menuBar()->actions();
        QAction* found = nullptr;
        for (const QString& text : path) {
            found = findAction(actions, text);
            if (!found)
                return nullptr;
            actions = found->menu() ? found->menu()->actions() : QList<QAction*>();
        }
        return found;
    }
    // Triggers an enabled action of a menu path; false when it is missing or disabled.
    bool trigger(const QStringList& path)
    {
        QAction* action = menuAction(path);
        if (!action || !action->isEnabled())
            return false;
        action->trigger();
        return true;
    }
    // Writes the lines (each ended by a line feed) to a file of the folder; gives its path.
    QString write(const QStringList& lines, const QString& name)
    {
        const QString path = m_Folder.filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString& line : lines)
            file.write((line + '\n').toUtf8());
        return path;
    }
    // Imports the echo file through File > Import > "Global.log...".
    bool importGlobalLog(const QString& path)
    {
        TestPrompt().answer(path);
        return trigger({"File", "Import", "Global.log..."});
    }
    // The lines of the input file written for the simulation as one file.
    QStringList inputFile()
    {
        const QString path = m_Folder.filePath("input");
        EXPECT_TRUE(m_pSimulation->exportInputFile(path, InputFileModeAll, {}, true, false));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return QString::fromUtf8(file.readAll()).split('\n');
    }

    QTemporaryDir m_Folder;
    QString m_sPreviousDirectory;
    std::unique_ptr<CMainWindow> m_pWindow;
    CDravoSimulation* m_pSimulation = nullptr;
};
