#pragma once

#include "core/Axis.h"
#include "data/task/TaskStatus.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

class CCGNSCellTable;
class IGrid;

// Boundary conditions collected over all files of a grid: the polygons of
// each name, as lists of grid point numbers.
using CGNSBoundaryTable = QHash<QString, QVector<QVector<qint64>>>;

// Reads unstructured grids, boundary-condition names and vertex scalars from
// CGNS files through the CGNS library. Several files, and the zones of every
// base of a file, make one grid: the vertices of each zone follow those of the
// zones and files before it, and its node numbers count within the zone.
// Zones come in two layouts, told apart per zone: typed elements (one element
// type per section, boundary conditions as face-centred element ranges) and
// mixed elements (boundary sections first, then one section of mixed cells).
// Every library call runs under the CGNS lock; node numbers, element counts
// and type words from the files are checked before they are used.
class CCGNSReader
{
public:
    // The CGNS files a grid file stands for: the parts a layout root file lists (relative names
    // resolved against its folder, entries that are not regular files skipped), or the file itself
    // when the library accepts it; empty otherwise.
    static QStringList fileList(const QString& fileName);

    // Whether a coordinate array of a zone of one of the grid file's CGNS files is stored in single
    // precision, which is not read.
    static bool hasSinglePrecisionCoordinates(const QString& fileName);
    // Why a zone of the grid file's CGNS files cannot be read ("zone 'B' is structured; ..."), naming
    // the zone (and its file, for a layout); empty when no such reason is known.
    static QString unreadableZone(const QString& fileName);
    // Why the grid file's CGNS files give no volume cells at all, for the user: no base of 3-D cells
    // ("it holds no volume base (of cells of dimension 3), only base 'Surface', whose cells have
    // dimension 2"), or zones without cells ("zone 'Zone' holds 27 vertices but no volume cells"), naming the
    // part of a layout; empty when a zone holds cells.
    static QString missingVolume(const QString& fileName);

    // Why the CGNS library does not open a file, for the user, as what the file is: "damaged or cut
    // short", or "damaged (the CGNS library reports "...")" when the library names what it found
    // wrong past the file's opening; empty when it opens.
    static QString openFailure(const QString& name);
    // Why the vertex values of one step of a results folder cannot be read from its CGNS files, for
    // the user, as what a layout names ("the CGNS file <path>, which cannot be read: field 'P' of
    // zone 'Zone' holds 10 values for its 27 vertices"); empty when they can. The files must open,
    // hold the block's vertices between them (any number for vertices below 0) and, in every zone,
    // each named field it holds (coordinates aside) with one value per vertex. Reads no values.
    static QString stepValuesProblem(const QStringList& files, qint64 vertices, const QStringList& fields);

    // Reads the vertices, cells and boundary conditions of the files into the grid's coordinates,
    // the cell table and the boundary lists.
    TaskStatus_e load(IGrid* grid, CCGNSCellTable& cells, QStringList& names,
                      QVector<QVector<QVector<qint64>>>& polygons) const;

    // Adds the vertex and cell counts of every zone of every file to the counters.
    TaskStatus_e GetTotalNodesAmount(qint64& nodes, qint64& cells, const QStringList& files) const;
    // Allocates the grid's points, sets its dimension (nodes, 1, 1) and reads the coordinates of
    // all zones of all files; offsets receives the first point number of each zone, in reading order.
    TaskStatus_e ReadVertices(IGrid* grid, qint64 nodes, const QStringList& files, QVector<qint64>& offsets) const;
    // The number of coordinate arrays of zone (base, zone) of a file: TaskInvalid below 3.
    TaskStatus_e GetCoordinatesFromFile(const QString& file, int& count, int base, int zone) const;
    // Reads the chosen axes of every zone of all files into arrays of capacity points, each zone
    // after the ones before it; offsets receives each zone's first point number.
    TaskStatus_e ReadVerticesCoordinatesFrom(const QStringList& files, QVector<qint64>& offsets, double* x, double* y,
                                             double* z, qint64 capacity, const QVector<Axis_e>& axes) const;
    // Reads vertices first..last of the chosen axes of one open file to the arrays at offset.
    TaskStatus_e ReadVerticesCoordinates(int file, int count, int base, int zone, qint64 first, qint64 last,
                                         qint64 offset, double* x, double* y, double* z,
                                         const QVector<Axis_e>& axes) const;
    // Reads the boundary conditions and cells of one zone of an open file in the zone's layout; node
    // numbers count from 1 within the zone, offset is the zone's first point number.
    bool ReadBCAndCells(CGNSBoundaryTable& polygons, CCGNSCellTable& cells, int file, int base, int zone, qint64 offset,
                        qint64 vertices, qint64& cellIndex) const;
    // Whether the zone has the typed layout (no section of mixed elements).
    bool isTypedFormatReader(int file, int base, int zone) const;
    // Reader of the typed layout.
    bool ReadBCAndCellsTypedFormat(CGNSBoundaryTable& polygons, CCGNSCellTable& cells, int file, int base, int zone,
                                   qint64 offset, qint64 vertices, qint64& cellIndex) const;
    // Reader of the mixed layout.
    bool ReadBCAndCellsMixedFormat(CGNSBoundaryTable& polygons, CCGNSCellTable& cells, int file, int base,
                                   int zone, qint64 offset, qint64 vertices, qint64& cellIndex) const;

    // Opens a file for reading; false (and a log line) when that fails.
    bool OpenFile(int* file, const QString& name) const;
    // Base and zone that are read: both 1.
    int GetIndexBase() const { return 1; }
    int GetIndexZone() const { return 1; }
    // The number of coordinate arrays; false when unavailable or below 3.
    bool GetCoordinatesAmount(int file, int base, int zone, int* count) const;
    // The number of element sections; 0 when unavailable.
    int GetSectionsAmount(int file, int base, int zone) const;
    // The name of a section (at least 33 characters of room); false when it cannot be read.
    bool ReadSection(int file, int base, int zone, int section, char* name) const;

    // Adds the boundary-condition names (typed layout) or section names (mixed layout) of every
    // zone of the grid file's CGNS files to the set.
    TaskStatus_e ReadBCNames(const QString& fileName, QSet<QString>& names) const;
    // The field names of flow solution 1 of zone 1 of base 1 of the grid file's first CGNS file.
    QStringList ReadScalarNames(const QString& fileName) const;
    // Reads one vertex scalar over all files into a new array of count values (the coordinates for
    // "X", "Y", "Z"); with a grid, reads the grid's coordinates first. On failure the array is
    // released and values is null.
    bool ReadScalarValues(const QStringList& files, const QString& name, double** values, qint64& count,
                          IGrid* grid) const;
};
