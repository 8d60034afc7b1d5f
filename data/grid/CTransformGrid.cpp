/*
 * Shows a source grid's points moved by a matrix, and hands requests straight to the source when
 * the matrix counts as the identity. The constructor and setTransform both go through takeMatrix,
 * which settles the pass-through flag that the array and point lookups follow. Index range and
 * validity come from the source either way, since moving points leaves their numbering alone.
 * Without a source, points stay unwritten and the two tests answer false.
 */
#include "data/grid/CTransformGrid.h"

#include <cstring>

CTransformGrid::CTransformGrid(IGrid* source, const CTransform& transform) : CSourceGridView(source)
{
    takeMatrix(transform);
}

const CTransform& CTransformGrid::identity()
{
    static const CTransform made = [] {
        CTransform unit;
        unit.setMatrix(DMatrix4x4());
        return unit;
    }();
    return made;
}

bool CTransformGrid::isIdentityBits(const DMatrix4x4& matrix)
{
    const DMatrix4x4& unit = identity().m_Matrix;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const double value = matrix(r, c);
            const double expected = unit(r, c);
            // The bytes are compared because == would take -0.0 for 0.0.
            if (std::memcmp(&value, &expected, sizeof(double)) != 0)
                return false;
        }
    return true;
}

void CTransformGrid::takeMatrix(const CTransform& transform)
{
    const DMatrix4x4& matrix = transform.m_Matrix;
    if (isIdentityBits(matrix)) {
        m_pTransform.reset();
        m_bPassThrough = true;
        return;
    }
    if (!m_pTransform)
        m_pTransform = std::make_unique<CTransform>();
    // A matrix that fails the bit test takes its flag from setMatrix. The flag can turn false only
    // here, where m_pTransform is set, so the point lookups may dereference it without a check.
    m_bPassThrough = m_pTransform->setMatrix(matrix);
}

const CTransform& CTransformGrid::getTransform() const
{
    return m_pTransform ? *m_pTransform : identity();
}

void CTransformGrid::setTransform(const CTransform& transform)
{
    takeMatrix(transform);
    clearCoordinateCaches();
}

IGrid* CTransformGrid::getSourceGrid()
{
    // Asking the source in turn lets a stack of pass-through views resolve to the first grid that
    // answers with itself.
    if (m_bPassThrough && m_pSourceGrid)
        return m_pSourceGrid->getSourceGrid();
    return this;
}

bool CTransformGrid::isInsideRange(qint64 i, qint64 j, qint64 k) const
{
    return m_pSourceGrid && m_pSourceGrid->isInsideRange(i, j, k);
}

bool CTransformGrid::isValid(qint64 i, qint64 j, qint64 k) const
{
    return m_pSourceGrid && m_pSourceGrid->isValid(i, j, k);
}

float* CTransformGrid::getFloatVec(Axis_e axis)
{
    if (m_bPassThrough)
        return m_pSourceGrid ? m_pSourceGrid->getFloatVec(axis) : nullptr;
    return CSourceGridView::getFloatVec(axis);
}

double* CTransformGrid::getDoubleVec(Axis_e axis)
{
    if (m_bPassThrough)
        return m_pSourceGrid ? m_pSourceGrid->getDoubleVec(axis) : nullptr;
    return CSourceGridView::getDoubleVec(axis);
}

void CTransformGrid::clearExtraVec()
{
    if (m_bPassThrough && m_pSourceGrid)
        m_pSourceGrid->clearExtraVec();
    releaseViewArrays();
}

void CTransformGrid::pointByIndex(qint64 index, double* out) const
{
    if (!m_pSourceGrid)
        return;
    if (m_bPassThrough) {
        m_pSourceGrid->getP(index, out);
        return;
    }
    // The source fills a local array, so out receives only mapped coordinates.
    double p[3] = {0.0, 0.0, 0.0};
    m_pSourceGrid->getP(index, p);
    m_pTransform->m_Matrix.Map(p);
    out[0] = p[0];
    out[1] = p[1];
    out[2] = p[2];
}

void CTransformGrid::pointByIJK(qint64 i, qint64 j, qint64 k, double* out) const
{
    if (!m_pSourceGrid)
        return;
    if (m_bPassThrough) {
        m_pSourceGrid->getP(i, j, k, out);
        return;
    }
    double p[3] = {0.0, 0.0, 0.0};
    m_pSourceGrid->getP(i, j, k, p);
    m_pTransform->m_Matrix.Map(p);
    out[0] = p[0];
    out[1] = p[1];
    out[2] = p[2];
}
