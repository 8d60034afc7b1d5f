/*
 * Maintains polygons as one run of corners plus a list of offsets that must grow and be cleared
 * together.
 */
#include "core/CPolygonList.h"

#include <algorithm>

void CPolygonList::append(const quint32* corners, int count)
{
    if (m_Starts.isEmpty())
        m_Starts.append(0);
    const int at = m_Corners.size();
    m_Corners.resize(at + count);
    std::copy(corners, corners + count, m_Corners.begin() + at);
    // This end is also the next polygon's start: 3 then 4 corners give 0, 3, 7.
    m_Starts.append(quint32(m_Corners.size()));
}

void CPolygonList::reserve(int polygons, int corners)
{
    m_Starts.reserve(size() + polygons + 1);
    m_Corners.reserve(m_Corners.size() + corners);
}

void CPolygonList::clear()
{
    m_Starts.clear();
    m_Corners.clear();
}

void CPolygonList::squeeze()
{
    m_Starts.squeeze();
    m_Corners.squeeze();
}
