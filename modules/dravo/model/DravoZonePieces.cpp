/*
 * Splits an item into the parts the input file names and maps a face patch onto them.
 * getZonePieceList is the common source: the name list and the patch list both walk its result, so
 * their order follows the crop order. For a patch, the face number is turned into an axis and a
 * plane, pieces that miss the plane are dropped, and clipToPiece cuts and renumbers the rest.
 * Nothing is kept between calls.
 */
#include "modules/dravo/model/DravoZonePieces.h"

#include "data/grid/GridGeometry.h"
#include "modules/dravo/model/CZone.h"

QVector<SZonePiece> getZonePieceList(const CItem& item)
{
    QVector<SZonePiece> pieces;
    // An item that is no CZone gives null here and falls through to the single whole piece, index
    // -1.
    const auto* zone = dynamic_cast<const CZone*>(&item);
    if (zone && zone->isCropped())
    {
        for (int p = 0; p < zone->getCropCount(); ++p)
            pieces.append({p, zone->getCropMinList().at(p), zone->getCropMaxList().at(p)});
        return pieces;
    }
    pieces.append({-1, IVector3D(1, 1, 1), item.getGridDimension()});
    return pieces;
}

QStringList getPieceNameList(const CItem& item)
{
    QStringList names;
    const auto* dravoItem = dynamic_cast<const CDravoItem*>(&item);
    for (const SZonePiece& piece : getZonePieceList(item))
        names << (dravoItem ? dravoItem->getNameInFile(piece.index) : item.getFullName());
    return names;
}

bool clipToPiece(const SZonePiece& piece, const IVector3D& minimum, const IVector3D& maximum, const bool clipped[3],
                 SPatchPiece* out)
{
    const IVector3D& low = piece.minimum;
    const IVector3D& high = piece.maximum;
    SPatchPiece patch;
    patch.piece = piece;
    patch.first = minimum;
    patch.last = maximum;
    for (int x = 0; x < 3; ++x)
    {
        if (!clipped[x])
            continue;
        // With patch 5..9 and a piece 5..5, the strict test would fail on 5 < 5, so a flat piece
        // skips it.
        const bool flat = component(low, x) == component(high, x);
        if (!flat && !(component(minimum, x) < component(high, x) && component(maximum, x) > component(low, x)))
            return false;
        component(patch.first, x) = qMax(component(patch.first, x), component(low, x));
        component(patch.last, x) = qMin(component(patch.last, x), component(high, x));
    }
    const IVector3D one(1, 1, 1);
    // Piece 11..21 and patch 5..15 clip to 11..15, which becomes 1..5 with size 11.
    patch.first = patch.first - low + one;
    patch.last = patch.last - low + one;
    patch.size = high - low + one;
    *out = patch;
    return true;
}

QVector<SPatchPiece> getPatchPieceList(const CItem& item, qint64 face, const IVector3D& minimum,
                                       const IVector3D& maximum)
{
    QVector<SPatchPiece> result;
    if (face < 0 || face > 5)
        return result;
    const int normal = int(face / 2);
    // Even faces lie at index 1, odd ones at the grid's end: face 3 gives axis 1 and that axis's
    // dimension.
    const qint64 plane = face % 2 ? component(item.getGridDimension(), normal) : 1;
    bool inPlane[3] = {true, true, true};
    // A patch has one index along the normal; clipped there, 1..1 against a piece 1..21 would fail
    // the strict overlap test.
    inPlane[normal] = false;
    for (const SZonePiece& piece : getZonePieceList(item))
    {
        SPatchPiece patch;
        if (component(piece.minimum, normal) <= plane && plane <= component(piece.maximum, normal) &&
            clipToPiece(piece, minimum, maximum, inPlane, &patch))
            result.append(patch);
    }
    return result;
}
