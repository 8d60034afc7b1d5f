/*
 * Joins several blocks into one grid by computing their common box once, in the constructor, and
 * searching the block list at each point read. List order matters, since the first valid block
 * answers. Null entries are tolerated throughout. The pack gives its blocks back when destroyed,
 * so they must not be disposed elsewhere.
 */
#include "data/grid/CGridPack.h"

CGridPack::CGridPack(const QVector<IGrid*>& blocks) : m_GridList(blocks)
{
    qint64 first[3] = {2147483647, 2147483647, 2147483647};
    qint64 last[3] = {0, 0, 0};
    bool anyDouble = false;
    for (IGrid* block : m_GridList) {
        if (!block)
            continue;
        const IVector3D offset = block->getIJKOffset();
        // The end index is inclusive, hence the minus one. Offset 10 with dimension 5 ends at 14;
        // a second block from 14 to 16 makes the box run from 10 to 16, which is 16 - 10 + 1 = 7
        // wide.
        const IVector3D end = offset + block->getDimension() - IVector3D(1, 1, 1);
        const qint64 o[3] = {offset.i, offset.j, offset.k};
        const qint64 e[3] = {end.i, end.j, end.k};
        for (int d = 0; d < 3; ++d) {
            first[d] = std::min(first[d], o[d]);
            last[d] = std::max(last[d], e[d]);
        }
        anyDouble = anyDouble || block->getPrecision() == Precision_Double;
    }
    m_IJKOffset = IVector3D(first);
    m_Dimension = IVector3D(last[0] - first[0] + 1, last[1] - first[1] + 1, last[2] - first[2] + 1);
    // One double block makes the whole pack double, so that its digits are not lost beside single
    // blocks.
    m_ePrecision = anyDouble ? Precision_Double : Precision_Single;
    clearCoordinateCaches();
}

CGridPack::~CGridPack()
{
    for (IGrid* block : m_GridList) {
        if (block)
            block->Dispose();
    }
    m_GridList.clear();
}

void CGridPack::Dispose()
{
    // Requires a pack made with new, and nothing may use it after this call.
    delete this;
}

void CGridPack::initializeGrid()
{
    for (IGrid* block : m_GridList) {
        if (block)
            block->initializeGrid();
    }
}

bool CGridPack::isInitialized() const
{
    for (IGrid* block : m_GridList) {
        if (block && !block->isInitialized())
            return false;
    }
    return true;
}

bool CGridPack::isValid(qint64 i, qint64 j, qint64 k) const
{
    for (IGrid* block : m_GridList) {
        if (block && block->isValid(i, j, k))
            return true;
    }
    return false;
}

QVector<IGrid*> CGridPack::getUsedGrids()
{
    QVector<IGrid*> result;
    for (IGrid* block : m_GridList)
        appendUsedGrids(result, block);
    return result;
}

float* CGridPack::getFloatVec(Axis_e axis)
{
    return m_ViewArrays.get<float>(*this, getPointCount(), axis, [this] { clearExtraVec(); });
}

double* CGridPack::getDoubleVec(Axis_e axis)
{
    return m_ViewArrays.get<double>(*this, getPointCount(), axis, [this] { clearExtraVec(); });
}

void CGridPack::clearExtraVec()
{
    m_ViewArrays.clear();
    ClearRevolveVec();
}

void CGridPack::pointByIndex(qint64 index, double* out) const
{
    // The index counts over the whole box and not within a block, so it becomes IJK before any
    // block is asked.
    const IVector3D ijk = extractIJK(index);
    pointByIJK(ijk.i, ijk.j, ijk.k, out);
}

void CGridPack::pointByIJK(qint64 i, qint64 j, qint64 k, double* out) const
{
    for (IGrid* block : m_GridList) {
        if (block && block->isValid(i, j, k)) {
            block->getP(i, j, k, out);
            return;
        }
    }
    // In a gap between blocks the point reads as the origin; isValid tells such a gap from a real
    // point there.
    out[0] = out[1] = out[2] = 0.0;
}
