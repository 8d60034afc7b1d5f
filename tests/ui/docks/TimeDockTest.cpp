// The time dock in the real main window: the range and current time of a
// simulation with transient results, stepping with small and refused skips,
// the transient switch, typed range ends, and movies recorded from the range
// (frames counted by demuxing the file with libavformat).

#include "ui/MovieDialogScript.h"
#include "ui/CWindowCommandTest.h"

#include "ui/dialogs/CScreenshotDialog.h"
#include "ui/docks/CTimeDock.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>

#include <limits>

namespace
{
// The frames of a video file's video stream and its size.
struct SVideo
{
    // Stays -1 when the file cannot be opened or has no video stream, so that case differs from a
    // video with 0 frames.
    int frames = -1;
    int width = 0;
    int height = 0;
};

// Counts packets without decoding them: the demuxer hands out one video frame a packet, so the
// packets of the video stream are its frames.
SVideo demux(const QString& path)
{
    SVideo video;
    AVFormatContext* input = nullptr;
    // A failed open frees the context itself, so this return has nothing to close.
    if (avformat_open_input(&input, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return video;
    if (avformat_find_stream_info(input, nullptr) >= 0)
    {
        const int stream = av_find_best_stream(input, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (stream >= 0)
        {
            video.frames = 0;
            video.width = input->streams[stream]->codecpar->width;
            video.height = input->streams[stream]->codecpar->height;
            AVPacket* packet = av_packet_alloc();
            while (av_read_frame(input, packet) >= 0)
            {
                if (packet->stream_index == stream)
                    ++video.frames;
                // The packet is reused for the next read, so its data has to be released after
                // each one, whichever stream it came from.
                av_packet_unref(packet);
            }
            av_packet_free(&packet);
        }
    }
    avformat_close_input(&input);
    return video;
}

class TimeDockTest : public CWindowCommandTest
{
protected:
    void SetUp() override
    {
        CWindowCommandTest::SetUp();
        // The prompt is shared between tests. Clearing it here and in TearDown keeps the answers
        // and recorded calls of one test out of the next.
        TestPrompt().clear();
        build();
    }
    void TearDown() override
    {
        TestPrompt().clear();
        CWindowCommandTest::TearDown();
    }
    // A simulation in view 1 with the time codes 10, 20, ... (steps 100, 200, ...), shown by the window.
    CTestSimulation* transient(int codes)
    {
        m_pSimulation = new CTestSimulation;
        m_nSimulationId = SimulationManager()->addSimulation(m_pSimulation, 1);
        // The codes are added before the simulation becomes active, so the dock meets the full
        // range at once. With 4 codes, index 4 is step 400 and time 40.
        for (int i = 1; i <= codes; ++i)
            m_pSimulation->addTimeCode(10.0 * i, 100 * i);
        SimulationManager()->setActiveSimulationId(1, m_nSimulationId);
        m_pWindow->SlotActiveSimulationChanged();
        return m_pSimulation;
    }
    CTimeDock* dock() const { return qobject_cast<CTimeDock*>(m_pWindow->getOwnDockList().value(DockTime)); }
    // A wrong name is reported with the name, but the null pointer is still returned: ASSERT_TRUE
    // cannot be used in a function that returns a value.
    template <class Widget> Widget* child(const char* name) const
    {
        auto* widget = dock()->findChild<Widget*>(name);
        EXPECT_TRUE(widget) << name;
        return widget;
    }
    double timeCode() const { return SimulationManager()->getSimulationTimeCode(1, m_nSimulationId, true); }
    // Setting the text from code does not emit editingFinished, so it is emitted by hand as if the
    // user had left the field. The range ends are entered this way; for the skip field the tests
    // set just the text.
    void type(const char* field, const QString& text) const
    {
        auto* edit = child<QLineEdit>(field);
        edit->setText(text);
        emit edit->editingFinished();
    }

    CTestSimulation* m_pSimulation = nullptr;
    qint64 m_nSimulationId = -1;
};
} // namespace

TEST_F(TimeDockTest, ASingleTimeCodeHidesAndDisablesTheDock)
{
    transient(1);
    ASSERT_TRUE(dock());
    // isHidden tells whether the dock itself was hidden, even while its window is not on the
    // screen.
    EXPECT_TRUE(dock()->isHidden());
    EXPECT_FALSE(dock()->isEnabled());
}

TEST_F(TimeDockTest, ANewPairShowsTheWholeRangeAndStepsWholeIndicesWrappingAtTheEnds)
{
    transient(4);
    ASSERT_FALSE(dock()->isHidden());
    EXPECT_EQ(child<QLineEdit>("m_pIndexMinE")->text(), "1");
    EXPECT_EQ(child<QLineEdit>("m_pIndexCurE")->text(), "1");
    EXPECT_EQ(child<QLineEdit>("m_pIndexMaxE")->text(), "4");
    EXPECT_EQ(child<QLineEdit>("m_pStepMaxE")->text(), "400");
    EXPECT_EQ(child<QLineEdit>("m_pTimeMaxE")->text(), "40");
    EXPECT_EQ(child<QLineEdit>("m_pSkipE")->text(), "1");
    EXPECT_EQ(child<QComboBox>("m_pSkipCB")->currentText(), "Index");
    EXPECT_FALSE(child<QCheckBox>("m_pInterpCB")->isChecked());
    EXPECT_FALSE(child<QCheckBox>("m_pTransientCB")->isChecked());

    // Skip 0.3 with interpolation off: every Next Frame moves one index; past the end it wraps.
    child<QLineEdit>("m_pSkipE")->setText("0.3");
    auto* next = child<QPushButton>("m_pForwardB");
    // The time starts at 10, so the fourth click goes past index 4 and returns to 10. The Back
    // click below then wraps the other way, from 10 to 40.
    for (double expected : {20.0, 30.0, 40.0, 10.0})
    {
        next->click();
        EXPECT_EQ(timeCode(), expected);
    }
    child<QPushButton>("m_pBackB")->click();
    EXPECT_EQ(timeCode(), 40.0);
    EXPECT_EQ(child<QLineEdit>("m_pIndexCurE")->text(), "4");
}

TEST_F(TimeDockTest, TinySkipsReturnAndNonFiniteSkipsAreRefused)
{
    transient(3);
    const struct
    {
        double skip;
        // The sign gives the direction and a tiny skip still moves a whole index, but 1e-300 is
        // too small to count as a move.
        bool moves;
    } cases[] = {{1e-12, true}, {1e-300, false}, {-1e-12, true}};
    for (const auto& c : cases)
    {
        // Each case starts at the middle of the codes 10, 20 and 30, so a step either way lands on
        // a neighbour without wrapping.
        SimulationManager()->setSimulationTimeCode(1, m_nSimulationId, 20.0);
        EXPECT_EQ(dock()->advanceTime(c.skip), c.moves) << c.skip;
        EXPECT_EQ(timeCode(), c.moves ? (c.skip > 0 ? 30.0 : 10.0) : 20.0) << c.skip;
    }
    // A valid skip of 2 is stored first, so a refused text can be told from one that falls back to
    // the initial 1.
    child<QLineEdit>("m_pSkipE")->setText("2");
    for (const char* text : {"nan", "inf", "-inf", "0", "-1", "", "x"})
    {
        child<QLineEdit>("m_pSkipE")->setText(text);
        EXPECT_EQ(dock()->m_dSkipValue, 2.0) << text;
    }
    // Passed directly, the value does not go through the field's check, so advanceTime has to
    // refuse it itself.
    EXPECT_FALSE(dock()->advanceTime(std::numeric_limits<double>::quiet_NaN()));
}

TEST_F(TimeDockTest, TransientDisplayOffDisablesTheFieldsAndStepping)
{
    transient(3);
    // The box works in reverse: checked means that transient display is off, so this first click
    // clears the simulation's flag.
    child<QCheckBox>("m_pTransientCB")->click();
    EXPECT_FALSE(SimulationManager()->getSimulationEnableTransient(1, m_nSimulationId));
    EXPECT_FALSE(child<QLineEdit>("m_pIndexCurE")->isEnabled());
    const double before = timeCode();
    child<QPushButton>("m_pForwardB")->click();
    EXPECT_EQ(timeCode(), before);

    // A refresh shows the stored flag and writes nothing back.
    int changes = 0;
    const QMetaObject::Connection counting = QObject::connect(
        SimulationManager(), &CSimulationManager::SignalSimulationTimeChanged, [&changes] { ++changes; });
    dock()->setViewSimulationId(1, m_nSimulationId);
    // The lambda refers to a local counter while the manager outlives the test, so the connection
    // is cut as soon as the refresh is done.
    QObject::disconnect(counting);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(child<QCheckBox>("m_pTransientCB")->isChecked());
    child<QCheckBox>("m_pTransientCB")->click();
    EXPECT_TRUE(SimulationManager()->getSimulationEnableTransient(1, m_nSimulationId));
    EXPECT_TRUE(child<QLineEdit>("m_pIndexCurE")->isEnabled());
}

TEST_F(TimeDockTest, TypedRangeEndsAreBoundedAndTheLastEndFollowsNewTimeCodes)
{
    CTestSimulation* simulation = transient(4);
    // A start beyond the end and non-finite texts change nothing.
    for (const char* text : {"5", "inf", "nan"})
    {
        type("m_pIndexMinE", text);
        EXPECT_EQ(dock()->m_dIndexMin, 1.0) << text;
    }
    // A start after the current position moves the current position to it.
    type("m_pTimeMinE", "30");
    // Time 30 is the third code, so the start becomes index 3, and the current time moves up from
    // 10 to 30.
    EXPECT_EQ(dock()->m_dIndexMin, 3.0);
    EXPECT_EQ(timeCode(), 30.0);
    EXPECT_EQ(child<QLineEdit>("m_pIndexMinE")->text(), "3");
    // An end before the start is refused; the last index is stored as following the last code.
    type("m_pIndexMaxE", "2");
    EXPECT_EQ(dock()->m_dIndexMax, 999999.0);
    // Step 400 is the last code, index 4, yet the stored end stays 999999 instead of becoming 4.
    // That is why the field shows 5 once a fifth code is added and the dock refreshed.
    type("m_pStepMaxE", "400");
    EXPECT_EQ(dock()->m_dIndexMax, 999999.0);
    simulation->addTimeCode(50.0, 500);
    dock()->setViewSimulationId(1, m_nSimulationId);
    EXPECT_EQ(child<QLineEdit>("m_pIndexMaxE")->text(), "5");
    EXPECT_EQ(child<QLineEdit>("m_pIndexMinE")->text(), "3");
}

TEST(TimeDockFramePlan, FramesFollowTheSkipAndEndAtTheRangeEnd)
{
    const struct
    {
        // Positions run from the start in steps of the skip and do not pass the end: 1 to 11 by 3
        // stops at 10, as 13 would be outside. A skip longer than the range, 5 for 1 to 2, still
        // gives both ends, while 1 to 4 by 2 leaves the end out.
        double start, end, skip;
        QVector<double> positions;
    } cases[] = {
        {1, 11, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {1, 11, 3, {1, 4, 7, 10}},
        {1, 2, 5, {1, 2}},
        {1, 3, 2, {1, 3}},
        {1, 4, 2, {1, 3}},
    };
    for (const auto& c : cases)
    {
        QVector<double> positions;
        for (qint64 j = 0; j < CTimeDock::frameCount(c.start, c.end, c.skip); ++j)
            positions.append(CTimeDock::framePosition(c.start, c.end, c.skip, j));
        EXPECT_EQ(positions, c.positions) << c.start << " " << c.end << " " << c.skip;
    }
    QStringList extensions;
    EXPECT_EQ(CTimeDock::movieFilters(&extensions),
              QStringList({"H264 movie (*.mp4)", "MPEG4 movie (*.mp4)", "WMV2 movie (*.wmv)",
                           "MSMPEG4 movie (*.wmv)", "QTRLE movie (*.mov)"}));
    // The two lists run in parallel, so an extension is found by the index of its filter and
    // repeats where two filters share it.
    EXPECT_EQ(extensions, QStringList({"mp4", "mp4", "wmv", "wmv", "mov"}));
}

TEST_F(TimeDockTest, RecordingWritesOneFrameAPositionAtTheChosenSize)
{
    if (!showWindow(640, 480))
        GTEST_SKIP() << "no display";
    transient(3);
    QTemporaryDir folder;
    const QString path = folder.filePath("movie.mp4");
    // The answers to the dialogs are set before the click, because the recording has run to its
    // end when the click returns.
    scriptMovie(path, 0);
    child<QPushButton>("m_pRecordB")->click();
    const SVideo video = demux(path);
    EXPECT_EQ(video.frames, 3);
    EXPECT_EQ(video.width, 64);
    EXPECT_EQ(video.height, 48);
    // The recording leaves the time at the last position it took.
    EXPECT_EQ(timeCode(), 30.0);

    // The active view has another aspect: its frames are still 64 x 48.
    const QString active = folder.filePath("active");
    scriptMovie(active, 1);
    child<QPushButton>("m_pRecordB")->click();
    const SVideo view = demux(active + ".mp4");
    EXPECT_EQ(view.frames, 3);
    EXPECT_EQ(view.width, 64);
    EXPECT_EQ(view.height, 48);
    // Only the scripted questions were asked: no failure was reported.
    for (const SPromptCall& call : TestPrompt().calls())
        EXPECT_NE(call.kind, "message") << call.text.toStdString();
}

TEST_F(TimeDockTest, CancelKeepsAFinishedVideoOfTheFramesTaken)
{
    if (!showWindow(640, 480))
        GTEST_SKIP() << "no display";
    transient(6);
    // Starting from the last code makes the move back to the first position a change of time too.
    // The recording then sets 10, 20, 30 and 40, and the fourth change cancels it: three frames
    // are written and the time stays at 40.
    SimulationManager()->setSimulationTimeCode(1, m_nSimulationId, 60.0);
    // Playback running before the recording does not move the time during it.
    child<QPushButton>("m_pPlayB")->click();
    int changes = 0;
    CTimeDock* time = dock();
    const QMetaObject::Connection cancelling = QObject::connect(
        SimulationManager(), &CSimulationManager::SignalSimulationTimeChanged, [&changes, time] {
            // The progress dialog is looked up during the recording, when it exists as a child of
            // the dock. Testing for exactly 4 cancels once.
            if (++changes == 4)
                if (auto* progress = time->findChild<QProgressDialog*>())
                    progress->cancel();
        });
    QTemporaryDir folder;
    const QString path = folder.filePath("short.mp4");
    scriptMovie(path, 0);
    child<QPushButton>("m_pRecordB")->click();
    QObject::disconnect(cancelling);
    child<QPushButton>("m_pPauseB")->click();
    // More than four changes would mean that the running playback had moved the time as well.
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(demux(path).frames, 3);
    EXPECT_EQ(timeCode(), 40.0);
}
