/*
 * Drives an analysis pane through its own buttons, menus and drag events, without a main window,
 * and checks the item manager behind it. The pane holds just the id of an item; the manager
 * resolves that id, and the item supplies the widget and the headline. A pane built with an item
 * kind creates its item itself, while one built without a kind starts empty with id -1. Prompts
 * are answered in advance through the test prompt, which also records the calls, so an answer has
 * to be set before the click that needs it.
 */
#include "analysis/CAnalysisTest.h"
#include "analysis/item/CScatter2DItem.h"
#include "analysis/item/CTableItem.h"
#include "analysis/widgets/CAnalyzeItemViewer.h"
#include "analysis/widgets/CAnalyzeItemWidget.h"

#include "ui/panel/CDragData.h"

#include <QAction>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

#include <memory>

namespace
{
// A pane that takes every drag as one of this program's, so drops can be sent by hand.
class CLocalPane : public CAnalyzeItemViewer
{
public:
    using CAnalyzeItemViewer::CAnalyzeItemViewer;
    // With false the base class decides, and it does not accept the hand-made events of these
    // tests as local.
    bool m_bLocal = true;
    // The result is the event's accept flag, so the caller clears that flag first; otherwise an
    // old value could pass for the pane's decision.
    bool enter(QDragEnterEvent* event)
    {
        dragEnterEvent(event);
        return event->isAccepted();
    }
    void drop(QDropEvent* event) { dropEvent(event); }

protected:
    bool getIsLocalDrop(const QDropEvent* event) const override
    {
        return m_bLocal || CAnalyzeItemViewer::getIsLocalDrop(event);
    }
};

// Finds a child at any depth by object name and type, and gives null when either does not match,
// so renaming a widget breaks these tests.
template <class T> T* child(QWidget* pane, const char* name)
{
    return pane->findChild<T*>(QString::fromLatin1(name));
}

QString headline(QWidget* pane)
{
    return child<QLabel>(pane, "m_pViewName")->text();
}
} // namespace

class AnalyzeItemViewer : public CAnalysisTest
{
protected:
    // A scatter item with one source of two columns (1 2 3 against 10 20 30).
    CScatter2DItem* scatterWithData()
    {
        // The cast is unchecked and relies on the kind passed to createItem matching the class.
        auto* item = static_cast<CScatter2DItem*>(AnalyzeItemManager()->createItem(AnalyzeItem_Scatter2D));
        CTestDataFilter* filter = makeFilter({{1, 2, 3}, {10, 20, 30}});
        CDataSource source(item->getId(), filter->getId());
        // The first id supplies X and the second Y, so the points are (1, 10), (2, 20) and (3,
        // 30).
        source.setDataIdList({1, 2}, 0);
        item->addDataSource(source);
        return item;
    }
};

TEST_F(AnalyzeItemViewer, ANewScatterPaneSwapsToItsWorkTableAndBack)
{
    // The spy has to exist before the pane, because the activation signal is already sent while
    // the constructor creates the item.
    QSignalSpy activated(AnalyzeItemManager(), &CAnalyzeItemManager::SignalAnalyzeItemActivated);
    CAnalyzeItemViewer pane(3, 2, AnalyzeItem_Scatter2D, nullptr);
    const qint64 chartId = pane.getAnalyzeItemId();
    const CAnalyzeItem* chart = AnalyzeItemManager()->getAnalyzeItem(chartId);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->getItemType(), AnalyzeItem_Scatter2D);
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated.at(0).at(0).toLongLong(), chartId);
    EXPECT_EQ(pane.getViewerType(), 1);
    EXPECT_EQ(pane.getId(), 3);
    EXPECT_EQ(pane.getPaneId(), 2);
    EXPECT_EQ(headline(&pane), chart->getDisplayName());
    EXPECT_EQ(pane.getAnalyzeItemWidget(), AnalyzeItemManager()->getAnalyzeItem(chartId)->getWidget(0));
    auto* swap = child<QPushButton>(&pane, "m_pSwapB");
    // isVisibleTo asks whether the button would show if the pane did, so the pane itself need not
    // be on screen.
    EXPECT_TRUE(swap->isVisibleTo(&pane));

    swap->click();
    const qint64 tableId = chart->getLinkedItemId();
    EXPECT_EQ(pane.getAnalyzeItemId(), tableId);
    CAnalyzeItem* table = AnalyzeItemManager()->getAnalyzeItem(tableId);
    EXPECT_EQ(pane.getAnalyzeItemWidget(), table->getWidget(0));
    // The widget swapped out loses its parent. Qt deletes children with their parent, so a widget
    // left in the pane would go when the pane goes, although the item still hands it out.
    EXPECT_EQ(AnalyzeItemManager()->getAnalyzeItem(chartId)->getWidget(0)->parentWidget(), nullptr);
    swap->click();
    EXPECT_EQ(pane.getAnalyzeItemId(), chartId);
    EXPECT_EQ(table->getWidget(0)->parentWidget(), nullptr);
    EXPECT_NE(pane.getAnalyzeItemWidget()->parentWidget(), nullptr);
}

TEST_F(AnalyzeItemViewer, ARestoredPaneNeverShowsTheSwapButtonButEnablesIt)
{
    CAnalyzeItemViewer pane(1, 4, nullptr);
    EXPECT_EQ(pane.getAnalyzeItemId(), -1);
    EXPECT_EQ(headline(&pane), "Not Data");
    EXPECT_EQ(pane.getAnalyzeItemWidget(), nullptr);
    CScatter2DItem* item = scatterWithData();
    // This pane was built without an item kind, and giving it a scatter item later enables the
    // swap button but leaves it hidden.
    pane.setAnalyzeItemId(item->getId(), true, true);
    auto* swap = child<QPushButton>(&pane, "m_pSwapB");
    EXPECT_FALSE(swap->isVisibleTo(&pane));
    EXPECT_TRUE(swap->isEnabled());
    EXPECT_EQ(headline(&pane), item->getDisplayName());

    // The item goes: the pane empties itself.
    AnalyzeItemManager()->removeItem(item->getId());
    // The pane is not told directly; removing the item through the manager is enough to reset its
    // id, headline, widget and button.
    EXPECT_EQ(pane.getAnalyzeItemId(), -1);
    EXPECT_EQ(headline(&pane), "Not Data");
    EXPECT_EQ(pane.getAnalyzeItemWidget(), nullptr);
    EXPECT_FALSE(swap->isEnabled());
}

TEST_F(AnalyzeItemViewer, ClosingAsksAndClosesWhateverTheAnswer)
{
    CAnalyzeItemViewer pane(1, 2, AnalyzeItem_Scatter2D, nullptr);
    const qint64 chartId = pane.getAnalyzeItemId();
    QSignalSpy closed(&pane, &IAnalyzeItemViewer::SignalClose);
    auto* close = child<QPushButton>(&pane, "m_pCloseViewB");

    TestPrompt().answer(PromptButton::No);
    close->click();
    ASSERT_EQ(closed.size(), 1);
    // The signal carries the pane id 2, not the view id 1.
    EXPECT_EQ(closed.at(0).at(0).toLongLong(), 2);
    EXPECT_EQ(TestPrompt().lastCall().title, "Delete Analyze Item");
    EXPECT_EQ(TestPrompt().lastCall().text, "Would you like to delete the analyze item");
    EXPECT_NE(AnalyzeItemManager()->getAnalyzeItem(chartId), nullptr);

    // Yes on the work table removes the chart it belongs to, and the table with it.
    child<QPushButton>(&pane, "m_pSwapB")->click();
    // The pane shows the work table at this point, yet the chart has to go as well, which leaves
    // the manager with no items.
    TestPrompt().answer(PromptButton::Yes);
    close->click();
    EXPECT_EQ(closed.size(), 2);
    EXPECT_EQ(AnalyzeItemManager()->getAnalyzeItem(chartId), nullptr);
    EXPECT_EQ(AnalyzeItemManager()->getAnalyzeItemCount(), 0);
    EXPECT_EQ(pane.getAnalyzeItemId(), -1);

    // Without item nothing is asked.
    TestPrompt().clear();
    close->click();
    EXPECT_EQ(closed.size(), 3);
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
}

TEST_F(AnalyzeItemViewer, OnlyOneExistingItemDraggedInThisProgramIsTaken)
{
    CLocalPane pane(1, 2, nullptr);
    CScatter2DItem* item = scatterWithData();
    QSignalSpy loaded(&pane, &IAnalyzeItemViewer::SignalAnalyzeItemLoaded);
    // Two ids are refused even when they name the same item. An unknown id passes the enter check,
    // which looks at origin and count, and is refused at the drop. The accepted row has to come
    // last, because the pane keeps its item and the rows before it expect -1.
    const struct
    {
        QVector<qint64> ids;
        bool local;
        bool taken;
    } cases[] = {{{item->getId(), item->getId()}, true, false},
                 {{item->getId() + 50}, true, false},
                 {{item->getId()}, false, false},
                 {{item->getId()}, true, true}};
    for (const auto& c : cases)
    {
        pane.m_bLocal = c.local;
        std::unique_ptr<QMimeData> mime(CDragData::createAnalysisMimeData(c.ids));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        enter.setAccepted(false);
        EXPECT_EQ(pane.enter(&enter), c.local && c.ids.size() == 1) << c.ids.size();
        QDropEvent drop(QPoint(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
        pane.drop(&drop);
        EXPECT_EQ(pane.getAnalyzeItemId(), c.taken ? item->getId() : -1);
    }
    // Four drops give one signal, from the accepted row, carrying the pane id and then the item
    // id.
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded.at(0).at(0).toLongLong(), 2);
    EXPECT_EQ(loaded.at(0).at(1).toLongLong(), item->getId());

    // Damaged bytes with the analysis marker are refused.
    QMimeData damaged;
    // The pane still treats events as local after the last row, so the refusal comes from the
    // payload cut to 12 bytes and not from the origin.
    damaged.setData(CDragData::mimeType(), CDragData::analysisBytes({item->getId()}).left(12));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &damaged, Qt::LeftButton, Qt::NoModifier);
    enter.setAccepted(false);
    EXPECT_FALSE(pane.enter(&enter));
}

TEST_F(AnalyzeItemViewer, ExportWritesTheItemsTextOrSaysWhyNot)
{
    QTemporaryDir folder;
    CAnalyzeItemViewer pane(1, 2, AnalyzeItem_Scatter2D, nullptr);
    auto* exportButton = child<QPushButton>(&pane, "m_pExportB");
    // Nothing to export: no dialog.
    exportButton->click();
    // The new scatter item has no source yet, so the click ends before a file is asked for.
    EXPECT_TRUE(TestPrompt().calls().isEmpty());

    CScatter2DItem* item = scatterWithData();
    pane.setAnalyzeItemId(item->getId(), true, true);
    const QString path = folder.filePath("points.txt");
    TestPrompt().answer(path);
    exportButton->click();
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().title, "Export Data");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Each sample is one line with X, a tab and Y; lines are separated by a newline and the last
    // one has none.
    EXPECT_EQ(file.readAll(), QByteArray("1\t10\n2\t20\n3\t30"));

    // The subfolder does not exist, so opening the file fails. The click adds two calls to the one
    // already recorded, the file dialog and then the message, which makes three.
    TestPrompt().answer(folder.filePath("missing/points.txt"));
    exportButton->click();
    ASSERT_EQ(TestPrompt().calls().size(), 3);
    EXPECT_EQ(TestPrompt().lastCall().kind, "message");
    EXPECT_EQ(TestPrompt().lastCall().title, "Export Data");
    EXPECT_EQ(TestPrompt().lastCall().text, "Failed to open the selected file for writing");
}

TEST_F(AnalyzeItemViewer, SplitMenusOfferEmptyPanesAndEveryItemKind)
{
    // A signal spy can record an argument only if its type is known to Qt's meta type system, so
    // the orientation is registered before the spy is made.
    qRegisterMetaType<Qt::Orientation>("Qt::Orientation");
    CAnalyzeItemViewer pane(1, 2, nullptr);
    QSignalSpy split(&pane, &IAnalyzeItemViewer::SignalSplit);
    QMenu* horizontal = child<QToolButton>(&pane, "m_pSplitHB")->menu();
    QMenu* vertical = child<QToolButton>(&pane, "m_pSplitVB")->menu();
    ASSERT_NE(horizontal, nullptr);
    ASSERT_NE(vertical, nullptr);
    horizontal->actions().first()->trigger();
    ASSERT_EQ(split.size(), 1);
    EXPECT_EQ(split.at(0).at(1).value<Qt::Orientation>(), Qt::Horizontal);
    EXPECT_EQ(split.at(0).at(2).value<ViewSplit_e>(), ViewSplitEmpty);

    // "Analyze" › "Plot" › "Custom 2D" asks for a scatter pane.
    QMenu* analyze = vertical->actions().at(1)->menu();
    ASSERT_NE(analyze, nullptr);
    EXPECT_EQ(analyze->title(), "Analyze");
    QAction* scatter = nullptr;
    for (QAction* category : analyze->actions())
        for (QAction* kind : category->menu()->actions())
            if (kind->text() == "Custom 2D")
                scatter = kind;
    ASSERT_NE(scatter, nullptr);
    scatter->trigger();
    ASSERT_EQ(split.size(), 2);
    EXPECT_EQ(split.at(1).at(1).value<Qt::Orientation>(), Qt::Vertical);
    EXPECT_EQ(split.at(1).at(2).value<ViewSplit_e>(), ViewSplitPlotter);
    EXPECT_EQ(split.at(1).at(3).toLongLong(), 4);
}
