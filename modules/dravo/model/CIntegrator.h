#pragma once

#include "core/IVector3D.h"
#include "modules/dravo/model/CDravoItem.h"

class CZone;

// An integrator: asks the solver to integrate force, mass flow or heat flux
// over its subjects, each a patch on one face of one zone.
class CIntegrator : public CDravoItem
{
public:
    // A force integrator without subjects (item type 7, mask 2048).
    CIntegrator();
    ~CIntegrator() override;

    // Number of subjects ("Subject.%1" packs).
    qint64 getSubjectCount() const;
    // The index of a subject id, -1 when it is no subject.
    qint64 getSubjectIndex(qint64 subjectId) const;
    // Adds a subject with the id after the last one (1 for the first); gives its id.
    qint64 createSubject();
    // Removes a subject with its keys; nothing for an id that is no subject.
    void deleteSubject(qint64 subjectId);
    // The subject's zone id (-1), face (Kmin) and IJK limits ((1,1,1)).
    qint64 getSubjectZoneId(qint64 subjectId) const;
    qint64 getSubjectFace(qint64 subjectId) const;
    IVector3D getSubjectIJKMin(qint64 subjectId) const;
    IVector3D getSubjectIJKMax(qint64 subjectId) const;
    // The subject's zone item, or null.
    CZone* getSubjectZone(qint64 subjectId) const;
    // Sets a whole subject; nothing when the zone is already the subject's or there is no simulation.
    void setSubjectZoneId(qint64 subjectId, qint64 zoneId, qint64 face, const IVector3D& minimum,
                          const IVector3D& maximum);
    // Sets a subject's zone with its whole grid as the patch, the face kept.
    void setSubjectZoneId(qint64 subjectId, qint64 zoneId);
    void setSubjectFace(qint64 subjectId, qint64 face);
    void setSubjectLimit(qint64 subjectId, const IVector3D& minimum, const IVector3D& maximum);

    // Also true when a subject's zone is among the ids: a deletion of that zone takes the subject
    // out of the input file (the subject stays, for the zone's undo).
    bool getIsNamingAnyOf(const QSet<qint64>& idSet) const override;

    // The integrator command, then one line per subject (per touched piece of a
    // cropped zone). Nothing (and false) without a simulation or for a stored
    // type or face outside its list; a subject whose zone is gone is left out.
    bool exportInputFile(QTextStream& stream, const QVector<qint64>& excludedIds) const override;
};
