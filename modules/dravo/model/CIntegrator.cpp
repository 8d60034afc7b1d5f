/*
 * Keeps a list of subjects, each a patch on one face of a zone, and writes them as one integrator
 * command with a line per patch. Every subject is a parameter pack reached by its id, which
 * createSubject hands out and the other methods take. The zones are stored by id only and looked
 * up when needed. Export checks all values that index lists before it writes anything, then
 * resolves each zone and splits the patch into pieces if the zone is cropped.
 */
#include "modules/dravo/model/CIntegrator.h"

#include "data/grid/GridGeometry.h"
#include "framework/CDebugger.h"
#include "framework/NameLists.h"
#include "modules/dravo/model/CDravoSimulation.h"
#include "modules/dravo/model/CZone.h"
#include "modules/dravo/solver/DravoTables.h"
#include "modules/dravo/model/DravoZonePieces.h"

#include <QTextStream>

namespace
{
const IVector3D g_One(1, 1, 1);

QString subjectKey(qint64 subjectId, const char* name)
{
    // For subject 3 and the name "Face" the key is "Subject.3.Face".
    return QStringLiteral("Subject.%1.%2").arg(subjectId).arg(QLatin1String(name));
}

// The range parts of a subject line: each direction other than the face's
// normal whose range is not the whole extent, as "<d> = <first>, <last> ".
QString rangeText(qint64 face, const IVector3D& first, const IVector3D& last, const IVector3D& extent)
{
    static const char letters[] = "ijk";
    // On face 4 the normal is k, so only i and j are looked at. With extent (11,21,5), first
    // (1,3,1) and last (11,9,1), i is whole and the text is "j = 3, 9 ". The space at the end
    // parts it from a second range.
    QString text;
    for (int d = 0; d < 3; ++d)
        if (d != face / 2 && (component(first, d) != 1 || component(last, d) != component(extent, d)))
            text += QStringLiteral("%1 = %2, %3 ")
                        .arg(QLatin1Char(letters[d]))
                        .arg(component(first, d))
                        .arg(component(last, d));
    return text;
}
}

CIntegrator::CIntegrator()
{
    setItemType(ItemTypeIntegrator);
    setMask(2048);
}

CIntegrator::~CIntegrator() = default;

qint64 CIntegrator::getSubjectCount() const
{
    // Counts parameter packs, so a subject is included from the moment createSubject has written
    // its first entry.
    return getSubParameterIdList("Subject").size();
}

qint64 CIntegrator::getSubjectIndex(qint64 subjectId) const
{
    return getSubParameterIdList("Subject").indexOf(subjectId);
}

qint64 CIntegrator::createSubject()
{
    const QVector<long long> ids = getSubParameterIdList("Subject");
    // Counts on the last id in the list being the highest: with 1 and 4 present the new one is 5.
    // Removing the last subject frees its id for the next.
    const qint64 id = ids.isEmpty() ? 1 : ids.last() + 1;
    // Makes the pack exist before a zone is chosen; without an entry the new id would not show up
    // in the list.
    setParameter(subjectKey(id, "Junk"), 1.0, 999999.0);
    return id;
}

void CIntegrator::deleteSubject(qint64 subjectId)
{
    // An id that is no subject is left alone; otherwise the zone, face and limits go together with
    // the pack.
    if (getSubjectIndex(subjectId) >= 0)
        clearSubParameter(QStringLiteral("Subject.%1").arg(subjectId));
}

qint64 CIntegrator::getSubjectZoneId(qint64 subjectId) const
{
    return getParameterInt(subjectKey(subjectId, "ZoneId"), -1);
}

qint64 CIntegrator::getSubjectFace(qint64 subjectId) const
{
    return getParameterInt(subjectKey(subjectId, "Face"), Face_Kmin);
}

IVector3D CIntegrator::getSubjectIJKMin(qint64 subjectId) const
{
    return getParameterIVector3D(subjectKey(subjectId, "IJKMin"), g_One);
}

IVector3D CIntegrator::getSubjectIJKMax(qint64 subjectId) const
{
    return getParameterIVector3D(subjectKey(subjectId, "IJKMax"), g_One);
}

// Null without a simulation, for an id without an item, and for an item that is not a CZone.
// Export does its own lookup, which accepts any CDravoItem.
CZone* CIntegrator::getSubjectZone(qint64 subjectId) const
{
    const ISimulation* simulation = getSimulation();
    return simulation ? dynamic_cast<CZone*>(simulation->getItem(getSubjectZoneId(subjectId), -1)) : nullptr;
}

void CIntegrator::setSubjectZoneId(qint64 subjectId, qint64 zoneId, qint64 face, const IVector3D& minimum,
                                   const IVector3D& maximum)
{
    // The same zone again leaves the face and limits untouched, even if other ones are given;
    // setSubjectFace and setSubjectLimit change those.
    if (zoneId == getSubjectZoneId(subjectId) || !getSimulation())
        return;
    // The zone is not told of the subject, so the id may outlive it; export looks it up afresh and
    // handles a missing one.
    setParameter(subjectKey(subjectId, "ZoneId"), zoneId, qint64(-1));
    setParameter(subjectKey(subjectId, "Face"), face, qint64(Face_Kmin));
    setParameter(subjectKey(subjectId, "IJKMin"), minimum, g_One);
    setParameter(subjectKey(subjectId, "IJKMax"), maximum, g_One);
}

void CIntegrator::setSubjectZoneId(qint64 subjectId, qint64 zoneId)
{
    const ISimulation* simulation = getSimulation();
    if (zoneId == getSubjectZoneId(subjectId) || !simulation)
        return;
    const CItem* zone = simulation->getItem(zoneId, -1);
    // The face is kept while the patch becomes the zone's whole grid, as the old limits belonged
    // to another zone. Without an item under the id, it becomes the single point (1,1,1).
    setSubjectZoneId(subjectId, zoneId, getSubjectFace(subjectId), g_One, zone ? zone->getGridDimension() : g_One);
}

void CIntegrator::setSubjectFace(qint64 subjectId, qint64 face)
{
    // Stored without a check against the face list; export refuses the integrator if it lies
    // outside.
    if (face != getSubjectFace(subjectId))
        setParameter(subjectKey(subjectId, "Face"), face, qint64(Face_Kmin));
}

// Neither the order of the limits nor the zone's grid is checked here.
void CIntegrator::setSubjectLimit(qint64 subjectId, const IVector3D& minimum, const IVector3D& maximum)
{
    if (minimum == getSubjectIJKMin(subjectId) && maximum == getSubjectIJKMax(subjectId))
        return;
    setParameter(subjectKey(subjectId, "IJKMin"), minimum, g_One);
    setParameter(subjectKey(subjectId, "IJKMax"), maximum, g_One);
}

bool CIntegrator::getIsNamingAnyOf(const QSet<qint64>& idSet) const
{
    // One subject is enough to answer true; with no match among them the base class decides.
    for (qint64 subject : getSubParameterIdList("Subject"))
        if (idSet.contains(getSubjectZoneId(subject)))
            return true;
    return CDravoItem::getIsNamingAnyOf(idSet);
}

bool CIntegrator::exportInputFile(QTextStream& stream, const QVector<qint64>&) const
{
    const CDravoSimulation* simulation = getDravoSimulation();
    if (!simulation)
        return false;
    const QStringList keywords = getIntegratorNameList();
    const qint64 type = getParameterInt("IntegratorType", 0);
    const QVector<long long> subjects = getSubParameterIdList("Subject");
    // Stored values index lists: one outside its list writes nothing of the integrator.
    bool valid = type >= 0 && type < keywords.size();
    // One bad face refuses the whole integrator, so the file does not get a command with part of
    // its subjects. Once one check has failed, the rest are skipped by the &&.
    for (qint64 subject : subjects)
        valid = valid && getSubjectFace(subject) >= 0 && getSubjectFace(subject) < getFaceNameList().size();
    if (!valid)
    {
        Debugger()->Debug(QStringLiteral("Integrator %1: its type or a subject's face is outside its list; it is "
                                         "not written")
                              .arg(getId()));
        return false;
    }

    const qint64 subType = getParameterInt("IntegratorSubType", 2);
    const bool inviscid = simulation->getSolver().getNumericalEquationSet() == EquationSetInviscid;
    // Subtype 0 forces the impermeable wall and subtype 2, the default, picks it only for the
    // inviscid equation set. So 2 with another equation set, and any other subtype, gives noslip.
    const QString wall =
        subType == 0 || (subType == 2 && inviscid) ? QStringLiteral(" impermeable ") : QStringLiteral(" noslip ");
    // The wall word goes with type 0 only; for the other types the subtype has no effect on the
    // line.
    stream << '-' << keywords.at(int(type)) << ' ' << getNameInFile(-1) << (type == 0 ? wall : QString()) << "\n";

    for (qint64 subject : subjects)
    {
        const CItem* zoneItem = simulation->getItem(getSubjectZoneId(subject), -1);
        const auto* zone = dynamic_cast<const CDravoItem*>(zoneItem);
        // Only this subject is dropped; the command line is already written and the remaining
        // subjects still follow.
        if (!zone)
        {
            Debugger()->Debug(QStringLiteral("Integrator %1: the zone of subject %2 no longer exists; the subject is "
                                             "not written")
                                  .arg(getId())
                                  .arg(subject));
            continue;
        }
        const qint64 face = getSubjectFace(subject);
        // The index is within the list because all faces were checked before the first output.
        const QString faceName = getFaceNameList().at(int(face)).toLower();
        const IVector3D minimum = getSubjectIJKMin(subject);
        const IVector3D maximum = getSubjectIJKMax(subject);
        const auto* cropped = dynamic_cast<const CZone*>(zone);
        // An item that is not a CZone cannot be cropped and is written whole, like an uncropped
        // zone.
        if (!cropped || !cropped->isCropped())
        {
            // The ranges are measured against the whole grid here, while the lines for pieces
            // below measure against each piece's own size.
            stream << '\t' << zone->getNameInFile(-1) << ' ' << faceName << ' '
                   << rangeText(face, minimum, maximum, zone->getGridDimension()) << "\n";
            continue;
        }
        // A cut zone exists in the file only as its pieces: one line per piece the patch touches.
        for (const SPatchPiece& patch : getPatchPieceList(*zone, face, minimum, maximum))
            stream << '\t' << zone->getNameInFile(patch.piece.index) << ' ' << faceName << ' '
                   << rangeText(face, patch.first, patch.last, patch.size) << "\n";
    }
    // Subjects skipped for a missing zone do not turn the result to false; they are only reported.
    return true;
}
