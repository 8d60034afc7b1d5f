#pragma once

#include "core/DVector3D.h"

#include <QPair>
#include <QVector>

class CDataPack;

// Integration direction of streamlines.
enum Intdir_e : int
{
    IntdirBoth = 0,
    IntdirForward = 1,
    IntdirBackward = 2
};

// A point of a streamline: its position and the zone item id and cell index holding it.
using StreamlinePoint_t = QPair<DVector3D, QPair<long long, long long>>;
using Streamline_t = QVector<StreamlinePoint_t>;
using StreamlineList_t = QVector<Streamline_t>;

// The velocity field a streamline is traced through.
class IStreamlineField
{
public:
    virtual ~IStreamlineField() = default;
    // The zone item id whose cell contains the point (-1: none) and the cell's index in
    // *cell (-1: none); the hint zone's cell given in *cell is tried first.
    virtual qint64 hitTest(const DVector3D& point, qint64 hintZone, qint64* cell) = 0;
    // The velocity at a point of a cell; no number in a component where it cannot be had.
    virtual DVector3D velocity(qint64 zone, qint64 cell, const DVector3D& point) = 0;
    // The cell's coordinate differences from its first node along i, j and k, as the
    // columns of j (row r holds axis r); false when the cell's coordinates are not there.
    virtual bool cellJacobian(qint64 zone, qint64 cell, double j[3][3]) = 0;
};

// Seeds and polylines of a streamline object. The seeds live in a data pack
// ("Seed.%1" points under ids in order of adding); the polylines of the last
// integration are kept with its direction and seed count, so that removing a
// seed removes exactly its own polylines.
class CStreamlineTracer
{
public:
    // Seeds are kept in the pack, which outlives the tracer.
    explicit CStreamlineTracer(CDataPack* pack);

    // Adds a seed after the last one; gives its id (last id + 1, 1 for the first).
    qint64 addSeed(const DVector3D& point);
    // Removes the seed and its polylines; false when there is no such seed.
    bool removeSeedAtId(qint64 id);
    // Removes every seed and every polyline.
    void clearSeedList();
    QVector<qint64> getSeedIdList() const;
    QVector<DVector3D> getSeedList() const;

    // Traces every seed (forward ones first for both directions) and keeps the result.
    const StreamlineList_t& integrateSeedList(IStreamlineField& field, Intdir_e direction);
    // Traces one seed: explicit Euler steps of a fifth of a cell along the fastest index
    // direction, at most 20000 points, ending where the field has no cell or no flow (none, or no
    // velocity known).
    static Streamline_t integrateSeed(IStreamlineField& field, const DVector3D& seed, bool forward);

    const StreamlineList_t& getLineList() const { return m_LineList; }
    // Drops the polylines (the seeds stay).
    void clearLineList();

    // The largest number of points of one polyline.
    static constexpr int MaximumPointCount = 20000;

private:
    // Removes the seed's pack and point.
    void removeSeedData(qint64 id);

    CDataPack* m_pPack;
    StreamlineList_t m_LineList;
    Intdir_e m_eLineDirection = IntdirBoth;
    qint64 m_nLineSeedCount = 0;
};
