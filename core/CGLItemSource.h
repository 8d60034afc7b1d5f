#pragma once

#include "core/SCloudTriangle.h"

#include <QVector>

#include <vector>

class CGLItem;
class CGLItemStore;

// The items of a picking tree given as numbers instead of objects: runs of
// vertex numbers, each read like a vertex stream of its mode (points, segment
// pairs, a segment strip, triangles), over vertices placed in model space
// with a flag each, given as one array or as several numbered on one after
// another (the points of several clouds, say). Item n is the n-th item of the
// runs in order. A tree keeps only the numbers; it asks the source for an
// item's object when a query hands the item out (makeItem). The vertex data
// stay as they were given for the source's life.
class CGLItemSource
{
public:
    enum RunMode_e : int
    {
        Run_Points = 0,
        Run_Lines = 1,
        Run_LineStrip = 2,
        Run_Triangles = 3
    };

    CGLItemSource() = default;
    virtual ~CGLItemSource() = default;
    CGLItemSource(const CGLItemSource&) = delete;
    CGLItemSource& operator=(const CGLItemSource&) = delete;

    // Adds a run over the vertex numbers (from the last to the first with reversed); numbers
    // without a vertex are left out, as if never given.
    void addRun(RunMode_e mode, const QVector<unsigned>& vertices, bool reversed = false);
    // Adds a run over the first count vertices in order (at most the vertex count).
    void addRun(RunMode_e mode, quint32 count);
    // Adds a run of count triangles (read where given) whose corners are vertex numbers from
    // first on; triangles with a corner without a vertex are left out, as if never given.
    void addTriangles(const SCloudTriangle* triangles, quint32 count, quint32 first);
    // The same as segments: each triangle's edges (i, j), (j, k), (k, i).
    void addTriangleEdges(const SCloudTriangle* triangles, quint32 count, quint32 first);

    // Items of all runs.
    quint32 count() const { return m_nCount; }
    // Kind bit (1 point, 2 segment, 4 triangle) of item n.
    quint32 kind(quint32 n) const { return kindOf(runOf(n).mode); }
    // The vertex numbers of item n into v; returns their count (1 to 3).
    int corners(quint32 n, quint32* v) const;
    // The flag of item n: that of any of its vertices.
    bool flag(const quint32* v, int corners) const;
    // The placed position of vertex v.
    const double* position(quint32 v) const
    {
        if (m_Segments.empty())
            return m_pPositions + 3 * size_t(v);
        const SSegment& segment = segmentOf(v);
        return segment.positions + 3 * size_t(v - segment.first);
    }
    // Makes the object of item n (of the kind, with its vertices and flag) in the store.
    virtual CGLItem* makeItem(quint32 kind, const quint32* v, bool flag, CGLItemStore& store) const = 0;

    static quint32 kindOf(RunMode_e mode) { return mode == Run_Points ? 1 : mode == Run_Triangles ? 4 : 2; }

protected:
    // The vertices, before any run: count placed positions (three doubles each) and their flags (null: none flagged).
    void setVertices(const double* positions, quint32 count, const char* flags);
    // More vertices, before any run, numbered on from those given before.
    void addVertices(const double* positions, quint32 count, const char* flags);

private:
    struct SRun
    {
        QVector<unsigned> vertices; // empty with all: vertices 0 .. count - 1
        const SCloudTriangle* triangles = nullptr; // the corners of a triangle run from triangles (plus base)
        std::vector<SCloudTriangle> kept;          // the triangles given that name vertices, where some do not
        quint32 base = 0;
        RunMode_e mode = Run_Points;
        quint32 first = 0; // the run's first item
        quint32 count = 0; // its items
        bool all = false;
        bool reversed = false; // vertices read from the last
    };
    const SRun& runOf(quint32 n) const;
    void append(SRun run, quint32 entries);
    // A run over triangles of vertex numbers from first on, in the mode (triangles or their edges).
    void addTriangleRun(RunMode_e mode, const SCloudTriangle* triangles, quint32 count, quint32 first);
    struct SSegment
    {
        const double* positions = nullptr;
        const char* flags = nullptr;
        quint32 first = 0;
        quint32 count = 0;
    };
    const SSegment& segmentOf(quint32 v) const;
    bool flagOf(quint32 v) const;

    // The first segment's (all a source of one segment keeps), and the vertices of all.
    const double* m_pPositions = nullptr;
    quint32 m_nVertices = 0;
    const char* m_pFlags = nullptr;
    bool m_bAnyFlags = false;
    // Every segment, once there are several (none for one).
    std::vector<SSegment> m_Segments;
    std::vector<SRun> m_Runs;
    quint32 m_nCount = 0;
};
