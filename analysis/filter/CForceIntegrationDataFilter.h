#pragma once

#include "analysis/filter/CSurfaceDataFilter.h"
#include "analysis/filter/CIntegralCache.h"
#include "selection/SForceSegment.h"

// The total forces and moments on surfaces of one simulation in one view: one
// sample per (time code, subject), time-major, with the drag, side and lift
// forces and the roll, pitch and yaw moments (total, pressure and viscous
// parts) projected on three directions and divided by dynamic pressure times
// reference area, the area and the time columns. The integrals are cached per
// subject and time code; static pressure, directions and reference values only
// enter when values are read.
class CForceIntegrationDataFilter : public CSurfaceDataFilter
{
    Q_OBJECT

public:
    // A registered filter of the simulation in the view (it joins the filter list in either case).
    CForceIntegrationDataFilter(qint64 simulationId, qint64 viewId, bool addToManager);
    ~CForceIntegrationDataFilter() override;

    void initializeProperties() override;
    // Base bytes, the force variables, the range-filter data ids and the subjects by identification.
    QByteArray saveToByteArray() const override;
    // False for damaged bytes (the filter list then removes the filter).
    bool loadFromByteArray(QByteArray bytes, double version) override;
    void applyFilter(qint64 reportLimit, bool notify) override;
    QVector<qint64> getDataIdList() const override;
    QString getDataIdName(qint64 dataId) const override;
    QIcon getDataIdIcon(qint64 dataId) const override;
    double getSampleData(qint64 sampleIndex, qint64 dataId) const override;
    QVector<double> getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const override;
    // Why a value of the integrals cannot be had (values missing where the surface lies).
    QString getSampleNote(qint64 sampleIndex, qint64 dataId) const override;
    QString getSampleSubjectNote(qint64 sampleIndex) const override;
    // "EvaluatedItems" chooses the subjects, "PivotPoint" picks the pivot, "SelectData" the force variables.
    void modifyProperty(QString name) override;
    void propertyParameterChanged(QString name, QString key) override;

    // A force variable with its variable's identification.
    virtual QByteArray convertForceDataIdToByteArray(qint64 variableId) const;
    // The variable such bytes name now; -1 when none, a negative id as it was.
    virtual qint64 convertForceByteArrayToDataId(const QByteArray& bytes) const;

    void addSubjectId(qint64 subjectId) override;
    void removeSubjectId(qint64 subjectId) override;
    const QVector<qint64>& getSubjectIdList() const override { return m_Cache.getSubjectIdList(); }
    // Recomputes the time codes, the missing integrals and the samples.
    void updateBaseSamples() override;

    // Pressure, U, V, W, temperature and factor; recomputes when the list changed.
    void setForceDataIdList(const QVector<qint64>& variableIds);
    const QVector<qint64>& getForceDataIdListValue() const { return m_nForceDataIdList; }
    // The variables of the simulation that may be chosen.
    QVector<qint64> getForceDataIdList() const;
    QString getForceDataIdName(qint64 variableId) const;
    QIcon getForceDataIdIcon(qint64 variableId) const;
    // Projection direction 0 (drag), 1 (side) or 2 (lift), normalised.
    DVector3D getProjectDirection(qint64 index) const;
    // The time codes of the last recomputation.
    const QVector<double>& getTimeCodeList() const { return m_dTimeCodeList; }

protected:
    void invalidateSubject(qint64 subjectId) override { m_Cache.invalidate(subjectId); }

private:
    // Force variable k, -1 when missing.
    qint64 forceVariable(int index) const;
    // The record of a sample; null when there is none.
    const SForceSegment* recordOf(qint64 sampleIndex) const;
    // Value of a column for a record with the read-time settings.
    double valueOf(const SForceSegment& record, qint64 dataId, double staticPressure, double divisor,
                   const DVector3D* directions) const;
    // Dynamic pressure times reference area; 1 when that is 0.
    double divisor() const;

    QVector<double> m_dTimeCodeList;
    CIntegralCache<SForceSegment> m_Cache;
    QVector<qint64> m_nForceDataIdList;
};
