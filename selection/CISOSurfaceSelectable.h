#pragma once

#include "selection/CSelectable.h"
#include "view/IISOSurfaceSource.h"

#include "core/DMatrix4x4.h"

#include <QHash>
#include <QtNumeric>

class CISOSurface;

// The surface on which one variable takes one value, cut through the
// structured blocks of chosen items (and their descendants with a grid, the
// base items) by marching cubes over the cells. One cloud per base item, in
// the item's grid coordinates: its triangles over points that the triangles
// meeting at a cell edge share (one per edge and direction the cases run it
// in, in the order of their first corner), each point with the two cell
// corners and the first corner's weight; clouds are extracted again only
// when outdated. The drawable holds the variable and the value.
class CISOSurfaceSelectable : public CSelectable, public IISOSurfaceSource
{
    Q_OBJECT

public:
    CISOSurfaceSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, bool registerNow);
    ~CISOSurfaceSelectable() override;

    // "ISO Surface: <variable> = <value>".
    QString getStatusbarString() const override;
    // The variable's name ("Not Set" for none) and the value.
    QString getColumnText(qint64 column) const override;
    // A registered copy with the same items and clouds.
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;
    // Its variable removed, the surface is set to none.
    void variableIdDeleted(qint64 variableId) override;
    // The extremes of a variable over the vertices, blended along their cell edges, of the
    // surface at the view's time code (outdated clouds are extracted first).
    SScalarExtreme getScalarExtreme(qint64 variableId) const override;

    // A different variable or value outdates every cloud and is announced.
    virtual void setISOVariable(qint64 variableId);
    virtual qint64 getISOVariable() const;
    virtual void setISOValue(double value);
    virtual double getISOValue() const;

    // Adds an item and its descendants with a grid as base items.
    void addItemId(qint64 itemId);
    // New items; base items that stay keep their clouds.
    void setItemIdList(const QVector<qint64>& itemIds);
    // Drops an item and the base items only it brought.
    void removeItemId(qint64 itemId);
    void addBaseItemId(qint64 itemId);
    void removeBaseItemId(qint64 itemId);
    const QVector<qint64>& getChosenItemIdList() const { return m_nItemIdList; }

    qint64 getNotRefreshedPointCloudCount() const override;
    void refreshPointClouds() override;
    // Extracts the surface of one base item.
    void refreshPointCloud(qint64 index);

    const QVector<qint64>& getItemIdList() const override { return m_nBaseItemIdList; }
    const QVector<QVector<DVector3D>>& getPointCloudList() const override { return m_PointCloudList; }
    const QVector<QVector<SEdgeNodes>>& getNodeList() const override { return m_NodeList; }
    const QVector<QVector<double>>& getFactorList() const override { return m_dFirstWeightList; }
    const QVector<QVector<SCloudTriangle>>& getTriangleList() const override { return m_TriangleList; }
    // The triangles of every cloud.
    qint64 getTriangleCount() const;

public slots:
    // A new time code of this view and simulation outdates every cloud.
    void SlotSimulationTimeChanged(qint64 viewId, qint64 simulationId);
    // A base item placed anew (its main selectable announces the change) places the
    // surface anew, and the surface announces itself to what is made from it.
    void SlotSelectableChanged(ISelectable* selectable);

private:
    // The base items of the items: each item and its descendants that have a grid, each once.
    QVector<qint64> baseItemsOf(const QVector<qint64>& itemIds) const;
    // Marks the drawable for a rebuild.
    void outdateDrawable();

    CISOSurface* m_pISOSurface = nullptr;
    QVector<qint64> m_nBaseItemIdList;
    QVector<qint64> m_nItemIdList;
    QVector<bool> m_bRefreshedList;
    QVector<QVector<DVector3D>> m_PointCloudList;
    QVector<QVector<SEdgeNodes>> m_NodeList;
    QVector<QVector<double>> m_dFirstWeightList;
    QVector<QVector<SCloudTriangle>> m_TriangleList;
    // The placement of each base item when the surface was last placed by it.
    QHash<qint64, DMatrix4x4> m_PlacementList;
    // The time code the clouds were last extracted at; none at first.
    double m_dCloudTimeCode = qQNaN();
};
