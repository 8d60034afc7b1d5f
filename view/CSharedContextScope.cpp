/*
 * Borrows a context of a share group for the length of a scope, and uses that to delete buffers
 * outside painting. The constructor has three outcomes: a fitting context is already current, one
 * is made current on an offscreen surface, or none can be had and isCurrent stays false.
 */
#include "view/CSharedContextScope.h"

#include "view/ImmediateMode.h"

#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLFunctions_2_1>

#include <algorithm>

CSharedContextScope::CSharedContextScope(QOpenGLContextGroup* group)
{
    QOpenGLContext* current = QOpenGLContext::currentContext();
    if (!group)
        return;
    if (current && current->shareGroup() == group) {
        m_bCurrent = true;
        return;
    }
    const QList<QOpenGLContext*> shares = group->shares();
    if (shares.isEmpty())
        return;
    QOpenGLContext* context = shares.first();
    m_pPrevious = current;
    m_pPreviousSurface = current ? current->surface() : nullptr;
    m_pSurface = std::make_unique<QOffscreenSurface>();
    m_pSurface->setFormat(context->format());
    m_pSurface->create();
    if (context->makeCurrent(m_pSurface.get())) {
        m_bCurrent = true;
        m_pMadeCurrent = context;
    }
}

CSharedContextScope::~CSharedContextScope()
{
    // No surface means the constructor switched nothing, so the current context is left alone.
    if (!m_pSurface)
        return;
    if (m_pMadeCurrent)
        m_pMadeCurrent->doneCurrent();
    // The QPointer is null if the previous context was destroyed during the scope; then nothing is
    // restored.
    if (m_pPrevious && m_pPreviousSurface)
        m_pPrevious->makeCurrent(m_pPreviousSurface);
}

void CSharedContextScope::deleteBuffers(QOpenGLContextGroup* group, std::initializer_list<unsigned*> names)
{
    // With all names 0 no context is switched at all.
    if (std::none_of(names.begin(), names.end(), [](const unsigned* name) { return *name != 0; }))
        return;
    CSharedContextScope scope(group);
    QOpenGLFunctions_2_1* gl = scope.isCurrent() ? legacyGL() : nullptr;
    for (unsigned* name : names) {
        if (gl && *name != 0)
            gl->glDeleteBuffers(1, name);
        *name = 0;
    }
}
