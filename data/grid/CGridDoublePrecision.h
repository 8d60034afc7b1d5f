#pragma once

#include "data/grid/CGrid.h"
#include "data/grid/CGridStorage.h"

// A structured grid block whose coordinates are held in double precision,
// read lazily from its grid file.
class CGridDoublePrecision : public CGridStorage<CGrid, double>
{
public:
    CGridDoublePrecision() = default;

protected:
    int readFile() override;
};
