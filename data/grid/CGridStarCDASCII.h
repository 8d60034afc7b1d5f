#pragma once

#include "data/grid/CUnstructuredStorageGrid.h"

// An unstructured grid read from a STAR-CD ASCII vertex file and its
// boundary file.
class CGridStarCDASCII : public CUnstructuredStorageGrid
{
public:
    CGridStarCDASCII() = default;
};
