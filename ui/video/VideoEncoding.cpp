/*
 * Encodes RGB pictures into a video file with FFmpeg. The constructor with a path opens the
 * encoder, then the container file with its header, then allocates the packet; addFrame converts
 * or copies one picture, sends it to the encoder and writes the packets that come out. finish must
 * come after the last frame: it drains the encoder, writes the trailer and closes the file. All
 * steps share the codec context, the format context and one reused packet, and missing ones make
 * addFrame and finish refuse. FFmpeg's log is routed through Qt's message output.
 */
#include "ui/video/VideoEncoding.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <QByteArray>
#include <QString>
#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <limits>

namespace
{
// Frames per second at a playback speed: 24 × speed truncated, at least 1.
int framesPerSecond(double speed)
{
    // Speed 1.5 gives 36 and 0.5 gives 12; 0.02 gives 0.48, truncated to 0 and raised to 1. The
    // negated comparison also sends NaN to 1.
    const double fps = std::trunc(speed * 24.0);
    if (!(fps >= 1.0))
        return 1;
    // The limit is tested before the cast because converting a double too large for int is
    // undefined.
    return fps >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(fps);
}

// One line of text formatted printf-style, without its closing line feed.
QString formatLine(const char* format, va_list arguments)
{
    QString line = QString::vasprintf(format, arguments);
    if (line.endsWith(QLatin1Char('\n')))
        line.chop(1);
    return line;
}

// A step of the encoding: the toolkit's debug output, which the program's handler
// sends to the debug log.
Q_ATTRIBUTE_FORMAT_PRINTF(1, 2) void trace(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const QString line = formatLine(format, arguments);
    va_end(arguments);
    qDebug().noquote() << line;
}

// A failure: the toolkit's warning output (standard error).
Q_ATTRIBUTE_FORMAT_PRINTF(1, 2) void fail(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const QString line = formatLine(format, arguments);
    va_end(arguments);
    qWarning().noquote() << line;
}

// FFmpeg's own log (the output description, encoder notes) takes the same way: warnings
// and errors as warnings, the rest as debug output. Lines come in pieces, per thread.
void forwardLibraryLog(void* context, int level, const char* format, va_list arguments)
{
    // FFmpeg leaves the level filter to the callback, so a replacement has to apply it itself.
    if (level > av_log_get_level())
        return;
    // These three carry an unfinished line from call to call. Being per thread, they keep lines
    // from encoder threads from mixing, and printPrefix tells av_log_format_line2 whether the next
    // piece starts a line and needs its prefix.
    thread_local QByteArray pending;
    thread_local int printPrefix = 1;
    thread_local int pendingLevel = AV_LOG_TRACE;
    char piece[1024];
    av_log_format_line2(context, level, format, arguments, piece, int(sizeof(piece)), &printPrefix);
    pending += piece;
    // Lower numbers are more severe in FFmpeg, so a line built from several pieces takes the level
    // of its worst one.
    pendingLevel = std::min(pendingLevel, level);
    int end = 0;
    // One piece may close several lines or none; text after the last line feed waits in pending
    // for the next call.
    while ((end = pending.indexOf('\n')) >= 0)
    {
        const QString line = QString::fromUtf8(pending.constData(), end);
        pending.remove(0, end + 1);
        if (pendingLevel <= AV_LOG_WARNING)
            qWarning().noquote() << line;
        else
            qDebug().noquote() << line;
        pendingLevel = AV_LOG_TRACE;
    }
}

// Sends FFmpeg's log through the toolkit's output, once for the process.
void routeLibraryLog()
{
    // A local static is initialised once even when several threads arrive together, so each
    // constructor can call this freely.
    static const bool routed = [] {
        av_log_set_callback(forwardLibraryLog);
        return true;
    }();
    Q_UNUSED(routed);
}
} // namespace

VideoEncoding::VideoEncoding()
{
    routeLibraryLog();
    initStrings();
}

VideoEncoding::VideoEncoding(const char* path, int format, int width, int height, double speed, int bitRate)
{
    if (!path)
        path = "";
    // 1 means not ready. Only setCodec sets it to 0, once the encoder is open, so an early return
    // below leaves the object not ready.
    m_nReadyFlag = 1;
    m_nFrameCounter = 0;
    m_nFrameWidth = width;
    m_nFrameHeight = height;
    // The 4:2:0 encoders take only even sizes; round toward zero.
    if (format >= CodecH264 && format <= CodecMSMPEG4)
    {
        // A 641 by 481 picture is encoded as 640 by 480, while QTRLE keeps odd sizes.
        m_nFrameWidth -= m_nFrameWidth % 2;
        m_nFrameHeight -= m_nFrameHeight % 2;
    }
    // Speed and bit rate, like the frame size, must be stored before setCodec, which copies them
    // into the codec context.
    m_dPlaybackSpeed = speed;
    m_nBitRate = bitRate;
    routeLibraryLog();
    initStrings();

    if (format < 0 || format >= CodecCount)
    {
        fail("Failed to find encoder\n");
        return;
    }
    // The encoder comes before the file because openOutput copies the opened codec's parameters
    // into the stream and takes the frame format from it.
    if (setCodec(Encoder_Codec_Format(format)) != 0)
        return;
    if (!openOutput(path))
        return;
    m_pPacket = av_packet_alloc();
    if (!m_pPacket)
    {
        fail("Failed to allocate the packet\n");
        releaseAll();
        // setCodec had already reported ready, so the flag has to be taken back.
        m_nReadyFlag = 1;
    }
}

VideoEncoding::~VideoEncoding()
{
    // Only releases: a recording dropped without finish gets no trailer.
    releaseAll();
}

void VideoEncoding::initStrings()
{
    // The three tables are indexed by Encoder_Codec_Format, so a new format needs its entry at the
    // same position in each, in the order of the enum.
    static const char* const names[CodecCount] = {"h264", "mpeg4", "wmv2", "msmpeg4", "qtrle"};
    static const int ids[CodecCount] = {AV_CODEC_ID_H264, AV_CODEC_ID_MPEG4, AV_CODEC_ID_WMV2,
                                        AV_CODEC_ID_MSMPEG4V3, AV_CODEC_ID_QTRLE};
    static const char* const extensions[CodecCount] = {"mp4", "mp4", "wmv", "wmv", "mov"};
    for (int i = 0; i < CodecCount; ++i)
    {
        std::snprintf(m_CodecNames[i], sizeof(m_CodecNames[i]), "%s", names[i]);
        m_CodecIds[i] = ids[i];
        std::snprintf(m_Extensions[i], sizeof(m_Extensions[i]), "%s", extensions[i]);
    }
}

int VideoEncoding::setCodec(Encoder_Codec_Format format)
{
    m_nReadyFlag = 1;
    if (int(format) < 0 || int(format) >= CodecCount)
    {
        fail("Failed to find encoder\n");
        return 1;
    }
    m_nFormat = format;
    // Releases the context of an earlier call; null is accepted too.
    avcodec_free_context(&m_pCodecContext);
    m_pCodec = avcodec_find_encoder(AVCodecID(m_CodecIds[format]));
    if (!m_pCodec)
    {
        fail("Failed to find encoder\n");
        return 1;
    }
    m_pCodecContext = avcodec_alloc_context3(m_pCodec);
    if (!m_pCodecContext)
    {
        fail("Failed to allocate the codec context\n");
        return 1;
    }
    const int fps = framesPerSecond(m_dPlaybackSpeed);
    m_pCodecContext->width = m_nFrameWidth;
    m_pCodecContext->height = m_nFrameHeight;
    m_pCodecContext->bit_rate = m_nBitRate;
    // One tick is one frame, so the frame counter can serve directly as the timestamp. At speed 1
    // the tick is 1/24 second.
    m_pCodecContext->time_base = AVRational{1, fps};
    m_pCodecContext->framerate = AVRational{fps, 1};
    // This line and the next read defaults that avcodec_alloc_context3 put into the context, so
    // they belong after the allocation and before the opening.
    m_pCodecContext->max_b_frames = m_pCodecContext->has_b_frames ? 4 : 0;
    m_pCodecContext->gop_size = format == CodecQTRLE ? 0 : 10 * m_pCodecContext->keyint_min;
    // addFrame picks its path by this format: YUV420P means conversion, RGB24 a plain copy.
    m_pCodecContext->pix_fmt = format == CodecQTRLE ? AV_PIX_FMT_RGB24 : AV_PIX_FMT_YUV420P;
    // The tuning stops x264 from holding frames back for lookahead. It has to be set before
    // opening; the result is not checked, so an H.264 encoder without this option goes on without
    // it.
    if (m_pCodec->id == AV_CODEC_ID_H264)
        av_opt_set(m_pCodecContext->priv_data, "tune", "zerolatency", 0);
    // An encoder that cannot be opened would encode nothing: not ready.
    if (avcodec_open2(m_pCodecContext, nullptr, nullptr) < 0)
    {
        fail("Failed to open codec\n");
        avcodec_free_context(&m_pCodecContext);
        return 1;
    }
    m_nReadyFlag = 0;
    return 0;
}

bool VideoEncoding::openOutput(const char* path)
{
    // The path's extension chooses the container before the codec has a say: H.264 with a name
    // ending in .mov gives a QuickTime file.
    const AVOutputFormat* output = av_guess_format(nullptr, path, nullptr);
    if (!output)
        output = av_guess_format(m_Extensions[m_nFormat], nullptr, nullptr);
    if (!output)
    {
        fail("Could not deduce output format from file extension (%s): using MPEG.\n", path);
        fflush(nullptr);
        releaseAll();
        m_nReadyFlag = 1;
        return false;
    }
    // An output format without a video codec takes no stream: not ready.
    if (output->video_codec == AV_CODEC_ID_NONE)
    {
        fail("Output format %s takes no video\n", output->name);
        releaseAll();
        m_nReadyFlag = 1;
        return false;
    }

    // The failures up to opening the file leave the codec set up but no file:
    // the first addFrame refuses.
    m_pFormatContext = avformat_alloc_context();
    if (!m_pFormatContext)
    {
        fail("Output format context error\n");
        return false;
    }
    m_pFormatContext->oformat = output;
    // The copy must come from FFmpeg's allocator because avformat_free_context frees url with it.
    m_pFormatContext->url = av_strdup(path);
    // Without a url no stream is made, so the one check below covers both failures.
    m_pStream = m_pFormatContext->url ? avformat_new_stream(m_pFormatContext, nullptr) : nullptr;
    if (!m_pStream)
    {
        fail("Could not alloc stream\n");
        avformat_free_context(m_pFormatContext);
        m_pFormatContext = nullptr;
        return false;
    }
    if (avcodec_parameters_from_context(m_pStream->codecpar, m_pCodecContext) < 0)
    {
        fail("Could not copy the stream parameters\n");
        // Freeing the context frees its stream too, hence both pointers are cleared.
        avformat_free_context(m_pFormatContext);
        m_pFormatContext = nullptr;
        m_pStream = nullptr;
        return false;
    }
    av_dump_format(m_pFormatContext, 0, path, 1);
    // Formats marked AVFMT_NOFILE do their own output and get no file opened here.
    if (!(output->flags & AVFMT_NOFILE) && avio_open(&m_pFormatContext->pb, path, AVIO_FLAG_WRITE) < 0)
    {
        fail("Could not open '%s'\n", path);
        avformat_free_context(m_pFormatContext);
        m_pFormatContext = nullptr;
        m_pStream = nullptr;
        return false;
    }

    // From here on a failure leaves nothing to record with: not ready.
    if (avformat_write_header(m_pFormatContext, nullptr) < 0)
    {
        fail("Could not write the header of '%s'\n", path);
        releaseAll();
        m_nReadyFlag = 1;
        return false;
    }
    m_pRGBFrame = av_frame_alloc();
    if (!m_pRGBFrame)
        fail("Failed to allocate RGB24 video frame\n");
    m_pYUVFrame = m_pRGBFrame ? av_frame_alloc() : nullptr;
    if (m_pRGBFrame && !m_pYUVFrame)
        fail("Failed to allocate YUV video frame\n");
    if (!m_pRGBFrame || !m_pYUVFrame)
    {
        releaseAll();
        m_nReadyFlag = 1;
        return false;
    }
    m_pRGBFrame->format = AV_PIX_FMT_RGB24;
    m_pYUVFrame->format = m_pCodecContext->pix_fmt;
    // av_frame_get_buffer works out its allocation from format, width and height, so all three are
    // set first.
    for (AVFrame* frame : {m_pRGBFrame, m_pYUVFrame})
    {
        frame->width = m_pCodecContext->width;
        frame->height = m_pCodecContext->height;
    }
    if (av_frame_get_buffer(m_pRGBFrame, 32) < 0)
        fail("Failed to allocate the RGB24 video frame data\n");
    if (av_frame_get_buffer(m_pYUVFrame, 32) < 0)
        fail("Failed to allocate the YUV video frame data\n");
    if (av_frame_make_writable(m_pRGBFrame) < 0)
        fail("Failed to make RGB24 frame writable\n");
    if (av_frame_make_writable(m_pYUVFrame) < 0)
        fail("Failed to make YUV frame writable\n");
    // Points at one of the two frames and owns nothing; a null here makes addFrame refuse.
    m_pCurrentFrame = m_nFormat == CodecQTRLE ? m_pRGBFrame : m_pYUVFrame;
    return true;
}

int VideoEncoding::VErgb2yuv(const AVFrame* src, AVFrame* dst)
{
    if (!src || !dst)
        return 1;
    // Made at the first frame and kept until close_stream, so all frames must share one size. They
    // do, as both frames take theirs from the codec context; only the pixel format changes.
    if (!m_pScaler)
        m_pScaler = sws_getContext(src->width, src->height, AV_PIX_FMT_RGB24, dst->width, dst->height,
                                   AV_PIX_FMT_YUV420P, SWS_BICUBIC, nullptr, nullptr, nullptr);
    if (!m_pScaler)
        return 1;
    sws_scale(m_pScaler, src->data, src->linesize, 0, src->height, dst->data, dst->linesize);
    return 0;
}

bool VideoEncoding::addFrame(const unsigned char* rgb)
{
    trace("mOutFile %p\n", static_cast<void*>(m_pFormatContext ? m_pFormatContext->pb : nullptr));
    // Covers a failed opening as well as a call after finish, which frees the codec context and
    // closes the file.
    if (!m_pFormatContext || !m_pFormatContext->pb || !m_pCodecContext || !m_pCurrentFrame || !m_pPacket)
    {
        fail("no output file\n");
        return false;
    }
    const int width = m_pCodecContext->width;
    const int height = m_pCodecContext->height;
    uint8_t* rows[4] = {};
    int lineSizes[4] = {};
    // Only sets pointers into the caller's memory. Alignment 1 means rows without padding, 3 bytes
    // a pixel: 1920 bytes for a width of 640. The size is the encoder's, so a caller who asked for
    // 641 must still deliver rows of 640 pixels.
    if (!rgb || av_image_fill_arrays(rows, lineSizes, rgb, AV_PIX_FMT_RGB24, width, height, 1) < 0)
    {
        fail("error filling RGB frame \n");
        return false;
    }
    if (m_pCodecContext->pix_fmt == AV_PIX_FMT_YUV420P)
    {
        // The RGB frame only points at the caller's rows; the encoder may still hold the last YUV frame.
        for (int i = 0; i < 4; ++i)
        {
            // The conversion below reads these rows before addFrame returns, so the caller may
            // reuse its memory afterwards.
            m_pRGBFrame->data[i] = rows[i];
            m_pRGBFrame->linesize[i] = lineSizes[i];
        }
        // Gives the frame a fresh buffer when the encoder still holds a reference; otherwise the
        // conversion would overwrite a picture still in use.
        if (av_frame_make_writable(m_pYUVFrame) < 0)
        {
            fail("Failed to make YUV frame writable\n");
            return false;
        }
        if (VErgb2yuv(m_pRGBFrame, m_pYUVFrame) != 0)
        {
            fail("Error converting RGB frame to YUV frame\n");
            return false;
        }
        m_pCurrentFrame = m_pYUVFrame;
    }
    else
    {
        // The frame goes to the encoder, which may keep it (as the picture to
        // compare the next one with): copy the caller's rows into its own buffer.
        if (av_frame_make_writable(m_pRGBFrame) < 0)
        {
            fail("Failed to make RGB24 frame writable\n");
            return false;
        }
        av_image_copy(m_pRGBFrame->data, m_pRGBFrame->linesize, const_cast<const uint8_t**>(rows), lineSizes,
                      AV_PIX_FMT_RGB24, width, height);
        m_pCurrentFrame = m_pRGBFrame;
    }
    // Counted before sending, so the first frame has timestamp 1 and a frame that fails to send
    // still uses up its number.
    ++m_nFrameCounter;
    // Measured in the codec's time base: at 24 frames per second, 48 stands for 2 seconds.
    // Encoders expect these to rise from frame to frame.
    m_pCurrentFrame->pts = m_nFrameCounter;
    trace("frame->pts %d (frame->pict_type %ld) stream index\n", m_nFrameCounter,
           long(m_pCurrentFrame->pict_type));

    int sent = avcodec_send_frame(m_pCodecContext, m_pCurrentFrame);
    if (sent == AVERROR(EAGAIN))
    {
        // Packets still queued: take them, then the frame is accepted.
        if (!writePackets("Write frame"))
            return false;
        sent = avcodec_send_frame(m_pCodecContext, m_pCurrentFrame);
    }
    if (sent < 0)
    {
        fail("Write frame %3d (size=%5d) failed, code: %d\n", m_nFrameCounter, 0, sent);
        return false;
    }
    // Takes out whatever is ready now, which may be nothing, so that packets do not pile up in the
    // encoder.
    if (!writePackets("Write frame"))
        return false;
    trace("------------------------------------\n");
    return true;
}

bool VideoEncoding::writePackets(const char* label)
{
    for (;;)
    {
        // Drops the packet's earlier content first, so one packet serves the whole recording.
        const int received = avcodec_receive_packet(m_pCodecContext, m_pPacket);
        // The normal end: the encoder wants another frame before it gives more. End of stream
        // counts as a failure here, since finish drains with a loop of its own.
        if (received == AVERROR(EAGAIN))
            return true;
        if (received < 0)
        {
            fail("%s %3d (size=%5d) failed, code: %d\n", label, m_nFrameCounter, 0, received);
            return false;
        }
        // The size is logged before the write, because av_interleaved_write_frame takes over the
        // data and leaves the packet blank.
        trace("%s %3d (size=%5d)\n", label, m_nFrameCounter, m_pPacket->size);
        writeTimes();
        m_pPacket->stream_index = m_pStream->index;
        if (av_interleaved_write_frame(m_pFormatContext, m_pPacket) < 0)
        {
            fail("Error while writing video frame\n");
            return false;
        }
    }
}

void VideoEncoding::writeTimes()
{
    // Every frame lasts one frame interval; without it the container cuts the last frame off.
    if (m_pPacket->duration <= 0)
        m_pPacket->duration = 1;
    // The muxer may change the stream's time base when it writes the header, so the codec's ticks
    // have to be converted. From 1/24 to 1/12288, a duration of 1 becomes 512. The default
    // duration above is in codec ticks and so must be set before this.
    av_packet_rescale_ts(m_pPacket, m_pCodecContext->time_base, m_pStream->time_base);
}

bool VideoEncoding::finish()
{
    if (!m_pFormatContext || !m_pFormatContext->pb || !m_pCodecContext || !m_pPacket)
    {
        fail("no output file\n");
        return false;
    }
    // A null frame starts the draining: the encoder hands out what it still holds and takes no
    // more frames.
    avcodec_send_frame(m_pCodecContext, nullptr);
    int received = 0;
    while ((received = avcodec_receive_packet(m_pCodecContext, m_pPacket)) == 0)
    {
        trace("Final write frame %3d (size=%5d)\n", m_nFrameCounter, m_pPacket->size);
        writeTimes();
        m_pPacket->stream_index = m_pStream->index;
        if (av_interleaved_write_frame(m_pFormatContext, m_pPacket) < 0)
        {
            fail("Error while writing video frame\n");
            return false;
        }
        ++m_nFrameCounter;
    }
    bool complete = false;
    // Only end of stream proves that the encoder is empty; any other code skips the trailer and
    // leaves complete false.
    if (received == AVERROR_EOF)
    {
        ++m_nFrameCounter;
        trace("Write frame complete\n");
        trace("Writing trailer\n");
        // Writes out packets still held for interleaving and completes the container, so the file
        // must still be open.
        complete = av_write_trailer(m_pFormatContext) == 0;
        if (!complete)
            fail("Error writing the trailer\n");
    }
    else
    {
        fail("Error encoding frame\n");
    }
    // The format context and packet stay until releaseAll, as the file is still to be closed
    // through the context.
    close_stream();
    // A file whose last bytes cannot be flushed is not complete either.
    if (avio_closep(&m_pFormatContext->pb) < 0)
        complete = false;
    return complete;
}

void VideoEncoding::close_stream()
{
    // The FFmpeg free calls here accept null and clear the pointer, so this can run again after
    // finish.
    avcodec_free_context(&m_pCodecContext);
    // The RGB frame may point at a caller's rows; freeing releases only its own buffer.
    av_frame_free(&m_pRGBFrame);
    av_frame_free(&m_pYUVFrame);
    m_pCurrentFrame = nullptr;
    // Unlike those calls, this one leaves the pointer set, so it is cleared by hand; a stale one
    // would be reused by VErgb2yuv.
    sws_freeContext(m_pScaler);
    m_pScaler = nullptr;
}

void VideoEncoding::closeFile()
{
    // After finish pb is already null, so the file is not closed twice.
    if (m_pFormatContext && m_pFormatContext->pb && !(m_pFormatContext->oformat->flags & AVFMT_NOFILE))
        avio_closep(&m_pFormatContext->pb);
}

void VideoEncoding::releaseAll()
{
    // The file is closed before the format context is freed, because pb is reached through it.
    // Each step copes with null, so the destructor can follow a constructor that already released
    // everything.
    close_stream();
    closeFile();
    avformat_free_context(m_pFormatContext);
    m_pFormatContext = nullptr;
    // The stream belonged to the format context and went with it, so it is only cleared.
    m_pStream = nullptr;
    av_packet_free(&m_pPacket);
}
