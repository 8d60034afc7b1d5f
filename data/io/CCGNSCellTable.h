#pragma once

#include "data/grid/SCellRecord.h"

#include <QtGlobal>

#include <memory>
#include <vector>

class CUnstructuredGrid;

// Where the CGNS reader puts the cells it reads: straight into an
// unstructured grid's cell table and connectivity buffers, or into a table of
// its own (for grids of another kind). Records point into the connectivity
// buffers: node numbers as stored in the file plus the record's index offset
// give grid point numbers.
class CCGNSCellTable
{
public:
    // A table of its own.
    CCGNSCellTable() = default;
    // A table that fills the grid's cells.
    explicit CCGNSCellTable(CUnstructuredGrid* grid) : m_pGrid(grid) {}

    // Makes room for exactly count empty cells, dropping earlier cells and buffers; false when
    // memory runs out.
    bool reset(qint64 count);
    // Number of cells.
    qint64 size() const { return m_nCount; }
    // The cell at an index below size().
    SCellRecord& cell(qint64 index) { return m_pCells[index]; }
    const SCellRecord& cell(qint64 index) const { return m_pCells[index]; }
    // A new connectivity buffer of words entries, kept as long as the cells; null when memory runs out.
    qint64* newBuffer(qint64 words);

private:
    CUnstructuredGrid* m_pGrid = nullptr;
    SCellRecord* m_pCells = nullptr;
    qint64 m_nCount = 0;
    std::vector<SCellRecord> m_OwnCells;
    std::vector<std::unique_ptr<qint64[]>> m_OwnBuffers;
};
