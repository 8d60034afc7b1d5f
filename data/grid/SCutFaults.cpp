/*
 * Gathers the faults of plane cuts and merges those of partial cuts. Turn kinds are first only
 * recorded per polygon, since which way is the folded one depends on the totals; settleCutTurns
 * therefore belongs after the last append and turns the records into faults.
 */
#include "data/grid/SCutFaults.h"

#include "data/grid/SPlaneCut.h"

void SCutFaults::addFolded(const IVector3D& cell, qint64 count)
{
    if (folded == 0)
        firstFolded = cell;
    folded += count;
}

void SCutFaults::addCrossing(const IVector3D& cell, qint64 count)
{
    if (crossing == 0)
        firstCrossing = cell;
    crossing += count;
}

void SCutFaults::append(const SCutFaults& other)
{
    if (other.folded > 0)
        addFolded(other.firstFolded, other.folded);
    if (other.crossing > 0)
        addCrossing(other.firstCrossing, other.crossing);
    corners += other.corners;
    firstNodes += other.firstNodes;
    secondNodes += other.secondNodes;
}

// Entries match the cut's polygons by position, so turns must be appended in the same order as the
// polygons.
void SCutTurns::append(const SCutTurns& other)
{
    polygons.insert(polygons.end(), other.polygons.begin(), other.polygons.end());
    along += other.along;
    turned += other.turned;
}

void settleCutTurns(SPlaneCut& cut, const std::function<IVector3D(int, unsigned)>& cellOf)
{
    SCutTurns& turns = cut.turns;
    // The rarer way counts as folded: with along 2 and turned 5 it is Along; a tie gives Turned.
    const SCutTurns::Kind_e folded = turns.along < turns.turned ? SCutTurns::Along : SCutTurns::Turned;
    const int n = int(std::min<size_t>(turns.polygons.size(), size_t(cut.polygons.size())));
    // A cell split into triangles of its own gives polygons one after another.
    IVector3D last;
    SCutTurns::Kind_e lastKind = SCutTurns::None;
    int lastPolygon = -2;
    for (int q = 0; q < n; ++q) {
        const unsigned char entry = turns.polygons[size_t(q)];
        const SCutTurns::Kind_e kind = SCutTurns::kindOf(entry);
        if (kind != folded && kind != SCutTurns::Crossing)
            continue;
        const IVector3D cell = cellOf(q, SCutTurns::belowOf(entry));
        // Neighbouring polygons of one cell and kind count as one fault, though each still adds
        // its corners below. Starting lastPolygon at -2 keeps polygon 0 from matching.
        if (!(kind == lastKind && cell == last && lastPolygon == q - 1)) {
            if (kind == SCutTurns::Crossing)
                cut.faults.addCrossing(cell);
            else
                cut.faults.addFolded(cell);
        }
        last = cell;
        lastKind = kind;
        lastPolygon = q;
        const QVector<qint64>& polygon = cut.polygons.at(q);
        // Fan from point 0: five points give three triangles, nine corners; fewer than three give
        // none.
        for (int m = 1; m + 1 < polygon.size(); ++m) {
            for (const qint64 p : {polygon.at(0), polygon.at(m), polygon.at(m + 1)}) {
                cut.faults.corners.append(cut.pointData()[p]);
                cut.faults.firstNodes.append(cut.firstData()[p]);
                cut.faults.secondNodes.append(cut.secondData()[p]);
            }
        }
    }
    turns.clear();
}
