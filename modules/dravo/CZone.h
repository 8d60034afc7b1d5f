#pragma once

#include "core/IVector3D.h"
#include "modules/dravo/CDravoItem.h"

#include <QVector>

// A zone of a Dravo simulation: one structured block, which an export may cut
// into crop pieces.
class CZone : public CDravoItem
{
public:
    // A zone item (item type 0, selection mask 128) without crop pieces.
    CZone();
    ~CZone() override;

    // Number of crop pieces (0 when the zone is not cut).
    qint64 getCropCount() const;
    // First and last grid index (1-based, the zone's numbering) of each crop piece.
    const QVector<IVector3D>& getCropMinList() const;
    const QVector<IVector3D>& getCropMaxList() const;
    // Replaces the crop pieces.
    void setCropList(const QVector<IVector3D>& minimum, const QVector<IVector3D>& maximum);

private:
    QVector<IVector3D> m_CropMin;
    QVector<IVector3D> m_CropMax;
};
