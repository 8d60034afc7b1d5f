#pragma once

#include "view/CSurfaceFrame.h"

class IPlaneIntersector;

// The cut surface of a plane through chosen grids, drawn from the point
// clouds of the plane intersector that the owning selectable sets right after
// construction and keeps; the drawable reads the clouds and never deletes
// the intersector. Nothing is prepared while it is missing.
class CCoordinateSurfaceDrawable : public CSurfaceFrame
{
public:
    CCoordinateSurfaceDrawable(qint64 simulationId, qint64 viewId, qint64 itemId);
    ~CCoordinateSurfaceDrawable() override;

    // The plane cut shown; null until the owner sets it.
    IPlaneIntersector* m_pPlaneIntersector = nullptr;

    // The picking report of a contour item: its position, the scalar
    // variable's name and the line's level. Of a cut point: its position and, while the point
    // still belongs to the same subject's cloud, the colouring value
    // interpolated on its edge (none without a solution) and, while the
    // colormap is drawn, the scalar variable's name.
    void getGLIdPoint(CGLPoint* item, DVector3D& position, IVector3D& ijk, QString& name, double& value,
                      QString& text) override;

protected:
    // Thresholds and holes need the intersector and are looked up for the item
    // of every examined selectable (a cloud without one, -1, has no solution).
    bool canSendThresholds() const override { return m_pPlaneIntersector != nullptr; }
    QVector<qint64> thresholdItemIds() const override;
    bool canPrepare() const override;
    // A cut point blends nodes: it is blanked by the hole values of its nodes, as the
    // integrals over the cut count it, whichever way values are shown.
    VariablePosition_e holeColumnPosition() const override { return VariablePosition_Nodes; }
    // True without an intersector, while it has clouds to recompute, and when its clouds
    // are not those the arrays were made from (another reader of the cut brought it up to date).
    bool isPointCloudPending() const override;
    // Brings the cut to the drawable's time code and notes the clouds the arrays are made from.
    void refreshPointCloudSource() override;

    // The cut points of every cloud one after another, the unit plane normal
    // at each, the outline polygons as line pairs and the triangles.
    void prepareSurfaceGeometry() override;
    // The steps walk the points of every cloud (surface) or the points that
    // carry vectors (vector glyphs); values and thresholds on a cut point are
    // interpolated from the two nodes of its edge.
    void prepareSurfaceSolution(long long repeat) override;
    void prepareSurfaceThreshold(long long repeat) override;
    void prepareSurfaceVec(long long repeat) override;
    // The points listed as vector points, one entry each, skip indices (-1, position in the list).
    void prepareVectorsGeometry() override;
    // The contour segments of every cut triangle, at the levels.
    void prepareContoursGeometry() override;
    void addPickItems(SurfaceNeed_e need, const CTransform& transform) override;
    // The glyphs take the plane normal.
    bool constantGlyphNormal(DVector3D& normal) const override;

private:
    // The points of a cloud whose lists are all filled; 0 for a cloud without subject.
    qint64 cloudSize(int cloud) const;
    // The nodes point p of cloud c blends with their weights (two, or three for a point inside
    // a clipped face); their count.
    int pointNodes(int c, qint64 p, IVector3D* nodes, double* weights) const;
    // A solution's value (vector) at point p of cloud c, blended over its nodes, and whether the
    // point is blanked (a node of it a hole).
    double pointScalar(const SNodeSolution& solution, int c, qint64 p) const;
    DVector3D pointVec(const SNodeSolution& solution, int c, qint64 p) const;
    bool pointHole(const SNodeSolution& holes, int c, qint64 p) const;
    // Calls f(cloud, point) for every entry of a layout (vector points or all points), in order.
    template <class F> void forEachEntry(bool vectorLayout, F f) const;
    qint64 entryCount(bool vectorLayout) const;
    // Per cloud the solution of the variable for the examined subject's item.
    QVector<SNodeSolution> fetchCloudSolutions(qint64 variableId, CDisposer& disposer) const;
    // Per cloud the hole solution while blanked points are hidden.
    QVector<SNodeSolution> fetchCloudHoles(CDisposer& disposer) const;

    // The pick ids (cloud, point, examined id) of the surface vertices.
    QVector<IVector3D> m_vPickId;
    // The intersector's cloud revision the arrays were made from; none at first.
    quint64 m_nDrawnRevision = ~quint64(0);
};
