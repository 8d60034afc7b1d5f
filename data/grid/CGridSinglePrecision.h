#pragma once

#include "data/grid/CGrid.h"
#include "data/grid/CGridStorage.h"

// A structured grid block whose coordinates are held in single precision,
// read lazily from its grid file.
class CGridSinglePrecision : public CGridStorage<CGrid, float>
{
public:
    CGridSinglePrecision() = default;

protected:
    int readFile() override;
};
