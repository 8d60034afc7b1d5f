/*
 * Gives a face selectable its identity, display texts and copies. The saved identification nests
 * the base's bytes as one field before the face, and matching reads them back in that order, so
 * both must change together.
 */
#include "selection/CFaceSelectable.h"

#include "core/CByteReader.h"
#include "core/CByteWriter.h"
#include "framework/CSelectableManager.h"
#include "framework/NameLists.h"
#include "selection/CItemSelectable.h"

CFaceSelectable::CFaceSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, Face_e face,
                                 bool registerNow)
    : CSurfaceSelectable(mask, simulationId, viewId, itemId, face, false)
{
    startParameters("face", 0, [this] {
        setBaseDataDockMask(0);
        setColumnCount(2);
    });
    m_nFace = face;
    // The base was told not to register, so the manager first receives the object here, with its
    // face and columns set.
    if (registerNow)
        SelectableManager()->addSelectable(this);
}

QString CFaceSelectable::faceName(qint64 face)
{
    const QStringList& names = getFaceNameList();
    return face >= 0 && face < names.size() ? names.at(int(face)) : QString();
}

QByteArray CFaceSelectable::saveIdentification() const
{
    CByteWriter writer;
    writer << CSelectable::saveIdentification() << getFace();
    return writer.bytes();
}

bool CFaceSelectable::isMatchIdentification(const QByteArray& bytes) const
{
    CByteReader reader(bytes);
    QByteArray base;
    if (!reader.read(base) || !CSelectable::isMatchIdentification(base))
        return false;
    // Bytes that end before the face make the read fail, which counts as no match.
    qint64 face = -1;
    return reader.read(face) && face == getFace();
}

QString CFaceSelectable::getStatusbarString() const
{
    // Both arguments are filled in by one call, so a "%2" inside the item's text is not replaced.
    return QString("Face %2 [%1]")
        .arg(CItemSelectable::getItemStatusbarString(getSimulationId(), getItemId()), faceName(getFace()));
}

QString CFaceSelectable::getColumnText(qint64 column) const
{
    if (column == 0)
        return CItemSelectable::getItemColumnText(getSimulationId(), getItemId(), 0, getColumnCount());
    if (column == 1)
        return faceName(getFace());
    return " ";
}

ISelectable* CFaceSelectable::createDuplicate(qint64 viewId, qint64 itemId)
{
    // Registered on construction, so the manager has the copy before its data and display bytes
    // arrive.
    auto* duplicate = new CFaceSelectable(getMask(), getSimulationId(), viewId, itemId, Face_e(getFace()), true);
    duplicate->copySelectableData(this);
    duplicate->loadDispFromByteArray(saveDispToByteArray(), 1.7);
    return duplicate;
}
