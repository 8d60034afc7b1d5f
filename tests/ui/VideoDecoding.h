#pragma once

// Reads a video file back through libavformat and libavcodec: its container,
// codec, size, rate and every decoded picture's rows.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <QByteArray>
#include <QFile>
#include <QString>

#include <vector>

// What a video file holds, as decoded.
struct SDecoded
{
    bool opened = false;
    QString container;
    int streams = 0;
    QString codec;
    int width = 0;
    int height = 0;
    AVRational rate{0, 1};
    // Each decoded picture's rows, packed (width × bytes per pixel of its format).
    std::vector<QByteArray> frames;
};

// Reads the file's single video stream and decodes every frame.
inline SDecoded decode(const QString& path)
{
    SDecoded result;
    AVFormatContext* input = nullptr;
    if (avformat_open_input(&input, QFile::encodeName(path).constData(), nullptr, nullptr) < 0)
        return result;
    result.opened = true;
    result.container = input->iformat->name;
    if (avformat_find_stream_info(input, nullptr) < 0) {
        avformat_close_input(&input);
        return result;
    }
    result.streams = int(input->nb_streams);
    const AVStream* stream = input->nb_streams > 0 ? input->streams[0] : nullptr;
    const AVCodec* codec = stream ? avcodec_find_decoder(stream->codecpar->codec_id) : nullptr;
    AVCodecContext* decoder = codec ? avcodec_alloc_context3(codec) : nullptr;
    if (!decoder || avcodec_parameters_to_context(decoder, stream->codecpar) < 0 ||
        avcodec_open2(decoder, codec, nullptr) < 0) {
        avcodec_free_context(&decoder);
        avformat_close_input(&input);
        return result;
    }
    result.codec = codec->name;
    result.width = stream->codecpar->width;
    result.height = stream->codecpar->height;
    result.rate = stream->avg_frame_rate;
    AVPacket* packet = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    auto receive = [&] {
        while (avcodec_receive_frame(decoder, frame) == 0) {
            // Bytes per pixel of the packed rows: 3 for RGB24, the luma plane's 1 otherwise.
            const int bytes = frame->format == AV_PIX_FMT_RGB24 ? 3 : 1;
            QByteArray rows;
            for (int y = 0; y < frame->height; ++y)
                rows.append(reinterpret_cast<const char*>(frame->data[0] + y * frame->linesize[0]),
                            frame->width * bytes);
            result.frames.push_back(rows);
        }
    };
    while (av_read_frame(input, packet) >= 0) {
        if (packet->stream_index == 0 && avcodec_send_packet(decoder, packet) >= 0)
            receive();
        av_packet_unref(packet);
    }
    avcodec_send_packet(decoder, nullptr);
    receive();
    av_frame_free(&frame);
    av_packet_free(&packet);
    avcodec_free_context(&decoder);
    avformat_close_input(&input);
    return result;
}
