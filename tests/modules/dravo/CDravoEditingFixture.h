#pragma once

// A Dravo simulation shown in view 1 whose items get real selectables, with
// helpers to select them and small grid files for zones.

#include "CDravoSimulationFixture.h"
#include "ZoneGridFiles.h"
#include "common/CScriptedPrompt.h"
#include "common/CTestSelectable.h"

#include "framework/CSelectableManager.h"
#include "framework/IItemSelectable.h"
#include "modules/dravo/selection/IDravoBCSelectable.h"
#include "selection/SelectionServices.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>
#include <vector>

// A registered selectable of a boundary-condition patch, kind and range set by the test.
class CTestBCSelectable : public CTestSelectable, public IDravoBCSelectable
{
public:
    using CTestSelectable::CTestSelectable;
    DravoBCType_e getBCType() const override { return m_eType; }
    qint64 getBCId() const override { return m_nBCId; }
    qint64 getPatchFace() const override { return m_nFace; }
    IVector3D getPatchIJKMin() const override { return m_Min; }
    IVector3D getPatchIJKMax() const override { return m_Max; }

    DravoBCType_e m_eType = DravoBCWall;
    qint64 m_nBCId = 1;
    qint64 m_nFace = 4;
    IVector3D m_Min = IVector3D(1, 1, 1);
    IVector3D m_Max = IVector3D(1, 1, 1);
};

class CDravoEditingFixture : public CDravoSimulationFixture
{
protected:
    void SetUp() override
    {
        CDravoSimulationFixture::SetUp();
        installSelectionServices();
    }
    void TearDown() override
    {
        for (auto& selectable : m_Doubles)
            SelectableManager()->removeSelectable(selectable.get(), false);
        CDravoSimulationFixture::TearDown();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setItemSelectableFactory({});
    }

    // An item of a type with its selectables in view 1.
    template <class T = CDravoItem> T* addShown(qint64 type, qint64 id, const IVector3D& dimension = IVector3D(1, 1, 1))
    {
        T* item = add<T>(type, id, QStringLiteral("item%1").arg(id), dimension);
        item->createSelectable(-1);
        return item;
    }
    // Selects the item's main selectable in view 1.
    ISelectable* select(const CItem* item)
    {
        ISelectable* main = item->getMainSelectable(1);
        EXPECT_TRUE(main);
        if (main)
            main->setIsSelected(true);
        return main;
    }
    // A registered, selected double of a mask in view 1 for an item.
    template <class T = CTestSelectable> T* selectDouble(qint64 mask, qint64 itemId = -1)
    {
        auto* selectable = new T(1000 + qint64(m_Doubles.size()), 1, m_nSimulationId, itemId, mask);
        selectable->m_bSelected = true;
        m_Doubles.emplace_back(selectable);
        SelectableManager()->addSelectable(selectable);
        return selectable;
    }
    // A zone on block 0 of a grid file of the dimension, registered.
    CZone* addGridZone(const IVector3D& dimension, const QString& name = QStringLiteral("grid.x"))
    {
        const QString path = m_Dir.filePath(name);
        EXPECT_TRUE(writeZoneGridFile(path, {dimension}));
        const qint64 id = m_pSimulation->createZone(path, 0, dimension);
        return dynamic_cast<CZone*>(m_pSimulation->getItem(id, -1));
    }

    QTemporaryDir m_Dir;
    std::vector<std::unique_ptr<CTestSelectable>> m_Doubles;
};
