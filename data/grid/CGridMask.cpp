/*
 * Picks a storage grid class from the file's type and precision, gives it the block's placement
 * and id, and passes later calls on to it. Everything turns on m_pGrid: while it is null, queries
 * answer false, 0, -1, null or the mask's own lists. So initializeGrid has to run before memory is
 * allocated or points are read.
 */
#include "data/grid/CGridMask.h"

#include "data/grid/CGridCGNS.h"
#include "data/grid/CGridDoublePrecision.h"
#include "data/grid/CGridSinglePrecision.h"
#include "data/grid/CGridStarCDASCII.h"

#include "data/grid/IGridFileReader.h"

CGridMask::~CGridMask()
{
    delete m_pGrid;
}

void CGridMask::Dispose()
{
    if (m_pGrid)
        m_pGrid->Dispose();
}

void CGridMask::initializeGrid()
{
    // Repeated calls are harmless: a grid already made is kept, and a type that was once rejected
    // is not looked up again.
    if (m_pGrid || !m_bCanInitialize)
        return;
    IGridFileReader& reader = GridFileReader();
    const FileType_e type = reader.gridFileType(m_FileName, m_bIsStructured, !m_bIsStructured);
    // Whatever the reader does not report as double counts as single, so the choice of storage
    // class below has just two cases.
    m_ePrecision = reader.gridFilePrecision(type) == Precision_Double ? Precision_Double : Precision_Single;
    IGrid* grid = nullptr;
    if (m_bIsStructured) {
        if (m_ePrecision == Precision_Double)
            grid = new CGridDoublePrecision;
        else
            grid = new CGridSinglePrecision;
    } else if (type == FileType_UnstructuredBinary) {
        grid = new CGridCGNS;
    } else if (type == FileType_UnstructuredASCII) {
        grid = new CGridStarCDASCII;
    } else {
        m_bCanInitialize = false;
        return;
    }
    grid->setData(m_FileName, m_nFileIndex, m_Dimension, m_IJKOffset, m_bIsStructured);
    grid->setGridId(m_nGridId);
    // Set last, because a non-null pointer switches the forwarding on and the grid must know its
    // file and id by then.
    m_pGrid = grid;
}

bool CGridMask::isInitialized() const
{
    // True also after a rejected file type, so a true result does not promise that getInnerGrid
    // returns a grid.
    return m_pGrid || !m_bCanInitialize;
}

bool CGridMask::allocateMemory(qint64 pointCount)
{
    return m_pGrid && m_pGrid->allocateMemory(pointCount);
}

IGrid* CGridMask::getSourceGrid()
{
    // Without a storage grid the mask names itself, so callers get a grid to ask and not null.
    return m_pGrid ? m_pGrid->getSourceGrid() : this;
}

bool CGridMask::is2D() const
{
    return m_pGrid && m_pGrid->is2D();
}

qint64 CGridMask::getPointCount() const
{
    return m_pGrid ? m_pGrid->getPointCount() : 0;
}

qint64 CGridMask::getCellCount() const
{
    return m_pGrid ? m_pGrid->getCellCount() : 0;
}

QStringList& CGridMask::getBCNameList(bool load)
{
    return m_pGrid ? m_pGrid->getBCNameList(load) : m_BCNameList;
}

BCPolygonList& CGridMask::getBCPolygonList(bool load)
{
    return m_pGrid ? m_pGrid->getBCPolygonList(load) : m_BCPolygonList;
}

bool CGridMask::isInsideRange(qint64 i, qint64 j, qint64 k) const
{
    return m_pGrid && m_pGrid->isInsideRange(i, j, k);
}

bool CGridMask::isValid(qint64 i, qint64 j, qint64 k) const
{
    return m_pGrid && m_pGrid->isValid(i, j, k);
}

void CGridMask::setP(qint64 index, const DVector3D& p)
{
    if (m_pGrid)
        m_pGrid->setP(index, p);
}

QVector<IGrid*> CGridMask::getUsedGrids()
{
    return m_pGrid ? QVector<IGrid*>{m_pGrid} : QVector<IGrid*>();
}

float* CGridMask::getFloatVec(Axis_e axis)
{
    return m_pGrid ? m_pGrid->getFloatVec(axis) : nullptr;
}

double* CGridMask::getDoubleVec(Axis_e axis)
{
    return m_pGrid ? m_pGrid->getDoubleVec(axis) : nullptr;
}

void CGridMask::clearExtraVec()
{
    if (m_pGrid)
        m_pGrid->clearExtraVec();
}

qint64 CGridMask::getMemoryItemId() const
{
    return m_pGrid ? m_pGrid->getMemoryItemId() : -1;
}

void CGridMask::pointByIndex(qint64 index, double* out) const
{
    if (m_pGrid)
        m_pGrid->getP(index, out);
}

void CGridMask::pointByIJK(qint64 i, qint64 j, qint64 k, double* out) const
{
    if (m_pGrid)
        m_pGrid->getP(i, j, k, out);
}
