#include "view/CSurfaceFrame.h"

#include "data/grid/GridLimits.h"
#include "data/grid/IGrid.h"
#include "data/memory/CMemoryManager.h"
#include "data/variable/CThreshold.h"
#include "data/io/registry/CSolutionManager.h"
#include "data/solution/IStructredSolution.h"
#include "data/solution/SolutionValues.h"
#include "data/variable/CVariableManager.h"
#include "data/variable/IVariable.h"
#include "framework/CDebugger.h"
#include "framework/CDisposer.h"
#include "view/CGLPoint.h"
#include "view/CGridFetchScope.h"
#include "view/CShaderManager.h"
#include "view/ImmediateMode.h"
#include "view/CSurfaceShaderProgram.h"
#include "view/CVertexPickSource.h"

#include <QBasicTimer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QOpenGLContext>
#include <QOpenGLFunctions>
#include <QPointer>
#include <QScopeGuard>
#include <QThread>
#include <QTimerEvent>
#include <QMutex>
#include <QRunnable>
#include <QThreadPool>
#include <QWaitCondition>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <deque>
#include <limits>
#include <utility>

namespace
{
// The parts of the updated flags, and which of them each need uses.
enum Part_e
{
    Part_Geometry = 1,
    Part_Solution = 2,
    Part_Threshold = 4,
    Part_Vector = 8,
    Part_Contour = 16
};

int partsOf(SurfaceNeed_e need)
{
    switch (need) {
    case SurfaceNeed_Surface:
        return Part_Geometry | Part_Solution | Part_Threshold;
    case SurfaceNeed_Vector:
        return Part_Geometry | Part_Solution | Part_Threshold | Part_Vector;
    case SurfaceNeed_Contour:
        return Part_Contour;
    }
    return 0;
}

bool& flagOf(SSurfaceArrays& arrays, Part_e part)
{
    switch (part) {
    case Part_Geometry:
        return arrays.m_bGeometryUpdated;
    case Part_Solution:
        return arrays.m_bSolutionUpdated;
    case Part_Threshold:
        return arrays.m_bThresholdUpdated;
    case Part_Vector:
        return arrays.m_bVecUpdated;
    case Part_Contour:
        break;
    }
    return arrays.m_bContourUpdated;
}

bool flagOf(const SSurfaceArrays& arrays, Part_e part)
{
    return flagOf(const_cast<SSurfaceArrays&>(arrays), part);
}

// The surface display lists, as bits.
enum SurfaceList_e
{
    SurfaceList_Point = 1,
    SurfaceList_Outline = 2,
    SurfaceList_Wireframe = 4,
    SurfaceList_Shaded = 8
};

// How long a preparation stays the last before its surface items are routed on the pool.
int g_nPickingDelay = 300;

// The milliseconds of a clock that only goes forward.
qint64 clockMilliseconds()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

// Entries a QVector of elements of the size can hold.
qint64 maxEntries(qint64 elementSize)
{
    return (std::numeric_limits<int>::max() - 64) / elementSize;
}

// The GL functions of the current context, or null without one.
QOpenGLFunctions* currentGL()
{
    QOpenGLContext* context = QOpenGLContext::currentContext();
    return context ? context->functions() : nullptr;
}

// While it lives, filled faces lie a little behind what is drawn at their depth, so that
// edges drawn over them later pass a depth test against them. Off, it changes nothing: the
// offset costs every face, so only faces that get edges drawn over them take it.
class CFaceOffset
{
public:
    explicit CFaceOffset(bool on) : m_pGL(on ? currentGL() : nullptr)
    {
        if (m_pGL) {
            m_pGL->glEnable(GL_POLYGON_OFFSET_FILL);
            m_pGL->glPolygonOffset(1.0f, 1.0f);
        }
    }
    ~CFaceOffset()
    {
        if (m_pGL)
            m_pGL->glDisable(GL_POLYGON_OFFSET_FILL);
    }
    CFaceOffset(const CFaceOffset&) = delete;
    CFaceOffset& operator=(const CFaceOffset&) = delete;

private:
    QOpenGLFunctions* m_pGL;
};

// Whether the view draws the drawable once more over the finished scene (selected or
// highlighted), its edges then lying over its faces.
bool isOutlinedOnTop(const CDrawable& drawable)
{
    return drawable.getIsSelected(true) || drawable.getIsHighlighted(true);
}
} // namespace

// Whether the caller runs on the application's thread, which makes the drawables (preparations
// on the pool start no delay).
static bool onApplicationThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

// The picking delays of the surface frames of the thread that made it: one timer for them all,
// running to the earliest end (a timer each makes every start and stop cost a walk over all of
// them). A frame whose delay ends routes its items as its own timer would have made it.
class CPickDelays : public QObject
{
public:
    // The delays of the current thread; made with the application as its parent, so that it
    // goes before the event loop does.
    static CPickDelays* forThisThread()
    {
        QCoreApplication* application = QCoreApplication::instance();
        if (!application || QThread::currentThread() != application->thread())
            return nullptr;
        static QPointer<CPickDelays> delays;
        if (!delays)
            delays = new CPickDelays(application);
        return delays;
    }
    // Starts (again) the frame's delay of that many milliseconds.
    void start(CSurfaceFrame* frame, int milliseconds)
    {
        unqueue(frame);
        // Ends mostly come in order: the search for the place starts at the back, and a frame
        // goes behind those of the same end.
        const qint64 end = clockMilliseconds() + milliseconds;
        CSurfaceFrame* before = m_pLast;
        while (before && before->m_nPickDelayEnd > end)
            before = before->m_pPickDelayBefore;
        CSurfaceFrame* after = before ? before->m_pPickDelayAfter : m_pFirst;
        frame->m_nPickDelayEnd = end;
        frame->m_pPickDelayBefore = before;
        frame->m_pPickDelayAfter = after;
        (before ? before->m_pPickDelayAfter : m_pFirst) = frame;
        (after ? after->m_pPickDelayBefore : m_pLast) = frame;
        frame->m_bPickDelayQueued = true;
        schedule();
    }
    void stop(CSurfaceFrame* frame)
    {
        if (unqueue(frame))
            schedule();
    }
    // Stops the frame's delay when one runs.
    static void stopQueued(CSurfaceFrame* frame)
    {
        if (!frame->m_bPickDelayQueued)
            return;
        if (CPickDelays* delays = forThisThread())
            delays->stop(frame);
    }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    explicit CPickDelays(QObject* parent) : QObject(parent) {}
    // The frames still queued keep no place in a queue that goes.
    ~CPickDelays() override
    {
        while (m_pFirst)
            unqueue(m_pFirst);
    }
    // Takes the frame out of the queue; false when it was not in it.
    bool unqueue(CSurfaceFrame* frame)
    {
        if (!frame->m_bPickDelayQueued)
            return false;
        CSurfaceFrame* before = frame->m_pPickDelayBefore;
        CSurfaceFrame* after = frame->m_pPickDelayAfter;
        (before ? before->m_pPickDelayAfter : m_pFirst) = after;
        (after ? after->m_pPickDelayBefore : m_pLast) = before;
        frame->m_pPickDelayBefore = nullptr;
        frame->m_pPickDelayAfter = nullptr;
        frame->m_bPickDelayQueued = false;
        return true;
    }
    // Runs the timer to the earliest end.
    void schedule()
    {
        if (!m_pFirst) {
            m_Timer.stop();
            return;
        }
        const qint64 end = m_pFirst->m_nPickDelayEnd;
        if (m_Timer.isActive() && end == m_nScheduledEnd)
            return;
        m_nScheduledEnd = end;
        const qint64 wait = qMax<qint64>(0, end - clockMilliseconds());
        m_Timer.start(int(qMin<qint64>(wait, std::numeric_limits<int>::max())), this);
    }

    // The queued frames by end, first to last, linked through the frames.
    CSurfaceFrame* m_pFirst = nullptr;
    CSurfaceFrame* m_pLast = nullptr;
    QBasicTimer m_Timer;
    qint64 m_nScheduledEnd = -1;
};

namespace
{
// Starts or stops the frame's picking delay; off the delays' thread no delay runs.
void startPickDelay(CSurfaceFrame* frame, int milliseconds)
{
    if (CPickDelays* delays = CPickDelays::forThisThread())
        delays->start(frame, milliseconds);
}

void stopPickDelay(CSurfaceFrame* frame)
{
    CPickDelays::stopQueued(frame);
}
} // namespace

CSurfaceFrame::CSurfaceFrame(qint64 simulationId, qint64 viewId, qint64 itemId)
    : CDrawable(Shader_Surface, simulationId, viewId, itemId)
{}

// The frames' picking trees are routed one after the other by one pool task, so that thousands
// of small surfaces standing still together cost one task instead of a task (and a woken
// thread) each; a large source still shares its parts with the pool's idle threads. A build the
// task has not reached yet is taken back by its frame: dropped when stopped, else routed on the
// frame's own thread. A frame knows its build by number: a build routed to its end with nobody
// waiting for it is gone at once, and its frame finds it complete.
class CPickBuilds
{
public:
    // Never destroyed: a task still draining at exit finds it in place.
    static CPickBuilds& instance()
    {
        static CPickBuilds* builds = new CPickBuilds;
        return *builds;
    }
    // While one lives, the builds queued wait for its end to start the pool's task (one lock and
    // one task for a burst of many small builds, not a task woken for each).
    class CBurst
    {
    public:
        CBurst() { ++instance().m_nBursts; }
        ~CBurst()
        {
            CPickBuilds& builds = instance();
            if (--builds.m_nBursts == 0) {
                QMutexLocker lock(&builds.m_Mutex);
                builds.startDrain();
            }
        }
        CBurst(const CBurst&) = delete;
        CBurst& operator=(const CBurst&) = delete;
    };
    // Queues routing the source into the tree; returns the build's number (never 0).
    quint64 enqueue(CGLNode* tree, std::shared_ptr<const CGLItemSource> source)
    {
        QMutexLocker lock(&m_Mutex);
        SBuild& build = m_Builds.emplace_back();
        build.tree = tree;
        build.source = std::move(source);
        if (m_nBursts == 0)
            startDrain();
        return m_nFirst + m_Builds.size() - 1;
    }
    // Whether every item reached the tree; the build is over when this returns.
    bool finish(quint64 number, bool stop)
    {
        QMutexLocker lock(&m_Mutex);
        if (number < m_nFirst)
            return true;
        SBuild& build = m_Builds[size_t(number - m_nFirst)];
        if (build.state == SBuild::Gone)
            return true;
        if (build.state == SBuild::Queued) {
            CGLNode* tree = build.tree;
            std::shared_ptr<const CGLItemSource> source = std::move(build.source);
            forget(build);
            lock.unlock();
            return !stop && tree->addItems(std::move(source));
        }
        if (stop)
            build.stop = true;
        build.waited = true;
        while (build.state != SBuild::Done)
            m_Finished.wait(&m_Mutex);
        const bool complete = build.complete;
        forget(build);
        return complete;
    }

private:
    // A tree waiting for, or under, its routing; gone once its frame need not ask for it.
    struct SBuild
    {
        enum State_e : char
        {
            Queued,
            Running,
            Done,
            Gone
        };
        CGLNode* tree = nullptr;
        std::shared_ptr<const CGLItemSource> source;
        std::atomic<bool> stop{false};
        State_e state = Queued;
        bool complete = false;
        // Whether its frame waits for its end.
        bool waited = false;
    };

    CPickBuilds() = default;
    // Starts the pool's task unless it runs or nothing is left for it (under the lock).
    void startDrain()
    {
        if (m_bRunning || m_nNext >= m_nFirst + m_Builds.size())
            return;
        m_bRunning = true;
        QThreadPool::globalInstance()->start(QRunnable::create([this] { drain(); }));
    }
    void drain()
    {
        QMutexLocker lock(&m_Mutex);
        bool routed = false;
        while (m_nNext < m_nFirst + m_Builds.size()) {
            // Builds are only added behind it, and never dropped while running.
            SBuild& build = m_Builds[size_t(m_nNext - m_nFirst)];
            ++m_nNext;
            if (build.state != SBuild::Queued)
                continue;
            build.state = SBuild::Running;
            routed = true;
            lock.unlock();
            const bool complete = build.tree->addItems(build.source, &build.stop);
            lock.relock();
            // The frame may go as soon as it sees the build done: nothing of it is touched after.
            build.source.reset();
            build.complete = complete;
            if (complete && !build.waited) {
                forget(build);
                continue;
            }
            build.state = SBuild::Done;
            m_Finished.wakeAll();
        }
        m_bRunning = false;
        lock.unlock();
        // The surfaces routed stood still: the working lists of their making (a cut's or an
        // iso-surface's cells, the drawables' passes, the items' pieces) are freed across the
        // arenas, where the allocator would keep them for the rest of the run. The frames take
        // their memory again at their next draw. One return waits at a time, on the application's
        // thread where there is one: the many small builds of a burst of delays, each drained as
        // soon as it comes, return their lists once, not once each.
        if (routed && !m_bReturnWaiting.exchange(true)) {
            const auto giveBack = [this] {
                m_bReturnWaiting = false;
                CMemoryManager::returnWorkingMemory();
            };
            if (QCoreApplication* application = QCoreApplication::instance())
                QMetaObject::invokeMethod(application, giveBack, Qt::QueuedConnection);
            else
                giveBack();
        }
    }
    // Marks a build gone and drops the gone ones at the front.
    void forget(SBuild& build)
    {
        build.state = SBuild::Gone;
        build.tree = nullptr;
        while (!m_Builds.empty() && m_Builds.front().state == SBuild::Gone) {
            m_Builds.pop_front();
            ++m_nFirst;
        }
        m_nNext = std::max(m_nNext, m_nFirst);
    }

    QMutex m_Mutex;
    QWaitCondition m_Finished;
    // The builds from number m_nFirst on, in their order; the task routes them from m_nNext on.
    std::deque<SBuild> m_Builds;
    quint64 m_nFirst = 1;
    quint64 m_nNext = 1;
    bool m_bRunning = false;
    // Bursts living on the application's thread, the only one that times delays.
    int m_nBursts = 0;
    std::atomic<bool> m_bReturnWaiting{false};
};

void CPickDelays::timerEvent(QTimerEvent* event)
{
    if (event->timerId() != m_Timer.timerId()) {
        QObject::timerEvent(event);
        return;
    }
    m_Timer.stop();
    // The frames whose delays end together hand their builds to one pool task, started after them.
    const CPickBuilds::CBurst burst;
    // Each frame leaves the queue before it routes: routing may start or stop other delays.
    while (m_pFirst && m_pFirst->m_nPickDelayEnd <= clockMilliseconds()) {
        CSurfaceFrame* frame = m_pFirst;
        unqueue(frame);
        frame->routeAfterDelay();
    }
    schedule();
}

CSurfaceFrame::~CSurfaceFrame()
{
    stopPickDelay(this);
    finishPickBuild(true);
    releaseListBuffers();
}

bool CSurfaceFrame::isSurfaceNeeded() const
{
    return getDrawWireframe() || getDrawShaded() || getDrawOutline() || getDrawNodes();
}

bool CSurfaceFrame::isNeedShown(SurfaceNeed_e need) const
{
    switch (need) {
    case SurfaceNeed_Surface:
        return isSurfaceNeeded();
    case SurfaceNeed_Vector:
        return isVectorDrawn();
    case SurfaceNeed_Contour:
        return isContourDrawn();
    }
    return false;
}

bool CSurfaceFrame::isNeedCurrent(SurfaceNeed_e need) const
{
    const SSurfaceArrays& a = heldArrays(need);
    switch (need) {
    case SurfaceNeed_Surface:
        return a.m_bGeometryUpdated && a.m_bSolutionUpdated && a.m_bThresholdUpdated;
    case SurfaceNeed_Vector:
        return a.m_bGeometryUpdated && a.m_bSolutionUpdated && a.m_bThresholdUpdated && a.m_bVecUpdated;
    case SurfaceNeed_Contour:
        return a.m_bContourUpdated;
    }
    return true;
}

bool CSurfaceFrame::isNeedUploaded(SurfaceNeed_e need) const
{
    const SSurfaceArrays& a = heldArrays(need);
    return a.m_bGeometryUpdated || a.m_bSolutionUpdated || a.m_bThresholdUpdated || a.m_bVecUpdated ||
           a.m_bContourUpdated;
}

CSurfaceFrame::SLineNeed& CSurfaceFrame::lineNeed(SurfaceNeed_e need)
{
    std::unique_ptr<SLineNeed>& line = m_pLineNeeds[need - 1];
    if (!line)
        line = std::make_unique<SLineNeed>();
    return *line;
}

SSurfaceArrays& CSurfaceFrame::needArrays(SurfaceNeed_e need)
{
    if (need == SurfaceNeed_Surface)
        remakeArrays(Array_All);
    return heldArrays(need);
}

const SSurfaceArrays& CSurfaceFrame::needArrays(SurfaceNeed_e need) const
{
    if (need == SurfaceNeed_Surface)
        remakeArrays(Array_All);
    return heldArrays(need);
}

SSurfaceArrays& CSurfaceFrame::surfaceArraysWith(int arrays)
{
    remakeArrays(arrays);
    return m_SurfaceArrays;
}

const SSurfaceArrays& CSurfaceFrame::surfaceArraysWith(int arrays) const
{
    remakeArrays(arrays);
    return m_SurfaceArrays;
}

void CSurfaceFrame::setArraysReleased(int arrays, bool released, qint64 points)
{
    if (released)
        m_nReleasedArrays |= arrays;
    else
        m_nReleasedArrays &= ~arrays;
    if (released && (arrays & Array_Point))
        m_nReleasedPoints = points;
    m_bReleaseDone = false;
}

qint64 CSurfaceFrame::surfacePointCount() const
{
    return holdsPointsReleased() ? m_nReleasedPoints : m_SurfaceArrays.m_vPoint.size();
}

SSurfaceArrays& CSurfaceFrame::heldArrays(SurfaceNeed_e need)
{
    return need == SurfaceNeed_Surface ? m_SurfaceArrays : lineNeed(need).arrays;
}

const SSurfaceArrays& CSurfaceFrame::heldArrays(SurfaceNeed_e need) const
{
    static const SSurfaceArrays none;
    if (need == SurfaceNeed_Surface)
        return m_SurfaceArrays;
    const SLineNeed* line = m_pLineNeeds[need - 1].get();
    return line ? line->arrays : none;
}

void CSurfaceFrame::releaseDerivedArrays()
{
    // Nothing is left to go until arrays are made again.
    if (m_bReleaseDone)
        return;
    if (!isNeedCurrent(SurfaceNeed_Surface) || surfacePointCount() == 0)
        return;
    // What the picking still reads stays: the kind looks at the flags the picking is assembled with.
    const SDrawFlags now = swapDrawFlags(m_PickFlags);
    m_nReleasedArrays = releaseArrays(m_SurfaceArrays, m_nReleasedArrays);
    swapDrawFlags(now);
    m_bReleaseDone = true;
}

float CSurfaceFrame::heldValue(int v) const
{
    const SSurfaceArrays& a = surfaceArraysWith(Array_Value);
    return v >= 0 && v < a.m_vValue.size() ? a.m_vValue.at(v) : 0.0f;
}

DVector3D CSurfaceFrame::heldThreshold(int v) const
{
    const SSurfaceArrays& a = surfaceArraysWith(Array_Threshold);
    return v >= 0 && v < a.m_vThreshold.size() ? a.m_vThreshold.at(v) : DVector3D(0, 0, 1);
}

void CSurfaceFrame::remakeArrays(int arrays) const
{
    const int missing = m_nReleasedArrays & arrays;
    if (missing == 0)
        return;
    // The arrays are the drawable's state, only held in a smaller form.
    auto* self = const_cast<CSurfaceFrame*>(this);
    self->m_nReleasedArrays &= ~missing;
    self->m_bReleaseDone = false;
    self->restoreArrays(self->m_SurfaceArrays, missing);
}

CSurfaceRawModel& CSurfaceFrame::getModel(SurfaceNeed_e need)
{
    if (need != SurfaceNeed_Surface)
        return lineNeed(need).model;
    if (!m_pSurfaceModel)
        m_pSurfaceModel = std::make_unique<CSurfaceRawModel>();
    return *m_pSurfaceModel;
}

const CSurfaceRawModel& CSurfaceFrame::getModel(SurfaceNeed_e need) const
{
    // A model never made is one never uploaded.
    static const CSurfaceRawModel none;
    if (need == SurfaceNeed_Surface)
        return m_pSurfaceModel ? *m_pSurfaceModel : none;
    const SLineNeed* line = m_pLineNeeds[need - 1].get();
    return line ? line->model : none;
}

SurfaceNeed_e CSurfaceFrame::needOf(const CSurfaceRawModel& model) const
{
    for (int need = SurfaceNeed_Vector; need < SurfaceNeedCount; ++need)
        if (m_pLineNeeds[need - 1] && &model == &m_pLineNeeds[need - 1]->model)
            return SurfaceNeed_e(need);
    return SurfaceNeed_Surface;
}

int CSurfaceFrame::shownNeeds() const
{
    int mask = 0;
    for (int need = 0; need < SurfaceNeedCount; ++need)
        if (isNeedShown(SurfaceNeed_e(need)))
            mask |= 1 << need;
    return mask;
}

bool CSurfaceFrame::isRefreshNeeded() const
{
    const double timeCode = getCurrentTimeCode();
    if (!(timeCode == m_dTimeCode))
        return true;
    if (isPointCloudPending())
        return true;
    // A model never uploaded is not lost: its upload is still to come.
    for (int need = 0; need < SurfaceNeedCount; ++need)
        if (isNeedShown(SurfaceNeed_e(need)) && isModelLost(getModel(SurfaceNeed_e(need))) &&
            isNeedUploaded(SurfaceNeed_e(need)))
            return true;
    return false;
}

bool CSurfaceFrame::isDataRefresh() const
{
    return isPointCloudPending();
}

bool CSurfaceFrame::isPrepareArrays() const
{
    if (isRefreshNeeded() || shownNeeds() != m_nAssembledNeeds)
        return true;
    // A part made since it was outdated waits for its upload: it is not made again.
    for (int need = 0; need < SurfaceNeedCount; ++need) {
        if (!isNeedShown(SurfaceNeed_e(need)))
            continue;
        const SSurfaceArrays& a = heldArrays(SurfaceNeed_e(need));
        const int parts = partsOf(SurfaceNeed_e(need));
        for (Part_e part : {Part_Geometry, Part_Solution, Part_Threshold, Part_Vector, Part_Contour})
            if ((parts & part) && !flagOf(a, part) && !(a.m_nPrepared & part))
                return true;
    }
    return false;
}

void CSurfaceFrame::prepareArrays()
{
    SceneRevision::touch();
    // Arrays up to date: nothing is fetched; a delay still pending starts again, as after any preparation.
    if (!isPrepareArrays()) {
        if (m_bPickingPending && !m_bSurfacePicked && onApplicationThread())
            startPickDelay(this, g_nPickingDelay);
        return;
    }
    // No routing starts while the arrays change; the delay starts again after them.
    stopPickDelay(this);
    // Off the drawable's thread no timer runs: the first query routes them.
    const auto restartDelay = qScopeGuard([this] {
        if (m_bPickingPending && !m_bSurfacePicked && onApplicationThread())
            startPickDelay(this, g_nPickingDelay);
    });
    const double timeCode = getCurrentTimeCode();
    if (!canPrepare())
        return;
    if (isRefreshNeeded()) {
        // Every array is made again: routing the old ones would only slow the refresh.
        dropPicking();
        setAllOutdated();
        m_dTimeCode = timeCode;
        refreshPointCloudSource();
    }
    // The steps share one fetch of the grid (the view's preparation shares it among the item's drawables).
    CDisposer held;
    holdGrid(nullptr);
    m_pHeldGrid = CGridFetchScope::fetchGrid(m_nSimulationId, m_nItemId, m_dTimeCode, held);
    beginPrepare();
    const auto release = qScopeGuard([this] {
        endPrepare();
        holdGrid(nullptr);
    });
    // Makes a part of the current need unless it is uploaded or made since it was outdated.
    // (The flags are read as held: a step makes again what it needs of released arrays.)
    const auto make = [this](Part_e part, const std::function<void()>& prepare) {
        SSurfaceArrays& a = heldArrays(m_eCurrentNeed);
        if (flagOf(a, part) || (a.m_nPrepared & part))
            return;
        prepare();
        heldArrays(m_eCurrentNeed).m_nPrepared |= part;
        m_bReleaseDone = false;
    };
    SSurfaceArrays& surface = heldArrays(SurfaceNeed_Surface);
    const auto done = [&surface](Part_e part) { return flagOf(surface, part) || (surface.m_nPrepared & part); };
    if (isSurfaceNeeded() && !(done(Part_Geometry) && done(Part_Solution) && done(Part_Threshold))) {
        m_eCurrentNeed = SurfaceNeed_Surface;
        // The tree keeps the arrays the geometry pass rewrites: let them go rather than copied.
        if (!surface.m_bGeometryUpdated && !(surface.m_nPrepared & Part_Geometry) &&
            (m_nPickBuild != 0 || m_GLNodeTree.m_pNumbered))
            dropPicking();
        make(Part_Geometry, [this] { prepareSurfaceGeometry(); });
        make(Part_Solution, [this] { prepareSurfaceSolution(1); });
        make(Part_Threshold, [this] { prepareSurfaceThreshold(1); });
    }
    if (isVectorDrawn()) {
        m_eCurrentNeed = SurfaceNeed_Vector;
        make(Part_Geometry, [this] { prepareVectorsGeometry(); });
        make(Part_Solution, [this] { prepareSurfaceSolution(5); });
        make(Part_Threshold, [this] { prepareSurfaceThreshold(5); });
        make(Part_Vector, [this] { prepareSurfaceVec(5); });
    }
    if (isContourDrawn()) {
        m_eCurrentNeed = SurfaceNeed_Contour;
        make(Part_Contour, [this] { prepareContours(); });
    }
    m_eCurrentNeed = SurfaceNeed_Surface;
    assembleNeeds();
}

CTransform CSurfaceFrame::beginGeometryPass()
{
    // Arrays a kind holds in a smaller form are made anew by its pass, not made first.
    SSurfaceArrays& s = holdsPointsReleased() ? heldArrays(m_eCurrentNeed) : arrays();
    const CTransform transform = getModelTransform();
    m_ModelMatrix = transform.m_ShaderMatrix;
    clearXYZLimits();
    s.m_vHole.clear();
    s.m_vEvaluated.clear();
    return transform;
}

void CSurfaceFrame::finishGeometryPass()
{
    // The bounds are never released.
    heldArrays(m_eCurrentNeed).m_XYZMinimum = m_XYZMinimum;
    heldArrays(m_eCurrentNeed).m_XYZMaximum = m_XYZMaximum;
    m_bPickingOutdated = true;
}

void CSurfaceFrame::assembleNeeds()
{
    const int shown = shownNeeds();
    if (shown == m_nAssembledNeeds && !m_bPickingOutdated)
        return;
    clearXYZLimits();
    for (int need = 0; need < SurfaceNeedCount; ++need)
        if (shown & (1 << need)) {
            const SSurfaceArrays& a = heldArrays(SurfaceNeed_e(need));
            if (a.m_XYZMinimum.x <= a.m_XYZMaximum.x) {
                addVertex(a.m_XYZMinimum);
                addVertex(a.m_XYZMaximum);
            }
        }
    // The tree is assembled at the first query, from what is recorded here:
    // the arrays change only in a preparation, which records again.
    m_bPickingPending = true;
    m_nPickNeeds = shown;
    m_PickMinimum = m_XYZMinimum;
    m_PickMaximum = m_XYZMaximum;
    const CTransform& placement = getModelTransform();
    if (placement.m_bIsIdentity && placement.m_Matrix.isIdentity() && placement.m_ShaderMatrix.isIdentity())
        m_pPickTransform.reset();
    else
        m_pPickTransform = std::make_unique<CTransform>(placement);
    m_PickFlags = drawFlags();
    m_nAssembledNeeds = shown;
    m_bPickingOutdated = false;
    // A preparation that the next replaces pays nothing for the tree: the surface items are
    // routed once the surface stands still, or at the first query.
    finishPickBuild(true);
    m_bSurfacePicked = false;
}

int CSurfaceFrame::setPickingDelay(int milliseconds)
{
    return std::exchange(g_nPickingDelay, qMax(0, milliseconds));
}

void CSurfaceFrame::routeAfterDelay()
{
    if (m_bPickingPending && !m_bSurfacePicked)
        startPickBuild();
}

void CSurfaceFrame::dropPicking()
{
    stopPickDelay(this);
    finishPickBuild(true);
    m_GLNodeTree.clearData();
    m_bSurfacePicked = false;
    m_bPickingOutdated = true;
}

const CTransform& CSurfaceFrame::pickTransform() const
{
    static const CTransform identity;
    return m_pPickTransform ? *m_pPickTransform : identity;
}

void CSurfaceFrame::startPickBuild()
{
    finishPickBuild(true);
    m_bSurfacePicked = false;
    if (!(m_nPickNeeds & (1 << SurfaceNeed_Surface)) || surfacePointCount() == 0)
        return;
    const SDrawFlags now = swapDrawFlags(m_PickFlags);
    resetGLNodeTree(m_PickMinimum, m_PickMaximum);
    setGLItemGroup(SurfaceNeed_Surface);
    addPickItems(SurfaceNeed_Surface, pickTransform());
    swapDrawFlags(now);
    m_bSurfacePicked = true;
    std::shared_ptr<const CGLItemSource> source = std::move(m_pPickSource);
    m_pPickSource.reset();
    if (!source)
        return;
    m_nPickBuild = CPickBuilds::instance().enqueue(&m_GLNodeTree, std::move(source));
}

bool CSurfaceFrame::finishPickBuild(bool stop)
{
    if (m_nPickBuild == 0)
        return true;
    const bool complete = CPickBuilds::instance().finish(std::exchange(m_nPickBuild, 0), stop);
    return complete;
}

CGLNode* CSurfaceFrame::getGLNodeTree()
{
    if (m_bPickingPending)
        assemblePendingPicking();
    return CDrawable::getGLNodeTree();
}

CSurfaceFrame::SDrawFlags CSurfaceFrame::drawFlags() const
{
    return SDrawFlags{m_bDrawOutline, m_bDrawWireframe, m_bDrawShaded, m_bDrawNodes};
}

CSurfaceFrame::SDrawFlags CSurfaceFrame::swapDrawFlags(const SDrawFlags& flags)
{
    const SDrawFlags previous = drawFlags();
    m_bDrawOutline = flags.outline;
    m_bDrawWireframe = flags.wireframe;
    m_bDrawShaded = flags.shaded;
    m_bDrawNodes = flags.nodes;
    return previous;
}

void CSurfaceFrame::assemblePendingPicking()
{
    stopPickDelay(this);
    m_bPickingPending = false;
    // The surface need's items were routed on the pool since the preparation.
    const bool surfacePicked = m_bSurfacePicked && finishPickBuild(false);
    m_bSurfacePicked = false;
    const SDrawFlags now = swapDrawFlags(m_PickFlags);
    if (!surfacePicked)
        resetGLNodeTree(m_PickMinimum, m_PickMaximum);
    for (int need = 0; need < SurfaceNeedCount; ++need) {
        const qint64 points =
            need == SurfaceNeed_Surface ? surfacePointCount() : heldArrays(SurfaceNeed_e(need)).m_vPoint.size();
        if (!(m_nPickNeeds & (1 << need)) || points == 0 || (surfacePicked && need == SurfaceNeed_Surface))
            continue;
        // Point items carry their need, so that a pick tells contour levels from surface values.
        setGLItemGroup(need);
        if (need == SurfaceNeed_Surface) {
            addPickItems(SurfaceNeed_e(need), pickTransform());
            m_GLNodeTree.addItems(std::move(m_pPickSource));
            m_pPickSource.reset();
        } else
            addLinePickItems(SurfaceNeed_e(need), pickTransform());
    }
    setGLItemGroup(SurfaceNeed_Surface);
    swapDrawFlags(now);
}

long long CSurfaceFrame::repeatCount(long long repeat)
{
    return useDisplayLists() ? 1 : repeat;
}

bool CSurfaceFrame::acceptSurfaceSize(qint64 vertices, qint64 indices) const
{
    const bool fits = vertices >= 0 && indices >= 0 && vertices - 1 <= qint64(std::numeric_limits<quint32>::max()) &&
                      vertices <= maxEntries(sizeof(DVector3D)) && indices <= maxEntries(sizeof(unsigned int));
    if (!fits)
        Debugger()->Debug(QStringLiteral("Surface of item %1 too large to draw: %2 vertices, %3 indices")
                              .arg(m_nItemId)
                              .arg(vertices)
                              .arg(indices),
                          DebugLevelError);
    return fits;
}

qint64 CSurfaceFrame::getHoleVariableId(VariablePosition_e position) const
{
    if (!getShowHoles())
        return -1;
    const IVariable* hole = VariableManager()->getHoleVariable(m_nSimulationId, position);
    return hole ? hole->getVariableId() : -1;
}

IStructredSolution* CSurfaceFrame::fetchHoleSolution(const IVector3D& ijkMin, const IVector3D& ijkMax,
                                                     CDisposer& disposer) const
{
    const qint64 hole =
        getHoleVariableId(getDisplayOnNodes() ? VariablePosition_Nodes : VariablePosition_CellCentres);
    IStructredSolution* solution = hole == -1 ? nullptr : fetchSolution(hole, ijkMin, ijkMax, disposer);
    // Blanking values that cannot be had (told as every such load is) blank nothing, as the
    // integrals and ranges count them.
    return solution && !lacksValues(solution) ? solution : nullptr;
}

CSurfaceFrame::SNodeSolution CSurfaceFrame::fetchItemSolution(qint64 variableId, qint64 itemId,
                                                              CDisposer& disposer) const
{
    SNodeSolution node;
    if (variableId == -1 || itemId == -1)
        return node;
    node.solution = SolutionManager()->getSolution(variableId, m_nSimulationId, itemId, m_dTimeCode,
                                                   IVector3D(1, 1, 1), wholeBlockMaximum());
    disposer.append(node.solution);
    node.structured = dynamic_cast<IStructredSolution*>(node.solution);
    return node;
}

QVector<CSurfaceFrame::SNodeSolution> CSurfaceFrame::readableHoles(QVector<SNodeSolution> holes)
{
    for (SNodeSolution& hole : holes)
        if (hole.solution && lacksValues(hole.solution))
            hole = SNodeSolution();
    return holes;
}

bool CSurfaceFrame::SNodeSolution::hold()
{
    if (!solution)
        return true;
    if (!structured)
        return false;
    held = structured->getValueArray();
    heldOffset = structured->getIJKOffset();
    heldDimension = structured->getDimension();
    const IVector3D& d = heldDimension;
    if (d.i > 0 && d.j > 0 && d.k > 0 && held.count >= d.i * d.j * d.k)
        return true;
    held = SValueArray();
    return false;
}

bool CSurfaceFrame::lacksValues(ISolution* solution)
{
    return solutionLacksValues(solution);
}

void CSurfaceFrame::clearInEveryNeed(int part)
{
    // Needs not made yet have every flag and prepared part clear already.
    for (int need = 0; need < SurfaceNeedCount; ++need) {
        if (need != SurfaceNeed_Surface && !m_pLineNeeds[need - 1])
            continue;
        SSurfaceArrays& a = heldArrays(SurfaceNeed_e(need));
        flagOf(a, Part_e(part)) = false;
        a.m_nPrepared &= ~part;
    }
}

void CSurfaceFrame::setGeometryOutdated()
{
    CDrawable::setGeometryOutdated();
    clearInEveryNeed(Part_Geometry);
}

void CSurfaceFrame::setSolutionOutdated()
{
    CDrawable::setSolutionOutdated();
    clearInEveryNeed(Part_Solution);
}

void CSurfaceFrame::setThresholdOutdated()
{
    CDrawable::setThresholdOutdated();
    clearInEveryNeed(Part_Threshold);
}

void CSurfaceFrame::setVectorOutdated()
{
    CDrawable::setVectorOutdated();
    clearInEveryNeed(Part_Vector);
}

void CSurfaceFrame::setContourOutdated()
{
    CDrawable::setContourOutdated();
    clearInEveryNeed(Part_Contour);
}

void CSurfaceFrame::syncUpdatedFlags()
{
    bool* flags[] = {&m_bGeometryUpdated, &m_bSolutionUpdated, &m_bThresholdUpdated, &m_bVecUpdated,
                     &m_bContourUpdated};
    const Part_e parts[] = {Part_Geometry, Part_Solution, Part_Threshold, Part_Vector, Part_Contour};
    for (int p = 0; p < 5; ++p) {
        bool used = false;
        bool all = true;
        for (int need = 0; need < SurfaceNeedCount; ++need)
            if (isNeedShown(SurfaceNeed_e(need)) && (partsOf(SurfaceNeed_e(need)) & parts[p])) {
                used = true;
                all = all && flagOf(heldArrays(SurfaceNeed_e(need)), parts[p]);
            }
        if (used)
            *flags[p] = all;
    }
}

void CSurfaceFrame::markNeedCurrent(SurfaceNeed_e need)
{
    const int parts = partsOf(need);
    for (Part_e part : {Part_Geometry, Part_Solution, Part_Threshold, Part_Vector, Part_Contour})
        if (parts & part)
            flagOf(heldArrays(need), part) = true;
    syncUpdatedFlags();
}

template <class T>
void CSurfaceFrame::upload(CSurfaceRawModel& model, int attribute, int components, unsigned type,
                           const QVector<T>& data)
{
    if (!data.isEmpty())
        model.setVertexData(attribute, components, qint64(sizeof(T)), data.size(), data.constData(), type,
                            GL_STATIC_DRAW);
}

void CSurfaceFrame::updateSurfaceGeometry()
{
    uploadGeometry(SurfaceNeed_Surface);
}

void CSurfaceFrame::updateVectorsGeometry()
{
    uploadGeometry(SurfaceNeed_Vector);
}

void CSurfaceFrame::updateContoursGeometry()
{
    // The contour lines take their values with their positions.
    uploadGeometry(SurfaceNeed_Contour);
    CSurfaceRawModel& model = getModel(SurfaceNeed_Contour);
    if (model.m_bHasData)
        upload(model, CSurfaceShaderProgram::Attribute_Value, 1, GL_FLOAT, needArrays(SurfaceNeed_Contour).m_vValue);
}

void CSurfaceFrame::uploadGeometry(SurfaceNeed_e need)
{
    SSurfaceArrays& a = needArrays(need);
    CSurfaceRawModel& model = getModel(need);
    model.uploadSurface(a.m_vPoint, a.m_vNormal, a.m_vIsOutline, a.m_vWireframeIndex, a.m_vShadedIndex,
                        a.m_vOutlineIndex);
    if (model.m_bHasData)
        model.m_nVertexCount = a.m_vPoint.size();
    if (need == SurfaceNeed_Vector)
        upload(model, CSurfaceShaderProgram::Attribute_IJ, 3, GL_DOUBLE, a.m_vIJ);
    if (need == SurfaceNeed_Contour)
        a.m_bContourUpdated = true;
    else
        a.m_bGeometryUpdated = true;
    syncUpdatedFlags();
}

template <class T>
void CSurfaceFrame::fitToPoints(const CSurfaceRawModel& model, QVector<T>& data, const T& fill) const
{
    if (&model != m_pSurfaceModel.get() || !isOneEntryPerPoint())
        return;
    const int points = needArrays(SurfaceNeed_Surface).m_vPoint.size();
    if (data.size() > points)
        data.resize(points);
    while (data.size() < points)
        data.append(fill);
}

void CSurfaceFrame::updateSurfaceSolution(CSurfaceRawModel& model)
{
    SSurfaceArrays& a = needArrays(needOf(model));
    // The prepared values go up (missing ones as 0.0), so the model path colours as the lists do.
    fitToPoints(model, a.m_vValue, 0.0f);
    if (model.m_bHasData)
        upload(model, CSurfaceShaderProgram::Attribute_Value, 1, GL_FLOAT, a.m_vValue);
    a.m_bSolutionUpdated = true;
    syncUpdatedFlags();
}

void CSurfaceFrame::updateSurfaceThreshold(CSurfaceRawModel& model)
{
    SSurfaceArrays& a = needArrays(needOf(model));
    // Missing thresholds pass and do not blank.
    fitToPoints(model, a.m_vThreshold, DVector3D(0.0, 0.0, 1.0));
    if (model.m_bHasData)
        upload(model, CSurfaceShaderProgram::Attribute_Threshold, 3, GL_DOUBLE, a.m_vThreshold);
    a.m_bThresholdUpdated = true;
    syncUpdatedFlags();
}

void CSurfaceFrame::updateSurfaceVec(CSurfaceRawModel& model)
{
    SSurfaceArrays& a = needArrays(needOf(model));
    if (model.m_bHasData)
        upload(model, CSurfaceShaderProgram::Attribute_Vector, 3, GL_DOUBLE, a.m_vVector);
    a.m_bVecUpdated = true;
    syncUpdatedFlags();
}

void CSurfaceFrame::getDrawLimits(double* minimum, double* maximum, const QMatrix4x4& matrix) const
{
    const QMatrix4x4 m = matrix * getModelTransform().m_ShaderMatrix;
    for (int need = 0; need < SurfaceNeedCount; ++need) {
        if (!isNeedShown(SurfaceNeed_e(need)))
            continue;
        // The limits read only arrays never released (points, holes) and the surface's evaluated flags.
        const SSurfaceArrays& a = heldArrays(SurfaceNeed_e(need));
        if (need == SurfaceNeed_Vector) {
            // Once per vector point, from its first entry.
            for (int p = 0; p < a.m_vPickPoint.size(); ++p)
                if (!(p < a.m_vPickHole.size() && a.m_vPickHole.at(p)))
                    widenLimits(minimum, maximum, m, a.m_vPickPoint.at(p));
        } else if (need == SurfaceNeed_Contour) {
            // Blanked cells give no segments: every contour point counts.
            for (const DVector3D& point : a.m_vPoint)
                widenLimits(minimum, maximum, m, point);
        } else if (holdsPointsReleased()) {
            widenSurfaceLimits(minimum, maximum, m);
        } else {
            // A released wireframe index or released evaluated flags are made for the walk alone.
            SSurfaceArrays order;
            if (m_nReleasedArrays & Array_WireframeIndex)
                restoreArrays(order, Array_WireframeIndex);
            const QVector<unsigned>& index =
                m_nReleasedArrays & Array_WireframeIndex ? order.m_vWireframeIndex : a.m_vWireframeIndex;
            if (m_nReleasedArrays & Array_Evaluated) {
                order.m_vPoint = a.m_vPoint;
                order.m_vHole = a.m_vHole;
                restoreArrays(order, Array_Evaluated);
            }
            const SSurfaceArrays& counted = m_nReleasedArrays & Array_Evaluated ? order : a;
            for (unsigned int v : index)
                if (counted.countsInLimits(v))
                    widenLimits(minimum, maximum, m, a.m_vPoint.at(int(v)));
        }
    }
}

void CSurfaceFrame::getGLIdPoint(CGLPoint* item, DVector3D& position, IVector3D& ijk, QString& name, double& value,
                                 QString& text)
{
    if (item)
        setPlainPickReport(DVector3D(item->m_Position), position, ijk, name, value, text);
}

unsigned CSurfaceFrame::getWireframeMode() const
{
    return GL_LINES;
}

void CSurfaceFrame::setUniformData(CSurfaceShaderProgram* program)
{
    sendSelectionState(program, true);
    program->setHighlightOutlineOnly(0.0f);
    setPointSize();
    const ListKind_e kind = listKind();
    if (kind == ListKind_Block || kind == ListKind_Cut) {
        if (QOpenGLFunctions_2_1* gl = legacyGL())
            gl->glLineWidth(float(m_dLineThickness));
    }
    program->setVecPlane(float(seldom().vectorPlane));
    program->setVecHeadScale(float(std::exp2(seldom().vectorHeadScale - 2.0)));
    program->setVecBodyScale(float(std::exp2(seldom().vectorBodyScale - 21.0)));
    program->setVecSkip(float(seldom().vectorSkip));
    sendColormap(program);
    if (!canSendThresholds())
        return;
    program->setThresholdMatrix(thresholdMatrix());
    sendModelMatrix(program, m_ModelMatrix);
}

VariablePosition_e CSurfaceFrame::holeColumnPosition() const
{
    return getDisplayOnNodes() ? VariablePosition_Nodes : VariablePosition_CellCentres;
}

VariablePosition_e CSurfaceFrame::variablePosition(qint64 variableId)
{
    if (variableId == -1)
        return VariablePosition_Nodes;
    const qint64 index = VariableManager()->getIndex(variableId);
    const QVector<IVariable*>& variables = VariableManager()->getVariableList();
    const IVariable* variable = index >= 0 && index < variables.size() ? variables.at(int(index)) : nullptr;
    return variable ? variable->getPosition() : VariablePosition_Nodes;
}

void CSurfaceFrame::thresholdRange(IVector3D& ijkMin, IVector3D& ijkMax) const
{
    ijkMin = IVector3D(1, 1, 1);
    ijkMax = IVector3D(32000, 32000, 32000);
}

bool CSurfaceFrame::hasSolutionFor(qint64 variableId, CDisposer& disposer) const
{
    IVector3D ijkMin, ijkMax;
    thresholdRange(ijkMin, ijkMax);
    bool found = true;
    for (qint64 item : thresholdItemIds()) {
        ISolution* solution = variableId == -1 ? nullptr
                                               : SolutionManager()->getSolution(variableId, m_nSimulationId, item,
                                                                                m_dTimeCode, ijkMin, ijkMax);
        disposer.append(solution);
        if (!solution) {
            found = false;
            break;
        }
    }
    return found;
}

QMatrix3x3 CSurfaceFrame::thresholdMatrix() const
{
    QMatrix3x3 matrix;
    matrix.fill(0.0f);
    CDisposer disposer;
    if (getThresholdEnabled()) {
        const CThreshold threshold(true, getThresholdVariable(), getThresholdRange());
        const auto& constraints = threshold.getConstraintList();
        for (int i = 0; i < qMin(2, constraints.size()); ++i) {
            if (!hasSolutionFor(constraints.at(i).variableId, disposer))
                continue;
            matrix(0, i) = 1.0f;
            matrix(1, i) = float(constraints.at(i).minimum);
            matrix(2, i) = float(constraints.at(i).maximum);
        }
    }
    if (getShowHoles() && hasHoleColumn()) {
        const IVariable* hole = VariableManager()->getHoleVariable(m_nSimulationId, holeColumnPosition());
        const qint64 holeId = hole ? hole->getVariableId() : -1;
        // The cloud kinds look a missing hole variable up too: only an empty item list passes then.
        const bool lookUpMissing = listKind() == ListKind_Cut || listKind() == ListKind_Iso;
        if ((holeId != -1 || lookUpMissing) && hasSolutionFor(holeId, disposer))
            for (int row = 0; row < 3; ++row)
                matrix(row, 2) = 1.0f;
    }
    disposer.disposeSelf();
    return matrix;
}

namespace
{
// Forwards the list calls to the current context.
class CGLSink : public IImmediateSink
{
public:
    explicit CGLSink(QOpenGLFunctions_2_1* gl) : m_pGL(gl) {}
    int newList() override { return 0; }
    void endList() override { m_pGL->glEndList(); }
    void begin(unsigned mode) override { m_pGL->glBegin(mode); }
    void end() override { m_pGL->glEnd(); }
    void attribute1f(int location, float x) override { m_pGL->glVertexAttrib1f(GLuint(location), x); }
    void attribute3f(int location, float x, float y, float z) override
    {
        m_pGL->glVertexAttrib3f(GLuint(location), x, y, z);
    }
    void vertex3f(float x, float y, float z) override { m_pGL->glVertex3f(x, y, z); }
    void lineWidth(float width) override { m_pGL->glLineWidth(width); }

private:
    QOpenGLFunctions_2_1* m_pGL;
};

// The runs of n entries as begin / end pairs of the mode through a sink.
template <class F> void emitInPieces(IImmediateSink& sink, unsigned mode, qint64 n, F vertex)
{
    emitRuns(n, [&] { sink.begin(mode); }, [&](qint64 i) { vertex(int(i)); }, [&] { sink.end(); });
}
} // namespace

void CSurfaceFrame::releaseLists(SurfaceNeed_e need)
{
    // Parks the other groups' ids while the base releases this group's lists.
    int* surface[] = {&m_nPointList, &m_nOutlineList, &m_nWireframeList, &m_nShadedList};
    int* own[] = {&m_nVectorList};
    int* contour[] = {&m_nContourList};
    int* all[] = {&m_nPointList, &m_nOutlineList, &m_nWireframeList, &m_nShadedList, &m_nVectorList, &m_nContourList};
    int kept[6];
    for (int i = 0; i < 6; ++i)
        kept[i] = *all[i];
    auto isOwn = [&](int* list) {
        if (need == SurfaceNeed_Surface)
            return std::find(std::begin(surface), std::end(surface), list) != std::end(surface);
        return need == SurfaceNeed_Vector ? list == own[0] : list == contour[0];
    };
    for (int i = 0; i < 6; ++i)
        if (!isOwn(all[i]))
            *all[i] = -1;
    clearDisplayLists();
    if (need == SurfaceNeed_Surface) {
        releaseListBuffers();
    }
    for (int i = 0; i < 6; ++i)
        if (!isOwn(all[i]))
            *all[i] = kept[i];
}

void CSurfaceFrame::compileSurfaceList(int& id, const std::function<void(IImmediateSink&)>& body, SurfaceNeed_e need)
{
    if (needArrays(need).m_vPoint.isEmpty() || !getShaderProgram())
        return;
    if (IImmediateSink* sink = replacementImmediateSink()) {
        id = sink->newList();
        body(*sink);
        sink->endList();
        return;
    }
    QOpenGLFunctions_2_1* gl = legacyGL();
    if (!gl)
        return;
    id = generateDisplayList();
    gl->glNewList(GLuint(id), GL_COMPILE);
    CGLSink sink(gl);
    body(sink);
    sink.endList();
}

void CSurfaceFrame::emitVertex(IImmediateSink& sink, int v, bool normal, bool outlineFlag,
                               const DVector3D* threshold) const
{
    const SSurfaceArrays& a = needArrays(SurfaceNeed_Surface);
    sink.attribute1f(CSurfaceShaderProgram::Attribute_Value, v < a.m_vValue.size() ? a.m_vValue.at(v) : 0.0f);
    if (normal && v < a.m_vNormal.size()) {
        const DVector3D& n = a.m_vNormal.at(v);
        sink.attribute3f(CSurfaceShaderProgram::Attribute_Normal, float(n.x), float(n.y), float(n.z));
    }
    if (outlineFlag)
        sink.attribute1f(CSurfaceShaderProgram::Attribute_IsOutline,
                         v < a.m_vIsOutline.size() ? a.m_vIsOutline.at(v) : 0.0f);
    // Missing thresholds pass and do not blank, as in the model path.
    const DVector3D t = threshold ? *threshold : v < a.m_vThreshold.size() ? a.m_vThreshold.at(v) : DVector3D(0, 0, 1);
    sink.attribute3f(CSurfaceShaderProgram::Attribute_Threshold, float(t.x), float(t.y), float(t.z));
    const DVector3D& p = a.m_vPoint.at(v);
    sink.vertex3f(float(p.x), float(p.y), float(p.z));
}

void CSurfaceFrame::updatePointDisplayList()
{
    const SSurfaceArrays& a = needArrays(SurfaceNeed_Surface);
    compileSurfaceList(m_nPointList, [&](IImmediateSink& sink) {
        sink.attribute1f(CSurfaceShaderProgram::Attribute_IsOutline, 0.0f);
        sink.attribute3f(CSurfaceShaderProgram::Attribute_Normal, 0.0f, 0.0f, 1.0f);
        auto emitIndexed = [&](const QVector<unsigned>& indices) {
            emitInPieces(sink, GL_POINTS, indices.size(),
                         [&](int i) { emitVertex(sink, int(indices.at(i)), false, false); });
        };
        switch (listKind()) {
        case ListKind_Block:
            emitIndexed(getDrawOutline() ? a.m_vOutlineIndex : a.m_vWireframeIndex);
            break;
        case ListKind_Boundary:
            emitIndexed(a.m_vWireframeIndex);
            break;
        default:
            emitInPieces(sink, GL_POINTS, a.m_vPoint.size(), [&](int v) { emitVertex(sink, v, false, false); });
            break;
        }
    });
}

void CSurfaceFrame::updateOutlineDisplayList()
{
    const ListKind_e kind = listKind();
    if ((kind != ListKind_Block && kind != ListKind_Boundary) || !getDrawOutline() || fillOutlineBuffer())
        return;
    const SSurfaceArrays& a = needArrays(SurfaceNeed_Surface);
    compileSurfaceList(m_nOutlineList, [&](IImmediateSink& sink) {
        sink.attribute3f(CSurfaceShaderProgram::Attribute_Normal, 0.0f, 0.0f, 1.0f);
        const bool block = kind == ListKind_Block;
        if (block)
            sink.attribute1f(CSurfaceShaderProgram::Attribute_IsOutline, 1.0f);
        emitInPieces(sink, block ? GL_LINE_STRIP : GL_LINES, a.m_vOutlineIndex.size(),
                     [&](int i) { emitVertex(sink, int(a.m_vOutlineIndex.at(i)), false, !block); });
    });
}

void CSurfaceFrame::updateWireframeDisplayList()
{
    const ListKind_e kind = listKind();
    const bool cut = kind == ListKind_Cut || kind == ListKind_Iso;
    if (!(getDrawShaded() || getDrawWireframe() || (cut && getDrawOutline())) || fillEdgeBuffer())
        return;
    const SSurfaceArrays& a = needArrays(SurfaceNeed_Surface);
    compileSurfaceList(m_nWireframeList, [&](IImmediateSink& sink) {
        sink.attribute3f(CSurfaceShaderProgram::Attribute_Normal, 0.0f, 0.0f, 1.0f);
        if (cut)
            sink.attribute1f(CSurfaceShaderProgram::Attribute_IsOutline, 0.0f);
        emitInPieces(sink, kind == ListKind_Block ? GL_LINE_STRIP : GL_LINES, a.m_vWireframeIndex.size(),
                     [&](int i) { emitVertex(sink, int(a.m_vWireframeIndex.at(i)), false, !cut); });
    });
}

void CSurfaceFrame::updateShadedDisplayList()
{
    if (!getDrawShaded() || fillShadedBuffer())
        return;
    const ListKind_e kind = listKind();
    const SSurfaceArrays& a = needArrays(SurfaceNeed_Surface);
    compileSurfaceList(m_nShadedList, [&](IImmediateSink& sink) {
        sink.attribute1f(CSurfaceShaderProgram::Attribute_IsOutline, 0.0f);
        const QVector<unsigned>& index = a.m_vShadedIndex;
        if (kind == ListKind_Block) {
            // One pair per cell; a cell with any corner that is not exactly 1.0
            // (a hole, above 1 or NaN) is a hole at all six vertices.
            for (int c = 0; c + 6 <= index.size(); c += 6) {
                bool hole = false;
                for (int k = 0; k < 6; ++k) {
                    const int v = int(index.at(c + k));
                    hole = hole || (v < a.m_vThreshold.size() && !(a.m_vThreshold.at(v).z == 1.0));
                }
                sink.begin(GL_TRIANGLES);
                for (int k = 0; k < 6; ++k) {
                    const int v = int(index.at(c + k));
                    DVector3D t = v < a.m_vThreshold.size() ? a.m_vThreshold.at(v) : DVector3D(0, 0, 1);
                    if (hole)
                        t.z = 0.0;
                    emitVertex(sink, v, true, false, &t);
                }
                sink.end();
            }
        } else if (kind == ListKind_Boundary) {
            for (int c = 0; c + 3 <= index.size(); c += 3) {
                sink.begin(GL_TRIANGLES);
                for (int k = 0; k < 3; ++k)
                    emitVertex(sink, int(index.at(c + k)), true, false);
                sink.end();
            }
        } else if (kind == ListKind_Iso) {
            emitInPieces(sink, GL_TRIANGLES, a.m_vPoint.size(), [&](int v) { emitVertex(sink, v, true, false); });
        } else {
            emitInPieces(sink, GL_TRIANGLES, index.size(),
                         [&](int i) { emitVertex(sink, int(index.at(i)), true, false); });
        }
    });
}

bool CSurfaceFrame::takesPartInPass(Shader_e pass) const
{
    if (pass == Shader_Vector)
        return isVectorDrawn();
    return isSurfaceNeeded() || isContourDrawn();
}

void CSurfaceFrame::Draw(bool onTop)
{
    // The pass is the one whose program the view bound.
    Shader_e pass = Shader_Surface;
    QOpenGLContext* context = QOpenGLContext::currentContext();
    CSurfaceShaderProgram* vector = ShaderManager()->getSurfaceProgram(Shader_Vector);
    if (context && vector && vector->programId() != 0) {
        GLint current = 0;
        context->functions()->glGetIntegerv(GL_CURRENT_PROGRAM, &current);
        if (GLuint(current) == vector->programId())
            pass = Shader_Vector;
    }
    drawPass(pass, onTop);
}

void CSurfaceFrame::drawPass(Shader_e pass, bool onTop)
{
    m_pDrawingProgram = ShaderManager()->getSurfaceProgram(pass);
    if (!m_pDrawingProgram || !takesPartInPass(pass))
        return;
    setUniformData(m_pDrawingProgram);
    const bool vectorPass = pass == Shader_Vector;
    // Over the finished scene a shaded surface shows the edges that its faces (and what lies
    // nearer) leave in sight: edges behind the surface would cross its cells like diagonals.
    QOpenGLFunctions* hidden = onTop && !vectorPass && getDrawShaded() ? currentGL() : nullptr;
    if (hidden) {
        hidden->glEnable(GL_DEPTH_TEST);
        hidden->glDepthFunc(GL_LEQUAL);
    }
    const bool lists = useDisplayLists() || (listKind() == ListKind_Cut && isVectorDrawn());
    if (lists)
        drawFromLists(onTop, !vectorPass, vectorPass);
    else
        drawFromModels(onTop, !vectorPass, vectorPass);
    if (hidden) {
        hidden->glDepthFunc(GL_LESS);
        hidden->glDisable(GL_DEPTH_TEST);
    }
    m_pDrawingProgram->setIsPreview(0.0f);
}

void CSurfaceFrame::compilePendingList(int list)
{
    if (!(m_nPendingLists & list))
        return;
    m_nPendingLists &= ~list;
    const SDrawFlags now = swapDrawFlags(m_ListFlags);
    switch (list) {
    case SurfaceList_Point:
        updatePointDisplayList();
        break;
    case SurfaceList_Outline:
        updateOutlineDisplayList();
        break;
    case SurfaceList_Wireframe:
        updateWireframeDisplayList();
        break;
    default:
        updateShadedDisplayList();
        break;
    }
    swapDrawFlags(now);
}

void CSurfaceFrame::replaySurfaceLists(bool onTop)
{
    CSurfaceShaderProgram* program = m_pDrawingProgram;
    auto call = [this](int list) {
        compilePendingList(list);
        // A cut's vertices made for its edges take their triangles at their first draw.
        if (list == SurfaceList_Shaded && m_pListBuffers && m_pListBuffers->shaded.vertices != 0 &&
            (m_pListBuffers->shaded.count != 0 || fillShadedBuffer()))
            drawShadedBuffer();
        else if (list == SurfaceList_Outline && m_pListBuffers && m_pListBuffers->outline.vertices != 0)
            drawOutlineBuffer();
        else if (list == SurfaceList_Wireframe && m_pListBuffers && m_pListBuffers->edges.count != 0)
            drawEdgeBuffer();
        else
            callDisplayList(list == SurfaceList_Point       ? m_nPointList
                            : list == SurfaceList_Outline   ? m_nOutlineList
                            : list == SurfaceList_Wireframe ? m_nWireframeList
                                                            : m_nShadedList);
    };
    if (getDrawNodes() || getNodeVisible()) {
        program->setConstColor(m_WireframeColor);
        program->setEnableLight(0.0f);
        call(SurfaceList_Point);
    }
    const bool shadedEdges = (onTop && getDrawShaded()) || getDrawWireframe();
    const ListKind_e kind = listKind();
    if (shadedEdges || getDrawOutline()) {
        program->setConstColor(m_WireframeColor);
        program->setEnableLight(0.0f);
        if (kind == ListKind_Boundary) {
            if (getDrawOutline())
                call(SurfaceList_Outline);
            if (shadedEdges)
                call(SurfaceList_Wireframe);
        } else if (kind == ListKind_Block && getDrawOutline()) {
            call(SurfaceList_Outline);
        } else {
            call(SurfaceList_Wireframe);
        }
    }
    if (getDrawShaded() && !onTop) {
        program->setSelected(0.0f);
        program->setHighlighted(0.0f);
        program->setAlphaValue(float(m_dAlphaValue));
        program->setConstColor(m_ShadeColor);
        program->setEnableLight(1.0f);
        const CFaceOffset offset(isOutlinedOnTop(*this));
        call(SurfaceList_Shaded);
    }
}

void CSurfaceFrame::refreshSurfaceLists()
{
    if (isNeedCurrent(SurfaceNeed_Surface))
        return;
    ++m_nUpdateCount;
    SceneRevision::touchDrawn();
    releaseLists(SurfaceNeed_Surface);
    // Each list is compiled when a pass first draws it, as the drawable is now.
    m_nPendingLists = SurfaceList_Point | SurfaceList_Outline | SurfaceList_Wireframe | SurfaceList_Shaded;
    m_ListFlags = drawFlags();
    markNeedCurrent(SurfaceNeed_Surface);
}

void CSurfaceFrame::drawFromLists(bool onTop, bool surfacePass, bool vectorPass)
{
    CSurfaceShaderProgram* program = m_pDrawingProgram;
    const bool surface = isSurfaceNeeded();
    if (surfacePass && surface) {
        refreshSurfaceLists();
        replaySurfaceLists(onTop);
    }
    if (vectorPass && isVectorDrawn()) {
        if (!isNeedCurrent(SurfaceNeed_Vector)) {
            ++m_nUpdateCount;
            SceneRevision::touchDrawn();
            releaseLists(SurfaceNeed_Vector);
            updateVectorDisplayList();
            markNeedCurrent(SurfaceNeed_Vector);
        }
        program->setConstColor(m_WireframeColor);
        program->setEnableLight(0.0f);
        callDisplayList(m_nVectorList);
    }
    if (surfacePass && isContourDrawn()) {
        if (!isNeedCurrent(SurfaceNeed_Contour)) {
            ++m_nUpdateCount;
            SceneRevision::touchDrawn();
            releaseLists(SurfaceNeed_Contour);
            updateContourDisplayList();
            markNeedCurrent(SurfaceNeed_Contour);
        }
        // Contour lines are nothing but values: without values they are not drawn.
        if (!m_bValuesMissing) {
            program->setConstColor(m_WireframeColor);
            program->clearThresholdMatrix();
            program->setEnableLight(0.0f);
            callDisplayList(m_nContourList);
        }
    }
    if (surfacePass && surface && getShowTransformPreview())
        drawPreview(true);
}

bool CSurfaceFrame::uploadNeed(SurfaceNeed_e need)
{
    SSurfaceArrays& a = needArrays(need);
    CSurfaceRawModel& model = getModel(need);
    if (!isNeedCurrent(need)) {
        ++m_nUpdateCount;
        SceneRevision::touchDrawn();
    }
    model.ReCreate();
    if (need == SurfaceNeed_Surface) {
        if (!a.m_bGeometryUpdated)
            updateSurfaceGeometry();
    } else if (need == SurfaceNeed_Vector) {
        if (!a.m_bGeometryUpdated)
            updateVectorsGeometry();
    } else if (!a.m_bContourUpdated) {
        updateContoursGeometry();
    }
    if (need != SurfaceNeed_Contour) {
        if (!a.m_bSolutionUpdated)
            updateSurfaceSolution(model);
        if (!a.m_bThresholdUpdated)
            updateSurfaceThreshold(model);
    }
    if (need == SurfaceNeed_Vector && !a.m_bVecUpdated)
        updateSurfaceVec(model);
    return model.m_bHasData;
}

void CSurfaceFrame::drawSurfaceModel(bool onTop, bool preview)
{
    CSurfaceShaderProgram* program = m_pDrawingProgram;
    const SSurfaceArrays& a = needArrays(SurfaceNeed_Surface);
    CSurfaceRawModel& model = getModel(SurfaceNeed_Surface);
    const ListKind_e kind = listKind();
    const bool outline = getDrawOutline();
    if (getDrawNodes() || getNodeVisible()) {
        program->setConstColor(m_WireframeColor);
        program->setEnableLight(0.0f);
        if (kind == ListKind_Iso) {
            model.DrawArrays(GL_POINTS);
        } else {
            const bool outlineSet = outline && kind != ListKind_Cut && !(preview && kind == ListKind_Boundary);
            const QVector<unsigned>& set = outlineSet && kind == ListKind_Block ? a.m_vOutlineIndex
                                                                                  : a.m_vWireframeIndex;
            if (preview || !set.isEmpty())
                model.drawPoints(outlineSet ? SurfaceIndices_Outline : SurfaceIndices_Wireframe);
        }
    }
    const bool cut = kind == ListKind_Cut || kind == ListKind_Iso;
    if (outline && !cut && !a.m_vOutlineIndex.isEmpty()) {
        program->setConstColor(m_WireframeColor);
        program->setEnableLight(0.0f);
        if (kind == ListKind_Block)
            model.drawOutlines();
        else
            model.drawOutlineSegments();
    }
    if ((onTop && getDrawShaded()) || getDrawWireframe() || (cut && outline)) {
        program->setConstColor(m_WireframeColor);
        program->setEnableLight(0.0f);
        if (!a.m_vWireframeIndex.isEmpty())
            model.drawWireframe(getWireframeMode());
    }
    if (getDrawShaded() && !onTop) {
        program->setSelected(0.0f);
        program->setHighlighted(0.0f);
        program->setAlphaValue(float(m_dAlphaValue));
        program->setConstColor(m_ShadeColor);
        program->setEnableLight(1.0f);
        const CFaceOffset offset(isOutlinedOnTop(*this));
        if (kind == ListKind_Iso) {
            const CFaceState faceState(program);
            model.DrawArrays(GL_TRIANGLES);
        } else if (!a.m_vShadedIndex.isEmpty()) {
            drawFaces(program, model);
        }
    }
}

void CSurfaceFrame::drawFromModels(bool onTop, bool surfacePass, bool vectorPass)
{
    CSurfaceShaderProgram* program = m_pDrawingProgram;
    // Every group that is on is uploaded and drawn; a group without data skips only itself.
    if (surfacePass && isSurfaceNeeded() && uploadNeed(SurfaceNeed_Surface)) {
        getModel(SurfaceNeed_Surface).Prepare();
        drawSurfaceModel(onTop, false);
        getModel(SurfaceNeed_Surface).Finish();
        if (getShowTransformPreview())
            drawPreview(false);
    }
    if (vectorPass && isVectorDrawn() && uploadNeed(SurfaceNeed_Vector)) {
        CSurfaceRawModel& model = getModel(SurfaceNeed_Vector);
        model.Prepare();
        program->setConstColor(m_WireframeColor);
        program->setEnableLight(0.0f);
        if (!needArrays(SurfaceNeed_Vector).m_vWireframeIndex.isEmpty())
            model.drawWireframe(GL_LINES);
        model.Finish();
    }
    if (surfacePass && isContourDrawn() && uploadNeed(SurfaceNeed_Contour) && !m_bValuesMissing) {
        CSurfaceRawModel& model = getModel(SurfaceNeed_Contour);
        model.Prepare();
        program->setConstColor(m_WireframeColor);
        program->clearThresholdMatrix();
        program->setEnableLight(0.0f);
        model.DrawArrays(GL_LINES);
        model.Finish();
    }
}

void CSurfaceFrame::drawPreview(bool fromLists)
{
    const ListKind_e kind = listKind();
    if (kind == ListKind_Cut || kind == ListKind_Iso)
        return;
    // The fixed-function matrix is left alone: the shaders take the preview matrix as a uniform.
    CTransform preview;
    preview.setShaderMatrix(m_ModelMatrix);
    preview.m_Matrix = getTransformPreview().m_Matrix * preview.m_Matrix;
    preview.updateGLMatrix();
    preview.m_bIsIdentity = false;
    sendModelMatrix(m_pDrawingProgram, preview.m_ShaderMatrix);
    m_pDrawingProgram->setIsPreview(1.0f);
    if (fromLists) {
        replaySurfaceLists(false);
    } else {
        getModel(SurfaceNeed_Surface).Prepare();
        drawSurfaceModel(false, true);
        getModel(SurfaceNeed_Surface).Finish();
    }
    m_pDrawingProgram->setIsPreview(0.0f);
}

void CSurfaceFrame::beginPickRuns(const CTransform& transform, int count, std::function<IVector3D(int)> ids,
                                  bool holes)
{
    const SSurfaceArrays& s = heldArrays(SurfaceNeed_Surface);
    m_pPickSource = std::make_shared<CVertexPickSource>(m_nDrawableId, int(SurfaceNeed_Surface), s.m_vPoint, count,
                                                        holes ? s.m_vHole : QVector<char>(), transform, std::move(ids));
}

void CSurfaceFrame::addPickRun(CGLItemSource::RunMode_e mode, const QVector<unsigned>& vertices, bool reversed)
{
    if (m_pPickSource)
        m_pPickSource->addRun(mode, vertices, reversed);
}

void CSurfaceFrame::addPickRun(CGLItemSource::RunMode_e mode, int count)
{
    if (m_pPickSource && count > 0)
        m_pPickSource->addRun(mode, quint32(count));
}
