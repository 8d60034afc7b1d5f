/*
 * Builds SFTP packets by hand on the channel of a libssh session and reads the status replies
 * back. A file write fills a window of requests, then takes one reply at a time, matches it by id
 * and tops the window up; a rename sends one request and waits for its answer. Both go through
 * send and receiveStatus, and both draw their ids from the session's counter.
 */
#include "remote/ssh/CSftpStream.h"

#include <libssh/libssh.h>
#include <libssh/sftp.h>

#include <QIODevice>
#include <QtEndian>

#include <map>

namespace
{
// Milliseconds one read of the channel waits before the stop flag is read again.
constexpr int ReadSlice = 100;
// The longest reply taken: a status carries a short text.
constexpr quint32 MaxReplyLength = 65536;

void appendUint32(QByteArray* bytes, quint32 value)
{
    char data[4];
    qToBigEndian(value, data);
    bytes->append(data, 4);
}

void appendUint64(QByteArray* bytes, quint64 value)
{
    char data[8];
    qToBigEndian(value, data);
    bytes->append(data, 8);
}

void appendString(QByteArray* bytes, const char* data, int count)
{
    appendUint32(bytes, quint32(count));
    bytes->append(data, count);
}

quint32 readUint32(const QByteArray& bytes, int at)
{
    return qFromBigEndian<quint32>(bytes.constData() + at);
}
}

CSftpStream::CSftpStream(sftp_session_struct* sftp, const std::atomic<bool>& stop) : m_pSftp(sftp), m_bStop(stop)
{
}

std::uint32_t CSftpStream::nextId()
{
    // The session's own counter, so libssh's later requests never take one of these ids.
    return ++m_pSftp->id_counter;
}

bool CSftpStream::send(std::uint8_t type, std::uint32_t id, const QByteArray& body, SStatus* failure)
{
    QByteArray packet;
    packet.reserve(9 + body.size());
    // The length field counts the type byte, the 4-byte id and the body, but not itself: a 12-byte
    // body gives 17 in a packet of 21 bytes.
    appendUint32(&packet, quint32(5 + body.size()));
    packet.append(char(type));
    appendUint32(&packet, id);
    packet.append(body);
    if (ssh_channel_write(m_pSftp->channel, packet.constData(), uint32_t(packet.size())) == packet.size())
        return true;
    *failure = {SSH_FX_FAILURE, QStringLiteral("The request could not be sent"), true};
    return false;
}

bool CSftpStream::readExactly(char* data, int count, SStatus* failure, bool stoppable)
{
    int done = 0;
    while (done < count) {
        if (m_bStop && stoppable && done == 0) {
            *failure = {SSH_FX_FAILURE, QStringLiteral("Cancelled"), true};
            return false;
        }
        const int read = ssh_channel_read_timeout(m_pSftp->channel, data + done, uint32_t(count - done), 0, ReadSlice);
        // A read of 0 without end of file only means the slice ran out, so the loop tries again.
        if (read == SSH_ERROR || (read == 0 && ssh_channel_is_eof(m_pSftp->channel))) {
            *failure = {SSH_FX_CONNECTION_LOST, QStringLiteral("The SFTP channel was closed"), true};
            return false;
        }
        if (read > 0)
            done += read;
    }
    return true;
}

// True means a status arrived, not that it reports success: a refusal by the server also returns
// true, and callers check ok() for it.
bool CSftpStream::receiveStatus(std::uint32_t* id, SStatus* status, bool stoppable)
{
    char head[4];
    if (!readExactly(head, 4, status, stoppable))
        return false;
    const quint32 length = qFromBigEndian<quint32>(head);
    // The shortest status taken has 13 bytes: type 1, id 4, code 4 and text length 4. Checking
    // first also bounds the buffer allocated below.
    if (length < 13 || length > MaxReplyLength) {
        *status = {SSH_FX_BAD_MESSAGE, QStringLiteral("The server sent a malformed reply"), true};
        return false;
    }
    QByteArray reply(int(length), '\0');
    if (!readExactly(reply.data(), int(length), status, false))
        return false;
    if (quint8(reply.at(0)) != SSH_FXP_STATUS) {
        *status = {SSH_FX_BAD_MESSAGE, QStringLiteral("The server sent an unexpected reply"), true};
        return false;
    }
    *id = readUint32(reply, 1);
    status->code = int(readUint32(reply, 5));
    status->transport = false;
    status->message.clear();
    if (reply.size() >= 13) {
        const quint32 textLength = readUint32(reply, 9);
        // The text length is the server's word, so it is held against the bytes really received; a
        // text that claims more is dropped and the code still stands.
        if (textLength <= quint32(reply.size() - 13))
            status->message = QString::fromUtf8(reply.constData() + 13, int(textLength));
    }
    return true;
}

CSftpStream::SStatus CSftpStream::write(QIODevice& input, sftp_file_struct* file,
                                        const std::function<void(std::uint64_t)>& progress)
{
    const QByteArray handle(static_cast<const char*>(ssh_string_data(file->handle)), int(ssh_string_len(file->handle)));
    // Each unanswered request with the bytes it carries.
    std::map<std::uint32_t, int> inFlight;
    QByteArray chunk(ChunkSize, '\0');
    QByteArray body;
    body.reserve(4 + handle.size() + 8 + 4 + ChunkSize);
    quint64 offset = 0;
    quint64 acknowledged = 0;
    bool atEnd = false;
    SStatus result;
    while (result.ok()) {
        if (m_bStop) {
            // Here transport stays false, unlike for a stop seen in readExactly: the channel is in
            // step again once the drain below is done.
            result = {SSH_FX_FAILURE, QStringLiteral("Cancelled"), false};
            break;
        }
        while (!atEnd && int(inFlight.size()) < MaxInFlight) {
            const qint64 count = input.read(chunk.data(), ChunkSize);
            if (count < 0) {
                result = {SSH_FX_FAILURE, input.errorString(), false};
                break;
            }
            if (count == 0) {
                atEnd = true;
                break;
            }
            body.clear();
            appendString(&body, handle.constData(), handle.size());
            appendUint64(&body, offset);
            appendString(&body, chunk.constData(), int(count));
            const std::uint32_t id = nextId();
            if (!send(SSH_FXP_WRITE, id, body, &result))
                return result;
            inFlight[id] = int(count);
            // Moves by the bytes read, so a short read leaves no gap. With full chunks, 70000
            // bytes go to offsets 0, 32768 and 65536, the last with 4464 bytes.
            offset += quint64(count);
        }
        if (inFlight.empty())
            break;
        std::uint32_t id = 0;
        SStatus status;
        if (!receiveStatus(&id, &status)) {
            // No byte of a reply was taken yet, so the loop can go round: the check at its top
            // makes the stop the result, and the drain follows.
            if (m_bStop && !status.ok() && status.message == QLatin1String("Cancelled"))
                continue;
            return status;
        }
        // Replies may come in another order than the requests, so the id finds the byte count;
        // acknowledged is a sum, not a position in the file.
        const auto found = inFlight.find(id);
        if (found == inFlight.end())
            return {SSH_FX_BAD_MESSAGE, QStringLiteral("The server answered a request never sent"), true};
        acknowledged += quint64(found->second);
        inFlight.erase(found);
        if (!status.ok())
            result = status;
        else if (progress)
            progress(acknowledged);
    }
    // After a refusal or a stop the requests still out are answered before libssh reads the channel again.
    while (!inFlight.empty()) {
        std::uint32_t id = 0;
        SStatus status;
        // Not stoppable, because a set stop flag may be what led here and would end the drain at
        // once. These statuses are dropped: result keeps the failure already found.
        if (!receiveStatus(&id, &status, false))
            return status;
        inFlight.erase(id);
    }
    return result;
}

CSftpStream::SStatus CSftpStream::replacingRename(const QByteArray& from, const QByteArray& to)
{
    static const QByteArray name("posix-rename@openssh.com");
    QByteArray body;
    appendString(&body, name.constData(), name.size());
    appendString(&body, from.constData(), from.size());
    appendString(&body, to.constData(), to.size());
    const std::uint32_t id = nextId();
    SStatus status;
    if (!send(SSH_FXP_EXTENDED, id, body, &status))
        return status;
    std::uint32_t answered = 0;
    // A stop is ignored here, since giving up would leave it unknown whether the rename took
    // place.
    if (!receiveStatus(&answered, &status, false)) {
        status.unanswered = true;
        return status;
    }
    if (answered != id)
        return {SSH_FX_BAD_MESSAGE, QStringLiteral("The server answered a request never sent"), true};
    return status;
}
