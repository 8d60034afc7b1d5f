#include "view/CSurfaceBatches.h"

#include "view/CSharedContextScope.h"
#include "view/CSurfaceShaderProgram.h"
#include "view/ImmediateMode.h"

#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>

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
} // namespace

CSurfaceBatches::~CSurfaceBatches()
{
    clear();
}

void CSurfaceBatches::setUsed(bool used)
{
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
    m_nBatchedSurfaces = 0;
}

void CSurfaceBatches::draw(CDrawable* drawable, int pass, bool selected, bool highlighted)
{
    CSurfaceFrame* frame = drawable->asSurfaceFrame();
    CSurfaceFrame::SBatchState state;
    if (!frame || !m_pProgram ||
        frame->batchState(state, g_nMaxSurfaceVertices, pass > 0) == CSurfaceFrame::BatchPart_None) {
        flush();
        drawable->Draw(pass > 0);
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
    }
    m_Run.push_back(frame);
    m_RunMembers.push_back({frame->getDrawableId(), frame->batchRevision()});
    m_nRunVertices += state.vertices;
    if (m_Run.size() >= g_nBatchCutFrom && frame->getDrawableId() % g_nBatchCut == g_nBatchCut - 1)
        flush();
}

void CSurfaceBatches::flush()
{
    if (m_Run.empty())
        return;
    if (m_Run.size() == 1) {
        m_Run.front()->Draw(m_nRunPass > 0);
    } else if (QOpenGLFunctions_2_1* gl = legacyGL()) {
        SBatch& batch = m_Batches[m_RunMembers.front().id * 4 + m_nRunPass];
        if (batch.vertices == 0 || batch.part != m_RunState.part || batch.members != m_RunMembers)
            build(batch);
        else if (batch.count > 0)
            // Arrays a surface made again since the build go again.
            for (CSurfaceFrame* frame : m_Run)
                frame->releaseDerivedArrays();
        batch.used = true;
        if (batch.count > 0) {
            GLint arrayBinding = 0;
            GLint elementBinding = 0;
            gl->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBinding);
            gl->glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBinding);
            gl->glBindBuffer(GL_ARRAY_BUFFER, batch.vertices);
            gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batch.indices);
            // Every surface of the batch sends the same state: the first sends it for them all.
            m_Run.front()->drawBatch(m_pProgram, CSurfaceFrame::BatchPart_e(batch.part), batch.count, batch.last,
                                     batch.layout, m_nRunPass > 0);
            gl->glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBinding));
            gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(elementBinding));
            ++m_nBatchDraws;
            m_nBatchedSurfaces += int(m_Run.size());
        }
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
    for (const CSurfaceFrame* frame : m_Run)
        frame->appendBatch(part, vertices, indices, batch.last);
    CSurfaceFrame::compactBatch(part, vertices, batch.layout);
    if (batch.group != context->shareGroup())
        release(batch);
    if (batch.vertices == 0) {
        gl->glGenBuffers(1, &batch.vertices);
        gl->glGenBuffers(1, &batch.indices);
        batch.group = context->shareGroup();
    }
    GLint arrayBinding = 0;
    GLint elementBinding = 0;
    gl->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBinding);
    gl->glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBinding);
    gl->glBindBuffer(GL_ARRAY_BUFFER, batch.vertices);
    gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(vertices.size() * sizeof(float)), vertices.data(), GL_STATIC_DRAW);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, batch.indices);
    if (batch.layout.shortIndices) {
        const std::vector<unsigned short> entries(indices.begin(), indices.end());
        gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(entries.size() * sizeof(unsigned short)),
                         entries.data(), GL_STATIC_DRAW);
    } else {
        gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(unsigned)), indices.data(),
                         GL_STATIC_DRAW);
    }
    gl->glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBinding));
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(elementBinding));
    batch.count = qint64(indices.size());
    batch.part = part;
    batch.members = m_RunMembers;
    // The buffers hold the surfaces' part: what they can make again goes until it is needed.
    if (batch.count > 0)
        for (CSurfaceFrame* frame : m_Run)
            frame->releaseDerivedArrays();
}

void CSurfaceBatches::end()
{
    flush();
    for (auto it = m_Batches.begin(); it != m_Batches.end();) {
        if (!it->second.used) {
            release(it->second);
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
    for (auto& entry : m_Batches)
        release(entry.second);
    m_Batches.clear();
}

void CSurfaceBatches::release(SBatch& batch)
{
    // The buffers may outlive the view that made them: reach them through any context of their group.
    CSharedContextScope::deleteBuffers(batch.group, {&batch.vertices, &batch.indices});
    batch.count = 0;
    batch.members.clear();
}
