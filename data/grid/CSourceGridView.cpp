/*
 * Forwards questions about file, size, state and boundary data to a source grid, and falls back to
 * the base class or an empty result when there is none. Dimension and IJK offset are copied at
 * construction. The coordinate arrays are the view's own: the getters build them on request in
 * m_ViewArrays, and releaseViewArrays or clearCoordinateCaches drops them, which has to happen
 * after the source's coordinates change.
 */
#include "data/grid/CSourceGridView.h"

CSourceGridView::CSourceGridView(IGrid* source) : m_pSourceGrid(source)
{
    if (source) {
        m_Dimension = source->getDimension();
        m_IJKOffset = source->getIJKOffset();
    }
    // Calls the base version by name, because the view's arrays are still empty here and need no
    // release.
    CGrid::clearCoordinateCaches();
}

void CSourceGridView::Dispose()
{
    if (m_pSourceGrid)
        m_pSourceGrid->Dispose();
}

void CSourceGridView::initializeGrid()
{
    if (m_pSourceGrid)
        m_pSourceGrid->initializeGrid();
}

bool CSourceGridView::isInitialized() const
{
    // Without a source the view counts as initialized, while allocateMemory answers false.
    return !m_pSourceGrid || m_pSourceGrid->isInitialized();
}

bool CSourceGridView::allocateMemory(qint64 pointCount)
{
    return m_pSourceGrid && m_pSourceGrid->allocateMemory(pointCount);
}

QString CSourceGridView::getFileName() const
{
    return m_pSourceGrid ? m_pSourceGrid->getFileName() : CGrid::getFileName();
}

qint64 CSourceGridView::getFileIndex() const
{
    return m_pSourceGrid ? m_pSourceGrid->getFileIndex() : CGrid::getFileIndex();
}

Precision_e CSourceGridView::getPrecision() const
{
    return m_pSourceGrid ? m_pSourceGrid->getPrecision() : CGrid::getPrecision();
}

bool CSourceGridView::is2D() const
{
    return m_pSourceGrid ? m_pSourceGrid->is2D() : CGrid::is2D();
}

qint64 CSourceGridView::getPointCount() const
{
    return m_pSourceGrid ? m_pSourceGrid->getPointCount() : 0;
}

qint64 CSourceGridView::getCellCount() const
{
    return m_pSourceGrid ? m_pSourceGrid->getCellCount() : 0;
}

QStringList& CSourceGridView::getBCNameList(bool load)
{
    return m_pSourceGrid ? m_pSourceGrid->getBCNameList(load) : m_BCNameList;
}

BCPolygonList& CSourceGridView::getBCPolygonList(bool load)
{
    return m_pSourceGrid ? m_pSourceGrid->getBCPolygonList(load) : m_BCPolygonList;
}

QVector<IGrid*> CSourceGridView::getUsedGrids()
{
    return m_pSourceGrid ? m_pSourceGrid->getUsedGrids() : QVector<IGrid*>();
}

float* CSourceGridView::getFloatVec(Axis_e axis)
{
    return m_ViewArrays.get<float>(*this, viewPointCount(), axis, [this] { releaseViewArrays(); });
}

double* CSourceGridView::getDoubleVec(Axis_e axis)
{
    return m_ViewArrays.get<double>(*this, viewPointCount(), axis, [this] { releaseViewArrays(); });
}

qint64 CSourceGridView::viewPointCount() const
{
    // Uses the view's own dimension, which sizes its arrays, while getPointCount asks the source.
    const IVector3D n = m_Dimension;
    return n.i * n.j * n.k;
}

qint64 CSourceGridView::getMemoryItemId() const
{
    return m_pSourceGrid ? m_pSourceGrid->getMemoryItemId() : -1;
}

void CSourceGridView::releaseViewArrays()
{
    m_ViewArrays.clear();
    ClearRevolveVec();
}

void CSourceGridView::clearCoordinateCaches()
{
    CGrid::clearCoordinateCaches();
    releaseViewArrays();
}
