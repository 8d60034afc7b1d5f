/*
 * Shows a boundary condition as a patch on a block face plus a second patch, the partner, which is
 * unmasked only for paired kinds. The inherited face drawable holds the current direction and
 * plane; the partner's place is worked out from it and from the zone's dimension. Range changes go
 * to both drawables, so the two patches cover the same part of their planes. Most changes end by
 * telling the selectable manager, which also receives the object at the end of construction if
 * asked. Texts are built from the type, the face and the range on each call.
 */
#include "modules/dravo/selection/CDravoBCSelectable.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "framework/CSelectableManager.h"
#include "framework/NameLists.h"
#include "modules/dravo/selection/DravoSelectableSupport.h"
#include "selection/CItemSelectable.h"
#include "view/CSurfaceDrawable.h"

CDravoBCSelectable::CDravoBCSelectable(long long mask, long long simulationId, long long viewId, long long itemId,
                                       Face_e face, DravoBCType_e type, long long bcId, bool registerIt)
    : CFaceSelectable(mask, simulationId, viewId, itemId, face, false), m_eBCType(type), m_nBCId(bcId)
{
    startParameters("dravoBC", type, [this, type] { setUnifyType(type); });
    const IVector3D dimension = dravoZoneDimension(simulationId, itemId);
    // Half the face number is the direction and an odd number means the maximum side. In a zone
    // with 33 points in J, face 3 gives d = 1 and constant[1] = 33, while face 2 leaves it at 1.
    const int d = face / 2;
    IVector3D constant(1, 1, 1);
    if (face % 2 == 1)
        constant[d] = dimension[d];
    // Mirrors the plane to the other end: with 33 points, 33 becomes 33 - 33 + 1 = 1, and 1
    // becomes 33.
    if (isPaired())
        constant[d] = dimension[d] - constant[d] + 1;
    m_pPartner = new CSurfaceDrawable(simulationId, viewId, itemId, Direction_e(d), constant, IVector3D(1, 1, 1),
                                      dimension);
    m_pPartner->setSelectable(this);
    m_pDrawableList.append(m_pPartner);
    // An unpaired partner lies in the same plane as the face patch, so it is masked to keep it
    // from being shown twice.
    m_pPartner->setIsMasked(!isPaired());
    if (type == DravoBCWall)
        setDisplayType(DisplayType_Shaded, false);
    // Done last, so that the partner is already in the drawable list when the manager gets the
    // object.
    if (registerIt)
        SelectableManager()->addSelectable(this);
}

CDravoBCSelectable::~CDravoBCSelectable() = default;

bool CDravoBCSelectable::isPaired() const
{
    return m_eBCType == DravoBCPeriodic || m_eBCType == DravoBCOmesh;
}

QString CDravoBCSelectable::dimensionName() const
{
    switch (m_pSurfaceDrawable->getConstantDirection()) {
    case Direction_I:
        return "Idim";
    case Direction_J:
        return "Jdim";
    case Direction_K:
        return "Kdim";
    }
    return QString();
}

QString CDravoBCSelectable::typeName() const
{
    // The type is checked against the list before it is used as an index, so an unknown value
    // gives an empty name.
    const QStringList& names = getBCTypeNameList();
    return m_eBCType >= 0 && m_eBCType < names.size() ? names.at(int(m_eBCType)) : QString();
}

// Reads the plane from the face drawable, so that drawable must already be in its new place when
// this is called.
void CDravoBCSelectable::placePartner()
{
    const Direction_e d = m_pSurfaceDrawable->getConstantDirection();
    qint64 constant = m_pSurfaceDrawable->getConstantValue()[d];
    if (isPaired()) {
        const IVector3D dimension = dravoZoneDimension(getSimulationId(), getItemId());
        // A zone that is not found has dimension (0,0,0). Taking 1 as its extent mirrors plane 1
        // onto 1 + 1 - 1 = 1 rather than onto 0.
        const qint64 extent = dimension == IVector3D(0, 0, 0) ? 1 : dimension[d];
        constant = extent + 1 - constant;
    }
    m_pPartner->setConstantValue(d, constant);
    m_pPartner->setIsMasked(!isPaired());
}

void CDravoBCSelectable::setBCType(DravoBCType_e type)
{
    // The type must be stored before placePartner(), which asks isPaired() whether to mirror and
    // unmask the partner.
    m_eBCType = type;
    setUnifyType(type);
    placePartner();
    SelectableManager()->updateSelectable(this);
}

void CDravoBCSelectable::setFace(qint64 face)
{
    CFaceSelectable::setFace(face);
    // The partner leaves the old face too: it takes the new direction, then its place.
    m_pPartner->setConstantDirection(m_pSurfaceDrawable->getConstantDirection());
    placePartner();
}

void CDravoBCSelectable::setConstantDirection(Direction_e direction)
{
    m_pSurfaceDrawable->setConstantDirection(direction);
    m_pPartner->setConstantDirection(direction);
    SelectableManager()->updateSelectable(this);
}

void CDravoBCSelectable::setConstantValue(Direction_e direction, qint64 value)
{
    m_pSurfaceDrawable->setConstantValue(direction, value);
    qint64 partner = value;
    if (isPaired()) {
        const IVector3D dimension = dravoZoneDimension(getSimulationId(), getItemId());
        const qint64 extent = dimension == IVector3D(0, 0, 0) ? 1 : dimension[direction];
        // Only plane 1 is told apart from the rest: with an extent of 33, value 1 sends the
        // partner to 33 and any other value sends it to 1. placePartner() mirrors by distance
        // instead.
        partner = value == 1 ? extent : 1;
    }
    m_pPartner->setConstantValue(direction, partner);
    SelectableManager()->updateSelectable(this);
}

// Each component goes through the overload above, so the partner is placed per direction and the
// manager is told three times.
void CDravoBCSelectable::setConstantValue(IVector3D value)
{
    for (int d = 0; d < 3; ++d)
        setConstantValue(Direction_e(d), value[d]);
}

// The partner takes the same range unmirrored; only the constant plane differs between the two
// patches.
void CDravoBCSelectable::setIJKMin(IVector3D value)
{
    m_pSurfaceDrawable->setIJKMin(value);
    m_pPartner->setIJKMin(value);
    SelectableManager()->updateSelectable(this);
}

void CDravoBCSelectable::setIJKMin(Direction_e direction, qint64 value)
{
    m_pSurfaceDrawable->setIJKMin(direction, value);
    m_pPartner->setIJKMin(direction, value);
    SelectableManager()->updateSelectable(this);
}

IVector3D CDravoBCSelectable::getIJKMin() const
{
    return m_pSurfaceDrawable->getIJKMin();
}

void CDravoBCSelectable::setIJKMax(IVector3D value)
{
    m_pSurfaceDrawable->setIJKMax(value);
    m_pPartner->setIJKMax(value);
    SelectableManager()->updateSelectable(this);
}

void CDravoBCSelectable::setIJKMax(Direction_e direction, qint64 value)
{
    m_pSurfaceDrawable->setIJKMax(direction, value);
    m_pPartner->setIJKMax(direction, value);
    SelectableManager()->updateSelectable(this);
}

IVector3D CDravoBCSelectable::getIJKMax() const
{
    return m_pSurfaceDrawable->getIJKMax();
}

qint64 CDravoBCSelectable::getItemOrder() const
{
    // The default sorts by type first and by zone within a type while zone ids stay below 10000:
    // zone 12 with type 3 gives 30012.
    return getParameterInt(QStringLiteral("ItemOrder"), getItemId() + 10000 * qint64(m_eBCType));
}

QString CDravoBCSelectable::getStatusbarString() const
{
    // A paired condition covers both ends of a direction, so it is named by the direction alone
    // instead of by one face.
    const QString face = isPaired() ? dimensionName() : CFaceSelectable::getStatusbarString();
    return QString("Boundary %2 [%1]").arg(face, typeName());
}

QString CDravoBCSelectable::getColumnText(qint64 column) const
{
    if (column == 0)
        return CFaceSelectable::getColumnText(0);
    if (column != 1)
        return " ";
    const QStringList& faces = getFaceNameList();
    const qint64 face = getFace();
    const QString where = isPaired() ? dimensionName()
                                     : (face >= 0 && face < faces.size() ? faces.at(int(face)) : QString());
    IVector3D dimension = dravoZoneDimension(getSimulationId(), getItemId());
    IVector3D minimum = getIJKMin();
    IVector3D maximum = getIJKMax();
    // With no zone to compare against, all three become 1, so both ranges count as full and no
    // range text appears.
    if (dimension == IVector3D(0, 0, 0))
        dimension = minimum = maximum = IVector3D(1, 1, 1);
    const int d = m_pSurfaceDrawable->getConstantDirection();
    static const char letters[] = "IJK";
    QStringList ranges;
    // Visits the two directions within the patch cyclically: for a patch at constant J (d = 1)
    // that is K, then I. A range over the full extent gives an empty string; K from 5 to 9 in a
    // zone of 17 gives "K = 5,9".
    for (int x : {(d + 1) % 3, (d + 2) % 3})
        ranges << (minimum[x] == 1 && maximum[x] == dimension[x]
                       ? QString()
                       : QString("%1 = %2,%3").arg(QLatin1Char(letters[x])).arg(minimum[x]).arg(maximum[x]));
    return QString("%1 @ %2 %3 %4").arg(typeName(), where, ranges.at(0), ranges.at(1));
}

QByteArray CDravoBCSelectable::saveIdentification() const
{
    CByteWriter writer;
    // The base class's bytes go in as one array, so the matching read can take them out whole and
    // hand them back to the base class.
    writer << CFaceSelectable::saveIdentification() << qint64(m_nBCId);
    return writer.bytes();
}

bool CDravoBCSelectable::isMatchIdentification(const QByteArray& bytes) const
{
    // Reads in the order saveIdentification() writes. Bytes that end early make a read fail, which
    // counts as no match.
    CByteReader reader(bytes);
    QByteArray face;
    if (!reader.read(face) || !CFaceSelectable::isMatchIdentification(face))
        return false;
    qint64 id = -1;
    return reader.read(id) && id == m_nBCId;
}

ISelectable* CDravoBCSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    // The constructor spans the partner over the whole face and registers the copy at once; the
    // range set below then narrows both patches to match this one.
    auto* duplicate = new CDravoBCSelectable(getMask(), getSimulationId(), viewId, itemId, Face_e(getFace()),
                                             m_eBCType, m_nBCId, true);
    duplicate->copySelectableData(this);
    duplicate->setIJKMin(getIJKMin());
    duplicate->setIJKMax(getIJKMax());
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}
