#pragma once

#include "core/CTransform.h"
#include "core/IVector3D.h"

#include <QByteArray>
#include <QString>

class CItem;
class IGrid;

// What the items that stand for one structured block of a grid file (Dravo
// zones, PLOT3D blocks) share about their grid: the identification bytes by
// which saved selections and data filters find them again, the counts of a
// block without a registered grid, and the grid path stored with the item.
namespace StructuredBlockGrid
{
// The dimension, then a 32-bit count and, for each identify point of the grid, its squared
// distance from the first one reduced to its remainder modulo 1e-9.
QByteArray entityIdentification(const IGrid& grid, const IVector3D& dimension);
// The entity identification as a byte array, then the grid's identify points, each
// coordinate rounded down to a multiple of 1e-9.
QByteArray completeIdentification(const QByteArray& entity, const IGrid& grid);
// Points and cells of a block of the dimension (a direction of one point counts one cell
// layer); 0 for an empty block.
qint64 pointCount(const IVector3D& dimension);
qint64 cellCount(const IVector3D& dimension);

// The same for an item: taken from its registered whole grid (time -1), else from a block
// of its grid dimension (before the grid is registered, or when its file is missing).
qint64 pointCount(const CItem& item);
qint64 cellCount(const CItem& item);
// The item's identifications from its registered grid, kept in the caches once made;
// without a grid the caches are given back as they are.
QByteArray entityIdentification(const CItem& item, QByteArray& entityCache);
QByteArray completeIdentification(const CItem& item, QByteArray& entityCache, QByteArray& completeCache);
// The absolute file name relative to the simulation file's folder; the last pair asked is kept
// (a load or a save asks it of each item alike).
QString relativeGridPath(const QString& simulationFile, const QString& absolute);
// The grid path written with the item: the absolute grid file name while the simulation has
// no file; else that name relative to the simulation file's folder, or the stored relative
// name when there is no absolute one.
QString storedGridPath(const CItem& item);
// Takes the grid path read with the item's bytes as its relative grid file name, unless the item
// already writes that path without one (as an unsaved case's items do): bytes read back, as an
// undo reads them, then write as they were written.
void readStoredGridPath(CItem& item, const QString& path, const QString& storedNow);
// Makes the item stand for block blockIndex (from 0) of the grid file: its absolute grid file
// name, "Grid.FileIndex", dimension and description "(i x j x k)"; the grid is registered at no
// time when a file name is given.
void describeBlock(CItem& item, const QString& path, qint64 blockIndex, const IVector3D& dimension);
// The block's new placement: the transform after the current placement when composing, else the transform.
CTransform placement(const CTransform& transform, const DMatrix4x4& current, bool compose);
}
