/*
 * Turns the signal-driven SSH client into calls that block: a request is started, a nested event
 * loop runs, and the slot that receives the answer stores the result and ends the loop. One waited
 * job runs at a time, known by m_nCurrentJobId (-1 when idle), and leaves its outcome in m_JobInfo
 * and m_sLastError. A connection counts as up only once its SFTP channel is open too, and jobs and
 * runs refuse to start before that. Remote commands run beside the jobs without a wait: each has
 * an id, its buffers sit at one index in parallel lists, and signals tell its progress and end.
 */
#include "remote/CSshConnection.h"

#include "framework/CPreferences.h"
#include "framework/IPrompt.h"
#include "remote/ssh/CSshClient.h"
#include "remote/ssh/CSshRemoteProcess.h"

#include <QTemporaryFile>

CSshConnection::CSshConnection() = default;

CSshConnection::~CSshConnection()
{
    endConnection();
}

bool CSshConnection::startConnection(qint64 nServerId)
{
    CPreferences* preferences = Preferences();
    // Reset here as well as in startConnectionParams, because a missing entry, an unknown log-in
    // type or a cancelled password prompt returns before that method is reached.
    m_bFailureTold = false;
    m_sAddress.clear();
    if (!preferences->getSubParameterIdList("Remote").contains(nServerId)) {
        m_sLastError = QStringLiteral("The remote server is no longer among the servers of the preferences");
        return false;
    }
    const QString host = preferences->getRemoteServerHost(nServerId);
    const qint64 port = preferences->getRemoteServerPort(nServerId);
    const QString user = preferences->getRemoteServerUser(nServerId);
    const qint64 type = preferences->getRemoteServerAuthenticationType(nServerId);
    m_sAddress = CPreferences::remoteServerAddress(user, host, port);
    if (type == 1)
        return startConnectionKeyFile(host, port, user, preferences->getRemoteServerKeyFile(nServerId));
    if (type != 0) {
        m_sLastError = QString("Its server entry has the log-in type %1, which is neither a password (0) nor a "
                               "key file (1)")
                           .arg(type);
        return false;
    }
    // The password is kept in the secret store or for this session only; asked for when there is none.
    QString password = preferences->getRemoteServerPassword(nServerId);
    if (password.isEmpty() && !preferences->askRemoteServerPassword(nServerId, nullptr, &password)) {
        m_sLastError = QString("Logging in to %1 was cancelled").arg(m_sAddress);
        return false;
    }
    // Servers whose last refused round the kept password answered beside other answers: every
    // answer of the next attempt is the user's (the kept password offered, not sent).
    m_bDoubtPassword = preferences->isRemoteServerPasswordDoubted(nServerId);
    // The doubt reaches startConnectionPassword through the member and is cleared right after, so
    // that a later direct call for another server does not inherit it.
    const bool connected = startConnectionPassword(host, port, user, password);
    m_bDoubtPassword = false;
    if (connected) {
        preferences->setRemoteServerPasswordDoubted(nServerId, false);
        // The password the user gave in place of the doubted one is the account's.
        if (!m_sNewPassword.isEmpty() && m_sNewPassword != password)
            preferences->replaceRemoteServerPassword(nServerId, password, m_sNewPassword);
        m_sNewPassword.fill(QChar(0));
        m_sNewPassword.clear();
        password.fill(QChar(0));
        return true;
    }
    // A password this attempt's server refused is not tried again: the next connection asks for it.
    if (m_bPasswordRefused)
        preferences->forgetRemoteServerPassword(nServerId, password);
    if (m_bPasswordDoubt)
        preferences->setRemoteServerPasswordDoubted(nServerId, true);
    password.fill(QChar(0));
    return false;
}

namespace
{
SSshParameters connectionParameters(const QString& host, qint64 port, const QString& user,
                                    SshAuthentication_e authenticationType)
{
    SSshParameters parameters;
    parameters.host = host;
    parameters.port = port;
    parameters.userName = user;
    parameters.timeout = 100;
    parameters.authenticationType = authenticationType;
    return parameters;
}
}

bool CSshConnection::startConnectionPassword(const QString& sHost, qint64 nPort, const QString& sUser,
                                             const QString& sPassword)
{
    SSshParameters parameters = connectionParameters(sHost, nPort, sUser, SshAuthenticationPassword);
    parameters.password = sPassword;
    parameters.passwordDoubted = m_bDoubtPassword;
    return startConnectionParams(parameters);
}

bool CSshConnection::startConnectionKeyFile(const QString& sHost, qint64 nPort, const QString& sUser,
                                            const QString& sKeyFile)
{
    SSshParameters parameters = connectionParameters(sHost, nPort, sUser, SshAuthenticationPublicKey);
    parameters.privateKeyFile = sKeyFile;
    return startConnectionParams(parameters);
}

// Makes one attempt and blocks until it is settled. On the good path SlotConnectionEstablished
// starts SFTP and SlotChannelInitialized ends the wait; SlotConnectionFailed or SlotChannelError
// ends it otherwise. The result is read from isConnected, so a log-in without a working channel
// returns false.
bool CSshConnection::startConnectionParams(const SSshParameters& parameters)
{
    // Only this attempt's server can refuse its password, also when the attempt cannot start.
    m_bPasswordRefused = false;
    m_bPasswordDoubt = false;
    m_bFailureTold = false;
    m_sAddress = CPreferences::remoteServerAddress(parameters.userName, parameters.host, parameters.port);
    // A waited call is running (a handler re-entered us, maybe from the message of a failure whose
    // loop is already told to quit): its loop cannot be shared.
    if (m_bWaiting) {
        m_sLastError = QStringLiteral("Another remote call of this connection is still waiting for its answer");
        return false;
    }
    // The previous client goes first, with its signals cut, so that its late errors cannot end the
    // wait of the new attempt.
    dropConnection();
    // A new connection starts idle, whatever an interrupted job left.
    m_nCurrentJobId = -1;
    // Cleared before connecting: an answer that comes while connectToHost is still running sets it
    // again, and the wait below is then skipped.
    m_bWaitFinished = false;
    m_Parameters = parameters;
    // The copy kept in the member goes without the password; only the client receives the full
    // parameters.
    m_Parameters.password.clear();
    // A failing client is already dropped when the wait returns, so it cannot be asked then
    // whether it refused the password. The failure slot stores the attempt's number instead: a
    // refusal in attempt 3 leaves m_nRefusedAttempt at 3, and attempt 4, failing for another
    // reason, does not count as refused.
    const quint64 attempt = ++m_nAttempts;
    m_pConnection = new CSshClient(parameters);
    connect(m_pConnection, &CSshClient::error, this, &CSshConnection::SlotConnectionFailed);
    connect(m_pConnection, &CSshClient::connected, this, &CSshConnection::SlotConnectionEstablished);
    if (m_pConnection->state() == CSshClient::Unconnected)
        m_pConnection->connectToHost();
    // A quit given before exec has no effect, so entering the loop after the answer has come would
    // wait for a signal that is already past.
    if (!m_bWaitFinished)
        waitForAnswer();
    const bool connected = isConnected();
    m_bPasswordRefused = m_nRefusedAttempt == attempt;
    m_bPasswordDoubt = m_nDoubtedAttempt == attempt;
    if (connected && m_pConnection)
        m_sNewPassword = m_pConnection->takeNewPassword();
    // A new session has failed in nothing yet.
    if (connected)
        m_sLastError.clear();
    return connected;
}

// The nested loop keeps delivering events, so slots and user actions can call into this object
// during the wait. m_bWaiting stays true until exec has really returned, whereas isRunning of the
// loop turns false as soon as quit is called; a re-entered startConnectionParams needs the later
// moment.
void CSshConnection::waitForAnswer()
{
    m_bWaiting = true;
    m_WaitLoop.exec();
    m_bWaiting = false;
}

// The deletion is put off to the event loop because this may be called from a slot that the
// client's own signal is running. Its signals are cut at once, as it lives on until then. Jobs are
// not ended here: callers fail the current one themselves.
void CSshConnection::dropConnection()
{
    if (m_pConnection) {
        m_pConnection->disconnect(this);
        m_pConnection->deleteLater();
    }
    m_pConnection = nullptr;
    m_bChannel = false;
}

void CSshConnection::endConnection()
{
    dropConnection();
    // Runs are let go without a closing signal. With the entry null, a late signal of the runner
    // finds no index in senderRunIndex, while the run's id and the output collected so far stay in
    // the lists.
    for (QPointer<CSshRemoteProcess>& runner : m_RunnerList) {
        if (runner)
            runner->deleteLater();
        runner = nullptr;
    }
    // A waited call in progress must not wait for a connection that is gone.
    if (m_nCurrentJobId != -1)
        failCurrentJob(QStringLiteral("The connection was ended"));
    // The job was marked failed just above, so the caller that wakes up reads a failed result and
    // not the previous one. Without a running loop there is nobody to wake.
    if (m_WaitLoop.isRunning())
        finishWait();
}

QString CSshConnection::errorString() const
{
    return m_sLastError;
}

// The channel flag alone is not enough: when the session breaks under a job, SlotConnectionFailed
// keeps the client and the flag until the job's end is reported. Asking the client's state makes
// this false from the break on.
bool CSshConnection::isConnected() const
{
    return m_pConnection && m_bChannel && m_pConnection->state() == CSshClient::Connected;
}

// Both steps are needed: quit wakes a loop that is running, and the flag tells a caller that has
// not entered it yet that there is nothing left to wait for.
void CSshConnection::finishWait()
{
    m_bWaitFinished = true;
    m_WaitLoop.quit();
}

void CSshConnection::SlotConnectionEstablished()
{
    if (sender() != m_pConnection)
        return;
    // Connected before initializeSftp, so that its answer cannot be missed. Qt::UniqueConnection
    // keeps a repeated signal of the same client from connecting the slots twice and handling each
    // answer double.
    connect(m_pConnection, &CSshClient::initialized, this, &CSshConnection::SlotChannelInitialized,
            Qt::UniqueConnection);
    connect(m_pConnection, &CSshClient::channelError, this, &CSshConnection::SlotChannelError, Qt::UniqueConnection);
    m_pConnection->initializeSftp();
}

void CSshConnection::SlotChannelInitialized()
{
    if (sender() != m_pConnection)
        return;
    connect(m_pConnection, &CSshClient::fileInfoAvailable, this, &CSshConnection::SlotChannelFileInfoAvailable,
            Qt::UniqueConnection);
    connect(m_pConnection, &CSshClient::finished, this, &CSshConnection::SlotChannelFinished, Qt::UniqueConnection);
    connect(m_pConnection, &CSshClient::transferProgress, this, &CSshConnection::SlotChannelTransferProgress,
            Qt::UniqueConnection);
    m_bChannel = true;
    finishWait();
}

// Three cases. Before the channel is up the attempt is over, and the user is told unless they
// declined the log-in. With the channel up and no waited job, the connection is dropped without a
// message. With the channel up and a job running, the client is kept, and SlotChannelFinished
// drops it once the job's end has come.
void CSshConnection::SlotConnectionFailed()
{
    CSshClient* connection = qobject_cast<CSshClient*>(sender());
    if (!connection || connection != m_pConnection)
        return;
    const QString text = connection->errorString();
    m_sLastError = text;
    // The current connection is the one of the latest attempt.
    if (connection->isPasswordRefused())
        m_nRefusedAttempt = m_nAttempts;
    if (connection->isPasswordDoubted())
        m_nDoubtedAttempt = m_nAttempts;
    // An established connection that broke is told by whoever used it (the run's end, the check or
    // transfer it interrupted); a log-in the user declined needs no message of its own.
    const bool tell = !m_bChannel && !connection->isCancelled();
    m_bFailureTold = tell;
    // The session's thread ends the job it was carrying out right after: its end says what the loss
    // left (an upload whose end could not be confirmed), and the connection goes then.
    if (m_bChannel && m_nCurrentJobId != -1)
        return;
    dropConnection();
    // An interrupted waited job ends as failed and frees the connection for the next.
    if (m_nCurrentJobId != -1)
        failCurrentJob(text);
    // The wait is ended before the message is shown, since the message can run an event loop of
    // its own. Whatever is handled meanwhile then finds the connection dropped and the job closed.
    finishWait();
    if (tell)
        Prompt().message(nullptr, PromptCritical, QStringLiteral("Connection Failed"), text, PromptButton::Ok);
}

// A log-in that cannot open SFTP is of no use here, so the whole connection is dropped and a
// waiting startConnectionParams returns false.
void CSshConnection::SlotChannelError(const QString& message)
{
    if (sender() != m_pConnection)
        return;
    const QString text = QString("Starting the file transfer (SFTP) on %1 failed: %2").arg(m_sAddress, message);
    m_sLastError = text;
    m_bFailureTold = true;
    dropConnection();
    if (m_nCurrentJobId != -1)
        failCurrentJob(text);
    finishWait();
    Prompt().message(nullptr, PromptCritical, QStringLiteral("Channel Error"), text, PromptButton::Ok);
}

// ---------------------------------------------------------------------------
// Waited jobs

bool CSshConnection::runWaitedJob(const QString& sJobInfo, bool bListing,
                                  const std::function<quint32(CSshClient*)>& start)
{
    // Handlers that run during a wait can come back here, and a second job would overwrite the id
    // and results of the first. False means that no job was started; true says only that one has
    // ended, and whether it succeeded stands under "Success" in m_JobInfo.
    if (!isConnected() || m_nCurrentJobId != -1)
        return false;
    m_bWaitFinished = false;
    // The entries of a listing are appended signal by signal, so the lists must start empty or the
    // previous listing would be mixed in.
    if (bListing) {
        m_DirectoryNameList.clear();
        m_FileNameList.clear();
        m_nEntrySize = -1;
    }
    m_JobInfo.setParameter("JobInfo", sJobInfo, QString());
    m_bLastUnconfirmed = false;
    // The slots recognise the job by this id, so its signals must arrive after start has returned;
    // one that came earlier would be ignored as belonging to another job.
    m_nCurrentJobId = qint64(start(m_pConnection));
    if (!m_bWaitFinished)
        waitForAnswer();
    return true;
}

void CSshConnection::SlotChannelFileInfoAvailable(quint32 jobId, const QList<SSftpFileInfo>& fileInfoList)
{
    // Transfers started without a wait report under their own ids and are passed over. The id is
    // widened to 64 bits for the comparison, so no quint32 value can equal the idle mark -1.
    if (qint64(jobId) != m_nCurrentJobId)
        return;
    for (const SSftpFileInfo& info : fileInfoList) {
        // The parent link is left out so that it does not enter the counts by which
        // SlotChannelFinished judges what a path is.
        if (info.name == QLatin1String(".."))
            continue;
        // Each entry overwrites this, so it ends as the size of the last one; SlotChannelFinished
        // uses it only when a single file was reported.
        m_nEntrySize = qint64(info.size);
        if (info.isDirectory)
            m_DirectoryNameList.append(info.name);
        else
            m_FileNameList.append(info.name);
    }
}

void CSshConnection::SlotChannelFinished(quint32 jobId, int error, const QString& errorMessage, bool unconfirmed)
{
    if (qint64(jobId) != m_nCurrentJobId)
        return;
    const bool success = error == 0;
    const QStringList directories = success ? m_DirectoryNameList : QStringList();
    const QStringList files = success ? m_FileNameList : QStringList();
    m_JobInfo.setParameter("Success", success, true);
    m_JobInfo.setParameter("Error", errorMessage, QString());
    m_JobInfo.setParameter("DirectoryList", directories, QStringList());
    m_JobInfo.setParameter("FileList", files, QStringList());
    // The kind of a path is read from the counts. One file of 120 bytes gives IsFile and IsExist
    // true and Size 120; one directory gives IsDirectory and IsExist true and Size -1; a failed
    // job has empty lists and thus all three false. A directory listing with exactly one entry
    // sets the same flags, so they describe the path itself only after pathInfo.
    m_JobInfo.setParameter("IsDirectory", directories.size() == 1 && files.isEmpty(), false);
    m_JobInfo.setParameter("IsFile", directories.isEmpty() && files.size() == 1, false);
    m_JobInfo.setParameter("IsExist", directories.size() + files.size() == 1, false);
    m_JobInfo.setParameter("Size", directories.isEmpty() && files.size() == 1 ? m_nEntrySize : -1LL, -1LL);
    m_sLastError = success ? QString() : errorMessage;
    m_bLastUnconfirmed = unconfirmed;
    // Idle again before the wait ends, so the woken caller can start its next job at once, as
    // createDirectory does after its lookup.
    m_nCurrentJobId = -1;
    // The session broke under the job: the loss, then what it left.
    if (m_pConnection && m_pConnection->state() != CSshClient::Connected) {
        const QString lost = m_pConnection->errorString();
        m_sLastError = errorMessage.isEmpty() ? lost : lost + '\n' + errorMessage;
        dropConnection();
    }
    finishWait();
}

// Ends the current job without an answer from the session, filling the same result parameters as
// SlotChannelFinished so that callers need not tell the two apart. With the id back at -1, a late
// answer to the job is ignored. It does not wake the waiting caller: whoever calls this must also
// call finishWait.
void CSshConnection::failCurrentJob(const QString& sError)
{
    m_JobInfo.setParameter("Success", false, true);
    m_JobInfo.setParameter("Error", sError, QString());
    m_JobInfo.setParameter("DirectoryList", QStringList(), QStringList());
    m_JobInfo.setParameter("FileList", QStringList(), QStringList());
    m_JobInfo.setParameter("IsDirectory", false, false);
    m_JobInfo.setParameter("IsFile", false, false);
    m_JobInfo.setParameter("IsExist", false, false);
    m_JobInfo.setParameter("Size", -1LL, -1LL);
    m_sLastError = sError;
    m_bLastUnconfirmed = false;
    m_nCurrentJobId = -1;
}

// Passed on for waited and unwaited jobs alike, without a check against the current one; receivers
// tell transfers apart by the id.
void CSshConnection::SlotChannelTransferProgress(quint32 jobId, quint64 progress, quint64 total)
{
    emit SignalJobTransferProgress(qint64(jobId), qint64(progress), qint64(total));
}

// An empty pack means that no job ran: the path was empty, the connection down or another job
// waited for. A lookup that the server answers with an error gives a filled pack instead, with
// "Success" and "IsExist" false.
CDataPack CSshConnection::pathInfo(const QString& sPath)
{
    if (sPath.isEmpty())
        return CDataPack();
    if (!runWaitedJob(QStringLiteral("pathInfo"), true, [&](CSshClient* c) { return c->statFile(sPath); }))
        return CDataPack();
    return m_JobInfo;
}

CDataPack CSshConnection::listDirectory(const QString& sPath)
{
    if (!runWaitedJob(QStringLiteral("listDirectory"), true, [&](CSshClient* c) { return c->listDirectory(sPath); }))
        return CDataPack();
    return m_JobInfo;
}

bool CSshConnection::createDirectory(const QString& sPath, bool bRecursive)
{
    if (!isConnected() || m_nCurrentJobId != -1)
        return false;
    if (bRecursive) {
        // Relative paths are taken from the login directory.
        const QString trimmed = sPath.trimmed();
        // With the login directory "/home/u", the path "a//b" creates "/home/u/a/" and then
        // "/home/u/a/b/", while "/x/y" starts from the root with "/x/". Empty parts are skipped,
        // so "/" creates nothing and returns true.
        QString accumulated = QStringLiteral("/");
        if (!trimmed.startsWith('/')) {
            accumulated = m_pConnection->loginDirectory();
            if (!accumulated.endsWith('/'))
                accumulated += '/';
        }
        // Each level takes the non-recursive way below, where an existing directory counts as
        // success, so the part of the path that is already there is passed over. The first failure
        // stops the loop and leaves the levels created before it in place.
        for (const QString& part : trimmed.split('/', Qt::SkipEmptyParts)) {
            accumulated += part + '/';
            if (!createDirectory(accumulated, false))
                return false;
        }
        return true;
    }
    // When the lookup fails, "IsExist" reads as false and the creation is tried all the same; its
    // own error then tells what is wrong.
    const CDataPack info = pathInfo(sPath);
    if (info.getParameterBool("IsExist", false)) {
        if (info.getParameterBool("IsDirectory", false))
            return true;
        m_sLastError = QString("%1 exists and is not a directory").arg(sPath);
        return false;
    }
    if (!runWaitedJob(QStringLiteral("createDirectory"), false,
                      [&](CSshClient* c) { return c->createDirectory(sPath); }))
        return false;
    // runWaitedJob returning true only means that the job was carried out; the server's verdict is
    // here. The path is put before the error because a recursive call may have failed at any
    // level.
    if (!m_JobInfo.getParameterBool("Success", true)) {
        m_sLastError = QString("%1: %2").arg(sPath, m_sLastError);
        return false;
    }
    return true;
}

// The order of the two conditions matters, here and in the three methods below: when no job could
// start, m_JobInfo still holds the outcome of an earlier one and must not be read.
bool CSshConnection::removeDirectory(const QString& sPath)
{
    return runWaitedJob(QStringLiteral("removeDirectory"), false,
                        [&](CSshClient* c) { return c->removeDirectory(sPath); }) &&
           m_JobInfo.getParameterBool("Success", true);
}

bool CSshConnection::createFile(const QString& sPath)
{
    return runWaitedJob(QStringLiteral("createFile"), false, [&](CSshClient* c) { return c->createFile(sPath); }) &&
           m_JobInfo.getParameterBool("Success", true);
}

bool CSshConnection::removeFile(const QString& sPath)
{
    return runWaitedJob(QStringLiteral("removeFile"), false, [&](CSshClient* c) { return c->removeFile(sPath); }) &&
           m_JobInfo.getParameterBool("Success", true);
}

bool CSshConnection::renameFileOrDirectory(const QString& sOldPath, const QString& sNewPath)
{
    return runWaitedJob(QStringLiteral("renameFileOrDirectory"), false,
                        [&](CSshClient* c) { return c->renameFileOrDirectory(sOldPath, sNewPath); }) &&
           m_JobInfo.getParameterBool("Success", true);
}

// The meaning of the result depends on bWait. Without a wait it is the job's id, the one
// SignalJobTransferProgress carries; with a wait it is 1 for success and 0 for a failure or when
// another job is waited for; -1 means not connected in both cases. The start function is called
// before this returns and not kept, so the callers' lambdas may capture their arguments by
// reference.
qint64 CSshConnection::transfer(const QString& sJobInfo, bool bWait, const std::function<quint32(CSshClient*)>& start)
{
    if (!isConnected())
        return -1;
    if (!bWait)
        return qint64(start(m_pConnection));
    if (!runWaitedJob(sJobInfo, false, start))
        return 0;
    return m_JobInfo.getParameterBool("Success", true) ? 1 : 0;
}

qint64 CSshConnection::uploadDirectory(const QString& sLocalPath, const QString& sRemotePath, bool bWait)
{
    return transfer(QStringLiteral("uploadDirectory"), bWait,
                    [&](CSshClient* c) { return c->uploadDir(sLocalPath, sRemotePath); });
}

qint64 CSshConnection::downloadDirectory(const QString& sRemotePath, const QString& sLocalPath, bool bWait)
{
    return transfer(QStringLiteral("downloadDirectory"), bWait,
                    [&](CSshClient* c) { return c->downloadDir(sRemotePath, sLocalPath); });
}

qint64 CSshConnection::uploadFile(const QString& sLocalPath, const QString& sRemotePath, bool bWait)
{
    return transfer(QStringLiteral("uploadFile"), bWait,
                    [&](CSshClient* c) { return c->uploadFile(sLocalPath, sRemotePath); });
}

qint64 CSshConnection::downloadFile(const QString& sRemotePath, const QString& sLocalPath, bool bWait)
{
    return transfer(QStringLiteral("downloadFile"), bWait,
                    [&](CSshClient* c) { return c->downloadFile(sRemotePath, sLocalPath); });
}

qint64 CSshConnection::uploadData(const QByteArray& data, const QString& sRemotePath)
{
    if (!isConnected() || m_nCurrentJobId != -1)
        return -1;
    // The bytes go as they are; the temporary file goes with this scope.
    QTemporaryFile file;
    // Writes to the file are buffered, so a full disk may show only at the flush; without that
    // check a truncated file could be uploaded as if it were complete.
    if (!file.open() || file.write(data) != data.size() || !file.flush())
        return 0;
    file.close();
    // The wait is essential: closing leaves the temporary file on disk, but its destructor removes
    // it when this method returns, and an unwaited upload would lose its source.
    return uploadFile(file.fileName(), sRemotePath, true);
}

// ---------------------------------------------------------------------------
// Remote runs

qint64 CSshConnection::runProcess(const QByteArray& command, bool bInTerminal)
{
    if (!isConnected())
        return -1;
    CSshRemoteProcess* runner = new CSshRemoteProcess(m_pConnection, this);
    // Ids count up from 1. Entries are appended here and kept after a run ends, so an index found
    // for an id stays valid and the output of an ended run can still be read.
    const qint64 runId = m_RunIdList.isEmpty() ? 1 : m_RunIdList.last() + 1;
    {
        QMutexLocker lock(&m_Mutex);
        m_RunnerList.append(runner);
        m_RunIdList.append(runId);
        m_StandardOutputList.append(QByteArray());
        m_StandardErrorList.append(QByteArray());
        m_RunFinishedList.append(false);
        m_RunKilledList.append(false);
    }
    // Connected before the command is started, so that no early signal is lost. A start that fails
    // later is told by SignalRunnerConnectionError, not by the returned id.
    connect(runner, &CSshRemoteProcess::connectionError, this, &CSshConnection::SlotRunnerConnectionError);
    connect(runner, &CSshRemoteProcess::processStarted, this, &CSshConnection::SlotRunnerProcessStarted);
    connect(runner, &CSshRemoteProcess::readyReadStandardOutput, this,
            &CSshConnection::SlotRunnerReadyReadStandardOutput);
    connect(runner, &CSshRemoteProcess::readyReadStandardError, this,
            &CSshConnection::SlotRunnerReadyReadStandardError);
    connect(runner, &CSshRemoteProcess::processClosed, this, &CSshConnection::SlotRunnerProcessClosed);
    connect(runner, &CSshRemoteProcess::killed, this, &CSshConnection::SlotRunnerKilled);
    if (bInTerminal)
        runner->runInTerminal(command);
    else
        runner->run(command);
    return runId;
}

int CSshConnection::runIndex(qint64 nRunId) const
{
    return m_RunIdList.indexOf(nRunId);
}

// Works only while a slot called by a runner's signal is running, as sender() is null otherwise. A
// closed run has a null entry that matches no sender, so later signals of its runner yield -1 and
// cannot close it twice.
int CSshConnection::senderRunIndex() const
{
    QObject* source = sender();
    if (!source)
        return -1;
    for (int i = 0; i < m_RunnerList.size(); ++i)
        if (m_RunnerList.at(i) == source)
            return i;
    return -1;
}

void CSshConnection::SlotRunnerProcessStarted()
{
    const int index = senderRunIndex();
    emit SignalRunnerProcessStarted(index < 0 ? -1 : m_RunIdList.at(index));
}

void CSshConnection::SlotRunnerReadyReadStandardOutput()
{
    const int index = senderRunIndex();
    if (index < 0)
        return;
    {
        // The lock ends with this block, before the signal is emitted: a directly connected
        // receiver may call readAllStandardOutput at once, which takes the same mutex.
        QMutexLocker lock(&m_Mutex);
        m_StandardOutputList[index] += m_RunnerList.at(index)->readAllStandardOutput();
    }
    emit SignalRunnerReadyReadStandardOutput(m_RunIdList.at(index));
}

void CSshConnection::SlotRunnerReadyReadStandardError()
{
    const int index = senderRunIndex();
    if (index < 0)
        return;
    {
        QMutexLocker lock(&m_Mutex);
        m_StandardErrorList[index] += m_RunnerList.at(index)->readAllStandardError();
    }
    emit SignalRunnerReadyReadStandardError(m_RunIdList.at(index));
}

void CSshConnection::SlotRunnerProcessClosed(int exitStatus)
{
    const int index = senderRunIndex();
    if (index >= 0)
        closeRunAt(index, exitStatus);
}

void CSshConnection::SlotRunnerKilled(bool reached)
{
    const int index = senderRunIndex();
    if (index < 0)
        return;
    // Set before closeRunAt emits its signals, so that a receiver can already ask isRunKilled. A
    // kill that arrived is reported with exit status 0, and only this flag tells it from a command
    // that ended well.
    m_RunKilledList[index] = reached;
    // A kill that did not reach the server leaves the run in a state not known, as a lost run.
    closeRunAt(index, 0, !reached);
}

void CSshConnection::SlotRunnerConnectionError()
{
    const int index = senderRunIndex();
    if (index < 0)
        return;
    // A command the server would not start (or whose channel failed) says why; a lost session told it.
    if (const CSshRemoteProcess* runner = m_RunnerList.at(index))
        if (!runner->errorString().isEmpty())
            m_sLastError = runner->errorString();
    closeRunAt(index, 0, true);
}

// The common end of every reported run. It collects what the runner still holds, marks the run
// finished, and then emits signals outside the lock. Remaining output is announced before the end,
// so a receiver that stops at the closing signal has had the chance to read everything. For a run
// already closed, as from killRun, there is no runner left and only unread output and the end are
// reported again.
void CSshConnection::closeRunAt(int index, int exitStatus, bool lost)
{
    const qint64 runId = m_RunIdList.at(index);
    bool hasOutput = false;
    bool hasError = false;
    {
        QMutexLocker lock(&m_Mutex);
        if (CSshRemoteProcess* runner = m_RunnerList.at(index)) {
            m_StandardOutputList[index] += runner->readAllStandardOutput();
            m_StandardErrorList[index] += runner->readAllStandardError();
            runner->deleteLater();
        }
        m_RunnerList[index] = nullptr;
        // From now on a read takes everything left, the last line without its line feed included.
        m_RunFinishedList[index] = true;
        hasOutput = !m_StandardOutputList.at(index).isEmpty();
        hasError = !m_StandardErrorList.at(index).isEmpty();
    }
    if (hasOutput)
        emit SignalRunnerReadyReadStandardOutput(runId);
    if (hasError)
        emit SignalRunnerReadyReadStandardError(runId);
    // A lost run has no exit status: what it did on the server is not known.
    if (lost)
        emit SignalRunnerConnectionError(runId);
    else
        emit SignalRunnerProcessClosed(runId, exitStatus);
}

QByteArray CSshConnection::readAllStandardOutput(qint64 nRunId)
{
    const int index = runIndex(nRunId);
    if (index < 0)
        return QByteArray();
    QMutexLocker lock(&m_Mutex);
    QByteArray& buffer = m_StandardOutputList[index];
    if (m_RunFinishedList.at(index))
        return std::exchange(buffer, QByteArray());
    // While the run goes on, only whole lines are handed out, so a line that arrives in two pieces
    // is not split. From "ab\ncd\nef" the caller gets "ab\ncd", without the last line feed, and
    // "ef" stays in the buffer until its line feed or the end of the run.
    const int lineEnd = buffer.lastIndexOf('\n');
    if (buffer.isEmpty() || lineEnd < 0)
        return QByteArray();
    const QByteArray lines = buffer.left(lineEnd);
    buffer.remove(0, lineEnd + 1);
    return lines;
}

// Unlike standard output, errors are handed out as they come, so a piece may end in the middle of
// a line.
QByteArray CSshConnection::readAllStandardError(qint64 nRunId)
{
    const int index = runIndex(nRunId);
    if (index < 0)
        return QByteArray();
    QMutexLocker lock(&m_Mutex);
    return std::exchange(m_StandardErrorList[index], QByteArray());
}

// For a running command this only sends the request: SlotRunnerKilled closes the run later, so it
// is not yet finished when this returns.
void CSshConnection::killRun(qint64 nRunId)
{
    const int index = runIndex(nRunId);
    if (index < 0)
        return;
    // A running command ends once the server has the signal; an ended run is reported closed again.
    if (CSshRemoteProcess* runner = m_RunnerList.at(index))
        runner->kill();
    else
        closeRunAt(index, 0);
}

// False also for an unknown id and for a kill that did not reach the server.
bool CSshConnection::isRunKilled(qint64 nRunId) const
{
    const int index = runIndex(nRunId);
    return index >= 0 && m_RunKilledList.at(index);
}

// An unknown id gives false, just like a run that is still going.
bool CSshConnection::isRunFinished(qint64 nRunId) const
{
    const int index = runIndex(nRunId);
    QMutexLocker lock(&m_Mutex);
    return index >= 0 && m_RunFinishedList.at(index);
}
