#pragma once

#include "analysis/item/CScatter2DItem.h"

// The force distribution chart: one curve per dropped surface, each from a
// filter of its own named after the surface; the two chart coordinates and
// the force variables are asked once per simulation and view.
class CForceDistributionChartItem : public CScatter2DItem
{
    Q_OBJECT

public:
    // A registered chart without data sources that takes data only from drops.
    CForceDistributionChartItem();

    // Makes a filter per surface, asking for the coordinates where none are known.
    void addSelectableIdList(QVector<qint64> selectableIds, DataFilterType_e type) override;
    bool dragEnterEvent(const QMimeData* mimeData) override;
    void dropEvent(const QMimeData* mimeData) override;
    // The dragged surfaces that carry "CanIntegrateForce".
    QVector<qint64> getDragSelectableIdList(const QMimeData* mimeData) const override;
};
