#pragma once

#include <QtGlobal>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

// The revision of what the views draw, which every change that can alter a view's picture
// other than its camera bumps where it is made: a drawable's state or arrays, the drawables of a
// view or the links between selectables. A view keeps what its last frame drew from the drawables
// and draws it again while the revision stays. Any thread may bump it (drawables prepare their
// arrays on the pool).
//
// A change of a selectable's selection or highlight alone bumps the selection's revision and
// records the selectable instead: what the drawables hold stays, and a view draws again only
// what the drawables of the changed selectables drew. The record keeps the selectables as keys
// only (a selectable made bumps the scene's revision, so that one made where a deleted one stood
// makes every view read anew).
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

// A view's drawing of its drawables on this thread: the touches its draws make of their own
// work (a drawable's lists compiled or arrays uploaded from what it holds) are counted apart, so
// that the view keeps the frame they were made for. They change nothing a frame reads; they still
// bump the revision, so that any other view reads anew.
inline thread_local int t_nDrawing = 0;
inline thread_local quint64 t_nDrawnTouches = 0;
class CDrawingScope
{
public:
    CDrawingScope() { ++t_nDrawing; }
    ~CDrawingScope() { --t_nDrawing; }
    CDrawingScope(const CDrawingScope&) = delete;
    CDrawingScope& operator=(const CDrawingScope&) = delete;
};
// Touches for the work of a draw: the drawing's own inside a drawing scope, else a change as any.
inline void touchDrawn()
{
    if (t_nDrawing > 0)
        ++t_nDrawnTouches;
    touch();
}
// The touches of drawing scopes on this thread so far.
inline quint64 drawnTouches()
{
    return t_nDrawnTouches;
}

struct SSelectionRecord
{
    std::mutex mutex;
    // The selection's revision, and the one from which on every changed selectable is recorded.
    quint64 revision = 1;
    quint64 recordedFrom = 1;
    // Each change: the selectable and the revision it made.
    std::vector<std::pair<const void*, quint64>> changes;
};
inline SSelectionRecord g_Selection;
// So many changes are recorded at most; beyond, a view behind reads every drawable again.
constexpr size_t g_nMaxSelectionChanges = 1 << 16;

inline quint64 selection()
{
    std::lock_guard<std::mutex> lock(g_Selection.mutex);
    return g_Selection.revision;
}
// Records a change of the selectable's selection or highlight.
inline void touchSelection(const void* selectable)
{
    std::lock_guard<std::mutex> lock(g_Selection.mutex);
    if (g_Selection.changes.size() >= g_nMaxSelectionChanges) {
        g_Selection.changes.clear();
        g_Selection.recordedFrom = g_Selection.revision;
    }
    g_Selection.changes.emplace_back(selectable, ++g_Selection.revision);
}
// The selectables changed after the selection's revision since, up to revision until; false
// when they are not all recorded.
inline bool changedSelectables(quint64 since, quint64 until, std::vector<const void*>* changed)
{
    std::lock_guard<std::mutex> lock(g_Selection.mutex);
    if (since < g_Selection.recordedFrom || until > g_Selection.revision)
        return false;
    const auto& changes = g_Selection.changes;
    // The changes are in the order of their revisions.
    auto it = std::lower_bound(changes.begin(), changes.end(), since + 1,
                               [](const std::pair<const void*, quint64>& change, quint64 revision) {
                                   return change.second < revision;
                               });
    for (; it != changes.end() && it->second <= until; ++it)
        changed->push_back(it->first);
    return true;
}
} // namespace SceneRevision
