#pragma once

#include "selection/CItemSelectable.h"

class CDrawable;

// Common part of the selectables of the phantom shapes: an item selectable
// that owns exactly one phantom drawable and keeps no shape data itself.
class CPhantomSelectable : public CItemSelectable
{
    Q_OBJECT

public:
    ~CPhantomSelectable() override;

protected:
    // The unregistered item selectable; the default form (built from the ids only) has unify type 0.
    CPhantomSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, bool defaultForm);
    // Gives the drawable this selectable, makes it the only drawable and registers the selectable.
    void attachDrawable(CDrawable* drawable);
    // Gives a duplicate this selectable's data and display bytes; returns it.
    ISelectable* finishDuplicate(CPhantomSelectable* duplicate);
};

// A phantom selectable with its drawable of one shape class, made from the
// ids and the shape values the constructor is given.
template <class Drawable> class CPhantomSelectableOf : public CPhantomSelectable
{
public:
    // The drawable that shows the shape; the phantom sets the shape through it.
    Drawable* getDrawable() const { return m_pShapeDrawable; }

protected:
    template <class... Values>
    CPhantomSelectableOf(bool defaultForm, qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                         const Values&... values)
        : CPhantomSelectable(mask, simulationId, viewId, itemId, defaultForm),
          m_pShapeDrawable(new Drawable(simulationId, viewId, itemId, values...))
    {
        attachDrawable(m_pShapeDrawable);
    }

private:
    Drawable* m_pShapeDrawable;
};
