#pragma once

class QOpenGLContext;

// A software renderer keeps the data of a frame's passes (the primitives it sorted into tiles,
// tens of megabytes after a frame of millions of lines) until it takes those passes for another
// frame, and a small frame takes only its first. Clears of a frame of its own, flushed one after
// the other while the earlier ones are still drawn, take the passes in turn, so that what the
// renderer kept is freed; the context's state and the current context stay as they were. On the
// thread of the application object, outside a paint.
void releaseRendererFrames(QOpenGLContext* context);
// Deletes what the releases made for the context, before it goes.
void forgetRendererFrames(QOpenGLContext* context);
