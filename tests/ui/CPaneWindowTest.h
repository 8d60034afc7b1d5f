#pragma once

// A main window with test modules, a test analysis pane factory and a test
// analysis item service, for the pane layout and restart file tests.

#include "common/CScriptedPrompt.h"
#include "common/CTestModule.h"
#include "common/CTestSimulation.h"
#include "ui/WindowTestServices.h"

#include "core/CByteWriter.h"
#include "framework/CModuleManager.h"
#include "framework/CSimulationManager.h"
#include "framework/IAnalyzeItemService.h"
#include "ui/window/CMainWindow.h"
#include "ui/window/IAnalyzeItemViewer.h"

#include <QCoreApplication>
#include <QFile>
#include <QMap>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

// An analysis pane that keeps what the window tells it.
class CTestItemViewer : public IAnalyzeItemViewer
{
public:
    CTestItemViewer(qint64 viewId, qint64 paneId, qint64 kind) : m_nViewId(viewId), m_nPaneId(paneId), m_nKind(kind) {}

    qint64 getId() const override { return m_nViewId; }
    qint64 getPaneId() const override { return m_nPaneId; }
    void setPaneId(qint64 paneId) override { m_nPaneId = paneId; }
    bool getExpanded() const override { return m_bExpanded; }
    qint64 getAnalyzeItemId() const override { return m_nItemId; }
    void setAnalyzeItemId(qint64 itemId, bool redraw, bool announce) override
    {
        m_nItemId = itemId;
        m_Calls.append(QString("%1:%2:%3").arg(itemId).arg(redraw).arg(announce));
        if (announce)
            emit SignalAnalyzeItemLoaded(m_nPaneId, itemId);
    }
    // The stand-in draws its item over the whole pane.
    QWidget* getAnalyzeItemWidget() const override
    {
        return m_nItemId != -1 ? const_cast<CTestItemViewer*>(this) : nullptr;
    }
    void toggleExpand()
    {
        m_bExpanded = !m_bExpanded;
        emit SignalExpand(m_nPaneId, m_bExpanded);
    }

    qint64 m_nViewId;
    qint64 m_nPaneId;
    qint64 m_nKind;
    qint64 m_nItemId = -1;
    bool m_bExpanded = false;
    QStringList m_Calls;
};

// Analysis items known by "item<id>" identifications; records what it is handed.
class CTestItemService : public IAnalyzeItemService
{
public:
    void clearItems() override {}
    QByteArray saveDataFilters() const override { return "filters"; }
    void loadDataFilters(const QByteArray& bytes, const QVector<qint64>& saved, const QVector<qint64>& current,
                         double version) override
    {
        m_Loaded.append(QString("filters %1 %2 %3 %4")
                            .arg(QString::fromLatin1(bytes))
                            .arg(saved.size())
                            .arg(saved == current)
                            .arg(version));
    }
    QByteArray saveAnalyzeItems() const override { return "items"; }
    void loadAnalyzeItems(const QByteArray& bytes, double version) override
    {
        m_Loaded.append(QString("items %1 %2").arg(QString::fromLatin1(bytes)).arg(version));
    }
    QByteArray saveAnalyzeItemIdentification(qint64 itemId) const override
    {
        return itemId < 0 ? QByteArray() : "item" + QByteArray::number(itemId);
    }
    qint64 searchAnalyzeItem(const QByteArray& identification) const override
    {
        return identification.startsWith("item") ? identification.mid(4).toLongLong() : -1;
    }

    QStringList m_Loaded;
};

// A module that re-opens test simulations from their identification, or fails to, or (never
// loads) does not take part; it saves every simulation.
class CRestartModule : public CTestModule
{
public:
    using CTestModule::CTestModule;
    bool enableSaveSimulation(qint64) const override { return true; }
    // One that never loads answers as the modules that do not open a simulation again.
    QString whyCannotLoadSimulation(const QByteArray& identification) const override
    {
        return m_bNeverLoads ? CTestModule::whyCannotLoadSimulation(identification) : QString();
    }
    qint64 startLoadSimulation(const QByteArray& identification, qint64 viewId, QString* why) const override
    {
        m_Loaded.append(identification);
        if (m_bNeverLoads)
            return CTestModule::startLoadSimulation(identification, viewId, why);
        if (m_bFail)
            return -1;
        auto* simulation = new CTestSimulation(getModuleType());
        simulation->m_baIdentification = identification;
        return SimulationManager()->addSimulation(simulation, viewId < 0 ? 1 : viewId);
    }
    bool m_bFail = false;
    bool m_bNeverLoads = false;
    mutable QList<QByteArray> m_Loaded;
};

class CPaneWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        startWindowTest();
        ModuleManager()->setModuleFactory(ModuleTypeDravo, [] { return new CRestartModule(ModuleTypeDravo, "Dravo"); });
        ModuleManager()->setModuleFactory(ModuleTypePelmo, [] { return new CRestartModule(ModuleTypePelmo, "Pelmo"); });
        MainWindowFactories()->setAnalyzeItemViewerFactory(
            [](qint64 viewId, qint64 paneId, qint64 kind) { return new CTestItemViewer(viewId, paneId, kind); });
        setAnalyzeItemService(&m_Service);
        m_pWindow = std::make_unique<CMainWindow>();
    }
    void TearDown() override
    {
        destroyInEventLoop(m_pWindow);
        setAnalyzeItemService(nullptr);
        endWindowTest();
    }

    CMainWindow* window() const { return m_pWindow.get(); }
    CRestartModule* module(ModuleType_e type) const
    {
        return static_cast<CRestartModule*>(ModuleManager()->getModule(qint64(type)));
    }
    // A test simulation of a module shown and active in a view.
    CTestSimulation* addSimulation(qint64 viewId, ModuleType_e type = ModuleTypeDravo, const QByteArray& identification = "case")
    {
        auto* simulation = new CTestSimulation(type);
        simulation->m_baIdentification = identification;
        const qint64 id = SimulationManager()->addSimulation(simulation, viewId);
        SimulationManager()->setActiveSimulationId(viewId, id);
        return simulation;
    }
    // The analysis pane with the view index, as the test made it.
    CTestItemViewer* itemViewer(qint64 viewIndex) const
    {
        return static_cast<CTestItemViewer*>(window()->getAnalyzeItemViewer(viewIndex));
    }
    // "view index/view id/name id" of every pane in layout order ("a" marks analysis panes).
    QStringList layout() const
    {
        QStringList panes;
        for (QWidget* pane : window()->getSplitterWidgets(window()->getRootSplitter()))
        {
            if (auto* viewer = qobject_cast<COglViewer*>(pane))
                panes.append(QString("%1/%2/%3").arg(viewer->getPaneId()).arg(viewer->getId()).arg(viewer->getNameId()));
            else if (auto* item = qobject_cast<IAnalyzeItemViewer*>(pane))
                panes.append(QString("a%1/%2/%3").arg(item->getPaneId()).arg(item->getId()).arg(item->getAnalyzeItemId()));
        }
        return panes;
    }

    // Shows the window, for tests that need the panes' real sizes; false where it cannot be shown.
    bool showWindow()
    {
        if (QGuiApplication::platformName() == "offscreen")
            return false;
        window()->resize(900, 700);
        window()->show();
        return QTest::qWaitForWindowExposed(window());
    }
    // A file in the test's own folder.
    QString path(const QString& name) const { return m_Folder.filePath(name); }
    QByteArray readFile(const QString& name) const
    {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void writeFile(const QString& name, const QByteArray& bytes) const
    {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // A complete restart file with a layout, the views' bytes by view id, and nothing else.
    static QByteArray completeRestart(const QByteArray& layout, qint64 nextViewIndex, double version = 1.7,
                                      const QVector<QPair<qint64, QByteArray>>& views = {})
    {
        CByteWriter writer;
        writer << version << QByteArray() << QByteArray() << nextViewIndex << layout << qint32(views.size());
        for (const auto& view : views)
            writer << view.first;
        for (const auto& view : views)
            writer << view.second;
        writer << qint64(0) << qint64(0);
        return writer.bytes();
    }
    // Imports complete restart bytes as the user would, through the file dialog, the questions
    // after it taking the answers.
    void importComplete(const QByteArray& bytes, const QList<int>& answers = {})
    {
        writeFile("import.crst", bytes);
        TestPrompt().answer(path("import.crst"));
        for (int answer : answers)
            TestPrompt().answer(answer);
        window()->SlotImportCompleteRestart();
    }

    QTemporaryDir m_Folder;
    CTestItemService m_Service;
    std::unique_ptr<CMainWindow> m_pWindow;
};
