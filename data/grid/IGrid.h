#pragma once

#include "core/Axis.h"
#include "core/DVector3D.h"
#include "core/IGridBounds.h"
#include "core/IVector3D.h"
#include "data/grid/GridEnums.h"
#include "data/grid/SPlaneCutSet.h"
#include "data/memory/CMemoryItem.h"
#include "framework/IDisposable.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

class CGridNode;
struct SPlaneCut;

// Boundary polygons of an unstructured grid: per boundary condition a list of
// polygons, each a ring of grid point numbers.
using BCPolygonList = QVector<QVector<QVector<qint64>>>;

// The one interface through which the program reads grids: storage blocks,
// unstructured grids and the views over them. IJK indices are absolute (the
// first point is the IJK offset); linear indices start at 0, I fastest.
// Reading a coordinate never fails: an index outside the held data gives the
// zero point.
class IGrid : public IDisposable, public CMemoryItem, public IGridBounds
{
public:
    ~IGrid() override = default;

    // Id under which the grid manager keeps the grid; -1 for none.
    virtual qint64 getGridId() const = 0;
    // Stores the grid id.
    virtual void setGridId(qint64 id) = 0;
    // Makes whatever the grid needs before use (the lazy proxy creates its storage).
    virtual void initializeGrid() = 0;
    // Whether initializeGrid has nothing (more) to do.
    virtual bool isInitialized() const = 0;
    // Stores the grid file, block index, dimension, IJK offset and kind.
    virtual void setData(const QString& fileName, qint64 fileIndex, const IVector3D& dimension,
                         const IVector3D& ijkOffset, bool structured) = 0;
    // Makes room for the given number of points; false when memory runs out.
    virtual bool allocateMemory(qint64 pointCount) = 0;
    // The grid that holds the coordinates the caller sees (views skip layers that change nothing).
    virtual IGrid* getSourceGrid() = 0;
    // 0 plain, 1 structured topology, 2 unstructured.
    virtual int getGridType() const = 0;
    // The grid file the block comes from.
    virtual QString getFileName() const = 0;
    // The block index inside the grid file.
    virtual qint64 getFileIndex() const = 0;
    // Precision of the stored coordinates.
    virtual Precision_e getPrecision() const = 0;
    // Whether the block is one point thick in some direction.
    virtual bool is2D() const = 0;
    // The opposite of is2D.
    virtual bool is3D() const = 0;
    // Number of points.
    virtual qint64 getPointCount() const = 0;
    // Number of cell edges.
    virtual qint64 getEdgeCount() const = 0;
    // Number of cell faces.
    virtual qint64 getFaceCount() const = 0;
    // Number of cells.
    virtual qint64 getCellCount() const = 0;
    // Number of points in I, J and K.
    virtual IVector3D getDimension() const = 0;
    // Stores the dimension.
    virtual void setDimension(const IVector3D& dimension) = 0;
    // Number of cells in I, J and K (a direction of one point counts one cell layer).
    virtual IVector3D getCellDimension() const = 0;
    // Boundary-condition names; load asks an unloaded grid to load first.
    virtual QStringList& getBCNameList(bool load) = 0;
    // Boundary polygons, one entry per name; load asks an unloaded grid to load first.
    virtual BCPolygonList& getBCPolygonList(bool load) = 0;
    // IJK of the first point.
    virtual IVector3D getIJKMin() const = 0;
    // IJK of the last point.
    virtual IVector3D getIJKMax() const = 0;
    // Whether the I, J, K directions form a right-handed system.
    virtual bool getIsRightHand() const = 0;
    // IJK index of the first point.
    virtual IVector3D getIJKOffset() const = 0;
    // Stores the IJK offset.
    virtual void setIJKOffset(const IVector3D& offset) = 0;
    // Sample point n (0 to 3) that identifies the block; the origin for other n.
    virtual DVector3D getIdentifyPoint(qint64 n) const = 0;
    // The four identification sample points.
    virtual QVector<DVector3D> getIdentifyPointList() const = 0;
    // The IJK positions whose distances identify the block.
    virtual QVector<IVector3D> getIdentifyDeltaIJKList() const = 0;
    // Whether (i, j, k) lies inside the index box.
    virtual bool isInsideRange(qint64 i, qint64 j, qint64 k) const = 0;
    // Whether the grid holds a point at (i, j, k).
    virtual bool isValid(qint64 i, qint64 j, qint64 k) const = 0;
    // Linear cell index of cell (i, j, k).
    virtual qint64 getCellIndex(const qint64& i, const qint64& j, const qint64& k) const = 0;
    // IJK of a linear point index.
    virtual IVector3D extractIJK(qint64 n) const = 0;

    // Point (i, j, k) into out[0..2].
    virtual void getP(const qint64& i, const qint64& j, const qint64& k, double* out) const = 0;
    // Point ijk into out[0..2].
    virtual void getP(const IVector3D& ijk, double* out) const = 0;
    // Point of a linear index into out[0..2].
    virtual void getP(const qint64& index, double* out) const = 0;
    // Point (i, j, k) into out.
    virtual void getP(const qint64& i, const qint64& j, const qint64& k, DVector3D& out) const = 0;
    // Point ijk into out.
    virtual void getP(const IVector3D& ijk, DVector3D& out) const = 0;
    // Point of a linear index into out.
    virtual void getP(const qint64& index, DVector3D& out) const = 0;
    // Point (i, j, k).
    virtual DVector3D getP(const qint64& i, const qint64& j, const qint64& k) const = 0;
    // Point ijk.
    virtual DVector3D getP(const IVector3D& ijk) const = 0;
    // Point of a linear index.
    virtual DVector3D getP(const qint64& index) const = 0;
    // Stores a point at a linear index inside the held points.
    virtual void setP(qint64 index, const DVector3D& p) = 0;

    // Centre of cell (i, j, k) into out[0..2]; corners closer than tolerance count once.
    virtual void getCell(const qint64& i, const qint64& j, const qint64& k, double* out, double tolerance) const = 0;
    // Centre of a cell into out[0..2].
    virtual void getCell(const IVector3D& cell, double* out, double tolerance) const = 0;
    // Centre of cell (i, j, k); corners closer than tolerance count once.
    virtual DVector3D getCell(const qint64& i, const qint64& j, const qint64& k, double tolerance) const = 0;
    // Centre of a cell.
    virtual DVector3D getCell(const IVector3D& cell, double tolerance) const = 0;
    // The four corners of one face of a cell, in (0,0), (1,0), (0,1), (1,1) order.
    virtual void CellFace(const IVector3D& cell, Face_e face, DVector3D& p1, DVector3D& p2, DVector3D& p3,
                          DVector3D& p4) const = 0;
    // (minimum, maximum) of a coordinate; calculate computes an unset range first.
    virtual QPair<double, double> Range(Axis_e axis, bool calculate) = 0;
    // (minimum, maximum) of normal . P over the boundary points of an IJK box.
    virtual QPair<double, double> RangePlaneNormal(const DVector3D& normal, const IVector3D& ijkMin,
                                                   const IVector3D& ijkMax) const = 0;
    // Stores the range of a coordinate.
    virtual void setRange(Axis_e axis, double minimum, double maximum) = 0;
    // IJK of the point with the smallest coordinate on the axis.
    virtual IVector3D MinIJK(Axis_e axis) = 0;
    // IJK of the point with the largest coordinate on the axis.
    virtual IVector3D MaxIJK(Axis_e axis) = 0;
    // Computes the coordinate ranges and the IJK of their extremes.
    virtual void CalculateMinMax() = 0;
    // Box of the valid points of an IJK box, each side moved out by margin.
    void CalculateMinMax(const qint64* ijkMin, const qint64* ijkMax, double* minOut, double* maxOut,
                         double margin) override = 0;
    // The mirror index of n in a direction.
    virtual qint64 getReversedIndex(Direction_e direction, qint64 n) const = 0;
    // The storage grids this grid reads, each once.
    virtual QVector<IGrid*> getUsedGrids() = 0;
    // A whole coordinate array in single precision; null when nothing is held.
    virtual float* getFloatVec(Axis_e axis) = 0;
    // A whole coordinate array in double precision; null when nothing is held.
    virtual double* getDoubleVec(Axis_e axis) = 0;
    // Releases the arrays made on request (copies, view and revolve arrays).
    virtual void clearExtraVec() = 0;
    // Revolves a flat block about an axis into count sections; false when it cannot.
    virtual bool GenerateRevolveVec(Axis_e axis, qint64 count, Precision_e precision) = 0;
    // A revolved coordinate array in single precision, or null.
    virtual float* getRevolveFloatVec(Axis_e axis) = 0;
    // A revolved coordinate array in double precision, or null.
    virtual double* getRevolveDoubleVec(Axis_e axis) = 0;

    // Cuts the IJK box [ijkMin, ijkMax] with the plane a x + b y + c z + d = 0
    // (plane[0..3]): each cut point with the two grid points of its edge and the
    // weight of the first, one polygon per cut cell with its fan triangles
    // inside it (see SPlaneCut), and
    // the cut edges of the box, each once. The five lists are written through
    // the data pointers at the counts and grown (to twice the count, 10 at
    // first) when a count reaches its capacity; the caller resizes them to the
    // counts afterwards. referenceIJK is the minimum of the whole range asked
    // for. The set gives what lies on the plane and takes the faces on it the
    // cut took from their own cell (see SPlaneCutSet). Gives the number of points added.
    virtual qint64 calculatePlaneIntersection(const double* plane, QVector<DVector3D>& points, QVector<IVector3D>& ijkA,
                                              QVector<IVector3D>& ijkB, QVector<double>& factors,
                                              QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons,
                                              QVector<qint64>& edgeList, const qint64* referenceIJK,
                                              const qint64* ijkMin, const qint64* ijkMax, qint64& capacity,
                                              qint64& count, qint64& edgeCapacity, qint64& edgeCount,
                                              DVector3D*& pointData, IVector3D*& ijkAData, IVector3D*& ijkBData,
                                              double*& factorData, qint64*& edgeData,
                                              const SPlaneCutSet& set = SPlaneCutSet()) = 0;
    // The same cut written into one cut's lists from its counts on (see SPlaneCut).
    virtual void cutPlane(const double* plane, const qint64* referenceIJK, const qint64* ijkMin, const qint64* ijkMax,
                          SPlaneCut& cut, const SPlaneCutSet& set = SPlaneCutSet()) = 0;
    // Orders count points of pointData (x, y, z each) from first into a convex
    // polygon about the normal and appends it and its fan triangles.
    virtual void triangulatePoints(double* pointData, qint64 first, qint64 count, const double* normal,
                                   QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons) const = 0;
    // Weight of the first end of an edge whose ends have the plane values f1 and
    // f2, for the point where the linear blend of the values is zero.
    virtual double getFactorForLinearInterpolationIntersectZeroValue(double f1, double f2) const = 0;

    // Unit normals of the up to four quadrants around a point in the index
    // plane across a direction.
    virtual QVector<DVector3D> NormalAroundPoint(const IVector3D& ijk, Direction_e direction) = 0;
    // Marks the data of every face edge out of date.
    virtual void ClearEdgeData() = 0;
    // Points along edge e (0 to 3) of a block face.
    virtual QVector<DVector3D>& Edge(Face_e face, qint64 edge) = 0;
    // Unit face normal at each point of a face edge.
    virtual QVector<DVector3D>& EdgeNormal(Face_e face, qint64 edge) = 0;
    // Vector from each point of a face edge to the next point inside the face.
    virtual QVector<DVector3D>& EdgeOut(Face_e face, qint64 edge) = 0;
    // Smallest corner of the box of a face edge.
    virtual DVector3D& EdgeMin(Face_e face, qint64 edge) = 0;
    // Largest corner of the box of a face edge.
    virtual DVector3D& EdgeMax(Face_e face, qint64 edge) = 0;
    // Whether the box of a face edge, widened by 1e-9, overlaps [boxMin, boxMax].
    virtual bool EdgeOverlap(Face_e face, qint64 edge, const DVector3D& boxMin, const DVector3D& boxMax) = 0;
    // Whether a face edge of this grid and one of another grid coincide over a
    // common stretch with the faces on opposite sides and their normals agreeing
    // within the preference "Data.AngleLimit".
    virtual bool EdgeAdjacent(Face_e face, qint64 edge, IGrid* other, Face_e otherFace, qint64 otherEdge) = 0;
    // Computes the data of a face edge unless they are current.
    virtual void UpdateEdge(Face_e face, qint64 edge) = 0;
    // Index of the polyline vertex or segment (by its start) within 1e-9 of the point, else -1.
    virtual qint64 MapPointToVector(const DVector3D& point, const QVector<DVector3D>& polyline) const = 0;
    // True; nothing to build.
    virtual bool CreateBinaryTree(Face_e face) = 0;
    // False.
    virtual bool IsPointOnMultiblock(const DVector3D& point, const DVector3D& normal, const double& tolerance) = 0;

    // Builds the search tree over the cells once.
    virtual void CreateInterpolationSearchTree() = 0;
    // The search tree, or null before it is built.
    virtual CGridNode* getInterpolationSearchTree() = 0;
    // IJK of a cell containing the point, (-1, -1, -1) when none is found or there is no tree.
    virtual IVector3D SearchCellContainingPoint(const DVector3D& point) const = 0;
    // Whether the point lies in cell (i, j, k), faces included.
    virtual bool IsPointInsideCell(const DVector3D& point, qint64 i, qint64 j, qint64 k) const = 0;
};
