/*
 * Turns item numbers into vertices, positions and flags, so that a picking tree can hold plain
 * numbers. Vertex arrays are registered first, then runs over them; each run takes the next item
 * numbers, as many as its entries fill. Reading goes the other way: an item number finds its run,
 * the run gives vertex numbers, and these find the array with the position or flag. Vertices must
 * come before runs, because a run drops numbers that are not below the vertex count when it is
 * added. Vertex arrays are referenced, not copied, and so are triangles unless some had to be
 * dropped.
 */
#include "core/CGLItemSource.h"

#include <algorithm>
#include <iterator>

void CGLItemSource::setVertices(const double* positions, quint32 count, const char* flags)
{
    m_Segments.clear();
    m_pPositions = nullptr;
    m_pFlags = nullptr;
    m_nVertices = 0;
    m_bAnyFlags = false;
    addVertices(positions, count, flags);
}

void CGLItemSource::addVertices(const double* positions, quint32 count, const char* flags)
{
    if (!positions || count == 0)
        return;
    if (m_nVertices == 0) {
        m_pPositions = positions;
        m_pFlags = flags;
    } else {
        // The first array gets a segment only when a second one arrives, so a source with one
        // array reads it directly without a search.
        if (m_Segments.empty())
            m_Segments.push_back({m_pPositions, m_pFlags, 0, m_nVertices});
        m_Segments.push_back({positions, flags, m_nVertices, count});
    }
    m_nVertices += count;
    m_bAnyFlags = m_bAnyFlags || flags;
}

const CGLItemSource::SSegment& CGLItemSource::segmentOf(quint32 v) const
{
    // Segments are sorted by first, so the one before the first that starts beyond v holds it:
    // with firsts 0 and 100, vertex 99 is in segment 0 and vertex 100 in segment 1. Stepping back
    // is valid because segment 0 starts at 0; the list must not be empty.
    const auto next = std::upper_bound(m_Segments.begin(), m_Segments.end(), v,
                                       [](quint32 vertex, const SSegment& segment) { return vertex < segment.first; });
    return *(next - 1);
}

bool CGLItemSource::flagOf(quint32 v) const
{
    if (m_Segments.empty())
        return m_pFlags && m_pFlags[v] != 0;
    const SSegment& segment = segmentOf(v);
    return segment.flags && segment.flags[v - segment.first] != 0;
}

void CGLItemSource::addRun(RunMode_e mode, const QVector<unsigned>& vertices, bool reversed)
{
    SRun run;
    run.mode = mode;
    run.reversed = reversed;
    // When each number has a vertex the vector is shared as it is. Otherwise the bad ones are
    // skipped and their neighbours close up: a strip 0, 9, 1 over three vertices becomes the
    // single segment 0-1.
    const bool valid =
        std::all_of(vertices.begin(), vertices.end(), [this](unsigned v) { return v < m_nVertices; });
    if (valid) {
        run.vertices = vertices;
    } else {
        run.vertices.reserve(vertices.size());
        for (unsigned v : vertices)
            if (v < m_nVertices)
                run.vertices.append(v);
    }
    const quint32 entries = quint32(run.vertices.size());
    append(std::move(run), entries);
}

void CGLItemSource::addRun(RunMode_e mode, quint32 count)
{
    SRun run;
    run.mode = mode;
    run.all = true;
    append(std::move(run), std::min(count, m_nVertices));
}

void CGLItemSource::addTriangles(const SCloudTriangle* triangles, quint32 count, quint32 first)
{
    addTriangleRun(Run_Triangles, triangles, count, first);
}

void CGLItemSource::addTriangleEdges(const SCloudTriangle* triangles, quint32 count, quint32 first)
{
    addTriangleRun(Run_Lines, triangles, count, first);
}

void CGLItemSource::addTriangleRun(RunMode_e mode, const SCloudTriangle* triangles, quint32 count, quint32 first)
{
    SRun run;
    run.mode = mode;
    run.base = first;
    const auto names = [this, first](const SCloudTriangle& t) {
        // Added in 64 bits, so a large first cannot wrap round to a small number that looks valid.
        return qint64(first) + t.i < m_nVertices && qint64(first) + t.j < m_nVertices &&
               qint64(first) + t.k < m_nVertices;
    };
    quint32 kept = count;
    if (triangles && !std::all_of(triangles, triangles + count, names)) {
        std::copy_if(triangles, triangles + count, std::back_inserter(run.kept), names);
        kept = quint32(run.kept.size());
    }
    // May point into run.kept. Moving the run keeps that buffer, but a copied run would still
    // point at the buffer of the one it was copied from.
    run.triangles = !triangles ? nullptr : kept == count ? triangles : run.kept.data();
    // Three corners a triangle, or three edges of two ends each.
    const quint32 entries = run.triangles ? (mode == Run_Triangles ? 3 : 6) * kept : 0;
    append(std::move(run), entries);
}

void CGLItemSource::append(SRun run, quint32 entries)
{
    // Entries that do not fill an item are ignored: five entries give two segments as pairs, four
    // as a strip, and one triangle.
    switch (run.mode) {
    case Run_Points:
        run.count = entries;
        break;
    case Run_Lines:
        run.count = entries / 2;
        break;
    case Run_LineStrip:
        run.count = entries > 0 ? entries - 1 : 0;
        break;
    case Run_Triangles:
        run.count = entries / 3;
        break;
    }
    run.first = m_nCount;
    m_nCount += run.count;
    if (run.count == 0)
        return;
    // Most sources have one or two runs.
    if (m_Runs.empty())
        m_Runs.reserve(2);
    m_Runs.push_back(std::move(run));
}

const CGLItemSource::SRun& CGLItemSource::runOf(quint32 n) const
{
    size_t r = 0;
    // Needs at least one run and n below count(); a larger n would fall into the last run.
    while (r + 1 < m_Runs.size() && n >= m_Runs[r + 1].first)
        ++r;
    return m_Runs[r];
}

int CGLItemSource::corners(quint32 n, quint32* v) const
{
    const SRun& run = runOf(n);
    const quint32 k = n - run.first;
    // Three items per triangle, one for each edge: k = 5 is triangle 1, edge 2, which runs from
    // corner k back to corner i.
    if (run.triangles && run.mode == Run_Lines) {
        const SCloudTriangle& triangle = run.triangles[k / 3];
        const quint32 corner[3] = {triangle.i, triangle.j, triangle.k};
        v[0] = run.base + corner[k % 3];
        v[1] = run.base + corner[(k + 1) % 3];
        return 2;
    }
    if (run.triangles) {
        const SCloudTriangle& triangle = run.triangles[k];
        v[0] = run.base + triangle.i;
        v[1] = run.base + triangle.j;
        v[2] = run.base + triangle.k;
        return 3;
    }
    auto vertex = [&run](quint32 entry) {
        if (run.all)
            return entry;
        // Entries count from the end when reversed: with four vertices, entry 0 reads index 3.
        return quint32(run.vertices.at(run.reversed ? run.vertices.size() - 1 - int(entry) : int(entry)));
    };
    switch (run.mode) {
    case Run_Points:
        v[0] = vertex(k);
        return 1;
    case Run_Lines:
        v[0] = vertex(2 * k);
        v[1] = vertex(2 * k + 1);
        return 2;
    case Run_LineStrip:
        v[0] = vertex(k);
        v[1] = vertex(k + 1);
        return 2;
    case Run_Triangles:
        break;
    }
    v[0] = vertex(3 * k);
    v[1] = vertex(3 * k + 1);
    v[2] = vertex(3 * k + 2);
    return 3;
}

bool CGLItemSource::flag(const quint32* v, int corners) const
{
    // Without a flag array there is nothing to look up, which saves a segment search per corner.
    if (!m_bAnyFlags)
        return false;
    bool flagged = false;
    for (int c = 0; c < corners; ++c)
        flagged = flagged || flagOf(v[c]);
    return flagged;
}
