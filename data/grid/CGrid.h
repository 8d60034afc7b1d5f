#pragma once

#include "data/grid/IGrid.h"

#include <memory>

class CCellGuide;
struct SInterpolationData;

// Base of every grid: the bookkeeping all grids share (ids, file, dimension,
// IJK offset, precision, ranges, revolve arrays, boundary lists) and every
// operation that can be written on top of the point lookups. Subclasses give
// the points through pointByIndex (and pointByIJK where IJK and linear
// lookups differ), and the arrays.
class CGrid : public IGrid
{
public:
    CGrid();
    ~CGrid() override;
    CGrid(const CGrid&) = delete;
    CGrid& operator=(const CGrid&) = delete;

    // Gives the grid back to the grid manager.
    void Dispose() override;
    qint64 getGridId() const override { return m_nGridId; }
    void setGridId(qint64 id) override { m_nGridId = id; }
    // Nothing to do.
    void initializeGrid() override {}
    // True.
    bool isInitialized() const override { return true; }
    void setData(const QString& fileName, qint64 fileIndex, const IVector3D& dimension, const IVector3D& ijkOffset,
                 bool structured) override;
    // This grid.
    IGrid* getSourceGrid() override { return this; }
    // 0.
    int getGridType() const override { return 0; }
    QString getFileName() const override { return m_FileName; }
    qint64 getFileIndex() const override { return m_nFileIndex; }
    Precision_e getPrecision() const override { return m_ePrecision; }
    bool is2D() const override;
    bool is3D() const override { return !is2D(); }
    qint64 getPointCount() const override;
    qint64 getEdgeCount() const override;
    qint64 getFaceCount() const override;
    qint64 getCellCount() const override;
    IVector3D getDimension() const override { return m_Dimension; }
    void setDimension(const IVector3D& dimension) override { m_Dimension = dimension; }
    IVector3D getCellDimension() const override;
    QStringList& getBCNameList(bool load) override;
    BCPolygonList& getBCPolygonList(bool load) override;
    IVector3D getIJKMin() const override { return getIJKOffset(); }
    IVector3D getIJKMax() const override;
    bool getIsRightHand() const override;
    IVector3D getIJKOffset() const override { return m_IJKOffset; }
    void setIJKOffset(const IVector3D& offset) override { m_IJKOffset = offset; }
    DVector3D getIdentifyPoint(qint64 n) const override;
    QVector<DVector3D> getIdentifyPointList() const override;
    QVector<IVector3D> getIdentifyDeltaIJKList() const override;
    bool isInsideRange(qint64 i, qint64 j, qint64 k) const override;
    bool isValid(qint64 i, qint64 j, qint64 k) const override { return isInsideRange(i, j, k); }
    qint64 getCellIndex(const qint64& i, const qint64& j, const qint64& k) const override;
    IVector3D extractIJK(qint64 n) const override;

    void getP(const qint64& i, const qint64& j, const qint64& k, double* out) const override;
    void getP(const IVector3D& ijk, double* out) const override;
    void getP(const qint64& index, double* out) const override;
    void getP(const qint64& i, const qint64& j, const qint64& k, DVector3D& out) const override;
    void getP(const IVector3D& ijk, DVector3D& out) const override;
    void getP(const qint64& index, DVector3D& out) const override;
    DVector3D getP(const qint64& i, const qint64& j, const qint64& k) const override;
    DVector3D getP(const IVector3D& ijk) const override;
    DVector3D getP(const qint64& index) const override;

    void getCell(const qint64& i, const qint64& j, const qint64& k, double* out, double tolerance) const override;
    void getCell(const IVector3D& cell, double* out, double tolerance) const override;
    DVector3D getCell(const qint64& i, const qint64& j, const qint64& k, double tolerance) const override;
    DVector3D getCell(const IVector3D& cell, double tolerance) const override;
    void CellFace(const IVector3D& cell, Face_e face, DVector3D& p1, DVector3D& p2, DVector3D& p3,
                  DVector3D& p4) const override;
    QPair<double, double> Range(Axis_e axis, bool calculate) override;
    QPair<double, double> RangePlaneNormal(const DVector3D& normal, const IVector3D& ijkMin,
                                           const IVector3D& ijkMax) const override;
    void setRange(Axis_e axis, double minimum, double maximum) override;
    IVector3D MinIJK(Axis_e axis) override;
    IVector3D MaxIJK(Axis_e axis) override;
    // Scans the boundary points of the whole block through the lookups.
    void CalculateMinMax() override;
    void CalculateMinMax(const qint64* ijkMin, const qint64* ijkMax, double* minOut, double* maxOut,
                         double margin) override;
    qint64 getReversedIndex(Direction_e direction, qint64 n) const override;
    // This grid alone.
    QVector<IGrid*> getUsedGrids() override { return {this}; }
    bool GenerateRevolveVec(Axis_e axis, qint64 count, Precision_e precision) override;
    float* getRevolveFloatVec(Axis_e axis) override { return m_pRevolveFloatVec[axis]; }
    double* getRevolveDoubleVec(Axis_e axis) override { return m_pRevolveDoubleVec[axis]; }

    qint64 calculatePlaneIntersection(const double* plane, QVector<DVector3D>& points, QVector<IVector3D>& ijkA,
                                      QVector<IVector3D>& ijkB, QVector<double>& factors, QVector<IVector3D>& triangles,
                                      QVector<QVector<qint64>>& polygons, QVector<qint64>& edgeList,
                                      const qint64* referenceIJK, const qint64* ijkMin, const qint64* ijkMax,
                                      qint64& capacity, qint64& count, qint64& edgeCapacity, qint64& edgeCount,
                                      DVector3D*& pointData, IVector3D*& ijkAData, IVector3D*& ijkBData,
                                      double*& factorData, qint64*& edgeData,
                                      const SPlaneCutSet& set = SPlaneCutSet()) override;
    void cutPlane(const double* plane, const qint64* referenceIJK, const qint64* ijkMin, const qint64* ijkMax,
                  SPlaneCut& cut, const SPlaneCutSet& set = SPlaneCutSet()) override;
    // The tolerance of "on the plane" for a cut of this grid alone, scaled to its box.
    double planeCutTolerance() const;
    void triangulatePoints(double* pointData, qint64 first, qint64 count, const double* normal,
                           QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons) const override;
    double getFactorForLinearInterpolationIntersectZeroValue(double f1, double f2) const override
    {
        return f1 / (f2 - f1) + 1.0;
    }

    QVector<DVector3D> NormalAroundPoint(const IVector3D& ijk, Direction_e direction) override;
    void ClearEdgeData() override;
    QVector<DVector3D>& Edge(Face_e face, qint64 edge) override;
    QVector<DVector3D>& EdgeNormal(Face_e face, qint64 edge) override;
    QVector<DVector3D>& EdgeOut(Face_e face, qint64 edge) override;
    DVector3D& EdgeMin(Face_e face, qint64 edge) override;
    DVector3D& EdgeMax(Face_e face, qint64 edge) override;
    bool EdgeOverlap(Face_e face, qint64 edge, const DVector3D& boxMin, const DVector3D& boxMax) override;
    bool EdgeAdjacent(Face_e face, qint64 edge, IGrid* other, Face_e otherFace, qint64 otherEdge) override;
    void UpdateEdge(Face_e face, qint64 edge) override;
    qint64 MapPointToVector(const DVector3D& point, const QVector<DVector3D>& polyline) const override;
    bool CreateBinaryTree(Face_e) override { return true; }
    bool IsPointOnMultiblock(const DVector3D&, const DVector3D&, const double&) override { return false; }

    // The held arrays, when every point of the grid is in them.
    bool heldCoordinates(SHeldCoordinates& points) override;
    void CreateInterpolationSearchTree() override;
    CGridNode* getInterpolationSearchTree() override { return m_pInterpolationSearchTree; }
    IVector3D SearchCellContainingPoint(const DVector3D& point) const override;
    bool IsPointInsideCell(const DVector3D& point, qint64 i, qint64 j, qint64 k) const override;
    // Whether the point lies in the trilinear cell of the eight corners, faces included; corner c
    // sits at (c & 1, (c >> 1) & 1, (c >> 2) & 1) in I, J, K. A degenerate cell holds no point.
    static bool IsPointInsideTrilinearCell(const DVector3D (&corners)[8], const DVector3D& point);
    // Fills the empty entries of data (one per target cell, by cell index) whose
    // target cell centre lies in a donor cell, searching overlapping tree
    // nodes on the global thread pool; gives the number of entries filled.
    // Blocks until this search's own tasks have finished.
    static qint64 SearchInterpolation(IGrid* donor, IGrid* target, SInterpolationData* data, qint64 donorId);

    // Releases the six revolve arrays.
    void ClearRevolveVec();

    // The held X, Y and Z arrays when every point is read straight from them
    // (point n of the linear index is element n, below count), in double or in
    // single precision, for passes over many points; empty for grids whose
    // points are computed. Loads the points first.
    struct SCoordinateArrays
    {
        const double* doubles[3] = {nullptr, nullptr, nullptr};
        const float* floats[3] = {nullptr, nullptr, nullptr};
        qint64 count = 0;
    };
    virtual SCoordinateArrays coordinateArrays() const { return {}; }

    // Whether two reals are equal within the fuzzy tolerance of ranges.
    static bool fuzzyCompare(double a, double b);

    // The largest finite double: the minimum of a range never computed.
    static constexpr double s_dUnset = 1.7976931348623157e308;

protected:
    // Writes the point of a linear index into out[0..2], or leaves out as it
    // was when the grid has nothing to give (the by-value lookups then give
    // the zero point, the out-parameter lookups leave the caller's value).
    virtual void pointByIndex(qint64 index, double* out) const = 0;
    // Writes the point (i, j, k) the same way; the default maps to the linear index.
    virtual void pointByIJK(qint64 i, qint64 j, qint64 k, double* out) const;
    // Linear point index of (i, j, k) from the grid's own dimension and offset.
    qint64 linearIndex(qint64 i, qint64 j, qint64 k) const
    {
        return (i - m_IJKOffset.i) + m_Dimension.i * ((j - m_IJKOffset.j) + m_Dimension.j * (k - m_IJKOffset.k));
    }
    // Forgets everything computed from the coordinates: ranges and their
    // extreme IJK, edge data and the search tree (views call it when what
    // they show changes).
    virtual void clearCoordinateCaches();
    // Releases the search tree.
    void deleteSearchTree();
    // Appends the used grids of grid (none for null) that list does not hold yet.
    static void appendUsedGrids(QVector<IGrid*>& list, IGrid* grid);

    qint64 m_nGridId = -1;
    QString m_FileName;
    qint64 m_nFileIndex = 0;
    IVector3D m_Dimension;
    IVector3D m_IJKOffset{1, 1, 1};
    bool m_bIsStructured = true;
    Precision_e m_ePrecision = Precision_Double;
    double m_Range[3][2];
    IVector3D m_MinIJK[3];
    IVector3D m_MaxIJK[3];
    float* m_pRevolveFloatVec[3] = {nullptr, nullptr, nullptr};
    double* m_pRevolveDoubleVec[3] = {nullptr, nullptr, nullptr};
    // The points, normals, out vectors and bounds of each face edge, made at the first edge
    // asked for: most grids (and views of grids) never are.
    struct SEdges
    {
        bool updated[6][4] = {};
        QVector<DVector3D> points[6][4];
        QVector<DVector3D> normals[6][4];
        QVector<DVector3D> outs[6][4];
        DVector3D minimum[6][4];
        DVector3D maximum[6][4];
    };
    std::unique_ptr<SEdges> m_pEdges;
    SEdges& edges();
    CGridNode* m_pInterpolationSearchTree = nullptr;
    QStringList m_BCNameList;
    BCPolygonList m_BCPolygonList;

private:
    struct SQueryGuide;

    // The held arrays of the grid, when it has them for all its points.
    bool heldPoints(SHeldCoordinates& points) const;
    // RangePlaneNormal over the box [lo, hi] read from held coordinate arrays.
    template <typename T>
    QPair<double, double> heldRangePlaneNormal(const DVector3D& normal, const qint64* lo, const qint64* hi,
                                               const T* const* coordinates) const;
    // The guide of the search tree's queries, made by the first query that
    // wants one; null for trees too small to need one or grids without arrays.
    const CCellGuide* queryGuide() const;
    void deleteQueryGuide();

    SQueryGuide* m_pQueryGuide = nullptr;
};
