#pragma once

#include "core/SCloudTriangle.h"
#include "core/SEdgeNodes.h"
#include "view/CSurfaceFrame.h"

class IISOSurfaceSource;

// An iso-surface of a scalar variable at a value, drawn from the point clouds
// of its owning selectable (which sets itself right after construction and
// recomputes the clouds). Starts in the Shaded display. Its display bytes add
// the iso variable and value to those of the drawable.
//
// The surface's vertices are the corners of the clouds' triangles one after
// another (three a triangle, each placed by its item's transform, with the
// triangle's normal); the drawable keeps them as the clouds give them and the
// values, thresholds and holes once per point of the clouds, writes the shaded
// buffer and the picking items from those and makes the arrays of the
// vertices only where something reads them.
class CISOSurface : public CSurfaceFrame
{
public:
    CISOSurface(qint64 simulationId, qint64 viewId, qint64 itemId);
    ~CISOSurface() override;

    // The drawable's display bytes, the iso variable's identification (empty
    // for none or an unknown id) and the iso value.
    QByteArray saveDispToByteArray() const override;
    void writeDispTo(CByteWriter& writer) const override;
    // Reads all three fields first; damaged or truncated bytes, a value that is
    // not finite or bytes the drawable refuses give false with nothing changed.
    bool loadDispFromByteArray(const QByteArray& bytes, double version) override;

    // The iso variable and value; a set marks everything outdated, also for an unchanged value.
    virtual void setISOVariable(qint64 variableId);
    virtual qint64 getISOVariable() const { return m_nISOVariable; }
    virtual void setISOValue(double value);
    virtual double getISOValue() const { return m_dISOValue; }
    // The drawable's kept variables and the iso variable loaded bytes named while it was not there.
    bool getHasKeptVariables() const override;
    bool resolveKeptVariables() override;

    // The picking report of a contour item: its position, the scalar
    // variable's name and the line's level. Of an iso point: its position and, while the point
    // still belongs to the same item's cloud, the colouring value interpolated
    // on its edge (none without a solution) and, while the colormap is drawn,
    // the scalar variable's name.
    void getGLIdPoint(CGLPoint* item, DVector3D& position, IVector3D& ijk, QString& name, double& value,
                      QString& text) override;

    qint64 shadedVertexCount() const override;
    void writeShadedVertices(qint64 first, qint64 last, float* data, int floats) const override;
    std::array<float, 3> shadedThreshold(qint64 v) const override;
    bool isShadedThresholdUniform() const override { return m_vPointThreshold.isEmpty(); }
    void shadedVertexState(qint64 v, float* state) const override;
    void widenSurfaceLimits(double* minimum, double* maximum, const QMatrix4x4& matrix) const override;

protected:
    // The owning selectable's clouds, or null.
    IISOSurfaceSource* getPointCloudSource() const;
    bool isPointCloudPending() const override;
    void refreshPointCloudSource() override;
    // The triangles lie one after another in the points: one value and threshold per point.
    bool isOneEntryPerPoint() const override { return true; }
    ListKind_e listKind() const override { return ListKind_Iso; }
    // Thresholds and holes need the owning selectable and are looked up for each of its base items.
    bool canSendThresholds() const override { return getSelectable() != nullptr; }
    QVector<qint64> thresholdItemIds() const override;

    // The clouds walked, their bounds (placed by their items' transforms, holes left out) and
    // the holes of their points; the arrays of the vertices are made where they are read.
    void prepareSurfaceGeometry() override;
    // The value of every point (repeated per vertex for the glyphs), interpolated from the two nodes of its edge.
    void prepareSurfaceSolution(long long repeat) override;
    void prepareSurfaceThreshold(long long repeat) override;
    void prepareSurfaceVec(long long repeat) override;
    // Five entries per vertex, skip indices (cloud, vertex in the cloud), the triangle's normal.
    void prepareVectorsGeometry() override;
    // The contour segments of every iso triangle, at the levels.
    void prepareContoursGeometry() override;
    // Every point of the clouds as a point, the triangles' edges as lines (wireframe or outline
    // shown) and the triangles when shaded, read from the clouds.
    void addPickItems(SurfaceNeed_e need, const CTransform& transform) override;
    // The vertex arrays from the clouds: points, normals, outline flags, edge pairs, holes,
    // values and thresholds, as a preparation into them would give them.
    void restoreArrays(SSurfaceArrays& a, int arrays) const override;
    // Holes are tested at the iso variable's position.
    VariablePosition_e holeColumnPosition() const override { return variablePosition(m_nISOVariable); }

    qint64 m_nISOVariable = -1;
    // The iso variable's identification as loaded bytes held it while no such variable was there.
    QByteArray m_KeptISOVariable;
    double m_dISOValue = 0.0;

private:
    // A cloud of the source as the last geometry pass walked it (its lists shared): its place
    // in the source, its item and placement, and where its vertices (three a triangle) and its
    // points start among those of every cloud walked (up to the last a triangle names). A cloud
    // without triangles, or with a triangle naming none of its points, is not walked.
    struct SWalked
    {
        int index = 0;
        qint64 item = -1;
        CTransform placement;
        qint64 firstVertex = 0;
        qint64 firstPoint = 0;
        // The points in use (the lists may hold more).
        int count = 0;
        QVector<DVector3D> points;
        QVector<SEdgeNodes> nodes;
        QVector<double> weights;
        QVector<SCloudTriangle> triangles;
        // Point p placed as the view shows it.
        DVector3D placed(int p) const
        {
            return placement.m_bIsIdentity ? points.at(p) : placement.m_Matrix.Map(points.at(p));
        }
    };
    // The clouds of the source on the walk.
    QVector<SWalked> walkClouds(const IISOSurfaceSource* source) const;
    // Walks the clouds of the source anew (the same clouds walk alike: every pass that reads them walks them).
    void walk(const IISOSurfaceSource* source);
    // The walked cloud of vertex v (its point p and its triangle's first vertex).
    const SWalked& cloudOfVertex(qint64 v, int& point, qint64& triangleStart) const;
    // The vertex's triangle's normal (unit, or zero), as a preparation computes it.
    DVector3D vertexNormal(const SWalked& cloud, qint64 triangleStart) const;
    // The normal of the triangle of the vertices walked in turn, computed once a triangle.
    class CTriangleNormal
    {
    public:
        explicit CTriangleNormal(const CISOSurface& surface) : m_Surface(surface) {}
        const DVector3D& of(const SWalked& cloud, qint64 triangleStart)
        {
            if (triangleStart != m_nStart) {
                m_Normal = m_Surface.vertexNormal(cloud, triangleStart);
                m_nStart = triangleStart;
            }
            return m_Normal;
        }

    private:
        const CISOSurface& m_Surface;
        qint64 m_nStart = -1;
        DVector3D m_Normal;
    };
    // Per walked cloud the solution of the variable for the cloud's item.
    QVector<SNodeSolution> fetchCloudSolutions(qint64 variableId, CDisposer& disposer) const;
    // Per walked cloud the hole solution at the iso variable's position while blanked points are hidden.
    QVector<SNodeSolution> fetchCloudHoles(CDisposer& disposer) const;
    // Holds the values of every solution of the lists (SNodeSolution::hold); whether any thread may read them all.
    static bool holdAll(std::initializer_list<QVector<SNodeSolution>*> lists);
    // Calls part(first, last) for consecutive ranges covering count, on the pool when shared, else
    // in order on this thread.
    template <class F> static void inParts(qint64 count, bool shared, F part);
    // Calls f(walked cloud, point in it, point of the walk) for points first to last - 1.
    template <class F> void forPoints(qint64 first, qint64 last, F f) const;
    // Calls f(walked cloud, point in it, vertex in the cloud, vertex) for vertices first to last - 1.
    template <class F> void forVertices(qint64 first, qint64 last, F f) const;
    // Fills a repeated array of the need being prepared with entry(cloud, point, vertex in the
    // cloud, vertex) for every vertex, on the pool when shared (entry then only reads).
    template <class T, class F> void fillPerVertex(QVector<T>& array, long long repeat, bool shared, F entry) const;
    // The end of the solution step: whether values are missing, and the colormap's local range (and range, when bound).
    void finishSolution(const QVector<SNodeSolution>& values);

    QVector<SWalked> m_Walk;
    qint64 m_nVertices = 0;
    qint64 m_nPoints = 0;
    // Per point of the walk: its hole flag (empty: none is one), its value (empty: every point's
    // is m_fUniformValue) and its threshold (empty: every point's is m_UniformThreshold).
    QVector<char> m_vPointHole;
    QVector<float> m_vPointValue;
    float m_fUniformValue = 0.0f;
    QVector<DVector3D> m_vPointThreshold;
    DVector3D m_UniformThreshold{0.0, 0.0, 1.0};
};
