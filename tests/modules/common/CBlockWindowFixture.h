#pragma once

// The real main window with a block module's services and one new simulation
// made through File > <module>, with a helper that adds a block of two
// boundary conditions read from a small CGNS grid. A module's traits give its
// simulation and block classes, its name, its services, the input-file
// header's clock and version, and the two conditions' names and types.

#include "common/CGNSFixtures.h"
#include "common/CScriptedPrompt.h"
#include "common/StarCDFixtures.h"
#include "ui/CUiSelectionTest.h"
#include "ui/ShownDocks.h"
#include "ui/WindowMenus.h"
#include "ui/WindowTestServices.h"

#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "modules/common/CSolverInputFile.h"
#include "modules/common/ViewDisplayBytes.h"
#include "ui/panel/CItemPanel.h"
#include "ui/window/CMainWindow.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

template <class Traits> class CBlockWindowFixture : public ::testing::Test
{
protected:
    using Simulation = typename Traits::Simulation;
    using Block = typename Traits::Block;

    void SetUp() override
    {
        startWindowTest();
        Traits::install();
        TestPrompt().clear();
        CSolverInputFile::setClock([] { return Traits::clock(); });
        CSolverInputFile::setProgramVersion(Traits::version());
    }
    void TearDown() override
    {
        destroyInEventLoop(m_pWindow);
        endWindowTest();
        CSolverInputFile::setClock({});
        CSolverInputFile::setProgramVersion(QString());
        TestPrompt().clear();
    }

    // Makes the window and a new simulation through the module's File entry; false when either fails.
    bool openWindow()
    {
        m_pWindow = std::make_unique<CMainWindow>();
        m_pWindow->show();
        QMenu* file = topMenu(m_pWindow.get(), "File");
        QAction* entry = file ? menuAction(file, Traits::name()) : nullptr;
        if (!entry)
            return false;
        entry->trigger();
        m_nSimulationId = SimulationManager()->getSimulationIdList().value(0, -1);
        m_pSimulation = dynamic_cast<Simulation*>(SimulationManager()->getSimulation(m_nSimulationId));
        return m_pSimulation != nullptr;
    }
    // Makes and shows the window (1200 x 800) without a simulation.
    void showWindow()
    {
        m_pWindow = std::make_unique<CMainWindow>();
        m_pWindow->resize(1200, 800);
        m_pWindow->show();
    }
    // The module's entry of File > Analyze..., or null.
    QAction* analyzeAction() const
    {
        QMenu* file = topMenu(m_pWindow.get(), "File");
        for (QAction* action : file ? file->actions() : QList<QAction*>())
            if (action->menu() && action->text() == "Analyze...")
                return menuAction(action->menu(), Traits::name());
        return nullptr;
    }
    // Analyses the folder through File > Analyze... > <module>; the new simulation's id, -1 when none.
    qint64 analyse(const QString& folder)
    {
        QAction* analyze = analyzeAction();
        if (!analyze)
            return -1;
        const QVector<qint64> before = SimulationManager()->getSimulationIdList();
        TestPrompt().answer(folder);
        analyze->trigger();
        for (qint64 id : SimulationManager()->getSimulationIdList())
            if (!before.contains(id))
                return id;
        return -1;
    }
    // The module's action with the text ("Solver...", "Start Run...", ...), or null.
    QAction* moduleAction(const QString& text, int occurrence = 0) const
    {
        CModuleInterface* module = ModuleManager()->getModule(QString(Traits::name()));
        return module ? findAction(module->getActionList().toList(), text, occurrence) : nullptr;
    }
    // Adds a block "wing" read from a CGNS grid "wing.cgns" written in the fixture's folder
    // (or a block of another name, from "<name>.cgns" in a sub-folder): one tetrahedron with
    // the face groups of the two conditions (the traits' ones, or these; a quadrilateral,
    // then two triangles), with its selectables. Null when the grid fails.
    Block* addBlock(const QString& name = QStringLiteral("wing"), const QString& subFolder = QString(),
                    const QVector<QPair<QString, qint64>>& conditions = Traits::conditions())
    {
        const SCGNSZone zone = cgnsTetrahedron(conditions[0].first, conditions[1].first);
        const QString folder = subFolder.isEmpty() ? m_Folder.path() : m_Folder.filePath(subFolder);
        const QString grid = folder + '/' + name + ".cgns";
        if (!QDir().mkpath(folder) || !writeCGNS(grid, zone))
            return nullptr;
        m_pSimulation->startAction();
        const qint64 id = m_pSimulation->createItem(0, -1, false, -1, -1, 0);
        auto* block = dynamic_cast<Block*>(m_pSimulation->getItem(id, 0));
        if (block)
        {
            block->setName(name, 0);
            block->setGridAbsoluteFileName(grid);
            block->registerGrid();
            for (const auto& condition : conditions)
                block->createBC(condition.first, condition.second, false);
            block->createSelectable(-1);
        }
        m_pSimulation->endAction(false);
        return block;
    }

    // Adds a block of the name read from a STAR-CD grid written in the fixture's folder: the vertex,
    // cell and boundary files "<name>.vrt", "<name>.cel" and "<name>.bnd" of one square face of
    // the condition "WALL". Null when the grid fails.
    Block* addStarCDBlock(const QString& name)
    {
        const QString base = m_Folder.filePath(name);
        QFile cells(base + ".cel");
        const QByteArray cell = "1 1 2 3 4 1 2 3 4 1\n";
        if (!writeStarCDSquare(base, "WALL") || !cells.open(QIODevice::WriteOnly) || cells.write(cell) != cell.size())
            return nullptr;
        cells.close();
        return addStarCDGrid(*m_pSimulation, name, base + ".vrt");
    }
    // Adds to the simulation a block of the name read from the STAR-CD cube [x0, x0 + 2] x [-1, 1] x
    // [0, 2] (writeStarCDCube) written in the fixture's folder, its bottom of the condition "WALL".
    // Null when the grid fails.
    Block* addStarCDCube(Simulation& simulation, const QString& name, double x0)
    {
        const QString base = m_Folder.filePath(name);
        return writeStarCDCube(base, "WALL", x0) ? addStarCDGrid(simulation, name, base + ".vrt") : nullptr;
    }
    // Adds to the simulation a block of the name over the STAR-CD vertex file, of the condition "WALL".
    Block* addStarCDGrid(Simulation& simulation, const QString& name, const QString& vertexFile)
    {
        simulation.startAction();
        const qint64 id = simulation.createItem(0, -1, false, -1, -1, 0);
        auto* block = dynamic_cast<Block*>(simulation.getItem(id, 0));
        if (block)
        {
            block->setName(name, 0);
            block->setGridAbsoluteFileName(vertexFile);
            block->registerGrid();
            block->createBC("WALL", 0, false);
            block->createSelectable(-1);
        }
        simulation.endAction(false);
        return block;
    }

    // The docks on show after Modify on the selectable, selected alone in the active view with every
    // dock closed: the module's "Modify" action, or Return in the items panel.
    QStringList docksAfterModify(ISelectable* selectable, bool itemsPanel)
    {
        const qint64 viewId = m_pWindow->getActiveViewId();
        SelectableManager()->selectOnly(viewId, m_nSimulationId, QVector<ISelectable*>{selectable});
        // The window updates the commands once control is back in the event loop.
        QCoreApplication::processEvents();
        if (itemsPanel) {
            auto* panel = dynamic_cast<CItemPanel*>(SimulationManager()->getItemPanel(viewId, m_nSimulationId));
            auto* tree = panel ? panel->findChild<QTreeWidget*>("m_pCategoryTreeList") : nullptr;
            if (!tree)
                return {"no items panel"};
            return docksAfter(m_pWindow.get(), [tree] { QTest::keyClick(tree, Qt::Key_Return); });
        }
        QAction* modify = moduleAction("Modify");
        if (!modify || !modify->isEnabled())
            return {"no Modify"};
        return docksAfter(m_pWindow.get(), [modify] { modify->trigger(); });
    }

    // Modify opens the block's dock for the block and the condition's dock for a condition, by the
    // module's Modify and by Return in the items panel, as a double-click on the same object does.
    void expectModifyOpensTheDockOfEachObject(Block* block, const QString& blockDock, const QString& conditionDock)
    {
        const qint64 viewId = m_pWindow->getActiveViewId();
        const struct
        {
            const char* name;
            ISelectable* selected;
            bool itemsPanel; // Return in the items panel instead of the module's Modify
            QString dock;
        } cases[] = {
            {"a block by Modify", block->getMainSelectable(viewId), false, blockDock},
            {"a condition by Modify", block->getBCSelectable(viewId, block->getBCIdAt(1)).value(0), false,
             conditionDock},
            {"a condition by Return in the items panel",
             block->getBCSelectable(viewId, block->getBCIdAt(0)).value(0), true, conditionDock},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            ASSERT_TRUE(c.selected);
            EXPECT_EQ(docksAfterModify(c.selected, c.itemsPanel), QStringList(c.dock));
            ISelectable* selected = c.selected;
            EXPECT_EQ(docksAfter(m_pWindow.get(), [selected] { selected->doubleClicked(); }), QStringList(c.dock));
        }
    }

    // File > Input File... of the active simulation, written as the name in the fixture's folder;
    // its text, empty when nothing was written.
    QString exportInputFile(const QString& name)
    {
        QMenu* file = topMenu(m_pWindow.get(), "File");
        QAction* input = file ? menuAction(file, "Input File...") : nullptr;
        if (!input)
            return QString();
        const QString path = m_Folder.filePath(name);
        TestPrompt().answer(path);
        input->trigger();
        QFile written(path);
        return written.open(QIODevice::ReadOnly) ? QString::fromUtf8(written.readAll()) : QString();
    }

    // The messages the step showed, as "title: text", the answers given to its prompts in turn.
    static QStringList messagesOf(const std::function<void()>& step, const QList<QVariant>& answers)
    {
        TestPrompt().clear();
        for (const QVariant& answer : answers)
            TestPrompt().answer(answer);
        step();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return TestPrompt().messages();
    }
    // The extreme points the simulation shows in the view, as its display bytes hold them.
    int extremePoints(qint64 viewId) const
    {
        SViewDisplay display;
        return parseViewDisplay(m_pSimulation->saveDispToByteArray(viewId), false, &display)
                   ? display.extremePoints.size()
                   : -1;
    }
    // With a block, saved as "case.tavlo" and exported as the simulation restart "case.srst",
    // the simulation gets an extreme point: closing its tab and importing the restart (its
    // display only, or its data and display, which go to the open case the file names) ask the
    // same question (No keeps it), Yes removes it in a step Undo takes back, and the restart
    // again asks nothing. Before the point, closing asks only whether to close.
    void expectAPointAddedSinceTheSaveIsAskedAboutByCloseAndRestart()
    {
        ASSERT_TRUE(openWindow());
        ASSERT_TRUE(addBlock());
        const qint64 viewId = m_pWindow->getActiveViewId();
        const QString file = m_Folder.filePath("case.tavlo");
        const QString restart = m_Folder.filePath("case.srst");
        QMenu* menu = topMenu(m_pWindow.get(), "File");
        const auto entry = [menu](const QString& text) {
            return [menu, text] {
                QAction* action = menuAction(menu, text);
                ASSERT_TRUE(action) << text.toStdString();
                action->trigger();
            };
        };
        messagesOf(entry("Save As..."), {file});
        messagesOf(entry("Simulation"), {restart});
        ASSERT_TRUE(QFile::exists(file) && QFile::exists(restart));
        const auto closeTab = [this] { closeFirstSimulationTab(m_pWindow.get()); };
        const QString name = m_pSimulation->getName();
        EXPECT_EQ(messagesOf(closeTab, {PromptButton::No}),
                  QStringList({"Close Simulation: Would you like to close the simulation '" + name + "'?"}));

        m_pSimulation->createExtremePoint(viewId, false);
        ASSERT_EQ(extremePoints(viewId), 1);
        const QString lost = "Simulation '" + name + "' (" + file + ") data is not saved. Continue?";
        EXPECT_EQ(messagesOf(closeTab, {PromptButton::No}), QStringList({"Close Simulation: " + lost}));
        ASSERT_EQ(SimulationManager()->getSimulationIdList(), QVector<qint64>{m_nSimulationId});
        for (const char* imported : {"Simulation (Display only)", "Simulation (Data and Display)"})
        {
            SCOPED_TRACE(imported);
            const auto import = entry(imported);
            EXPECT_EQ(messagesOf(import, {restart, PromptButton::No}),
                      QStringList({"Simulation Restart File: " + lost}));
            EXPECT_EQ(extremePoints(viewId), 1);

            EXPECT_EQ(messagesOf(import, {restart, PromptButton::Yes}),
                      QStringList({"Simulation Restart File: " + lost}));
            EXPECT_EQ(extremePoints(viewId), 0);
            EXPECT_EQ(messagesOf(import, {restart}), QStringList());
            EXPECT_EQ(SimulationManager()->getSimulationIdList(), QVector<qint64>{m_nSimulationId});
            editEntry("Undo");
            EXPECT_EQ(extremePoints(viewId), 1);
        }
    }
    void editEntry(const QString& text) const
    {
        QAction* action = menuAction(topMenu(m_pWindow.get(), "Edit"), text);
        ASSERT_TRUE(action) << text.toStdString();
        action->trigger();
    }

    std::unique_ptr<CMainWindow> m_pWindow;
    Simulation* m_pSimulation = nullptr;
    qint64 m_nSimulationId = -1;
    QTemporaryDir m_Folder;
};
