#pragma once

#include "framework/SceneRevision.h"
#include "view/COpenGLDrawer.h"

#include <QImage>
#include <QSize>
#include <QTest>

// The frame a view of view 1 made afresh draws at the size and camera, reading every drawable;
// a null image when its window is not shown.
inline QImage freshViewFrame(const QSize& size, const SCamera& camera)
{
    COpenGLDrawer fresh;
    fresh.setViewId(1);
    fresh.resize(size);
    fresh.show();
    if (!QTest::qWaitForWindowExposed(&fresh))
        return QImage();
    fresh.setCamera(camera, 0);
    // Its first frames show the new window; the one compared reads the drawables.
    fresh.grabFramebuffer();
    SceneRevision::touch();
    return fresh.grabFramebuffer();
}
