#pragma once

#include "core/IVector3D.h"
#include "data/grid/GridEnums.h"
#include "selection/CSelectable.h"

class CSurfaceDrawable;

// The scene object of one envelope of a zone: an IJK box of the zone's block
// drawn as its six faces (view mask 8), listed under the zone. The six
// drawables stand in the order Imin, Jmin, Kmin, Imax, Jmax, Kmax.
class CDravoEnvelopeSelectable : public CSelectable
{
    Q_OBJECT

public:
    // The whole zone as the box ((1,1,1) to (0,0,0) when the zone is not found), envelope id -1.
    CDravoEnvelopeSelectable(long long mask, long long simulationId, long long viewId, long long itemId,
                             bool registerIt);
    // The box and envelope id given (the form the zone uses).
    CDravoEnvelopeSelectable(long long mask, long long simulationId, long long viewId, long long itemId,
                             IVector3D ijkMin, IVector3D ijkMax, long long envelopeId, bool registerIt);
    ~CDravoEnvelopeSelectable() override;

    // Move one corner of the box; an unchanged value does nothing.
    void setIJKMin(const IVector3D& value);
    void setIJKMin(Direction_e direction, long long value);
    void setIJKMax(const IVector3D& value);
    void setIJKMax(Direction_e direction, long long value);
    IVector3D getIJKMin() const { return m_IJKMin; }
    IVector3D getIJKMax() const { return m_IJKMax; }
    // The envelope's id in its zone (-1: none).
    long long getEnvelopeId() const { return m_nEnvelopeId; }
    // The face drawable of a face.
    CSurfaceDrawable* getFaceDrawable(Face_e face) const;

    // "ItemOrder", by default the zone id + 10000 x envelope id.
    qint64 getItemOrder() const override;
    // "Envelope (i , j , k) - (i , j , k) [<zone's status text>]".
    QString getStatusbarString() const override;
    // Column 0 the zone's full name, column 1 "(i,j,k)-(i,j,k)", others " ".
    QString getColumnText(qint64 column) const override;
    // A registered copy for another view and item, with this one's data and display state.
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;

private:
    // Makes the six face drawables and registers the box when asked.
    void build(bool registerIt);
    // Moves one component of the minimum or maximum corner and the face on it.
    void moveCorner(bool maximum, Direction_e direction, long long value);

    IVector3D m_IJKMin;
    IVector3D m_IJKMax;
    CSurfaceDrawable* m_pFaces[6] = {};
    long long m_nEnvelopeId = -1;
};
