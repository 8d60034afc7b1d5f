#pragma once

#include "core/DVector3D.h"
#include "core/IVector3D.h"

#include <QVector>

#include <cfloat>

// What a surface drawable prepares data for: the surface itself (points,
// outline, wireframe, shaded), the vector glyphs and the contour lines. Each
// need keeps arrays and updated flags of its own, so that needs shown
// together never read each other's data.
enum SurfaceNeed_e : int
{
    SurfaceNeed_Surface = 0,
    SurfaceNeed_Vector = 1,
    SurfaceNeed_Contour = 2
};
constexpr int SurfaceNeedCount = 3;

// The CPU arrays of one need of a surface drawable, filled by its prepare
// steps and read by the uploads, the display lists, the draw limits and the
// picking items; with the five updated flags (true = the arrays are in the
// model or the display lists) and the bounds the need's geometry pass found.
struct SSurfaceArrays
{
    // Vertex positions (a_position).
    QVector<DVector3D> m_vPoint;
    // Vertex normals (a_normal).
    QVector<DVector3D> m_vNormal;
    // Surface indices or glyph roles per vertex (a_ij).
    QVector<DVector3D> m_vIJ;
    // Two threshold values and the hole value per vertex (a_threshold).
    QVector<DVector3D> m_vThreshold;
    // The vector variable per vertex (a_vector).
    QVector<DVector3D> m_vVector;
    // 1.0 for a vertex drawn as outline (a_isOutline).
    QVector<float> m_vIsOutline;
    // The colouring value per vertex (a_value).
    QVector<float> m_vValue;
    // Index sets 0 (wireframe), 1 (shaded triangles) and 2 (outline).
    QVector<unsigned int> m_vWireframeIndex;
    QVector<unsigned int> m_vShadedIndex;
    QVector<unsigned int> m_vOutlineIndex;
    // Per entry of m_vPoint: 1 when the geometry pass found the vertex blanked
    // (empty: none is). Blanked vertices stay out of the limits and hide their picking items.
    QVector<char> m_vHole;
    // Per entry of m_vPoint: 1 when the geometry pass evaluated the vertex
    // (empty: all were); the others hold stale or zero positions.
    QVector<char> m_vEvaluated;
    // The picking of the glyphs and contour lines. Glyphs: per vector point its
    // position (the first entry of the point), ids and hole flag. Contours:
    // per segment its ids (the positions are the segment's two points).
    QVector<IVector3D> m_vPickId;
    QVector<DVector3D> m_vPickPoint;
    QVector<char> m_vPickHole;

    // The bounds of the need's last geometry pass (empty: minimum the largest double).
    DVector3D m_XYZMinimum = DVector3D(DBL_MAX, DBL_MAX, DBL_MAX);
    DVector3D m_XYZMaximum = DVector3D(-DBL_MAX, -DBL_MAX, -DBL_MAX);

    bool m_bGeometryUpdated = false;
    bool m_bSolutionUpdated = false;
    bool m_bThresholdUpdated = false;
    bool m_bVecUpdated = false;
    bool m_bContourUpdated = false;
    // The parts (bits of the frame's parts) made since they were last outdated but not yet
    // uploaded: a second preparation before the upload leaves them as they are.
    int m_nPrepared = 0;

    // Whether vertex v counts in the draw limits: it exists, was evaluated and is no hole.
    bool countsInLimits(qint64 v) const
    {
        if (v < 0 || v >= m_vPoint.size())
            return false;
        if (v < m_vEvaluated.size() && !m_vEvaluated.at(int(v)))
            return false;
        return !(v < m_vHole.size() && m_vHole.at(int(v)));
    }
    // Whether vertex v is flagged as a hole.
    bool isHole(qint64 v) const { return v >= 0 && v < m_vHole.size() && m_vHole.at(int(v)); }
};
