#pragma once

#include "data/grid/CGridStorage.h"
#include "data/grid/CUnstructuredGrid.h"

// An unstructured grid that holds its points in double precision, read
// lazily by the unstructured grid reader, with its boundary lists.
class CUnstructuredStorageGrid : public CGridStorage<CUnstructuredGrid, double>
{
public:
    // The boundary names; load reads an unloaded grid first.
    QStringList& getBCNameList(bool load) override;
    // The boundary polygons; load reads an unloaded grid first.
    BCPolygonList& getBCPolygonList(bool load) override;

protected:
    int readFile() override;
    // The product over the directions of (dimension - IJK offset + 1).
    qint64 requiredPointCount() const override;
};
