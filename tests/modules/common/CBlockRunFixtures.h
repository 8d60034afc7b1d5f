#pragma once

// Stand-ins for the run tests of the block solvers: a block simulation with a
// one-line input file, a process that records how it was started, and a
// remote connection that records directories and uploads.

#include "framework/IProcess.h"
#include "modules/common/CBlockBCSelectable.h"
#include "modules/common/CBlockSimulation.h"
#include "modules/common/CResultFilePack.h"
#include "modules/common/CUnstructuredBlock.h"
#include "remote/IRemoteConnection.h"

#include <QMap>
#include <QSet>
#include <QTextStream>

#include <memory>

class CTestResultPack : public CResultFilePack
{
public:
    bool exportInputFile(QTextStream& stream) const override
    {
        stream << "--solver\n";
        return m_bWrites;
    }
    void exportScopeDataToInputFile(const IVector3D&, QTextStream&) const override {}
    bool m_bWrites = true;
};

class CTestBCSelectable : public CBlockBCSelectable
{
public:
    CTestBCSelectable(qint64 simulationId, qint64 viewId, qint64 itemId, qint64 bcId)
        : CBlockBCSelectable(2, simulationId, viewId, itemId, bcId)
    {
        build(true);
    }

protected:
    QString typeDisplayName(qint64 type) const override { return type == 0 ? QStringLiteral("Wall") : QString(); }
    CBlockBCSelectable* makeCopy(qint64 viewId, qint64 itemId) const override
    {
        return new CTestBCSelectable(getSimulationId(), viewId, itemId, getBCId());
    }
};

class CTestUnsBlock : public CUnstructuredBlock
{
public:
    void exportBCInputFile(qint64, QTextStream&) const override {}

protected:
    ISelectable* makeBCSelectable(qint64 viewId, qint64 id) const override
    {
        return new CTestBCSelectable(getSimulationId(), viewId, getId(), id);
    }
};

class CTestBlockSimulation : public CBlockSimulation
{
public:
    CTestBlockSimulation() : CBlockSimulation(3) {}
    CResultFilePack& solverPack() override { return m_Pack; }
    const CResultFilePack& solverPack() const override { return m_Pack; }
    CTestResultPack m_Pack;

protected:
    CItem* makeBlock() const override { return new CTestUnsBlock; }
    QString defaultInputFileName() const override { return QStringLiteral("test_input"); }
};

// A process that records its start and whose state the test sets.
class CRecordingRunProcess : public IProcess
{
public:
    QByteArray readAllStandardOutput() override { return QByteArray(); }
    QByteArray readAllStandardError() override { return QByteArray(); }
    void kill() override {}
    void start(const QString& program, const QStringList& arguments, bool) override
    {
        m_sProgram = program;
        m_Arguments = arguments;
        ++m_nStarts;
    }
    void start(const QString& commandLine, bool) override
    {
        m_sCommandLine = commandLine;
        ++m_nStarts;
    }
    void setRemoteServerId(qint64 id) override { m_nServer = id; }
    qint64 getRemoteServerId() const override { return m_nServer; }
    void setRunDirectory(const QString& directory) override { m_sDirectory = directory; }
    QString getRunDirectory() const override { return m_sDirectory; }
    void setState(qint64 id, QProcess::ProcessState state) { reportState(id, state); }

    QString m_sProgram;
    QStringList m_Arguments;
    QString m_sCommandLine;
    QString m_sDirectory;
    qint64 m_nServer = -1;
    int m_nStarts = 0;
};

// What the fake remote servers hold and were asked.
struct SRemoteWorld
{
    QSet<qint64> reachable;
    bool directoriesMade = true;
    // The answer of every upload (1 written, 0 failed, -1 not connected or busy).
    qint64 uploadAnswer = 1;
    QMap<QString, QByteArray> files;
    QStringList calls;
};

class CRecordingConnection : public IRemoteConnection
{
public:
    explicit CRecordingConnection(std::shared_ptr<SRemoteWorld> world) : m_pWorld(std::move(world)) {}
    bool startConnection(qint64 id) override
    {
        m_pWorld->calls << QString("connect %1").arg(id);
        m_bConnected = m_pWorld->reachable.contains(id);
        return m_bConnected;
    }
    bool startConnectionPassword(const QString&, qint64, const QString&, const QString&) override { return false; }
    bool startConnectionKeyFile(const QString&, qint64, const QString&, const QString&) override { return false; }
    void endConnection() override { m_bConnected = false; }
    bool isConnected() const override { return m_bConnected; }
    CDataPack pathInfo(const QString&) override { return CDataPack(); }
    CDataPack listDirectory(const QString&) override { return CDataPack(); }
    bool createDirectory(const QString& path, bool recursive) override
    {
        m_pWorld->calls << QString("mkdir %1 %2").arg(path).arg(recursive);
        return m_bConnected && m_pWorld->directoriesMade;
    }
    bool removeDirectory(const QString&) override { return false; }
    qint64 uploadDirectory(const QString&, const QString&, bool) override { return -1; }
    qint64 downloadDirectory(const QString&, const QString&, bool) override { return -1; }
    bool createFile(const QString&) override { return false; }
    bool removeFile(const QString&) override { return false; }
    qint64 uploadFile(const QString&, const QString&, bool) override { return -1; }
    qint64 uploadData(const QByteArray& data, const QString& path) override
    {
        m_pWorld->calls << "upload " + path;
        if (!m_bConnected)
            return -1;
        if (m_pWorld->uploadAnswer > 0)
            m_pWorld->files[path] = data;
        return m_pWorld->uploadAnswer;
    }
    qint64 downloadFile(const QString&, const QString&, bool) override { return -1; }
    bool renameFileOrDirectory(const QString&, const QString&) override { return false; }
    qint64 runProcess(const QByteArray&, bool) override { return -1; }
    QByteArray readAllStandardOutput(qint64) override { return QByteArray(); }
    QByteArray readAllStandardError(qint64) override { return QByteArray(); }
    void killRun(qint64) override {}
    bool isRunFinished(qint64) const override { return true; }

private:
    std::shared_ptr<SRemoteWorld> m_pWorld;
    bool m_bConnected = false;
};
