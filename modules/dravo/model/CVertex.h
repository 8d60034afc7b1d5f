#pragma once

#include "core/DVector3D.h"
#include "modules/dravo/model/CDravoItem.h"

// A named point of the model that other solver commands refer to by name.
class CVertex : public CDravoItem
{
public:
    // A vertex at the origin (item type 8, mask 4096).
    CVertex();
    ~CVertex() override;

    // "1D.XYZ": the position of the point.
    DVector3D getXYZ() const;
    // Stores the position and moves the point in every view.
    void setXYZ(const DVector3D& xyz);
    // Gives the item's point selectables in every view the stored position.
    void updateSelectableXYZ() const;

    // "-vertex <name> <x> <y> <z>"; nothing (and true) when the vertex is excluded,
    // nothing (and false) for a position that is not finite.
    bool exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds) const override;
};
