#pragma once

#include "view/CSurfaceFrame.h"

// A surface lying in one structured block, parametrised by two node counters
// a = 1 .. Imax and b = 1 .. Jmax; vertex (a, b) is number (a - 1) * Jmax + (b - 1).
// It fills the arrays of the surface frame (positions, normals, border flags,
// index lists, values, thresholds, vectors), its limits, value range and
// picking items, and answers picks; the subclass says where the nodes are.
// With the Outline display only the border nodes are evaluated.
class CSurface : public CSurfaceFrame
{
public:
    CSurface(qint64 simulationId, qint64 viewId, qint64 itemId);
    ~CSurface() override;

    // Imax in the low 32 bits and Jmax in the high 32 bits.
    virtual qint64 getDim() const = 0;
    // The node counts along a and b.
    virtual long long getImax() const = 0;
    virtual long long getJmax() const = 0;
    // The point of node (a, b) (node or cell centre as values are shown) and whether it is a valid node.
    virtual void getPoint(double* out, long long a, long long b, bool& valid, IGrid* grid, double tolerance) const = 0;
    virtual DVector3D getPoint(long long a, long long b, bool& valid, IGrid* grid, double tolerance) const = 0;
    // The block IJK of node (a, b).
    virtual void getIJK(long long* ijk, long long a, long long b) const = 0;
    virtual IVector3D getIJK(long long a, long long b) const = 0;
    // The scalar of node (a, b); without a solution the upper end of the colormap range in use.
    virtual double getScalar(long long a, long long b, IStructredSolution* solution) const = 0;
    // The vector of node (a, b); without a solution every component the largest double.
    virtual DVector3D getVec(long long a, long long b, IStructredSolution* solution) const = 0;

    // The picking report of a point item: its position, the node's IJK (not for
    // a contour item), the colouring variable's name and value (a contour item's
    // level), and for a variable of item ids the item it names.
    void getGLIdPoint(CGLPoint* item, DVector3D& position, IVector3D& ijk, QString& name, double& value,
                      QString& text) override;

protected:
    void prepareSurfaceGeometry() override;
    void prepareSurfaceSolution(long long repeat) override;
    void prepareSurfaceThreshold(long long repeat) override;
    void prepareSurfaceVec(long long repeat) override;
    // A glyph at every node, r entries per node, with the node's cell normal.
    void prepareVectorsGeometry() override;
    // Marching squares over the quads between the nodes, at the levels.
    void prepareContoursGeometry() override;
    // Values, contour lines, then thresholds: contours read the values just prepared.
    void prepareContours() override;
    void addPickItems(SurfaceNeed_e need, const CTransform& transform) override;
    unsigned getWireframeMode() const override;
    ListKind_e listKind() const override { return ListKind_Block; }
    // Thresholds and holes are looked up over the surface's own IJK range.
    void thresholdRange(IVector3D& ijkMin, IVector3D& ijkMax) const override
    {
        ijkMin = getIJK(1, 1);
        ijkMax = getIJK(getImax(), getJmax());
    }

private:
    // One pass of a step over the surface: the counts, the repeat count and
    // the vertex count (0 when there is nothing to fill).
    struct SWalk
    {
        long long imax = 0;
        long long jmax = 0;
        long long r = 1;
        qint64 n = 0;
    };
    SWalk beginWalk(long long repeat) const;
    // Calls f(a, b, vertex number) for every node a step evaluates.
    template <class F> void forEachNode(const SWalk& walk, F f) const;
    // Writes a vertex's r copies of the value into a repeated array.
    template <class T> static void fillRepeated(QVector<T>& array, const SWalk& walk, qint64 v, const T& value);
    // Whether a step evaluates node (a, b): every node, or only the border while the outline is drawn.
    bool isEvaluated(long long a, long long b, long long imax, long long jmax) const;
    // The hole solution over the surface's IJK range.
    IStructredSolution* fetchSurfaceHoleSolution(CDisposer& disposer) const;
    // Index lists of an Imax x Jmax surface.
    static void buildIndexLists(SSurfaceArrays& s, long long imax, long long jmax,
                                int lists = Array_ShadedIndex | Array_WireframeIndex | Array_OutlineIndex);
    // Unit normals of every vertex from the cell it is the lower corner of.
    static void computeNormals(SSurfaceArrays& s, long long imax, long long jmax);
    // Once a batch holds the arrays: the normals, surface indices, outline flags, evaluated flags
    // and the index lists the picking does not use go (all made again from the points and what the
    // pass laid out), and so do values and thresholds of one value at the evaluated nodes and
    // another at the rest. A surface drawn by display lists never makes in the first place what
    // the batch would let go of and its own part does not read (leanArrays).
    int releaseArrays(SSurfaceArrays& a, int released) override;
    void restoreArrays(SSurfaceArrays& a, int arrays) const override;
    float heldValue(int v) const override;
    DVector3D heldThreshold(int v) const override;
    // The arrays of a step of the need being prepared, with those it writes of the surface need made again.
    SSurfaceArrays& stepArrays(int arrays);
    // The derived arrays the geometry pass leaves to their first use (bits of SurfaceArray_e):
    // with display lists and no nodes, those neither the parts shown nor the picking read.
    int leanArrays() const;
    // For a step that gives every node it evaluates one value: keeps the array (Array_Value or
    // Array_Threshold, held, with its released entries and values) released from the start, as
    // releaseArrays would let it go, instead of making it, and says whether it did: a surface drawn by
    // display lists, with the counts and border the last geometry pass laid out. The nodes not
    // evaluated keep what the array held there.
    template <class T>
    bool keepUniform(int array, QVector<T>& held, int& entries, T (&released)[2], const SWalk& walk, const T& value);
    // Entry v of a released value or threshold array as restoreArrays makes it (missing past its entries).
    template <class T> T releasedEntry(int v, int entries, const T (&released)[2], const T& missing) const;
    // Whether the last geometry pass evaluated vertex v (a vertex of the laid counts).
    bool isLaidEvaluated(qint64 v) const;
    // What the last geometry pass laid out: its counts (0 without vertices), whether it computed
    // the normals and whether it evaluated only the border (the flags last: a kind's members
    // may take the room after them).
    long long m_nLaidImax = 0;
    long long m_nLaidJmax = 0;
    // The entries of a released value and threshold array, and their values at the evaluated nodes and at the rest.
    int m_nReleasedValues = 0;
    int m_nReleasedThresholds = 0;
    float m_fReleasedValue[2] = {};
    DVector3D m_ReleasedThreshold[2];
    bool m_bLaidNormals = false;
    bool m_bLaidBorder = false;
    // The normal of node (a, b) from the cell whose lower corner it is (the last
    // cell along a direction for the last node); point(a, b) gives the nodes.
    template <class P> static DVector3D nodeNormal(long long a, long long b, long long imax, long long jmax, P point);
};
