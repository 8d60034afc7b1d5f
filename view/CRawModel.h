#pragma once

#include <QOpenGLExtraFunctions>
#include <QPointer>
#include <QVector>

class QOpenGLContextGroup;
class QOpenGLVertexArrayObject;

// The geometry of one drawable on the graphics card: a vertex array object,
// one buffer per vertex attribute and up to five index buffers. Buffer slots
// 0 to 4 hold index sets, slot a + 5 the array of attribute slot a. Buffers
// are shared by the contexts of all views; the vertex array object belongs to
// one context and is made again when that context is gone. Needs a current
// context for everything but construction and the flags.
class CRawModel : protected QOpenGLExtraFunctions
{
public:
    CRawModel();
    virtual ~CRawModel();
    CRawModel(const CRawModel&) = delete;
    CRawModel& operator=(const CRawModel&) = delete;

    // Binds the vertex array and enables every uploaded attribute.
    virtual void Prepare();
    // Whether the vertex array object is missing or gone with its context.
    virtual bool IsReCreate() const;
    // Makes sure a created vertex array object exists; true when one was made.
    virtual bool ReCreate();
    // Disables the uploaded attributes and unbinds the vertex array.
    virtual void Finish();

    // Uploads one attribute array (stride x count bytes) and points the attribute at it; slot -1 does nothing.
    // A packed array of doubles goes up as floats, the precision the shaders read it in.
    void setVertexData(int attribute, qint64 components, qint64 stride, qint64 count, const void* data, unsigned type,
                       unsigned usage);
    // Uploads an index set (32-bit unsigned) into buffer slot number.
    void setIndices(const QVector<unsigned int>& indices, qint64 number);
    // Switches an uploaded attribute's array off (its constant value is read instead) or back on,
    // between Prepare and Finish.
    void setAttributeArrayEnabled(int attribute, bool enabled);
    // Draws vertices 0 to the vertex count - 1.
    void DrawArrays(unsigned mode);
    // Draws count indices of the bound index buffer.
    void DrawElements(unsigned mode, unsigned type, qint64 count);
    // Binds the element buffer of an index set when it exists.
    void bindIndices(qint64 number);
    // Deletes every buffer, empties the tables; the vertex count becomes 0.
    void CleanVBO();

    // Attribute slots uploaded so far, in the order of their first upload.
    const QVector<int>& getAttributeList() const { return m_nAttributeList; }
    // Number of buffer slots in the table.
    qint64 getBufferSlotCount() const { return m_nBufferList.size(); }
    // The buffer name of a slot; 0 when the slot has none.
    unsigned getBuffer(qint64 slot) const;

    // Set by the owning drawable once the model is filled; the model never reads it.
    bool m_bHasData = false;
    // Vertices DrawArrays draws.
    qint64 m_nVertexCount = 0;

protected:
    // Resolves the function table for the current context's share group; false without a context.
    bool resolve();
    // The buffer of a slot, created when missing.
    unsigned createVBO(qint64 slot);

    bool m_bFunctionsResolved = false;
    QOpenGLVertexArrayObject* m_pVAO = nullptr;
    QVector<unsigned> m_nBufferList;
    QVector<bool> m_bBufferCreatedList;
    QVector<int> m_nAttributeList;
    // The share group the buffers belong to.
    QPointer<QOpenGLContextGroup> m_pGroup;
    QPointer<QOpenGLContext> m_pResolvedContext;
};
