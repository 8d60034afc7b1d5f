#pragma once

#include "common/CTestSshServer.h"

#include "common/CScriptedPrompt.h"
#include "common/WaitFor.h"
#include "framework/CPreferences.h"
#include "remote/CSshConnection.h"
#include "remote/ssh/CSshClient.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

// Tests against the private SSH server: fresh preferences, the server's key
// known, connections made with the authorized user key.
class CSshTestFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Preferences()->reset();
        ASSERT_TRUE(server().isRunning()) << server().failure().toStdString();
        CSshClient::setKnownHostsFile(server().knownHostsFile());
    }
    void TearDown() override
    {
        settle();
        CSshClient::setKnownHostsFile(QString());
        Preferences()->reset();
    }

    // Runs the event loop briefly, so that objects scheduled for deletion go.
    static void settle()
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < 50) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    static CTestSshServer& server() { return CTestSshServer::instance(); }
    static bool connectWithKey(IRemoteConnection& connection)
    {
        return connection.startConnectionKeyFile("127.0.0.1", server().port(), server().user(), server().keyFile());
    }
    // A fresh directory the server can reach, named after the running test.
    static QString scratch()
    {
        const QString name = QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name());
        const QString path = server().scratchPath(name);
        QDir(path).removeRecursively();
        QDir().mkpath(path);
        return path;
    }
    // A known-hosts file in the folder that knows the server's key under another port (a relay's).
    static QString knownHostsForPort(const QString& folder, quint16 port)
    {
        QString line = server().hostKeyLine();
        line.replace(QString("]:%1 ").arg(server().port()), QString("]:%1 ").arg(port));
        const QString path = folder + "/known_hosts_relay";
        writeFile(path, line.toUtf8() + '\n');
        return path;
    }
    static bool writeFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    }
    static QByteArray readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // The messages the prompt showed, as "title|text".
    static QStringList messages()
    {
        QStringList list;
        for (const SPromptCall& call : TestPrompt().calls())
            if (call.kind == "message")
                list.append(call.title + '|' + call.text);
        return list;
    }
};
