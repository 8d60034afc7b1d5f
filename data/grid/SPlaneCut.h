#pragma once

#include "core/DVector3D.h"
#include "core/IVector3D.h"
#include "data/grid/SCutFaults.h"
#include "data/grid/SPlaneCutSet.h"

#include <QVector>

#include <algorithm>
#include <vector>

// The lists of one plane cut, as a grid fills them, the cover decides on them
// and a selectable hands them on: every cut point with the grid nodes of the
// edge it lies on and the weight of the first node, one polygon per cut cell
// (its own points) with its fan triangles (p0, pm, pm+1), which lie inside it
// (a concave cut starts at a corner whose fan does; one no fan covers gives
// its triangles as polygons of their own, on the same points), the points of the
// cut edges listed once, and the positions (ascending) of the polygons that
// are faces from above: faces lying on the plane that a cell reaching nowhere
// below it gave. While a cut writes them the four point lists are capacity
// long and hold count points (the edge list edgeCapacity and edgeCount);
// trim cuts them to the counts. A point inside a face from above that the
// cover clipped blends three nodes: its third node and that node's weight
// (the second node's weight is then 1 - weight - third weight); these two
// lists are empty while no point has a third node, else parallel to points.
// A structured cut notes how each polygon turns while it writes them and
// keeps, once settled, the cells it met that are not sound.
struct SPlaneCut
{
    QVector<DVector3D> points;
    QVector<IVector3D> firstNodes;
    QVector<IVector3D> secondNodes;
    QVector<double> weights;
    QVector<IVector3D> thirdNodes;
    QVector<double> thirdWeights;
    QVector<IVector3D> triangles;
    QVector<QVector<qint64>> polygons;
    QVector<qint64> edges;
    QVector<qint64> facesFromAbove;
    SCutTurns turns;
    SCutFaults faults;
    qint64 count = 0;
    qint64 capacity = 0;
    qint64 edgeCount = 0;
    qint64 edgeCapacity = 0;

    SPlaneCut() = default;
    // A cut with room for about that many points, so that its lists seldom grow.
    explicit SPlaneCut(qint64 expectedPoints);
    SPlaneCut(SPlaneCut&&) = default;
    SPlaneCut& operator=(SPlaneCut&&) = default;
    // The write pointers point into the lists: a copy would write into both.
    SPlaneCut(const SPlaneCut&) = delete;
    SPlaneCut& operator=(const SPlaneCut&) = delete;

    // Swaps the lists with the caller's (the lengths are the capacities, the
    // counts stay as they are).
    void exchange(QVector<DVector3D>& otherPoints, QVector<IVector3D>& otherFirstNodes,
                  QVector<IVector3D>& otherSecondNodes, QVector<double>& otherWeights,
                  QVector<IVector3D>& otherTriangles, QVector<QVector<qint64>>& otherPolygons,
                  QVector<qint64>& otherEdges);
    // Empties every list.
    void clear();
    // Cuts the point and edge lists to the counts.
    void trim();

    // Writes a point at the count, the lists full at n growing to 2 n (10 from empty).
    void addPoint(const DVector3D& p, const IVector3D& first, const IVector3D& second, double weight)
    {
        if (count >= capacity)
            grow(count);
        m_pPoints[count] = p;
        m_pFirst[count] = first;
        m_pSecond[count] = second;
        m_pWeights[count] = weight;
        ++count;
    }
    void addEdge(qint64 point)
    {
        if (edgeCount >= edgeCapacity)
            growEdges(edgeCount);
        m_pEdges[edgeCount++] = point;
    }
    // Grows the lists as that many more addPoint (addEdge) calls would,
    // leaving the counts and the places past them to be written.
    void reservePoints(qint64 added);
    void reserveEdges(qint64 added);
    // Makes the point lists room entries long.
    void setCapacity(qint64 room);
    // Where point n (edge n) is written: straight into the lists.
    DVector3D* pointData() const { return m_pPoints; }
    IVector3D* firstData() const { return m_pFirst; }
    IVector3D* secondData() const { return m_pSecond; }
    double* weightData() const { return m_pWeights; }
    qint64* edgeData() const { return m_pEdges; }

    // A fan triangle of a face from above: fan m (0 from the start) of polygon
    // polygon, which is (p0, p(m+1), p(m+2)), or the whole polygon for one of two points.
    struct SPiece
    {
        qint64 polygon;
        qint64 fan;
    };
    // Takes the pieces (ascending) out of the faces from above: a face all of
    // whose pieces go is dropped with its triangles and points, one that keeps
    // some stays as its kept triangles, each a face from above of its own.
    // The points that stay move down.
    void drop(const std::vector<SPiece>& pieces);

    // A point of a clipped piece: up to three nodes with their weights.
    struct SBlend
    {
        DVector3D point;
        IVector3D nodes[3];
        double weights[3];
    };
    // Point p (below the count) with the nodes it blends and their weights;
    // a node it does not use has weight 0.
    SBlend blendAt(qint64 p) const;
    // Appends a triangle of new points as a face from above of its own.
    void addFaceTriangle(const SBlend (&corners)[3]);

private:
    void grow(qint64 n) { setCapacity(n == 0 ? 10 : 2 * n); }
    void growEdges(qint64 n);
    // Takes the write pointers from the lists.
    void refresh();

    DVector3D* m_pPoints = nullptr;
    IVector3D* m_pFirst = nullptr;
    IVector3D* m_pSecond = nullptr;
    double* m_pWeights = nullptr;
    qint64* m_pEdges = nullptr;
};

// Runs cutInto(cut) on a caller's lists as the grids' cut interface hands
// them over: the lists with their capacities, counts and data pointers, which
// it gives back grown, counted and pointed at anew, and the third nodes and
// weights into the set's lists when it gives them, and its faults to the
// set's when it takes them. Gives the points added.
template <typename CutInto>
qint64 cutIntoLists(QVector<DVector3D>& points, QVector<IVector3D>& firstNodes, QVector<IVector3D>& secondNodes,
                    QVector<double>& weights, QVector<IVector3D>& triangles, QVector<QVector<qint64>>& polygons,
                    QVector<qint64>& edges, qint64& capacity, qint64& count, qint64& edgeCapacity, qint64& edgeCount,
                    DVector3D*& pointData, IVector3D*& firstData, IVector3D*& secondData, double*& weightData,
                    qint64*& edgeData, const SPlaneCutSet& set, CutInto&& cutInto)
{
    SPlaneCut cut;
    cut.exchange(points, firstNodes, secondNodes, weights, triangles, polygons, edges);
    const bool third = set.thirdNodes && set.thirdWeights;
    if (third) {
        cut.thirdNodes.swap(*set.thirdNodes);
        cut.thirdWeights.swap(*set.thirdWeights);
    }
    // Never written past what the lists hold, whatever the caller says.
    qint64 room = cut.points.size();
    for (qint64 length : {qint64(cut.firstNodes.size()), qint64(cut.secondNodes.size()), qint64(cut.weights.size())})
        room = std::min(room, length);
    cut.capacity = std::max<qint64>(0, std::min(capacity, room));
    cut.count = std::max<qint64>(0, count);
    cut.edgeCapacity = std::max<qint64>(0, std::min<qint64>(edgeCapacity, cut.edges.size()));
    cut.edgeCount = std::max<qint64>(0, edgeCount);
    // Third lists that are not the caller's points' start as as many zeros.
    if (third && !cut.thirdNodes.isEmpty() &&
        (cut.thirdNodes.size() != cut.count || cut.thirdWeights.size() != cut.count)) {
        cut.thirdNodes.fill(IVector3D(), int(cut.count));
        cut.thirdWeights.fill(0.0, int(cut.count));
    }
    const qint64 before = cut.count;
    cutInto(cut);
    if (set.faults)
        set.faults->append(cut.faults);
    // Parallel to the points up to the count, or empty.
    if (!cut.thirdNodes.isEmpty() || !cut.thirdWeights.isEmpty()) {
        cut.thirdNodes.resize(int(cut.count));
        cut.thirdWeights.resize(int(cut.count));
    }
    cut.exchange(points, firstNodes, secondNodes, weights, triangles, polygons, edges);
    if (third) {
        cut.thirdNodes.swap(*set.thirdNodes);
        cut.thirdWeights.swap(*set.thirdWeights);
    }
    capacity = cut.capacity;
    count = cut.count;
    edgeCapacity = cut.edgeCapacity;
    edgeCount = cut.edgeCount;
    pointData = points.data();
    firstData = firstNodes.data();
    secondData = secondNodes.data();
    weightData = weights.data();
    edgeData = edges.data();
    return count - before;
}
