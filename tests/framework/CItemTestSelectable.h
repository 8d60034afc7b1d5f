/*
 * Provides a selectable that answers from plain fields and counts or stores the calls made on it.
 * A test calls install() first, so that the item code obtains its selectables from this class
 * through the factory; the test can then read the public fields. Two static members, shared by all
 * instances, hand out ids and list the objects still alive.
 */
#pragma once

#include "framework/CSelectableManager.h"
#include "framework/IItemSelectable.h"
#include "framework/ISelectable.h"

#include <QVector>

// A selectable for the item tests: registers itself as the selection
// library's selectables do and records what the items ask of it.
class CItemTestSelectable : public ISelectable, public IItemSelectable
{
public:
    // With registerIt false the object gets an id and counts as living, but is not added to the
    // manager.
    CItemTestSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, bool registerIt)
        : m_nMask(mask), m_nSimulationId(simulationId), m_nViewId(viewId), m_nItemId(itemId),
          m_nId(++s_nCounter)
    {
        s_nLiving.append(m_nId);
        // Comes last, when the id and the other fields are already set, because the manager
        // receives the object itself.
        if (registerIt)
            SelectableManager()->addSelectable(this);
    }
    ~CItemTestSelectable() override { s_nLiving.removeAll(m_nId); }

    // Installs the factory of item selectables for a test.
    static void install()
    {
        setItemSelectableFactory([](qint64 mask, qint64 simulation, qint64 view, qint64 item, bool reg) {
            return new CItemTestSelectable(mask, simulation, view, item, reg);
        });
    }

    // The flag is just stored for a test to read; no getter here depends on it.
    void setIsValid(bool valid) override { m_bValid = valid; }
    QByteArray saveIdentification() const override { return QByteArray(); }
    bool isMatchIdentification(const QByteArray&) const override { return false; }
    bool getIsMainSelectable() const override { return m_bMain; }
    bool getIsSelected() const override { return m_bSelected; }
    void setIsSelected(bool selected) override { m_bSelected = selected; }
    qint64 getMask() const override { return m_nMask; }
    qint64 getBaseMask() const override { return m_nMask; }
    qint64 getSimulationId() const override { return m_nSimulationId; }
    qint64 getViewId() const override { return m_nViewId; }
    void setViewId(qint64 viewId) override { m_nViewId = viewId; }
    qint64 getItemId() const override { return m_nItemId; }
    qint64 getSelectableId() const override { return m_nId; }
    QVector<qint64> getVariableIdList() const override { return {}; }
    DVector3D getXYZMinimum() const override { return DVector3D(); }
    DVector3D getXYZMaximum() const override { return DVector3D(); }
    QPointF getColormapRange(bool) const override { return QPointF(); }
    QVector<qint64> getAnalyzeDataFilterList() const override { return {}; }

    void setIsMainSelectable(bool main) override { m_bMain = main; }
    ISelectable* getParentSelectable() const override { return m_pParent; }
    void setParentSelectable(ISelectable* parent, bool) override { m_pParent = parent; }
    bool getIsDetachedFromParent() const override { return false; }
    // Sets the child's parent field directly and does not go through setParentSelectable. A child
    // of another class is added to the list, but its parent is left untouched.
    void addChildSelectable(ISelectable* child, bool) override
    {
        m_pChildren.append(child);
        if (auto* c = dynamic_cast<CItemTestSelectable*>(child))
            c->m_pParent = this;
    }
    void refresh() override { ++m_nRefreshes; }
    // The copy takes over the mask, simulation and main flag, but gets a new id and is registered
    // in every case. Selection, parent, children and counters start from their defaults.
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override
    {
        auto* copy = new CItemTestSelectable(m_nMask, m_nSimulationId, viewId, itemId, true);
        copy->m_bMain = m_bMain;
        return copy;
    }
    void setDisplayType(DisplayType_e displayType, bool) override { m_nDisplayType = displayType; }

    qint64 m_nMask;
    qint64 m_nSimulationId;
    qint64 m_nViewId;
    qint64 m_nItemId;
    qint64 m_nId;
    bool m_bMain = false;
    bool m_bSelected = false;
    bool m_bValid = true;
    ISelectable* m_pParent = nullptr;
    // These are plain pointers: the destructor here does not delete the children.
    QVector<ISelectable*> m_pChildren;
    int m_nRefreshes = 0;
    // Stays -1 until setDisplayType is called.
    qint64 m_nDisplayType = -1;

    // Runs on across tests in the same process, so a test should compare ids with each other and
    // not with fixed numbers.
    static inline qint64 s_nCounter = 0;
    // Lets a test see whether an object was deleted without touching a pointer that may dangle.
    static inline QVector<qint64> s_nLiving;
};
