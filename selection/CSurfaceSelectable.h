#pragma once

#include "data/grid/GridEnums.h"
#include "selection/CSelectable.h"

class CSurfaceDrawable;

// A patch of one structured block on which the index in one direction is
// constant and the two others run over a rectangle (a whole block face is the
// special case). The patch lives in the surface drawable; its indices count
// nodes in node display and cell layers in cell display. A surface can be cut
// by a plane, searched for extremes, integrated over and tested for adjacency.
class CSurfaceSelectable : public CSelectable
{
    Q_OBJECT

public:
    // The whole block face of the item (the face itself is not kept).
    CSurfaceSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, Face_e face,
                       bool registerNow);
    // The plane at value along the direction, over the given range.
    CSurfaceSelectable(qint64 mask, qint64 simulationId, qint64 viewId, qint64 itemId, Direction_e direction,
                       qint64 value, IVector3D ijkMin, IVector3D ijkMax, bool registerNow);

    // The constant direction; a change is announced.
    virtual void setConstantDirection(Direction_e direction);
    virtual Direction_e getConstantDirection() const;
    // One component, or all of the constant value; always announced.
    virtual void setConstantValue(Direction_e direction, qint64 value);
    virtual void setConstantValue(IVector3D value);
    virtual IVector3D getConstantValue() const;
    virtual qint64 getConstantValue(Direction_e direction) const;
    // The first index of the patch; a change is announced.
    virtual void setIJKMin(IVector3D value);
    virtual void setIJKMin(Direction_e direction, qint64 value);
    virtual IVector3D getIJKMin() const;
    // The last index of the patch; a change is announced.
    virtual void setIJKMax(IVector3D value);
    virtual void setIJKMax(Direction_e direction, qint64 value);
    virtual IVector3D getIJKMax() const;
    // The pack value "XYZ".
    virtual DVector3D getXYZ() const;
    // Puts the patch's plane on a whole block face (the range stays).
    virtual void setFace(qint64 face);
    // The face given, else the face the plane lies on, or -1.
    virtual qint64 getFace() const;

    // The corners as truncated index triples, handled as setIJKMin and setIJKMax.
    void setXYZMin(const DVector3D& corner);
    void setXYZMax(const DVector3D& corner);

    // The base identification, the direction, the constant value and the range.
    QByteArray saveIdentification() const override;
    bool isMatchIdentification(const QByteArray& bytes) const override;
    // "Surface <letter> = <value> [<item text>]".
    QString getStatusbarString() const override;
    // The item's name, the direction letter and the constant value.
    QString getColumnText(qint64 column) const override;
    ISelectable* createDuplicate(qint64 viewId, qint64 itemId) override;
    // Converts the patch between node and cell-layer counts and tells the drawables.
    void setDisplayOnNodes(bool onNodes, bool withDetached) override;

    // Whether the two surfaces are block faces that share an edge.
    bool isAdjacent(CSurfaceSelectable* other) const;
    // Builds the search tree of the face on the grid; false without a face or a grid.
    bool createBinaryTree() const;

    // The extremes over the patch's points (children are not asked).
    SScalarExtreme getScalarExtreme(qint64 variableId) const override;
    // Area, scalar times normal and flux over the patch's faces.
    SScalarIntegral integrateScalar(qint64 scalarVariableId, qint64 uVariableId, qint64 vVariableId,
                                    qint64 wVariableId, double timeCode) const override;
    // Pressure and viscous forces and moments over the patch, in segments.
    QVector<SForceSegment> integrateForce(const DVector3D& direction, const QPointF& range, qint64 segmentCount,
                                          const DVector3D& pivot, qint64 pressureVariableId, qint64 uVariableId,
                                          qint64 vVariableId, qint64 wVariableId, qint64 temperatureVariableId,
                                          qint64 factorVariableId, double timeCode) const override;
    // The cut of the patch (main selectable or not).
    void calculatePlaneIntersection(double timeCode, DVector4D plane, QVector<DVector3D>& points,
                                    QVector<IVector3D>& firstNodes, QVector<IVector3D>& secondNodes,
                                    QVector<double>& factors, QVector<IVector3D>& triangles,
                                    QVector<QVector<qint64>>& polygons, QVector<qint64>& boundaryPoints,
                                    const SPlaneCutSet& set = SPlaneCutSet()) const override;
    QPointF calculatePlaneNormalRange(const DVector3D& normal, double timeCode) const override;

protected:
    // The item's block dimension; false (and zeros) without the simulation or the item.
    bool blockDimension(IVector3D& dimension) const;
    // The patch corners with the constant value in the constant direction.
    void patchCorners(IVector3D& lower, IVector3D& upper) const;

    CSurfaceDrawable* m_pSurfaceDrawable = nullptr;
    qint64 m_nFace = -1;

private:
    // The pack values and the drawable the two constructors share.
    void initialize(Direction_e direction, const IVector3D& constantValue, const IVector3D& ijkMin,
                    const IVector3D& ijkMax);

    // Per triple (min, max, constant value) and direction: the component sat at the
    // last node when the patch went to cell display (nothing remembered before that).
    bool m_bLastNode[3][3] = {};
    bool m_bRemembered = false;
};
