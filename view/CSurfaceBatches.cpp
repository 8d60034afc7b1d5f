#include "view/CSurfaceBatches.h"

#include "view/CSharedContextScope.h"
#include "view/CSurfaceShaderProgram.h"
#include "view/ImmediateMode.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>

#include <cstring>

namespace
{
bool g_bBatchesUsed = true;
// A surface of more vertices draws by itself; a batch holds at most so many surfaces and vertices.
constexpr int g_nMaxSurfaceVertices = 4096;
constexpr size_t g_nMaxBatchSurfaces = 2048;
constexpr qint64 g_nMaxBatchVertices = 1 << 18;
// A batch of at least g_nBatchCutFrom surfaces ends after one whose drawable id is one below a
// multiple of g_nBatchCut.
constexpr qint64 g_nBatchCut = 256;
constexpr size_t g_nBatchCutFrom = 64;

// A power of two of at least twice count slots, for the tables below.
size_t tableSize(size_t count)
{
    size_t size = 16;
    while (size < 2 * count)
        size *= 2;
    return size;
}

// Lets the line pairs of a run use each vertex once, whichever surface brought it (vertices bit for
// bit the same are one), and drops a pair met again, the same vertices in the same order, when
// dropRepeats: drawn again it would change no pixel. Each pair keeps its place among the others.
void mergeRepeatedLines(std::vector<float>& vertices, std::vector<unsigned>& indices, size_t floats, bool dropRepeats)
{
    const size_t n = vertices.size() / floats;
    if (n == 0)
        return;
    const size_t bytes = floats * sizeof(float);
    const auto at = [&](size_t v) { return reinterpret_cast<const unsigned char*>(vertices.data() + v * floats); };
    // Open addressing by the vertex's bits: slot holds a kept vertex + 1, 0 when free.
    const size_t size = tableSize(n);
    std::vector<unsigned> table(size, 0);
    std::vector<unsigned> merged(n);
    unsigned kept = 0;
    for (size_t v = 0; v < n; ++v) {
        quint64 hash = 0;
        for (size_t f = 0; f < floats; ++f) {
            quint32 word = 0;
            std::memcpy(&word, at(v) + f * sizeof(float), sizeof(word));
            hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
            hash ^= hash >> 29;
        }
        size_t slot = size_t(hash) & (size - 1);
        while (table[slot] != 0 && std::memcmp(at(table[slot] - 1), at(v), bytes) != 0)
            slot = (slot + 1) & (size - 1);
        if (table[slot] == 0) {
            // The first of equal vertices stays, in place or earlier: it is written at or before where it is read.
            if (kept != v)
                std::memmove(vertices.data() + size_t(kept) * floats, vertices.data() + v * floats, bytes);
            table[slot] = ++kept;
        }
        merged[v] = table[slot] - 1;
    }
    vertices.resize(size_t(kept) * floats);
    const quint64 none = ~quint64(0);
    std::vector<quint64> pairs(dropRepeats ? tableSize(indices.size() / 2) : 0, none);
    size_t out = 0;
    for (size_t i = 0; i + 1 < indices.size(); i += 2) {
        const unsigned a = merged[indices[i]];
        const unsigned b = merged[indices[i + 1]];
        if (dropRepeats) {
            const quint64 key = quint64(a) << 32 | b;
            size_t slot = size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & (pairs.size() - 1);
            while (pairs[slot] != none && pairs[slot] != key)
                slot = (slot + 1) & (pairs.size() - 1);
            if (pairs[slot] == key)
                continue;
            pairs[slot] = key;
        }
        indices[out++] = a;
        indices[out++] = b;
    }
    indices.resize(out);
}

// Whether every line of the vertices gives one value (offset 3) and, for grid lines, one outline
// flag (offset 7) at every vertex.
bool oneValueLines(const std::vector<float>& vertices, size_t floats)
{
    for (size_t at : {size_t(3), size_t(7)})
        for (size_t v = floats; at < floats && v < vertices.size(); v += floats)
            if (std::memcmp(&vertices[v + at], &vertices[at], sizeof(float)) != 0)
                return false;
    return true;
}

// Whether a line pair drawn again changes no pixel, whatever the depth test: every line of the run
// gives one opaque colour, a selected or highlighted outline's, or that of one value (lines are unlit).
bool repeatsChangeNothing(const CSurfaceFrame::SBatchState& state, bool oneValue)
{
    if (state.alpha != 1.0f)
        return false;
    if (state.part == CSurfaceFrame::BatchPart_Outline && (state.selected || state.highlighted))
        return true;
    return oneValue;
}
} // namespace

CSurfaceBatches::~CSurfaceBatches()
{
    clear();
}

void CSurfaceBatches::setUsed(bool used)
{
    SceneRevision::touch();
    g_bBatchesUsed = used;
}

bool CSurfaceBatches::isUsed()
{
    return g_bBatchesUsed;
}

void CSurfaceBatches::begin(CSurfaceShaderProgram* program)
{
    m_pProgram = program;
    m_Run.clear();
    m_RunMembers.clear();
    m_nRunVertices = 0;
    m_nBatchDraws = 0;
    m_nBatchBuilds = 0;
    m_nBatchedSurfaces = 0;
    m_nBatchLines = 0;
}

void CSurfaceBatches::draw(CDrawable* drawable, int pass, bool selected, bool highlighted, int place)
{
    CSurfaceFrame* frame = drawable->asSurfaceFrame();
    CSurfaceFrame::SBatchState state;
    if (!frame || !m_pProgram ||
        frame->batchState(state, g_nMaxSurfaceVertices, pass > 0) == CSurfaceFrame::BatchPart_None) {
        flush();
        drawAlone(drawable, pass, place);
        return;
    }
    // The view has read the selection state already.
    state.selected = selected;
    state.highlighted = highlighted;
    if (!m_Run.empty() && (pass != m_nRunPass || state != m_RunState || m_Run.size() >= g_nMaxBatchSurfaces ||
                           m_nRunVertices + state.vertices > g_nMaxBatchVertices))
        flush();
    if (m_Run.empty()) {
        m_RunState = state;
        m_nRunPass = pass;
        m_nRunFirst = place;
    }
    m_nRunLast = place;
    m_Run.push_back(frame);
    m_RunMembers.push_back({frame->getDrawableId(), frame->batchRevision()});
    m_nRunVertices += state.vertices;
    if (m_Run.size() >= g_nBatchCutFrom && frame->getDrawableId() % g_nBatchCut == g_nBatchCut - 1)
        flush();
}

bool CSurfaceBatches::holdsRun(const SBuffers* buffers) const
{
    // Buffers without the lines met again draw as their surfaces do in any state.
    return buffers && buffers->vertices != 0 && buffers->part == m_RunState.part && buffers->members == m_RunMembers &&
           (!buffers->repeatsDropped || repeatsChangeNothing(m_RunState, buffers->oneValueLines));
}

void CSurfaceBatches::flush()
{
    if (m_Run.empty())
        return;
    if (m_Run.size() == 1) {
        drawAlone(m_Run.front(), m_nRunPass, m_nRunFirst);
    } else if (legacyGL()) {
        const qint64 first = m_RunMembers.front().id * 4;
        SBatch& batch = m_Batches[first + m_nRunPass];
        if (!holdsRun(batch.buffers.get())) {
            // The same surfaces in another pass share that pass's buffers.
            batch.buffers.reset();
            for (int pass = 0; pass < 3 && !batch.buffers; ++pass) {
                const auto other = m_Batches.find(first + pass);
                if (pass != m_nRunPass && other != m_Batches.end() && holdsRun(other->second.buffers.get()))
                    batch.buffers = other->second.buffers;
            }
            if (!batch.buffers)
                build(batch);
        } else if (batch.buffers->count > 0) {
            // Arrays a surface made again since the build go again.
            for (CSurfaceFrame* frame : m_Run)
                frame->releaseDerivedArrays();
        }
        batch.used = true;
        if (batch.buffers && batch.buffers->count > 0)
            drawBuffers(m_Run.front(), *batch.buffers, int(m_Run.size()), m_nRunPass > 0);
        // A batch that draws nothing is recorded too: drawn again, it stays.
        if (batch.buffers && m_pRecord)
            m_pRecord->push_back({m_Run.front(), batch.buffers, int(m_Run.size()), m_nRunPass > 0, m_nRunPass,
                                  m_nRunFirst, m_nRunLast});
    }
    m_Run.clear();
    m_RunMembers.clear();
    m_nRunVertices = 0;
}

void CSurfaceBatches::build(SBatch& batch)
{
    QOpenGLFunctions_2_1* gl = legacyGL();
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!gl || !context)
        return;
    const auto part = CSurfaceFrame::BatchPart_e(m_RunState.part);
    std::vector<float> vertices;
    std::vector<unsigned> indices;
    const size_t floats = part == CSurfaceFrame::BatchPart_Outline     ? CSurfaceFrame::BatchOutlineFloats
                          : part == CSurfaceFrame::BatchPart_Wireframe ? CSurfaceFrame::BatchWireframeFloats
                                                                       : CSurfaceFrame::BatchShadedFloats;
    vertices.reserve(size_t(m_nRunVertices) * floats);
    // Buffers another pass shares, or of another context group, are not written over.
    if (!batch.buffers || batch.buffers.use_count() > 1 || batch.buffers->group != context->shareGroup())
        batch.buffers = std::make_shared<SBuffers>();
    SBuffers& buffers = *batch.buffers;
    for (const CSurfaceFrame* frame : m_Run)
        frame->appendBatch(part, vertices, indices, buffers.last);
    buffers.oneValueLines = part != CSurfaceFrame::BatchPart_Shaded && oneValueLines(vertices, floats);
    buffers.repeatsDropped =
        part != CSurfaceFrame::BatchPart_Shaded && repeatsChangeNothing(m_RunState, buffers.oneValueLines);
    if (part != CSurfaceFrame::BatchPart_Shaded)
        mergeRepeatedLines(vertices, indices, floats, buffers.repeatsDropped);
    CSurfaceFrame::compactBatch(part, vertices, buffers.layout);
    if (buffers.vertices == 0) {
        gl->glGenBuffers(1, &buffers.vertices);
        gl->glGenBuffers(1, &buffers.indices);
        buffers.group = context->shareGroup();
    }
    GLint arrayBinding = 0;
    GLint elementBinding = 0;
    gl->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBinding);
    gl->glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBinding);
    gl->glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
    gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
    if (buffers.layout.shortIndices) {
        const std::vector<unsigned short> entries(indices.begin(), indices.end());
        gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(entries.size() * sizeof(unsigned short)),
                         entries.data(), GL_STATIC_DRAW);
    } else {
        gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(unsigned)), indices.data(),
                         GL_STATIC_DRAW);
    }
    gl->glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBinding));
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(elementBinding));
    buffers.count = qint64(indices.size());
    buffers.part = part;
    buffers.members = m_RunMembers;
    ++m_nBatchBuilds;
    // The buffers hold the surfaces' part: what they can make again goes until it is needed.
    if (buffers.count > 0)
        for (CSurfaceFrame* frame : m_Run)
            frame->releaseDerivedArrays();
}

void CSurfaceBatches::drawBuffers(CSurfaceFrame* first, const SBuffers& buffers, int surfaces, bool onTop)
{
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (!gl)
        return;
    GLint arrayBinding = 0;
    GLint elementBinding = 0;
    gl->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBinding);
    gl->glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBinding);
    gl->glBindBuffer(GL_ARRAY_BUFFER, buffers.vertices);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.indices);
    // Every surface of the batch sends the same state: the first sends it for them all.
    first->drawBatch(m_pProgram, CSurfaceFrame::BatchPart_e(buffers.part), buffers.count, buffers.last, buffers.layout,
                     onTop);
    gl->glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBinding));
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(elementBinding));
    ++m_nBatchDraws;
    m_nBatchedSurfaces += surfaces;
    if (buffers.part != CSurfaceFrame::BatchPart_Shaded)
        m_nBatchLines += buffers.count / 2;
}

void CSurfaceBatches::drawAlone(CDrawable* drawable, int pass, int place)
{
    drawable->Draw(pass > 0);
    if (m_pRecord)
        m_pRecord->push_back({drawable, nullptr, 1, pass > 0, pass, place, place});
}

void CSurfaceBatches::replay(const SDraw* begin, const SDraw* end)
{
    for (const SDraw* draw = begin; draw != end; ++draw) {
        if (!draw->buffers) {
            draw->drawable->Draw(draw->onTop);
            continue;
        }
        // The batch that holds the buffers stays.
        const auto batch = m_Batches.find(draw->drawable->getDrawableId() * 4 + draw->pass);
        if (batch != m_Batches.end() && batch->second.buffers == draw->buffers)
            batch->second.used = true;
        if (draw->buffers->count > 0)
            drawBuffers(static_cast<CSurfaceFrame*>(draw->drawable), *draw->buffers, draw->surfaces, draw->onTop);
    }
}

void CSurfaceBatches::end()
{
    flush();
    m_pRecord = nullptr;
    for (auto it = m_Batches.begin(); it != m_Batches.end();) {
        if (!it->second.used) {
            it = m_Batches.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
    m_pProgram = nullptr;
}

void CSurfaceBatches::clear()
{
    m_Run.clear();
    m_RunMembers.clear();
    m_nRunVertices = 0;
    m_Batches.clear();
}

CSurfaceBatches::SBuffers::~SBuffers()
{
    // The buffers may outlive the view that made them: reach them through any context of their group.
    CSharedContextScope::deleteBuffers(group, {&vertices, &indices});
}
