#pragma once

#include "data/grid/CGrid.h"

// The topology of one structured block by index arithmetic: points, edges,
// faces and cells are numbered (edges and faces of direction I first, then
// J, then K; I fastest inside each), converted into each other and listed
// around each other. Lists follow the buffer protocol: the caller passes a
// buffer and its capacity, which a call replaces by one of the list's
// maximum size when it is smaller; the result is the number of entries
// written. Neighbours outside the block are left out. Coordinates stay with
// the subclasses.
class CStructuredGrid : public CGrid
{
public:
    CStructuredGrid();

    // 1.
    int getGridType() const override { return 1; }
    void setData(const QString& fileName, qint64 fileIndex, const IVector3D& dimension, const IVector3D& ijkOffset,
                 bool structured) override;
    void setDimension(const IVector3D& dimension) override;
    // Whether any direction has one point.
    bool is2D() const override;
    qint64 getPointCount() const override;
    qint64 getEdgeCount() const override;
    qint64 getFaceCount() const override;
    qint64 getCellCount() const override;

    // The 8 corner points of a cell: bottom face, then top face, each cyclic.
    virtual qint64 getCellPointList(qint64 cell, qint64*& buffer, qint64& capacity) const;
    // The 12 edges of a cell, 4 per direction.
    virtual qint64 getCellEdgeList(qint64 cell, qint64*& buffer, qint64& capacity) const;
    // The 6 faces of a cell in Face_e order.
    virtual qint64 getCellFaceList(qint64 cell, qint64*& buffer, qint64& capacity) const;
    // The cells sharing a face with a cell.
    virtual qint64 getCellAdjCellList(qint64 cell, qint64*& buffer, qint64& capacity) const;
    // The 4 corner points of a face, cyclic.
    virtual qint64 getFacePointList(qint64 face, qint64*& buffer, qint64& capacity) const;
    // The 4 edges of a face.
    virtual qint64 getFaceEdgeList(qint64 face, qint64*& buffer, qint64& capacity) const;
    // The faces of the same direction sharing an edge with a face.
    virtual qint64 getFaceAdjFaceList(qint64 face, qint64*& buffer, qint64& capacity) const;
    // The cells below and above a face.
    virtual qint64 getFaceCellList(qint64 face, qint64*& buffer, qint64& capacity) const;
    // The 2 end points of an edge.
    virtual qint64 getEdgePointList(qint64 edge, qint64*& buffer, qint64& capacity) const;
    // The edges before and after an edge on its grid line.
    virtual qint64 getEdgeAdjEdgeList(qint64 edge, qint64*& buffer, qint64& capacity) const;
    // The faces that contain an edge.
    virtual qint64 getEdgeFaceList(qint64 edge, qint64*& buffer, qint64& capacity) const;
    // The cells around an edge.
    virtual qint64 getEdgeCellList(qint64 edge, qint64*& buffer, qint64& capacity) const;
    // The points one step away from a point.
    virtual qint64 getPointAdjPointList(qint64 point, qint64*& buffer, qint64& capacity) const;
    // The edges ending or starting at a point.
    virtual qint64 getPointEdgeList(qint64 point, qint64*& buffer, qint64& capacity) const;
    // The faces that contain a point.
    virtual qint64 getPointFaceList(qint64 point, qint64*& buffer, qint64& capacity) const;
    // The cells that contain a point.
    virtual qint64 getPointCellList(qint64 point, qint64*& buffer, qint64& capacity) const;

    // Direction of an edge number, -1 beyond the last edge.
    qint64 getEdgeDirection(qint64 edge) const;
    // Direction of a face number, -1 beyond the last face.
    qint64 getFaceDirection(qint64 face) const;
    // The lowest corner point of a cell.
    qint64 convertCellToPoint(qint64 cell) const;
    // The first corner point of a face.
    qint64 convertFaceToPoint(qint64 face) const;
    // The cell on the lower side of a face.
    qint64 convertFaceToCell(qint64 face) const;
    // The first point of an edge.
    qint64 convertEdgeToPoint(qint64 edge) const;
    // The cell whose highest edge of the edge's direction it is.
    qint64 convertEdgeToCell(qint64 edge) const;
    // The cell whose highest corner the point is.
    qint64 convertPointToCell(qint64 point) const;
    // The edge of a direction at a cell's position.
    qint64 convertCellToEdge(qint64 cell, qint64 direction) const;
    // The face of a direction at a cell's position.
    qint64 convertCellToFace(qint64 cell, qint64 direction) const;
    // An edge of a direction bounding a face.
    qint64 convertFaceToEdge(qint64 face, qint64 direction) const;
    // A face of a direction containing an edge.
    qint64 convertEdgeToFace(qint64 edge, qint64 direction) const;
    // The edge of a direction that ends at a point.
    qint64 convertPointToEdge(qint64 point, qint64 direction) const;
    // The face of a direction whose last corner the point is.
    qint64 convertPointToFace(qint64 point, qint64 direction) const;

private:
    // Element kinds, the rows of m_Dim: point, I/J/K edges, I/J/K faces, cell.
    enum Kind_e
    {
        KindPoint = 0,
        KindEdge = 1,
        KindFace = 4,
        KindCell = 7
    };
    struct SPosition
    {
        qint64 q[3];
    };

    // Recomputes the dimensions and bases of every kind from the point dimension.
    void updateTopology();
    // Number of the element of a kind row at a position (formula only, no test).
    qint64 number(int row, const SPosition& p) const;
    // Whether a position lies inside a kind row's dimensions.
    bool inside(int row, const SPosition& p) const;
    // Position of a local number in a kind row.
    SPosition position(int row, qint64 local) const;
    // Kind row and position of a number of a kind (edges and faces by their direction); false when out of range.
    bool locate(int kind, qint64 n, int* row, SPosition* p) const;
    // Writes the candidates inside the block into the buffer, after making room for max entries.
    static qint64 writeList(qint64*& buffer, qint64& capacity, qint64 max, const qint64* candidates, int count);
    // The number derive(row, position) gives for element n of a kind; -1 for
    // a number out of range or a direction other than 0, 1, 2.
    template <typename Derive> qint64 convert(int kind, qint64 n, qint64 direction, Derive derive) const;
    // A list of at most N entries around element n of a kind: fill(row, position,
    // add) adds candidates by kind row and position; those outside the block are left out.
    template <int N, typename Fill> qint64 list(int kind, qint64 n, qint64*& buffer, qint64& capacity, Fill fill) const;

    qint64 m_Dim[8][3];
    qint64 m_Base[8];
    qint64 m_Size[8];
};
