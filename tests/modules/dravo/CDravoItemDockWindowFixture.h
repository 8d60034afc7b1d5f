#pragma once

// The real main window with the Dravo module installed, a new Dravo
// simulation active in it, and helpers to put zones on generated grid files,
// find a dock of the window, run a window or module action and read the
// exported input file.

#include "ZoneGridFiles.h"
#include "common/CScriptedPrompt.h"
#include "common/QtPrinters.h"
#include "ui/CUiSelectionTest.h"
#include "ui/WindowTestServices.h"

#include "framework/CModuleInterface.h"
#include "framework/CModuleManager.h"
#include "framework/CSimulationManager.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/model/CZone.h"
#include "modules/dravo/module/DravoDocks.h"
#include "modules/dravo/module/DravoServices.h"
#include "modules/dravo/solver/CInputFileWriter.h"
#include "modules/common/GasComponents.h"
#include "modules/dravo/solver/DravoHelpLists.h"
#include "ui/window/CMainWindow.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class CDravoItemDockWindowFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ExtractYuVOComponents();
        ExtractP3DData();
        ExtractLogData();
        CInputFileWriter::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(7, 9, 41)); });
        CInputFileWriter::setProgramVersion("9.9");
        ASSERT_TRUE(m_Dir.isValid());
        startWindowTest();
        ModuleManager()->reset();
        installDravoServices();
        TestPrompt().clear();
        m_pWindow = std::make_unique<CMainWindow>();
        m_pModule = ModuleManager()->getModule(qint64(ModuleTypeDravo));
        ASSERT_TRUE(m_pModule);
        const qint64 id = m_pModule->startNewSimulation();
        m_nViewId = m_pWindow->getActiveViewId();
        SimulationManager()->setActiveSimulationId(m_nViewId, id);
        m_pWindow->SlotActiveSimulationChanged();
        m_pSimulation = dynamic_cast<CDravoSimulation*>(SimulationManager()->getSimulation(id));
        ASSERT_TRUE(m_pSimulation);
    }
    void TearDown() override
    {
        destroyInEventLoop(m_pWindow);
        ModuleManager()->reset();
        // The docks registered for the window are not left to other tests.
        for (int slot = 0; slot < DravoDockCount; ++slot)
            setDravoDockCreator(DravoDock_e(slot), {});
        endWindowTest();
        TestPrompt().clear();
        CInputFileWriter::setClock({});
        CInputFileWriter::setProgramVersion(QString());
    }

    // A zone on a block of a grid file of the given blocks (written once per name).
    CZone* addZone(const QString& name, const QVector<IVector3D>& blocks = {IVector3D(3, 4, 5)}, qint64 block = 0,
                   const QString& file = QStringLiteral("grid.x"))
    {
        const QString path = m_Dir.filePath(file);
        if (!QFile::exists(path)) {
            EXPECT_TRUE(writeZoneGridFile(path, blocks));
        }
        const qint64 id = m_pSimulation->createZone(path, block, blocks.value(int(block)));
        auto* zone = dynamic_cast<CZone*>(m_pSimulation->getItem(id, -1));
        EXPECT_TRUE(zone);
        if (zone) {
            zone->setName(name, 0);
            zone->createSelectable(-1);
        }
        return zone;
    }
    // Double-clicks an item's main selectable in the window's view.
    void doubleClick(const CItem* item) const
    {
        ISelectable* selectable = item->getMainSelectable(m_nViewId);
        ASSERT_TRUE(selectable);
        selectable->doubleClicked();
    }
    // The window's dock of a class.
    template <class Dock> Dock* dock() const
    {
        for (CDockWidget* candidate : m_pWindow->getDockList())
            if (auto* found = qobject_cast<Dock*>(candidate))
                return found;
        return nullptr;
    }
    // Triggers the window's action with the text; false when there is none.
    bool trigger(const QString& text) const
    {
        QAction* action = findAction(m_pWindow->getActionList(), text);
        if (!action)
            return false;
        action->trigger();
        return true;
    }
    // The module's action with the text (the given occurrence of it), or null.
    QAction* moduleAction(const QString& text, int occurrence = 0) const
    {
        int seen = 0;
        for (QAction* action : m_pModule->getActionList())
            if (action->text() == text && seen++ == occurrence)
                return action;
        return nullptr;
    }
    // Exports the input file through the module's "Input File..." entry; the text of the
    // files written (the solver and the geometry part when the file is split).
    QString exportInputFile() const
    {
        const QString path = m_Dir.filePath(QStringLiteral("case.inp"));
        QDir folder(m_Dir.path());
        for (const QString& old : folder.entryList({QStringLiteral("case.inp*")}, QDir::Files))
            folder.remove(old);
        QAction* action = nullptr;
        for (QAction* candidate : m_pModule->getExportActionList())
            if (candidate->text() == QStringLiteral("Input File..."))
                action = candidate;
        EXPECT_TRUE(action);
        if (!action)
            return QString();
        TestPrompt().answer(path);
        action->trigger();
        QString text;
        for (const QString& name : folder.entryList({QStringLiteral("case.inp*")}, QDir::Files, QDir::Name)) {
            QFile file(folder.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                text += QString::fromUtf8(file.readAll());
        }
        return text;
    }

    QTemporaryDir m_Dir;
    std::unique_ptr<CMainWindow> m_pWindow;
    CModuleInterface* m_pModule = nullptr;
    CDravoSimulation* m_pSimulation = nullptr;
    qint64 m_nViewId = -1;
};
