#pragma once

#include "core/CTransform.h"

#include <QByteArray>

class CItem;
class ISimulation;

// The placement ("Grid.Transform") of a simulation's items as the part of its
// state that undo and redo restore, and the registered grids that follow it.
namespace ItemPlacement
{
// The transform of a placement matrix.
CTransform transformOf(const DMatrix4x4& matrix);
// The item's registered grids take its stored placement.
void placeGrids(const CItem& item);
// The placement of every item of the simulation: a count, then each item's id, inner id and matrix.
QByteArray save(const ISimulation& simulation);
// Whether every item named in such bytes that still exists has the placement they hold;
// false for damaged bytes.
bool isSame(const ISimulation& simulation, const QByteArray& bytes);
// Puts every item named in such bytes that still exists where they place it (a replacing
// transform, so its grids and what follows its selectables move with it). Damaged bytes
// change nothing and give false.
bool restore(ISimulation& simulation, const QByteArray& bytes);
}
