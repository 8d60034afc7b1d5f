#pragma once

#include "analysis/filter/CDataFilter.h"
#include "core/DVector3D.h"
#include "core/IVector3D.h"

#include <QVector>

// Samples one structured block at grid points (i, j, k), 1-based: along a line
// in one index direction with the two other indices fixed, or at one point,
// at the view's current time or over a range of time indices. Samples run time
// code by time code, then i slowest and k fastest. The visible samples' points
// are drawn as a point cloud in the filter's view while "IsVisible" is set.
// A change the block's selectables report that moves the samples' points (a
// placement, its undo and redo, a reversed direction) samples again, so the
// values, the drawing and the charts follow the block.
class CCoordinateLineDataFilter : public CDataFilter
{
    Q_OBJECT

public:
    // A filter for the block that owns the selectable; a surface seeds the line.
    CCoordinateLineDataFilter(qint64 selectableId, bool addToManager);
    // A filter of a block to load saved bytes into.
    CCoordinateLineDataFilter(qint64 viewId, qint64 simulationId, qint64 itemId, bool addToManager);
    // Removes the point cloud.
    ~CCoordinateLineDataFilter() override;

    // Adds the "Sample Source" and "Sample Time" categories and samples once.
    void initializeProperties() override;
    // The base bytes, then one data-id description per range filter.
    QByteArray saveToByteArray() const override;
    // Restores the base and the range filters' data ids, then samples again;
    // range filters on variables no longer found are dropped.
    bool loadFromByteArray(QByteArray bytes, double version) override;
    bool has3DDisplay() const override { return true; }

    // Recomputes the visible flags (holes, sub-samples, ranges), then the drawing.
    void applyFilter(qint64 reportLimit, bool notify) override;
    // Time ids (with two or more time codes), coordinates, indices, variables, filter type.
    QVector<qint64> getDataIdList() const override;
    // False only for the filter type.
    bool isDataIdNumber(qint64 dataId) const override;
    QString getDataIdName(qint64 dataId) const override;
    QIcon getDataIdIcon(qint64 dataId) const override;
    // The value of one sample; 999999 when it cannot be computed.
    double getSampleData(qint64 sampleIndex, qint64 dataId) const override;
    // Values of one column over a sample range, one grid or solution per time code.
    QVector<double> getSampleData(qint64 dataId, QPoint range, bool visibleOnly) const override;
    // The id and, for a variable, its identification.
    QByteArray convertDataIdToByteArray(qint64 dataId) const override;
    qint64 convertByteArrayToDataId(const QByteArray& bytes) const override;
    // Shows the properties of the sampling mode and samples, filters or redraws after an edit.
    void propertyParameterChanged(QString name, QString key) override;

    // Rebuilds the samples from the properties; selection carries over by position and time code.
    void updateBaseSamples();
    // The first sample at the position and time code; -1 when none.
    qint64 getSampleIndex(const IVector3D& position, double timeCode) const;
    // The points of the visible samples whose point can be computed, in sample order.
    QVector<DVector3D> getSampleXYZ() const;
    // The time codes sampled, in order.
    QVector<double> getTimeCodeList() const { return m_TimeCodeList; }
    // The (i, j, k) of each sample.
    QVector<IVector3D> getSamplePositionList() const { return m_SamplePositionList; }
    // Id of the point cloud; -1 while there is none.
    qint64 getDisplaySelectableId() const { return m_nDisplaySelectableId; }

    // Creates the point cloud when there is none.
    void create3DDisplay();
    // Gives the point cloud the current points (creates it first when needed).
    void update3DDisplay();
    // Shows or hides the point cloud after "IsVisible".
    void showHide3DDisplay();

public slots:
    // Samples again when the bound view's current time changes.
    void SlotSimulationTimeChanged(qint64 viewId, qint64 simulationId);
    // Follows the simulation's name.
    void SlotSimulationNameChanged(qint64 simulationId);
    // Samples again when a selectable of the block reports a change that moved the samples' points.
    void SlotSelectableUpdated(ISelectable* selectable);

protected:
    // Drops candidates on hole points while "IgnoreHoles" is set.
    void excludeCandidates(QVector<qint64>& candidates) const override;

private:
    // What both constructors share after the ids are known.
    void initialize(bool addToManager);
    // Sets line, values and ranges from the surface the filter was made for.
    void seedFromSurface(qint64 selectableId);
    // Shows the properties of the sampling mode and line direction.
    void applyVisibilityRule(qint64 mode, qint64 lineDirection);
    // Redraws the view of the point cloud.
    void refreshDisplayView(qint64 viewId) const;
    // Whether values are read at cell centres.
    bool cellCentred() const;
    // The point of every sample, as the block is placed now (NoSampleValue in each coordinate
    // where a point cannot be computed).
    QVector<DVector3D> samplePoints() const;

    bool m_bUpdatesSuspended = false;
    qint64 m_nDisplaySelectableId = -1;
    QVector<double> m_TimeCodeList;
    QVector<IVector3D> m_SamplePositionList;
    QVector<double> m_SampleTimeCodeList;
    // The samples' points when they were last sampled.
    QVector<DVector3D> m_SamplePointList;
};
