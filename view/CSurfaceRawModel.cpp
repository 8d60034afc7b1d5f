#include "view/CSurfaceRawModel.h"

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
