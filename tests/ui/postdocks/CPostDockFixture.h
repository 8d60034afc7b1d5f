#pragma once

// Shared fixture of the post-processing dock tests: the geometric selection
// fixture (a test simulation of view 1 with blocks on small grid files) whose
// simulation keeps the state of its post-processing objects in its display
// bytes, so that an edit of them is an undo step; drop data of the items
// panel; and a variable of a fixed range.

#include "selection/CGridFixture.h"

#include "data/DataServices.h"
#include "data/io/DataIOServices.h"
#include "framework/CSelectableManager.h"
#include "selection/CISOSurfaceSelectable.h"
#include "selection/SelectionServices.h"
#include "ui/docks/CDockWidget.h"
#include "ui/panel/CDragData.h"

#include <QMimeData>

#include <memory>

// A test simulation whose display bytes of a view are the state of the view's selectables.
class CPostDockSimulation : public CTestSimulation
{
public:
    QByteArray saveDispToByteArray(qint64 viewId) const override
    {
        QByteArray bytes;
        for (ISelectable* selectable : SelectableManager()->getSelectableList(viewId, getId(), -1, false)) {
            const auto* shown = dynamic_cast<const CSelectable*>(selectable);
            if (!shown)
                continue;
            bytes += shown->saveDispToByteArray() + shown->saveIdentification();
            if (const auto* iso = dynamic_cast<const CISOSurfaceSelectable*>(shown))
                for (qint64 id : iso->getChosenItemIdList())
                    bytes += QByteArray::number(id) + ';';
        }
        return bytes;
    }
};

// A variable of a simulation with a fixed name and range.
class CRangeVariable : public IVariable
{
public:
    CRangeVariable(qint64 simulationId, const QString& name, const QPointF& range)
        : IVariable(simulationId, true), m_Range(range)
    {
        setName(name);
        setVariableType(0);
    }
    QPointF getRange(qint64, qint64, qint64) override { return m_Range; }
    QPointF m_Range;
};

// The naming module with one category, mask 1, that the check lists group by.
class CPostDockModule : public CNamingModule
{
public:
    QVector<qint64> getCategoryMaskList(qint64) const override { return {1}; }
};

class CPostDockFixture : public CGridFixture
{
protected:
    void SetUp() override
    {
        installDataServices();
        installDataIOServices();
        installSelectionServices();
        CGridFixture::SetUp();
        ModuleManager()->reset();
        ModuleManager()->setModuleFactory(ModuleTypeDravo, [] { return new CPostDockModule; });
        ModuleManager()->createModules();
        // The fixture's simulation makes way for one that keeps the objects' state.
        SimulationManager()->removeSimulation(m_pSimulation->id, 1);
        m_pSimulation->simulation = new CPostDockSimulation;
        m_pSimulation->id = SimulationManager()->addSimulation(m_pSimulation->simulation, 1);
    }

    // A block of the dimension (node (i, j, k) at (i - 1, j - 1, k - 1) plus the offset) with a main
    // selectable that can be cut, searched and carry iso-surfaces.
    CPlainSelectable* addShape(const IVector3D& dimension, const DVector3D& offset = DVector3D())
    {
        CTestItem* block = addBlock(dimension, [offset](qint64 i, qint64 j, qint64 k) {
            return DVector3D(double(i - 1), double(j - 1), double(k - 1)) + offset;
        });
        auto shape = std::make_unique<CPlainSelectable>(1, simulation(), 1, block->getId(), true);
        shape->setIsMainSelectable(true);
        shape->setCanCalculatePlaneIntersection(true);
        shape->setCanCalculateISOSurface(true);
        shape->setCanCalculateScalarExtreme(true);
        shape->setColumnText(0, QString("Block%1").arg(block->getId()));
        m_Shapes.push_back(std::move(shape));
        return m_Shapes.back().get();
    }
    void TearDown() override
    {
        m_Shapes.clear();
        CGridFixture::TearDown();
    }
    // Items-panel drop data of selectables (item ids 0 for each unless given).
    static std::unique_ptr<QMimeData> drop(qint64 simulationId, const QVector<qint64>& selectableIds,
                                           qint64 source = CDragData::SourceItemPanel, qint64 viewId = 1,
                                           QVector<qint64> itemIds = {})
    {
        SSelectionDragData data;
        data.source = source;
        data.viewId = viewId;
        data.simulationId = simulationId;
        data.selectableIds = selectableIds;
        if (itemIds.isEmpty() && !selectableIds.isEmpty())
            itemIds = QVector<qint64>(selectableIds.size(), 0);
        data.itemIds = itemIds;
        data.masks = QVector<qint64>(itemIds.size(), 1);
        return std::unique_ptr<QMimeData>(CDragData::createSelectionMimeData(data));
    }
    // Hears of deleted selectables as the main window wires a dock.
    static void connectDeletions(CDockWidget* dock)
    {
        QObject::connect(SelectableManager(), &CSelectableManager::SignalSelectableDeleted, dock,
                         &CDockWidget::SlotSelectableDeleted);
    }
    qint64 undoSteps() const { return m_pSimulation->simulation->getUndoCount(); }

    std::vector<std::unique_ptr<CPlainSelectable>> m_Shapes;
};
