#pragma once

// The real main window with the Corvu services and one new Corvu simulation
// made through File > "Corvu"; its block has the conditions "Wall" (type 0)
// and "inlet" (type 1).

#include "modules/common/CBlockWindowFixture.h"

#include "modules/corvu/model/CCorvuSimulation.h"
#include "modules/corvu/model/CCorvuUnsBlock.h"
#include "modules/corvu/module/CorvuServices.h"

struct SCorvuWindowTraits
{
    using Simulation = CCorvuSimulation;
    using Block = CCorvuUnsBlock;
    static const char* name() { return "Corvu"; }
    static void install() { installCorvuServices(); }
    static QDateTime clock() { return QDateTime(QDate(2024, 3, 5), QTime(14, 7)); }
    static QString version() { return QStringLiteral("2.0"); }
    static QVector<QPair<QString, qint64>> conditions() { return {{"Wall", 0}, {"inlet", 1}}; }
};

using CCorvuWindowFixture = CBlockWindowFixture<SCorvuWindowTraits>;
