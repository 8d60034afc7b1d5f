#pragma once

#include "selection/CSelectable.h"

class CUnstructuredBlock;

// The scene object of one boundary condition of an unstructured block in one
// view: the face group of the block's grid named after the condition, drawn
// by one boundary drawable. It shows "Face <name> [<type>]" and two item-panel
// columns (name, type), copies itself for another view and cuts its faces with
// a plane. Each solver names its condition types and makes its copies.
class CBlockBCSelectable : public CSelectable
{
    Q_OBJECT

public:
    CBlockBCSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, qint64 bcId);
    ~CBlockBCSelectable() override;

    // The condition's id in its block.
    virtual qint64 getBCId() const { return m_nBCId; }
    // "Face <name> [<type>]"; empty when the block is not found.
    QString getStatusbarString() const override;
    // Column 0 the name, column 1 the type; empty outside the two columns or without the block.
    QString getColumnText(qint64 column) const override;
    // A registered copy for another view and item with this one's data and display state.
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;
    // The cut of the condition's face group (found by the condition's name; by its position
    // only when the grid names no groups) by the plane; empty lists when there is no group.
    void calculatePlaneIntersection(double timeCode, DVector4D plane, QVector<DVector3D>& points,
                                    QVector<IVector3D>& firstNodes, QVector<IVector3D>& secondNodes,
                                    QVector<double>& factors, QVector<IVector3D>& triangles,
                                    QVector<QVector<qint64>>& polygons, QVector<qint64>& boundaryPoints,
                                    const SPlaneCutSet& set = SPlaneCutSet()) const override;

protected:
    // Finishes the construction (drawable, flags, registration); the derived constructor calls it.
    void build(bool registerNow);
    // The block of the condition, or null.
    CUnstructuredBlock* block() const;
    // The display name of a condition type; empty for a type without one.
    virtual QString typeDisplayName(qint64 type) const = 0;
    // A new registered selectable of the same kind.
    virtual CBlockBCSelectable* makeCopy(qint64 viewId, qint64 itemId) const = 0;

private:
    qint64 m_nBCId;
};
