// The Pelmo module in the real main window: a new simulation from the File
// menu and its input file exported through File > Export.

#include "common/CScriptedPrompt.h"
#include "common/Golden.h"
#include "ui/WindowTestServices.h"

#include "framework/CModuleManager.h"
#include "framework/CSimulationManager.h"
#include "modules/common/CSolverInputFile.h"
#include "modules/pelmo/module/PelmoServices.h"
#include "ui/widgets/CTabWidget.h"
#include "ui/window/CMainWindow.h"

#include <QFile>
#include <QMenuBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace
{
// The action with the text in a menu of the window's menu bar or in one of its sub-menus.
QAction* menuAction(QMenu* menu, const QString& text)
{
    for (QAction* action : menu->actions())
    {
        if (action->menu())
        {
            if (QAction* found = menuAction(action->menu(), text))
                return found;
        }
        else if (action->text() == text)
            return action;
    }
    return nullptr;
}

QMenu* topMenu(CMainWindow* window, const QString& title)
{
    for (QAction* action : window->menuBar()->actions())
        if (action->menu() && action->text() == title)
            return action->menu();
    return nullptr;
}

class CPelmoWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startWindowTest();
        installPelmoServices();
        TestPrompt().clear();
        CSolverInputFile::setClock([] { return QDateTime(QDate(2026, 12, 12), QTime(8, 30, 5)); });
        CSolverInputFile::setProgramVersion("1.0.0-1");
    }
    void TearDown() override
    {
        destroyInEventLoop(m_pWindow);
        endWindowTest();
        CSolverInputFile::setClock({});
        CSolverInputFile::setProgramVersion(QString());
        TestPrompt().clear();
    }
    std::unique_ptr<CMainWindow> m_pWindow;
};
}

TEST_F(CPelmoWindowTest, NewSimulationAndInputFileExport)
{
    m_pWindow = std::make_unique<CMainWindow>();
    QMenu* file = topMenu(m_pWindow.get(), "File");
    ASSERT_TRUE(file);
    QAction* pelmo = menuAction(file, "Pelmo");
    ASSERT_TRUE(pelmo);
    pelmo->trigger();
    const QVector<qint64> ids = SimulationManager()->getSimulationIdList();
    ASSERT_EQ(ids.size(), 1);
    auto* tabs = m_pWindow->findChild<CTabWidget*>("m_pSimulationTabList");
    ASSERT_TRUE(tabs);
    EXPECT_EQ(tabs->tabText(0), "Pelmo");

    QAction* input = menuAction(file, "Input File...");
    ASSERT_TRUE(input);
    EXPECT_TRUE(input->isVisible());
    QTemporaryDir folder;
    const QString path = folder.filePath("pelmo_input");
    TestPrompt().answer(path);
    input->trigger();
    ASSERT_GE(TestPrompt().calls().size(), 2);
    EXPECT_EQ(TestPrompt().calls().at(0).title, "Save Input File");
    EXPECT_EQ(TestPrompt().lastCall().title, "Export Input File");
    EXPECT_EQ(TestPrompt().lastCall().text, "The input file was exported successfully " + path);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    expectGolden(QString::fromUtf8(written.readAll()), "pelmo/default_input_file.txt");
}
