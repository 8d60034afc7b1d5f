#pragma once

#include "view/CDrawable.h"
#include "view/CSurfaceRawModel.h"

// An axis-aligned box between two corners in scene coordinates, open where a
// coordinate is not set (999999): that side is drawn at -1000 (start) or
// +1000 (end) and left out of the bounds and the draw limits.
class CRegionDrawable : public CDrawable
{
public:
    CRegionDrawable(qint64 simulationId, qint64 viewId, qint64 itemId, const DVector3D& start, const DVector3D& end);

    bool isPrepareArrays() const override;
    void prepareArrays() override;
    void Draw(bool onTop) override;
    void getDrawLimits(double* minimum, double* maximum, const QMatrix4x4& matrix) const override;
    void getGLIdPoint(CGLPoint* item, DVector3D& position, IVector3D& ijk, QString& name, double& value,
                      QString& text) override;
    // The 24 face corners, 48 line and 36 triangle entries, bounds and picking items.
    virtual void prepareRawModelGeometry();
    // Uploads the lists; the geometry becomes up to date.
    virtual void updateRawModelGeometry();
    // Compile the point, wireframe and shaded display lists.
    virtual void updatePointDisplayList();
    virtual void updateWireframeDisplayList();
    virtual void updateShadedDisplayList();

    // Stores both corners unless both equal the present ones; then everything is outdated.
    void setStartEndPoint(const DVector3D& start, const DVector3D& end);
    // The corners as given (999999 where a side is open).
    const DVector3D& getStartPoint() const { return m_Start; }
    const DVector3D& getEndPoint() const { return m_End; }
    // Sends the uniforms of the box.
    void setUniformData();

    const QVector<DVector3D>& getPositionList() const { return m_PositionList; }
    const QVector<DVector3D>& getNormalList() const { return m_NormalList; }
    const QVector<unsigned>& getWireframeIndexList() const { return m_WireframeIndexList; }
    const QVector<unsigned>& getTriangleIndexList() const { return m_TriangleIndexList; }

protected:
    DVector3D m_Start;
    DVector3D m_End;
    CSurfaceRawModel m_RawModel;
    QVector<DVector3D> m_PositionList;
    QVector<DVector3D> m_NormalList;
    QVector<float> m_IsOutlineList;
    QVector<unsigned> m_WireframeIndexList;
    QVector<unsigned> m_TriangleIndexList;
};
