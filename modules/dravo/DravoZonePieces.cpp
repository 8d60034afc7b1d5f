/*
 * Splits a zone, and a patch on one of its faces, into the crop pieces they fall in.
 * getPatchPieceList walks the pieces from getZonePieceList, drops those the patch does not touch
 * and returns the rest in each piece's own 1-based numbering.
 */
#include "modules/dravo/DravoZonePieces.h"

#include "data/grid/GridGeometry.h"
#include "modules/dravo/CZone.h"

QVector<SZonePiece> getZonePieceList(const CItem& item)
{
    QVector<SZonePiece> pieces;
    const auto* zone = dynamic_cast<const CZone*>(&item);
    if (zone && zone->isCropped())
    {
        for (int p = 0; p < zone->getCropCount(); ++p)
            pieces.append({p, zone->getCropMinList().at(p), zone->getCropMaxList().at(p)});
        return pieces;
    }
    // Index -1 marks the whole zone, so an uncut item still yields one piece.
    pieces.append({-1, IVector3D(1, 1, 1), item.getGridDimension()});
    return pieces;
}

QVector<SPatchPiece> getPatchPieceList(const CItem& item, qint64 face, const IVector3D& minimum,
                                       const IVector3D& maximum)
{
    QVector<SPatchPiece> result;
    if (face < 0 || face > 5)
        return result;
    const int normal = int(face / 2);
    const qint64 plane = face % 2 ? component(item.getGridDimension(), normal) : 1;
    const int inPlane[2] = {(normal + 1) % 3, (normal + 2) % 3};
    const IVector3D one(1, 1, 1);
    for (const SZonePiece& piece : getZonePieceList(item))
    {
        const IVector3D& low = piece.minimum;
        const IVector3D& high = piece.maximum;
        bool touched = component(low, normal) <= plane && plane <= component(high, normal);
        for (int x : inPlane)
        {
            // Sharing one grid line is not enough: a patch over 5..9 does not touch a piece over
            // 1..5. A piece one point thick has no such extent, so it is let through.
            const bool flat = component(low, x) == component(high, x);
            if (component(minimum, x) < component(high, x))
                touched = touched && (component(maximum, x) > component(low, x) || flat);
            else
                touched = touched && flat;
        }
        if (!touched)
            continue;
        SPatchPiece patch;
        patch.piece = piece;
        patch.first = minimum;
        patch.last = maximum;
        for (int x : inPlane)
        {
            component(patch.first, x) = qMax(component(patch.first, x), component(low, x));
            component(patch.last, x) = qMin(component(patch.last, x), component(high, x));
        }
        // Piece 5..9 and patch 3..7 clip to 5..7, which becomes 1..3 with size 5. The normal
        // direction is shifted but not clipped, so the patch bounds there have to lie on the face
        // plane already.
        patch.first = patch.first - low + one;
        patch.last = patch.last - low + one;
        patch.size = high - low + one;
        result.append(patch);
    }
    return result;
}
