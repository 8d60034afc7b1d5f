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
    // True when the zone is cut into two or more pieces.
    bool isCropped() const;
    // First and last grid index (1-based, the zone's numbering) of each crop piece.
    const QVector<IVector3D>& getCropMinList() const;
    const QVector<IVector3D>& getCropMaxList() const;
    // Board of each crop piece (-1: unassigned); may be shorter than the pieces.
    const QVector<qint64>& getCropBoardList() const;
    // Replaces the crop pieces.
    void setCropList(const QVector<IVector3D>& minimum, const QVector<IVector3D>& maximum,
                     const QVector<qint64>& boards);
    // Removes every crop piece.
    void clearCropList();
    // "Grid.IsRHS": whether the zone's grid is right-handed (default true).
    bool getIsRightHanded() const;

private:
    QVector<IVector3D> m_CropMin;
    QVector<IVector3D> m_CropMax;
    QVector<qint64> m_CropBoard;
};
