/*
 * The simulation creates its blocks through makeBlock, and each block creates its condition
 * selectables through makeBCSelectable, so the test types follow from one another. Input file
 * export goes through the simulation's own pack, whose result a test can switch. The process
 * launches nothing: it keeps what it was given, and a test moves its state by hand.
 */
#pragma once

// Stand-ins for the run tests of the block solvers: a block simulation with a
// one-line input file and a process that records how it was started.

#include "framework/IProcess.h"
#include "modules/common/CBlockBCSelectable.h"
#include "modules/common/CBlockSimulation.h"
#include "modules/common/CResultFilePack.h"
#include "modules/common/CUnstructuredBlock.h"

#include <QTextStream>

class CTestResultPack : public CResultFilePack
{
public:
    bool exportInputFile(QTextStream& stream) const override
    {
        stream << "--solver\n";
        // With m_bWrites false the export reports failure, yet the line is already in the stream.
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
        // Runs here because virtual calls made from the base constructor would not reach the
        // overrides below.
        build(true);
    }

protected:
    QString typeDisplayName(qint64 type) const override { return type == 0 ? QStringLiteral("Wall") : QString(); }
    CBlockBCSelectable* makeCopy(qint64 viewId, qint64 itemId) const override
    {
        // The constructor builds the copy afresh; just the simulation and condition ids carry
        // over.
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
    // Constructed after the CBlockSimulation base, so solverPack() must not be used from that
    // base's constructor.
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
    // Both forms of start share m_nStarts but fill different fields and clear none: start("a",
    // {"b"}) then start("c") leaves the count 2, m_sProgram "a" and m_sCommandLine "c".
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
