#pragma once

#include "analysis/filter/CSurfaceDataFilter.h"
#include "analysis/filter/CIntegralCache.h"
#include "selection/SScalarIntegral.h"

class ISimulation;

// Scalar flux over surfaces of one simulation in one view: one sample per
// (time code, subject), time-major, with the area, the flux of the scalar
// through the surface with the velocity (U, V, W) and the integral of the
// scalar times the unit normal, plus the time columns of a transient run.
// Results are cached per subject and time code.
class CFluxDataFilter : public CSurfaceDataFilter
{
    Q_OBJECT

public:
    // A registered filter of the simulation in the view (it joins the filter list in either case).
    CFluxDataFilter(qint64 simulationId, qint64 viewId, bool addToManager);
    ~CFluxDataFilter() override;

    void initializeProperties() override;
    // Base bytes, the flux coordinates, the range-filter data ids and the subjects by identification.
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
    // "EvaluatedItems" chooses the subjects, "SelectData" the flux coordinates.
    void modifyProperty(QString name) override;
    void propertyParameterChanged(QString name, QString key) override;

    // A flux coordinate with its variable's identification.
    virtual QByteArray convertFluxDataIdToByteArray(qint64 variableId) const;
    // The variable such bytes name now; -1 when none, a negative id as it was.
    virtual qint64 convertFluxByteArrayToDataId(const QByteArray& bytes) const;

    void addSubjectId(qint64 subjectId) override;
    void removeSubjectId(qint64 subjectId) override;
    const QVector<qint64>& getSubjectIdList() const override { return m_Cache.getSubjectIdList(); }
    // Recomputes the time codes, the missing integrals and the samples.
    void updateBaseSamples() override;

    // Scalar, U, V and W; recomputes every subject when the list changed.
    void setFluxDataIdList(const QVector<qint64>& variableIds);
    const QVector<qint64>& getFluxDataIdListValue() const { return m_nFluxDataIdList; }
    // The variables of the simulation that may be chosen, with their names and icons.
    QVector<qint64> getFluxDataIdList() const;
    QStringList getFluxDataIdNameList() const;
    QVector<QIcon> getFluxDataIdIconList() const;
    QString getFluxDataIdName(qint64 variableId) const;
    QIcon getFluxDataIdIcon(qint64 variableId) const;
    // The time codes of the last recomputation.
    const QVector<double>& getTimeCodeList() const { return m_dTimeCodeList; }

protected:
    void invalidateSubject(qint64 subjectId) override { m_Cache.invalidate(subjectId); }

private:
    // Flux coordinate k, -1 when missing.
    qint64 fluxVariable(int index) const;
    // Whether a data id has a value per sample.
    static bool hasValue(qint64 dataId);
    // Value of a column for a sample; the simulation answers the time columns.
    double valueOf(qint64 sampleIndex, qint64 dataId, const ISimulation& simulation) const;
    // Why the record holds no value for the column; empty when it holds one.
    static QString missingReason(const SScalarIntegral& record, qint64 dataId);

    QVector<double> m_dTimeCodeList;
    CIntegralCache<SScalarIntegral> m_Cache;
    QVector<qint64> m_nFluxDataIdList;
};
