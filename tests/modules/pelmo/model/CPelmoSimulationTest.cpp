#include "modules/pelmo/CPelmoSimulationFixture.h"

#include "core/CByteWriter.h"
#include "framework/IProcess.h"
#include "modules/common/SimulationFiles.h"

#include "common/QtPrinters.h"

#include <gtest/gtest.h>

namespace
{
// A solver process whose state the test sets.
class CStateProcess : public IProcess
{
public:
    // The readers give no output and kill() does nothing, so within this class a state is reported
    // through setState() alone.
    QByteArray readAllStandardOutput() override { return QByteArray(); }
    QByteArray readAllStandardError() override { return QByteArray(); }
    void kill() override {}
    void setState(qint64 id, QProcess::ProcessState state) { reportState(id, state); }
};

class CPelmoSimulationTest : public CPelmoSimulationFixture
{
protected:
    void SetUp() override
    {
        // Set before the fixture's SetUp, or its simulation would get a real process and
        // m_pProcess would stay null. Each call of the factory overwrites m_pProcess, so it points
        // at the process made last.
        setProcessFactory([this] { return m_pProcess = new CStateProcess; });
        CPelmoSimulationFixture::SetUp();
    }
    void TearDown() override
    {
        CPelmoSimulationFixture::TearDown();
        // The factory captures this test object and must not outlive it.
        setProcessFactory(nullptr);
    }
    CStateProcess* m_pProcess = nullptr;
};
}

TEST_F(CPelmoSimulationTest, NewSimulationTakesItsIdWhenRegistered)
{
    CPelmoSimulation fresh;
    EXPECT_EQ(fresh.getName(), "Pelmo");
    EXPECT_EQ(fresh.getModuleType(), 2);
    EXPECT_EQ(fresh.getLoadLevel(), 0);
    EXPECT_FALSE(fresh.getIsContinueSimulation());
    EXPECT_EQ(fresh.getSolver().getSimulationId(), -1);
    EXPECT_EQ(fresh.getSolver().getOutputFileName(0), "plot");
    EXPECT_NE(m_nSimulationId, -1);
    // The fallback 999 would show up if the registered id had not been written into the solver's
    // parameters.
    EXPECT_EQ(solver().getParameterInt("#SimulationId", 999), m_nSimulationId);
    EXPECT_EQ(fresh.createItem(1, -1, false, -1, -1, 0), -1);
    EXPECT_EQ(fresh.getItemCount(), 0);
}

TEST_F(CPelmoSimulationTest, ModelBytesRoundTrip)
{
    // The values differ from the defaults passed when they are read back (0.8 against 0.4, 4
    // against 1), so a lost value cannot pass for a kept one.
    solver().setParameter("Flow.Mach", 0.8, 0.4);
    // Index 0 is the "plot" file every new solver starts with, so the added file gets index 1.
    solver().setOutputFileName(solver().addOutputFile(), "extra");
    m_pSimulation->setParameter("Run.ThreadPerRank", qint64(4), qint64(1));
    m_pSimulation->setIsContinueSimulation(true);
    const QByteArray bytes = m_pSimulation->saveToByteArray();

    auto* loaded = new CPelmoSimulation;
    // Registered before loading, because the loaded solver pack must take this id and not the one
    // it was saved with.
    const qint64 id = SimulationManager()->addSimulation(loaded, 1);
    ASSERT_TRUE(loaded->loadFromByteArray(bytes, 1.0));
    // The continue flag was set before saving, yet it does not travel with the bytes.
    EXPECT_FALSE(loaded->getIsContinueSimulation());
    EXPECT_EQ(loaded->getParameterInt("Run.ThreadPerRank", 1), 4);
    EXPECT_EQ(loaded->getSolver().getOutputFileName(1), "extra");
    EXPECT_EQ(loaded->getSolver().getParameterDouble("Flow.Mach", 0.4), 0.8);
    // The loaded pack names the simulation it now belongs to.
    EXPECT_EQ(loaded->getSolver().getParameterInt("#SimulationId", -1), id);
    EXPECT_TRUE(TestPrompt().calls().isEmpty());
}

TEST_F(CPelmoSimulationTest, DamagedBytesLeaveTheSolverAsItWas)
{
    const QByteArray before = solver().saveToByteArray();
    CByteWriter damagedBase;
    // The solver part is in good order behind a broken first part: a loader that took it before
    // refusing the first could change the solver.
    damagedBase << QByteArray("not a simulation") << CPelmoSolver().saveToByteArray();
    EXPECT_FALSE(m_pSimulation->loadFromByteArray(damagedBase.bytes(), 1.0));
    EXPECT_EQ(solver().saveToByteArray(), before);
    EXPECT_FALSE(m_pSimulation->loadFromByteArray(m_pSimulation->saveToByteArray().left(10), 1.0));
    EXPECT_FALSE(m_pSimulation->loadFromByteArray(QByteArray(), 1.0));
    EXPECT_EQ(solver().saveToByteArray(), before);
}

// The identification names the open simulation alone, wherever it is kept; bytes without an
// identity (of an earlier version) name where a saved case is kept: module type, file and folder.
TEST_F(CPelmoSimulationTest, IdentificationNamesTheSimulationAndElseItsTypeFileAndDirectory)
{
    CPelmoSimulation other;
    const QByteArray unsaved = m_pSimulation->saveIdentification();
    EXPECT_TRUE(m_pSimulation->isMatchIdentification(unsaved));
    // Another kept in the same place, never saved or in one file, is not it.
    EXPECT_FALSE(other.isMatchIdentification(unsaved));
    m_pSimulation->setFileName("/cases/a.tavlo");
    other.setFileName("/cases/a.tavlo");
    // Bytes taken before the simulation had a file still match, so the identity does not depend on
    // the place.
    EXPECT_TRUE(m_pSimulation->isMatchIdentification(unsaved));
    EXPECT_FALSE(other.isMatchIdentification(m_pSimulation->saveIdentification()));

    // Writes the form without an identity: type, file, folder, in this order. The checks below
    // change one of the three at a time.
    const auto kept = [](qint64 type, const QString& file, const QString& folder) {
        CByteWriter writer;
        writer << type << file << folder;
        return writer.bytes();
    };
    const qint64 pelmo = m_pSimulation->getModuleType();
    EXPECT_TRUE(other.isMatchIdentification(kept(pelmo, "/cases/a.tavlo", QString())));
    EXPECT_FALSE(other.isMatchIdentification(kept(pelmo, "/cases/b.tavlo", QString())));
    EXPECT_FALSE(other.isMatchIdentification(kept(pelmo, "/cases/a.tavlo", "/runs/a")));
    EXPECT_FALSE(other.isMatchIdentification(kept(0, "/cases/a.tavlo", QString())));
    // A case never saved is found by no place.
    CPelmoSimulation never;
    // The empty file and folder equal those of a case never saved; were that a match, any unsaved
    // case would be found.
    EXPECT_FALSE(never.isMatchIdentification(kept(pelmo, QString(), QString())));
    EXPECT_FALSE(other.isMatchIdentification(QByteArray("x")));
}

TEST_F(CPelmoSimulationTest, ClosingQuestion)
{
    m_pSimulation->setName("Case");
    // Takes the present state as saved, so nothing is asked at first. The four checks then go
    // through saved and idle, saved and running, changed and running, changed and idle.
    SimulationFiles::takeAsSaved(*m_pSimulation, 1);
    EXPECT_EQ(m_pSimulation->startClosingSimulation(), "");
    ASSERT_TRUE(m_pProcess);
    m_pProcess->setState(m_nSimulationId, QProcess::Running);
    EXPECT_EQ(m_pSimulation->startClosingSimulation(), "Closing simulation 'Case' (never saved) will terminate its run. Continue?");
    solver().setParameter("Flow.Mach", 2.0, 0.4);
    EXPECT_EQ(m_pSimulation->startClosingSimulation(),
              "Simulation 'Case' (never saved) data is not saved. Closing the simulation will also terminate its run. Continue?");
    m_pProcess->setState(m_nSimulationId, QProcess::NotRunning);
    EXPECT_EQ(m_pSimulation->startClosingSimulation(), "Simulation 'Case' (never saved) data is not saved. Continue?");
}
