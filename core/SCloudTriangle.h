#pragma once

#include <QtGlobal>

// Three points of a cloud by their place in it, in the order the triangle runs.
struct SCloudTriangle
{
    quint32 i = 0;
    quint32 j = 0;
    quint32 k = 0;

    SCloudTriangle() = default;
    SCloudTriangle(quint32 a, quint32 b, quint32 c) : i(a), j(b), k(c) {}
    bool operator==(const SCloudTriangle& o) const { return i == o.i && j == o.j && k == o.k; }
};
