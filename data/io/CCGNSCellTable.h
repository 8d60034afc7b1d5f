#pragma once

#include <QVector>

#include <memory>
#include <vector>

// One cell as read from a CGNS file: its node numbers as stored in the file
// (counted from 1 within the cell's file), its node count, its CGNS element
// type, and the offset that turns a node number into a grid point number.
struct SCGNSCell
{
    const qint64* nodes = nullptr;
    qint32 count = 0;
    quint32 type = 0;
    qint64 offset = 0;
};

// The cells of an unstructured grid while they are read, with the
// connectivity buffers the cells point into. Handed to the grid whole once
// every file was read.
class CCGNSCellTable
{
public:
    // Makes room for exactly count empty cells, forgetting earlier ones; false when memory runs out.
    bool reset(qint64 count);
    // Number of cells the table holds.
    qint64 size() const { return qint64(m_Cells.size()); }
    // The cell at an index below size().
    SCGNSCell& cell(qint64 index) { return m_Cells[size_t(index)]; }
    const SCGNSCell& cell(qint64 index) const { return m_Cells[size_t(index)]; }
    // A new connectivity buffer of words entries, owned by the table; null when memory runs out.
    qint64* newBuffer(qint64 words);
    // The cells, in cell-number order.
    const std::vector<SCGNSCell>& cells() const { return m_Cells; }
    // Gives up the buffers to a new owner; the cells keep pointing into them.
    std::vector<std::unique_ptr<qint64[]>> takeBuffers() { return std::move(m_Buffers); }

private:
    std::vector<SCGNSCell> m_Cells;
    std::vector<std::unique_ptr<qint64[]>> m_Buffers;
};
