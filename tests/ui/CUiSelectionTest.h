#pragma once

// Shared doubles of the tests of the widgets that list selectables: a
// selectable with a text and an item order, and the reset of the registries.

#include "framework/CModuleManager.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "selection/CSelectable.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>

// A selectable of view 1 with a text in column 0 and an item order; counts double-clicks.
class CTextSelectable : public CSelectable
{
public:
    CTextSelectable(const QString& text, qint64 mask, qint64 simulationId, qint64 viewId = 1, qint64 order = 0)
        : CSelectable(mask, simulationId, viewId, 100 + order, false)
    {
        setColumnText(0, text);
        setItemOrder(order);
    }
    ISelectable* createDuplicate(qint64, qint64) override { return nullptr; }
    void doubleClicked() override { ++m_nDoubleClicks; }
    int m_nDoubleClicks = 0;
};

// Empties the simulation, selectable and module registries and restarts the selectable ids.
inline void resetSelectionRegistries()
{
    SimulationManager()->reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SelectableManager()->reset();
    ModuleManager()->reset();
    CSelectable::resetSelectableIdCounter();
}

// The occurrence-th action (counted from 0) with the text, or null.
inline QAction* findAction(const QList<QAction*>& actions, const QString& text, int occurrence = 0)
{
    int seen = 0;
    for (QAction* action : actions)
    {
        if (action->text() == text && seen++ == occurrence)
            return action;
    }
    return nullptr;
}
