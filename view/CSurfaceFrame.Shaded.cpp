// The shaded triangles and a block's outline of the display-list path in vertex
// buffers: the vertices their lists would emit, single precision (the triangles
// indexed by the surface's own index list), uploaded once and drawn with one call.

#include "view/CSurfaceFrame.h"

#include "view/CShaderManager.h"
#include "view/CSharedContextScope.h"
#include "view/CSurfaceShaderProgram.h"
#include "view/ImmediateMode.h"

#include "core/PoolParts.h"

#include <QOpenGLContext>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace
{
bool g_bShadedBufferUsed = true;
bool g_bOutlineBufferUsed = true;
// Floats of one vertex: position, normal, value, then the threshold unless every vertex has the same one.
constexpr int g_nNormal = 3;
constexpr int g_nValue = 6;
constexpr int g_nThreshold = 7;
// Where a shaded vertex holds its value: after the normal, or after the position where every
// vertex has one normal; its threshold follows.
constexpr int shadedValueAt(bool normals)
{
    return normals ? g_nValue : g_nNormal;
}
constexpr int g_nVertexParts = 1 << 14;
// Lines (of a cut's outline) or triangles (whose edges an iso-surface draws) of one draw of edges.
constexpr qint64 g_nEdgePiece = 2048;
// The surface arrays the shaded buffer reads besides the points.
constexpr int g_nShadedArrays = CSurfaceFrame::Array_Normal | CSurfaceFrame::Array_ShadedIndex |
                                CSurfaceFrame::Array_Value | CSurfaceFrame::Array_Threshold;

// Points the first count attributes (location, components, first float) at a bound buffer of
// vertices of that many floats each, and enables them.
void enableFloatArrays(QOpenGLFunctions_2_1* gl, const int (*attributes)[3], int count, int floats)
{
    for (int k = 0; k < count; ++k) {
        const int* attribute = attributes[k];
        gl->glEnableVertexAttribArray(GLuint(attribute[0]));
        gl->glVertexAttribPointer(GLuint(attribute[0]), attribute[1], GL_FLOAT, GL_FALSE,
                                  GLsizei(floats * int(sizeof(float))),
                                  reinterpret_cast<const void*>(size_t(attribute[2]) * sizeof(float)));
    }
}
} // namespace

void CSurfaceFrame::setShadedBufferUsed(bool used)
{
    SceneRevision::touch();
    g_bShadedBufferUsed = used;
}

void CSurfaceFrame::setOutlineBufferUsed(bool used)
{
    SceneRevision::touch();
    g_bOutlineBufferUsed = used;
}

bool CSurfaceFrame::shadedLayout(SShadedLayout& layout) const
{
    const SSurfaceArrays& a = surfaceArraysWith(g_nShadedArrays);
    const ListKind_e kind = listKind();
    const int n = a.m_vPoint.size();
    // A point without its normal keeps the list's current normal: only the list draws that.
    if (n == 0 || a.m_vNormal.size() < n)
        return false;
    const QVector<unsigned>& index = a.m_vShadedIndex;
    // What the list emits: whole cell pairs or triangles, else one run of the indices or of the points.
    const int group = kind == ListKind_Block ? 6 : kind == ListKind_Boundary ? 3 : 1;
    const qint64 emitted = kind == ListKind_Iso ? n : index.size() - index.size() % group;
    const qint64 count = emitted - emitted % 3;
    if (count == 0 || (group == 1 && emitted > g_nMaxStrip))
        return false;
    if (kind != ListKind_Iso &&
        !std::all_of(index.constBegin(), index.constBegin() + emitted, [n](unsigned v) { return v < unsigned(n); }))
        return false;
    layout = SShadedLayout();
    layout.emitted = emitted;
    layout.count = count;
    layout.points = n;

    // The list blanks a block cell pair with any corner whose hole value is not exactly 1.0 (a
    // hole, above 1 or NaN) at all six vertices. A vertex of hole cells only is written blanked;
    // one of hole and other cells also has a blanked copy, which the hole cells use.
    const auto blanks = [&a](int v) { return v < a.m_vThreshold.size() && !(a.m_vThreshold.at(v).z == 1.0); };
    if (kind == ListKind_Block) {
        int blank = 0;
        for (int v = 0; v < n; ++v)
            blank += blanks(v) ? 1 : 0;
        // Every vertex blanked: every cell is a hole, and nothing needs a copy.
        layout.allHoles = blank == n;
        if (blank > 0 && !layout.allHoles) {
            layout.use.assign(size_t(n), 0);
            layout.holeCell.assign(size_t(emitted / 6), 0);
            for (qint64 c = 0; c < emitted; c += 6) {
                bool hole = false;
                for (int k = 0; k < 6; ++k)
                    hole = hole || blanks(int(index.at(int(c + k))));
                layout.holeCell[size_t(c / 6)] = hole ? 1 : 0;
                layout.anyHole = layout.anyHole || hole;
                for (int k = 0; k < 6; ++k)
                    layout.use[index.at(int(c + k))] |= hole ? SShadedLayout::Use_Hole : SShadedLayout::Use_Plain;
            }
        }
    }
    std::vector<unsigned> copyOf;
    if (layout.anyHole)
        for (int v = 0; v < n; ++v)
            if (layout.use[size_t(v)] == (SShadedLayout::Use_Plain | SShadedLayout::Use_Hole)) {
                if (copyOf.empty())
                    copyOf.assign(size_t(n), 0);
                copyOf[size_t(v)] = unsigned(n + int(layout.copies.size()));
                layout.copies.push_back(v);
            }
    if (!layout.copies.empty()) {
        layout.indices = index.mid(0, int(emitted));
        for (qint64 c = 0; c < emitted; c += 6)
            if (layout.holeCell[size_t(c / 6)])
                for (int k = 0; k < 6; ++k) {
                    unsigned& v = layout.indices[int(c + k)];
                    if (copyOf[v] != 0)
                        v = copyOf[v];
                }
    }
    layout.total = n + int(layout.copies.size());
    return true;
}

std::array<float, 3> CSurfaceFrame::SShadedLayout::threshold(const SSurfaceArrays& a, int slot) const
{
    const int v = source(slot);
    // Missing thresholds pass and do not blank, as in the list.
    DVector3D t = v < a.m_vThreshold.size() ? a.m_vThreshold.at(v) : DVector3D(0, 0, 1);
    if (blanked(slot))
        t.z = 0.0;
    return {float(t.x), float(t.y), float(t.z)};
}

void CSurfaceFrame::SShadedLayout::writeVertex(const SSurfaceArrays& a, int slot, float* f, bool thresholds) const
{
    const int v = source(slot);
    const DVector3D& p = a.m_vPoint.at(v);
    const DVector3D& q = a.m_vNormal.at(v);
    f[0] = float(p.x);
    f[1] = float(p.y);
    f[2] = float(p.z);
    f[g_nNormal] = float(q.x);
    f[g_nNormal + 1] = float(q.y);
    f[g_nNormal + 2] = float(q.z);
    f[g_nValue] = v < a.m_vValue.size() ? a.m_vValue.at(v) : 0.0f;
    if (thresholds) {
        const std::array<float, 3> t = threshold(a, slot);
        std::copy(t.begin(), t.end(), f + g_nThreshold);
    }
}

void CSurfaceFrame::SShadedLayout::lastState(const SSurfaceArrays& a, const QVector<unsigned>& index,
                                             ListKind_e kind, float* state) const
{
    // The list leaves the attributes of the last vertex it emits current.
    const int lastVertex = kind == ListKind_Iso ? points - 1 : int(index.at(int(emitted - 1)));
    const bool lastHole = allHoles || (anyHole && holeCell[size_t((emitted - 1) / 6)]);
    const DVector3D& lastNormal = a.m_vNormal.at(lastVertex);
    DVector3D t = lastVertex < a.m_vThreshold.size() ? a.m_vThreshold.at(lastVertex) : DVector3D(0, 0, 1);
    if (lastHole)
        t.z = 0.0;
    const float values[7] = {lastVertex < a.m_vValue.size() ? a.m_vValue.at(lastVertex) : 0.0f,
                             float(lastNormal.x),
                             float(lastNormal.y),
                             float(lastNormal.z),
                             float(t.x),
                             float(t.y),
                             float(t.z)};
    std::copy(std::begin(values), std::end(values), state);
}

bool CSurfaceFrame::fillShadedBuffer(bool triangles)
{
    // A kind that holds its points released may have had its vertices made for its edges since
    // its lists were last released; a cut's triangles follow when they are first drawn.
    if (holdsPointsReleased() && m_pListBuffers && m_pListBuffers->shaded.vertices != 0)
        return !triangles || m_pListBuffers->shaded.count != 0 || uploadShadedIndices();
    if (m_pListBuffers)
        releaseListBuffer(m_pListBuffers->shaded);
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (!g_bShadedBufferUsed || replacementImmediateSink() || !gl || !getShaderProgram())
        return false;
    const ListKind_e kind = listKind();
    if (holdsPointsReleased()) {
        // The kind writes the buffer from what it holds, as the arrays would give it.
        const qint64 total = shadedVertexCount();
        const qint64 entries = kind == ListKind_Iso ? total : shadedIndexCount();
        const qint64 count = entries - entries % 3;
        if (total <= 0 || count == 0 || entries > g_nMaxStrip)
            return false;
        const bool iso = kind == ListKind_Iso;
        float last[7] = {};
        if (iso)
            shadedVertexState(total - 1, last);
        std::array<float, 3> normal{};
        const bool constantNormal = shadedNormal(normal);
        const bool filled =
            uploadShadedBuffer(total, isShadedThresholdUniform(), shadedThreshold(0),
                               constantNormal ? normal.data() : nullptr, last, nullptr, iso ? entries : 0,
                               iso ? count : 0, [this](qint64 first, qint64 end, float* data, int floats) {
                                   writeShadedVertices(first, end, data, floats);
                               });
        return filled && (iso || !triangles || uploadShadedIndices());
    }
    const SSurfaceArrays& a = needArrays(SurfaceNeed_Surface);
    SShadedLayout layout;
    if (!shadedLayout(layout))
        return false;
    const QVector<unsigned>& index = a.m_vShadedIndex;
    // One threshold for every vertex goes as a constant attribute.
    const int total = layout.total;
    const std::array<float, 3> first = layout.threshold(a, 0);
    bool constant = true;
    for (int slot = 1; slot < total && constant; ++slot)
        constant = layout.threshold(a, slot) == first;
    float last[7];
    layout.lastState(a, index, kind, last);
    // The index list itself when no cell needs a copy.
    const unsigned* entries = kind == ListKind_Iso       ? nullptr
                              : layout.indices.isEmpty() ? index.constData()
                                                         : layout.indices.constData();
    return uploadShadedBuffer(total, constant, first, nullptr, last, entries, layout.emitted, layout.count,
                              [&](qint64 begin, qint64 end, float* data, int floats) {
                                  for (qint64 slot = begin; slot < end; ++slot)
                                      layout.writeVertex(a, int(slot), data + size_t(slot) * size_t(floats),
                                                         floats > g_nThreshold);
                              });
}

bool CSurfaceFrame::uploadShadedBuffer(qint64 total, bool constant, const std::array<float, 3>& threshold,
                                       const float* normal, const float* last, const unsigned* index, qint64 emitted,
                                       qint64 count, const std::function<void(qint64, qint64, float*, int)>& write)
{
    QOpenGLFunctions_2_1* gl = legacyGL();
    SListBuffer& buffer = listBuffers().shaded;
    const int floats = shadedValueAt(!normal) + (constant ? 1 : 4);
    const size_t values = size_t(total) * size_t(floats);
    GLint arrayBinding = 0;
    GLint elementBinding = 0;
    gl->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBinding);
    gl->glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBinding);
    gl->glGenBuffers(1, &buffer.vertices);
    buffer.group = QOpenGLContext::currentContext()->shareGroup();
    gl->glBindBuffer(GL_ARRAY_BUFFER, buffer.vertices);
    gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(values * sizeof(float)), nullptr, GL_STATIC_DRAW);
    // The vertices are written straight into the buffer where the driver lets them; else they
    // are gathered first and copied in.
    std::vector<float> gathered;
    float* data = static_cast<float*>(gl->glMapBuffer(GL_ARRAY_BUFFER, GL_WRITE_ONLY));
    if (!data) {
        gathered.resize(values);
        data = gathered.data();
    }
    runParts((total + g_nVertexParts - 1) / g_nVertexParts, [&](qint64 part) {
        write(part * g_nVertexParts, std::min<qint64>(total, (part + 1) * g_nVertexParts), data, floats);
    });
    // A buffer whose store was lost while mapped is given up: the list draws instead.
    if (gathered.empty() && !gl->glUnmapBuffer(GL_ARRAY_BUFFER)) {
        releaseListBuffer(buffer);
        gl->glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBinding));
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(elementBinding));
        return false;
    }
    if (!gathered.empty())
        gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(values * sizeof(float)), gathered.data(), GL_STATIC_DRAW);
    std::copy(last, last + 7, buffer.last);
    buffer.floats = floats;
    std::copy(threshold.begin(), threshold.end(), buffer.threshold);
    buffer.normals = !normal;
    if (normal)
        std::copy(normal, normal + 3, buffer.normal);
    if (index) {
        gl->glGenBuffers(1, &buffer.indices);
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer.indices);
        gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(emitted * 4), index, GL_STATIC_DRAW);
    }
    gl->glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBinding));
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(elementBinding));
    buffer.count = count;
    return true;
}

bool CSurfaceFrame::uploadShadedIndices()
{
    const qint64 total = shadedVertexCount();
    const qint64 entries = shadedIndexCount();
    const qint64 count = entries - entries % 3;
    if (count == 0 || entries > g_nMaxStrip)
        return false;
    std::vector<unsigned> index(static_cast<size_t>(entries));
    writeShadedIndices(index.data());
    if (!std::all_of(index.begin(), index.end(), [total](unsigned v) { return v < quint64(total); }))
        return false;
    QOpenGLFunctions_2_1* gl = legacyGL();
    SListBuffer& buffer = m_pListBuffers->shaded;
    shadedVertexState(qint64(index.back()), buffer.last);
    GLint elementBinding = 0;
    gl->glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBinding);
    gl->glGenBuffers(1, &buffer.indices);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer.indices);
    gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(entries * 4), index.data(), GL_STATIC_DRAW);
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(elementBinding));
    buffer.count = count;
    return true;
}

bool CSurfaceFrame::fillEdgeBuffer()
{
    if (m_pListBuffers)
        releaseListBuffer(m_pListBuffers->edges);
    const ListKind_e kind = listKind();
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (!holdsPointsReleased() || (kind != ListKind_Iso && kind != ListKind_Cut) || !g_bShadedBufferUsed ||
        replacementImmediateSink() || !gl || !getShaderProgram())
        return false;
    // The edges run over the shaded buffer's vertices: the iso kind's are its triangles' edges
    // (each triangle's three, in its order), the cut's the line pairs of its outline.
    const QVector<unsigned> index = kind == ListKind_Iso ? QVector<unsigned>() : edgeIndices();
    const qint64 entries = kind == ListKind_Iso ? 2 * shadedVertexCount() : index.size();
    if (entries <= 0 || entries > g_nMaxStrip || !fillShadedBuffer(false))
        return false;
    SListBuffer& edges = listBuffers().edges;
    qint64 lastVertex = 0;
    if (kind == ListKind_Iso) {
        // Drawn from the triangles as lines: no index list. The last pair joins the last
        // triangle's last vertex to its first.
        edges.count = m_pListBuffers->shaded.count;
        lastVertex = edges.count - 3;
    } else {
        const qint64 total = shadedVertexCount();
        if (!std::all_of(index.begin(), index.end(), [total](unsigned v) { return v < quint64(total); }))
            return false;
        edges.count = entries;
        lastVertex = index.back();
    }
    // The list sets the normal (0, 0, 1) and the outline flag 0 once, the value and the threshold per vertex.
    shadedVertexState(lastVertex, edges.last);
    edges.last[1] = 0.0f;
    edges.last[2] = 0.0f;
    edges.last[3] = 1.0f;
    if (!index.empty()) {
        GLint elementBinding = 0;
        gl->glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBinding);
        gl->glGenBuffers(1, &edges.indices);
        edges.group = QOpenGLContext::currentContext()->shareGroup();
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, edges.indices);
        gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(entries * 4), index.constData(), GL_STATIC_DRAW);
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(elementBinding));
    }
    return true;
}

void CSurfaceFrame::drawEdgeBuffer()
{
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (!gl || !m_pListBuffers || m_pListBuffers->shaded.vertices == 0 || m_pListBuffers->edges.count == 0)
        return;
    const SListBuffer& shaded = m_pListBuffers->shaded;
    const SListBuffer& edges = m_pListBuffers->edges;
    GLint arrayBinding = 0;
    GLint elementBinding = 0;
    gl->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBinding);
    gl->glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBinding);
    gl->glVertexAttrib1f(CSurfaceShaderProgram::Attribute_IsOutline, 0.0f);
    gl->glVertexAttrib3f(CSurfaceShaderProgram::Attribute_Normal, 0.0f, 0.0f, 1.0f);
    gl->glBindBuffer(GL_ARRAY_BUFFER, shaded.vertices);
    const int floats = shaded.floats;
    const int value = shadedValueAt(shaded.normals);
    const bool thresholds = floats > value + 1;
    if (!thresholds)
        gl->glVertexAttrib3f(CSurfaceShaderProgram::Attribute_Threshold, shaded.threshold[0], shaded.threshold[1],
                             shaded.threshold[2]);
    const int attributes[3][3] = {{CSurfaceShaderProgram::Attribute_Position, 3, 0},
                                  {CSurfaceShaderProgram::Attribute_Value, 1, value},
                                  {CSurfaceShaderProgram::Attribute_Threshold, 3, value + 1}};
    const int arrays = thresholds ? 3 : 2;
    enableFloatArrays(gl, attributes, arrays, floats);
    // In pieces, in order: after one draw of millions of lines the software renderer keeps tens
    // of megabytes for the rest of the run.
    if (edges.indices != 0) {
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, edges.indices);
        for (qint64 first = 0; first < edges.count; first += 2 * g_nEdgePiece)
            gl->glDrawElements(GL_LINES, GLsizei(std::min<qint64>(2 * g_nEdgePiece, edges.count - first)),
                               GL_UNSIGNED_INT, reinterpret_cast<const void*>(size_t(first) * sizeof(unsigned)));
    } else {
        // Each triangle's edges in its order, as the list's line pairs run.
        GLint modes[2] = {GL_FILL, GL_FILL};
        gl->glGetIntegerv(GL_POLYGON_MODE, modes);
        gl->glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
        for (qint64 first = 0; first < edges.count; first += 3 * g_nEdgePiece)
            gl->glDrawArrays(GL_TRIANGLES, GLint(first),
                             GLsizei(std::min<qint64>(3 * g_nEdgePiece, edges.count - first)));
        gl->glPolygonMode(GL_FRONT, GLenum(modes[0]));
        gl->glPolygonMode(GL_BACK, GLenum(modes[1]));
    }
    for (int k = 0; k < arrays; ++k)
        gl->glDisableVertexAttribArray(GLuint(attributes[k][0]));
    gl->glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBinding));
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(elementBinding));
    const float* last = edges.last;
    gl->glVertexAttrib1f(CSurfaceShaderProgram::Attribute_Value, last[0]);
    gl->glVertexAttrib3f(CSurfaceShaderProgram::Attribute_Threshold, last[4], last[5], last[6]);
}

void CSurfaceFrame::drawShadedBuffer()
{
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (!gl || !m_pListBuffers || m_pListBuffers->shaded.vertices == 0)
        return;
    const SListBuffer& buffer = m_pListBuffers->shaded;
    GLint arrayBinding = 0;
    GLint elementBinding = 0;
    gl->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBinding);
    gl->glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBinding);
    gl->glVertexAttrib1f(CSurfaceShaderProgram::Attribute_IsOutline, 0.0f);
    gl->glBindBuffer(GL_ARRAY_BUFFER, buffer.vertices);
    const int floats = buffer.floats;
    const int value = shadedValueAt(buffer.normals);
    const bool thresholds = floats > value + 1;
    if (!thresholds)
        gl->glVertexAttrib3f(CSurfaceShaderProgram::Attribute_Threshold, buffer.threshold[0], buffer.threshold[1],
                             buffer.threshold[2]);
    // One normal for every vertex goes as a constant attribute.
    if (!buffer.normals)
        gl->glVertexAttrib3f(CSurfaceShaderProgram::Attribute_Normal, buffer.normal[0], buffer.normal[1],
                             buffer.normal[2]);
    const int all[4][3] = {{CSurfaceShaderProgram::Attribute_Position, 3, 0},
                           {CSurfaceShaderProgram::Attribute_Normal, 3, g_nNormal},
                           {CSurfaceShaderProgram::Attribute_Value, 1, value},
                           {CSurfaceShaderProgram::Attribute_Threshold, 3, value + 1}};
    int attributes[4][3];
    int arrays = 0;
    for (int k = 0; k < 4; ++k)
        if ((k != 1 || buffer.normals) && (k != 3 || thresholds))
            std::copy(all[k], all[k] + 3, attributes[arrays++]);
    enableFloatArrays(gl, attributes, arrays, floats);
    const CFaceState faceState(m_pDrawingProgram);
    if (buffer.indices != 0) {
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer.indices);
        gl->glDrawElements(GL_TRIANGLES, GLsizei(buffer.count), GL_UNSIGNED_INT, nullptr);
    } else {
        gl->glDrawArrays(GL_TRIANGLES, 0, GLsizei(buffer.count));
    }
    for (int k = 0; k < arrays; ++k)
        gl->glDisableVertexAttribArray(GLuint(attributes[k][0]));
    gl->glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBinding));
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(elementBinding));
    const float* last = buffer.last;
    gl->glVertexAttrib1f(CSurfaceShaderProgram::Attribute_Value, last[0]);
    gl->glVertexAttrib3f(CSurfaceShaderProgram::Attribute_Normal, last[1], last[2], last[3]);
    gl->glVertexAttrib3f(CSurfaceShaderProgram::Attribute_Threshold, last[4], last[5], last[6]);
}

bool CSurfaceFrame::fillOutlineBuffer()
{
    if (m_pListBuffers)
        releaseListBuffer(m_pListBuffers->outline);
    const SSurfaceArrays& a = surfaceArraysWith(Array_OutlineIndex | Array_Value | Array_Threshold);
    const QVector<unsigned>& index = a.m_vOutlineIndex;
    const int n = a.m_vPoint.size();
    const int count = index.size();
    QOpenGLFunctions_2_1* gl = legacyGL();
    // The list emits the strip in one piece (a longer one is split), and a strip of one vertex draws
    // nothing but leaves that vertex's attributes current: the list does both.
    if (!g_bOutlineBufferUsed || replacementImmediateSink() || !gl || n == 0 || !getShaderProgram() ||
        listKind() != ListKind_Block || count < 2 || count > g_nMaxStrip ||
        !std::all_of(index.constBegin(), index.constEnd(), [n](unsigned v) { return v < unsigned(n); }))
        return false;
    SListBuffer& buffer = listBuffers().outline;
    // Missing values are 0 and missing thresholds pass and do not blank, as in the list.
    auto value = [&a](int v) { return v < a.m_vValue.size() ? a.m_vValue.at(v) : 0.0f; };
    auto threshold = [&a](int v) {
        const DVector3D t = v < a.m_vThreshold.size() ? a.m_vThreshold.at(v) : DVector3D(0, 0, 1);
        return std::array<float, 3>{float(t.x), float(t.y), float(t.z)};
    };
    // The strip's vertices in order: position, value, then the threshold unless every vertex has the same one.
    const std::array<float, 3> first = threshold(int(index.at(0)));
    const bool constant = std::all_of(index.constBegin(), index.constEnd(),
                                      [&](unsigned v) { return threshold(int(v)) == first; });
    const int floats = constant ? 4 : 7;
    std::vector<float> data(size_t(count) * size_t(floats));
    for (int i = 0; i < count; ++i) {
        const int v = int(index.at(i));
        float* f = data.data() + size_t(i) * size_t(floats);
        const DVector3D& p = a.m_vPoint.at(v);
        f[0] = float(p.x);
        f[1] = float(p.y);
        f[2] = float(p.z);
        f[3] = value(v);
        if (!constant) {
            const std::array<float, 3> t = threshold(v);
            std::copy(t.begin(), t.end(), f + 4);
        }
    }
    GLint arrayBinding = 0;
    gl->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBinding);
    gl->glGenBuffers(1, &buffer.vertices);
    buffer.group = QOpenGLContext::currentContext()->shareGroup();
    gl->glBindBuffer(GL_ARRAY_BUFFER, buffer.vertices);
    gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    gl->glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBinding));
    // The list leaves the attributes of the last vertex it emits current, with its normal and outline flag.
    const int last = int(index.at(count - 1));
    const std::array<float, 3> lastThreshold = threshold(last);
    const float state[7] = {value(last), 0.0f, 0.0f, 1.0f, lastThreshold[0], lastThreshold[1], lastThreshold[2]};
    std::copy(std::begin(state), std::end(state), buffer.last);
    std::copy(first.begin(), first.end(), buffer.threshold);
    buffer.floats = floats;
    buffer.count = count;
    return true;
}

void CSurfaceFrame::drawOutlineBuffer()
{
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (!gl || !m_pListBuffers || m_pListBuffers->outline.vertices == 0)
        return;
    const SListBuffer& buffer = m_pListBuffers->outline;
    GLint arrayBinding = 0;
    gl->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBinding);
    const float* last = buffer.last;
    gl->glVertexAttrib3f(CSurfaceShaderProgram::Attribute_Normal, last[1], last[2], last[3]);
    gl->glVertexAttrib1f(CSurfaceShaderProgram::Attribute_IsOutline, 1.0f);
    const int floats = buffer.floats;
    const bool thresholds = floats > 4;
    if (!thresholds)
        gl->glVertexAttrib3f(CSurfaceShaderProgram::Attribute_Threshold, buffer.threshold[0], buffer.threshold[1],
                             buffer.threshold[2]);
    gl->glBindBuffer(GL_ARRAY_BUFFER, buffer.vertices);
    const int attributes[3][3] = {{CSurfaceShaderProgram::Attribute_Position, 3, 0},
                                  {CSurfaceShaderProgram::Attribute_Value, 1, 3},
                                  {CSurfaceShaderProgram::Attribute_Threshold, 3, 4}};
    const int arrays = thresholds ? 3 : 2;
    enableFloatArrays(gl, attributes, arrays, floats);
    gl->glDrawArrays(GL_LINE_STRIP, 0, GLsizei(buffer.count));
    for (int k = 0; k < arrays; ++k)
        gl->glDisableVertexAttribArray(GLuint(attributes[k][0]));
    gl->glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBinding));
    gl->glVertexAttrib1f(CSurfaceShaderProgram::Attribute_Value, last[0]);
    gl->glVertexAttrib3f(CSurfaceShaderProgram::Attribute_Threshold, last[4], last[5], last[6]);
}

void CSurfaceFrame::releaseListBuffer(SListBuffer& buffer)
{
    // The buffers may outlive the view that made them: reach them through any context of their group.
    CSharedContextScope::deleteBuffers(buffer.group, {&buffer.vertices, &buffer.indices});
    buffer.count = 0;
}

CSurfaceFrame::SListBuffers& CSurfaceFrame::listBuffers()
{
    if (!m_pListBuffers)
        m_pListBuffers = std::make_unique<SListBuffers>();
    return *m_pListBuffers;
}

void CSurfaceFrame::releaseListBuffers()
{
    if (!m_pListBuffers)
        return;
    releaseListBuffer(m_pListBuffers->shaded);
    releaseListBuffer(m_pListBuffers->outline);
    releaseListBuffer(m_pListBuffers->edges);
    m_pListBuffers.reset();
}

bool CSurfaceFrame::SBatchState::operator==(const SBatchState& other) const
{
    if (part != other.part || kind != other.kind || color != other.color || alpha != other.alpha ||
        lineWidth != other.lineWidth || !(colorMap == other.colorMap) || thresholds != other.thresholds ||
        (colormap == nullptr) != (other.colormap == nullptr))
        return false;
    if (thresholds && (!(threshold == other.threshold) || !(model == other.model)))
        return false;
    if (selected != other.selected || highlighted != other.highlighted || hiddenEdges != other.hiddenEdges)
        return false;
    if (!colormap || colormap == other.colormap)
        return true;
    // The table each uploads before it draws.
    const qint64 entries = colormap->getEntryCount();
    const unsigned char* table = colormap->getTexture();
    const unsigned char* otherTable = other.colormap->getTexture();
    return entries == other.colormap->getEntryCount() && (table == otherTable ||
            (table && otherTable && std::equal(table, table + entries * 3, otherTable)));
}

CSurfaceFrame::BatchPart_e CSurfaceFrame::batchState(SBatchState& state, int maxVertices, bool onTop)
{
    if (!useDisplayLists() || replacementImmediateSink() || !isSurfaceNeeded() || isVectorDrawn() ||
        isContourDrawn() || getShowTransformPreview() || getDrawNodes() || getNodeVisible())
        return BatchPart_None;
    const ListKind_e kind = listKind();
    const bool outline = getDrawOutline();
    const bool shaded = getDrawShaded();
    const bool wireframe = getDrawWireframe();
    BatchPart_e part = BatchPart_None;
    if (outline && !shaded && !wireframe && kind == ListKind_Block && g_bOutlineBufferUsed)
        part = BatchPart_Outline;
    else if (!outline && kind == ListKind_Block && ((wireframe && !shaded) || (onTop && shaded)))
        part = BatchPart_Wireframe;
    else if (!onTop && shaded && !outline && !wireframe && g_bShadedBufferUsed &&
             (kind == ListKind_Block || kind == ListKind_Boundary || kind == ListKind_Cut))
        part = BatchPart_Shaded;
    if (part == BatchPart_None)
        return BatchPart_None;
    // New arrays outdate the lists, as the surface's own draw finds them.
    refreshSurfaceLists();
    // Whether the arrays fit, once per revision and part.
    if (m_nBatchCheckedRevision[part] != batchRevision()) {
        m_nBatchCheckedRevision[part] = batchRevision();
        int& vertices = m_nBatchVertices[part];
        vertices = -1;
        const SSurfaceArrays& a = part == BatchPart_Outline     ? surfaceArraysWith(Array_OutlineIndex)
                                  : part == BatchPart_Wireframe ? surfaceArraysWith(Array_WireframeIndex)
                                                                : surfaceArraysWith(g_nShadedArrays);
        const int n = a.m_vPoint.size();
        // The lines are one strip the list emits in one piece.
        const auto strip = [n](const QVector<unsigned>& index) {
            return n > 0 && index.size() >= 2 && index.size() <= g_nMaxStrip &&
                           std::all_of(index.constBegin(), index.constEnd(),
                                       [n](unsigned v) { return v < unsigned(n); })
                       ? index.size()
                       : -1;
        };
        if (n > maxVertices) {
            vertices = -1;
        } else if (part == BatchPart_Outline) {
            vertices = strip(a.m_vOutlineIndex);
        } else if (part == BatchPart_Wireframe) {
            vertices = strip(a.m_vWireframeIndex);
        } else {
            SShadedLayout layout;
            vertices = shadedLayout(layout) ? layout.total : -1;
        }
    }
    if (m_nBatchVertices[part] < 0 || m_nBatchVertices[part] > maxVertices)
        return BatchPart_None;
    state.part = part;
    state.kind = kind;
    state.vertices = m_nBatchVertices[part];
    state.color = part == BatchPart_Shaded ? m_ShadeColor : m_WireframeColor;
    state.alpha = float(m_dAlphaValue);
    state.lineWidth = kind == ListKind_Block || kind == ListKind_Cut ? float(m_dLineThickness) : -1.0f;
    const bool colouring = isColormapDrawn();
    const QPointF range = getColormapRange();
    state.colorMap = QVector3D(colouring ? 1.0f : 0.0f, float(range.x()), float(range.y()));
    state.colormap = colouring ? &m_Colormap : nullptr;
    state.thresholds = canSendThresholds();
    if (state.thresholds) {
        state.threshold = thresholdMatrix();
        state.model = m_ModelMatrix;
    }
    state.hiddenEdges = onTop && shaded;
    return part;
}

void CSurfaceFrame::appendBatch(BatchPart_e part, std::vector<float>& vertices, std::vector<unsigned>& indices,
                                float* last) const
{
    // Lines read values and thresholds as held: released ones are not made again for the batch.
    const SSurfaceArrays& a = part == BatchPart_Outline     ? surfaceArraysWith(Array_OutlineIndex)
                              : part == BatchPart_Wireframe ? surfaceArraysWith(Array_WireframeIndex | Array_IsOutline)
                                                            : surfaceArraysWith(g_nShadedArrays);
    if (part == BatchPart_Outline || part == BatchPart_Wireframe) {
        const bool grid = part == BatchPart_Wireframe;
        const size_t floats = grid ? BatchWireframeFloats : BatchOutlineFloats;
        const unsigned base = unsigned(vertices.size() / floats);
        const QVector<unsigned>& index = grid ? a.m_vWireframeIndex : a.m_vOutlineIndex;
        const int count = index.size();
        // Points gone since the check draw nothing, as the surface's own list would not.
        const unsigned points = unsigned(a.m_vPoint.size());
        const auto placed = [points](unsigned v) { return v < points; };
        if (count == 0 || !std::all_of(index.constBegin(), index.constEnd(), placed))
            return;
        // What the list emits for each vertex: missing values 0, missing thresholds pass and do not
        // blank, missing outline flags 0 (the outline's are 1).
        auto value = [this](int v) { return heldValue(v); };
        auto threshold = [this](int v) { return heldThreshold(v); };
        auto flag = [&a, grid](int v) {
            return !grid ? 1.0f : v < a.m_vIsOutline.size() ? a.m_vIsOutline.at(v) : 0.0f;
        };
        // Each vertex of the path once, in the order the path first reaches it (a grid line path
        // passes most vertices twice, an outline comes back to its first).
        // One table for every call: a small surface allocates none.
        static thread_local std::vector<unsigned> slot;
        slot.assign(size_t(a.m_vPoint.size()), ~0u);
        unsigned made = 0;
        auto slotOf = [&](int v) {
            unsigned& at = slot[size_t(v)];
            if (at == ~0u) {
                at = made++;
                const DVector3D& p = a.m_vPoint.at(v);
                const DVector3D t = threshold(v);
                vertices.insert(vertices.end(), {float(p.x), float(p.y), float(p.z), value(v), float(t.x), float(t.y),
                                                 float(t.z)});
                if (grid)
                    vertices.push_back(flag(v));
            }
            return base + at;
        };
        // The strip's segments as pairs.
        unsigned previous = slotOf(int(index.at(0)));
        for (int i = 1; i < count; ++i) {
            const unsigned next = slotOf(int(index.at(i)));
            indices.insert(indices.end(), {previous, next});
            previous = next;
        }
        const int end = int(index.at(count - 1));
        const DVector3D t = threshold(end);
        const float state[BatchLastFloats] = {value(end), 0.0f, 0.0f, 1.0f, float(t.x), float(t.y), float(t.z),
                                              flag(end)};
        std::copy(std::begin(state), std::end(state), last);
        return;
    }
    SShadedLayout layout;
    if (!shadedLayout(layout))
        return;
    const size_t first = vertices.size();
    const unsigned base = unsigned(first / BatchShadedFloats);
    vertices.resize(first + size_t(layout.total) * BatchShadedFloats);
    for (int slot = 0; slot < layout.total; ++slot)
        layout.writeVertex(a, slot, vertices.data() + first + size_t(slot) * BatchShadedFloats, true);
    const QVector<unsigned>& entries = layout.indices.isEmpty() ? a.m_vShadedIndex : layout.indices;
    for (qint64 e = 0; e < layout.count; ++e)
        indices.push_back(base + entries.at(int(e)));
    layout.lastState(a, a.m_vShadedIndex, listKind(), last);
    last[7] = 0.0f;
}

namespace
{
// A batch vertex's attributes in the part: {attribute, floats, offset in appendBatch's vertex}.
int batchAttributes(CSurfaceFrame::BatchPart_e part, const int (*&attributes)[3])
{
    static const int lines[4][3] = {{CSurfaceShaderProgram::Attribute_Position, 3, 0},
                                    {CSurfaceShaderProgram::Attribute_Value, 1, 3},
                                    {CSurfaceShaderProgram::Attribute_Threshold, 3, 4},
                                    {CSurfaceShaderProgram::Attribute_IsOutline, 1, 7}};
    static const int faces[4][3] = {{CSurfaceShaderProgram::Attribute_Position, 3, 0},
                                    {CSurfaceShaderProgram::Attribute_Normal, 3, g_nNormal},
                                    {CSurfaceShaderProgram::Attribute_Value, 1, g_nValue},
                                    {CSurfaceShaderProgram::Attribute_Threshold, 3, g_nThreshold}};
    attributes = part == CSurfaceFrame::BatchPart_Shaded ? faces : lines;
    return part == CSurfaceFrame::BatchPart_Outline ? 3 : 4;
}

// Enables the arrays of the batch's layout and sends its constant attributes.
void sendBatchAttributes(QOpenGLFunctions_2_1* gl, const int (*attributes)[3], int count,
                         const CSurfaceFrame::SBatchLayout& layout)
{
    for (int k = 0; k < count; ++k) {
        const GLuint attribute = GLuint(attributes[k][0]);
        const int offset = layout.offset[k];
        if (offset >= 0) {
            gl->glEnableVertexAttribArray(attribute);
            gl->glVertexAttribPointer(attribute, attributes[k][1], GL_FLOAT, GL_FALSE,
                                      GLsizei(layout.floats * int(sizeof(float))),
                                      reinterpret_cast<const void*>(size_t(offset) * sizeof(float)));
        } else if (attributes[k][1] == 1) {
            gl->glVertexAttrib1f(attribute, layout.constant[k][0]);
        } else {
            gl->glVertexAttrib3f(attribute, layout.constant[k][0], layout.constant[k][1], layout.constant[k][2]);
        }
    }
}
} // namespace

void CSurfaceFrame::compactBatch(BatchPart_e part, std::vector<float>& vertices, SBatchLayout& layout)
{
    const int (*attributes)[3] = nullptr;
    const int count = batchAttributes(part, attributes);
    const size_t floats = part == BatchPart_Outline     ? BatchOutlineFloats
                          : part == BatchPart_Wireframe ? BatchWireframeFloats
                                                        : BatchShadedFloats;
    const size_t n = vertices.size() / floats;
    layout = SBatchLayout();
    // The position is always an array; another attribute bit for bit the same at every vertex is not.
    int kept = 0;
    for (int k = 0; k < count; ++k) {
        const int size = attributes[k][1];
        const float* first = vertices.data() + attributes[k][2];
        bool constant = k > 0 && n > 0;
        for (size_t v = 1; v < n && constant; ++v)
            constant = std::memcmp(first, first + v * floats, size_t(size) * sizeof(float)) == 0;
        if (constant) {
            layout.offset[k] = -1;
            std::copy(first, first + size, layout.constant[k]);
        } else {
            layout.offset[k] = kept;
            kept += size;
        }
    }
    layout.floats = kept;
    if (size_t(kept) < floats) {
        // In place: a kept vertex is never longer, so what is written lies at or before what is read.
        float* data = vertices.data();
        for (size_t v = 0; v < n; ++v)
            for (int k = 0; k < count; ++k)
                if (layout.offset[k] >= 0)
                    std::memmove(data + v * size_t(kept) + size_t(layout.offset[k]),
                                 data + v * floats + size_t(attributes[k][2]), size_t(attributes[k][1]) * sizeof(float));
        vertices.resize(n * size_t(kept));
    }
    layout.shortIndices = n <= 65536;
}

void CSurfaceFrame::drawBatch(CSurfaceShaderProgram* program, BatchPart_e part, qint64 count, const float* last,
                              const SBatchLayout& layout, bool onTop)
{
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (!gl || !program)
        return;
    m_pDrawingProgram = program;
    setUniformData(program);
    const GLenum indexType = layout.shortIndices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
    if (part == BatchPart_Outline || part == BatchPart_Wireframe) {
        const bool grid = part == BatchPart_Wireframe;
        program->setConstColor(m_WireframeColor);
        program->setEnableLight(0.0f);
        gl->glVertexAttrib3f(CSurfaceShaderProgram::Attribute_Normal, 0.0f, 0.0f, 1.0f);
        if (!grid)
            gl->glVertexAttrib1f(CSurfaceShaderProgram::Attribute_IsOutline, 1.0f);
        const int (*attributes)[3] = nullptr;
        const int arrays = batchAttributes(part, attributes);
        sendBatchAttributes(gl, attributes, arrays, layout);
        // Lines of one colour at every fragment go through a program of the position alone, and
        // lines whose colour is their outline flag's alone through one of the position and the
        // flag: the same pixels and colours, without the values no fragment of them reads.
        // A grid's outline flag is its lines' one value, or none (-1) when it varies.
        float isOutline = 1.0f;
        if (grid)
            isOutline = layout.offset[3] < 0 ? layout.constant[3][0] : -1.0f;
        const bool oneFlag = isOutline == 0.0f || isOutline == 1.0f;
        CSurfaceShaderProgram* plain =
            program->getShaderType() == Shader_Surface && program->drawsPlainLines()
                ? ShaderManager()->getSurfaceProgram(oneFlag ? Shader_SurfaceLines : Shader_SurfaceFlaggedLines)
                : nullptr;
        if (plain && plain->isLinked() && plain->bind())
            plain->sendLineState(*program, isOutline);
        else
            plain = nullptr;
        // Over the scene a shaded surface's edges are tested against the depth of its faces.
        const bool hidden = onTop && getDrawShaded();
        if (hidden) {
            gl->glEnable(GL_DEPTH_TEST);
            gl->glDepthFunc(GL_LEQUAL);
        }
        {
            // Opaque lines replace the frame's pixels as faces do; point smoothing changes no line.
            const CFaceState lineState(program);
            gl->glDrawElements(GL_LINES, GLsizei(count), indexType, nullptr);
        }
        if (plain)
            program->bind();
        if (hidden) {
            gl->glDepthFunc(GL_LESS);
            gl->glDisable(GL_DEPTH_TEST);
        }
        for (int k = 0; k < arrays; ++k)
            gl->glDisableVertexAttribArray(GLuint(attributes[k][0]));
        if (grid)
            gl->glVertexAttrib1f(CSurfaceShaderProgram::Attribute_IsOutline, last[7]);
    } else {
        program->setSelected(0.0f);
        program->setHighlighted(0.0f);
        program->setAlphaValue(float(m_dAlphaValue));
        program->setConstColor(m_ShadeColor);
        program->setEnableLight(1.0f);
        gl->glVertexAttrib1f(CSurfaceShaderProgram::Attribute_IsOutline, 0.0f);
        const int (*attributes)[3] = nullptr;
        const int arrays = batchAttributes(part, attributes);
        sendBatchAttributes(gl, attributes, arrays, layout);
        // Faces of a surface outlined over the scene lie a little behind their edges.
        const bool offset = getIsSelected(true) || getIsHighlighted(true);
        if (offset) {
            gl->glEnable(GL_POLYGON_OFFSET_FILL);
            gl->glPolygonOffset(1.0f, 1.0f);
        }
        {
            const CFaceState faceState(program);
            gl->glDrawElements(GL_TRIANGLES, GLsizei(count), indexType, nullptr);
        }
        if (offset)
            gl->glDisable(GL_POLYGON_OFFSET_FILL);
        for (int k = 0; k < arrays; ++k)
            gl->glDisableVertexAttribArray(GLuint(attributes[k][0]));
        gl->glVertexAttrib3f(CSurfaceShaderProgram::Attribute_Normal, last[1], last[2], last[3]);
    }
    gl->glVertexAttrib1f(CSurfaceShaderProgram::Attribute_Value, last[0]);
    gl->glVertexAttrib3f(CSurfaceShaderProgram::Attribute_Threshold, last[4], last[5], last[6]);
    program->setIsPreview(0.0f);
}
