// The panes of the real main window as the user sees them: the headlines'
// names readable on their light gradient in every theme, and the frames of a
// movie recorded while an analysis pane shows the same pixels as the screen.

#include "analysis/AnalysisServices.h"
#include "analysis/CAnalysisTest.h"
#include "analysis/item/CAnalyzeItem.h"
#include "analysis/widgets/CAnalyzeItemViewer.h"
#include "common/CTestSimulation.h"
#include "common/PixelContrast.h"
#include "framework/CPreferences.h"
#include "framework/CSimulationManager.h"
#include "ui/MovieDialogScript.h"
#include "ui/VideoDecoding.h"
#include "ui/WindowMenus.h"
#include "ui/WindowTestServices.h"
#include "ui/docks/CTimeDock.h"
#include "ui/window/CMainWindow.h"
#include "view/COglViewer.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace
{
class PanePicturesWindow : public CAnalysisTest
{
protected:
    void SetUp() override
    {
        CAnalysisTest::SetUp();
        startWindowTest();
        installAnalysisServices();
        m_pWindow = std::make_unique<CMainWindow>();
    }
    void TearDown() override
    {
        EXPECT_EQ(destroyInEventLoop(m_pWindow), 0);
        clearAnalysis();
        endWindowTest();
        installAnalysisServices();
        CAnalysisTest::TearDown();
    }
    bool showWindow()
    {
        if (QGuiApplication::platformName() == "offscreen")
            return false;
        m_pWindow->resize(1000, 700);
        m_pWindow->show();
        return QTest::qWaitForWindowExposed(m_pWindow.get());
    }
    // A "Custom Table" split of the 3-D pane, showing a table of three rows; its pane.
    CAnalyzeItemViewer* splitTable() const
    {
        COglViewer* view = m_pWindow->getOglViewerList().first();
        QAction* table = menuAction(view->findChild<QToolButton*>("m_pSplitHB")->menu(), "Custom Table");
        if (!table)
            return nullptr;
        table->trigger();
        auto* pane = dynamic_cast<CAnalyzeItemViewer*>(m_pWindow->getAnalyzeItemViewerList().value(0));
        CAnalyzeItem* item = pane ? AnalyzeItemManager()->getAnalyzeItem(pane->getAnalyzeItemId()) : nullptr;
        if (!item)
            return nullptr;
        CDataSource source(item->getId(), makeFilter({{0.5, 1.5, 2.5}, {4, -2, 8}})->getId());
        source.setDataIdList({1, 2}, 0);
        item->addDataSource(source);
        return pane;
    }
    void setTheme(qint64 theme) const
    {
        Preferences()->setParameter("GUI.Theme", theme, 0LL);
        m_pWindow->updateStyleSheet();
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        QTest::qWait(50);
    }

    std::unique_ptr<CMainWindow> m_pWindow;
    QTemporaryDir m_Folder;
};

// The largest difference of a channel between two colours.
int difference(const QColor& a, const QColor& b)
{
    return std::max({std::abs(a.red() - b.red()), std::abs(a.green() - b.green()), std::abs(a.blue() - b.blue())});
}
} // namespace

TEST_F(PanePicturesWindow, TheHeadlinesNamesAreBlackOnTheirLightGradientInEveryTheme)
{
    if (!showWindow())
        GTEST_SKIP() << "no display";
    CAnalyzeItemViewer* table = splitTable();
    ASSERT_TRUE(table);
    COglViewer* view = m_pWindow->getOglViewerList().first();
    for (qint64 theme = 0; theme < 4; ++theme) {
        setTheme(theme);
        for (QWidget* pane : {static_cast<QWidget*>(view), static_cast<QWidget*>(table)}) {
            SCOPED_TRACE(testing::Message() << "theme " << theme << ", " << pane->metaObject()->className());
            auto* name = pane->findChild<QLabel*>("m_pViewName");
            ASSERT_TRUE(name && name->isVisible());
            ASSERT_FALSE(name->text().isEmpty());
            // The label as the screen shows it, with a strip of the headline on its left.
            const QPoint corner = name->mapTo(m_pWindow.get(), QPoint(-6, 0));
            const QImage image =
                QGuiApplication::primaryScreen()
                    ->grabWindow(m_pWindow->winId(), corner.x(), corner.y(), name->width() + 6, name->height())
                    .toImage();
            const QColor background = image.pixelColor(2, image.height() / 2);
            QColor darkest = background;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 6; x < image.width(); ++x)
                    if (image.pixelColor(x, y).lightness() < darkest.lightness())
                        darkest = image.pixelColor(x, y);
            // The light gradient, and on it the name in black strokes.
            EXPECT_GT(background.lightness(), 180) << background.name().toStdString();
            EXPECT_LT(darkest.lightness(), 60) << darkest.name().toStdString();
            EXPECT_GE(contrastRatio(darkest, background), 7.0);
        }
    }
}

TEST_F(PanePicturesWindow, MovieFramesOfAnAnalysisPaneShowWhatTheScreenAndThePictureShow)
{
    if (!showWindow())
        GTEST_SKIP() << "no display";
    // A simulation with three time codes, so that the time dock records.
    auto* simulation = new CTestSimulation;
    const qint64 simulationId = SimulationManager()->addSimulation(simulation, 1);
    for (int i = 1; i <= 3; ++i)
        simulation->addTimeCode(10.0 * i, 100 * i);
    SimulationManager()->setActiveSimulationId(1, simulationId);
    m_pWindow->SlotActiveSimulationChanged();
    auto* time = qobject_cast<CTimeDock*>(m_pWindow->getOwnDockList().value(DockTime));
    ASSERT_TRUE(time);
    CAnalyzeItemViewer* pane = splitTable();
    ASSERT_TRUE(pane);
    pane->findChild<QPushButton*>("m_pExpandViewB")->click();
    QApplication::processEvents();
    QWidget* item = pane->getAnalyzeItemWidget();
    ASSERT_TRUE(item && item->isVisible());

    for (qint64 theme : {0LL, 1LL}) {
        setTheme(theme);
        // The frame at the item's size, and one taller than the item's aspect.
        for (const QSize& size : {item->size(), item->size() + QSize(0, 8)}) {
            SCOPED_TRACE(testing::Message() << "theme " << theme << ", " << size.width() << " x " << size.height());
            const QImage screen = item->grab().toImage();
            const QImage picture =
                m_pWindow->saveScreenshotToImage(size.width(), size.height(), 0, false, false, false, false);
            ASSERT_EQ(picture.size(), size);
            const QString path = m_Folder.filePath(QString("table%1-%2.mov").arg(theme).arg(size.width()));
            TestPrompt().answerDialog([size](QDialog* dialog) {
                auto* screenshot = qobject_cast<CScreenshotDialog*>(dialog);
                screenshot->m_bUpdating = true;
                screenshot->findChild<QSpinBox*>("m_pImageWidthE")->setValue(size.width());
                screenshot->findChild<QSpinBox*>("m_pImageHeightE")->setValue(size.height());
                screenshot->m_bUpdating = false;
                screenshot->findChild<QPushButton*>("m_pSaveImageB")->click();
                return screenshot->result();
            });
            TestPrompt().answer(QStringList{path, "QTRLE movie (*.mov)"});
            time->findChild<QPushButton*>("m_pRecordB")->click();
            TestPrompt().clear();
            const SDecoded video = decode(path);
            ASSERT_EQ(video.frames.size(), 3u);
            ASSERT_EQ(QSize(video.width, video.height), size);
            const QByteArray& frame = video.frames.front();
            ASSERT_EQ(frame.size(), size.width() * size.height() * 3);
            // Every pixel as the screen shows it, where the screen shows the table; elsewhere
            // the screen's background behind it. Drawn pixels of the picture are taken as they are.
            const QColor behind = screen.pixelColor(screen.width() - 1, screen.height() - 1);
            ASSERT_NE(behind, QColor(Qt::black));
            // The picture leaves the room below the item open; the frame may not show it black.
            if (size.height() > screen.height())
                EXPECT_EQ(picture.pixelColor(0, size.height() - 1).alpha(), 0);
            int unlike = 0;
            QString first;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x) {
                    const char* rgb = frame.constData() + (y * size.width() + x) * 3;
                    const QColor framed{uchar(rgb[0]), uchar(rgb[1]), uchar(rgb[2])};
                    const QColor drawn = picture.pixelColor(x, y);
                    const QColor expected = screen.rect().contains(x, y) ? screen.pixelColor(x, y) : behind;
                    const bool like =
                        difference(framed, expected) <= 2 && (drawn.alpha() < 255 || difference(framed, drawn) == 0);
                    if (!like && unlike++ == 0)
                        first = QString("(%1, %2): %3 framed, %4 on screen, %5 pictured")
                                    .arg(x)
                                    .arg(y)
                                    .arg(framed.name(), expected.name(), drawn.name(QColor::HexArgb));
                }
            EXPECT_EQ(unlike, 0) << first.toStdString();
        }
    }
}
