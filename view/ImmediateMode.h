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

// Sends a run of n vertices with the mode as pieces c = 0 .. n / g_nMaxStrip:
// piece c holds the vertices c * M up to min((c + 1) * M + 1, n), so that
// consecutive pieces share one vertex. vertex(i) emits vertex i.
template <class F> void drawInPieces(QOpenGLFunctions_2_1* gl, unsigned mode, qint64 n, F vertex)
{
    const qint64 m = qMax<qint64>(1, g_nMaxStrip);
    for (qint64 c = 0; c <= n / m; ++c) {
        gl->glBegin(mode);
        const qint64 end = qMin(c * m + m + 1, n);
        for (qint64 i = c * m; i < end; ++i)
            vertex(i);
        gl->glEnd();
    }
}
