/*
 * Registers a fresh simulation with the manager before each test and resets manager, prompt, clock
 * and version afterwards, so one test's state does not reach the next. The pinned clock and
 * version make the text from inputText() repeatable.
 */
#pragma once

// A registered Pelmo simulation with the input-file header's clock and
// version fixed, and its input-file text.

#include "common/CScriptedPrompt.h"
#include "framework/CSimulationManager.h"
#include "modules/common/CSolverInputFile.h"
#include "modules/pelmo/model/CPelmoSimulation.h"

#include <QTextStream>

#include <gtest/gtest.h>

class CPelmoSimulationFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SimulationManager()->reset();
        TestPrompt().clear();
        CSolverInputFile::setClock([] { return QDateTime(QDate(2026, 12, 12), QTime(8, 30, 5)); });
        CSolverInputFile::setProgramVersion("1.0.0-1");
        m_pSimulation = new CPelmoSimulation;
        // TearDown deletes nothing itself, so m_pSimulation must not be used once the manager has
        // been reset.
        m_nSimulationId = SimulationManager()->addSimulation(m_pSimulation, 1);
    }
    void TearDown() override
    {
        SimulationManager()->reset();
        // Both settings are static and would otherwise outlive this fixture.
        CSolverInputFile::setClock({});
        CSolverInputFile::setProgramVersion(QString());
        TestPrompt().clear();
    }
    CPelmoSolver& solver() { return m_pSimulation->getSolver(); }
    // The whole input-file text and the writer's result.
    QString inputText(bool* ok = nullptr) const
    {
        QString text;
        QTextStream stream(&text);
        const bool result = m_pSimulation->exportInputFile(stream);
        stream.flush();
        if (ok)
            *ok = result;
        // The text is returned even when the export failed; only ok tells the two apart.
        return text;
    }

    CPelmoSimulation* m_pSimulation = nullptr;
    qint64 m_nSimulationId = -1;
};
