#pragma once

#include "core/DVector3D.h"
#include "view/CRawModel.h"

// The index sets of a surface model.
enum SurfaceIndices_e : int
{
    SurfaceIndices_Wireframe = 0,
    SurfaceIndices_Shaded = 1,
    SurfaceIndices_Outline = 2
};

// A raw model with the three index sets of a surface and one drawing call per
// set; the owning drawable sets the counts after it uploads the sets.
class CSurfaceRawModel : public CRawModel
{
public:
    CSurfaceRawModel() = default;

    // Uploads a surface: positions and normals (3 doubles each), outline flags
    // (1 float), and the non-empty index sets with their counts; the ready flag
    // is set when there are positions.
    void uploadSurface(const QVector<DVector3D>& positions, const QVector<DVector3D>& normals,
                       const QVector<float>& outlineFlags, const QVector<unsigned>& wireframe,
                       const QVector<unsigned>& shaded, const QVector<unsigned>& outline = QVector<unsigned>());
    // The outline set as a line strip.
    void drawOutlines();
    // The wireframe set in the given mode (lines or line strips).
    void drawWireframe(unsigned mode);
    // The shaded set as triangles.
    void drawShaded();
    // A set as points: the outline count for the outline set, else the wireframe count.
    void drawPoints(SurfaceIndices_e set);

    qint64 m_nOutlineCount = 0;
    qint64 m_nWireframeCount = 0;
    qint64 m_nShadedCount = 0;
};
