#pragma once

#include "core/IVector3D.h"
#include "data/grid/GridEnums.h"
#include "framework/DisplayType.h"
#include "selection/CItemSelectable.h"

#include <QColor>

class CSurfaceDrawable;

// The scene object of one force overlap (view mask 1024): for each of its two
// zones an IJK box of the zone's block, cut to the overlap's layers along the
// face, drawn as six face patches. Twelve drawables in the order zone 0
// Imin, Imax, Jmin, Jmax, Kmin, Kmax, then zone 1 likewise.
class CDravoForcingSelectable : public CItemSelectable
{
    Q_OBJECT

public:
    // Each zone's whole block on Kmin, logi 0.
    CDravoForcingSelectable(long long mask, long long simulationId, long long viewId, long long itemId,
                            long long zone0Id, long long zone1Id, bool registerIt);
    // The sides given (the form the force overlap uses).
    CDravoForcingSelectable(long long mask, long long simulationId, long long viewId, long long itemId,
                            long long zone0Id, Face_e face0, IVector3D ijkMin0, IVector3D ijkMax0, long long zone1Id,
                            Face_e face1, IVector3D ijkMin1, IVector3D ijkMax1, long long logi, bool registerIt);
    ~CDravoForcingSelectable() override;

    // Side k's data; a value equal to the stored one changes nothing. A zone id that
    // either side already holds changes nothing; a new one resets the side's box and face.
    void setZoneId(long long zone, long long zoneId);
    void setFace(long long zone, Face_e face);
    void setIJKMin(long long zone, const IVector3D& value);
    void setIJKMax(long long zone, const IVector3D& value);
    // The overlap's node layers from the face.
    void setLogi(long long logi);
    // Moves zone k's six drawables to its shown box.
    void updateDrawableData(long long zone);
    // Exchanges the two zones with their drawables.
    void swapZones();

    long long getZoneId(long long zone) const { return m_nZoneId[index(zone)]; }
    Face_e getFace(long long zone) const { return m_eFace[index(zone)]; }
    IVector3D getIJKMin(long long zone) const { return m_IJKMin[index(zone)]; }
    IVector3D getIJKMax(long long zone) const { return m_IJKMax[index(zone)]; }
    long long getLogi() const { return m_nLogi; }
    // The box zone k shows: its limits with the face direction cut to the layers.
    void getShownBox(long long zone, IVector3D& minimum, IVector3D& maximum) const;
    // Zone k's drawable of a face.
    CSurfaceDrawable* getFaceDrawable(long long zone, Face_e face) const;

    // Display of one zone's six drawables.
    void setForcingVisible(long long zone, bool visible);
    void setForcingColor(long long zone, const QColor& color);
    void setForcingDisplay(long long zone, DisplayType_e type);

    // "Force Overlap Between [<zone 0>] and [<zone 1>]".
    QString getStatusbarString() const override;
    // Column 0 and 1 the zones' full names ("-" for a missing one), others " ".
    QString getColumnText(qint64 column) const override;
    // A registered copy for another view and item, with this one's data and display state.
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;

private:
    static int index(long long zone) { return zone == 1 ? 1 : 0; }
    void build(bool registerIt);

    long long m_nZoneId[2] = {-1, -1};
    Face_e m_eFace[2] = {Face_Kmin, Face_Kmin};
    IVector3D m_IJKMin[2];
    IVector3D m_IJKMax[2];
    long long m_nLogi = 0;
    CSurfaceDrawable* m_pFaces[2][6] = {};
};
