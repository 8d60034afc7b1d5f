// Uploading a grid file to an SSH server: the program's connection against
// OpenSSH's command-line client (sftp -b) on the same file, log-in included,
// to the private server the remote tests start. On loopback and through a
// relay that holds each direction back by 15 ms (a link of 30 ms round trip).
// The peak resident memory is reported after each run: it stays flat
// whatever the file's size.

#include "common/CTestRelay.h"
#include "common/CTestSshServer.h"
#include "remote/CSshConnection.h"
#include "remote/ssh/CSshClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <memory>

namespace
{
// The application, the server and a folder with the grids, made once.
struct SSetup
{
    SSetup()
    {
        static int argc = 1;
        static char name[] = "bench";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
        CTestSshServer::instance();
        std::atexit([] { CTestSshServer::shutdown(); });
    }
    // A local file of the size, made on first use.
    QString file(qint64 size)
    {
        const QString path = folder.filePath(QString("grid%1.bin").arg(size));
        if (!QFile::exists(path)) {
            QFile out(path);
            out.open(QIODevice::WriteOnly);
            QByteArray block(1 << 20, '\0');
            for (int i = 0; i < block.size(); ++i)
                block[i] = char((i * 131) % 251);
            for (qint64 written = 0; written < size; written += block.size())
                out.write(block.constData(), qMin<qint64>(block.size(), size - written));
        }
        return path;
    }
    QTemporaryDir folder;
};

SSetup& setup()
{
    static SSetup instance;
    return instance;
}

// A known-hosts file knowing the server's key under a port.
QString knownHosts(quint16 port)
{
    CTestSshServer& server = CTestSshServer::instance();
    QString line = server.hostKeyLine();
    line.replace(QString("]:%1 ").arg(server.port()), QString("]:%1 ").arg(port));
    const QString path = setup().folder.filePath(QString("known_hosts_%1").arg(port));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(line.toUtf8() + '\n');
    return path;
}

// The port to connect to: the server's, or with a delay that of a new relay to it.
quint16 linkPort(int delay, std::unique_ptr<CTestRelay>* relay)
{
    const quint16 server = quint16(CTestSshServer::instance().port());
    if (delay <= 0)
        return server;
    relay->reset(new CTestRelay(server, delay));
    return (*relay)->port();
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Arguments: file size in bytes, relay delay in ms (0: no relay, straight to the server).
void BM_UploadFile(benchmark::State& state)
{
    CTestSshServer& server = CTestSshServer::instance();
    const QString local = setup().file(state.range(0));
    std::unique_ptr<CTestRelay> relay;
    const quint16 port = linkPort(int(state.range(1)), &relay);
    CSshClient::setKnownHostsFile(knownHosts(port));
    const QString remote = server.scratchPath("bench-upload.bin");
    QDir().mkpath(QFileInfo(remote).absolutePath());
    for (auto _ : state) {
        CSshConnection connection;
        if (!connection.startConnectionKeyFile("127.0.0.1", port, server.user(), server.keyFile()) ||
            connection.uploadFile(local, remote, true) != 1) {
            state.SkipWithError("upload failed");
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.counters["peak_MB"] = double(peakKilobytes()) / 1024.0;
    CSshClient::setKnownHostsFile(QString());
}

void BM_OpenSshSftp(benchmark::State& state)
{
    CTestSshServer& server = CTestSshServer::instance();
    const QString local = setup().file(state.range(0));
    std::unique_ptr<CTestRelay> relay;
    const quint16 port = linkPort(int(state.range(1)), &relay);
    const QString remote = server.scratchPath("bench-sftp.bin");
    QDir().mkpath(QFileInfo(remote).absolutePath());
    const QString batch = setup().folder.filePath("batch");
    {
        QFile file(batch);
        file.open(QIODevice::WriteOnly);
        file.write(QString("put %1 %2\n").arg(local, remote).toUtf8());
    }
    const QStringList arguments{"-b", batch, "-q", "-P", QString::number(port), "-i", server.keyFile(),
                                "-o", "UserKnownHostsFile=" + knownHosts(port), "-o", "BatchMode=yes",
                                "-o", "IdentitiesOnly=yes", "-F", "/dev/null", server.user() + "@127.0.0.1"};
    for (auto _ : state) {
        QProcess sftp;
        sftp.start("sftp", arguments);
        if (!sftp.waitForFinished(600000) || sftp.exitCode() != 0) {
            state.SkipWithError(("sftp failed: " + sftp.readAllStandardError()).constData());
            break;
        }
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void sizes(benchmark::internal::Benchmark* bench)
{
    for (const qint64 delay : {0, 15})
        for (const qint64 size : {qint64(4'160'000), qint64(64) << 20})
            bench->Args({size, delay});
    // Memory stays flat for a file four times larger.
    bench->Args({qint64(256) << 20, 0});
}
} // namespace

BENCHMARK(BM_UploadFile)->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
BENCHMARK(BM_OpenSshSftp)->Apply(sizes)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);
