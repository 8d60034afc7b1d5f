/*
 * Answers the source interfaces from plain public members. The template carries what both
 * interfaces share and the two classes below add their own part. Node pairs, triangles and
 * polygons are rebuilt from those members on every getter call, so a test may edit a member at any
 * time and the next call shows it. The size of m_Points sets how many clouds these rebuilt lists
 * have, and a cloud without an entry in the matching member counts as empty unless the triangle
 * fallback applies.
 */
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
        // Counts calls even when nothing is pending, so a test can tell a needless refresh from
        // none.
        ++m_nRefreshes;
        m_nPending = 0;
    }
    const QVector<QVector<DVector3D>>& getPointCloudList() const override { return m_Points; }
    // The nodes and triangles as the test wrote them (a cloud without triangles set: every three
    // points in turn one triangle).
    const QVector<QVector<SEdgeNodes>>& getNodeList() const override
    {
        // The reference handed out points at this one buffer, so a later call rewrites what an
        // earlier caller still holds.
        m_Nodes.clear();
        for (int c = 0; c < m_Points.size(); ++c) {
            const QVector<IVector3D> first = m_Nodes1.value(c);
            const QVector<IVector3D> second = m_Nodes2.value(c);
            QVector<SEdgeNodes> pairs;
            // The shorter list decides: three first nodes and two second nodes give two pairs.
            for (int p = 0; p < qMin(first.size(), second.size()); ++p)
                pairs.append(SEdgeNodes(first.at(p), second.at(p)));
            m_Nodes.append(pairs);
        }
        return m_Nodes;
    }
    const QVector<QVector<double>>& getFactorList() const override { return m_Factors; }
    const QVector<QVector<SCloudTriangle>>& getTriangleList() const override
    {
        m_CloudTriangles.clear();
        for (int c = 0; c < m_Points.size(); ++c) {
            QVector<SCloudTriangle> triangles;
            // An entry in m_Triangles wins even when it is empty. With two clouds, one entry and
            // the flag set, cloud 0 takes its entry and cloud 1 the fallback.
            if (c < m_Triangles.size() || !m_bTrianglesInTurn) {
                for (const IVector3D& t : m_Triangles.value(c))
                    triangles.append(SCloudTriangle(quint32(t.i), quint32(t.j), quint32(t.k)));
            } else {
                // Leftover points are dropped: seven points give (0, 1, 2) and (3, 4, 5), and
                // point 6 belongs to no triangle.
                for (int p = 0; p + 2 < m_Points.at(c).size(); p += 3)
                    triangles.append(SCloudTriangle(quint32(p), quint32(p + 1), quint32(p + 2)));
            }
            m_CloudTriangles.append(triangles);
        }
        return m_CloudTriangles;
    }

    // Appends a cloud: points with the two nodes and the weight of the first.
    void addCloud(const QVector<DVector3D>& points, const QVector<IVector3D>& first, const QVector<IVector3D>& second,
                  const QVector<double>& factors)
    {
        // Each vector goes in as one element, which keeps the four lists in step by cloud index.
        // m_Triangles is not extended here.
        m_Points << points;
        m_Nodes1 << first;
        m_Nodes2 << second;
        m_Factors << factors;
    }

    // Nothing raises this again after a refresh; a test that wants a second one must set it.
    qint64 m_nPending = 2;
    int m_nRefreshes = 0;
    QVector<QVector<DVector3D>> m_Points;
    QVector<QVector<IVector3D>> m_Nodes1;
    QVector<QVector<IVector3D>> m_Nodes2;
    QVector<QVector<double>> m_Factors;
    // Per cloud its triangles; with m_bTrianglesInTurn clouds past the list take every three points in turn.
    QVector<QVector<IVector3D>> m_Triangles;
    bool m_bTrianglesInTurn = false;

private:
    mutable QVector<QVector<SEdgeNodes>> m_Nodes;
    mutable QVector<QVector<SCloudTriangle>> m_CloudTriangles;
};

class CIntersectorDouble : public CCloudDouble<IPlaneIntersector>
{
public:
    const QVector<qint64>& getExaminedIdList() const override { return m_Ids; }
    DVector3D getNormal() const override { return m_Normal; }
    const QVector<CPolygonList>& getPolygonList() const override
    {
        m_PolygonLists.clear();
        for (int c = 0; c < m_Points.size(); ++c) {
            CPolygonList list;
            for (const QVector<qint64>& polygon : m_Polygons.value(c)) {
                QVector<quint32> corners;
                // Corners are stored as qint64 but handed on as quint32, so they must be
                // non-negative and fit 32 bits.
                for (qint64 q : polygon)
                    corners.append(quint32(q));
                list.append(corners.constData(), corners.size());
            }
            m_PolygonLists.append(list);
        }
        return m_PolygonLists;
    }
    const QVector<QVector<qint64>>& getVectorPointList() const override { return m_VectorPoints; }
    // The time is only recorded; the lists stay as the test set them.
    void setTimeCode(double timeCode) override { m_dTimeCode = timeCode; }
    quint64 getPointCloudRevision() const override { return m_nRevision; }

    double m_dTimeCode = -1;
    // Refreshing does not advance this, so a test that simulates changed clouds must raise it
    // itself.
    quint64 m_nRevision = 0;
    QVector<qint64> m_Ids;
    DVector3D m_Normal = DVector3D(1, 0, 0);
    QVector<QVector<QVector<qint64>>> m_Polygons;
    QVector<QVector<qint64>> m_VectorPoints;

private:
    mutable QVector<CPolygonList> m_PolygonLists;
};

// A selectable that owns iso clouds.
class CISOSelectableDouble : public CTestSelectable, public CCloudDouble<IISOSurfaceSource>
{
public:
    explicit CISOSelectableDouble(qint64 simulationId = -1) : CTestSelectable(1, 1, simulationId)
    {
        // Clouds added through addCloud alone thereby have triangles.
        m_bTrianglesInTurn = true;
    }
    const QVector<qint64>& getItemIdList() const override { return m_Ids; }

    QVector<qint64> m_Ids;
};
