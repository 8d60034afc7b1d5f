/*
 * Loads the vertex arrays and index lists of a surface into GL buffers and draws one list per
 * call. uploadSurface records the length of each list, and the drawing methods bind a list and
 * pass a recorded length as the element count, so an upload has to come before a draw. The lists
 * all index the same vertices.
 */
#include "view/CSurfaceRawModel.h"

#include "view/CSurfaceShaderProgram.h"

void CSurfaceRawModel::drawOutlines()
{
    bindIndices(SurfaceIndices_Outline);
    DrawElements(GL_LINE_STRIP, GL_UNSIGNED_INT, m_nOutlineCount);
}

void CSurfaceRawModel::drawWireframe(unsigned mode)
{
    bindIndices(SurfaceIndices_Wireframe);
    DrawElements(mode, GL_UNSIGNED_INT, m_nWireframeCount);
}

void CSurfaceRawModel::drawShaded()
{
    bindIndices(SurfaceIndices_Shaded);
    DrawElements(GL_TRIANGLES, GL_UNSIGNED_INT, m_nShadedCount);
}

void CSurfaceRawModel::drawPoints(SurfaceIndices_e set)
{
    bindIndices(set);
    DrawElements(GL_POINTS, GL_UNSIGNED_INT, set == SurfaceIndices_Outline ? m_nOutlineCount : m_nWireframeCount);
}

void CSurfaceRawModel::uploadSurface(const QVector<DVector3D>& positions, const QVector<DVector3D>& normals,
                                     const QVector<float>& outlineFlags, const QVector<unsigned>& wireframe,
                                     const QVector<unsigned>& shaded, const QVector<unsigned>& outline)
{
    // With no positions the upload stops with the flag cleared, and the counts and buffers of an
    // earlier upload stay as they were.
    m_bHasData = !positions.isEmpty();
    if (!m_bHasData)
        return;
    const qint64 n = positions.size();
    // Three packed doubles take 24 bytes and one float takes 4. The length n comes from the
    // positions alone, so normals and outlineFlags need at least n entries.
    setVertexData(CSurfaceShaderProgram::Attribute_Position, 3, 24, n, positions.constData(), GL_DOUBLE,
                  GL_STATIC_DRAW);
    setVertexData(CSurfaceShaderProgram::Attribute_Normal, 3, 24, n, normals.constData(), GL_DOUBLE, GL_STATIC_DRAW);
    setVertexData(CSurfaceShaderProgram::Attribute_IsOutline, 1, 4, n, outlineFlags.constData(), GL_FLOAT,
                  GL_STATIC_DRAW);
    const struct
    {
        const QVector<unsigned>& list;
        SurfaceIndices_e set;
        qint64& count;
    } sets[] = {{wireframe, SurfaceIndices_Wireframe, m_nWireframeCount},
                {shaded, SurfaceIndices_Shaded, m_nShadedCount},
                {outline, SurfaceIndices_Outline, m_nOutlineCount}};
    // An empty list is not uploaded, but its count still becomes 0, so indices left from an
    // earlier surface are not drawn.
    for (const auto& set : sets) {
        if (!set.list.isEmpty())
            setIndices(set.list, set.set);
        set.count = set.list.size();
    }
}
