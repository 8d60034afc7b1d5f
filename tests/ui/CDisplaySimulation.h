#pragma once

// A test simulation whose display bytes are its own, followed by the display
// bytes of the selectables the test lists, so that display changes of those
// become undo steps.

#include "common/CTestSimulation.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "selection/CSelectable.h"

class CDisplaySimulation : public CTestSimulation
{
public:
    QByteArray saveDispToByteArray(qint64 viewId) const override
    {
        if (m_Selectables.isEmpty())
            return CTestSimulation::saveDispToByteArray(viewId);
        CByteWriter writer;
        writer << m_Display.value(viewId);
        for (const CSelectable* selectable : m_Selectables)
            writer << selectable->saveDispToByteArray();
        return writer.bytes();
    }
    bool loadDispFromByteArray(const QByteArray& bytes, qint64 viewId, double version) override
    {
        if (m_Selectables.isEmpty())
            return CTestSimulation::loadDispFromByteArray(bytes, viewId, version);
        CByteReader reader(bytes);
        QByteArray own;
        if (!reader.read(own))
            return false;
        m_Display.insert(viewId, own);
        for (CSelectable* selectable : m_Selectables)
        {
            QByteArray entry;
            if (!reader.read(entry) || !selectable->loadDispFromByteArray(entry, version))
                return false;
        }
        return !m_bFailDisplayLoad;
    }

    // Selectables whose display bytes join the simulation's (not owned).
    QVector<CSelectable*> m_Selectables;
};
