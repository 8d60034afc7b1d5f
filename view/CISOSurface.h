#pragma once

#include "view/CSurfaceFrame.h"

class IISOSurfaceSource;

// An iso-surface of a scalar variable at a value, drawn from the point clouds
// of its owning selectable (which sets itself right after construction and
// recomputes the clouds). Starts in the Shaded display. Its display bytes add
// the iso variable and value to those of the drawable.
class CISOSurface : public CSurfaceFrame
{
    Q_OBJECT

public:
    CISOSurface(qint64 simulationId, qint64 viewId, qint64 itemId);
    ~CISOSurface() override;

    // The drawable's display bytes, the iso variable's identification (empty
    // for none or an unknown id) and the iso value.
    QByteArray saveDispToByteArray() const override;
    // Reads all three fields first; damaged or truncated bytes, a value that is
    // not finite or bytes the drawable refuses give false with nothing changed.
    bool loadDispFromByteArray(const QByteArray& bytes, double version) override;

    // The iso variable and value; a set marks everything outdated, also for an unchanged value.
    virtual void setISOVariable(qint64 variableId);
    virtual qint64 getISOVariable() const { return m_nISOVariable; }
    virtual void setISOValue(double value);
    virtual double getISOValue() const { return m_dISOValue; }

protected:
    // The owning selectable's clouds, or null.
    IISOSurfaceSource* getPointCloudSource() const;
    bool isPointCloudPending() const override;
    void refreshPointCloudSource() override;
    // The triangles lie one after another in the points: one value and threshold per point.
    bool isOneEntryPerPoint() const override { return true; }
    ListKind_e listKind() const override { return ListKind_Iso; }
    // Thresholds and holes need the owning selectable and are looked up for each of its base items.
    bool canSendThresholds() const override { return getSelectable() != nullptr; }
    QVector<qint64> thresholdItemIds() const override;

    qint64 m_nISOVariable = -1;
    double m_dISOValue = 0.0;
};
