#pragma once

#include <QOpenGLFunctions_2_1>
#include <QtGlobal>

// The most vertices a drawable puts into one immediate-mode primitive piece
// when it compiles a display list; the view lowers it for drivers that fail
// on long primitives.
extern qint64 g_nMaxStrip;

// The fixed-function entry points (immediate mode, display lists, constant
// attributes) of the current context; null without a desktop context.
QOpenGLFunctions_2_1* legacyGL();

// Splits n vertices into runs c = 0 .. n / g_nMaxStrip: run c holds the
// vertices c * M up to min((c + 1) * M + 1, n), so that consecutive runs share
// one vertex. begin() and end() bracket each run; vertex(i) emits vertex i.
template <class Begin, class Vertex, class End> void emitRuns(qint64 n, Begin begin, Vertex vertex, End end)
{
    const qint64 m = qMax<qint64>(1, g_nMaxStrip);
    for (qint64 c = 0; c <= n / m; ++c) {
        begin();
        const qint64 last = qMin(c * m + m + 1, n);
        for (qint64 i = c * m; i < last; ++i)
            vertex(i);
        end();
    }
}

// The runs of n vertices as glBegin / glEnd pairs of the mode.
template <class F> void drawInPieces(QOpenGLFunctions_2_1* gl, unsigned mode, qint64 n, F vertex)
{
    emitRuns(n, [&] { gl->glBegin(mode); }, vertex, [&] { gl->glEnd(); });
}

// The immediate-mode calls the surface list builders issue while a display
// list is open. The GL one forwards to the current context; tests install a
// recording one in its place.
class IImmediateSink
{
public:
    virtual ~IImmediateSink() = default;
    // Opens a new list (GL_COMPILE) and returns its id; 0 when none could be made.
    virtual int newList() = 0;
    virtual void endList() = 0;
    virtual void begin(unsigned mode) = 0;
    virtual void end() = 0;
    virtual void attribute1f(int location, float x) = 0;
    virtual void attribute3f(int location, float x, float y, float z) = 0;
    virtual void vertex3f(float x, float y, float z) = 0;
    // Records a line width in the list.
    virtual void lineWidth(float width) { Q_UNUSED(width); }
};

// The sink installed by a test, or null when lists go to GL.
IImmediateSink* replacementImmediateSink();
// Installs a sink in place of GL (null restores GL).
void setReplacementImmediateSink(IImmediateSink* sink);
// Sets g_nMaxStrip from the GL vendor string: 24 for "Intel " drivers, else unbounded.
void setMaxStripForVendor(const QByteArray& vendor);
