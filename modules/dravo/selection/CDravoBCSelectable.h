#pragma once

#include "modules/dravo/solver/DravoTables.h"
#include "modules/dravo/selection/IDravoBCSelectable.h"
#include "selection/CFaceSelectable.h"

class CSurfaceDrawable;

// The scene object of one boundary condition of a zone (view mask 16): a patch
// on one face of the zone's block. Periodic and O-mesh conditions also show a
// partner patch on the opposite face; for the other kinds the partner lies on
// the face and is masked.
class CDravoBCSelectable : public CFaceSelectable, public IDravoBCSelectable
{
    Q_OBJECT

public:
    CDravoBCSelectable(long long mask, long long simulationId, long long viewId, long long itemId, Face_e face,
                       DravoBCType_e type, long long bcId, bool registerIt);
    ~CDravoBCSelectable() override;

    // The face identification, then the boundary-condition id.
    QByteArray saveIdentification() const override;
    bool isMatchIdentification(const QByteArray& bytes) const override;
    // "ItemOrder", by default the zone id + 10000 x type.
    qint64 getItemOrder() const override;
    // "Boundary <type> [<face part>]".
    QString getStatusbarString() const override;
    // Column 0 the zone's name, column 1 "<type> @ <face> <ranges>", others " ".
    QString getColumnText(qint64 column) const override;
    // A registered copy for another view and item with this one's data, range and display state.
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;

    // Move the patch and its partner.
    void setConstantDirection(Direction_e direction) override;
    void setConstantValue(Direction_e direction, qint64 value) override;
    void setConstantValue(IVector3D value) override;
    void setIJKMin(IVector3D value) override;
    void setIJKMin(Direction_e direction, qint64 value) override;
    IVector3D getIJKMin() const override;
    void setIJKMax(IVector3D value) override;
    void setIJKMax(Direction_e direction, qint64 value) override;
    IVector3D getIJKMax() const override;

    // Puts the patch on another face; the partner follows.
    void setFace(qint64 face) override;
    // Changes the kind and moves, shows or hides the partner.
    void setBCType(DravoBCType_e type);
    DravoBCType_e getBCType() const override { return m_eBCType; }
    qint64 getBCId() const override { return m_nBCId; }
    qint64 getPatchFace() const override { return getFace(); }
    IVector3D getPatchIJKMin() const override { return getIJKMin(); }
    IVector3D getPatchIJKMax() const override { return getIJKMax(); }
    // The partner patch's drawable.
    CSurfaceDrawable* getPartnerDrawable() const { return m_pPartner; }

private:
    // Puts the partner on the face drawable's plane, or on the opposite face for a paired kind, masked unless paired.
    void placePartner();
    // Whether the kind pairs the face with the opposite one (periodic, O-mesh).
    bool isPaired() const;
    // The face direction part of the texts: "Idim", "Jdim" or "Kdim".
    QString dimensionName() const;
    // The kind's name; empty outside the list.
    QString typeName() const;

    DravoBCType_e m_eBCType;
    qint64 m_nBCId;
    CSurfaceDrawable* m_pPartner = nullptr;
};
