#pragma once

#include "data/grid/SPlaneCutSet.h"
#include "framework/DisplayType.h"
#include "framework/IItemSelectable.h"
#include "framework/ISelectable.h"
#include "selection/SForceSegment.h"
#include "selection/SScalarExtreme.h"
#include "selection/SScalarIntegral.h"
#include "view/CColormap.h"

#include <QColor>
#include <QIcon>
#include <QPointF>
#include <QString>
#include <QVector>

#include <functional>

class CAnnotationColormap;
class CByteWriter;
class DVector4D;
class IGrid;
class IVector3D;
class CDrawable;
class CItem;
class CTransform;

// The base of every selectable: its ids and masks, its registration with the
// selectable manager, its place among parents, children, detached children
// and possible parents, the drawables it owns and gathers over that
// hierarchy, the small state kept in its data pack, and its display and
// identification bytes. It keeps no display attribute of its own: setters
// hand the value to the drawables, getters read it back and condense it.
// A selectable never signals by itself; it reports through the selectable
// manager. GUI thread only.
class CSelectable : public ISelectable, public IItemSelectable
{
    Q_OBJECT

public:
    // Takes the next id; registers with the selectable manager when registerNow is set
    // (concrete selectables pass false and register at the end of their own constructor).
    CSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, bool registerNow);
    // Unregisters (while registered), leaves the hierarchy and schedules the drawables' deletion.
    ~CSelectable() override;

    // Sets the id counter back to 0; for tests.
    static void resetSelectableIdCounter();

    // State and persistence.
    void setIsValid(bool valid) override;
    // The count of own drawables, then each one's display bytes.
    virtual QByteArray saveDispToByteArray() const;
    // The same bytes as a byte array field, as writer << saveDispToByteArray() writes them (a
    // selectable that writes bytes of its own writes them so).
    virtual void writeDispTo(CByteWriter& writer) const;
    // Hands each own drawable its bytes; false, with nothing changed, for damaged bytes or
    // another drawable count, and false after the first drawable that refuses its bytes.
    virtual bool loadDispFromByteArray(const QByteArray& bytes, double version);
    // While one lives, loadDispFromByteArray on this thread hands the drawables their bytes
    // without writing theirs first to compare: the selectables loaded are those of an item a
    // model load just made, whose new display the bytes hardly ever are (bytes a drawable shows
    // already change nothing). Scopes nest.
    class CNewFromLoadScope
    {
    public:
        CNewFromLoadScope();
        ~CNewFromLoadScope();
        CNewFromLoadScope(const CNewFromLoadScope&) = delete;
        CNewFromLoadScope& operator=(const CNewFromLoadScope&) = delete;
        static bool active();
    };
    // The mask, then the identification bytes of the item (empty without one).
    QByteArray saveIdentification() const override;
    // Whether the bytes carry this mask and name this selectable's item (or no item for none).
    bool isMatchIdentification(const QByteArray& bytes) const override;
    // Takes the main flag, status-bar text, legend support flag, what it can take part in (cuts,
    // iso-surfaces, extremes, integrals) and mask of another selectable.
    virtual void copySelectableData(const ISelectable* other);
    // The ids of the selectables of this one's view and simulation that stand for the given ones
    // (of another view: their copies), in their order.
    QVector<qint64> getCopiesInView(const QVector<qint64>& selectableIds) const;

    // Hierarchy. A link that would close a cycle is refused.
    ISelectable* getParentSelectable() const override;
    // Hangs the selectable under a parent (null: detaches it) and announces it.
    void setParentSelectable(ISelectable* parent, bool detached) override;
    bool getIsDetachedFromParent() const override;
    virtual void setIsDetachedFromParent(bool detached);
    virtual QVector<ISelectable*> getPossibleParentList() const;
    // Lists a further parent and becomes its ordinary child.
    virtual void addPossibleParent(ISelectable* candidate);
    virtual void removePossibleParent(ISelectable* candidate);
    // The children attached without the detach flag.
    virtual QVector<ISelectable*> getChildList() const;
    void addChildSelectable(ISelectable* child, bool detached) override;
    virtual void removeChildSelectable(ISelectable* child);
    // This selectable when it fits the mask, then its ancestors nearest first (the
    // upward walk stops at a detached link unless forced), then for mask -1 the possible parents.
    QVector<ISelectable*> getSelectableAbove(qint64 mask, bool force) override;
    // The own drawables, then those of the children (and of the detached children when asked).
    QVector<CDrawable*> getDrawableList(bool withDetached) const override;
    // This selectable, then its children's walks in the same order: whose drawables that list holds.
    QVector<const CSelectable*> getReachedSelectables(bool withDetached) const;

    // Flags and texts.
    bool getIsMainSelectable() const override;
    void setIsMainSelectable(bool main) override;
    bool getIsSelected() const override;
    void setIsSelected(bool selected) override;
    bool getIsHighlighted() const override;
    // A change is reported to the items panel.
    void setIsHighlighted(bool highlighted) override;
    // Has the selectable manager announce a double click on this selectable.
    void doubleClicked() override;
    virtual qint64 getItemOrder() const;
    virtual void setItemOrder(qint64 order);
    QString getStatusbarString() const override;
    virtual void setStatusbarString(const QString& text);
    virtual void setColumnCount(qint64 count);
    virtual qint64 getColumnCount() const;
    virtual QString getColumnText(qint64 column) const;
    virtual void setColumnText(qint64 column, const QString& text);
    // The name lists, tables and charts give it: its first two column texts ("Block 1 Imin").
    QString getLabel() const;

    // Masks and ids.
    qint64 getMask() const override;
    // A change is announced by the selectable manager.
    virtual void setMask(qint64 mask);
    qint64 getBaseMask() const override;
    virtual void setBaseMask(qint64 mask);
    virtual void setUnifyType(qint64 type);
    virtual qint64 getUnifyType() const;
    // Gives this selectable's display settings to the selectables of its unify type.
    virtual void unifyToSelectable() const;
    virtual qint64 getBaseDataDockMask() const;
    virtual void setBaseDataDockMask(qint64 mask);
    qint64 getSimulationId() const override;
    virtual void setSimulationId(qint64 simulationId);
    qint64 getViewId() const override;
    // Moves the drawables to the view (the registration is the manager's affair).
    void setViewId(qint64 viewId) override;
    qint64 getItemId() const override;
    virtual void setItemId(qint64 itemId);
    qint64 getSelectableId() const override;
    virtual void setSelectableId(qint64 selectableId);

    // Spare flag and icon.
    bool getIsFlagB() const override;
    virtual void setIsFlagB(bool flag);
    // A null icon.
    virtual QIcon getIcon() const;

    // Marks every drawable out of date.
    void refresh() override;

    // Display attributes: setters reach getDrawableList(withDetached), getters read getDrawableList(false).
    // The first drawable of getDrawableList(withDetached) is visible and not masked.
    virtual bool getVisible(bool withDetached) const;
    virtual void setVisible(bool visible, bool withDetached);
    virtual void setNodeVisible(bool visible, bool withDetached);
    // Nothing here; surface selectables override it.
    virtual void setDisplayOnNodes(bool onNodes, bool withDetached);
    // True without drawables.
    virtual bool getDisplayOnNodes() const;
    void setDisplayType(DisplayType_e type, bool withDetached) override;
    // Wireframe without drawables.
    virtual DisplayType_e getDisplayType() const;
    // Opacity in percent.
    virtual void setAlphaValue(qint64 percent, bool withDetached);
    virtual void setDrawContours(bool draw, bool withDetached);
    // Check state: 0 off or no drawable, 1 mixed, 2 on.
    virtual qint64 getDrawContours() const;
    virtual void setContourCount(qint64 count, bool withDetached);
    // 0 without drawables, -1 when they differ.
    virtual qint64 getContourCount() const;

    // Variables, vectors and threshold. Variable getters: -1 none, -2 differing.
    // The only display setter that announces the change.
    virtual void setScalarVariable(qint64 variableId, bool withDetached);
    virtual qint64 getScalarVariable() const;
    virtual void setVectorVariable(qint64 variableId, bool withDetached);
    virtual qint64 getVectorVariable() const;
    virtual void setVectorPlane(qint64 plane, bool withDetached);
    virtual qint64 getVectorPlane() const;
    virtual void setVectorSkip(qint64 skip, bool withDetached);
    virtual qint64 getVectorSkip() const;
    virtual void setVectorHeadScale(double scale, bool withDetached);
    virtual double getVectorHeadScale() const;
    virtual void setVectorBodyScale(double scale, bool withDetached);
    virtual double getVectorBodyScale() const;
    virtual void setThresholdEnabled(bool enabled, bool withDetached);
    // Check state as for contours.
    virtual qint64 getThresholdEnabled() const;
    virtual void setThresholdVariable(qint64 variableId, bool withDetached);
    virtual qint64 getThresholdVariable() const;
    virtual void setThresholdRange(const QPointF& range, bool withDetached);
    // (1, 0) without drawables, (2, 0) when they differ.
    virtual QPointF getThresholdRange() const;
    virtual void setGeometricColor(bool geometric, bool withDetached);
    virtual bool getGeometricColor() const;

    // Ranges and positions over getDrawableList(false).
    // Each drawable's scalar variable once, in the order first met (-1 included).
    QVector<qint64> getVariableIdList() const override;
    // The union of the drawables' value ranges; (0, 0) with valid false when none has one.
    virtual QPointF getVariableRange(bool& valid) const;
    // Where the smallest (largest) value of any drawable lies, the value through the argument.
    virtual DVector3D getMinimum(double& value) const;
    virtual DVector3D getMaximum(double& value) const;
    // The corners of the coordinate box of the visible drawables, as last prepared.
    DVector3D getXYZMinimum() const override;
    DVector3D getXYZMaximum() const override;
    // The drawables prepare what is outdated, so that the box above follows the
    // current geometry and placement before the next drawing.
    void updateXYZLimits();

    // Holes, colours and lines.
    virtual void setShowHoles(bool show, bool withDetached);
    virtual void setShadeColor(const QColor& color, bool withDetached);
    // Opaque black without drawables.
    virtual QColor getShadeColor() const;
    virtual void setWireframeColor(const QColor& color, bool withDetached);
    virtual QColor getWireframeColor() const;
    virtual void setLineThickness(const double& thickness, bool withDetached);
    // -1 without drawables.
    virtual double getLineThickness() const;

    // Colormap and transform preview.
    virtual void setColormap(const CColormap& colormap, bool withDetached);
    // The first drawable's colormap; a default colormap without drawables.
    virtual CColormap getColormap() const;
    virtual ColormapName_e getColormapName() const;
    // The colour table alone, each drawable's range as it is.
    void setColormapName(ColormapName_e name, bool withDetached);
    // The colormap's table with a range awaited in the group: its drawables (the detached ones too
    // with withDetached) take it from the first values the drawables of the group show, this
    // selectable's own and its attached children's (not the detached ones) among them.
    void awaitColormapRange(const CColormap& colormap, qint64 group, bool withDetached);
    // A typed range.
    virtual void setColormapRange(const QPointF& range, bool withDetached);
    // A range taken from values (shown values or a variable's whole range).
    void setColormapValueRange(const QPointF& range, ColormapRangeSource_e source, bool withDetached);
    virtual void setBindColormapToLocalRange(bool bind, bool withDetached);
    // Check state over the drawables.
    virtual qint64 getBindColormapToLocalRange() const;
    virtual void backupColormap();
    virtual void restoreColormap();
    // The union of the ranges of the visible drawables that show a scalar variable:
    // their data ranges with dataRange, else their colormap ranges; minimum above maximum for none.
    QPointF getColormapRange(bool dataRange) const override;
    virtual void setShowTransformPreview(bool show, bool withDetached);
    virtual void setTransformPreview(const CTransform& transform);
    // Whether each of its drawables shows the preview as asked: withdrawn, or shown with
    // this transform.
    bool getIsTransformPreview(bool show, const CTransform& transform) const;
    // The first drawable's colour legend, null without drawables.
    virtual CAnnotationColormap* getAnnotationColormap() const;
    virtual bool getIsSupportAnnotationColormap() const;

    // Analysis capabilities.
    // The scalar's integral over the selectable at the time code; here an all-zero result.
    virtual SScalarIntegral integrateScalar(qint64 scalarVariableId, qint64 uVariableId, qint64 vVariableId,
                                            qint64 wVariableId, double timeCode) const;
    // The forces on the selectable in segmentCount - 1 segments along the direction; here none.
    virtual QVector<SForceSegment> integrateForce(const DVector3D& direction, const QPointF& range,
                                                  qint64 segmentCount, const DVector3D& pivot,
                                                  qint64 pressureVariableId, qint64 uVariableId,
                                                  qint64 vVariableId, qint64 wVariableId,
                                                  qint64 temperatureVariableId, qint64 factorVariableId,
                                                  double timeCode) const;
    // The extremes of the variable over the children and, when it may, over the own structured grid.
    virtual SScalarExtreme getScalarExtreme(qint64 variableId) const;
    QVector<qint64> getAnalyzeDataFilterList() const override;
    virtual void setAnalyzeDataFilterList(const QVector<qint64>& list);
    // Whether the selectable, or for a main selectable one of its child items' main selectables, can be cut.
    virtual bool getCanAddToCoordinateSurface() const;
    virtual bool getCanCalculatePlaneIntersection() const;
    virtual void setCanCalculatePlaneIntersection(bool can);
    // The cut of the item's grid (main selectables only) by the plane a x + b y + c z + d = 0 at
    // the time code: the seven lists are emptied first, then hold the cut points with their
    // edge nodes and weights, the triangles and polygons over them and the listed edge points.
    // The set is that of the grid cut (what lies on the plane, the faces taken from their own cell).
    virtual void calculatePlaneIntersection(double timeCode, DVector4D plane, QVector<DVector3D>& points,
                                            QVector<IVector3D>& firstNodes, QVector<IVector3D>& secondNodes,
                                            QVector<double>& factors, QVector<IVector3D>& triangles,
                                            QVector<QVector<qint64>>& polygons, QVector<qint64>& boundaryPoints,
                                            const SPlaneCutSet& set = SPlaneCutSet()) const;
    // Why the cut of the item's grid (main selectables only) cannot be had at the time code; empty when it can.
    QString getPlaneCutNote(double timeCode) const;
    // (lowest, highest) normal . p over the item's grid nodes; (1, 0) when the selectable takes no part.
    virtual QPointF calculatePlaneNormalRange(const DVector3D& normal, double timeCode) const;
    // The same for iso-surfaces.
    virtual bool getCanAddToISOSurface() const;
    virtual bool getCanCalculateISOSurface() const;
    virtual void setCanCalculateISOSurface(bool can);
    // The same for extreme searches.
    virtual bool getCanAddToScalarExtreme() const;
    virtual bool getCanCalculateScalarExtreme() const;
    virtual void setCanCalculateScalarExtreme(bool can);
    virtual bool getCanIntegrateScalar() const;
    virtual void setCanIntegrateScalar(bool can);
    virtual bool getCanIntegrateForce() const;
    virtual void setCanIntegrateForce(bool can);
    virtual void setIsSupportAnnotationColormap(bool support);

    // What several selectables have in common: the empty-list marker for an
    // empty list, the common value, or the differing marker.
    static qint64 getScalarVariable(const QVector<ISelectable*>& selectables);
    static qint64 getVectorVariable(const QVector<ISelectable*>& selectables);
    static qint64 getThresholdVariable(const QVector<ISelectable*>& selectables);
    static qint64 getThresholdEnabled(const QVector<ISelectable*>& selectables);
    static QPointF getThresholdRange(const QVector<ISelectable*>& selectables);
    // The five above in one walk over the list, reading each selectable's drawables once and
    // condensing them as the selectable's own getters do.
    struct SSharedDisplay
    {
        qint64 scalarVariable;
        qint64 vectorVariable;
        qint64 thresholdVariable;
        qint64 thresholdEnabled;
        QPointF thresholdRange;
    };
    static SSharedDisplay getSharedDisplay(const QVector<ISelectable*>& selectables);
    static qint64 getBindColormapToLocalRange(const QVector<ISelectable*>& selectables);

protected:
    // The selectable's item in its open simulation, or null.
    CItem* findItem() const;
    // The parameters a kind of selectable (and variant) starts with: the first one runs fill
    // on its pack, every later one takes a copy of that result and shares its tables until it
    // writes. A kind's fill always starts from the same pack (the constructors' order sees to it).
    // With assertions on, fill runs every time and must give the copy's bytes.
    void startParameters(const char* kind, qint64 variant, const std::function<void()>& fill);
    // Cuts the IJK box [ijkMin, ijkMax] of the grid with the plane into the seven lists,
    // which are emptied first and hold exactly what the cut wrote afterwards. An unstructured grid is
    // cut whole where it is shown (placed or time-blended); one read without cells gives nothing.
    static void cutGrid(IGrid* grid, const DVector4D& plane, const IVector3D& ijkMin, const IVector3D& ijkMax,
                        QVector<DVector3D>& points, QVector<IVector3D>& firstNodes, QVector<IVector3D>& secondNodes,
                        QVector<double>& factors, QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons,
                        QVector<qint64>& boundaryPoints, const SPlaneCutSet& set = SPlaneCutSet());
    // Cuts the boundary rings (grid point numbers) of the unstructured grid a grid shows, where it
    // shows it, into the seven lists as cutGrid does; nothing for any other grid.
    static void cutGridBoundary(IGrid* grid, const DVector4D& plane, const QVector<QVector<qint64>>& rings,
                                QVector<DVector3D>& points, QVector<IVector3D>& firstNodes,
                                QVector<IVector3D>& secondNodes, QVector<double>& factors,
                                QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons,
                                QVector<qint64>& boundaryPoints, const SPlaneCutSet& set = SPlaneCutSet());
    // The current time code of the selectable's simulation in its view (no transient test).
    double currentTimeCode() const;
    // Whether the grid shows one unstructured grid as read, placed, or blended between two placings of it.
    static bool isUnstructuredGrid(IGrid* grid);

    // The own drawables; concrete selectables fill it and hand each drawable this selectable.
    QVector<CDrawable*> m_pDrawableList;

private:
    // Whether hanging child under parent would close a cycle (child is parent or one of its ancestors).
    static bool closesCycle(const ISelectable* parent, const ISelectable* child);
    // The capability test shared by the three getCanAddTo operations, on the given flag;
    // each main selectable is asked once, so a cyclic item tree cannot loop.
    bool canAddTo(bool (CSelectable::*flag)() const, QVector<const CSelectable*>& visited) const;
    // Searches the own structured grid for the variable's extremes.
    void searchOwnGrid(qint64 variableId, SScalarExtreme& extreme) const;

    ISelectable* m_pParent = nullptr;
    QVector<ISelectable*> m_pPossibleParentList;
    QVector<ISelectable*> m_pChildList;
    QVector<ISelectable*> m_pDetachedChildList;
    qint64 m_nSimulationId;
    qint64 m_nViewId;
    qint64 m_nItemId;
    qint64 m_nSelectableId;
    qint64 m_nMask;
    bool m_bRegistered = true;
    bool m_bFlagB = false;
    bool m_bSelected = false;
    bool m_bHighlighted = false;
    bool m_bDetachedFromParent = false;
    // Set while the destructor runs: links are undone without announcing this selectable.
    bool m_bDestroying = false;
};

// The next selectable id; counts from 0 and only grows.
extern qint64 g_nSelectableId;
