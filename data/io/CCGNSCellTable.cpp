#include "data/io/CCGNSCellTable.h"

#include <new>

bool CCGNSCellTable::reset(qint64 count)
{
    m_Buffers.clear();
    m_Cells.clear();
    try {
        m_Cells.assign(size_t(qMax<qint64>(count, 0)), SCGNSCell());
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

qint64* CCGNSCellTable::newBuffer(qint64 words)
{
    std::unique_ptr<qint64[]> buffer(new (std::nothrow) qint64[size_t(qMax<qint64>(words, 1))]);
    if (!buffer)
        return nullptr;
    m_Buffers.push_back(std::move(buffer));
    return m_Buffers.back().get();
}
