#pragma once

// Shared doubles and fixture of the selection tests: a plain selectable whose
// drawables the test adds, a drawable that records and may refuse its display
// bytes, a module that names item types and masks, and a fixture that resets
// the registries and the id counter around every test.

#include "common/CTestModule.h"
#include "view/CBareDrawable.h"

#include "framework/CDrawableManager.h"
#include "framework/CModuleManager.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "selection/CSelectable.h"
#include "data/variable/IVariable.h"

#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

// A drawable that counts the display bytes it is handed and refuses them when told.
class CRecordingDrawable : public CBareDrawable
{
public:
    using CBareDrawable::CBareDrawable;
    using CDrawable::m_bGeometryUpdated;
    using CDrawable::m_bSolutionUpdated;
    using CDrawable::m_XYZMaximum;
    using CDrawable::m_XYZMinimum;

    bool loadDispFromByteArray(const QByteArray& bytes, double version) override
    {
        ++m_nLoads;
        m_dVersion = version;
        return !m_bRefuse && CBareDrawable::loadDispFromByteArray(bytes, version);
    }

    int m_nLoads = 0;
    double m_dVersion = 0.0;
    bool m_bRefuse = false;
};

// A selectable of no particular kind; the test adds its drawables.
class CPlainSelectable : public CSelectable
{
public:
    explicit CPlainSelectable(qint64 mask = 1, qint64 simulationId = 1, qint64 viewId = 1, qint64 itemId = -1,
                              bool registerNow = false)
        : CSelectable(mask, simulationId, viewId, itemId, registerNow)
    {
    }

    // Adds an own drawable of the selectable's simulation, view and item.
    CRecordingDrawable* addDrawable()
    {
        auto* drawable = new CRecordingDrawable(getSimulationId(), getViewId(), getItemId());
        drawable->setSelectable(this);
        m_pDrawableList.append(drawable);
        return drawable;
    }
    ISelectable* createDuplicate(qint64, qint64) override { return nullptr; }
};

// A module that names item type t "Type<t>" and mask m "Mask<m>".
class CNamingModule : public CTestModule
{
public:
    CNamingModule() : CTestModule(ModuleTypeDravo, "Naming") {}
    QString getMaskName(qint64 mask) const override { return QString("Mask%1").arg(mask); }
    QString getItemTypeName(qint64 itemType) const override { return QString("Type%1").arg(itemType); }
};

class CSelectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        qRegisterMetaType<ISelectable*>();
        resetAll();
    }
    void TearDown() override
    {
        // Items remove their selectables with a deferred deletion.
        SimulationManager()->reset();
        flushDeletes();
        resetAll();
    }
    static void resetAll()
    {
        SimulationManager()->reset();
        SelectableManager()->reset();
        DrawableManager()->reset();
        ModuleManager()->reset();
        CSelectable::resetSelectableIdCounter();
    }
    // A file variable of the simulation at the position (a hole variable when asked).
    static qint64 addFileVariable(qint64 simulationId, VariablePosition_e position, bool hole)
    {
        auto* variable = new IVariable(simulationId, true);
        variable->setIsFileVariable(true);
        variable->setPosition(position);
        variable->setIsHole(hole);
        return variable->getVariableId();
    }
    // Runs the deletions scheduled with deleteLater.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    // Makes the module of type 0 a naming module.
    static void installNamingModule()
    {
        ModuleManager()->setModuleFactory(ModuleTypeDravo, [] { return new CNamingModule; });
        ModuleManager()->createModules();
    }
};
