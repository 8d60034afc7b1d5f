/*
 * Passes the grid to the file reader for loading and works out how many points it needs.
 */
#include "data/grid/CUnstructuredStorageGrid.h"

#include "data/grid/IGridFileReader.h"

QStringList& CUnstructuredStorageGrid::getBCNameList(bool load)
{
    if (load)
        ensureLoaded();
    return m_BCNameList;
}

BCPolygonList& CUnstructuredStorageGrid::getBCPolygonList(bool load)
{
    if (load)
        ensureLoaded();
    return m_BCPolygonList;
}

int CUnstructuredStorageGrid::readFile()
{
    return GridFileReader().loadUnstructuredGrid(this);
}

qint64 CUnstructuredStorageGrid::requiredPointCount() const
{
    // Dimension (10, 5, 1) with offset (1, 1, 1) gives 10 * 5 * 1 = 50; a direction without points
    // gives 0.
    const IVector3D n = getDimension() - getIJKOffset() + IVector3D(1, 1, 1);
    return n.i > 0 && n.j > 0 && n.k > 0 ? n.i * n.j * n.k : 0;
}
