#pragma once

#include "view/CDrawable.h"
#include "view/CSurfaceRawModel.h"

#include <QStringList>

// Named planar polygons with ready-made triangulations, drawn as points,
// closed outlines and flat-shaded faces by the display type; a pick answers
// the polygon's name.
class CPolygonPackDrawable : public CDrawable
{
public:
    // Polygons (corners), per polygon its triangles as local corner indices (three per triangle), names.
    CPolygonPackDrawable(const QVector<QVector<DVector3D>>& polygons, const QVector<QVector<long long>>& triangles,
                         const QStringList& names, qint64 simulationId, qint64 viewId, qint64 itemId);

    bool isPrepareArrays() const override;
    void prepareArrays() override;
    void Draw(bool depthTestOff) override;
    void getDrawLimits(double* minimum, double* maximum, const QMatrix4x4& matrix) const override;
    void getGLIdPoint(CGLPoint* item, DVector3D& position, IVector3D& ijk, QString& name, double& value,
                      QString& text) override;
    virtual QVector<QVector<DVector3D>> getPolygonList() const { return m_PolygonList; }
    virtual QStringList getNameList() const { return m_NameList; }
    virtual QVector<QVector<long long>> getTriangleList() const { return m_TriangleList; }
    virtual qint64 getPolygonCount() const { return m_PolygonList.size(); }
    // Vertex, normal, edge and triangle lists, bounds and picking items.
    virtual void prepareRawModelGeometry();
    // Uploads the lists; the geometry becomes up to date.
    virtual void updateRawModelGeometry();
    // Compile the point, wireframe and shaded display lists.
    virtual void updatePointDisplayList();
    virtual void updateWireframeDisplayList();
    virtual void updateShadedDisplayList();

    // Sends the uniforms of the pack.
    void setUniformData();

    // The prepared lists.
    const QVector<DVector3D>& getPositionList() const { return m_PositionList; }
    const QVector<DVector3D>& getNormalList() const { return m_NormalList; }
    const QVector<unsigned int>& getEdgeIndexList() const { return m_EdgeIndexList; }
    const QVector<unsigned int>& getTriangleIndexList() const { return m_TriangleIndexList; }

protected:
    CSurfaceRawModel m_RawModel;
    QVector<DVector3D> m_PositionList;
    QVector<DVector3D> m_NormalList;
    QVector<float> m_IsOutlineList;
    QVector<unsigned int> m_EdgeIndexList;
    QVector<unsigned int> m_TriangleIndexList;
    QVector<QVector<DVector3D>> m_PolygonList;
    QVector<QVector<long long>> m_TriangleList;
    QStringList m_NameList;
};
