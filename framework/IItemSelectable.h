#pragma once

#include "framework/DisplayType.h"

#include <QtGlobal>

#include <functional>

class ISelectable;

// What items need of their selectables beyond ISelectable: setting the
// main-selectable flag, the selectable tree, a refresh after the item changed, a duplicate in
// another view and the display type. The selection library's CSelectable
// implements it beside ISelectable; items reach it by dynamic_cast.
class IItemSelectable
{
public:
    virtual ~IItemSelectable() = default;

    // Makes the selectable its item's main selectable in its view (ISelectable::getIsMainSelectable reads it).
    virtual void setIsMainSelectable(bool main) = 0;
    // The parent selectable, or null.
    virtual ISelectable* getParentSelectable() const = 0;
    // Links the selectable under a parent (null detaches it); items pass false for the flag.
    virtual void setParentSelectable(ISelectable* parent, bool flag) = 0;
    // Adds a child selectable; items pass false for the flag.
    virtual void addChildSelectable(ISelectable* child, bool flag) = 0;
    // Whether it hangs under its parent detached (the flag it was linked with).
    virtual bool getIsDetachedFromParent() const = 0;
    // Rebuilds the selectable's drawing from its item's current data.
    virtual void refresh() = 0;
    // A new selectable of the same class in another view for an item, with this one's data and display state.
    virtual ISelectable* createDuplicate(qint64 viewId, qint64 itemId) = 0;
    // Once every selectable of a view was copied into this one's view: takes what the source
    // refers to among them (the subjects of a cut or of an extreme point) as the copies there.
    virtual void takeCopiedReferences(const ISelectable* source) { Q_UNUSED(source); }
    // Sets the display type.
    virtual void setDisplayType(DisplayType_e displayType, bool flag) = 0;
};

// The item operations of a selectable, or null when it offers none.
IItemSelectable* itemSelectable(ISelectable* selectable);

// Makes the selectable of a whole item in one view (CItemSelectable), registered with
// the selectable manager when asked; null when no factory is installed.
ISelectable* createItemSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, bool registerIt);
// Installs the factory of item selectables (the selection library does); empty removes it.
void setItemSelectableFactory(std::function<ISelectable*(qint64, qint64, qint64, qint64, bool)> factory);
