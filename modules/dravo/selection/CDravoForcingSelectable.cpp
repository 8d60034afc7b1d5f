/*
 * Shows the overlap between two zones as two boxes of six surface drawables, one box per side.
 * Each side keeps a zone id, a face and a stored index box, and both share m_nLogi. What is drawn
 * is derived from these by getShownBox(), which replaces the stored range across the chosen face
 * with a layer next to that face. Setters store the new value and then refresh the drawables of
 * the sides it affects, while swapping sides only exchanges the stored state and the drawable
 * pointers. Visibility, colour and display type are applied per side.
 */
#include "modules/dravo/selection/CDravoForcingSelectable.h"

#include "framework/CItem.h"
#include "framework/CSelectableManager.h"
#include "framework/CSimulationManager.h"
#include "framework/ISimulation.h"
#include "modules/dravo/selection/DravoSelectableSupport.h"
#include "view/CSurfaceDrawable.h"

#include <utility>

namespace
{
// The order the drawables are created and moved in.
const Face_e g_MakeOrder[6] = {Face_Imin, Face_Jmin, Face_Kmin, Face_Imax, Face_Jmax, Face_Kmax};
} // namespace

CDravoForcingSelectable::CDravoForcingSelectable(long long mask, long long simulationId, long long viewId,
                                                 long long itemId, long long zone0Id, long long zone1Id,
                                                 bool registerIt)
    : CItemSelectable(mask, simulationId, viewId, itemId, false)
{
    // The zone ids must be stored first, since the loop below looks up each side's dimension
    // through them.
    m_nZoneId[0] = zone0Id;
    m_nZoneId[1] = zone1Id;
    for (int k = 0; k < 2; ++k) {
        m_IJKMin[k] = IVector3D(1, 1, 1);
        m_IJKMax[k] = dravoZoneDimension(simulationId, m_nZoneId[k]);
    }
    build(registerIt);
}

CDravoForcingSelectable::CDravoForcingSelectable(long long mask, long long simulationId, long long viewId,
                                                 long long itemId, long long zone0Id, Face_e face0,
                                                 IVector3D ijkMin0, IVector3D ijkMax0, long long zone1Id,
                                                 Face_e face1, IVector3D ijkMin1, IVector3D ijkMax1, long long logi,
                                                 bool registerIt)
    : CItemSelectable(mask, simulationId, viewId, itemId, false),
      m_nZoneId{zone0Id, zone1Id},
      m_eFace{face0, face1},
      m_IJKMin{ijkMin0, ijkMin1},
      m_IJKMax{ijkMax0, ijkMax1},
      m_nLogi(logi)
{
    build(registerIt);
}

CDravoForcingSelectable::~CDravoForcingSelectable() = default;

void CDravoForcingSelectable::build(bool registerIt)
{
    setColumnCount(2);
    m_pDrawableList.reserve(m_pDrawableList.size() + 2 * 6);
    for (int k = 0; k < 2; ++k) {
        IVector3D minimum;
        IVector3D maximum;
        getShownBox(k, minimum, maximum);
        for (Face_e face : g_MakeOrder) {
            // Each drawable is given its own side's zone id, not the item id of this object,
            // because the two boxes lie in different zones.
            auto* drawable =
                new CSurfaceDrawable(getSimulationId(), getViewId(), m_nZoneId[k], Direction_e(face / 2),
                                     face % 2 == 0 ? minimum : maximum, minimum, maximum);
            drawable->setSelectable(this);
            m_pFaces[k][face] = drawable;
        }
        // Creation follows g_MakeOrder, but the list is filled by face number: side 0's six faces,
        // then side 1's.
        for (CSurfaceDrawable* drawable : m_pFaces[k])
            m_pDrawableList.append(drawable);
    }
    if (registerIt)
        SelectableManager()->addSelectable(this);
}

// Leaves the stored box alone and replaces only the range across the face. With a dimension of 33
// and m_nLogi 4, a minimum face shows 1 to 5 and a maximum face shows 29 to 33.
void CDravoForcingSelectable::getShownBox(long long zone, IVector3D& minimum, IVector3D& maximum) const
{
    const int k = index(zone);
    minimum = m_IJKMin[k];
    maximum = m_IJKMax[k];
    // A face outside the six (a damaged value) shows the stored box.
    if (m_eFace[k] < Face_Imin || m_eFace[k] > Face_Kmax)
        return;
    const int d = m_eFace[k] / 2;
    const IVector3D dimension = dravoZoneDimension(getSimulationId(), m_nZoneId[k]);
    if (m_eFace[k] % 2 == 0) {
        minimum[d] = 1;
        // The clamp keeps the layer inside a thin zone: with a dimension of 3 and m_nLogi 4 it
        // ends at 3, not 5. The maximum side below is held at 1 in the same way.
        maximum[d] = qMin<qint64>(dimension[d], m_nLogi + 1);
    } else {
        minimum[d] = qMax<qint64>(dimension[d] - m_nLogi, 1);
        maximum[d] = dimension[d];
    }
}

CSurfaceDrawable* CDravoForcingSelectable::getFaceDrawable(long long zone, Face_e face) const
{
    return face >= Face_Imin && face <= Face_Kmax ? m_pFaces[index(zone)][face] : nullptr;
}

// Reuses the six drawables, handing each the zone, its plane and the range. It reads the stored
// state, so call it after the members are set.
void CDravoForcingSelectable::updateDrawableData(long long zone)
{
    const int k = index(zone);
    IVector3D minimum;
    IVector3D maximum;
    getShownBox(k, minimum, maximum);
    for (Face_e face : g_MakeOrder)
        m_pFaces[k][face]->changeData(m_nZoneId[k], face % 2 == 0 ? minimum : maximum, minimum, maximum);
}

void CDravoForcingSelectable::setZoneId(long long zone, long long zoneId)
{
    const int k = index(zone);
    // One zone is never on both sides; a side without a zone (-1) may meet another.
    if (zoneId == m_nZoneId[k] || (zoneId != -1 && zoneId == m_nZoneId[1 - k]))
        return;
    m_nZoneId[k] = zoneId;
    // The old box and face belonged to the previous zone, so the side starts again with the whole
    // new zone and Face_Kmin.
    m_IJKMin[k] = IVector3D(1, 1, 1);
    m_IJKMax[k] = dravoZoneDimension(getSimulationId(), zoneId);
    m_eFace[k] = Face_Kmin;
    updateDrawableData(k);
}

void CDravoForcingSelectable::setFace(long long zone, Face_e face)
{
    const int k = index(zone);
    if (face == m_eFace[k])
        return;
    m_eFace[k] = face;
    updateDrawableData(k);
}

void CDravoForcingSelectable::setIJKMin(long long zone, const IVector3D& value)
{
    const int k = index(zone);
    if (value == m_IJKMin[k])
        return;
    // All three components are stored, but the one across the side's face is not drawn until
    // another direction is chosen.
    m_IJKMin[k] = value;
    updateDrawableData(k);
}

void CDravoForcingSelectable::setIJKMax(long long zone, const IVector3D& value)
{
    const int k = index(zone);
    if (value == m_IJKMax[k])
        return;
    m_IJKMax[k] = value;
    updateDrawableData(k);
}

void CDravoForcingSelectable::setLogi(long long logi)
{
    if (logi == m_nLogi)
        return;
    m_nLogi = logi;
    // Both layers depend on this value, so both sides are refreshed.
    updateDrawableData(0);
    updateDrawableData(1);
}

// The drawables change sides together with their data, so each still shows the same zone, with its
// colour and visibility, and no refresh is needed. m_pDrawableList keeps its order, so after a
// swap its first six entries belong to side 1.
void CDravoForcingSelectable::swapZones()
{
    std::swap(m_nZoneId[0], m_nZoneId[1]);
    std::swap(m_eFace[0], m_eFace[1]);
    std::swap(m_IJKMin[0], m_IJKMin[1]);
    std::swap(m_IJKMax[0], m_IJKMax[1]);
    for (int face = 0; face < 6; ++face)
        std::swap(m_pFaces[0][face], m_pFaces[1][face]);
}

// Reaches the drawables through m_pFaces, so after swapZones() a side number addresses the other
// zone's box.
void CDravoForcingSelectable::setForcingVisible(long long zone, bool visible)
{
    for (CSurfaceDrawable* drawable : m_pFaces[index(zone)])
        drawable->setVisible(visible);
}

void CDravoForcingSelectable::setForcingColor(long long zone, const QColor& color)
{
    for (CSurfaceDrawable* drawable : m_pFaces[index(zone)]) {
        drawable->setShadeColor(color);
        drawable->setWireframeColor(color);
    }
}

void CDravoForcingSelectable::setForcingDisplay(long long zone, DisplayType_e type)
{
    for (CSurfaceDrawable* drawable : m_pFaces[index(zone)])
        drawable->setDisplayType(type);
}

QString CDravoForcingSelectable::getStatusbarString() const
{
    return QString("Force Overlap Between [%1] and [%2]").arg(getColumnText(0), getColumnText(1));
}

QString CDravoForcingSelectable::getColumnText(qint64 column) const
{
    if (column != 0 && column != 1)
        return " ";
    // The column number doubles as the side index, which is why other columns must have returned
    // by now. A simulation or zone that cannot be found gives "-".
    const ISimulation* simulation = SimulationManager()->getSimulation(getSimulationId());
    const CItem* zone = simulation ? simulation->getItem(m_nZoneId[column], -1) : nullptr;
    return zone ? zone->getFullName() : QString("-");
}

ISelectable* CDravoForcingSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    // Passes the stored boxes, not the shown ones; the copy works out its own layers from the
    // faces and m_nLogi. Passing shown boxes would lose the stored range across each face.
    auto* duplicate = new CDravoForcingSelectable(getMask(), getSimulationId(), viewId, itemId, m_nZoneId[0],
                                                  m_eFace[0], m_IJKMin[0], m_IJKMax[0], m_nZoneId[1], m_eFace[1],
                                                  m_IJKMin[1], m_IJKMax[1], m_nLogi, true);
    duplicate->copySelectableData(this);
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}
