#pragma once

#include <QVector>

#include <initializer_list>

// Polygons of point indices kept one after another: polygon q has the corners
// from start(q) to start(q + 1) of one list, 4 bytes each, with 4 bytes of
// bookkeeping per polygon (a list of lists costs a block per polygon).
class CPolygonList
{
public:
    int size() const { return m_Starts.isEmpty() ? 0 : m_Starts.size() - 1; }
    bool isEmpty() const { return size() == 0; }
    // The corners of polygon q.
    int cornerCount(int q) const { return int(m_Starts.at(q + 1) - m_Starts.at(q)); }
    const quint32* begin(int q) const { return m_Corners.constData() + m_Starts.at(q); }
    const quint32* end(int q) const { return m_Corners.constData() + m_Starts.at(q + 1); }
    quint32 corner(int q, int c) const { return m_Corners.at(int(m_Starts.at(q)) + c); }
    // Every corner of every polygon, in order.
    const QVector<quint32>& corners() const { return m_Corners; }

    // Appends a polygon of these corners.
    void append(const quint32* corners, int count);
    void append(std::initializer_list<quint32> corners) { append(corners.begin(), int(corners.size())); }
    // Room for that many more polygons and corners.
    void reserve(int polygons, int corners);
    void clear();
    // Gives the lists back to the system once they are made (their room past what they hold).
    void squeeze();

    bool operator==(const CPolygonList& o) const { return m_Starts == o.m_Starts && m_Corners == o.m_Corners; }

private:
    // size() + 1 entries once there is a polygon (the first 0), else none.
    QVector<quint32> m_Starts;
    QVector<quint32> m_Corners;
};
