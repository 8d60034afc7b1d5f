#pragma once

#include "framework/NameLists.h"

#include <QPointF>
#include <QRunnable>
#include <QVector>

class CDrawable;
class ISelectable;

// A scene object of one 3-D view, as the layers below the view reach it: the
// drawable manager indexes drawables by these ids, the selectable manager asks
// what they stand for and whether they are visible, variables re-point them
// and mark them outdated. The view library's CDrawable implements it (and adds
// the drawing, colour and picking operations of its own).
class IDrawable : public QRunnable
{
public:
    IDrawable() { setAutoDelete(false); }
    ~IDrawable() override = default;

    // Prepares the drawing arrays (the runnable's work).
    void run() override { prepareArrays(); }

    // Unregisters the drawable and deletes it once control returns to the event loop.
    virtual void startDelete() = 0;
    // The drawable as the view library's CDrawable, or null (a view's walks ask it of every drawable).
    virtual CDrawable* asDrawable() { return nullptr; }
    // Rebuilds whatever is out of date for drawing.
    virtual void prepareArrays() = 0;

    // The drawable's own id (program-wide counter, given before it registers).
    virtual qint64 getDrawableId() const = 0;
    virtual void setDrawableId(qint64 id) = 0;
    // The view the drawable belongs to.
    virtual qint64 getViewId() const = 0;
    virtual void setViewId(qint64 viewId) = 0;
    // The simulation the drawable shows part of.
    virtual qint64 getSimulationId() const = 0;

    // The selectables the drawable stands for: its owner and the ones above it that fit the mask.
    virtual QVector<ISelectable*> getSelectableList(qint64 mask, bool force) const = 0;
    // True when the drawable is visible and not masked.
    virtual bool getVisible() const = 0;
    virtual void setVisible(bool visible) = 0;

    // Variables shown by the drawable (ids, -1 for none).
    virtual qint64 getScalarVariable() const = 0;
    virtual void setScalarVariable(qint64 variableId) = 0;
    virtual qint64 getVectorVariable() const = 0;
    virtual void setVectorVariable(qint64 variableId) = 0;
    virtual qint64 getThresholdVariable() const = 0;
    virtual void setThresholdVariable(qint64 variableId) = 0;
    // Variables that loaded display bytes named but that were not there then: whether there are
    // any, and taking up those that are there now (true when one was found).
    virtual bool getHasKeptVariables() const { return false; }
    virtual bool resolveKeptVariables() { return false; }

    // Where the colormap's own range came from, and that range.
    virtual ColormapRangeSource_e getColormapRangeSource() const { return ColormapRangeTyped; }
    virtual QPointF getColormapBaseRange() const { return QPointF(1, 0); }
    // The range of the shown values, the arrays prepared first when out of date;
    // minimum above maximum when there is none.
    virtual QPointF updateColormapRange() { return QPointF(1, 0); }
    // Takes a colormap range that came from values, noting from which.
    virtual void setColormapValueRange(const QPointF& range, ColormapRangeSource_e source)
    {
        Q_UNUSED(range);
        Q_UNUSED(source);
    }

    // Marks one part of the prepared data out of date.
    virtual void setGeometryOutdated() = 0;
    virtual void setSolutionOutdated() = 0;
    virtual void setThresholdOutdated() = 0;
    virtual void setVectorOutdated() = 0;
    virtual void setContourOutdated() = 0;
    // Marks every prepared array and display list out of date.
    virtual void setAllOutdated()
    {
        setGeometryOutdated();
        setSolutionOutdated();
        setThresholdOutdated();
        setVectorOutdated();
        setContourOutdated();
    }
};
