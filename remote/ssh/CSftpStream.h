#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>

struct sftp_session_struct;
struct sftp_file_struct;
class QIODevice;

// SFTP requests written straight on a session's SFTP channel, for what libssh
// 0.10 only sends one at a time: a file's writes go with many of them in
// flight, so a link's latency does not cap the transfer, and a rename that
// replaces its target goes as the posix-rename extension. Used on the
// session's thread between libssh's own SFTP calls, with every reply read
// before it returns, so libssh never meets one of them.
class CSftpStream
{
public:
    // How a request ended: an SFTP status code (SSH_FX_OK for success) with the server's text;
    // transport when no status came (a broken channel, a stop).
    struct SStatus
    {
        int code = 0;
        QString message;
        bool transport = false;
        // The request went, and no answer came: the server may have carried it out.
        bool unanswered = false;
        bool ok() const { return code == 0 && !transport; }
    };

    // The stop flag is read while a reply is waited for. A reply is waited for as long as the link
    // lives: the session's keep-alives tell a slow server from a dead one.
    CSftpStream(sftp_session_struct* sftp, const std::atomic<bool>& stop);

    // Writes what the input gives, from its start to its end, to the open remote file from offset
    // 0. Progress hears the bytes the server has acknowledged. Only one chunk is held in memory.
    // A stop sends no more and returns once the requests sent are answered, so the channel can
    // still carry the removal of the partial file.
    SStatus write(QIODevice& input, sftp_file_struct* file, const std::function<void(std::uint64_t)>& progress);
    // Renames a remote path over an existing one in one step ("posix-rename@openssh.com").
    SStatus replacingRename(const QByteArray& from, const QByteArray& to);

    // Bytes of file data per write request.
    static constexpr int ChunkSize = 32768;
    // Write requests sent and not yet answered, at most.
    static constexpr int MaxInFlight = 64;

private:
    std::uint32_t nextId();
    bool send(std::uint8_t type, std::uint32_t id, const QByteArray& body, SStatus* failure);
    // Reads one reply of type status: its request id and the status. A stop is heeded only before
    // a reply begins, and only when stoppable: a reply half read would leave the channel unreadable.
    bool receiveStatus(std::uint32_t* id, SStatus* status, bool stoppable = true);
    bool readExactly(char* data, int count, SStatus* failure, bool stoppable);

    sftp_session_struct* m_pSftp;
    const std::atomic<bool>& m_bStop;
};
