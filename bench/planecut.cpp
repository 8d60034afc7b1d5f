// The cut a user waits on in a Flux Integration table: a coordinate surface
// over one block of 1001 x 1001 x 3 nodes and one integral over it, cut from
// scratch, the whole command. The plane z = 0 lies on the block's lowest face
// (10^6 faces, each from the cell above it, on the outer boundary); z = 0.5
// lies between nodes and cuts the same cells. Both are run in each iteration
// and reported side by side: the best time of each, the memory the command
// adds at its peak and the process's peak during it, and their ratios.

#include "BenchSimulationBlock.h"
#include "SideBySide.h"

#include "data/io/DataIOServices.h"
#include "framework/CSimulationManager.h"
#include "selection/CCoordinateSurfaceSelectable.h"
#include "selection/CPlaneIntersector.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace
{
// A figure of /proc/self/status in bytes (VmRSS: resident now, VmHWM: its peak); 0 when unread.
qint64 processMemory(const QByteArray& key)
{
    QFile file("/proc/self/status");
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).simplified().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

// Starts the peak afresh at the resident memory of now.
void resetPeakMemory()
{
    QFile file("/proc/self/clear_refs");
    if (file.open(QIODevice::WriteOnly))
        file.write("5");
}

// What one run of the command gives.
struct SRun
{
    double seconds = HUGE_VAL;
    double addedBytes = 0.0;
    double peakBytes = 0.0;
    double area = 0.0;
    qint64 points = 0;
};

void BM_SurfaceOnTheOuterFace(benchmark::State& state)
{
    ensureApplication();
    installDataIOServices();
    const qint64 n = 1001;
    CBlock block(IVector3D(n, n, 3), [n](qint64 i, qint64 j, qint64 k) {
        return DVector3D(double(i - 1) / double(n - 1), double(j - 1) / double(n - 1), double(k - 1));
    });
    const qint64 variable = block.addVariable([](qint64 i, qint64, qint64) { return 1.0 + 1e-3 * double(i); });
    CBenchBlockSelectable subject(block.simulation(), block.item());
    const double timeCode = SimulationManager()->getSimulationTimeCode(1, block.simulation(), false);

    // A new surface on the plane z = value in the table, its integral asked for.
    auto command = [&](double value, SRun& best) {
        const qint64 before = processMemory("VmRSS");
        resetPeakMemory();
        const auto start = std::chrono::steady_clock::now();
        SRun run;
        {
            CCoordinateSurfaceSelectable surface(2, block.simulation(), 1, -1, true);
            CPlaneIntersector* cut = surface.getPlaneIntersector();
            cut->addSubjectId(subject.getSelectableId());
            cut->setPlane(DVector3D(0, 0, 1), value);
            run.area = surface.integrateScalar(variable, -1, -1, -1, timeCode).m_dArea;
            run.points = cut->getIntersectCount();
            run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        run.peakBytes = double(processMemory("VmHWM"));
        run.addedBytes = run.peakBytes - double(before);
        best.seconds = std::min(best.seconds, run.seconds);
        best.addedBytes = std::max(best.addedBytes, run.addedBytes);
        best.peakBytes = std::max(best.peakBytes, run.peakBytes);
        best.area = run.area;
        best.points = run.points;
        return run.seconds;
    };
    // The grid and the values are read once, as by the first cut of a session.
    SRun warm;
    command(0.5, warm);

    SRun face;
    SRun between;
    for (auto _ : state) {
        state.SetIterationTime(command(0.0, face));
        command(0.5, between);
    }
    const double mb = 1.0 / (1024.0 * 1024.0);
    state.counters["face_ms"] = face.seconds * 1e3;
    state.counters["between_ms"] = between.seconds * 1e3;
    state.counters["time_ratio"] = face.seconds / between.seconds;
    state.counters["face_added_MB"] = face.addedBytes * mb;
    state.counters["between_added_MB"] = between.addedBytes * mb;
    state.counters["added_ratio"] = between.addedBytes > 0.0 ? face.addedBytes / between.addedBytes : 0.0;
    state.counters["face_peak_MB"] = face.peakBytes * mb;
    state.counters["between_peak_MB"] = between.peakBytes * mb;
    state.counters["peak_ratio"] = between.peakBytes > 0.0 ? face.peakBytes / between.peakBytes : 0.0;
    state.counters["face_area"] = face.area;
    state.counters["between_area"] = between.area;
    state.counters["face_points"] = double(face.points);
    state.counters["between_points"] = double(between.points);
    if (std::fabs(face.area - 1.0) > 1e-9 || std::fabs(between.area - 1.0) > 1e-9)
        state.SkipWithError("a cut does not cover the block's section: the figures would not mean anything");
}
BENCHMARK(BM_SurfaceOnTheOuterFace)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
} // namespace
