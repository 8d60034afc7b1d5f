#pragma once

struct AVCodec;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwsContext;

// Writes equally sized RGB24 frames into one video file (H.264, MPEG-4,
// WMV2, MS-MPEG4 or QuickTime RLE) through FFmpeg. The caller constructs it
// with the settings, records only while m_nReadyFlag is 0, sizes its frame
// buffer from m_pCodecContext's width and height, calls addFrame for each
// frame (stopping at the first false) and finish once at the end.
// Diagnostics go to standard output and standard error.
//
// The path is opened as the bytes given: callers pass QFile::encodeName of a
// file name, so that names outside Latin-1 reach the file system unchanged.
class VideoEncoding
{
public:
    // Rows of the codec table; the movie dialog's filter position.
    enum Encoder_Codec_Format
    {
        CodecH264 = 0,
        CodecMPEG4 = 1,
        CodecWMV2 = 2,
        CodecMSMPEG4 = 3,
        CodecQTRLE = 4
    };
    static constexpr int CodecCount = 5;

    // Only the codec tables; opens nothing.
    VideoEncoding();
    // Opens the encoder and the output file: path, Encoder_Codec_Format 0 to 4,
    // frame size in pixels, playback speed (times 24 frames per second) and
    // bit rate in bit/s. m_nReadyFlag tells whether it can record.
    VideoEncoding(const char* path, int format, int width, int height, double speed, int bitRate);
    // Releases everything, closing the file if finish was not called.
    ~VideoEncoding();
    VideoEncoding(const VideoEncoding&) = delete;
    VideoEncoding& operator=(const VideoEncoding&) = delete;

    // Fills the codec-name, codec-id and extension tables.
    void initStrings();
    // Finds, configures and opens the encoder of the format; 0 when set up, 1 otherwise.
    int setCodec(Encoder_Codec_Format format);
    // Encodes one frame of height rows of width × 3 bytes (R, G, B), top row
    // first, rows without gaps; false when recording must stop.
    bool addFrame(const unsigned char* rgb);
    // Converts an RGB24 frame into a YUV420P frame with the cached scaler; 0 on success, 1 without a scaler.
    int VErgb2yuv(const AVFrame* src, AVFrame* dst);
    // Drains the encoder, writes the trailer and closes the file; false when
    // no file was open or the file could not be completed.
    bool finish();
    // Releases the codec context, both frames and the scaler.
    void close_stream();

    // Frame size in pixels (even for the 4:2:0 formats 0 to 3).
    int m_nFrameWidth = 0;
    int m_nFrameHeight = 0;
    // Frames sent; the n-th frame has time stamp n.
    int m_nFrameCounter = 0;
    double m_dPlaybackSpeed = 0.0;
    int m_nBitRate = 0;
    // The opened encoder; its width and height size the caller's buffer.
    AVCodecContext* m_pCodecContext = nullptr;
    AVFormatContext* m_pFormatContext = nullptr;
    // The single video stream, owned by the format context.
    AVStream* m_pStream = nullptr;
    AVFrame* m_pRGBFrame = nullptr;
    AVFrame* m_pYUVFrame = nullptr;
    // The frame sent to the encoder (not owned): RGB for format 4, YUV otherwise.
    AVFrame* m_pCurrentFrame = nullptr;
    const AVCodec* m_pCodec = nullptr;
    SwsContext* m_pScaler = nullptr;
    AVPacket* m_pPacket = nullptr;
    // 0 once the encoder is set up and the file open; 1 when it cannot record.
    int m_nReadyFlag = 1;
    Encoder_Codec_Format m_nFormat = CodecH264;
    // The codec table: display name, libavcodec codec id and container extension.
    char m_CodecNames[CodecCount][16] = {};
    int m_CodecIds[CodecCount] = {};
    char m_Extensions[CodecCount][8] = {};

private:
    // Creates the container, the stream, the file and the frames; false
    // (everything released, no file left open) when any step fails.
    bool openOutput(const char* path);
    // Receives every packet the encoder has ready and writes it; false when a write fails.
    bool writePackets(const char* label);
    // Gives the packet its duration and moves its times into the stream's time base.
    void writeTimes();
    // Closes the file when it is open.
    void closeFile();
    // Releases everything this object holds.
    void releaseAll();
};
