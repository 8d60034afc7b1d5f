#pragma once

#include "core/CPolygonList.h"
#include "core/SCloudTriangle.h"
#include "core/SEdgeNodes.h"
#include "view/CSurfaceFrame.h"

class IPlaneIntersector;

// The cut surface of a plane through chosen grids, drawn from the point
// clouds of the plane intersector that the owning selectable sets right after
// construction and keeps; the drawable reads the clouds and never deletes
// the intersector. Nothing is prepared while it is missing.
//
// The surface's vertices are the points of the clouds one after another; the
// drawable keeps the clouds as the intersector gives them and the values,
// thresholds and holes once per point, writes the shaded buffer, its edges and
// the picking items from those and makes the vertex arrays only where
// something reads them.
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

    qint64 shadedVertexCount() const override { return m_nPoints; }
    qint64 shadedIndexCount() const override;
    void writeShadedVertices(qint64 first, qint64 last, float* data, int floats) const override;
    bool shadedNormal(std::array<float, 3>& normal) const override;
    void writeShadedIndices(unsigned* data) const override;
    std::array<float, 3> shadedThreshold(qint64 v) const override;
    bool isShadedThresholdUniform() const override { return m_vPointThreshold.isEmpty(); }
    void shadedVertexState(qint64 v, float* state) const override;
    // The outline's line pairs over the walk's points, made once per walk and shared by the
    // arrays, the edge buffer and the picking.
    QVector<unsigned> edgeIndices() const override;
    void widenSurfaceLimits(double* minimum, double* maximum, const QMatrix4x4& matrix) const override;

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

    // The clouds walked, their bounds and the holes of their points; the vertex arrays (the cut
    // points of every cloud one after another, the unit plane normal at each, the outline
    // polygons as line pairs and the triangles) are made where they are read.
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
    // Every point of the clouds as a point, the outline's line pairs as lines (wireframe or
    // outline shown) and the triangles when shaded, read from the clouds.
    void addPickItems(SurfaceNeed_e need, const CTransform& transform) override;
    void restoreArrays(SSurfaceArrays& a, int arrays) const override;
    // The glyphs take the plane normal.
    bool constantGlyphNormal(DVector3D& normal) const override;

private:
    // A cloud of the intersector as the last geometry pass walked it (its lists shared), and
    // where its points start among those of every cloud walked; a cloud without subject or
    // points is not walked.
    struct SWalked
    {
        int index = 0;
        qint64 examined = -1;
        qint64 firstPoint = 0;
        // The points in use (the lists may hold more).
        int count = 0;
        QVector<DVector3D> points;
        QVector<SEdgeNodes> nodes;
        QVector<double> weights;
        QVector<quint64> thirdNodes;
        QVector<double> thirdWeights;
        QVector<SCloudTriangle> triangles;
        CPolygonList polygons;
        QVector<qint64> vectorPoints;
    };
    // The clouds of the intersector on the walk.
    QVector<SWalked> walkClouds() const;
    // The walked cloud of point v of the walk.
    const SWalked& cloudOfPoint(qint64 v) const;
    // The nodes point p of a cloud blends with their weights (two, or three for a point inside
    // a clipped face); their count.
    static int pointNodes(const SWalked& cloud, int p, IVector3D* nodes, double* weights);
    // A solution's value (vector) at point p of a cloud, blended over its nodes, and whether the
    // point is blanked (a node of it a hole).
    static double pointScalar(const SNodeSolution& solution, const SWalked& cloud, int p);
    static DVector3D pointVec(const SNodeSolution& solution, const SWalked& cloud, int p);
    static bool pointHole(const SNodeSolution& holes, const SWalked& cloud, int p);
    // Calls f(cloud, point) for every entry of a layout (vector points or all points), in order.
    template <class F> void forEachEntry(bool vectorLayout, F f) const;
    qint64 entryCount(bool vectorLayout) const;
    // Per examined index the solution of the variable for the examined subject's item.
    QVector<SNodeSolution> fetchCloudSolutions(qint64 variableId, CDisposer& disposer) const;
    // Per examined index the hole solution while blanked points are hidden.
    QVector<SNodeSolution> fetchCloudHoles(CDisposer& disposer) const;
    // Calls f(point of the cloud) for the outline's line pairs of a cloud, in order: each
    // polygon round (the last point joining the first), or, for one with a blanked point, its
    // fan triangles that count (all points open) round.
    template <class F> void forEdges(const SWalked& cloud, F f) const;
    // Calls f(a, b) for each line of the outline of a cloud once, where forEdges first gives it.
    template <class F> void forLines(const SWalked& cloud, F f) const;
    // Whether point p of the walk is blanked.
    bool isHolePoint(qint64 p) const { return !m_vPointHole.isEmpty() && m_vPointHole.at(int(p)); }

    // The walk's line pairs, made from the walk and its hole flags.
    QVector<unsigned> makeEdgeIndices() const;
    // Forgets the line pairs: the walk or its hole flags changed.
    void forgetEdgeIndices() const;

    QVector<SWalked> m_Walk;
    // The line pairs of the walk once asked for (edgeIndices).
    mutable QVector<unsigned> m_vEdgeIndex;
    mutable bool m_bEdgeIndexMade = false;
    // The examined ids the walk was made for.
    QVector<qint64> m_vWalkIds;
    qint64 m_nPoints = 0;
    DVector3D m_Normal;
    // Per point of the walk: its hole flag (empty: none is one), its value (empty: every point's
    // is m_fUniformValue) and its threshold (empty: every point's is m_UniformThreshold).
    QVector<char> m_vPointHole;
    QVector<float> m_vPointValue;
    float m_fUniformValue = 0.0f;
    QVector<DVector3D> m_vPointThreshold;
    DVector3D m_UniformThreshold{0.0, 0.0, 1.0};
    // The intersector's cloud revision the arrays were made from; none at first.
    quint64 m_nDrawnRevision = ~quint64(0);
};
