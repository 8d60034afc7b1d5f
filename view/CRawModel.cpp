/*
 * Owns the vertex array object and the buffers of one piece of geometry and wraps the GL calls
 * that fill and draw them. Uploads create their buffer on first use and reuse it later. Drawing
 * runs as Prepare, then the draw calls, then Finish, with the vertex array bound in between. The
 * GL entry points go through resolve, which ties the function table to the current context and
 * remembers the share group that the buffers belong to.
 */
#include "view/CRawModel.h"

#include "view/CSharedContextScope.h"

#include "core/PoolParts.h"

#include <QOpenGLContext>
#include <QOpenGLVertexArrayObject>

#include <algorithm>
#include <memory>

CRawModel::CRawModel() = default;

CRawModel::~CRawModel()
{
    CleanVBO();
    if (m_pVAO)
        m_pVAO->deleteLater();
}

bool CRawModel::resolve()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context)
        return false;
    // Function pointers are valid for the context they were resolved in, so a change of context
    // resolves them again.
    if (!m_bFunctionsResolved || m_pResolvedContext != context) {
        initializeOpenGLFunctions();
        m_pResolvedContext = context;
        m_bFunctionsResolved = true;
    }
    // The group is taken from the first context seen and then kept, because CleanVBO later needs
    // it to reach the buffers.
    if (!m_pGroup)
        m_pGroup = context->shareGroup();
    return true;
}

unsigned CRawModel::getBuffer(qint64 slot) const
{
    return slot >= 0 && slot < m_nBufferList.size() && m_bBufferCreatedList.at(slot) ? m_nBufferList.at(slot) : 0;
}

unsigned CRawModel::createVBO(qint64 slot)
{
    resolve();
    if (slot < m_nBufferList.size() && m_bBufferCreatedList.at(slot))
        return m_nBufferList.at(slot);
    GLuint name = 0;
    glGenBuffers(1, &name);
    // The table grows up to the slot, and skipped slots are marked as not created. A first upload
    // to slot 7 leaves slots 0 to 6 empty.
    while (m_nBufferList.size() <= slot) {
        m_nBufferList.append(0);
        m_bBufferCreatedList.append(false);
    }
    m_nBufferList[slot] = name;
    m_bBufferCreatedList[slot] = true;
    return name;
}

bool CRawModel::IsReCreate() const
{
    return !m_pVAO || !m_pVAO->isCreated();
}

bool CRawModel::ReCreate()
{
    if (m_pVAO && m_pVAO->isCreated())
        return false;
    if (!QOpenGLContext::currentContext())
        return false;
    // An object that is no longer created is given up and replaced rather than created again.
    if (m_pVAO)
        m_pVAO->deleteLater();
    m_pVAO = new QOpenGLVertexArrayObject;
    m_pVAO->create();
    return true;
}

void CRawModel::setVertexData(int attribute, qint64 components, qint64 stride, qint64 count, const void* data,
                              unsigned type, unsigned usage)
{
    if (attribute == -1 || !resolve())
        return;
    ReCreate();
    m_pVAO->bind();
    // Slots 0 to 4 are kept for index sets, so attribute 0 uses slot 5 and attribute 2 uses slot
    // 7.
    glBindBuffer(GL_ARRAY_BUFFER, createVBO(attribute + 5));
    // Doubles reach the shader as floats: they go up as floats, half the bytes to upload, to
    // hold on the card and to fetch at every draw.
    const qint64 values = components * count;
    // Only tightly packed doubles are converted: three components need a stride of 24. Other
    // strides, null data and empty arrays are passed on unchanged below.
    if (type == GL_DOUBLE && stride == components * qint64(sizeof(double)) && data && values > 0) {
        const std::unique_ptr<float[]> converted(new float[size_t(values)]);
        const auto* from = static_cast<const double*>(data);
        constexpr qint64 part = 1 << 18;
        // The division rounds up so that a partial last block is covered. For 300000 values there
        // are two parts, 0 to 262143 and 262144 to 299999; they write separate ranges and need no
        // lock.
        runParts((values + part - 1) / part, [&](qint64 p) {
            const qint64 end = std::min(values, (p + 1) * part);
            for (qint64 v = p * part; v < end; ++v)
                converted[size_t(v)] = float(from[v]);
        });
        type = GL_FLOAT;
        stride = components * qint64(sizeof(float));
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(values * qint64(sizeof(float))), converted.get(), usage);
    } else {
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(stride * count), data, usage);
    }
    // This call records the currently bound array buffer in the vertex array, so it must come
    // before the unbind. The null pointer means offset 0 in that buffer.
    glVertexAttribPointer(GLuint(attribute), GLint(components), type, GL_FALSE, GLsizei(stride), nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    m_pVAO->release();
    if (!m_nAttributeList.contains(attribute))
        m_nAttributeList.append(attribute);
}

void CRawModel::setIndices(const QVector<unsigned int>& indices, qint64 number)
{
    if (!resolve())
        return;
    ReCreate();
    m_pVAO->bind();
    // The element buffer binding is part of the vertex array state. It is therefore left bound
    // here, and the index set uploaded last is the one in effect until bindIndices picks another.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, createVBO(number));
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(4 * indices.size()), indices.constData(), GL_STATIC_DRAW);
    m_pVAO->release();
}

void CRawModel::Prepare()
{
    if (!resolve())
        return;
    ReCreate();
    m_pVAO->bind();
    for (int attribute : m_nAttributeList)
        glEnableVertexAttribArray(GLuint(attribute));
}

void CRawModel::Finish()
{
    if (!resolve())
        return;
    for (int attribute : m_nAttributeList)
        glDisableVertexAttribArray(GLuint(attribute));
    if (m_pVAO)
        m_pVAO->release();
}

void CRawModel::setAttributeArrayEnabled(int attribute, bool enabled)
{
    if (!resolve() || !m_nAttributeList.contains(attribute))
        return;
    if (enabled)
        glEnableVertexAttribArray(GLuint(attribute));
    else
        glDisableVertexAttribArray(GLuint(attribute));
}

void CRawModel::DrawArrays(unsigned mode)
{
    if (resolve() && m_nVertexCount > 0)
        glDrawArrays(mode, 0, GLsizei(m_nVertexCount));
}

void CRawModel::DrawElements(unsigned mode, unsigned type, qint64 count)
{
    // The null pointer is an offset, so indices are read from the start of the bound element
    // buffer.
    if (resolve() && count > 0)
        glDrawElements(mode, GLsizei(count), type, nullptr);
}

void CRawModel::bindIndices(qint64 number)
{
    if (resolve() && number >= 0 && number < m_nBufferList.size() && m_bBufferCreatedList.at(number))
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_nBufferList.at(number));
}

void CRawModel::CleanVBO()
{
    bool created = m_bBufferCreatedList.contains(true);
    // A model that never created a buffer needs no context to be cleaned.
    if (created) {
        // The buffers may outlive the view that made them: reach them through any context of their group.
        CSharedContextScope scope(m_pGroup);
        if (scope.isCurrent()) {
            initializeOpenGLFunctions();
            m_pResolvedContext = QOpenGLContext::currentContext();
            for (int slot = 0; slot < m_nBufferList.size(); ++slot)
                if (m_bBufferCreatedList.at(slot))
                    glDeleteBuffers(1, &m_nBufferList[slot]);
        }
    }
    // The tables are emptied whether or not a context could be made current, so later uploads
    // start with new buffers.
    m_nBufferList.clear();
    m_bBufferCreatedList.clear();
    m_nAttributeList.clear();
    m_nVertexCount = 0;
}
