#pragma once

#include <QPointer>

#include <initializer_list>
#include <memory>

class QOffscreenSurface;
class QOpenGLContext;
class QOpenGLContextGroup;
class QSurface;

// Makes a context of a share group current for the life of the scope, so
// that objects of the group (buffers, display lists) can be deleted while no
// view is painting. When a context of the group is current already it stays;
// otherwise a context of the group is made current on a small offscreen
// surface and the previous context is restored at the end.
class CSharedContextScope
{
public:
    explicit CSharedContextScope(QOpenGLContextGroup* group);
    ~CSharedContextScope();
    CSharedContextScope(const CSharedContextScope&) = delete;
    CSharedContextScope& operator=(const CSharedContextScope&) = delete;

    // Whether a context of the group is current (false when every context of the group is gone).
    bool isCurrent() const { return m_bCurrent; }

    // Deletes the group's buffers of the names that are set, through a context of the group,
    // and leaves every name 0.
    static void deleteBuffers(QOpenGLContextGroup* group, std::initializer_list<unsigned*> names);

private:
    bool m_bCurrent = false;
    QPointer<QOpenGLContext> m_pPrevious;
    QSurface* m_pPreviousSurface = nullptr;
    std::unique_ptr<QOffscreenSurface> m_pSurface;
    QPointer<QOpenGLContext> m_pMadeCurrent;
};
