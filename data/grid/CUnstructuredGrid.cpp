/*
 * Keeps a table of cell records and, beside it, groups of equally shaped cells, and answers
 * topology queries from the two. A cell's point list and shape type come from the table, while the
 * edge, face and neighbour queries count through the groups with walk. Edges and faces are
 * numbered cell by cell, so a face between two cells has one number in each, and the twin table
 * pairs them. Block list 1, the group tables and the twin and owner tables must all follow this
 * one numbering for the answers to agree.
 */
#include "data/grid/CUnstructuredGrid.h"

#include "framework/CellTopology.h"

#include <new>

namespace
{
// Number of CGNS element types, the groups of the first block.
constexpr int g_nElementTypeCount = 57;

// Makes room for n entries: a smaller buffer is replaced by one of exactly n.
void reserveEntries(qint64*& buffer, qint64& capacity, qint64 n)
{
    // A larger buffer is kept as it is, so capacity may exceed the count a query returns. Old
    // entries are not copied on replacement, and the buffer must be null or come from new[], as it
    // is freed with delete[].
    if (capacity >= n)
        return;
    delete[] buffer;
    buffer = new qint64[size_t(n)];
    capacity = n;
}

// Writes n entries entry(0) .. entry(n - 1); nothing (buffer kept) when n is 0.
template <typename Entry> qint64 writeEntries(qint64 n, qint64*& buffer, qint64& capacity, Entry entry)
{
    if (n <= 0)
        return 0;
    reserveEntries(buffer, capacity, n);
    for (qint64 k = 0; k < n; ++k)
        buffer[k] = entry(k);
    return n;
}

int validShape(qint64 shape)
{
    // Anything outside the shape range becomes a point, which keeps later lookups in the per-shape
    // tables within bounds.
    return shape >= 0 && shape < g_nShapeTypeCount ? int(shape) : ShapePoint;
}
} // namespace

// One block with an empty group per element type exists from the start, but walk finds nothing
// until block list 1 names a block.
CUnstructuredGrid::CUnstructuredGrid()
    : m_BlockList(4), m_GroupShapeType{QVector<qint64>(g_nElementTypeCount, 0)},
      m_GroupCellCount{QVector<qint64>(g_nElementTypeCount, 0)}, m_GroupConnectivity{
                                                                     QVector<qint64*>(g_nElementTypeCount, nullptr)}
{}

CUnstructuredGrid::~CUnstructuredGrid()
{
    clearCells();
}

qint64 CUnstructuredGrid::getPointCount() const
{
    if (m_nPointCount > 0)
        return m_nPointCount;
    return CGrid::getPointCount();
}

qint64 CUnstructuredGrid::calculatePlaneIntersectionOnBc(const double*, QVector<DVector3D>&, QVector<IVector3D>&,
                                                         QVector<IVector3D>&, QVector<double>&, QVector<IVector3D>&,
                                                         QVector<QVector<qint64>>&, QVector<qint64>&,
                                                         const QVector<QVector<qint64>>&, qint64&, qint64&, qint64&,
                                                         qint64&, DVector3D*&, IVector3D*&, IVector3D*&, double*&,
                                                         qint64*&, const SPlaneCutSet&)
{
    return 0;
}

void CUnstructuredGrid::cutPlaneOnBc(const double*, const QVector<QVector<qint64>>&, SPlaneCut&, const SPlaneCutSet&)
{
}

QVector<qint64>& CUnstructuredGrid::getBlockList(int index)
{
    // An index outside 0 to 3 is clamped to the nearest list, so 7 gives list 3.
    return m_BlockList[qBound(0, index, 3)];
}

SCellRecord* CUnstructuredGrid::allocateCellTable(qint64 cellCount)
{
    delete[] m_pCellTable;
    m_pCellTable = nullptr;
    m_nCellCount = 0;
    if (cellCount <= 0)
        return nullptr;
    m_pCellTable = new (std::nothrow) SCellRecord[size_t(cellCount)];
    // The count is set only once the table exists, so cellRecord's range check never admits a cell
    // without a record.
    if (m_pCellTable)
        m_nCellCount = cellCount;
    return m_pCellTable;
}

qint64* CUnstructuredGrid::allocateConnectivity(qint64 count)
{
    if (count <= 0)
        return nullptr;
    qint64* buffer = new (std::nothrow) qint64[size_t(count)];
    // The grid owns the buffer from here on and frees it in clearCells; callers must not delete
    // it.
    if (buffer)
        m_Connectivity.append(buffer);
    return buffer;
}

void CUnstructuredGrid::clearCells()
{
    delete[] m_pCellTable;
    // Pointer, count and list are reset so that a second call, such as the destructor's, frees
    // nothing twice.
    m_pCellTable = nullptr;
    m_nCellCount = 0;
    for (qint64* buffer : m_Connectivity)
        delete[] buffer;
    m_Connectivity.clear();
}

const SCellRecord* CUnstructuredGrid::cellRecord(qint64 cell) const
{
    if (!m_pCellTable || cell < 0 || cell >= m_nCellCount)
        return nullptr;
    return &m_pCellTable[cell];
}

qint64 CUnstructuredGrid::getCellPointList(qint64 cell, qint64*& points, qint64& count) const
{
    const SCellRecord* record = cellRecord(cell);
    // A cell out of range or without points gives a null array and a zero count, so the caller has
    // nothing to release.
    if (!record || !record->pPoints || record->nPointCount <= 0) {
        points = nullptr;
        count = 0;
        return 0;
    }
    count = record->nPointCount;
    points = new qint64[size_t(count)];
    // The record's offset shifts its stored numbers to grid numbers: stored 1, 2, 3 with offset -1
    // give 0, 1, 2.
    for (qint64 m = 0; m < count; ++m)
        points[m] = record->pPoints[m] + record->nIndexOffset;
    return count;
}

int CUnstructuredGrid::getCellShapeType(qint64 cell) const
{
    const SCellRecord* record = cellRecord(cell);
    return record ? getShapeTypeOfElementType(int(record->nElementType)) : ShapePoint;
}

bool CUnstructuredGrid::walk(int kind, qint64 n, SWalk* found) const
{
    if (n < 0)
        return false;
    SWalk w;
    // Subtracts each group's elements from n until n falls inside a group. With 10 cells of 4
    // faces followed by 5 cells of 6 faces, face 45 passes the first group (40 faces) and becomes
    // 5, which is local face 5 of cell 0 in the second group, with cellBase 10 and faceBase 40.
    for (qint64 block : m_BlockList[1]) {
        // Block numbers without group tables are skipped and add nothing to the numbering.
        if (block < 0 || block >= m_GroupShapeType.size() || block >= m_GroupCellCount.size())
            continue;
        const QVector<qint64>& shapes = m_GroupShapeType[int(block)];
        const QVector<qint64>& counts = m_GroupCellCount[int(block)];
        for (int group = 0; group < shapes.size() && group < counts.size(); ++group) {
            const qint64 cells = counts[group];
            const int shape = validShape(shapes[group]);
            const qint64 edges = getShapeTypeEdgeCountList()[shape];
            const qint64 faces = getShapeTypeFaceCountList()[shape];
            const qint64 per = kind == 0 ? 1 : (kind == 1 ? edges : faces);
            const qint64 total = cells * per;
            // A shape without edges or faces has a total of 0, and n is not negative, so such a
            // group is passed over before the division by per.
            if (n < total) {
                w.block = int(block);
                w.group = group;
                w.shape = shape;
                w.cell = n / per;
                w.local = n % per;
                *found = w;
                return true;
            }
            n -= total;
            // All three bases advance whatever the kind, because a query for a face may also need
            // the cell or edge base.
            w.cellBase += cells;
            w.edgeBase += cells * edges;
            w.faceBase += cells * faces;
        }
    }
    return false;
}

const qint64* CUnstructuredGrid::groupCell(const SWalk& w) const
{
    if (w.block >= m_GroupConnectivity.size() || w.group >= m_GroupConnectivity[w.block].size())
        return nullptr;
    const qint64* connectivity = m_GroupConnectivity[w.block][w.group];
    // Cells of a group lie one after another with a fixed number of points each, so cell 3 of an
    // 8-point shape starts at entry 24.
    return connectivity ? connectivity + w.cell * getShapeTypePointCountList()[w.shape] : nullptr;
}

qint64 CUnstructuredGrid::getCellEdgeList(qint64 cell, qint64*& buffer, qint64& capacity) const
{
    SWalk w;
    if (!walk(0, cell, &w))
        return 0;
    const qint64 edges = getShapeTypeEdgeCountList()[w.shape];
    // A cell's edges are consecutive: with edgeBase 60, cell 2 and 12 edges per cell they run from
    // 84 to 95.
    return writeEntries(edges, buffer, capacity, [&](qint64 k) { return w.edgeBase + w.cell * edges + k; });
}

qint64 CUnstructuredGrid::getCellFaceList(qint64 cell, qint64*& buffer, qint64& capacity) const
{
    SWalk w;
    if (!walk(0, cell, &w))
        return 0;
    const qint64 faces = getShapeTypeFaceCountList()[w.shape];
    return writeEntries(faces, buffer, capacity, [&](qint64 k) { return w.faceBase + w.cell * faces + k; });
}

qint64 CUnstructuredGrid::getCellAdjCellList(qint64 cell, qint64*& buffer, qint64& capacity) const
{
    SWalk w;
    if (!walk(0, cell, &w))
        return 0;
    const qint64 faces = getShapeTypeFaceCountList()[w.shape];
    return writeEntries(faces, buffer, capacity, [&](qint64 k) {
        // The step across goes from face to twin to the twin's owner. A face missing from the twin
        // table, or a twin missing from the owner table, also gives -1, so there is still one
        // entry per face.
        const qint64 twin = m_FaceTwin.value(int(w.faceBase + w.cell * faces + k), -1);
        return twin < 0 ? qint64(-1) : m_FaceCell.value(int(twin), -1);
    });
}

qint64 CUnstructuredGrid::getFacePointList(qint64 face, qint64*& buffer, qint64& capacity) const
{
    SWalk w;
    const qint64* cellPoints = walk(2, face, &w) ? groupCell(w) : nullptr;
    if (!cellPoints)
        return 0;
    // The faces of a shape are stored flattened: the offset finds where this face's corners begin,
    // and each corner is a position within the cell. The numbers returned are those of the group
    // connectivity, without the record offset that getCellPointList adds.
    const qint64 count = getShapeTypeFacePointCountList()[w.shape].value(int(w.local), 0);
    const qint64 offset = getShapeTypeFacePointOffsetList()[w.shape].value(int(w.local), 0);
    const QVector<qint64>& points = getShapeTypeFacePointIndexList()[w.shape];
    return writeEntries(count, buffer, capacity, [&](qint64 m) { return cellPoints[points[int(offset + m)]]; });
}

qint64 CUnstructuredGrid::getFaceEdgeList(qint64 face, qint64*& buffer, qint64& capacity) const
{
    SWalk w;
    if (!walk(2, face, &w))
        return 0;
    // A face has as many edges as corners, so the point counts and offsets also serve for the list
    // of its edges.
    const qint64 count = getShapeTypeFacePointCountList()[w.shape].value(int(w.local), 0);
    const qint64 offset = getShapeTypeFacePointOffsetList()[w.shape].value(int(w.local), 0);
    const qint64 edges = getShapeTypeEdgeCountList()[w.shape];
    const QVector<qint64>& faceEdges = getShapeTypeFaceEdgeIndexList()[w.shape];
    return writeEntries(count, buffer, capacity,
                        [&](qint64 m) { return w.edgeBase + w.cell * edges + faceEdges[int(offset + m)]; });
}

qint64 CUnstructuredGrid::getFaceAdjFaceList(qint64 face, qint64*& buffer, qint64& capacity) const
{
    if (face < 0 || face >= m_FaceTwin.size())
        return 0;
    const qint64 twin = m_FaceTwin[int(face)];
    // A boundary face gives 0 and leaves the buffer alone.
    if (twin == -1)
        return 0;
    reserveEntries(buffer, capacity, 1);
    buffer[0] = twin;
    return 1;
}

qint64 CUnstructuredGrid::getFaceCellList(qint64 face, qint64*& buffer, qint64& capacity) const
{
    if (face < 0 || face >= m_FaceTwin.size())
        return 0;
    SWalk w;
    if (!walk(2, face, &w))
        return 0;
    // Room for two is made even if only the owner is found; when 1 is returned the second entry
    // has no meaning.
    reserveEntries(buffer, capacity, 2);
    buffer[0] = w.cellBase + w.cell;
    const qint64 twin = m_FaceTwin[int(face)];
    SWalk other;
    // Both owners are found by walking, so unlike getCellAdjCellList this does not need the owner
    // table.
    if (twin == -1 || !walk(2, twin, &other))
        return 1;
    buffer[1] = other.cellBase + other.cell;
    return 2;
}

qint64 CUnstructuredGrid::getEdgePointList(qint64 edge, qint64*& buffer, qint64& capacity) const
{
    SWalk w;
    if (!walk(1, edge, &w) || !groupCell(w))
        return 0;
    reserveEntries(buffer, capacity, 2);
    const qint64* cellPoints = groupCell(w);
    // Ends are stored in pairs, so local edge 3 uses entries 6 and 7.
    const QVector<qint64>& ends = getShapeTypeEdgePointIndexList()[w.shape];
    buffer[0] = cellPoints[ends[int(2 * w.local)]];
    buffer[1] = cellPoints[ends[int(2 * w.local + 1)]];
    return 2;
}
