/*
 * Sets up cell records and connectivity buffers either in a given grid or in the table's own
 * storage, with the same calls for both; reset comes before the buffers, since it drops earlier
 * ones.
 */
#include "data/io/CCGNSCellTable.h"

#include "data/grid/CUnstructuredGrid.h"

#include <new>

bool CCGNSCellTable::reset(qint64 count)
{
    // Cleared first, so a failed reset leaves size 0.
    m_pCells = nullptr;
    m_nCount = 0;
    if (m_pGrid) {
        m_pGrid->clearCells();
        if (count <= 0)
            return true;
        m_pCells = m_pGrid->allocateCellTable(count);
    } else {
        m_OwnBuffers.clear();
        m_OwnCells.clear();
        try {
            m_OwnCells.assign(size_t(qMax<qint64>(count, 0)), SCellRecord());
        } catch (const std::bad_alloc&) {
            return false;
        }
        m_pCells = m_OwnCells.data();
    }
    if (!m_pCells && count > 0)
        return false;
    m_nCount = qMax<qint64>(count, 0);
    return true;
}

qint64* CCGNSCellTable::newBuffer(qint64 words)
{
    if (m_pGrid)
        return m_pGrid->allocateConnectivity(qMax<qint64>(words, 1));
    // At least one word is requested, so null means only a failed allocation.
    std::unique_ptr<qint64[]> buffer(new (std::nothrow) qint64[size_t(qMax<qint64>(words, 1))]);
    if (!buffer)
        return nullptr;
    m_OwnBuffers.push_back(std::move(buffer));
    return m_OwnBuffers.back().get();
}
