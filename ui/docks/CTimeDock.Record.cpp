// The time dock's Record button: the shown range, one frame per skip, into a
// video file chosen in the screenshot dialog's movie mode.

#include "ui/docks/CTimeDock.h"

#include "framework/CSimulationManager.h"
#include "framework/CWidgetManager.h"
#include "framework/IPrompt.h"
#include "framework/ISimulation.h"
#include "ui/dialogs/CScreenshotDialog.h"
#include "ui/video/VideoEncoding.h"
#include "ui/window/CMainWindow.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QPainter>
#include <QProgressDialog>
#include <QSplitter>
#include <QTimer>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <vector>

namespace
{
// The largest frame count taken from a range (beyond it the count is cut).
constexpr double MaxFrames = 1e15;

// The component of a time triple that a kind names.
double component3(const DVector3D& triple, qint64 kind)
{
    return kind == TimeValueIndex ? triple.x : kind == TimeValueTimeStep ? triple.y : triple.z;
}

void warn(QWidget* parent, const QString& text)
{
    Prompt().message(parent, PromptWarning, "Recording", text);
}
} // namespace

qint64 CTimeDock::frameCount(double start, double end, double skip)
{
    // The negated comparisons also catch NaN. Two frames stand for the start and the end of the
    // range.
    if (!(skip > 0.0) || !std::isfinite(skip) || !(end > start))
        return 2;
    // Both ends count when the skip divides the range: 1 to 10 by 1 gives 9 whole skips and 10
    // frames. Otherwise the rounded-up quotient already includes the start: 1 to 10 by 4 gives
    // 2.25, so 3 frames, at 1, 5 and 9.
    const double whole = (end - start) / skip;
    const double ceiling = std::ceil(std::min(whole, MaxFrames));
    const double count = ceiling + (ceiling == whole ? 1.0 : 0.0);
    return count < 3.0 ? 2 : qint64(count);
}

double CTimeDock::framePosition(double start, double end, double skip, qint64 j)
{
    // The cut at the end matters for the two-frame minimum: from 1 to 10 with a skip of 20, frame
    // 1 would lie at 21 and is placed at 10.
    return std::min(start + double(j) * skip, end);
}

QStringList CTimeDock::movieFilters(QStringList* extensions)
{
    const VideoEncoding tables;
    QStringList filters;
    for (int i = 0; i < VideoEncoding::CodecCount; ++i)
    {
        const QString name = QString::fromLatin1(tables.m_CodecNames[i]);
        const QString extension = QString::fromLatin1(tables.m_Extensions[i]);
        filters << QString("%1 movie (*.%2)").arg(name.toUpper(), extension);
        if (extensions)
            extensions->append(extension);
    }
    return filters;
}

// Composes the picture on an opaque frame of the video's size, then packs it as three bytes per
// pixel without gaps between rows. The buffer must hold width * height * 3 bytes.
void CTimeDock::renderFrame(CMainWindow* window, unsigned char* buffer, int width, int height, qint64 background,
                            bool axes, bool annotations, bool scaling, bool activeView)
{
    const QImage picture =
        window->saveScreenshotToImage(width, height, background, axes, annotations, scaling, activeView);
    // A frame has no transparency: what the picture leaves open (pixels an analysis pane does not
    // paint, the room around a picture of another aspect) shows the view area's background, as the
    // screen does, not black.
    QImage frame(width, height, QImage::Format_RGB32);
    const QWidget* area = window->getRootSplitter();
    frame.fill(area ? area->palette().color(QPalette::Window) : window->palette().color(QPalette::Window));
    if (!picture.isNull())
    {
        // The painter lives only in this block, so it has let go of the frame before the
        // conversion below replaces it.
        QPainter painter(&frame);
        if (picture.size() == frame.size())
            painter.drawImage(QPoint(0, 0), picture);
        else
        {
            // A picture of another aspect (a single view keeps its own) is scaled into the frame.
            const QImage scaled = picture.scaled(width, height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            // Centred: a 1000 x 1000 picture in a 1920 x 1080 frame becomes 1080 x 1080 and starts
            // 420 pixels from the left.
            painter.drawImage(QPoint((width - scaled.width()) / 2, (height - scaled.height()) / 2), scaled);
        }
    }
    frame = frame.convertToFormat(QImage::Format_RGB888);
    // QImage pads its rows to four bytes (a width of 5 takes 16 bytes, not 15), so rows are copied
    // one by one without the padding.
    const size_t rowBytes = size_t(width) * 3;
    for (int y = 0; y < height; ++y)
        std::memcpy(buffer + size_t(y) * rowBytes, frame.constScanLine(y), rowBytes);
}

void CTimeDock::on_m_pRecordB_clicked()
{
    auto* window = qobject_cast<CMainWindow*>(WidgetManager()->getWidget(WidgetMainWindow));
    if (!window || !simulation())
        return;
    const qint64 k = m_nSkipType;
    const double skip = m_dSkipValue;
    // Both ends are rounded as changeCurValue rounds its own bounds, so the frame positions
    // computed from them are not refused there.
    const double first = component3(extractData(startIndex(), TimeValueIndex), k);
    const double last = component3(extractData(endIndex(), TimeValueIndex), k);
    if (!(first < last))
        return;
    const qint64 frames = frameCount(first, last, skip);

    CScreenshotDialog dialog(nullptr);
    QStringList extensions;
    // Filters and extensions follow the codec order, which lets the format chosen in the dialog
    // serve as the codec index below.
    dialog.m_slFilters = movieFilters(&extensions);
    dialog.m_slExtensions = extensions;
    dialog.IsMovie(true);
    if (Prompt().dialog(&dialog) != QDialog::Accepted)
        return;
    const qint64 codec = dialog.m_nFormat;
    if (codec < 0 || codec >= VideoEncoding::CodecCount || dialog.m_ImageSize.width() <= 0 ||
        dialog.m_ImageSize.height() <= 0)
    {
        warn(this, "The movie format or size was not understood; nothing was recorded.");
        return;
    }

    // Playback would move the time between a frame's time code and its picture.
    const bool playing = m_pTimer->isActive();
    m_pTimer->stop();
    VideoEncoding encoder(QFile::encodeName(dialog.m_sFileName).constData(), int(codec),
                          dialog.m_ImageSize.width(), dialog.m_ImageSize.height(), dialog.m_dPlaybackSpeed,
                          int(std::min<qint64>(dialog.m_nBitRate, std::numeric_limits<int>::max())));
    if (encoder.m_nReadyFlag != 0 || encoder.m_nFrameWidth <= 0 || encoder.m_nFrameHeight <= 0)
    {
        warn(this, QString("The video file \"%1\" could not be started with the %2 encoder.")
                       .arg(dialog.m_sFileName, dialog.m_slFilters.value(int(codec))));
        return;
    }
    // From here on the encoder's frame size counts, not the dialog's: addFrame reads a buffer that
    // renderFrame fills at this size.
    const int width = encoder.m_nFrameWidth;
    const int height = encoder.m_nFrameHeight;
    std::vector<unsigned char> buffer;
    try
    {
        // The factors are widened before multiplying, so a large frame does not overflow int. A
        // 1920 x 1080 frame takes 6,220,800 bytes.
        buffer.resize(size_t(width) * size_t(height) * 3);
    }
    catch (const std::bad_alloc&)
    {
        encoder.finish();
        warn(this, "There is not enough memory for the frames of the video.");
        return;
    }

    // The dialog counts in int while the frame count can be far larger, so both its maximum and
    // its value are cut at INT_MAX.
    QProgressDialog progress("Recording movie frames", "Cancel", 0, int(std::min<qint64>(frames, INT_MAX)), this);
    progress.setWindowTitle("Recording");
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    progress.show();
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    QCoreApplication::processEvents();
    bool failed = false;
    for (qint64 j = 0; j < frames; ++j)
    {
        progress.setValue(int(std::min<qint64>(j, INT_MAX)));
        QCoreApplication::processEvents();
        // This moves the pair's real current time, so the dock and the view follow the recording.
        // With interpolation off, index 2.5 shows step 2, and a fine skip repeats pictures.
        changeCurValue(framePosition(first, last, skip, j), k);
        // Tested before rendering, so a cancel seen here adds no further frame; the frames encoded
        // so far are still finished below.
        if (progress.wasCanceled())
            break;
        progress.setLabelText(QString("Create Frame: %1 / %2").arg(j + 1).arg(frames));
        QCoreApplication::processEvents();
        renderFrame(window, buffer.data(), width, height, dialog.m_nBackgroundMode, dialog.m_bDrawAxes,
                    dialog.m_bDrawAnnotations, dialog.m_bDrawScaling, dialog.m_bActiveView);
        if (!encoder.addFrame(buffer.data()))
        {
            failed = true;
            break;
        }
    }
    // Whatever was encoded is completed into a playable file.
    const bool finished = encoder.finish();
    // Reaching the maximum closes the dialog by Qt's default, also after a failed frame.
    progress.setValue(progress.maximum());
    // Pairs with the override set before the loop; both breaks lead here. It comes before the
    // warning, so the message appears with the normal cursor.
    QGuiApplication::restoreOverrideCursor();
    if (failed || !finished)
        warn(this, QString("The video file \"%1\" could not be written completely.").arg(dialog.m_sFileName));
    if (playing)
        m_pTimer->start();
}
