// The video encoder: files written from RGB frames are read back and decoded
// through libavformat and libavcodec.

#include "ui/video/VideoEncoding.h"

#include "ui/VideoDecoding.h"

#include <QByteArray>
#include <QFile>
#include <QSize>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
// A width × height RGB24 picture that differs from frame to frame.
std::vector<unsigned char> picture(int width, int height, int frame)
{
    // Widening each factor first keeps the product out of int arithmetic.
    std::vector<unsigned char> rgb(size_t(width) * size_t(height) * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Rows are packed without padding, top row first. At width 40 the pixel x = 2, y = 1
            // starts at byte (40 + 2) * 3 = 126.
            unsigned char* pixel = rgb.data() + (size_t(y) * size_t(width) + size_t(x)) * 3;
            // The cast wraps at 256: x = 63 in frame 1 gives 252 + 16 = 268, stored as 12. Red
            // varies along x and green along y, so a mirrored or flipped picture does not compare
            // equal.
            pixel[0] = static_cast<unsigned char>(x * 4 + frame * 16);
            pixel[1] = static_cast<unsigned char>(y * 4);
            pixel[2] = static_cast<unsigned char>((x + y) % 2 ? 200 : frame * 8);
        }
    return rgb;
}

// Writes frames through an encoder opened with the settings; the encoder's frame size is used.
bool record(VideoEncoding& encoder, int frames)
{
    // An encoder that is not ready can have a null codec context, which the loop below would
    // dereference.
    if (encoder.m_nReadyFlag != 0)
        return false;
    // The size comes from the context because the encoder may have reduced the requested one, and
    // the buffer has to match what it reads.
    for (int i = 0; i < frames; ++i)
        if (!encoder.addFrame(picture(encoder.m_pCodecContext->width, encoder.m_pCodecContext->height, i).data()))
            return false;
    return encoder.finish();
}

// Each test writes into its own temporary folder, which is removed with its files when the fixture
// is destroyed.
class VideoEncodingTest : public ::testing::Test
{
protected:
    QByteArray path(const QString& name) const { return QFile::encodeName(m_Dir.filePath(name)); }
    QTemporaryDir m_Dir;
};
} // namespace

TEST_F(VideoEncodingTest, TheTablesNameTheFiveCodecsAndTheirContainers)
{
    const VideoEncoding tables;
    // In this flag 0 means ready and 1 means not ready. A default-constructed encoder only offers
    // its tables.
    EXPECT_EQ(tables.m_nReadyFlag, 1);
    EXPECT_EQ(tables.m_pCodecContext, nullptr);
    const char* names[] = {"h264", "mpeg4", "wmv2", "msmpeg4", "qtrle"};
    const char* extensions[] = {"mp4", "mp4", "wmv", "wmv", "mov"};
    const int ids[] = {27, 12, 18, 16, 55};
    // Entry i of each table describes the same codec. The expected arrays hold five entries, so a
    // larger CodecCount needs new entries here too.
    for (int i = 0; i < VideoEncoding::CodecCount; ++i)
    {
        EXPECT_STREQ(tables.m_CodecNames[i], names[i]);
        EXPECT_STREQ(tables.m_Extensions[i], extensions[i]);
        EXPECT_EQ(tables.m_CodecIds[i], ids[i]);
    }
}

TEST_F(VideoEncodingTest, AnMpeg4FileReadsBackWithItsFramesRateAndSize)
{
    VideoEncoding encoder(path("o.mp4"), VideoEncoding::CodecMPEG4, 64, 48, 1.0, 1000000);
    ASSERT_EQ(encoder.m_nReadyFlag, 0);
    // At speed 1.0 one tick of the time base is one frame, 1/24 second.
    EXPECT_EQ(encoder.m_pCodecContext->time_base.num, 1);
    EXPECT_EQ(encoder.m_pCodecContext->time_base.den, 24);
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(encoder.addFrame(picture(64, 48, i).data()));
    EXPECT_EQ(encoder.m_nFrameCounter, 10);
    // The file must be finished before it is decoded: an MP4 file cannot be read without the index
    // written at its end.
    EXPECT_TRUE(encoder.finish());
    // The file is closed: nothing more is written.
    EXPECT_FALSE(encoder.finish());
    EXPECT_FALSE(encoder.addFrame(picture(64, 48, 0).data()));

    const SDecoded file = decode(m_Dir.filePath("o.mp4"));
    ASSERT_TRUE(file.opened);
    EXPECT_EQ(file.streams, 1);
    EXPECT_EQ(file.codec, "mpeg4");
    EXPECT_EQ(file.width, 64);
    EXPECT_EQ(file.height, 48);
    EXPECT_EQ(file.rate.num, 24);
    EXPECT_EQ(file.rate.den, 1);
    // The count also covers any frame the codec still held back when finish() was called.
    EXPECT_EQ(file.frames.size(), 10u);
}

TEST_F(VideoEncodingTest, ThePlaybackSpeedSetsTheFrameRate)
{
    // The rate is 24 times the speed as a whole number, but at least 1. Speed 0.1 gives 2.4 and so
    // 2; 0.01 gives 0.24 and is raised to 1. NaN needs the same floor, since converting it to an
    // integer is undefined.
    const struct
    {
        double speed;
        int fps;
    } cases[] = {{0.01, 1}, {0.1, 2}, {0.5, 12}, {1.0, 24}, {2.0, 48}, {0.0, 1}, {std::nan(""), 1}};
    for (const auto& c : cases)
    {
        // The encoder of the previous round is already destroyed, so the same file name can be
        // used again.
        VideoEncoding encoder(path("rate.mp4"), VideoEncoding::CodecMPEG4, 32, 32, c.speed, 100000);
        ASSERT_EQ(encoder.m_nReadyFlag, 0) << c.speed;
        EXPECT_EQ(encoder.m_pCodecContext->time_base.den, c.fps) << c.speed;
        EXPECT_EQ(encoder.m_pCodecContext->framerate.num, c.fps) << c.speed;
    }
}

TEST_F(VideoEncodingTest, The420CodecsTakeEvenSizesAndEveryCodecWritesAFileThatDecodes)
{
    // 4:2:0 video stores colour at half the resolution in both directions, so an odd 1001 x 801
    // request is cut to 1000 x 800. QuickTime RLE has no such halving and keeps the odd size.
    const struct
    {
        int format;
        const char* name;
        const char* codec;
        QSize size;
    } cases[] = {{VideoEncoding::CodecH264, "a.mp4", "h264", {1000, 800}},
                 {VideoEncoding::CodecMPEG4, "b.mp4", "mpeg4", {1000, 800}},
                 {VideoEncoding::CodecWMV2, "c.wmv", "wmv2", {1000, 800}},
                 {VideoEncoding::CodecMSMPEG4, "d.wmv", "msmpeg4", {1000, 800}},
                 {VideoEncoding::CodecQTRLE, "e.mov", "qtrle", {1001, 801}}};
    for (const auto& c : cases)
    {
        VideoEncoding encoder(path(c.name), c.format, 1001, 801, 1.0, 400000);
        ASSERT_EQ(encoder.m_nReadyFlag, 0) << c.codec;
        EXPECT_EQ(QSize(encoder.m_pCodecContext->width, encoder.m_pCodecContext->height), c.size) << c.codec;
        EXPECT_TRUE(record(encoder, 3)) << c.codec;
        // The encoder object is still alive here, so finish() alone must have completed the file.
        const SDecoded file = decode(m_Dir.filePath(c.name));
        EXPECT_EQ(file.codec, c.codec);
        EXPECT_EQ(QSize(file.width, file.height), c.size) << c.codec;
        EXPECT_EQ(file.frames.size(), 3u) << c.codec;
    }
}

TEST_F(VideoEncodingTest, QuickTimeRleKeepsEveryFrameExactTopRowFirst)
{
    VideoEncoding encoder(path("exact.mov"), VideoEncoding::CodecQTRLE, 40, 30, 1.0, 1000000);
    ASSERT_EQ(encoder.m_nReadyFlag, 0);
    // A group size of 0 asks for intra frames only, so no frame depends on another.
    EXPECT_EQ(encoder.m_pCodecContext->gop_size, 0);
    // One buffer reused for every frame, as the recording does.
    std::vector<unsigned char> buffer;
    for (int i = 0; i < 3; ++i)
    {
        // The assignment replaces the storage of the previous frame, so the encoder may not rely
        // on the pointer after addFrame() returns.
        buffer = picture(40, 30, i);
        ASSERT_TRUE(encoder.addFrame(buffer.data()));
    }
    ASSERT_TRUE(encoder.finish());
    const SDecoded file = decode(m_Dir.filePath("exact.mov"));
    ASSERT_EQ(file.frames.size(), 3u);
    for (int i = 0; i < 3; ++i)
    {
        const std::vector<unsigned char> expected = picture(40, 30, i);
        // The codec is lossless, so the decoded bytes can be compared directly with a freshly
        // built picture.
        EXPECT_EQ(file.frames[size_t(i)], QByteArray(reinterpret_cast<const char*>(expected.data()),
                                                     int(expected.size())))
            << i;
    }
}

TEST_F(VideoEncodingTest, AnUnknownExtensionUsesTheCodecsContainer)
{
    VideoEncoding encoder(path("clip.xyz"), VideoEncoding::CodecMPEG4, 32, 32, 1.0, 100000);
    ASSERT_EQ(encoder.m_nReadyFlag, 0);
    // No muxer matches ".xyz", so the "mp4" from the codec's table entry decides the container
    // while the file keeps its name.
    EXPECT_STREQ(encoder.m_pFormatContext->oformat->name, "mp4");
    EXPECT_TRUE(record(encoder, 2));
    const SDecoded file = decode(m_Dir.filePath("clip.xyz"));
    // The demuxer reports a list of names for this family of containers, so the test looks for one
    // of them inside the text.
    EXPECT_TRUE(file.container.contains("mp4"));
    EXPECT_EQ(file.frames.size(), 2u);

    // No muxer is named "wmv": nothing to write with.
    VideoEncoding wmv(path("clip2.xyz"), VideoEncoding::CodecWMV2, 32, 32, 1.0, 100000);
    // The table gives "wmv" for this codec, but the muxer for such files is called "asf", so the
    // fallback finds nothing.
    EXPECT_EQ(wmv.m_nReadyFlag, 1);
    EXPECT_EQ(wmv.m_pCodecContext, nullptr);
    EXPECT_FALSE(QFile::exists(m_Dir.filePath("clip2.xyz")));
}

TEST_F(VideoEncodingTest, FailuresLeaveNoFileAndRefuseFrames)
{
    // A folder that does not exist: the codec is set up, the file is not open.
    const QByteArray missing = path("no/such/folder/m.mp4");
    VideoEncoding unopened(missing, VideoEncoding::CodecMPEG4, 32, 32, 1.0, 100000);
    // Ready only means that the codec is set up. Whether the file is open shows in the results of
    // addFrame() and finish().
    EXPECT_EQ(unopened.m_nReadyFlag, 0);
    EXPECT_FALSE(unopened.addFrame(picture(32, 32, 0).data()));
    EXPECT_FALSE(unopened.finish());

    // A codec that cannot be opened (no size) is not ready and opens no file.
    VideoEncoding empty(path("empty.mp4"), VideoEncoding::CodecMPEG4, 0, 0, 1.0, 100000);
    EXPECT_EQ(empty.m_nReadyFlag, 1);
    EXPECT_EQ(empty.m_pCodecContext, nullptr);
    EXPECT_FALSE(QFile::exists(m_Dir.filePath("empty.mp4")));
    // Both calls have to return false without touching the null codec context.
    EXPECT_FALSE(empty.addFrame(picture(32, 32, 0).data()));
    EXPECT_FALSE(empty.finish());

    // No such format.
    VideoEncoding unknown(path("u.mp4"), 7, 32, 32, 1.0, 100000);
    // Index 7 lies beyond the five table entries.
    EXPECT_EQ(unknown.m_nReadyFlag, 1);

    // A missing buffer stops the recording; the encoder is left as it was.
    VideoEncoding encoder(path("null.mp4"), VideoEncoding::CodecMPEG4, 32, 32, 1.0, 100000);
    ASSERT_EQ(encoder.m_nReadyFlag, 0);
    EXPECT_FALSE(encoder.addFrame(nullptr));
    // The refused call uses up no frame number, so the next picture is the first and the file ends
    // up with exactly one.
    EXPECT_EQ(encoder.m_nFrameCounter, 0);
    EXPECT_TRUE(encoder.addFrame(picture(32, 32, 0).data()));
    EXPECT_TRUE(encoder.finish());
    EXPECT_EQ(decode(m_Dir.filePath("null.mp4")).frames.size(), 1u);
}

TEST_F(VideoEncodingTest, AnEncoderDroppedWithoutFinishClosesItsFile)
{
    // A name outside Latin-1 reaches the file system as its own bytes.
    const QString name = m_Dir.filePath(QString::fromUtf8("Ström-Дрейф.mp4"));
    {
        // The inner scope makes the destructor run without finish() before the file is inspected.
        VideoEncoding encoder(QFile::encodeName(name).constData(), VideoEncoding::CodecMPEG4, 32, 32, 1.0, 100000);
        ASSERT_EQ(encoder.m_nReadyFlag, 0);
        EXPECT_TRUE(encoder.addFrame(picture(32, 32, 0).data()));
    }
    // Qt finds the file under this name only if the encoder passed the encoded bytes on unchanged.
    QFile file(name);
    ASSERT_TRUE(file.exists());
    // The header reached the file; the leak checker of the sanitizer build sees
    // a format context or an output file left open.
    EXPECT_GT(file.size(), 0);
}
