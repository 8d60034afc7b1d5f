#include "data/grid/CInterpGrid.h"

CInterpGrid::CInterpGrid(IGrid* first, IGrid* second, double firstWeight)
    : m_pFirstGrid(first), m_pSecondGrid(second), m_dFirstWeight(firstWeight), m_dSecondWeight(1.0 - firstWeight)
{
    if (first) {
        m_Dimension = first->getDimension();
        m_IJKOffset = first->getIJKOffset();
    }
    clearCoordinateCaches();
}

CInterpGrid::~CInterpGrid()
{
    if (m_pFirstGrid)
        m_pFirstGrid->Dispose();
    if (m_pSecondGrid)
        m_pSecondGrid->Dispose();
}

void CInterpGrid::Dispose()
{
    delete this;
}

void CInterpGrid::initializeGrid()
{
    if (m_pFirstGrid)
        m_pFirstGrid->initializeGrid();
    if (m_pSecondGrid)
        m_pSecondGrid->initializeGrid();
}

bool CInterpGrid::isInitialized() const
{
    return (!m_pFirstGrid || m_pFirstGrid->isInitialized()) && (!m_pSecondGrid || m_pSecondGrid->isInitialized());
}

Precision_e CInterpGrid::getPrecision() const
{
    return m_pFirstGrid ? m_pFirstGrid->getPrecision() : CGrid::getPrecision();
}

bool CInterpGrid::is2D() const
{
    return m_pFirstGrid ? m_pFirstGrid->is2D() : CGrid::is2D();
}

qint64 CInterpGrid::getPointCount() const
{
    return m_pFirstGrid ? m_pFirstGrid->getPointCount() : 0;
}

qint64 CInterpGrid::getCellCount() const
{
    return m_pFirstGrid ? m_pFirstGrid->getCellCount() : 0;
}

QStringList& CInterpGrid::getBCNameList(bool load)
{
    return m_pFirstGrid ? m_pFirstGrid->getBCNameList(load) : m_BCNameList;
}

BCPolygonList& CInterpGrid::getBCPolygonList(bool load)
{
    return m_pFirstGrid ? m_pFirstGrid->getBCPolygonList(load) : m_BCPolygonList;
}

bool CInterpGrid::isInsideRange(qint64 i, qint64 j, qint64 k) const
{
    return m_pFirstGrid && m_pSecondGrid && m_pFirstGrid->isInsideRange(i, j, k) &&
           m_pSecondGrid->isInsideRange(i, j, k);
}

bool CInterpGrid::isValid(qint64 i, qint64 j, qint64 k) const
{
    return m_pFirstGrid && m_pSecondGrid && m_pFirstGrid->isValid(i, j, k) && m_pSecondGrid->isValid(i, j, k);
}

QVector<IGrid*> CInterpGrid::getUsedGrids()
{
    QVector<IGrid*> result;
    appendUsedGrids(result, m_pFirstGrid);
    appendUsedGrids(result, m_pSecondGrid);
    return result;
}

float* CInterpGrid::getFloatVec(Axis_e axis)
{
    return m_ViewArrays.get<float>(*this, getPointCount(), axis, [this] { clearExtraVec(); });
}

double* CInterpGrid::getDoubleVec(Axis_e axis)
{
    return m_ViewArrays.get<double>(*this, getPointCount(), axis, [this] { clearExtraVec(); });
}

void CInterpGrid::clearExtraVec()
{
    m_ViewArrays.clear();
    ClearRevolveVec();
}

void CInterpGrid::pointByIndex(qint64 index, double* out) const
{
    if (!m_pFirstGrid || !m_pSecondGrid)
        return;
    const DVector3D p = m_pFirstGrid->getP(index) * m_dFirstWeight + m_pSecondGrid->getP(index) * m_dSecondWeight;
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

void CInterpGrid::pointByIJK(qint64 i, qint64 j, qint64 k, double* out) const
{
    if (!m_pFirstGrid || !m_pSecondGrid)
        return;
    const DVector3D p = m_pFirstGrid->getP(i, j, k) * m_dFirstWeight + m_pSecondGrid->getP(i, j, k) * m_dSecondWeight;
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}
