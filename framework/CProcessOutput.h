#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTextCodec>

#include <memory>

// The collected output of one solver process: the raw bytes as they came, and
// the text split into lines. Each channel (standard output, standard error)
// keeps the unfinished tail of its last chunk and its own UTF-8 decoding
// state, so a line or a character split across chunks comes out whole;
// complete lines of both channels land in one list in arrival order.
class CProcessOutput
{
public:
    enum Channel_e
    {
        StandardOutput = 0,
        StandardError = 1
    };

    CProcessOutput();

    // Adds one chunk of a channel; gives the number of lines it completed.
    int appendChunk(Channel_e channel, const QByteArray& chunk);
    // Adds one line of text (not to the raw bytes).
    void appendLine(const QString& line);
    // Turns the unfinished tails into lines (the process has ended); gives the number added.
    int flush();
    // Drops lines, raw bytes, tails and decoding state.
    void clear();

    // The collected lines, in arrival order.
    const QStringList& lines() const { return m_Lines; }
    // The raw bytes of both channels, unsplit.
    const QByteArray& bytes() const { return m_Bytes; }
    // Number of lines added since the last clear.
    qint64 lineCount() const { return m_nLineCount; }

private:
    struct SChannel
    {
        QString tail;
        std::unique_ptr<QTextCodec::ConverterState> state;
    };
    // Appends a finished line, without its carriage return.
    void addLine(QString line);
    // Flushes one channel's tail; gives 1 when it made a line.
    int flushChannel(SChannel& channel);

    QStringList m_Lines;
    QByteArray m_Bytes;
    qint64 m_nLineCount = 0;
    SChannel m_Channels[2];
};
