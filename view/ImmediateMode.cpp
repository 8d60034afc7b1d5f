/*
 * Keeps the process-wide state of immediate-mode drawing; both setters touch the scene revision
 * along with the value they change.
 */
#include "view/ImmediateMode.h"

#include "framework/SceneRevision.h"
#include "view/COpenGLDrawer.h"

#include <QOpenGLContext>
#include <QPointer>

qint64 g_nMaxStrip = 2147483647;

QOpenGLFunctions_2_1* legacyGL()
{
    // Looked up once per context: drawables ask for every vertex they emit.
    static QPointer<QOpenGLContext> s_pContext;
    static QOpenGLFunctions_2_1* s_pFunctions = nullptr;
    QOpenGLContext* context = QOpenGLContext::currentContext();
    if (!context || context->isOpenGLES())
        return nullptr;
    // The QPointer turns null when its context dies, so a new context at the same address is
    // looked up afresh; a failed lookup is cached as null too.
    if (context == s_pContext)
        return s_pFunctions;
    auto* functions = context->versionFunctions<QOpenGLFunctions_2_1>();
    if (functions && !functions->initializeOpenGLFunctions())
        functions = nullptr;
    s_pContext = context;
    s_pFunctions = functions;
    return functions;
}

namespace
{
IImmediateSink* g_pReplacementSink = nullptr;
}

IImmediateSink* replacementImmediateSink()
{
    return g_pReplacementSink;
}

void setReplacementImmediateSink(IImmediateSink* sink)
{
    SceneRevision::touch();
    g_pReplacementSink = sink;
}

void setMaxStripForVendor(const QByteArray& vendor)
{
    SceneRevision::touch();
    // With a limit of 24, emitRuns splits 50 vertices into 0 to 24, 24 to 48 and 48 to 49.
    g_nMaxStrip = COpenGLDrawer::maxStripForVendor(QString::fromLatin1(vendor));
}
