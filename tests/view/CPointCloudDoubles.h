#pragma once

// Doubles of the point-cloud sources the cut and iso-surface drawables read:
// the lists are set by the test; pending until refreshed, refreshes counted.

#include "common/CTestSelectable.h"
#include "view/IISOSurfaceSource.h"
#include "view/IPlaneIntersector.h"

template <class Base> class CCloudDouble : public Base
{
public:
    qint64 getNotRefreshedPointCloudCount() const override { return m_nPending; }
    void refreshPointClouds() override
    {
        ++m_nRefreshes;
        m_nPending = 0;
    }
    const QVector<QVector<DVector3D>>& getPointCloudList() const override { return m_Points; }
    const QVector<QVector<IVector3D>>& getIJK1List() const override { return m_Nodes1; }
    const QVector<QVector<IVector3D>>& getIJK2List() const override { return m_Nodes2; }
    const QVector<QVector<double>>& getFactorList() const override { return m_Factors; }

    // Appends a cloud: points with the two nodes and the weight of the first.
    void addCloud(const QVector<DVector3D>& points, const QVector<IVector3D>& first, const QVector<IVector3D>& second,
                  const QVector<double>& factors)
    {
        m_Points << points;
        m_Nodes1 << first;
        m_Nodes2 << second;
        m_Factors << factors;
    }

    qint64 m_nPending = 2;
    int m_nRefreshes = 0;
    QVector<QVector<DVector3D>> m_Points;
    QVector<QVector<IVector3D>> m_Nodes1;
    QVector<QVector<IVector3D>> m_Nodes2;
    QVector<QVector<double>> m_Factors;
};

class CIntersectorDouble : public CCloudDouble<IPlaneIntersector>
{
public:
    const QVector<qint64>& getExaminedIdList() const override { return m_Ids; }
    DVector3D getNormal() const override { return m_Normal; }
    const QVector<QVector<IVector3D>>& getTriangleList() const override { return m_Triangles; }
    const QVector<QVector<QVector<qint64>>>& getPolygonList() const override { return m_Polygons; }
    const QVector<QVector<qint64>>& getVectorPointList() const override { return m_VectorPoints; }
    void setTimeCode(double timeCode) override { m_dTimeCode = timeCode; }
    quint64 getPointCloudRevision() const override { return m_nRevision; }

    double m_dTimeCode = -1;
    quint64 m_nRevision = 0;
    QVector<qint64> m_Ids;
    DVector3D m_Normal = DVector3D(1, 0, 0);
    QVector<QVector<IVector3D>> m_Triangles;
    QVector<QVector<QVector<qint64>>> m_Polygons;
    QVector<QVector<qint64>> m_VectorPoints;
};

// A selectable that owns iso clouds.
class CISOSelectableDouble : public CTestSelectable, public CCloudDouble<IISOSurfaceSource>
{
public:
    explicit CISOSelectableDouble(qint64 simulationId = -1) : CTestSelectable(1, 1, simulationId) {}
    const QVector<qint64>& getItemIdList() const override { return m_Ids; }

    QVector<qint64> m_Ids;
};
