#pragma once

// Small analysed Dravo runs written into a folder: one zone's grid and flow
// files with the "global.log" that names them.

#include "common/Plot3DFixtures.h"
#include "core/IVector3D.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

// Writes the "global.log" of one zone of the size, named as given, whose flow file is "flow",
// into the folder; false when it cannot be written.
inline bool writeDravoRunLog(const QString& folder, const IVector3D& size, const QString& zone = "a")
{
    const QString sizes = QString("%1 x %2 x %3").arg(size.i).arg(size.j).arg(size.k);
    const QString ranges = QString("i=1,%1 ; j=1,%2 ; k=1,%3").arg(size.i).arg(size.j).arg(size.k);
    const QStringList lines{"# Execution H-hour: 10:00",
                            "########## boundary conditions and grid topology ##########",
                            "# zone " + zone,
                            "# zone size: " + sizes,
                            "#############",
                            "###### Out ######",
                            "# p3d: flow ; node ; do ; x ; y ; 0:end:1",
                            "# zone: " + zone + " ; " + ranges,
                            "#############"};
    QFile file(folder + "/global.log");
    if (!file.open(QIODevice::WriteOnly))
        return false;
    for (const QString& line : lines)
        if (file.write((line + '\n').toUtf8()) < 0)
            return false;
    return true;
}

// Writes into the folder a run of one zone of the size, node (i, j, k) at (i - 1, j - 1, k - 1),
// all nodes in use ("flow.xyzb"), with one solution file "flow-<time>.q" per time ("flow.q"
// without times) in which variable v (0 to 4) at node (i, j, k) has value(v, node, time), and
// its log; false when a file cannot be written.
inline bool writeDravoBlockRun(const QString& folder, const IVector3D& size, const QVector<int>& times,
                               const std::function<double(int, const IVector3D&, int)>& value,
                               const QString& zone = "a")
{
    if (!writeDravoRunLog(folder, size, zone))
        return false;
    const auto header = [&size] {
        return CFileBytes().record(CFileBytes().i32(1)).record(
            CFileBytes().i32(int(size.i)).i32(int(size.j)).i32(int(size.k)));
    };
    const auto eachNode = [&size](const std::function<void(const IVector3D&)>& visit) {
        for (qint64 k = 1; k <= size.k; ++k)
            for (qint64 j = 1; j <= size.j; ++j)
                for (qint64 i = 1; i <= size.i; ++i)
                    visit(IVector3D(i, j, k));
    };
    CFileBytes coordinates;
    for (int c = 0; c < 3; ++c)
        eachNode([&](const IVector3D& node) { coordinates.f64(double(node[c] - 1)); });
    eachNode([&](const IVector3D&) { coordinates.i32(1); });
    if (!header().record(coordinates).write(folder + "/flow.xyzb"))
        return false;
    CFileBytes leading;
    for (int r = 0; r < 4; ++r)
        leading.f64(0.0);
    for (const int time : times.isEmpty() ? QVector<int>{-1} : times)
    {
        CFileBytes solution;
        for (int v = 0; v < 5; ++v)
            eachNode([&](const IVector3D& node) { solution.f64(value(v, node, time)); });
        const QString name = time == -1 ? QString("flow.q") : QString("flow-%1.q").arg(time);
        if (!header().record(leading).record(solution).write(folder + "/" + name))
            return false;
    }
    return true;
}
