#pragma once

#include <QtGlobal>

#include <atomic>

// The revision of what the views draw, which every change that can alter a view's picture
// other than its camera bumps where it is made: a drawable's state or arrays, the drawables of a
// view, a selection, a highlight or the links between selectables. A view keeps what its last
// frame drew from the drawables and draws it again while the revision stays. Any thread may bump
// it (drawables prepare their arrays on the pool).
namespace SceneRevision
{
inline std::atomic<quint64> g_nRevision{1};
inline quint64 current()
{
    return g_nRevision.load(std::memory_order_relaxed);
}
inline void touch()
{
    g_nRevision.fetch_add(1, std::memory_order_relaxed);
}
} // namespace SceneRevision
