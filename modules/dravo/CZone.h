#pragma once

#include "core/IVector3D.h"
#include "modules/dravo/CDravoItem.h"

#include <QVector>

// A zone of a Dravo simulation: one structured block, which an export may cut
// into crop pieces. Each piece is an index box of the zone and may be given to
// a board of a parallel run.
class CZone : public CDravoItem
{
public:
    // A zone item (item type 0, selection mask 128) without crop pieces.
    CZone();
    ~CZone() override;

    // Cells of the zone's grid dimension (a direction of one point counts one cell).
    qint64 getCellCount() const override;

    // Number of crop pieces (0 when the zone is not cut).
    qint64 getCropCount() const;
    // Whether the zone is cut into two or more pieces.
    bool isCropped() const;
    // First and last grid index (1-based, the zone's numbering) of each crop piece.
    const QVector<IVector3D>& getCropMinList() const;
    const QVector<IVector3D>& getCropMaxList() const;
    // Board of each crop piece (-1: none); may be shorter than the piece lists.
    const QVector<qint64>& getCropBoardList() const;
    // Replaces the crop pieces and their boards.
    void setCropList(const QVector<IVector3D>& minimum, const QVector<IVector3D>& maximum,
                     const QVector<qint64>& boards = QVector<qint64>());
    // Removes every crop piece.
    void clearCropList();
    // "1D.EnableCropDirection%1": whether the zone may be cut in a direction (0 I, 1 J, 2 K).
    bool getEnableCropDirection(qint64 direction) const;
    // "1D.CropLimit%1": the points both parts of a cut in a direction keep at least.
    qint64 getCropLimit(qint64 direction) const;
    // Cuts the zone into pieces of at most the given points. The zone's own cutting
    // rule is not here yet: the crop pieces are only cleared.
    void cropZone(qint64 maximumPoints);

    // The zone's section of the input file; nothing is written yet.
    bool exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds) const override;

private:
    QVector<IVector3D> m_CropMin;
    QVector<IVector3D> m_CropMax;
    QVector<qint64> m_CropBoard;
};
