#pragma once

#include "modules/dravo/CDravoShellFixture.h"
#include "ZoneGridFiles.h"

#include "framework/IItemSelectable.h"
#include "selection/SelectionServices.h"

#include <QCoreApplication>

// The shell fixture with the selection services installed, and zones on grid files
// and bodies shown in view 1.
class CDravoGridShellFixture : public CDravoShellFixture
{
protected:
    void SetUp() override
    {
        CDravoShellFixture::SetUp();
        installSelectionServices();
    }
    void TearDown() override
    {
        CDravoShellFixture::TearDown();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setItemSelectableFactory({});
    }

    // A zone on block 0 of its own grid file, shown in view 1.
    CZone* addGridZone(const IVector3D& dimension)
    {
        const QString file = path(QStringLiteral("zone%1.x").arg(++m_nGridFiles));
        EXPECT_TRUE(writeZoneGridFile(file, {dimension}));
        auto* zone = dynamic_cast<CZone*>(m_pSimulation->getItem(m_pSimulation->createZone(file, 0, dimension), -1));
        EXPECT_TRUE(zone);
        if (zone)
            zone->createSelectable(-1);
        return zone;
    }
    // Makes the items' main selectables the only selection of view 1.
    void selectOnly(const QVector<CItem*>& items)
    {
        SelectableManager()->selectOnly(1, m_nSimulationId, QVector<ISelectable*>());
        for (const CItem* item : items)
            item->getMainSelectable(1)->setIsSelected(true);
    }
    QVector<ISelectable*> selected() const
    {
        return SelectableManager()->getSelectedSelectableList(1, m_nSimulationId, -1);
    }
    // A body of the zones, shown in view 1.
    CItem* addBody(const QVector<CItem*>& zones)
    {
        CItem* body = m_pSimulation->getItem(m_pSimulation->createItem(ItemTypeBody, -1, true, -1, -1, 0), -1);
        for (const CItem* zone : zones)
            body->addChild(zone->getId(), false);
        return body;
    }

    int m_nGridFiles = 0;
};
