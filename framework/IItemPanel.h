#pragma once

#include <QWidget>

#include <functional>

class ISelectable;

// The items panel: the tree of one simulation's items in one view. The user
// interface library implements it (CItemPanel) and installs a factory; the
// simulation manager makes one panel per simulation and view and owns it.
// The panel announces its own destruction with SignalDeleted.
class IItemPanel : public QWidget
{
    Q_OBJECT

public:
    explicit IItemPanel(QWidget* parent = nullptr);
    // Sends SignalDeleted with the panel's view and simulation ids.
    ~IItemPanel() override;

    // The view the panel belongs to; set right after construction.
    void setViewId(qint64 viewId) { m_nViewId = viewId; }
    qint64 getViewId() const { return m_nViewId; }
    // Sets the simulation shown; implementations call the base and rebuild.
    virtual void setSimulationId(qint64 simulationId) { m_nSimulationId = simulationId; }
    qint64 getSimulationId() const { return m_nSimulationId; }

    // Builds the panel's tree and its connections.
    virtual void initializeData() = 0;
    // Refreshes (or inserts) a selectable's entry.
    virtual void updateSelectable(ISelectable* selectable) = 0;
    // Marks the highlighted selectable in the tree.
    virtual void updateHighlight(ISelectable* selectable) = 0;
    // Copies the selectables' selected flags into the tree's selection.
    virtual void updateSelection() = 0;
    // While held, the entries of removed selectables leave the panel's lists at once and its trees
    // together when the hold ends (a removal of many); the default removes them one by one.
    virtual void holdEntryRemovals(bool hold) { Q_UNUSED(hold); }
    // While held, the selectables the panel is to list wait in order of arrival and are listed
    // together when the hold ends, as listing them one by one would; the default lists them at once.
    virtual void holdEntryAdditions(bool hold) { Q_UNUSED(hold); }

public slots:
    // Adds or refreshes the selectable's entry.
    virtual void SlotSelectableCreated(ISelectable* selectable) = 0;
    // Removes the selectable's entry.
    virtual void SlotSelectableDeleted(ISelectable* selectable) = 0;

signals:
    void SignalDeleted(qint64 nViewId, qint64 nSimulationId);

private:
    qint64 m_nViewId = -1;
    qint64 m_nSimulationId = -1;
};

// Makes an items panel without parent; null when no factory is installed.
IItemPanel* createItemPanel();
// Installs the factory of items panels (the user interface library does); empty removes it.
void setItemPanelFactory(std::function<IItemPanel*()> factory);
