#pragma once

#include "analysis/filter/CDataFilter.h"

#include <QIcon>

class CByteReader;
class CByteWriter;
class ISelectable;

// What the filters that integrate surfaces of one simulation in one view
// share: their subjects with integrals cached per subject, the variables they
// integrate kept with their identification, the subject and time-range
// properties, and their reactions to deleted or changed subjects and to the
// simulation's time and name.
class CSurfaceDataFilter : public CDataFilter
{
    Q_OBJECT

public:
    // Listens to the selectables and the simulation; the kind registers itself when built.
    CSurfaceDataFilter(DataFilterType_e type, qint64 simulationId, qint64 viewId);

    QByteArray convertDataIdToByteArray(qint64 dataId) const override;
    qint64 convertByteArrayToDataId(const QByteArray& bytes) const override;

    // New subjects (surviving ones keep their caches); recomputes when the set changed.
    void setSubjectIdList(const QVector<qint64>& subjectIds);
    // Adds or removes one subject; the caller recomputes.
    virtual void addSubjectId(qint64 subjectId) = 0;
    virtual void removeSubjectId(qint64 subjectId) = 0;
    virtual const QVector<qint64>& getSubjectIdList() const = 0;
    // Recomputes the time codes, the missing integrals and the samples.
    virtual void updateBaseSamples() = 0;

    // A variable id with its variable's identification.
    static QByteArray variableIdToBytes(qint64 variableId);
    // The variable such bytes name now; -1 when none, a negative id as it was.
    static qint64 variableIdFromBytes(const QByteArray& bytes);
    static QString variableName(qint64 variableId);
    static QIcon variableIcon(qint64 variableId);
    static QStringList variableNames(const QVector<qint64>& variableIds);
    static QVector<QIcon> variableIcons(const QVector<qint64>& variableIds);
    // The variables of the simulation that may be chosen.
    QVector<qint64> getCandidateVariableIdList() const;

public slots:
    // A subject deleted or changed (direction, index, range, placement): every kind
    // recomputes at once through subjectsChanged, as for a new subject set.
    void SlotSelectableDeleted(ISelectable* pSelectable);
    void SlotSelectableUpdated(ISelectable* pSelectable);
    void SlotSimulationTimeChanged(qint64 viewId, qint64 simulationId);
    void SlotSimulationNameChanged(qint64 simulationId);

protected:
    // The head of the kinds' bytes, after the base bytes: the variables, each as a byte
    // array, the range-filter data ids and the subjects' identification.
    struct SSurfaceBytes
    {
        QVector<QByteArray> variables;
        QVector<qint64> rangeIds;
        QByteArray subjects;
    };
    // Writes the base bytes and the head: a qint64 count of variables with each as a byte
    // array, a qint32 count of range-filter data ids with each as a qint64, the subjects.
    void writeSurfaceBytes(CByteWriter& writer, const QVector<QByteArray>& variables) const;
    // Reads what writeSurfaceBytes wrote and loads the base bytes; false for damaged bytes
    // (counts larger than the bytes left are refused before anything is sized).
    bool readSurfaceBytes(CByteReader& reader, double version, SSurfaceBytes* bytes);
    // Takes the range ids read (when they fit the ranges the base read) and adds the subjects.
    void restoreSurfaceBytes(const SSurfaceBytes& bytes);

    // Drops the cached integrals of one subject.
    virtual void invalidateSubject(qint64 subjectId) = 0;
    // After the subject set changed: recomputes (a kind that draws also redraws).
    virtual void subjectsChanged();
    // The subject's position when the selectable is a subject of this filter's simulation and view; else -1.
    int subjectIndexOf(const ISelectable* selectable) const;
    // "Evaluated Items": the user chooses the subjects among the surfaces carrying the bool
    // parameter; false when the filter was deleted meanwhile.
    bool chooseSubjects(const char* parameter);
    // Follows the time-range properties; false for any other property.
    bool changeTimeProperty(const QString& name);
};
