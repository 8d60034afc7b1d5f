#pragma once

// A main window test with the PLOT3D module installed, empty data registries
// and a scratch folder; it writes grid and Q files of blocks and analyses them.

#include "modules/plot3d/CPlot3DFixture.h"
#include "modules/plot3d/Plot3DBlockFiles.h"
#include "ui/CWindowCommandTest.h"

#include "analysis/AnalysisServices.h"
#include "analysis/filter/CDataFilterManager.h"
#include "analysis/item/CAnalyzeItemManager.h"
#include "common/Plot3DFixtures.h"
#include "core/DVector3D.h"

#include "framework/CModuleManager.h"
#include "framework/CPreferences.h"
#include "framework/CSimulationManager.h"
#include "framework/IAnalyzeItemService.h"
#include "modules/plot3d/dialogs/CPlot3DDialog.h"
#include "modules/plot3d/module/Plot3DServices.h"
#include "selection/CSelectable.h"
#include "ui/PickVariable.h"
#include "ui/widgets/CCustomDataWidget.h"
#include "view/CAnnotationColormap.h"

#include <QDockWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <array>
#include <functional>

class CPlot3DWindowFixture : public CWindowCommandTest
{
protected:
    void SetUp() override
    {
        CWindowCommandTest::SetUp();
        clearPlot3DData();
        installPlot3DServices();
        ASSERT_TRUE(m_Dir.isValid());
    }
    void TearDown() override
    {
        CWindowCommandTest::TearDown();
        clearPlot3DData();
    }
    // A new run of the program in place of this one: the window and everything it held go, the
    // settings store and the folder stay, and a new window reads the preferences again.
    CMainWindow* startNewRun()
    {
        destroyInEventLoop(m_pWindow);
        endWindowTest(false);
        clearPlot3DData();
        startWindowTest(false);
        installPlot3DServices();
        return build();
    }
    // The PLOT3D module's action with the text (the given occurrence of it), or null.
    static QAction* moduleAction(const QString& text, int occurrence = 0)
    {
        return findAction(ModuleManager()->getModule(ModuleTypePlot3D)->getActionList().toList(), text, occurrence);
    }
    // Analyses every block of the grid file (with the Q file, when given) through
    // File > Analyze... > PLOT3D; the new simulation's id.
    qint64 analyse(const QString& gridFile, int blockCount, const QString& qFile = QString()) const
    {
        QVector<qint64> indices;
        for (int b = 0; b < blockCount; ++b)
            indices.append(b);
        TestPrompt().answerDialog([=](QDialog* dialog) {
            qobject_cast<CPlot3DDialog*>(dialog)->setData(gridFile, indices, qFile, {}, {}, false);
            dialog->findChild<QPushButton*>("m_pOKB")->click();
            return dialog->result();
        });
        action("PLOT3D")->trigger();
        return SimulationManager()->getSimulationIdList().value(SimulationManager()->getSimulationIdList().size() - 1,
                                                                -1);
    }
    // Clicks a button of the row widget of a tree row of the import dialog.
    static void click(QDialog* dialog, qint64 top, qint64 child, int button)
    {
        auto* import = qobject_cast<CPlot3DDialog*>(dialog);
        auto* tree = dialog->findChild<QTreeWidget*>("m_pTreeWidget");
        auto* widget = qobject_cast<CCustomDataWidget*>(tree->itemWidget(import->getItem(top, child), 0));
        widget->findChildren<QPushButton*>().at(button)->click();
    }

public:
    using Node = Plot3DNode;
    using Flow = Plot3DFlow;
    using Blank = Plot3DBlank;
    using SBlock = SPlot3DBlock;

protected:
    // The grid file name.x of the blocks and its Q file name.q in the scratch folder (see writePlot3DFiles).
    void writeFiles(const QString& name, const QVector<SBlock>& blocks, const Flow& flow = {}) const
    {
        ASSERT_TRUE(writePlot3DFiles(m_Dir.filePath(name), blocks, flow));
    }
    // Analyses every block of the files name.x and name.q that writeFiles wrote; the new simulation's id.
    qint64 analyseFiles(const QString& name, int blockCount) const
    {
        return analyse(m_Dir.filePath(name + ".x"), blockCount, m_Dir.filePath(name + ".q"));
    }
    // The window built and shown at 1200 x 800 with one block of showColouredBlocks; false without a
    // display, or when the block could not be shown (after a fatal failure).
    bool showColouredWindow()
    {
        build();
        if (!showWindow(1200, 800))
            return false;
        showColouredBlocks();
        return !::testing::Test::HasFatalFailure();
    }
    // Analyses blocks of 4 x 3 x 2 nodes over x in [0, 3], y in [0, 2], z in [0, 0.1], each 3 above
    // the one before in y, with R = 1 + x, all drawn shaded and coloured by R with their legends
    // shown, seen along z on white, the docks floating.
    void showColouredBlocks(int count = 1)
    {
        QVector<SBlock> blocks;
        for (int b = 0; b < count; ++b)
            blocks.append({IVector3D(4, 3, 2), [b](qint64 i, qint64 j, qint64 k) {
                               return DVector3D(double(i - 1), double(j - 1) + 3.0 * b, 0.1 * double(k - 1));
                           }});
        writeFiles("block", blocks,
                   [](const DVector3D& p) { return std::array<double, 5>{1.0 + p.x, 0.0, 0.0, 0.0, 0.0}; });
        ASSERT_NE(analyseFiles("block", count), -1);
        Preferences()->m_BackgroundBrush = QBrush(Qt::white);
        Preferences()->m_bShowAxes = false;
        for (QDockWidget* dock : m_pWindow->findChildren<QDockWidget*>())
            dock->setFloating(true);
        selectBlocks();
        action("Shaded")->trigger();
        TestPrompt().answerDialog(pickVariable("R"));
        action("Browse", 0)->trigger();
        action("Show / Hide Legend")->trigger();
        for (int b = 0; b < count; ++b)
            ASSERT_TRUE(legend(b) && legend(b)->getVisible()) << b;
    }
    // The blocks of the last simulation opened.
    static QVector<CItem*> blocks()
    {
        const QVector<qint64> ids = SimulationManager()->getSimulationIdList();
        const ISimulation* simulation = ids.isEmpty() ? nullptr : SimulationManager()->getSimulation(ids.last());
        return simulation ? simulation->getItemList(0) : QVector<CItem*>();
    }
    // Selects every block in the active view.
    void selectBlocks() const
    {
        const qint64 view = m_pWindow->getActiveViewId();
        QVector<ISelectable*> selectables;
        for (const CItem* block : blocks())
            if (ISelectable* main = block->getMainSelectable(view))
                selectables.append(main);
        if (!blocks().isEmpty())
            SelectableManager()->selectOnly(view, blocks().first()->getSimulationId(), selectables);
        m_pWindow->updatePossibleActions();
    }
    // The legend of a block's main selectable in the view (-1: the active view), or null.
    CAnnotationColormap* legend(int block = 0, qint64 viewId = -1) const
    {
        const CItem* item = blocks().value(block);
        auto* main = dynamic_cast<CSelectable*>(
            item ? item->getMainSelectable(viewId == -1 ? m_pWindow->getActiveViewId() : viewId) : nullptr);
        return main ? main->getAnnotationColormap() : nullptr;
    }

    QTemporaryDir m_Dir;
};

// The same window with the analysis services: items, their filters and charts, all gone at the end.
class CPlot3DAnalysisWindowFixture : public CPlot3DWindowFixture
{
protected:
    void SetUp() override
    {
        CPlot3DWindowFixture::SetUp();
        installAnalysisServices();
    }
    void TearDown() override
    {
        AnalyzeItemManager()->clearItems();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DataFilterManager()->shutdown();
        CPlot3DWindowFixture::TearDown();
        setAnalyzeItemService(nullptr);
    }
};
