#pragma once

// The real main window with the Dravo and analysis services, and small
// analysed runs written into a temporary folder: a zone's grid and flow file
// with the "global.log" that names them.

#include "analysis/AnalysisServices.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/item/CAnalyzeItemManager.h"
#include "common/CScriptedPrompt.h"
#include "common/Plot3DFixtures.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/variable/CVariableManager.h"
#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CSimulationManager.h"
#include "framework/IAnalyzeItemService.h"
#include "framework/ISimulation.h"
#include "modules/common/GasComponents.h"
#include "modules/dravo/DravoBlockRun.h"
#include "modules/dravo/module/DravoServices.h"
#include "modules/dravo/solver/DravoHelpLists.h"
#include "modules/dravo/solver/DravoTables.h"
#include "ui/WindowMenus.h"
#include "ui/WindowTestServices.h"
#include "ui/window/CMainWindow.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

class CAnalysedRunWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ExtractYuVOComponents();
        ExtractP3DData();
        ExtractLogData();
        startProgram();
        ASSERT_TRUE(m_Folder.isValid());
    }
    // The window and its services as the program starts them.
    void startProgram()
    {
        startWindowTest();
        ModuleManager()->reset();
        installDravoServices();
        installAnalysisServices();
        TestPrompt().clear();
        m_pWindow = std::make_unique<CMainWindow>();
    }
    // Shows the window at 1100 x 800 and waits for it; skips the test without a display.
    void showWindowOrSkip()
    {
        if (QGuiApplication::platformName() == "offscreen")
            GTEST_SKIP() << "needs a display";
        m_pWindow->resize(1100, 800);
        m_pWindow->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_pWindow.get()));
    }
    void TearDown() override { endProgram(); }
    // Everything the program held goes: items, filters, the window, its runs and their data.
    void endProgram()
    {
        AnalyzeItemManager()->clearItems();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DataFilterManager()->shutdown();
        // The window closes its simulations; their ids are given again, so nothing of theirs may stay.
        const QVector<qint64> ids = SimulationManager()->getSimulationIdList();
        EXPECT_EQ(destroyInEventLoop(m_pWindow), 0);
        for (qint64 id : ids)
        {
            SolutionManager()->removeSolution(id, -1, -1);
            VariableManager()->clearSimulationVariables(id);
            for (qint64 view : SimulationManager()->getSimulationViewIdList(id))
                SimulationManager()->removeSimulation(id, view);
        }
        // The closed simulations' variables (with the ranges they keep) go too, as they go with a
        // program that ends: the next run's simulations take their ids again.
        VariableManager()->reset();
        setAnalyzeItemService(nullptr);
        ModuleManager()->reset();
        TestPrompt().clear();
        endWindowTest();
    }
    // A new run of the program in place of this one; the folder and its files stay.
    void startProgramAgain()
    {
        endProgram();
        startProgram();
    }
    void write(const QString& name, const QStringList& lines)
    {
        QFile file(m_Folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        for (const QString& line : lines)
            file.write((line + '\n').toUtf8());
    }
    // The "global.log" of one zone of the size, named as given, whose flow file is "flow".
    void writeLog(const IVector3D& size, const QString& zone = "a")
    {
        ASSERT_TRUE(writeDravoRunLog(m_Folder.path(), size, zone));
    }
    // One zone of the size, node (i, j, k) at (i - 1, j - 1, k - 1), all nodes in use,
    // and a steady solution in which variable v (0 to 4) at node (i, j, k) has value(v, node).
    void writeBlockRun(const IVector3D& size, const std::function<double(int, const IVector3D&)>& value,
                       const QString& zone = "a")
    {
        writeTimedBlockRun(size, {}, [&value](int v, const IVector3D& node, int) { return value(v, node); }, zone);
    }
    // The same with one solution file "flow-<time>.q" per time ("flow.q" without times), in which
    // variable v at node (i, j, k) has value(v, node, time).
    void writeTimedBlockRun(const IVector3D& size, const QVector<int>& times,
                            const std::function<double(int, const IVector3D&, int)>& value,
                            const QString& zone = "a")
    {
        ASSERT_TRUE(writeDravoBlockRun(m_Folder.path(), size, times, value, zone));
    }
    // One zone of 2 x 2 x 2 nodes whose five variables have the given values everywhere.
    void writeCubeRun(const QVector<double>& values)
    {
        writeBlockRun(IVector3D(2, 2, 2), [&values](int v, const IVector3D&) { return values.value(v, 0.0); });
    }
    // Analyses the folder's run (another folder when given) through the window's "Analyze..."
    // entry of the Dravo module, which makes it the active run: its simulation id, -1 when it fails.
    qint64 analyseRun(const QString& folder = QString())
    {
        const CModuleInterface* module = ModuleManager()->getModule(qint64(ModuleTypeDravo));
        QMenu* file = module ? topMenu(m_pWindow.get(), "File") : nullptr;
        QAction* entry = nullptr;
        for (QAction* action : file ? file->actions() : QList<QAction*>())
            if (action->menu() && action->text() == "Analyze...")
                entry = menuAction(action->menu(), module->getModuleName());
        if (!entry)
            return -1;
        const QVector<qint64> before = SimulationManager()->getSimulationIdList();
        TestPrompt().answer(folder.isEmpty() ? m_Folder.path() : folder);
        entry->trigger();
        for (qint64 id : SimulationManager()->getSimulationIdList())
            if (!before.contains(id))
                return id;
        return -1;
    }

    std::unique_ptr<CMainWindow> m_pWindow;
    QTemporaryDir m_Folder;
};
