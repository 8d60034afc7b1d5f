#pragma once

#include "analysis/filter/CDataFilter.h"
#include "core/DVector3D.h"

#include <QVector>

class CPlaneIntersector;
class ISelectable;

// Samples where a plane cuts chosen surfaces (the subjects) of one simulation
// in one view: one sample per cut point of every sampled time step, ordered by
// time step, cut subject and point. One intersector per time step; the
// subjects are the filter's own, so an empty time range keeps them. The points
// of the visible samples are drawn as a point cloud.
class CPlaneIntersectDataFilter : public CDataFilter
{
    Q_OBJECT

public:
    // A cut of the subjects (the view's walls when empty) of the simulation in the view.
    CPlaneIntersectDataFilter(qint64 simulationId, qint64 viewId, QVector<qint64> subjectIds, bool addToList);
    ~CPlaneIntersectDataFilter() override;

    void initializeProperties() override;
    // The base bytes, one byte array per range filter, the subjects' identification.
    QByteArray saveToByteArray() const override;
    // Reads what saveToByteArray wrote; false, filter unchanged, for damaged bytes.
    bool loadFromByteArray(QByteArray bytes, double version) override;
    bool has3DDisplay() const override { return true; }

    void applyFilter(qint64 reportLimit, bool notify) override;
    QVector<qint64> getDataIdList() const override;
    QString getDataIdName(qint64 dataId) const override;
    QIcon getDataIdIcon(qint64 dataId) const override;
    double getSampleData(qint64 sampleIndex, qint64 dataId) const override;
    QVector<double> getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const override;
    // The id with the variable's identification (empty for built-in columns).
    QByteArray convertDataIdToByteArray(qint64 dataId) const override;
    // The id the saved variable has now; -1 when it is gone.
    qint64 convertByteArrayToDataId(const QByteArray& bytes) const override;
    void modifyProperty(QString name) override;
    void propertyParameterChanged(QString name, QString key) override;

    // The surfaces the plane cuts.
    QVector<qint64> getSubjectIdList() const { return m_nSubjectIdList; }
    // Replaces the subjects and resamples.
    void setSubjectIdList(QVector<qint64> subjectIds);
    // Rebuilds every sample from the subjects, the plane and the time steps.
    void updateBaseSamples();
    // Gives the plane-value slider the cut range and moves the plane to its middle.
    void updatePlaneRange();
    // The cut points of the visible samples, in sample order.
    QVector<DVector3D> getSampleXYZ() const;
    // The point-cloud display of the visible samples.
    void create3DDisplay();
    void update3DDisplay();
    void showHide3DDisplay();

    // The intersectors, one per sampled time step.
    const QVector<CPlaneIntersector*>& getIntersectorList() const { return m_pIntersectorList; }
    // The time codes sampled, in order.
    const QVector<double>& getTimeCodeList() const { return m_dTimeCodeList; }
    // The id of the point-cloud display; -1 when there is none.
    qint64 getDisplaySelectableId() const { return m_nDisplaySelectableId; }

public slots:
    void SlotSelectableDeleted(ISelectable* pSelectable);
    void SlotSelectableUpdated(ISelectable* pSelectable);
    void SlotSimulationTimeChanged(qint64 nViewId, qint64 nSimulationId);
    void SlotSimulationNameChanged(qint64 nSimulationId);

protected:
    // Drops the samples inside holes when "IgnoreHoles" holds.
    void excludeCandidates(QVector<qint64>& candidates) const override;

private:
    // The normal of the sheet's components; null when it has no direction.
    bool readNormal(DVector3D& normal) const;

    qint64 m_nDisplaySelectableId = -1;
    QVector<qint64> m_nSubjectIdList;
    QVector<double> m_dTimeCodeList;
    QVector<CPlaneIntersector*> m_pIntersectorList;
    QVector<qint64> m_nSampleTimeList;
    QVector<qint64> m_nSampleCloudList;
    QVector<qint64> m_nSamplePointList;
};
