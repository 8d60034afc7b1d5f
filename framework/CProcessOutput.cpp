#include "framework/CProcessOutput.h"

namespace
{
// Solver output is read as UTF-8 whatever the locale.
QTextCodec* utf8()
{
    static QTextCodec* codec = QTextCodec::codecForName("UTF-8");
    return codec;
}
}

CProcessOutput::CProcessOutput()
{
    clear();
}

void CProcessOutput::addLine(QString line)
{
    if (line.endsWith(QLatin1Char('\r')))
        line.chop(1);
    m_Lines.append(line);
    ++m_nLineCount;
}

int CProcessOutput::appendChunk(Channel_e channel, const QByteArray& chunk)
{
    m_Bytes.append(chunk);
    SChannel& c = m_Channels[channel == StandardError ? 1 : 0];
    // The tail holds no line feed: only the new text needs scanning, however long a line grows.
    const int scanned = c.tail.size();
    c.tail += utf8()->toUnicode(chunk.constData(), chunk.size(), c.state.get());
    int added = 0;
    int start = 0;
    for (int end = c.tail.indexOf(QLatin1Char('\n'), scanned); end >= 0;
         end = c.tail.indexOf(QLatin1Char('\n'), start)) {
        addLine(c.tail.mid(start, end - start));
        ++added;
        start = end + 1;
    }
    c.tail.remove(0, start);
    return added;
}

void CProcessOutput::appendLine(const QString& line)
{
    m_Lines.append(line);
    ++m_nLineCount;
}

int CProcessOutput::flushChannel(SChannel& channel)
{
    // Bytes of a character that never finished stand for one replacement character.
    if (channel.state->remainingChars > 0)
        channel.tail += QChar(QChar::ReplacementCharacter);
    channel.state.reset(new QTextCodec::ConverterState);
    if (channel.tail.isEmpty())
        return 0;
    addLine(channel.tail);
    channel.tail.clear();
    return 1;
}

int CProcessOutput::flush()
{
    return flushChannel(m_Channels[0]) + flushChannel(m_Channels[1]);
}

void CProcessOutput::clear()
{
    m_Lines.clear();
    m_Bytes.clear();
    m_nLineCount = 0;
    for (SChannel& channel : m_Channels) {
        channel.tail.clear();
        channel.state.reset(new QTextCodec::ConverterState);
    }
}
