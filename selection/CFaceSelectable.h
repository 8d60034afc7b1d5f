#pragma once

#include "selection/CSurfaceSelectable.h"

// One whole face of a structured block, known by its face: found again by
// its item and face whatever its range, and named by the face.
class CFaceSelectable : public CSurfaceSelectable
{
    Q_OBJECT

public:
    CFaceSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, Face_e face, bool registerNow);

    // The base identification, then the face.
    QByteArray saveIdentification() const override;
    bool isMatchIdentification(const QByteArray& bytes) const override;
    // "Face <name> [<item text>]".
    QString getStatusbarString() const override;
    // The item's name and the face name.
    QString getColumnText(qint64 column) const override;
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;

    // The name of the face ("Imin" ... "Kmax"), empty for any other number.
    static QString faceName(qint64 face);
};
