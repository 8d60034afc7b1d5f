// Pictures of the window's panes: the active view, the expanded pane, the
// whole layout composed from off-screen renderings, the RGB frame bytes and
// the screenshot dialog that saves them.

#include "ui/CPaneWindowTest.h"
#include "ui/CWindowCommandTest.h"

#include "common/QtPrinters.h"
#include "view/COpenGLDrawer.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <cstring>

namespace
{
// The view widget's top-left corner in the window's root splitter of the panes.
QPoint viewOffset(const CMainWindow* window, const COglViewer* pane)
{
    // The view lies below its pane's headline, so this offset differs from the pane's own corner.
    // mapTo needs the splitter to be an ancestor of the view.
    return pane->getOpenGLDrawer()->mapTo(window->getRootSplitter(), QPoint(0, 0));
}

// The size a pane's view renders at when the picture is the given width.
QSize viewPictureSize(const COglViewer* pane, int width)
{
    // The scale comes from the width of the whole pane, not of the view, and both sides are
    // truncated. A 400 pixel wide pane with a view of 398 by 301 gives 796 by 602 for a width of
    // 800.
    const double scale = double(width) / pane->width();
    const QSize view = pane->getOpenGLDrawer()->size();
    return QSize(int(view.width() * scale), int(view.height() * scale));
}
} // namespace

class MainWindowScreenshotTest : public CWindowCommandTest
{
protected:
    // A shown window with two panes side by side; false without a display.
    bool twoPanes()
    {
        // The window must exist before a pane can be added, and the events must run before the
        // sizes mean anything. The width check keeps viewPictureSize from dividing by zero for the
        // second pane.
        build();
        m_pSecond = addPane();
        if (!m_pSecond || !showWindow(800, 500))
            return false;
        QApplication::processEvents();
        return m_pSecond->width() > 0;
    }
    COglViewer* first() const { return m_pWindow->getOglViewer(1); }
    QSplitter* root() const { return m_pWindow->getRootSplitter(); }

    // Null until a test adds the second pane; one test below uses that to tell whether it still
    // has to add it.
    COglViewer* m_pSecond = nullptr;
};

TEST_F(MainWindowScreenshotTest, TheActiveViewKeepsItsAspectAndFramesCopyOnlyWhatFits)
{
    if (!twoPanes())
        GTEST_SKIP() << "pictures need a shown window";
    // The custom background is pure red.
    Preferences()->setBackgroundColor(3, QColor(255, 0, 0));
    // The height of 10 passed below has no effect: for the active view the picture's height
    // follows from the width, so the view keeps its proportions.
    const int width = 2 * first()->width();
    const QSize expected = viewPictureSize(first(), width);

    const QImage picture = m_pWindow->saveScreenshotToImage(width, 10, 1, false, false, false, true);
    EXPECT_EQ(picture.size(), expected);
    EXPECT_EQ(picture.pixelColor(expected.width() / 2, expected.height() / 2), QColor(255, 0, 0));

    // Three bytes for each pixel with no padding between rows: 800 by 600 would need 1440000
    // bytes. The 16 bytes beyond that are there to show a write past the end.
    const unsigned long needed = ulong(expected.width()) * ulong(expected.height()) * 3;
    std::vector<unsigned char> buffer(needed + 16, 0xAB);
    const std::vector<unsigned char> untouched = buffer;
    // A null buffer, an empty length and a length short by one byte copy nothing.
    EXPECT_EQ(m_pWindow->saveScreenshotToBuffer(nullptr, needed, width, 10, 1, false, false, false, true), expected);
    // The size comes back even when nothing is copied, so a caller cannot tell from the result
    // whether the buffer was filled and has to compare the length itself.
    EXPECT_EQ(m_pWindow->saveScreenshotToBuffer(buffer.data(), 0, width, 10, 1, false, false, false, true), expected);
    EXPECT_EQ(m_pWindow->saveScreenshotToBuffer(buffer.data(), needed - 1, width, 10, 1, false, false, false, true),
              expected);
    EXPECT_EQ(buffer, untouched);

    EXPECT_EQ(m_pWindow->saveScreenshotToBuffer(buffer.data(), needed, width, 10, 1, false, false, false, true),
              expected);
    // Pure red gives FF 00 00, which fixes the byte order as red, green, blue. The byte at needed
    // - 3 is the red of the last pixel, so the copy must have reached the end.
    EXPECT_EQ(buffer.at(0), 0xFF);
    EXPECT_EQ(buffer.at(1), 0x00);
    EXPECT_EQ(buffer.at(2), 0x00);
    EXPECT_EQ(buffer.at(needed - 3), 0xFF);
    EXPECT_EQ(std::vector<unsigned char>(buffer.begin() + long(needed), buffer.end()),
              std::vector<unsigned char>(16, 0xAB));
}

TEST_F(MainWindowScreenshotTest, TheWholeLayoutPlacesEachViewAtItsScaledOffset)
{
    if (!twoPanes())
        GTEST_SKIP() << "pictures need a shown window";
    // The picture is asked for at exactly twice this size, so offsets in it are the widget offsets
    // times two, without rounding.
    const QSize area = root()->size();
    // Transparent views over the opaque rendering of the splitter: the views' pixels replace it.
    const QImage picture =
        m_pWindow->saveScreenshotToImage(2 * area.width(), 2 * area.height(), 2, false, false, false, false);
    ASSERT_EQ(picture.size(), 2 * area);
    for (const COglViewer* pane : {first(), m_pSecond})
    {
        const QPoint at = 2 * viewOffset(m_pWindow.get(), pane);
        // The view must start below the top edge, because the headline is checked one row above
        // it.
        ASSERT_GT(at.y(), 0);
        EXPECT_EQ(qAlpha(picture.pixel(at.x(), at.y())), 0) << pane->getPaneId();
        EXPECT_EQ(qAlpha(picture.pixel(at.x() + 5, at.y() - 1)), 255) << pane->getPaneId(); // the headline
        const QSize view = viewPictureSize(pane, 2 * pane->width());
        // The last row and column inside the view are transparent too, so the view was drawn at
        // its full scaled size and not merely placed at the right corner.
        EXPECT_EQ(qAlpha(picture.pixel(at.x() + view.width() - 1, at.y() + view.height() - 1)), 0);
    }
    // Left of the second view lies the splitter's handle, rendered from the layout.
    const QPoint second = 2 * viewOffset(m_pWindow.get(), m_pSecond);
    // One pixel to the left of the view is already outside it, so it must keep the opaque
    // rendering of the layout.
    EXPECT_EQ(qAlpha(picture.pixel(second.x() - 1, second.y() + 10)), 255);

    // The frame holds the same picture as RGB rows from the top.
    Preferences()->setBackgroundColor(3, QColor(255, 0, 0));
    const QImage red = m_pWindow->saveScreenshotToImage(area.width(), area.height(), 1, false, false, false, false);
    // A QImage pads each row to a multiple of four bytes, while the frame is packed. At a width of
    // 799 a row is 2397 bytes in the frame and 2400 in the image, so the rows are compared one at
    // a time.
    const QImage rgb = red.convertToFormat(QImage::Format_RGB888);
    std::vector<unsigned char> frame(size_t(area.width()) * size_t(area.height()) * 3);
    EXPECT_EQ(m_pWindow->saveScreenshotToBuffer(frame.data(), ulong(frame.size()), area.width(), area.height(), 1,
                                                false, false, false, false),
              area);
    for (int y = 0; y < area.height(); ++y)
        ASSERT_EQ(std::memcmp(frame.data() + size_t(y) * size_t(area.width()) * 3, rgb.constScanLine(y),
                              size_t(area.width()) * 3),
                  0)
            << y;
    const QPoint centre = viewOffset(m_pWindow.get(), m_pSecond) + QPoint(20, 20);
    // The byte offset of a pixel in the packed frame: x 420 and y 50 at a width of 800 give (50 *
    // 800 + 420) * 3 = 121260.
    const size_t at = (size_t(centre.y()) * size_t(area.width()) + size_t(centre.x())) * 3;
    // The length is given because the expected bytes contain zeros, at which a plain string would
    // end.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(frame.data() + at), 3), QByteArray("\xFF\x00\x00", 3));
}

TEST_F(MainWindowScreenshotTest, AnExpandedPaneIsThePictureWhateverTheTarget)
{
    if (!twoPanes())
        GTEST_SKIP() << "pictures need a shown window";
    m_pSecond->toggleExpand();
    QApplication::processEvents();
    ASSERT_TRUE(m_pSecond->getExpanded());
    const int width = 3 * m_pSecond->width();
    const QSize expected = viewPictureSize(m_pSecond, width);
    // The two calls differ in their last argument, which otherwise chooses between the whole
    // layout and the active view. With an expanded pane both give that pane's view, and the height
    // of 7 is ignored.
    EXPECT_EQ(m_pWindow->saveScreenshotToImage(width, 7, 0, true, true, true, false).size(), expected);
    EXPECT_EQ(m_pWindow->saveScreenshotToImage(width, 7, 0, true, true, true, true).size(), expected);
}

TEST_F(MainWindowScreenshotTest, TheDialogOffersBothSizesAndSavesAPngWithItsExtension)
{
    if (!twoPanes())
        GTEST_SKIP() << "pictures need a shown window";
    QTemporaryDir dir;
    const QSize area = root()->size();
    const QSize view = first()->getOpenGLDrawer()->size();
    QStringList seen;
    // The handler runs inside the trigger call further down, while the dialog is open, so its
    // references to local variables are still valid. The widgets are found by object name and must
    // keep those names.
    TestPrompt().answerDialog([&](QDialog* dialog) {
        auto* target = dialog->findChild<QComboBox*>("m_pScreenshotTargetCB");
        auto* width = dialog->findChild<QSpinBox*>("m_pImageWidthE");
        auto* height = dialog->findChild<QSpinBox*>("m_pImageHeightE");
        auto size = [&] { return QString("%1x%2").arg(width->value()).arg(height->value()); };
        // The sizes are noted in a fixed order: the whole layout, the active view, and then the
        // layout at half its width. The expected list below follows it.
        seen << size();
        target->setCurrentIndex(1);
        seen << size();
        target->setCurrentIndex(0);
        // The height follows a new width in the target's proportions, truncated.
        width->setValue(area.width() / 2);
        seen << size();
        // Saving asks for a file name while click() runs, so each answer is queued just before its
        // click. Leaving the dialog as rejected does not undo the files it has saved.
        TestPrompt().answer(dir.filePath("shot"));
        dialog->findChild<QPushButton*>("m_pSaveImageB")->click();
        TestPrompt().answer(dir.filePath("upper.PNG"));
        dialog->findChild<QPushButton*>("m_pSaveImageB")->click();
        return int(QDialog::Rejected);
    });
    action("Screenshot")->trigger();
    const int half = area.width() / 2;
    // The height is scaled by the real ratio and then truncated: an area of 795 by 451 gives a
    // width of 397 and a height of 225, from 225.2.
    EXPECT_EQ(seen, QStringList({QString("%1x%2").arg(area.width()).arg(area.height()),
                                 QString("%1x%2").arg(view.width()).arg(view.height()),
                                 QString("%1x%2").arg(half).arg(int(area.height() * (double(half) / area.width())))}));
    const QImage saved(dir.filePath("shot.png"));
    EXPECT_EQ(saved.size(), QSize(half, int(area.height() * (double(half) / area.width()))));
    // The extension is compared with its case, so "upper.PNG" gets a second one.
    EXPECT_TRUE(QFile::exists(dir.filePath("upper.PNG.png")));
    EXPECT_EQ(TestPrompt().calls().at(1).title, QString("Choose file name"));
}

TEST_F(MainWindowScreenshotTest, TheStatedSizeIsTheSizeOfThePictureSaved)
{
    // The first cases need a single pane, so the window is built here without the second one that
    // twoPanes would add.
    build();
    if (!showWindow(800, 500))
        GTEST_SKIP() << "pictures need a shown window";
    QTemporaryDir dir;
    // The size the dialog states for the target and the size of the picture it then saves.
    auto statedAndSaved = [&](int target) {
        // The number of recorded calls grows with each dialog, so every case gets its own file and
        // a failed save cannot be hidden by a picture from an earlier case.
        const QString file = dir.filePath(QString("shot%1.png").arg(TestPrompt().calls().size()));
        QSize stated;
        TestPrompt().answerDialog([&](QDialog* dialog) {
            // The choice of target may be hidden, and then it is left alone. isVisibleTo answers
            // for the widget within the dialog, so it does not depend on the dialog itself being
            // on the screen.
            auto* combo = dialog->findChild<QComboBox*>("m_pScreenshotTargetCB");
            if (combo->isVisibleTo(dialog))
                combo->setCurrentIndex(target);
            stated = QSize(dialog->findChild<QSpinBox*>("m_pImageWidthE")->value(),
                           dialog->findChild<QSpinBox*>("m_pImageHeightE")->value());
            TestPrompt().answer(file);
            dialog->findChild<QPushButton*>("m_pSaveImageB")->click();
            return int(QDialog::Rejected);
        });
        action("Screenshot")->trigger();
        // A picture that was not saved loads as a null image of size 0 by 0, which cannot match
        // the stated size.
        return std::make_pair(stated, QImage(file).size());
    };
    // The order of the cases matters: the second pane is added at the first "two panes" case and
    // expanded at the last one, and neither step is undone.
    const struct
    {
        const char* layout;
        int target;
    } cases[] = {{"one pane", 0}, {"one pane", 1}, {"two panes", 0}, {"two panes", 1}, {"expanded", 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(QString("%1, target %2").arg(c.layout).arg(c.target).toStdString());
        if (QString(c.layout) == "two panes" && !m_pSecond)
        {
            m_pSecond = addPane();
            ASSERT_NE(m_pSecond, nullptr);
            QApplication::processEvents();
        }
        if (QString(c.layout) == "expanded" && !m_pSecond->getExpanded())
        {
            m_pSecond->toggleExpand();
            QApplication::processEvents();
        }
        const auto sizes = statedAndSaved(c.target);
        EXPECT_EQ(sizes.second, sizes.first);
        // A pane's picture is its view, without the headline above it.
        COglViewer* active = m_pWindow->getOglViewer(m_pWindow->getActiveViewIndex());
        // Null stands for the whole layout. An expanded pane takes precedence over the target, so
        // target 0 then means that pane's view.
        COglViewer* pane = QString(c.layout) == "expanded" ? m_pSecond : (c.target == 1 ? active : nullptr);
        if (pane)
            EXPECT_EQ(sizes.first, pane->getOpenGLDrawer()->size());
        else
            EXPECT_EQ(sizes.first, root()->size());
    }
}

TEST_F(MainWindowScreenshotTest, ACustomBackgroundIsPaintedAndStoredAndAFailedSaveIsReported)
{
    if (!twoPanes())
        GTEST_SKIP() << "pictures need a shown window";
    QTemporaryDir dir;
    TestPrompt().answerDialog([&](QDialog* dialog) {
        // Playback speed and bit rate belong to the dialog but have no use for a still picture, so
        // they must be hidden here.
        EXPECT_FALSE(dialog->findChild<QWidget*>("m_pPlaybackSpeedE")->isVisibleTo(dialog));
        EXPECT_FALSE(dialog->findChild<QWidget*>("m_pBitRateE")->isVisibleTo(dialog));
        dialog->findChild<QComboBox*>("m_pBackgroundCB")->setCurrentIndex(1);
        TestPrompt().answer(QColor(255, 0, 0));
        dialog->findChild<QPushButton*>("m_pBackgroundB")->click();
        // Axes and annotations are switched off so that nothing is drawn over the background pixel
        // checked later.
        dialog->findChild<QCheckBox*>("m_pAxesCB")->setChecked(false);
        dialog->findChild<QCheckBox*>("m_pAnnotationCB")->setChecked(false);
        dialog->findChild<QSpinBox*>("m_pImageWidthE")->setValue(300);
        TestPrompt().answer(dir.filePath("red"));
        dialog->findChild<QPushButton*>("m_pSaveImageB")->click();
        // The folder does not exist, so this second save fails. Its message is the last prompt
        // recorded, which the checks at the end rely on.
        TestPrompt().answer(dir.filePath("missing/red"));
        dialog->findChild<QPushButton*>("m_pSaveImageB")->click();
        return int(QDialog::Rejected);
    });
    action("Screenshot")->trigger();

    const QSize area = root()->size();
    const QImage saved(dir.filePath("red.png"));
    EXPECT_EQ(saved.size(), QSize(300, int(area.height() * (300.0 / area.width()))));
    // The top left corner of the first view's picture is the custom colour.
    const QPoint corner = viewOffset(m_pWindow.get(), first()) * (300.0 / area.width()) + QPoint(1, 1);
    // The scaled corner is rounded to whole pixels, so the sample is taken one pixel to the right
    // and two down, to be inside the view whichever way it was rounded.
    EXPECT_EQ(saved.pixelColor(corner.x(), corner.y() + 1), QColor(255, 0, 0));
    // A separate object that loads the stored preferences shows that the colour was written out,
    // not just changed in the running window.
    CPreferences stored;
    stored.loadPreferences("MORVEK", "TAVLO");
    EXPECT_EQ(stored.getBackgroundColor(3), QColor(255, 0, 0));

    EXPECT_FALSE(QFile::exists(dir.filePath("missing/red.png")));
    const SPromptCall failure = TestPrompt().lastCall();
    EXPECT_EQ(failure.kind, "message");
    EXPECT_TRUE(failure.text.contains(dir.filePath("missing/red.png"))) << failure.text.toStdString();
}

TEST_F(MainWindowScreenshotTest, AnExpandedAnalysisPaneShowingAnItemFillsTheRequestedSize)
{
    CTestItemViewer* plot = nullptr;
    // The factory is replaced before the split that needs it, so the analysis pane is a
    // CTestItemViewer, and the captured pointer gives the test access to it.
    MainWindowFactories()->setAnalyzeItemViewerFactory([&plot](qint64 viewId, qint64 paneId, qint64 kind) {
        return plot = new CTestItemViewer(viewId, paneId, kind);
    });
    build();
    // Emitting the pane's own signal takes the split through the window's connections, as when the
    // pane itself asks for it.
    emit first()->SignalSplit(1, Qt::Horizontal, ViewSplitPlotter, 0);
    ASSERT_NE(plot, nullptr);
    if (!showWindow(800, 500))
        GTEST_SKIP() << "pictures need a shown window";
    plot->toggleExpand();
    QApplication::processEvents();
    ASSERT_EQ(m_pWindow->getExpendedViewType(), 1);

    // Without an item the pane is passed over: the active view gives the picture.
    EXPECT_NE(m_pWindow->saveScreenshotToImage(300, 200, 0, false, false, false, true).size(), QSize(300, 200));
    // With an item set, the pane supplies the picture and fills exactly 300 by 200. Unlike a 3-D
    // view it does not derive the height from the width.
    plot->setAnalyzeItemId(5, false, false);
    EXPECT_EQ(m_pWindow->saveScreenshotToImage(300, 200, 0, false, false, false, true).size(), QSize(300, 200));
}
