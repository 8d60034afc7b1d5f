#pragma once

#include "data/variable/CVariableManager.h"
#include "framework/CSimulationManager.h"
#include "modules/dravo/model/CDravoItem.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/solver/CInputFileWriter.h"
#include "modules/dravo/model/CZone.h"
#include "modules/common/GasComponents.h"
#include "modules/dravo/solver/DravoHelpLists.h"

#include <QDateTime>
#include <QTextStream>

#include <gtest/gtest.h>

// A Dravo simulation registered in view 1 for the duration of a test, with
// the input-file header's clock and version fixed.
class CDravoSimulationFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ExtractYuVOComponents();
        ExtractP3DData();
        ExtractLogData();
        CInputFileWriter::setClock([] { return QDateTime(QDate(2024, 3, 5), QTime(7, 9, 41)); });
        CInputFileWriter::setProgramVersion("9.9");
        m_pSimulation = new CDravoSimulation;
        m_nSimulationId = SimulationManager()->addSimulation(m_pSimulation, 1);
        // Ids are given again, and these tests run without the variable service that clears a
        // closed simulation's variables: none of an earlier test's simulation of this id stays.
        VariableManager()->clearSimulationVariables(m_nSimulationId);
    }
    void TearDown() override
    {
        SimulationManager()->removeSimulation(m_nSimulationId, 1);
        CInputFileWriter::setClock({});
        CInputFileWriter::setProgramVersion(QString());
    }

    // Adds an item of a type with a name and grid dimensions; gives it.
    template <class T = CDravoItem>
    T* add(qint64 type, qint64 id, const QString& name, const IVector3D& dimension = IVector3D(1, 1, 1))
    {
        m_pSimulation->createItem(type, 0, false, -1, id, 0);
        auto* item = dynamic_cast<T*>(m_pSimulation->getItem(id, -1));
        EXPECT_TRUE(item);
        item->setName(name, 0);
        item->setGridDimension(dimension);
        return item;
    }
    // The text of an item's section, and its result.
    QString section(const CDravoItem* item, const QVector<qint64>& excluded = {}, bool* ok = nullptr) const
    {
        QString text;
        QTextStream stream(&text);
        const bool result = item->exportInputFile(stream, excluded);
        stream.flush();
        if (ok)
            *ok = result;
        return text;
    }

    CDravoSimulation* m_pSimulation = nullptr;
    qint64 m_nSimulationId = -1;
};
