#pragma once

#include "selection/CSelectable.h"

class CPointCloudDrawable;

// A set of points shown as a cloud of markers (the analysis filters' 3-D displays).
class CPointCloudSelectable : public CSelectable
{
    Q_OBJECT

public:
    CPointCloudSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId,
                          const QVector<DVector3D>& points, bool registerNow);

    // The points shown.
    void setXYZList(const QVector<DVector3D>& points);
    // The points whose flag is true, in order (a missing flag counts as false).
    void setXYZList(const QVector<DVector3D>& points, const QVector<bool>& keep);
    // The points the cloud shows.
    const QVector<DVector3D>& getXYZList() const;

    // Empty.
    QString getStatusbarString() const override;
    QString getColumnText(qint64 column) const override;
    // A registered copy with the same points and display state (its own selectable data).
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;

private:
    CPointCloudDrawable* m_pPointCloud = nullptr;
};
