#include "core/CGLItemSource.h"

#include <algorithm>

void CGLItemSource::setVertices(const double* positions, quint32 count, const char* flags)
{
    m_pPositions = positions;
    m_nVertices = positions ? count : 0;
    m_pFlags = flags;
}

void CGLItemSource::addRun(RunMode_e mode, const QVector<unsigned>& vertices, bool reversed)
{
    SRun run;
    run.mode = mode;
    run.reversed = reversed;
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

void CGLItemSource::append(SRun run, quint32 entries)
{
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
    if (run.count > 0)
        m_Runs.push_back(std::move(run));
}

const CGLItemSource::SRun& CGLItemSource::runOf(quint32 n) const
{
    size_t r = 0;
    while (r + 1 < m_Runs.size() && n >= m_Runs[r + 1].first)
        ++r;
    return m_Runs[r];
}

int CGLItemSource::corners(quint32 n, quint32* v) const
{
    const SRun& run = runOf(n);
    const quint32 k = n - run.first;
    auto vertex = [&run](quint32 entry) {
        if (run.all)
            return entry;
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
    if (!m_pFlags)
        return false;
    bool flagged = false;
    for (int c = 0; c < corners; ++c)
        flagged = flagged || m_pFlags[v[c]] != 0;
    return flagged;
}
