/*
 * Builds small meshes in memory with known points and element numbers, and writes them to CGNS
 * files for tests. The mesh functions return SCGNSZone values, which a test may change before it
 * passes them to a write function; these all go through writeBase, which opens the file, adds one
 * base and calls writeZone for each zone. Node and element numbers start at 1, and one element
 * numbering runs through all sections of a zone, so boundaries name their faces by these numbers.
 * Functions that add to a file need it to exist already.
 */
#include "common/CGNSFixtures.h"

#include <QFile>

#include <cgnslib.h>

// Gives points without cells or sections. Each axis grows at its own rate, so swapped axes show
// up: with n = 3 and offset 10 the last point is (12, 4, 6).
SCGNSZone cgnsVertices(int n, double offset)
{
    SCGNSZone zone;
    for (int v = 0; v < n; ++v) {
        zone.x.append(offset + v);
        zone.y.append(2.0 * v);
        zone.z.append(3.0 * v);
    }
    return zone;
}

SCGNSZone cgnsTetrahedron(const QString& quadBoundary, const QString& triangleBoundary)
{
    SCGNSZone zone;
    zone.x = {0, 1, 1, 0, 2, 0};
    zone.y = {0, 0, 1, 1, 0, 0};
    zone.z = {0, 0, 0, 0, 0, 1};
    // Only the volume cell counts here; the quad and triangles are boundary faces, though they
    // take element numbers 2 to 4.
    zone.cells = 1;
    zone.sections = {{"cells", CGNS_ENUMV(TETRA_4), 1, 1, {1, 2, 4, 6}},
                     {"quad", CGNS_ENUMV(QUAD_4), 2, 2, {1, 2, 3, 4}},
                     {"tris", CGNS_ENUMV(TRI_3), 3, 4, {1, 2, 5, 2, 3, 5}}};
    // The ranges are element numbers of the sections above: the quad is element 2, the triangles 3
    // and 4.
    zone.boundaries = {{quadBoundary, 2, 2}, {triangleBoundary, 3, 4}};
    return zone;
}

// The first zone is a cube of side 2 cut into eight hexahedra, the second a unit cube at x = 2 to
// 3 cut into six tetrahedra. They touch at x = 2, where each zone stores its own copy of the
// shared points. Both have a boundary called "wall" at z = 0, made of quads in one and triangles
// in the other.
QVector<SCGNSZone> cgnsHexaAndTetraZones()
{
    SCGNSZone hexa;
    hexa.name = "Hexa";
    for (int k = 0; k < 3; ++k)
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) {
                hexa.x.append(i);
                hexa.y.append(j);
                hexa.z.append(k);
            }
    // Matches the order in which the points were appended, i fastest: node(2, 1, 0) is 1 + 2 + 3 =
    // 6 and the last, node(2, 2, 2), is 27.
    const auto node = [](int i, int j, int k) { return 1 + i + 3 * j + 9 * k; };
    SCGNSSection cells{"hexa", CGNS_ENUMV(HEXA_8), 1, 8, {}};
    SCGNSSection bottom{"bottom", CGNS_ENUMV(QUAD_4), 9, 12, {}};
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i) {
                // CGNS order for a hexahedron: around the lower face, then the upper face in the
                // same turn. The first cell is 1, 2, 5, 4, 10, 11, 14, 13.
                cells.connectivity +=
                    {node(i, j, k),     node(i + 1, j, k),     node(i + 1, j + 1, k),     node(i, j + 1, k),
                     node(i, j, k + 1), node(i + 1, j, k + 1), node(i + 1, j + 1, k + 1), node(i, j + 1, k + 1)};
                // The turn is opposite to that of the cell's lower face, so the normal points
                // down, out of the mesh. The first quad is 1, 4, 5, 2.
                if (k == 0)
                    bottom.connectivity += {node(i, j, 0), node(i, j + 1, 0), node(i + 1, j + 1, 0), node(i + 1, j, 0)};
            }
    hexa.cells = 8;
    hexa.sections = {cells, bottom};
    hexa.boundaries = {{"wall", 9, 12}};

    SCGNSZone tetra;
    tetra.name = "Tetra";
    tetra.x = {2, 3, 3, 2, 2, 3, 3, 2};
    tetra.y = {0, 0, 1, 1, 0, 0, 1, 1};
    tetra.z = {0, 0, 0, 0, 1, 1, 1, 1};
    tetra.cells = 6;
    // All six tetrahedra share the diagonal from node 1 to node 7, and together they fill the cube
    // without gaps or overlap.
    tetra.sections = {
        {"tetra", CGNS_ENUMV(TETRA_4), 1, 6, {1, 2, 3, 7, 1, 3, 4, 7, 1, 4, 8, 7, 1, 8, 5, 7, 1, 5, 6, 7, 1, 6, 2, 7}},
        {"side", CGNS_ENUMV(TRI_3), 7, 8, {2, 3, 7, 2, 7, 6}},
        {"bottom", CGNS_ENUMV(TRI_3), 9, 10, {1, 3, 2, 1, 4, 3}}};
    tetra.boundaries = {{"outlet", 7, 8}, {"wall", 9, 10}};
    return {hexa, tetra};
}

namespace
{
// Writes one zone under the name into the base of an open file.
bool writeZone(int fn, int base, const QString& name, const SCGNSZone& zone)
{
    int z = 0;
    // For an unstructured zone these are the vertex count, the cell count and the number of sorted
    // boundary vertices, where 0 means unsorted.
    cgsize_t size[3] = {cgsize_t(zone.x.size()), cgsize_t(zone.cells), 0};
    // From here on, ok guards each write, so after the first failure no further one is tried.
    bool ok = cg_zone_write(fn, base, name.toUtf8().constData(), size, CGNS_ENUMV(Unstructured), &z) == CG_OK;
    const QVector<double>* axes[3] = {&zone.x, &zone.y, &zone.z};
    const char* names[3] = {"CoordinateX", "CoordinateY", "CoordinateZ"};
    for (int a = 0; a < 3 && ok; ++a) {
        int c = 0;
        if (zone.singlePrecision) {
            QVector<float> values;
            for (double v : *axes[a])
                values.append(float(v));
            ok = cg_coord_write(fn, base, z, CGNS_ENUMV(RealSingle), names[a], values.constData(), &c) == CG_OK;
        } else {
            ok = cg_coord_write(fn, base, z, CGNS_ENUMV(RealDouble), names[a], axes[a]->constData(), &c) == CG_OK;
        }
    }
    for (const SCGNSSection& section : zone.sections) {
        int s = 0;
        QVector<cgsize_t> elements;
        for (int v : section.connectivity)
            elements.append(v);
        if (section.type == CGNS_ENUMV(MIXED)) {
            // Mixed sections are written with the start offset of each element.
            QVector<cgsize_t> offsets = {0};
            // Each element is its type followed by its nodes, so the next one starts 1 + npe
            // entries later. A tetrahedron followed by a quad gives the offsets 0, 5, 10.
            for (int position = 0; position < elements.size();) {
                int npe = 0;
                cg_npe(CGNS_ENUMT(ElementType_t)(elements[position]), &npe);
                // Counting at least one node keeps the walk moving when the type has no fixed node
                // count.
                position += 1 + qMax(npe, 1);
                // An element cut short at the end of the list must not put its offset past the
                // data.
                offsets.append(qMin(position, int(elements.size())));
            }
            ok = ok && cg_poly_section_write(fn, base, z, section.name.toUtf8().constData(), CGNS_ENUMV(MIXED),
                                             section.first, section.last, 0, elements.constData(),
                                             offsets.constData(), &s) == CG_OK;
        } else {
            ok = ok && cg_section_write(fn, base, z, section.name.toUtf8().constData(),
                                        CGNS_ENUMT(ElementType_t)(section.type), section.first, section.last, 0,
                                        elements.constData(), &s) == CG_OK;
        }
    }
    for (const SCGNSBoundary& boundary : zone.boundaries) {
        int bc = 0;
        // The same faces can be stored in two forms: elements 7 to 10 become the list 7, 8, 9, 10
        // or the range 7, 10.
        if (boundary.pointList) {
            QVector<cgsize_t> points;
            for (int e = boundary.first; e <= boundary.last; ++e)
                points.append(e);
            ok = ok && cg_boco_write(fn, base, z, boundary.name.toUtf8().constData(), CGNS_ENUMV(BCWall),
                                     CGNS_ENUMV(PointList), points.size(), points.constData(), &bc) == CG_OK;
        } else {
            const cgsize_t range[2] = {boundary.first, boundary.last};
            ok = ok && cg_boco_write(fn, base, z, boundary.name.toUtf8().constData(), CGNS_ENUMV(BCWall),
                                     CGNS_ENUMV(PointRange), 2, range, &bc) == CG_OK;
        }
        // Without a location, CGNS takes the points of a boundary as vertices; this makes them
        // face element numbers.
        ok = ok && cg_boco_gridlocation_write(fn, base, z, bc, CGNS_ENUMV(FaceCenter)) == CG_OK;
    }
    if (!zone.fields.isEmpty()) {
        int solution = 0;
        ok = ok && cg_sol_write(fn, base, z, "FlowSolution", CGNS_ENUMV(Vertex), &solution) == CG_OK;
        for (const SCGNSField& field : zone.fields) {
            int f = 0;
            // cg_field_write takes no length and reads one value per vertex of the zone, so only a
            // field of exactly that size may go through it.
            if (field.values.size() == zone.x.size()) {
                ok = ok && cg_field_write(fn, base, z, solution, CGNS_ENUMV(RealDouble),
                                          field.name.toUtf8().constData(), field.values.constData(), &f) == CG_OK;
                continue;
            }
            // A damaged file: an array of the values' own length.
            const cgsize_t length = field.values.size();
            // cg_array_write adds to the node that cg_goto made current, so the two must stay
            // together and in this order.
            ok = ok && cg_goto(fn, base, "Zone_t", z, "FlowSolution_t", solution, "end") == CG_OK &&
                 cg_array_write(field.name.toUtf8().constData(), CGNS_ENUMV(RealDouble), 1, &length,
                                field.values.constData()) == CG_OK;
        }
    }
    return ok;
}
} // namespace

bool writeCGNS(const QString& path, const SCGNSZone& zone)
{
    return writeCGNS(path, QVector<SCGNSZone>{zone});
}

namespace
{
// Writes a base of the name and cell dimension with the zones into a file opened in the mode.
bool writeBase(const QString& path, int mode, const QString& baseName, int cellDimension,
               const QVector<SCGNSZone>& zones)
{
    int fn = 0;
    int base = 0;
    if (cg_open(QFile::encodeName(path).constData(), mode, &fn) != CG_OK)
        return false;
    bool ok = cg_base_write(fn, baseName.toUtf8().constData(), cellDimension, 3, &base) == CG_OK;
    for (int z = 0; z < zones.size() && ok; ++z) {
        // A zone's own name comes first. A single unnamed zone becomes "Zone"; among several, the
        // number is the position, so the second is "Zone2" even if the first has a name.
        const QString name = !zones.at(z).name.isEmpty() ? zones.at(z).name
                             : zones.size() == 1         ? QStringLiteral("Zone")
                                                         : QStringLiteral("Zone%1").arg(z + 1);
        ok = writeZone(fn, base, name, zones.at(z));
    }
    // cg_close stands first so that the file is closed even after a failed write.
    return cg_close(fn) == CG_OK && ok;
}
} // namespace

bool writeCGNS(const QString& path, const QVector<SCGNSZone>& zones)
{
    // Write mode starts a new file, replacing one already at the path.
    return writeBase(path, CG_MODE_WRITE, QStringLiteral("Base"), 3, zones);
}

bool writeCGNSBase(const QString& path, const QString& name, int cellDimension, const QVector<SCGNSZone>& zones)
{
    return writeBase(path, CG_MODE_WRITE, name, cellDimension, zones);
}

bool addCGNSBase(const QString& path, const QString& name, int cellDimension, const QVector<SCGNSZone>& zones)
{
    // Modify mode keeps the bases already in the file and fails if there is no file.
    return writeBase(path, CG_MODE_MODIFY, name, cellDimension, zones);
}

// Covers the square from 0 to 2 at z = 0 with the same nine points as the bottom of the hexahedra.
// Its cells are the triangles themselves, which suits a base of cell dimension 2.
SCGNSZone cgnsBottomTriangles()
{
    SCGNSZone bottom;
    bottom.name = "Bottom";
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            bottom.x.append(i);
            bottom.y.append(j);
            bottom.z.append(0);
        }
    SCGNSSection triangles{"triangles", CGNS_ENUMV(TRI_3), 1, 8, {}};
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 2; ++i) {
            const int n = 1 + i + 3 * j;
            // Cuts each square along the diagonal from n to n + 4: the first gives 1, 2, 5 and 1,
            // 5, 4.
            triangles.connectivity += {n, n + 1, n + 4, n, n + 4, n + 3};
        }
    bottom.cells = 8;
    bottom.sections = {triangles};
    return bottom;
}

bool addStructuredCGNSZone(const QString& path, const QString& name)
{
    int fn = 0;
    if (cg_open(QFile::encodeName(path).constData(), CG_MODE_MODIFY, &fn) != CG_OK)
        return false;
    // Vertices, cells and boundary vertices along each of the three directions: 2 x 2 x 2 points
    // make one cell.
    cgsize_t size[9] = {2, 2, 2, 1, 1, 1, 0, 0, 0};
    int zone = 0;
    // The zone goes into base 1, so the file must already hold a base.
    bool ok = cg_zone_write(fn, 1, name.toUtf8().constData(), size, CGNS_ENUMV(Structured), &zone) == CG_OK;
    const double axes[3][8] = {{0, 1, 0, 1, 0, 1, 0, 1}, {0, 0, 1, 1, 0, 0, 1, 1}, {0, 0, 0, 0, 1, 1, 1, 1}};
    const char* names[3] = {"CoordinateX", "CoordinateY", "CoordinateZ"};
    for (int a = 0; a < 3 && ok; ++a) {
        int c = 0;
        ok = cg_coord_write(fn, 1, zone, CGNS_ENUMV(RealDouble), names[a], axes[a], &c) == CG_OK;
    }
    return cg_close(fn) == CG_OK && ok;
}

// Writes a header line, the number of names and then one name per line. Names a and b give a count
// of 2 and two lines; an empty list gives 0 and none.
bool writeLayout(const QString& path, const QStringList& names)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write("FIELDVIEW LAYOUT 1\n");
    file.write(QByteArray::number(names.size()) + "\n");
    for (const QString& name : names)
        file.write(name.toUtf8() + "\n");
    return true;
}
