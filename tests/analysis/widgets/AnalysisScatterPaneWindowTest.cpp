// A scatter chart pane in the real main window: split off a 3-D pane through
// its menu, fed by a filter, exported and pictured while expanded; its axis
// ranges typed into the window's property dock.
//
// The file sorts before the other chart tests on purpose: the chart module
// keeps a text item for measuring labels until the program exits, and when it
// is made before the 3-D view first draws text, the glyph cache that drawing
// adds to its font is torn down after the application and crashes the exit.

#include "analysis/AnalysisServices.h"
#include "analysis/CAnalysisWindowTest.h"
#include "analysis/item/CScatter2DItem.h"
#include "analysis/widgets/CAnalyzeItemViewer.h"
#include "analysis/widgets/CAnalyzeItemWidget.h"
#include "analysis/widgets/CScatter2DChart.h"
#include "analysis/widgets/CScatter2DWidget.h"
#include "analysis/window/CAnalyzeItemPropertyDock.h"
#include "ui/WindowMenus.h"
#include "ui/WindowTestServices.h"
#include "ui/widgets/CCustomDataWidget.h"

#include "ui/window/CMainWindow.h"
#include "view/COglViewer.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QtCharts/QValueAxis>

#include <memory>

class ScatterPaneWindow : public CAnalysisWindowTest
{
protected:
    // The scatter item of a "Custom 2D" split of the 3-D pane.
    CScatter2DItem* splitScatter() const
    {
        CAnalyzeItemViewer* pane = splitOff("Custom 2D");
        return pane ? dynamic_cast<CScatter2DItem*>(AnalyzeItemManager()->getAnalyzeItem(pane->getAnalyzeItemId()))
                    : nullptr;
    }
};

TEST_F(ScatterPaneWindow, ACustom2DSplitShowsAChartThatExportsAndIsPicturedAlone)
{
    const bool shown = showWindow();
    COglViewer* view = m_pWindow->getOglViewerList().first();
    QMenu* split = view->findChild<QToolButton*>("m_pSplitHB")->menu();
    ASSERT_NE(split, nullptr);
    QAction* scatterAction = menuAction(split, "Custom 2D");
    ASSERT_NE(scatterAction, nullptr);
    scatterAction->trigger();

    ASSERT_EQ(m_pWindow->getAnalyzeItemViewerList().size(), 1);
    auto* pane = dynamic_cast<CAnalyzeItemViewer*>(m_pWindow->getAnalyzeItemViewerList().first());
    ASSERT_NE(pane, nullptr);
    auto* item = dynamic_cast<CScatter2DItem*>(AnalyzeItemManager()->getAnalyzeItem(pane->getAnalyzeItemId()));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(AnalyzeItemManager()->getAnalyzeItemIdList(AnalyzeItem_Any),
              QVector<qint64>({item->getId(), item->getLinkedItemId()}));
    EXPECT_EQ(AnalyzeItemManager()->getAnalyzeItem(item->getLinkedItemId())->getItemType(), AnalyzeItem_WorkTable);
    EXPECT_EQ(pane->getAnalyzeItemWidget(), item->getWidget(0));

    // A source over a test filter; the export button writes its points.
    CTestDataFilter* filter = makeFilter({{0.5, 1.5, 2.5}, {4, -2, 8}});
    CDataSource source(item->getId(), filter->getId());
    source.setDataIdList({1, 2}, 0);
    item->addDataSource(source);
    const QString path = m_Folder.filePath("chart.txt");
    TestPrompt().answer(path);
    pane->findChild<QPushButton*>("m_pExportB")->click();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("0.5\t4\n1.5\t-2\n2.5\t8"));

    if (!shown)
        GTEST_SKIP() << "pictures need a shown window";
    pane->findChild<QPushButton*>("m_pExpandViewB")->click();
    QApplication::processEvents();
    ASSERT_EQ(m_pWindow->getExpendedViewType(), 1);
    QWidget* chart = item->getWidget(0);
    ASSERT_TRUE(chart->isVisible());
    ASSERT_GT(chart->width(), 0);
    // The picture is the chart's own rendering at its size, without the pane's headline.
    const QImage picture = m_pWindow->saveScreenshotToImage(chart->width(), chart->height(), 0, false, false, false,
                                                            false);
    QImage expected(chart->size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(Qt::transparent);
    chart->render(&expected, QPoint(), QRegion(), QWidget::DrawChildren);
    ASSERT_EQ(picture.size(), expected.size());
    EXPECT_TRUE(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied) == expected);
    // The headline is not part of it: a picture of the whole pane differs.
    QImage whole(chart->size(), QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::transparent);
    pane->render(&whole, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_FALSE(picture.convertToFormat(QImage::Format_ARGB32_Premultiplied) == whole);
}

TEST_F(ScatterPaneWindow, TheAxisRangeFieldsTakeFractionsAndSayWhyTheyRefuseAnEntry)
{
    if (!showWindow())
        GTEST_SKIP() << "no display";
    CScatter2DItem* item = splitScatter();
    ASSERT_NE(item, nullptr);
    CAnalyzeItemPropertyDock* dock = nullptr;
    for (CDockWidget* candidate : m_pWindow->getDockList())
    {
        if (auto* found = qobject_cast<CAnalyzeItemPropertyDock*>(candidate))
            dock = found;
    }
    ASSERT_NE(dock, nullptr);
    emit m_pWindow->SignalAnalyzeItemActivated(item->getId());
    const QStringList names = dock->getPropertyNameList(PropertyPack_AnalyzeItem);
    // The field of a row of the item's sheet.
    const auto field = [&](const QString& name) -> QLineEdit* {
        const QPoint id(int(PropertyPack_AnalyzeItem), names.indexOf(name));
        for (CCustomDataWidget* editor : dock->findChildren<CCustomDataWidget*>())
        {
            if (editor->getId() == id)
                return editor->getLineEdit(0);
        }
        return nullptr;
    };
    // Types a text and presses Return, as the user does.
    const auto enter = [&](const QString& name, const QString& text) {
        QLineEdit* edit = field(name);
        ASSERT_NE(edit, nullptr) << name.toStdString();
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
    };
    auto* chart = qobject_cast<CScatter2DWidget*>(item->getWidget(0));
    ASSERT_NE(chart, nullptr);
    QtCharts::QValueAxis* axis = chart->getChart()->getAxisY();

    TestPrompt().clear();
    enter("YMin", "-0.3");
    enter("YMax", "0.3");
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
    EXPECT_EQ(axis->min(), -0.3);
    EXPECT_EQ(axis->max(), 0.3);
    EXPECT_EQ(item->getPropertyValueString("YMin", ""), "-0.3");
    EXPECT_EQ(item->getPropertyValueString("YMax", ""), "0.3");

    // An entry that is no finite number is refused, and the user is told why.
    enter("YMax", "0.3.1");
    ASSERT_EQ(TestPrompt().calls().size(), 1);
    EXPECT_EQ(TestPrompt().lastCall().kind, "message");
    EXPECT_EQ(TestPrompt().lastCall().title, "Invalid Value");
    EXPECT_EQ(TestPrompt().lastCall().text, "\"0.3.1\" is not a finite number.");
    EXPECT_EQ(field("YMax")->palette().color(QPalette::Active, QPalette::Text), QColor(Qt::red));
    EXPECT_EQ(axis->max(), 0.3);
    EXPECT_EQ(item->getPropertyValueString("YMax", ""), "0.3");
}
