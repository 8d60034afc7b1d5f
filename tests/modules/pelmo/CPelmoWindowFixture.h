#pragma once

// The real main window with the Pelmo services and one new Pelmo simulation
// made through File > "Pelmo"; its block has the conditions "WALL" (type 0)
// and "far" (type 4).

#include "modules/common/CBlockWindowFixture.h"

#include "modules/pelmo/model/CPelmoSimulation.h"
#include "modules/pelmo/model/CUnsBlock.h"
#include "modules/pelmo/module/PelmoServices.h"

struct SPelmoWindowTraits
{
    using Simulation = CPelmoSimulation;
    using Block = CUnsBlock;
    static const char* name() { return "Pelmo"; }
    static void install() { installPelmoServices(); }
    static QDateTime clock() { return QDateTime(QDate(2026, 12, 12), QTime(8, 30, 5)); }
    static QString version() { return QStringLiteral("1.0.0-1"); }
    static QVector<QPair<QString, qint64>> conditions() { return {{"WALL", 0}, {"far", 4}}; }
};

class CPelmoWindowFixture : public CBlockWindowFixture<SPelmoWindowTraits>
{
protected:
    // Appends log entries with the names to the simulation's settings, as one step.
    void addLogFiles(const QStringList& names)
    {
        m_pSimulation->startAction();
        for (const QString& name : names)
            m_pSimulation->getSolver().setLogFileName(m_pSimulation->getSolver().addLogFile(), name);
        m_pSimulation->endAction(false);
    }
};
