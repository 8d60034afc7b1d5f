#pragma once

// Small STAR-CD grids (vertex and boundary files) written for the tests.

#include <QByteArray>
#include <QString>

// One vertex record: the number and x, y, z in their columns, padded to length - 1 bytes and
// ended by a line feed.
QByteArray starCDRecord(qint64 number, double x, double y, double z, int length = 64);
// Writes "<base>.vrt" with the four corners of a unit square at z = 0 moved by the offset along
// x, and "<base>.bnd" with the square as one face of the region; false when writing fails.
bool writeStarCDSquare(const QString& base, const QString& region, double offset = 0.0);
// Writes "<base>.vrt" with the eight corners of the cube [x0, x0 + 2] x [-1, 1] x [0, 2] (vertices
// 1-4 at z = 0 counter-clockwise from (x0, -1), 5-8 above them), "<base>.cel" with the cube as
// one cell and "<base>.bnd" with its bottom as one face of the region; false when writing fails.
bool writeStarCDCube(const QString& base, const QString& region, double x0);
