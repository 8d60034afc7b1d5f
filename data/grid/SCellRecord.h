#pragma once

#include <QtGlobal>

// One cell of an unstructured grid: its stored point indexes and element type.
struct SCellRecord
{
    // The cell's first point index inside the grid's connectivity buffer.
    qint64* pPoints = nullptr;
    // Number of points of the cell.
    qint32 nPointCount = 0;
    // CGNS ElementType_t of the cell.
    quint32 nElementType = 0;
    // Added to every stored index to give the grid point number.
    qint64 nIndexOffset = 0;
};
