#pragma once

// What the window benches record of each action a user takes: its time from the click until the
// window answers, the processor time of the window's thread meanwhile, and the memory at its end
// and at its peak, each per size of the case; printed as tables with the growth from one size to
// the next when the program ends. CActionTimer times the actions of one case; CWindowBench is the
// shown window a bench clicks through.

#include "BenchWindow.h"
#include "ProcessMemory.h"

#include "framework/CDrawableManager.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/IDrawable.h"
#include "framework/IItemPanel.h"
#include "framework/ISimulation.h"
#include "view/CSurfaceFrame.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QThreadPool>
#include <QTreeWidget>
#include <QVector>

#include <malloc.h>
#include <unistd.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>

// The time of each action per size, in seconds, in the order the actions were first timed;
// printed with the growth when the program ends.
class CTable
{
public:
    explicit CTable(const char* title, bool smallest = true) : m_Title(title), m_bSmallest(smallest) {}
    ~CTable() { print(); }
    void record(const QString& action, int size, double seconds)
    {
        if (!m_Actions.contains(action))
            m_Actions.append(action);
        if (!m_Sizes.contains(size))
            m_Sizes.append(size);
        auto& cell = m_Seconds[action][size];
        cell = cell > 0.0 ? (m_bSmallest ? std::min(cell, seconds) : std::max(cell, seconds)) : seconds;
    }
    void print() const
    {
        if (m_Sizes.isEmpty())
            return;
        std::printf("\n%-40s", m_Title);
        for (int size : m_Sizes)
            std::printf("%12d", size);
        for (int n = 1; n < m_Sizes.size(); ++n)
            std::printf("%16s", QString("growth %1/%2").arg(m_Sizes.at(n)).arg(m_Sizes.at(n - 1)).toUtf8().constData());
        std::printf("\n");
        for (const QString& action : m_Actions) {
            std::printf("%-40s", action.toUtf8().constData());
            const QMap<int, double>& row = m_Seconds.value(action);
            for (int size : m_Sizes)
                std::printf("%12.3f", row.value(size, -1.0));
            for (int n = 1; n < m_Sizes.size(); ++n) {
                const double first = row.value(m_Sizes.at(n - 1), 0.0);
                const double size = row.value(m_Sizes.at(n), 0.0);
                std::printf("%15.1fx", first > 0.0 && size > 0.0 ? size / first : 0.0);
            }
            std::printf("\n");
        }
        std::fflush(stdout);
    }

private:
    const char* m_Title;
    bool m_bSmallest;
    QStringList m_Actions;
    QVector<int> m_Sizes;
    QMap<QString, QMap<int, double>> m_Seconds;
};

// From the click until the window answers; and the processor time of the window's thread (and
// of the batch program) meanwhile, which a machine shared with other work does not stretch.
inline CTable& wallTable()
{
    static CTable instance("action (seconds)");
    return instance;
}

inline CTable& cpuTable()
{
    static CTable instance("action (processor seconds)");
    return instance;
}

// The resident memory of the process at the end of each action, and its peak during the action,
// in megabytes.
inline CTable& residentTable()
{
    static CTable instance("resident after (MB)", false);
    return instance;
}

inline CTable& peakTable()
{
    static CTable instance("peak during (MB)", false);
    return instance;
}

// What the allocator hands out at the end of each action, in megabytes: the resident memory
// without the program's code, the driver's own mappings and the allocator's free space.
inline CTable& heapTable()
{
    static CTable instance("heap in use after (MB)", false);
    return instance;
}

inline double heapMegabytes()
{
    return double(allocatedMemory()) / (1024.0 * 1024.0);
}

// A line of /proc/self/status in megabytes ("VmRSS", "VmHWM"); 0 when it cannot be read.
inline double statusMegabytes(const char* field)
{
    return double(processMemory(field)) / (1024.0 * 1024.0);
}

// Processor seconds of this thread and of the finished child processes so far.
inline double processorSeconds()
{
    timespec thread{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &thread);
    rusage children{};
    getrusage(RUSAGE_CHILDREN, &children);
    const auto seconds = [](const timeval& t) { return double(t.tv_sec) + 1e-6 * double(t.tv_usec); };
    return double(thread.tv_sec) + 1e-9 * double(thread.tv_nsec) + seconds(children.ru_utime) +
           seconds(children.ru_stime);
}

// The window's own work once it has answered: the surfaces it shows are routed for picking on
// the pool after they stood still for a short delay. A user's next click comes after that, so
// each action starts from a window at rest, at every size alike.
inline void waitForPicking(qint64 viewId)
{
    const auto pending = [viewId] {
        for (IDrawable* item : DrawableManager()->getDrawableItems(viewId, -1)) {
            const auto* surface = dynamic_cast<const CSurfaceFrame*>(item);
            if (surface && surface->getVisible() && !surface->isPickingRouted())
                return true;
        }
        return false;
    };
    // Every delay has ended by then; a surface with nothing to route stays pending until a query.
    const int delay = CSurfaceFrame::setPickingDelay(0);
    CSurfaceFrame::setPickingDelay(delay);
    QElapsedTimer waited;
    waited.start();
    while (pending() && waited.elapsed() < delay + 200)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThreadPool::globalInstance()->waitForDone(30000);
    settle();
}


// Clicks the close button of the active tab of the window's simulations, as a user closes a case
// with the X of its tab; false without one.
inline bool clickActiveTabClose(QWidget* window)
{
    auto* tabs = window->findChild<QTabWidget*>("m_pSimulationTabList");
    QTabBar* bar = tabs ? tabs->findChild<QTabBar*>() : nullptr;
    const int index = tabs ? tabs->currentIndex() : -1;
    if (!bar || index < 0)
        return false;
    for (QTabBar::ButtonPosition side : {QTabBar::RightSide, QTabBar::LeftSide})
        if (QWidget* button = bar->tabButton(index, side)) {
            QTest::mouseClick(button, Qt::LeftButton);
            return true;
        }
    return false;
}

// The folders a bench ended right after a named action removes first: its files go, nothing
// held in memory is freed.
inline QStringList& foldersRemovedOnStop()
{
    static QStringList folders;
    return folders;
}

// Times the actions of one case of a size, each from a window at rest; after the first action
// that fails to start or whose check fails, the others are passed over and failure names it.
class CActionTimer
{
public:
    // stopAfter names the environment variable that ends the program right after the action it
    // holds (after its last time, when a row is timed a few times in a row), everything still
    // held, so that a heap profiler's "leaked" bytes are what each call site holds at that point.
    CActionTimer(benchmark::State& state, int size, CFilePrompt& prompt, std::function<qint64()> viewId,
                 const char* stopAfter)
        : m_State(state), m_nSize(size), m_Prompt(prompt), m_ViewId(std::move(viewId)), m_StopAfter(stopAfter)
    {
    }
    ~CActionTimer() { stopUnless({}); }
    // Times one action; a check that fails afterwards names the action.
    void timed(const QString& action, const std::function<bool()>& act, const std::function<bool()>& check = {})
    {
        stopUnless(action);
        if (!failure.isEmpty())
            return;
        waitForPicking(m_ViewId());
        m_Prompt.m_Messages.clear();
        resetPeakMemory();
        const bool profiled = qgetenv("BENCH_PERF_ACTION") == action.toUtf8();
        if (profiled)
            tellProfiler("enable");
        const double processor = processorSeconds();
        const auto start = std::chrono::steady_clock::now();
        const bool done = act();
        settle();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double used = processorSeconds() - processor;
        if (profiled)
            tellProfiler("disable");
        if (!done || (check && !check())) {
            failure = action + " failed" + (done ? "" : " to start");
            if (!m_Prompt.m_Messages.isEmpty())
                failure += " (" + m_Prompt.m_Messages.last() + ")";
            return;
        }
        m_State.counters[action.toStdString()] = seconds * 1e3;
        // Made in this order, the tables print wall times first.
        cpuTable().record(action, m_nSize, used);
        wallTable().record(action, m_nSize, seconds);
        peakTable().record(action, m_nSize, statusMegabytes("VmHWM"));
        residentTable().record(action, m_nSize, statusMegabytes("VmRSS"));
        heapTable().record(action, m_nSize, heapMegabytes());
        if (qgetenv(m_StopAfter) == action.toUtf8())
            m_Stopping = action;
    }
    // A step between the timed ones; the window answers it (its repaint included) before the
    // next click, as it does for a user.
    void untimed(const QString& what, bool done)
    {
        stopUnless({});
        settle();
        if (failure.isEmpty() && !done)
            failure = what + " failed";
    }

    QString failure;

private:
    // Ends the program after the action it stops after, unless the next one times it again.
    void stopUnless(const QString& next)
    {
        if (m_Stopping.isEmpty() || next == m_Stopping)
            return;
        // The times and memory so far are printed; nothing held is freed.
        wallTable().print();
        cpuTable().print();
        peakTable().print();
        residentTable().print();
        for (const QString& folder : foldersRemovedOnStop())
            QDir(folder).removeRecursively();
        _exit(0);
    }

    benchmark::State& m_State;
    int m_nSize;
    CFilePrompt& m_Prompt;
    std::function<qint64()> m_ViewId;
    const char* m_StopAfter;
    QString m_Stopping;
};

// A shown main window of 1600 x 1000 with the module installModule installs, the prompt of the
// bench and a scratch folder, where the bench's preferences live apart from the user's; the
// clicks of its menus and items panel.
template <class Prompt> class CWindowBench
{
public:
    CMainWindow* window() const { return m_Window.window(); }
    Prompt& prompt() { return m_Prompt; }
    QString path(const QString& name) const { return m_Folder.filePath(name); }

    // Triggers an enabled action of a menu path of the menu bar (each module has its own entries of
    // File > Import, the enabled one is taken); false when it is missing or disabled.
    bool trigger(const QStringList& path) const
    {
        QList<QAction*> actions = window()->menuBar()->actions();
        QAction* found = nullptr;
        for (const QString& text : path) {
            found = nullptr;
            for (QAction* action : actions)
                if (action->text() == text && (!found || !found->isEnabled()))
                    found = action;
            if (!found)
                return false;
            actions = found->menu() ? found->menu()->actions() : QList<QAction*>();
        }
        if (!found->isEnabled())
            return false;
        found->trigger();
        return true;
    }
    // The selectables of the mask selected in the active view of the active simulation; -1 for none.
    int selected(qint64 mask) const
    {
        const ISimulation* active = window()->getActiveSimulation(-1);
        return active ? SelectableManager()
                            ->getSelectedSelectableList(window()->getActiveViewId(), active->getId(), mask)
                            .size()
                      : -1;
    }
    // The category tree of the active simulation's items panel, or null.
    QTreeWidget* categoryTree() const
    {
        const ISimulation* active = window()->getActiveSimulation(-1);
        QWidget* panel =
            active ? SimulationManager()->getItemPanel(window()->getActiveViewId(), active->getId()) : nullptr;
        return panel ? panel->findChild<QTreeWidget*>("m_pCategoryTreeList") : nullptr;
    }
    // The header of a category in the items panel's category tree, or null.
    QTreeWidgetItem* category(const QString& name) const
    {
        QTreeWidget* tree = categoryTree();
        for (int row = 0; tree && row < tree->topLevelItemCount(); ++row)
            if (tree->topLevelItem(row)->text(0).section(" (", 0, 0) == name)
                return tree->topLevelItem(row);
        return nullptr;
    }
    // Clicks the header of a category in the items panel, as a user selects all its entries.
    bool clickCategory(const QString& name) const
    {
        QTreeWidgetItem* header = category(name);
        if (!header)
            return false;
        QTreeWidget* tree = header->treeWidget();
        tree->scrollToItem(header);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(header).center());
        return true;
    }
    void closeAll()
    {
        m_Window.closeAll();
        settle();
    }

protected:
    CWindowBench(const char* name, const std::function<void()>& installModule)
        : m_Window(name, &m_Prompt, installModule)
    {
        foldersRemovedOnStop().append(m_Folder.path());
        window()->resize(1600, 1000);
        window()->show();
        if (!QTest::qWaitForWindowExposed(window()))
            std::fputs("the window is not exposed\n", stderr);
        settle();
    }

private:
    static bool keepPreferencesIn(const QTemporaryDir& folder)
    {
        return qputenv("XDG_CONFIG_HOME", folder.filePath("config").toUtf8());
    }

    QTemporaryDir m_Folder;
    bool m_bPreferences = keepPreferencesIn(m_Folder);
    Prompt m_Prompt;
    CBenchWindow m_Window;
};
