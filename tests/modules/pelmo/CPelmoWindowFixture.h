#pragma once

// The real main window with the Pelmo services and one new Pelmo simulation
// made through File > "Pelmo", with a helper that adds a block of two
// boundary conditions read from a small CGNS grid.

#include "common/CGNSFixtures.h"
#include "common/CScriptedPrompt.h"
#include "ui/CUiSelectionTest.h"
#include "ui/WindowMenus.h"
#include "ui/WindowTestServices.h"

#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CSimulationManager.h"
#include "modules/common/CSolverInputFile.h"
#include "modules/pelmo/model/CPelmoSimulation.h"
#include "modules/pelmo/model/CUnsBlock.h"
#include "modules/pelmo/module/PelmoServices.h"
#include "ui/window/CMainWindow.h"

#include <QTemporaryDir>

#include <cgnslib.h>
#include <gtest/gtest.h>

#include <memory>

class CPelmoWindowFixture : public ::testing::Test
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

    // Makes the window and a new Pelmo simulation through File > "Pelmo"; false when either fails.
    bool openWindow()
    {
        m_pWindow = std::make_unique<CMainWindow>();
        m_pWindow->show();
        QMenu* file = topMenu(m_pWindow.get(), "File");
        QAction* pelmo = file ? menuAction(file, "Pelmo") : nullptr;
        if (!pelmo)
            return false;
        pelmo->trigger();
        m_nSimulationId = SimulationManager()->getSimulationIdList().value(0, -1);
        m_pSimulation = dynamic_cast<CPelmoSimulation*>(SimulationManager()->getSimulation(m_nSimulationId));
        return m_pSimulation != nullptr;
    }
    // The module's action with the text ("Solver...", "Start Run...", ...), or null.
    QAction* moduleAction(const QString& text, int occurrence = 0) const
    {
        CModuleInterface* module = ModuleManager()->getModule(QStringLiteral("Pelmo"));
        return module ? findAction(module->getActionList().toList(), text, occurrence) : nullptr;
    }
    // Adds a block "wing" read from a CGNS grid written in the fixture's folder: one
    // tetrahedron with the face groups "WALL" (a quadrilateral, BC type 0) and "far"
    // (two triangles, BC type 4), with its selectables. Null when the grid fails.
    CUnsBlock* addBlock()
    {
        SCGNSZone zone;
        zone.x = {0, 1, 1, 0, 2, 0};
        zone.y = {0, 0, 1, 1, 0, 0};
        zone.z = {0, 0, 0, 0, 0, 1};
        zone.cells = 1;
        zone.sections = {{"cells", CGNS_ENUMV(TETRA_4), 1, 1, {1, 2, 4, 6}},
                         {"quad", CGNS_ENUMV(QUAD_4), 2, 2, {1, 2, 3, 4}},
                         {"tris", CGNS_ENUMV(TRI_3), 3, 4, {1, 2, 5, 2, 3, 5}}};
        zone.boundaries = {{"WALL", 2, 2}, {"far", 3, 4}};
        const QString grid = m_Folder.filePath("wing.cgns");
        if (!writeCGNS(grid, zone))
            return nullptr;
        m_pSimulation->startAction();
        const qint64 id = m_pSimulation->createItem(0, -1, false, -1, -1, 0);
        auto* block = dynamic_cast<CUnsBlock*>(m_pSimulation->getItem(id, 0));
        if (block)
        {
            block->setName("wing", 0);
            block->setGridAbsoluteFileName(grid);
            block->registerGrid();
            block->createBC("WALL", 0, false);
            block->createBC("far", 4, false);
            block->createSelectable(-1);
        }
        m_pSimulation->endAction(false);
        return block;
    }

    // Appends log entries with the names to the simulation's settings, as one step.
    void addLogFiles(const QStringList& names)
    {
        m_pSimulation->startAction();
        for (const QString& name : names)
            m_pSimulation->getSolver().setLogFileName(m_pSimulation->getSolver().addLogFile(), name);
        m_pSimulation->endAction(false);
    }

    std::unique_ptr<CMainWindow> m_pWindow;
    CPelmoSimulation* m_pSimulation = nullptr;
    qint64 m_nSimulationId = -1;
    QTemporaryDir m_Folder;
};
