#pragma once

#include "analysis/filter/CSurfaceDataFilter.h"
#include "analysis/filter/CIntegralCache.h"
#include "selection/SForceSegment.h"

class CPlaneIntersector;
class ISimulation;

// Forces and moments along a segment through surfaces of one simulation in
// one view: the segment from its start to its end is cut into equal slices by
// planes normal to it, and each slice at each time code (and, evaluated
// individually, each subject) is one sample with its centre, the total,
// pressure and viscous forces and moments and its area. The integrals are
// cached per subject and time code under the planes and pivot they were made
// for; static pressure, projection and area normalisation enter when values
// are read. The planes are drawn in the 3-D view as the cut points of the
// subjects with them.
class CForceDistributionDataFilter : public CSurfaceDataFilter
{
    Q_OBJECT

public:
    // A registered filter of the simulation in the view (it joins the filter list in either case).
    CForceDistributionDataFilter(qint64 simulationId, qint64 viewId, bool addToManager);
    // Removes the segment display and the plane cuts.
    ~CForceDistributionDataFilter() override;

    void initializeProperties() override;
    // Base bytes, the force variables, the range-filter data ids, the subjects by identification and the segment ends.
    QByteArray saveToByteArray() const override;
    // False for damaged bytes (the filter list then removes the filter).
    bool loadFromByteArray(QByteArray bytes, double version) override;
    bool has3DDisplay() const override { return true; }
    void applyFilter(qint64 reportLimit, bool notify) override;
    QVector<qint64> getDataIdList() const override;
    QString getDataIdName(qint64 dataId) const override;
    QIcon getDataIdIcon(qint64 dataId) const override;
    double getSampleData(qint64 sampleIndex, qint64 dataId) const override;
    QVector<double> getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const override;
    // Why a value of the integrals cannot be had (values missing where the surface lies).
    QString getSampleNote(qint64 sampleIndex, qint64 dataId) const override;
    QString getSampleSubjectNote(qint64 sampleIndex) const override;
    // "EvaluatedItems" chooses the subjects, "SelectData" the force variables; the
    // segment ends and the pivot take a point picked in the 3-D view.
    void modifyProperty(QString name) override;
    void propertyParameterChanged(QString name, QString key) override;

    // A force variable with its variable's identification.
    virtual QByteArray convertForceDataIdToByteArray(qint64 variableId) const;
    // The variable such bytes name now; -1 when none, a negative id as it was.
    virtual qint64 convertForceByteArrayToDataId(const QByteArray& bytes) const;

    void addSubjectId(qint64 subjectId) override;
    void removeSubjectId(qint64 subjectId) override;
    const QVector<qint64>& getSubjectIdList() const override { return m_Cache.getSubjectIdList(); }

    // Pressure, U, V, W, temperature and factor; recomputes every subject when the list changed.
    void setForceDataIdList(const QVector<qint64>& variableIds);
    const QVector<qint64>& getForceDataIdListValue() const { return m_nForceDataIdList; }
    // The variables of the simulation that may be chosen, with their names and icons.
    QVector<qint64> getForceDataIdList() const;
    QStringList getForceDataIdNameList() const;
    QVector<QIcon> getForceDataIdIconList() const;
    QString getForceDataIdName(qint64 variableId) const;
    QIcon getForceDataIdIcon(qint64 variableId) const;

    // Resolves the ends, the time codes, the missing integrals and the samples.
    void updateBaseSamples() override;
    // The ends as set, with components 999999 taken from the subjects' box; false
    // segments for an empty box or equal ends.
    void updateActualSegmentStartEnd();
    // Unit vector from start to end; (1, 0, 0) for invalid segments.
    DVector3D getPlaneNormal() const;
    // The plane constants d (n . x + d = 0) through the end and the start; (0, 1) for invalid segments.
    QPointF getPlaneRange() const;
    // "ProjectDirection" as a unit vector.
    DVector3D getProjectDirection() const;
    bool getIsSegmentValid() const { return m_bSegmentValid; }
    DVector3D getSegmentStart() const { return m_SegmentStart; }
    DVector3D getSegmentEnd() const { return m_SegmentEnd; }
    DVector3D getActualSegmentStart() const { return m_ActualStart; }
    DVector3D getActualSegmentEnd() const { return m_ActualEnd; }
    // The time codes of the last evaluation.
    const QVector<double>& getTimeCodeList() const { return m_dTimeCodeList; }

    // The cut points of the subjects with every segment-boundary plane, plane by plane.
    QVector<DVector3D> getSegmentXYZList();
    void create3DDisplay();
    void update3DDisplay();
    void showHide3DDisplay();
    // The point cloud of the segment planes; -1 before it is first shown.
    qint64 getDisplaySelectableId() const { return m_nDisplaySelectableId; }
    int getPlaneIntersectorCount() const { return m_PlaneIntersectors.size(); }

protected:
    void invalidateSubject(qint64 subjectId) override { m_Cache.invalidate(subjectId); }
    void subjectsChanged() override;

private:
    // Force variable k, -1 when missing.
    qint64 forceVariable(int index) const;
    // "SegmentCount" kept to the sheet's range.
    qint64 segmentCount() const;
    // Records per time code; 0 without segments.
    qint64 recordsPerTime() const;
    // Whether a data id names a column with values.
    static bool hasValue(qint64 dataId);
    // Value of a column for a sample with the read-time settings.
    struct SReadSettings
    {
        double staticPressure = 0.0;
        DVector3D direction;
        bool normalize = false;
        qint64 perTime = 0;
        qint64 segments = 1;
    };
    SReadSettings readSettings() const;
    // The record of a sample; null outside the samples.
    const SForceSegment* sampleRecord(qint64 sampleIndex) const;
    double valueOf(qint64 sampleIndex, qint64 dataId, const SReadSettings& settings,
                   const ISimulation& simulation) const;
    // Reactions to an edited segment end, direction or count; false when nothing changed.
    bool segmentPointEdited(const QString& name);
    bool segmentComponentEdited(const QString& name);
    bool directionEdited();
    // Drops every cached integral, recomputes and redraws.
    void recomputeAll(bool redraw);
    void refreshDisplayView(qint64 viewId) const;

    qint64 m_nDisplaySelectableId = -1;
    QVector<CPlaneIntersector*> m_PlaneIntersectors;
    QVector<double> m_dTimeCodeList;
    CIntegralCache<QVector<SForceSegment>> m_Cache;
    bool m_bSegmentValid = false;
    DVector3D m_SegmentStart{0, 999999, 0};
    DVector3D m_SegmentEnd{0, 999999, 0};
    DVector3D m_ActualStart;
    DVector3D m_ActualEnd;
    QVector<QVector<SForceSegment>> m_Samples;
    QVector<qint64> m_nForceDataIdList;
};
