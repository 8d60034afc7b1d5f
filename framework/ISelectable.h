#pragma once

#include "core/CDataPack.h"
#include "core/DVector3D.h"

#include <QByteArray>
#include <QObject>
#include <QPointF>
#include <QVector>

class CDrawable;
class QKeyEvent;
class QMouseEvent;
class QWheelEvent;

// Anything a 3-D view can pick, highlight, select, show or hide. The selection
// library's CSelectable implements it; these are the operations through which
// the selectable registry and the selection operations reach a selectable.
class ISelectable : public QObject, public CDataPack
{
    Q_OBJECT

public:
    ~ISelectable() override = default;

    // Clears the registered flag before a deferred deletion.
    virtual void setIsValid(bool valid) = 0;
    // Bytes that name the selectable across a save and a reopen.
    virtual QByteArray saveIdentification() const = 0;
    // Whether identification bytes name this selectable.
    virtual bool isMatchIdentification(const QByteArray& bytes) const = 0;

    // Whether the selectable represents its whole item in its view.
    virtual bool getIsMainSelectable() const = 0;
    // The selection state. A change of it, of the highlight or of the selectables above one bumps
    // the scene's revision (SceneRevision.h).
    virtual bool getIsSelected() const = 0;
    virtual void setIsSelected(bool selected) = 0;
    // The hover highlight; its drawables then draw highlighted.
    virtual bool getIsHighlighted() const { return false; }
    virtual void setIsHighlighted(bool highlighted) { Q_UNUSED(highlighted); }
    // The text the status bar shows for the selectable.
    virtual QString getStatusbarString() const { return QString(); }
    // The reaction to a double click in a view; none.
    virtual void doubleClicked() {}
    // Whether the selectable takes a view's input events before the view; false.
    virtual bool getIsFlagB() const { return false; }
    // Input hooks offered while the selectable is hovered and takes input: true
    // when the selectable consumed the event; the base consumes none.
    virtual bool keyPressHook(QKeyEvent* /*event*/) { return false; }
    virtual bool keyReleaseHook(QKeyEvent* /*event*/) { return false; }
    virtual bool mousePressHook(QMouseEvent* /*event*/) { return false; }
    virtual bool mouseMoveHook(QMouseEvent* /*event*/) { return false; }
    virtual bool mouseReleaseHook(QMouseEvent* /*event*/) { return false; }
    virtual bool mouseDoubleClickHook(QMouseEvent* /*event*/) { return false; }
    virtual bool wheelHook(QWheelEvent* /*event*/) { return false; }
    // The view drawables that show the selectable (with those of detached children on request); none.
    virtual QVector<CDrawable*> getDrawableList(bool withDetached) const
    {
        Q_UNUSED(withDetached);
        return {};
    }
    // The selectable when the mask is -1 or holds all its mask bits, followed by
    // the selectables above it (a selectable without a parent lists only itself).
    virtual QVector<ISelectable*> getSelectableAbove(qint64 mask, bool force)
    {
        Q_UNUSED(force);
        if (mask == -1 || (getMask() & mask) == getMask())
            return {this};
        return {};
    }

    // The category bits the view masks filter by.
    virtual qint64 getMask() const { return -1000; }
    // The second mask the registry can filter by instead.
    virtual qint64 getBaseMask() const { return -1000; }
    // The simulation that shows the selectable.
    virtual qint64 getSimulationId() const = 0;
    // The view that shows the selectable.
    virtual qint64 getViewId() const = 0;
    // Moves the selectable's drawables to another view (the registry re-registers it).
    virtual void setViewId(qint64 viewId) = 0;
    // The item the selectable belongs to, -1 for none.
    virtual qint64 getItemId() const = 0;
    // The selectable's process-wide id.
    virtual qint64 getSelectableId() const = 0;

    // The ids of the variables the selectable shows (-1 entries for none).
    virtual QVector<qint64> getVariableIdList() const = 0;
    // The corners of the selectable's coordinate box.
    virtual DVector3D getXYZMinimum() const = 0;
    virtual DVector3D getXYZMaximum() const = 0;
    // The colormap's value range (minimum in x, maximum in y); from the data with dataRange.
    virtual QPointF getColormapRange(bool dataRange) const = 0;
    // The ids of the data filters the selectable is attached to.
    virtual QVector<qint64> getAnalyzeDataFilterList() const = 0;
    // A variable is being removed: a selectable that uses it lets go of it.
    virtual void variableIdDeleted(qint64 variableId) { Q_UNUSED(variableId); }
};
