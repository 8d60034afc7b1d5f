// A force report of an analysed run, binary or text (the first byte
// chooses): every polygon kept has at least one and at most 256 vertices
// and its triangles, and a report loads in time linear in its size.

#include "FuzzSupport.h"

#include "modules/dravo/model/CDravoSimulation.h"

TAVLO_FUZZ_TARGET(force_report)
{
    Fuzz::setUp();
    if (size < 1)
        return 0;
    const bool text = data[0] % 2 == 1;
    const QString path = Fuzz::writeFile(text ? "z.force.fmt" : "z.force", Fuzz::bytes(data + 1, size - 1));
    SPolygonPack pack;
    if (!(text ? CDravoSimulation::readForceReportText(path, pack) : CDravoSimulation::readForceReport(path, pack)))
        Fuzz::fail("a written report that cannot be read");
    if (pack.triangles.size() != pack.polygons.size() || pack.names.size() != pack.polygons.size())
        Fuzz::fail("polygons, triangles and names out of step");
    for (const QVector<DVector3D>& polygon : pack.polygons)
        if (polygon.isEmpty() || polygon.size() > 256)
            Fuzz::fail("a kept polygon of no or too many vertices");
    return 0;
}
