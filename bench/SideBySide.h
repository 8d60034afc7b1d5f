#pragma once

// Times an operation and the floor it is compared with side by side, one of
// each per benchmark iteration, and reports the best time of each and their
// ratio as counters: time_ms, floor_ms and ratio (time / floor). The
// benchmark's own time is the operation's (manual time).

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <limits>

class CSideBySide
{
public:
    explicit CSideBySide(benchmark::State& state) : m_State(state) {}
    CSideBySide(const CSideBySide&) = delete;
    CSideBySide& operator=(const CSideBySide&) = delete;
    ~CSideBySide()
    {
        m_State.counters["time_ms"] = m_dTime * 1e3;
        m_State.counters["floor_ms"] = m_dFloor * 1e3;
        m_State.counters["ratio"] = m_dFloor > 0.0 ? m_dTime / m_dFloor : 0.0;
    }

    // Runs and times the operation; its time is the iteration's.
    template <typename Operation> void time(Operation&& operation)
    {
        const double seconds = measure(operation);
        m_dTime = std::min(m_dTime, seconds);
        m_State.SetIterationTime(seconds);
    }
    // Runs and times the floor.
    template <typename Floor> void floor(Floor&& floor) { m_dFloor = std::min(m_dFloor, measure(floor)); }

    // Best times so far, in seconds.
    double bestTime() const { return m_dTime; }
    double bestFloor() const { return m_dFloor; }

private:
    template <typename Function> static double measure(Function& function)
    {
        const auto start = std::chrono::steady_clock::now();
        function();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }

    benchmark::State& m_State;
    double m_dTime = std::numeric_limits<double>::infinity();
    double m_dFloor = std::numeric_limits<double>::infinity();
};

// The application object that event loops and queued reports need; made once.
inline void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}
