#pragma once

#include "data/grid/CGrid.h"
#include "data/grid/SCellRecord.h"

// Base of the grids of mixed cells (STAR-CD and CGNS): the cell table that
// the loaders fill, the element-group description from which edges and faces
// are numbered, and the topology queries. Lists 7 to 21 follow the buffer
// protocol: a buffer smaller than the entries to write is replaced by one of
// exactly that size; nothing found leaves buffer and capacity alone.
class CUnstructuredGrid : public CGrid
{
public:
    CUnstructuredGrid();
    ~CUnstructuredGrid() override;

    // 2.
    int getGridType() const override { return 2; }
    // False.
    bool is2D() const override { return false; }
    // The points the loader set, else the product of the dimension.
    qint64 getPointCount() const override;
    qint64 getEdgeCount() const override { return m_nEdgeCount; }
    qint64 getFaceCount() const override { return m_nFaceCount; }
    qint64 getCellCount() const override { return m_nCellCount; }

    // Whether the grid's reader takes its cells, so that it has cells to cut.
    virtual bool readsCells() const { return true; }
    // Cuts boundary polygons with the plane; this base cuts nothing and gives 0.
    virtual qint64 calculatePlaneIntersectionOnBc(
        const double* plane, QVector<DVector3D>& points, QVector<IVector3D>& ijkA, QVector<IVector3D>& ijkB,
        QVector<double>& factors, QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons,
        QVector<qint64>& edgeList, const QVector<QVector<qint64>>& bcPolygons, qint64& capacity, qint64& count,
        qint64& edgeCapacity, qint64& edgeCount, DVector3D*& pointData, IVector3D*& ijkAData, IVector3D*& ijkBData,
        double*& factorData, qint64*& edgeData, const SPlaneCutSet& set = SPlaneCutSet());
    // The same cut written into one cut's lists from its counts on (see SPlaneCut); this base cuts nothing.
    virtual void cutPlaneOnBc(const double* plane, const QVector<QVector<qint64>>& bcPolygons, SPlaneCut& cut,
                              const SPlaneCutSet& set = SPlaneCutSet());

    // Number of scalar names.
    virtual qint64 getScalarCount() const { return m_ScalarNameList.size(); }
    // Position of a scalar name, -1 when absent.
    virtual qint64 getScalarIndex(const QString& name) const { return m_ScalarNameList.indexOf(name); }
    // One of the four block lists (index 0 to 3).
    virtual QVector<qint64>& getBlockList(int index);
    // The connectivity of every element group, by block and group.
    virtual QVector<QVector<qint64*>>& getGroupConnectivityTable() { return m_GroupConnectivity; }
    // A new array (the caller releases it) of the cell's grid point numbers; gives their count.
    virtual qint64 getCellPointList(qint64 cell, qint64*& points, qint64& count) const;
    // The cell's ShapeType_e; 0 for an element type without a shape or a cell out of range.
    virtual int getCellShapeType(qint64 cell) const;
    // The edges of a cell.
    virtual qint64 getCellEdgeList(qint64 cell, qint64*& buffer, qint64& capacity) const;
    // The faces of a cell.
    virtual qint64 getCellFaceList(qint64 cell, qint64*& buffer, qint64& capacity) const;
    // Per face of a cell, the cell across it, -1 on the boundary.
    virtual qint64 getCellAdjCellList(qint64 cell, qint64*& buffer, qint64& capacity) const;
    // The point numbers of a face.
    virtual qint64 getFacePointList(qint64 face, qint64*& buffer, qint64& capacity) const;
    // The edges of a face.
    virtual qint64 getFaceEdgeList(qint64 face, qint64*& buffer, qint64& capacity) const;
    // The face on the other side of a face, if any.
    virtual qint64 getFaceAdjFaceList(qint64 face, qint64*& buffer, qint64& capacity) const;
    // The cell owning a face, then the cell owning its twin.
    virtual qint64 getFaceCellList(qint64 face, qint64*& buffer, qint64& capacity) const;
    // The two point numbers of an edge.
    virtual qint64 getEdgePointList(qint64 edge, qint64*& buffer, qint64& capacity) const;
    // Not kept: 0.
    virtual qint64 getEdgeAdjEdgeList(qint64, qint64*&, qint64&) const { return 0; }
    // Not kept: 0.
    virtual qint64 getEdgeFaceList(qint64, qint64*&, qint64&) const { return 0; }
    // Not kept: 0.
    virtual qint64 getEdgeCellList(qint64, qint64*&, qint64&) const { return 0; }
    // Not kept: 0.
    virtual qint64 getPointAdjPointList(qint64, qint64*&, qint64&) const { return 0; }
    // Not kept: 0.
    virtual qint64 getPointEdgeList(qint64, qint64*&, qint64&) const { return 0; }
    // Not kept: 0.
    virtual qint64 getPointFaceList(qint64, qint64*&, qint64&) const { return 0; }
    // Not kept: 0.
    virtual qint64 getPointCellList(qint64, qint64*&, qint64&) const { return 0; }

    // For the loaders: a new cell table of cellCount empty records (the old one
    // goes), which also sets the cell count; null (and no cells) when memory runs out.
    SCellRecord* allocateCellTable(qint64 cellCount);
    // The cell table, one record per cell, or null.
    SCellRecord* getCellTable() const { return m_pCellTable; }
    // For the loaders: a connectivity buffer of count indexes kept by the grid; null when memory runs out.
    qint64* allocateConnectivity(qint64 count);
    // Releases the cell table and the connectivity buffers.
    void clearCells();
    // For the loaders: the number of points.
    void setPointCount(qint64 count) { m_nPointCount = count; }
    // The shape of every element group, by block and group.
    QVector<QVector<qint64>>& getGroupShapeTypeTable() { return m_GroupShapeType; }
    // The cell count of every element group, by block and group.
    QVector<QVector<qint64>>& getGroupCellCountTable() { return m_GroupCellCount; }
    // The face on the other side of each face, -1 on the boundary.
    QVector<qint64>& getFaceTwinTable() { return m_FaceTwin; }
    // The cell owning each face.
    QVector<qint64>& getFaceCellTable() { return m_FaceCell; }

protected:
    // The record of a cell, null out of range.
    const SCellRecord* cellRecord(qint64 cell) const;

private:
    // Where an element of a kind (0 cell, 1 edge, 2 face) lies in the group walk.
    struct SWalk
    {
        int block = 0;
        int group = 0;
        int shape = 0;
        qint64 cell = 0;     // position of the cell inside its group
        qint64 local = 0;    // local edge or face of the cell
        qint64 cellBase = 0; // cells of the groups walked before
        qint64 edgeBase = 0;
        qint64 faceBase = 0;
    };
    bool walk(int kind, qint64 n, SWalk* found) const;
    // The group connectivity of the walked cell's points, or null.
    const qint64* groupCell(const SWalk& w) const;

    QVector<qint64*> m_Connectivity;
    SCellRecord* m_pCellTable = nullptr;
    qint64 m_nPointCount = 0;
    qint64 m_nEdgeCount = 0;
    qint64 m_nFaceCount = 0;
    qint64 m_nCellCount = 0;
    QStringList m_ScalarNameList;
    QVector<QVector<qint64>> m_BlockList;
    QVector<QVector<qint64>> m_GroupShapeType;
    QVector<QVector<qint64>> m_GroupCellCount;
    QVector<QVector<qint64*>> m_GroupConnectivity;
    QVector<qint64> m_FaceTwin;
    QVector<qint64> m_FaceCell;
};
