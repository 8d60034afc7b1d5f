// The panes of the real main window as the user sees them: the headlines'
// names readable on their light gradient in every theme, and the frames of a
// movie recorded while an analysis pane shows the same pixels as the screen.

#include "analysis/CAnalysisWindowTest.h"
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

#include <QFile>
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
class PanePicturesWindow : public CAnalysisWindowTest
{
protected:
    // A "Custom Table" split of the 3-D pane, showing a table of three rows; its pane.
    CAnalyzeItemViewer* splitTable() const
    {
        CAnalyzeItemViewer* pane = splitOff("Custom Table");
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
            // The label as the screen shows it, with a strip of the headline on its left. The window
            // is raised and painted first, and the screen read again until it shows the label (a busy
            // X server may not have it yet, or a window left by an earlier test may lie over it).
            const QPoint corner = name->mapTo(m_pWindow.get(), QPoint(-6, 0));
            QColor background;
            QColor darkest;
            for (int attempt = 0; attempt < 40; ++attempt) {
                m_pWindow->raise();
                m_pWindow->repaint();
                QApplication::processEvents();
                const QImage image =
                    QGuiApplication::primaryScreen()
                        ->grabWindow(m_pWindow->winId(), corner.x(), corner.y(), name->width() + 6, name->height())
                        .toImage();
                background = image.pixelColor(2, image.height() / 2);
                darkest = background;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 6; x < image.width(); ++x)
                        if (image.pixelColor(x, y).lightness() < darkest.lightness())
                            darkest = image.pixelColor(x, y);
                if (darkest.lightness() < 60)
                    break;
                QTest::qWait(50);
            }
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

    // Records the three time codes at the size as a lossless movie; its first frame, null when none.
    const auto firstFrame = [&](const QSize& size) -> QImage {
        const QString path = m_Folder.filePath(QString("frames%1x%2.mov").arg(size.width()).arg(size.height()));
        QFile::remove(path);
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
        if (video.frames.size() != 3u || QSize(video.width, video.height) != size ||
            video.frames.front().size() != size.width() * size.height() * 3)
            return QImage();
        return QImage(reinterpret_cast<const uchar*>(video.frames.front().constData()), size.width(), size.height(),
                      size.width() * 3, QImage::Format_RGB888)
            .copy();
    };
    // The pixels of the frame in the rectangle that are not as the screen shows them (its picture at the
    // rectangle's corner, its background beyond it) or not as the picture drew them; the first one named.
    const auto unlike = [](const QImage& frame, const QImage& picture, const QRect& area, const QImage& screen,
                           QString* first) {
        const QColor behind = screen.pixelColor(screen.width() - 1, screen.height() - 1);
        int count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor framed = frame.pixelColor(x, y);
                const QColor drawn = picture.pixelColor(x, y);
                const QPoint inScreen = QPoint(x, y) - area.topLeft();
                const QColor expected = screen.rect().contains(inScreen) ? screen.pixelColor(inScreen) : behind;
                const bool like =
                    difference(framed, expected) <= 2 && (drawn.alpha() < 255 || difference(framed, drawn) == 0);
                if (!like && count++ == 0)
                    *first = QString("(%1, %2): %3 framed, %4 on screen, %5 pictured")
                                 .arg(x)
                                 .arg(y)
                                 .arg(framed.name(), expected.name(), drawn.name(QColor::HexArgb));
            }
        return count;
    };

    for (qint64 theme : {0LL, 1LL}) {
        setTheme(theme);
        // The expanded pane alone: a frame at the item's size, and one taller than the item's aspect,
        // whose picture leaves the room below the item open.
        for (const QSize& size : {item->size(), item->size() + QSize(0, 8)}) {
            SCOPED_TRACE(testing::Message() << "theme " << theme << ", " << size.width() << " x " << size.height());
            const QImage screen = item->grab().toImage();
            ASSERT_NE(screen.pixelColor(screen.width() - 1, screen.height() - 1), QColor(Qt::black));
            const QImage picture =
                m_pWindow->saveScreenshotToImage(size.width(), size.height(), 0, false, false, false, false);
            ASSERT_EQ(picture.size(), size);
            if (size.height() > screen.height()) {
                EXPECT_EQ(picture.pixelColor(0, size.height() - 1).alpha(), 0);
            }
            const QImage frame = firstFrame(size);
            ASSERT_FALSE(frame.isNull());
            QString first;
            EXPECT_EQ(unlike(frame, picture, frame.rect(), screen, &first), 0) << first.toStdString();
        }
        // The whole layout, the pane beside the 3-D pane: where the table lies the frame is as the screen.
        pane->findChild<QPushButton*>("m_pExpandViewB")->click();
        QApplication::processEvents();
        const QSize size = m_pWindow->getRootSplitter()->size();
        SCOPED_TRACE(testing::Message() << "theme " << theme << ", layout " << size.width() << " x " << size.height());
        const QImage picture =
            m_pWindow->saveScreenshotToImage(size.width(), size.height(), 0, false, false, false, false);
        const QImage frame = firstFrame(size);
        ASSERT_FALSE(frame.isNull());
        const QRect area(item->mapTo(m_pWindow->getRootSplitter(), QPoint(0, 0)), item->size());
        QString first;
        EXPECT_EQ(unlike(frame, picture, area, item->grab().toImage(), &first), 0) << first.toStdString();
        pane->findChild<QPushButton*>("m_pExpandViewB")->click();
        QApplication::processEvents();
    }
}
