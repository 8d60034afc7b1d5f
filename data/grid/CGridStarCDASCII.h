#pragma once

#include "data/grid/CUnstructuredStorageGrid.h"

// An unstructured grid read from a STAR-CD ASCII vertex file and its
// boundary file.
class CGridStarCDASCII : public CUnstructuredStorageGrid
{
public:
    CGridStarCDASCII() = default;

    // False: the reader takes the vertices and boundary faces only.
    bool readsCells() const override { return false; }
};
