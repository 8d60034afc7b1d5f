#pragma once

#include "core/IVector3D.h"

#include <QStringList>
#include <QVector>

class CItem;

// How the input file names the parts of a zone: a zone cut into two or more
// crop pieces is written piece by piece ("<name>_Crop<n>"), any other zone
// whole under its plain name. Commands that refer to a zone patch (force
// overlaps, integrators, phantom subjects) expand it over these pieces.

// One part of a zone as the input file names it.
struct SZonePiece
{
    qint64 index = -1;  // crop index, -1 for the whole zone
    IVector3D minimum;  // first index of the piece, 1-based, in the zone's numbering
    IVector3D maximum;  // last index of the piece
};

// A patch on a face that touches a piece, clipped to it and numbered from the piece's first index.
struct SPatchPiece
{
    SZonePiece piece;
    IVector3D first;  // first index of the patch inside the piece, from 1
    IVector3D last;   // last index of the patch inside the piece
    IVector3D size;   // points of the piece per direction
};

// The parts an item is written as: each crop piece of a cropped zone, else
// the whole item from (1,1,1) to its grid dimension.
QVector<SZonePiece> getZonePieceList(const CItem& item);

// The names in the input file of those parts, in piece order.
QStringList getPieceNameList(const CItem& item);

// The part of a piece that the box [minimum, maximum] covers: in each
// direction marked in clipped, the box must overlap the piece by more than a
// shared boundary (s < piece end and e > piece start; a piece one point thick
// always counts) and is clipped to it; then all three directions are made
// piece-local. False, with out left as it is, when a marked direction misses.
bool clipToPiece(const SZonePiece& piece, const IVector3D& minimum, const IVector3D& maximum, const bool clipped[3],
                 SPatchPiece* out);

// The parts of the item that a patch on a face (a Face_e value) touches: the
// piece holds the face's plane and, in each in-plane direction, overlaps the
// patch by more than a shared boundary (a piece one point thick always
// counts). In-plane, the patch is clipped to the piece; then all three
// directions are made piece-local. Empty for a face outside Imin..Kmax.
QVector<SPatchPiece> getPatchPieceList(const CItem& item, qint64 face, const IVector3D& minimum,
                                       const IVector3D& maximum);
