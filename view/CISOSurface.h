#pragma once

#include "view/CSurfaceFrame.h"

class IISOSurfaceSource;

// An iso-surface of a scalar variable at a value, drawn from the point clouds
// of its owning selectable (which sets itself right after construction and
// recomputes the clouds). Starts in the Shaded display. Its display bytes add
// the iso variable and value to those of the drawable.
class CISOSurface : public CSurfaceFrame
{
    Q_OBJECT

public:
    CISOSurface(qint64 simulationId, qint64 viewId, qint64 itemId);
    ~CISOSurface() override;

    // The drawable's display bytes, the iso variable's identification (empty
    // for none or an unknown id) and the iso value.
    QByteArray saveDispToByteArray() const override;
    // Reads all three fields first; damaged or truncated bytes, a value that is
    // not finite or bytes the drawable refuses give false with nothing changed.
    bool loadDispFromByteArray(const QByteArray& bytes, double version) override;

    // The iso variable and value; a set marks everything outdated, also for an unchanged value.
    virtual void setISOVariable(qint64 variableId);
    virtual qint64 getISOVariable() const { return m_nISOVariable; }
    virtual void setISOValue(double value);
    virtual double getISOValue() const { return m_dISOValue; }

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
    double m_dISOValue = 0.0;

private:
    // The whole triangles of a cloud whose lists are all filled, as points; 0 for a cloud without item.
    qint64 cloudSize(const IISOSurfaceSource* source, int cloud) const;
    // Calls f(cloud, point, vertex) for every iso point in order.
    template <class F> qint64 forEachVertex(const IISOSurfaceSource* source, F f) const;
    // Per cloud the solution of the variable for the cloud's item.
    QVector<SNodeSolution> fetchCloudSolutions(const IISOSurfaceSource* source, qint64 variableId,
                                               CDisposer& disposer) const;
    // Per cloud the hole solution at the iso variable's position while blanked points are hidden.
    QVector<SNodeSolution> fetchCloudHoles(const IISOSurfaceSource* source, CDisposer& disposer) const;
    // Per cloud the placement of its item's grid (identity for a cloud without points).
    QVector<CTransform> cloudPlacements(const IISOSurfaceSource* source) const;
    // Fills a repeated array with one entry per iso point.
    template <class T, class F> void fillPerVertex(QVector<T>& array, long long repeat, F entry) const;

    // The pick ids (cloud, point, item id) of the surface vertices.
    QVector<IVector3D> m_vPickId;
};
