#pragma once

#include <QMatrix4x4>
#include <QVector>

class DVector3D;

// The display extension of a simulation in a view, a DVector3D (kind, axis,
// value): kind 1 is a mirror image through the plane where coordinate `axis`
// equals `value`; kind 2 is `value` equal rotational copies about `axis`
// through the origin; anything else is no extension. Axis 0 X, 1 Y, 2 Z.
class CDisplayExtension
{
public:
    // The matrices the view draws the simulation with: the identity first,
    // then one per mirror image or further copy. An axis outside 0..2, a
    // sector count outside 2..360 or a non-finite value gives the identity only.
    static QVector<QMatrix4x4> transformationList(const DVector3D& extension);
};
