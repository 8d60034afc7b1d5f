#pragma once

#include "view/CSurfaceFrame.h"

class IISOSurfaceSource;

// An iso-surface of a scalar variable at a value, drawn from the point clouds
// of its owning selectable (which sets itself right after construction and
// recomputes the clouds). Starts in the Shaded display. Its display bytes add
// the iso variable and value to those of the drawable.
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

    // The iso points of every cloud one after another, placed by their item's
    // transform, with the normal of their triangle and the three edges of
    // every triangle as line pairs.
    void prepareSurfaceGeometry() override;
    // One entry per iso point (repeated), interpolated from the two nodes of its edge.
    void prepareSurfaceSolution(long long repeat) override;
    void prepareSurfaceThreshold(long long repeat) override;
    void prepareSurfaceVec(long long repeat) override;
    // Five entries per iso point, skip indices (cloud, point in the cloud), the triangle's normal.
    void prepareVectorsGeometry() override;
    // The contour segments of every iso triangle, at the levels.
    void prepareContoursGeometry() override;
    void addPickItems(SurfaceNeed_e need, const CTransform& transform) override;
    // Holes are tested at the iso variable's position.
    VariablePosition_e holeColumnPosition() const override { return variablePosition(m_nISOVariable); }

    qint64 m_nISOVariable = -1;
    // The iso variable's identification as loaded bytes held it while no such variable was there.
    QByteArray m_KeptISOVariable;
    double m_dISOValue = 0.0;

private:
    // The lists of one cloud as raw arrays, for passes that share the vertices out over the pool.
    struct SCloud
    {
        const DVector3D* points = nullptr;
        const IVector3D* first = nullptr;
        const IVector3D* second = nullptr;
        const double* weights = nullptr;
    };
    // The whole triangles of a cloud whose lists are all filled, as points; 0 for a cloud without item.
    qint64 cloudSize(const IISOSurfaceSource* source, int cloud) const;
    // The first vertex of every cloud on the walk, then the number of vertices.
    QVector<qint64> cloudStarts(const IISOSurfaceSource* source) const;
    // The raw lists of every cloud.
    static QVector<SCloud> cloudArrays(const IISOSurfaceSource* source);
    // Calls f(cloud, point, vertex) for the vertices first to last - 1 of clouds that start at starts.
    template <class F> static void forVertices(const QVector<qint64>& starts, qint64 first, qint64 last, F f);
    // Calls part(first, last) for consecutive ranges of whole triangles covering count vertices,
    // on the pool when shared, else in order on this thread; returns the number of ranges.
    template <class F> static qint64 inParts(qint64 count, bool shared, F part);
    // Holds the values of every solution of the lists (SNodeSolution::hold); whether any thread may read them all.
    static bool holdAll(std::initializer_list<QVector<SNodeSolution>*> lists);
    // Calls f(cloud, point, vertex) for every iso point in order.
    template <class F> qint64 forEachVertex(const IISOSurfaceSource* source, F f) const;
    // Per cloud the solution of the variable for the cloud's item.
    QVector<SNodeSolution> fetchCloudSolutions(const IISOSurfaceSource* source, qint64 variableId,
                                               CDisposer& disposer) const;
    // Per cloud the hole solution at the iso variable's position while blanked points are hidden.
    QVector<SNodeSolution> fetchCloudHoles(const IISOSurfaceSource* source, CDisposer& disposer) const;
    // Per cloud the placement of its item's grid (identity for a cloud without points).
    QVector<CTransform> cloudPlacements(const IISOSurfaceSource* source) const;
    // Fills a repeated array with entry(cloud, point, vertex) for every iso point, on the pool
    // when shared (entry then only reads), else in order on this thread.
    template <class T, class F> void fillPerVertex(QVector<T>& array, long long repeat, bool shared, F entry) const;

    // Whether every vertex of a surface array with one entry a vertex takes the fallback: no list has a solution.
    bool isUniform(long long repeat, std::initializer_list<const QVector<SNodeSolution>*> lists) const;
    // The end of the solution step: whether values are missing, and the colormap's local range (and range, when bound).
    void finishSolution(const QVector<SNodeSolution>& values, const IISOSurfaceSource* source);
    // How many leading entries of an array of the surface still hold what its last fill wrote,
    // when that was one value for every vertex.
    template <class T> struct SKept
    {
        qint64 count = 0;
        T value{};
    };
    // Fills the surface's array with one value for every iso point on the pool: only the entries
    // past those that kept it since the last such fill.
    template <class T> void fillUniform(QVector<T>& array, const T& value, SKept<T>& kept) const;

    // The first vertex and the item id of every cloud as the last geometry pass walked them:
    // the pick ids (cloud, point, item id) of a vertex follow from them.
    QVector<qint64> m_vCloudStart;
    QVector<qint64> m_vCloudItem;
    // The surface's entries that hold what a fill writes again: the edge pairs and outline flags
    // of so many vertices (they depend on the vertex alone), and a value or threshold the same for all.
    qint64 m_nKeptEdges = 0;
    qint64 m_nKeptOutline = 0;
    SKept<float> m_KeptValue;
    SKept<DVector3D> m_KeptThreshold;
};
