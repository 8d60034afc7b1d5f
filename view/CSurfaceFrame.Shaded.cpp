// The shaded triangles of the display-list path in one vertex buffer: the
// vertices the shaded list would emit, single precision and indexed, uploaded
// once and drawn with one call.

#include "view/CSurfaceFrame.h"

#include "view/CSharedContextScope.h"
#include "view/CSurfaceShaderProgram.h"
#include "view/ImmediateMode.h"

#include <QOpenGLContext>

#include <algorithm>
#include <vector>

namespace
{
bool g_bShadedBufferUsed = true;
// Floats of one vertex: position, normal, threshold, value.
constexpr int g_nFloats = 10;
constexpr int g_nNormal = 3;
constexpr int g_nThreshold = 6;
constexpr int g_nValue = 9;
} // namespace

void CSurfaceFrame::setShadedBufferUsed(bool used)
{
    g_bShadedBufferUsed = used;
}

bool CSurfaceFrame::fillShadedBuffer()
{
    releaseShadedBuffer();
    const SSurfaceArrays& a = m_Arrays[SurfaceNeed_Surface];
    const ListKind_e kind = listKind();
    const int n = a.m_vPoint.size();
    QOpenGLFunctions_2_1* gl = legacyGL();
    // A point without its normal keeps the list's current normal: only the list draws that.
    if (!g_bShadedBufferUsed || replacementImmediateSink() || !gl || n == 0 || !getShaderProgram() ||
        a.m_vNormal.size() < n)
        return false;
    const QVector<unsigned>& index = a.m_vShadedIndex;
    // What the list emits: whole cell pairs or triangles, else one run of the indices or of the points.
    const int group = kind == ListKind_Block ? 6 : kind == ListKind_Boundary ? 3 : 1;
    const qint64 emitted = kind == ListKind_Iso ? n : index.size() - index.size() % group;
    const qint64 count = emitted - emitted % 3;
    if (count == 0 || (group == 1 && emitted > g_nMaxStrip))
        return false;

    // The indices; a point of a block hole cell is drawn from a copy that blanks it.
    QVector<unsigned> indices;
    std::vector<int> copies;
    if (kind != ListKind_Iso) {
        std::vector<unsigned> copyOf;
        indices.reserve(int(emitted));
        for (qint64 c = 0; c < emitted; c += group) {
            bool hole = false;
            if (kind == ListKind_Block)
                for (int k = 0; k < 6; ++k) {
                    const int v = int(index.at(int(c + k)));
                    hole = hole || (v < a.m_vThreshold.size() && !(a.m_vThreshold.at(v).z == 1.0));
                }
            for (int k = 0; k < group; ++k) {
                unsigned v = index.at(int(c + k));
                if (v >= unsigned(n))
                    return false;
                if (hole) {
                    if (copyOf.empty())
                        copyOf.assign(size_t(n), 0);
                    if (copyOf[v] == 0) {
                        copyOf[v] = unsigned(n + int(copies.size()));
                        copies.push_back(int(v));
                    }
                    v = copyOf[v];
                }
                indices.append(v);
            }
        }
    }

    const size_t total = size_t(n) + copies.size();
    std::vector<float> data(total * g_nFloats);
    auto put = [&](size_t slot, int v, bool hole) {
        float* f = &data[slot * g_nFloats];
        const DVector3D& p = a.m_vPoint.at(v);
        const DVector3D& q = a.m_vNormal.at(v);
        // Missing thresholds pass and do not blank, as in the list.
        const DVector3D t = v < a.m_vThreshold.size() ? a.m_vThreshold.at(v) : DVector3D(0, 0, 1);
        f[0] = float(p.x);
        f[1] = float(p.y);
        f[2] = float(p.z);
        f[g_nNormal] = float(q.x);
        f[g_nNormal + 1] = float(q.y);
        f[g_nNormal + 2] = float(q.z);
        f[g_nThreshold] = float(t.x);
        f[g_nThreshold + 1] = float(t.y);
        f[g_nThreshold + 2] = hole ? 0.0f : float(t.z);
        f[g_nValue] = v < a.m_vValue.size() ? a.m_vValue.at(v) : 0.0f;
    };
    for (int v = 0; v < n; ++v)
        put(size_t(v), v, false);
    for (size_t c = 0; c < copies.size(); ++c)
        put(size_t(n) + c, copies[c], true);

    // The list leaves the attributes of the last vertex it emits current.
    const size_t last = kind == ListKind_Iso ? size_t(n - 1) : size_t(indices.at(int(emitted - 1)));
    const float* f = &data[last * g_nFloats];
    const float state[7] = {f[g_nValue],     f[g_nNormal],        f[g_nNormal + 1],   f[g_nNormal + 2],
                            f[g_nThreshold], f[g_nThreshold + 1], f[g_nThreshold + 2]};
    std::copy(std::begin(state), std::end(state), m_ShadedBuffer.last);

    GLint arrayBinding = 0;
    GLint elementBinding = 0;
    gl->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBinding);
    gl->glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBinding);
    gl->glGenBuffers(1, &m_ShadedBuffer.vertices);
    gl->glBindBuffer(GL_ARRAY_BUFFER, m_ShadedBuffer.vertices);
    gl->glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
    if (!indices.isEmpty()) {
        gl->glGenBuffers(1, &m_ShadedBuffer.indices);
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ShadedBuffer.indices);
        gl->glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(qint64(indices.size()) * 4), indices.constData(),
                         GL_STATIC_DRAW);
    }
    gl->glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBinding));
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(elementBinding));
    m_ShadedBuffer.group = QOpenGLContext::currentContext()->shareGroup();
    m_ShadedBuffer.count = count;
    return true;
}

void CSurfaceFrame::drawShadedBuffer()
{
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (!gl || m_ShadedBuffer.vertices == 0)
        return;
    GLint arrayBinding = 0;
    GLint elementBinding = 0;
    gl->glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBinding);
    gl->glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &elementBinding);
    gl->glVertexAttrib1f(CSurfaceShaderProgram::Attribute_IsOutline, 0.0f);
    gl->glBindBuffer(GL_ARRAY_BUFFER, m_ShadedBuffer.vertices);
    const int attributes[4][3] = {{CSurfaceShaderProgram::Attribute_Position, 3, 0},
                                  {CSurfaceShaderProgram::Attribute_Normal, 3, g_nNormal},
                                  {CSurfaceShaderProgram::Attribute_Threshold, 3, g_nThreshold},
                                  {CSurfaceShaderProgram::Attribute_Value, 1, g_nValue}};
    for (const auto& attribute : attributes) {
        gl->glEnableVertexAttribArray(GLuint(attribute[0]));
        gl->glVertexAttribPointer(GLuint(attribute[0]), attribute[1], GL_FLOAT, GL_FALSE,
                                  GLsizei(g_nFloats * sizeof(float)),
                                  reinterpret_cast<const void*>(size_t(attribute[2]) * sizeof(float)));
    }
    if (m_ShadedBuffer.indices != 0) {
        gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_ShadedBuffer.indices);
        gl->glDrawElements(GL_TRIANGLES, GLsizei(m_ShadedBuffer.count), GL_UNSIGNED_INT, nullptr);
    } else {
        gl->glDrawArrays(GL_TRIANGLES, 0, GLsizei(m_ShadedBuffer.count));
    }
    for (const auto& attribute : attributes)
        gl->glDisableVertexAttribArray(GLuint(attribute[0]));
    gl->glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBinding));
    gl->glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, GLuint(elementBinding));
    const float* last = m_ShadedBuffer.last;
    gl->glVertexAttrib1f(CSurfaceShaderProgram::Attribute_Value, last[0]);
    gl->glVertexAttrib3f(CSurfaceShaderProgram::Attribute_Normal, last[1], last[2], last[3]);
    gl->glVertexAttrib3f(CSurfaceShaderProgram::Attribute_Threshold, last[4], last[5], last[6]);
}

void CSurfaceFrame::releaseShadedBuffer()
{
    if (m_ShadedBuffer.vertices != 0 || m_ShadedBuffer.indices != 0) {
        // The buffers may outlive the view that made them: reach them through any context of their group.
        CSharedContextScope scope(m_ShadedBuffer.group);
        QOpenGLFunctions_2_1* gl = scope.isCurrent() ? legacyGL() : nullptr;
        for (unsigned* buffer : {&m_ShadedBuffer.vertices, &m_ShadedBuffer.indices})
            if (gl && *buffer != 0)
                gl->glDeleteBuffers(1, buffer);
    }
    m_ShadedBuffer.vertices = 0;
    m_ShadedBuffer.indices = 0;
    m_ShadedBuffer.count = 0;
}
