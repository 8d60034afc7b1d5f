// Auto-cropping of CDravoSimulation: zones cut by size, or the cells of all
// zones spread over the boards of a parallel run.

#include "modules/dravo/model/CDravoSimulation.h"

#include "data/grid/GridGeometry.h"
#include "modules/dravo/model/CZone.h"


#include <list>

namespace
{
// A box of a zone's index space on its way to a board.
struct SCropPiece
{
    qint64 zoneId = -1;
    IVector3D minimum;
    IVector3D maximum;
    qint64 limit[3] = {1, 1, 1};  // least points both parts of a cut keep, per direction
    qint64 size = 0;              // cells
};

// Pieces waiting for a board, largest first.
using CropPool = std::list<SCropPiece>;

// Puts a piece before the first one of the pool that is not larger, so among equals the newer comes first.
void insertBySize(CropPool& pool, const SCropPiece& piece)
{
    auto at = pool.begin();
    while (at != pool.end() && at->size > piece.size)
        ++at;
    pool.insert(at, piece);
}

// Cells of a piece per direction, a flat direction counted as one.
qint64 cells(const SCropPiece& piece, int d)
{
    return qMax<qint64>(component(piece.maximum, d) - component(piece.minimum, d), 1);
}

// The direction in which a piece can give away the excess cells, or -1.
int cutDirection(const SCropPiece& piece, qint64 excess)
{
    qint64 points[3];
    bool allowed[3];
    for (int d = 0; d < 3; ++d)
    {
        points[d] = component(piece.maximum, d) - component(piece.minimum, d) + 1;
        const qint64 layers = excess / (cells(piece, (d + 1) % 3) * cells(piece, (d + 2) % 3));
        allowed[d] = qMin(points[d] - layers, layers) >= piece.limit[d];
    }
    int direction = -1;
    if (allowed[0] && points[0] > points[1])
        direction = 0;
    else if (allowed[1])
        direction = 1;
    else if (allowed[0])
        direction = 0;
    if (direction != -1 && points[2] >= points[direction] && allowed[2])
        direction = 2;
    if (direction == -1 && allowed[2])
        direction = 2;
    return direction;
}
}

void CDravoSimulation::applyAutoCropping() const
{
    clearAutoCropping();
    const qint64 method = getCropMethod();
    if (method == 2)
    {
        autoCropByBoard();
    }
    else if (method == 1)
    {
        const qint64 maximumPoints = getCropMaximumPoints();
        if (maximumPoints > 0)
            for (CItem* item : getItemList(ItemTypeZone))
                if (auto* zone = dynamic_cast<CZone*>(item))
                    zone->cropZone(maximumPoints);
    }
}

void CDravoSimulation::clearAutoCropping() const
{
    for (CItem* item : getItemList(ItemTypeZone))
        if (auto* zone = dynamic_cast<CZone*>(item))
            zone->clearCropList();
}

void CDravoSimulation::autoCropByBoard() const
{
    // A board count below one (a damaged file) is one board: it divides the cells.
    const qint64 boardCount = qMax<qint64>(getBoardCount(), 1);
    QVector<CZone*> zones;
    for (CItem* item : getItemList(ItemTypeZone))
        if (auto* zone = dynamic_cast<CZone*>(item))
            zones.append(zone);
    if (boardCount == 1 || zones.isEmpty())
        return;
    const qint64 target = getCellCount() / boardCount;

    CropPool pool;
    for (const CZone* zone : zones)
    {
        SCropPiece piece;
        piece.zoneId = zone->getId();
        piece.minimum = IVector3D(1, 1, 1);
        piece.maximum = zone->getGridDimension();
        piece.size = zone->getCellCount();
        // A limit below one would allow cuts of no layers.
        for (int d = 0; d < 3; ++d)
            piece.limit[d] = zone->getEnableCropDirection(d) ? qMax<qint64>(zone->getCropLimit(d), 1)
                                                             : component(piece.maximum, d);
        insertBySize(pool, piece);
    }

    // With no target no board takes anything: every zone keeps empty lists.
    if (target < 1)
        return;

    // Pieces with their boards; each board's pieces from the last taken to the first.
    QVector<QPair<SCropPiece, qint64>> assigned;
    qint64 carry = 0;
    // Once the pool is empty the remaining boards take nothing.
    for (qint64 b = 0; b < boardCount && !pool.empty(); ++b)
    {
        QVector<SCropPiece> board;
        qint64 sum = 0;
        while (sum < target && !pool.empty())
        {
            board.append(pool.front());
            sum += pool.front().size;
            pool.pop_front();
        }
        if (sum >= target)
        {
            const qint64 excess = sum + carry - target;
            for (SCropPiece& piece : board)
            {
                const int d = cutDirection(piece, excess);
                if (d == -1)
                    continue;
                const qint64 section = cells(piece, (d + 1) % 3) * cells(piece, (d + 2) % 3);
                const qint64 layers = excess / section;
                const qint64 boundary = component(piece.minimum, d) + layers;
                SCropPiece rest = piece;
                component(rest.maximum, d) = boundary;
                rest.size = layers * section;
                component(piece.minimum, d) = boundary;
                insertBySize(pool, rest);
                break;
            }
        }
        qint64 actual = 0;
        for (const SCropPiece& piece : board)
            actual += cells(piece, 0) * cells(piece, 1) * cells(piece, 2);
        carry += actual - target;
        for (int p = board.size() - 1; p >= 0; --p)
            assigned.append(qMakePair(board.at(p), b));
    }
    // Pieces no board took would leave their zones uncovered: the last board takes them, in pool order.
    for (const SCropPiece& piece : pool)
        assigned.append(qMakePair(piece, boardCount - 1));

    for (CZone* zone : zones)
    {
        QVector<IVector3D> minimum;
        QVector<IVector3D> maximum;
        QVector<qint64> board;
        for (const QPair<SCropPiece, qint64>& entry : assigned)
        {
            if (entry.first.zoneId != zone->getId())
                continue;
            minimum.append(entry.first.minimum);
            maximum.append(entry.first.maximum);
            board.append(entry.second);
        }
        zone->setCropList(minimum, maximum, board);
    }
}
